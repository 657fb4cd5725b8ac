// The program's three windows as data: the main window, the browser window and
// the login window. The runtime builds a window from its definition each time
// it is loaded; handlers are bound by the names given here.
#pragma once
#include <vector>

#include "platform/runtime/definition.h"

namespace defs {

// Window ids.
inline constexpr const char* kMain = "main";
inline constexpr const char* kBrowser = "browser";
inline constexpr const char* kLogin = "login";

rt::WindowDef main_window();
rt::WindowDef browser_window();
rt::WindowDef login_window();

// All three, for rt::start.
std::vector<rt::WindowDef> all_windows();

}  // namespace defs
