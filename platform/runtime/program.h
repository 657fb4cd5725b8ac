// The runtime's program-level services: where the program lives, message
// processing, the message box, the end-of-program callback and the end itself.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

namespace rt {

// Directory of the executable, without a trailing backslash.
std::string program_dir();
// File name of the executable, without its directory.
std::string exe_name();
// Milliseconds since the system started (wraps after 49.7 days).
std::uint32_t tick_count();

// Dispatches the calling thread's pending messages until its queue is empty
// or WM_QUIT is next; a waiting WM_QUIT stays in the queue.
void process_pending_messages();

// MessageBoxA with the caption "信息：" when none is given. Style 0 boxes are
// task-modal. Returns the button pressed.
int message_box(const std::string& text, unsigned style = 0,
                const std::optional<std::string>& caption = std::nullopt,
                HWND owner = nullptr);

// The end-of-program callback; ending the program runs it exactly once.
using ExitCallback = void (*)();
void register_at_exit(ExitCallback callback);

// Ends the program: closes the program's windows, runs the end-of-program
// callback once and ends the process with the exit code. Safe from inside a
// handler or a nested modal loop; from a worker thread the end is carried out
// on the UI thread. A second call while the end runs (from the callback, say)
// ends the process with the first call's code.
[[noreturn]] void end_program(int exit_code);

// A fault of the runtime itself: shows "运行时出错!" with the text and ends the
// process with exit code -1.
[[noreturn]] void fatal_error(const std::string& text);

}  // namespace rt
