// The browser window: a forum page in the program's own web view, carrying the
// program's user agent and the cookie text in use.
#pragma once
#include <string>

// Loads the browser window (non-modal, owned by the main window) on `url`, or
// activates the open one, then hands its web view the user agent and the
// cookie text for the forum's cookie domain. UI thread.
void open_browser_window(const std::string& url, const std::string& cookie_text);

// Binds the browser window's handlers by name with the runtime.
void register_browser_window_handlers();
