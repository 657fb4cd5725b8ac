// The main window's behaviour: it lives in the notification area. A close
// request or any minimise leaves it hidden in normal state; a right click
// pops up its menu while 窗口菜单 is ticked; the avatar and the credit labels
// drag it while 随意移动 is ticked; every move keeps its left edge on the
// primary screen while 限制移动 is ticked. Only the two 退出 items end the
// program, apart from the start-up checks and the end of the Windows session.
#pragma once
#include <functional>
#include <string>

// May-close: a close request minimises the window (and so hides it) and is
// refused. Windows' end-session query is answered yes, so the window never
// keeps the user's machine from logging off or shutting down. `reason` is the
// event's rt::close_reason.
bool on_main_window_close_query(int reason);
// Moved: a minimised window becomes hidden in normal state; with 限制移动
// ticked the left edge is kept between 0 and screen width - window width
// (0 when the window is wider than the screen).
void on_main_window_moved();
// Right button: pops up 菜单 at the cursor while 窗口菜单 is ticked.
void on_main_window_right_button();
// 隐藏: minimises, which the moved handler turns into hidden.
void on_menu_hide();
// 退出 of either menu: ends the program with exit code 0.
[[noreturn]] void on_menu_exit();
[[noreturn]] void on_tray_menu_exit();
// 窗口 of the tray menu: shows a hidden main window, hides a shown one.
void on_tray_menu_window();

// Shows the main window when hidden, hides it when shown (the tray icon's
// left press and 窗口).
void toggle_main_window();

// Pops up a menu of the main window's definition (its item caption) at the
// mouse cursor; the chosen item's handler runs before this returns.
void popup_main_window_menu(const std::string& caption);

// Tests replace the pop-up to see which menu would open without tracking a
// modal menu; an empty function puts the runtime's own pop-up back.
using MenuPopup = std::function<void(const std::string& caption)>;
void set_menu_popup_for_tests(MenuPopup popup);

// Binds the window's event handlers, its menu items and the seven drag
// handlers by name (UI thread; a second call only binds again). The end of
// the Windows session itself is the runtime's to carry out.
void register_main_window_handlers();
