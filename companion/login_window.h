// The login window and the cookie file: the user logs in on the forum's own
// pages; the login-done page hands the web view's cookies to the cookie file
// and to g_cookie.
#pragma once
#include <string>

// The cookie file: the program's directory + "\cookie.wzq".
std::string cookie_file_path();

// The cookie text saved in the cookie file (section "cookie", key "cookie"),
// empty when there is none.
std::string read_cookie_file();

// Binds the login window's handlers by name with the runtime.
void register_login_window_handlers();
