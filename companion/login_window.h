// The login window and the cookie file: the user logs in on the forum's own
// pages; the login-done page hands the web view's cookies to the cookie file
// and to g_cookie.
#pragma once
#include <string>

// The cookie file: the program's directory + "\cookie.wzq".
std::string cookie_file_path();

// The cookie text saved in the cookie file (section "cookie", key "cookie"),
// empty when there is none; a value longer than 10,239 bytes comes back cut.
std::string read_cookie_file();

// Created: the web view opens the forum's front page (base URL + "/").
void on_login_window_created();
// Size changed: the web view fills the window's client area.
void on_login_window_resized();
// URL changed, in any frame: only the base URL + "/index.php", byte for byte,
// acts. It saves the web view's cookie text in the cookie file, takes what the
// file gives back as g_cookie and queues the window's close.
void on_login_url_changed(const std::string& url);

// Binds the login window's handlers by name with the runtime.
void register_login_window_handlers();
