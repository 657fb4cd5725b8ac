// Windows built from their definitions.
//
// Loading (load_window):
// 1. The window is created from its settings (hidden), then its units, in
//    the definition's order.
// 2. Its created (0), moved (3) and resized (4) events are raised, each only
//    while the window still exists, before the load returns.
// 3. It is shown in the state its state property then holds (3 maximised,
//    2 minimised, 1 centred, 0 normal).
// 4. Modal: the runtime's other windows take no input until it has closed;
//    its owner is the runtime's hidden owner window (the owner argument is
//    not used); the load runs messages until the window has closed.
//    Non-modal: returns at once; the named owner owns the window. A window
//    without a taskbar button and without an owner is owned by the hidden
//    owner window.
// 5. A window that already exists is not built again: a minimised one is
//    restored, any other shown and activated. If a close of it is pending,
//    the close is carried out first and the window is built anew.
//
// Events after the load: moved after every change of the window's position
// (minimising and restoring included), resized after every change of its
// size; may-close for every WM_CLOSE and WM_QUERYENDSESSION (false refuses;
// its argument, rt::close_reason, tells the two apart); WM_ENDSESSION that
// ends the session ends the program (exit code 0, clean-up run);
// right button (x, y, MK_* keys) for a press on the window's own surface
// (false keeps it from the default handling). Writes by the program to a
// window's properties raise these events as the user's changes would.
//
// Every window bears the program's icon (the executable's first icon
// resource), big and small.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "platform/runtime/definition.h"
#include "platform/runtime/unit.h"
#include "platform/runtime/value.h"

namespace rt {

// Starts the runtime on the calling thread, which becomes the UI thread: the
// program's directory becomes the current directory and the definitions are
// kept. A definition the runtime cannot use (duplicate ids or unit names, a
// parent that is not an earlier unit) is a fatal error. Calling it again
// replaces the definitions.
void start(std::vector<WindowDef> definitions);

// Loads a window; true when it exists afterwards (modal: when it was loaded
// and has closed). False for an unknown id, or when the window or one of its
// units could not be created (nothing of it is left then). UI thread.
bool load_window(const std::string& id, bool modal = false, HWND owner = nullptr);
// Loads the start-up window non-modal; a failure is the fatal error
// "载入启动窗口失败".
void load_start_window(const std::string& id);

// Queues a close of the window, carried out when the UI thread next handles
// its messages (after the running handler has returned). It asks no
// may-close question. Nothing when the window does not exist.
void close_window(const std::string& id);

bool window_exists(const std::string& id);
HWND window_handle(const std::string& id);  // nullptr when it does not exist
int client_width(const std::string& id);    // 0 when it does not exist
int client_height(const std::string& id);

// Window properties by number (definition.h, rt::prop):
//   0 left, 1 top, 2 width, 3 height: the outer rectangle in screen pixels;
//   5 visible (1/0; writing 1 shows and activates); 6 disabled; 8 title;
//   18 state: reads 2 while minimised, 3 while maximised, else 0 (hidden or
//      not); writing 0 restores, 1 restores
//      and centres, 2 minimises, 3 maximises; on a hidden window a write only
//      records the value, which decides how the window is next shown by a load;
//   29 always on top (1/0), changed without moving, sizing or activating.
// Reads give an empty Value, writes false, for a missing window or property.
// Any thread.
Value get_window(const std::string& id, int property);
bool set_window(const std::string& id, int property, const Value& value);

// Unit properties by number: 0 left, 1 top (relative to the parent's client
// area), 2 width, 3 height, 4 tag (text), 5 visible, 6 disabled, 7 mouse
// pointer (kept, not applied); from 8 on the type's own (Unit::get/set).
// A write by the program raises no event of the unit. Any thread: from a
// worker the call is carried to the UI thread and waits for it; it gives up
// (empty Value / false) when the window is gone or the program is ending.
Value get_unit(const std::string& window, const std::string& unit, int property);
bool set_unit(const std::string& window, const std::string& unit, int property,
              const Value& value);

// The unit object, for the type's own commands; nullptr when the window or
// unit does not exist. UI thread; valid until the window is closed.
Unit* find_unit(const std::string& window, const std::string& unit);
HWND unit_handle(const std::string& window, const std::string& unit);

// Runs the UI thread's messages until WM_QUIT; returns its exit code.
int run_message_loop();

}  // namespace rt
