// Processes by executable name and their top-level windows: the
// general routines the single-instance guard stands on.
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

// find_process_main_window's answer when no process has the name.
inline const HWND kNoSuchProcess = reinterpret_cast<HWND>(static_cast<INT_PTR>(-1));

// The visible top-level window that find_window_of_process finds within
// 100 ms for the first process named `exe_name` (ASCII case folded); nullptr
// when none is found in time; kNoSuchProcess when no process has the name.
// `skip_process_id` leaves that process out of the process search.
HWND find_process_main_window(const std::string& exe_name,
                              std::optional<DWORD> skip_process_id = std::nullopt);

// The id of the first process in a process snapshot whose executable file name
// matches `exe_name`, leaving out `skip_process_id`; 0 when none does.
DWORD find_process_id_by_name(const std::string& exe_name, bool case_sensitive = false,
                              std::optional<DWORD> skip_process_id = std::nullopt);

// The name comparison of find_process_id_by_name: byte for byte, or with the
// letters A to Z folded, each GBK character (a byte of 0x80 or above and the
// byte after it) left as it is.
bool exe_name_matches(const std::string& exe_file, const std::string& exe_name,
                      bool case_sensitive);

// The first visible top-level window, in Z order, of process `process_id`,
// searched over and over until the limit (ms; none or -1: a year; 0 or any
// other negative: no search) has passed. That first window decides: when it
// fails a given filter (found in its title / class name by the runtime's text
// search) the result is nullptr. The calling thread's pending messages are
// processed after each window that is not the process's.
HWND find_window_of_process(DWORD process_id,
                            const std::optional<std::string>& title_filter = std::nullopt,
                            const std::optional<std::string>& class_filter = std::nullopt,
                            std::optional<std::int32_t> limit_ms = std::nullopt);

// The id of the process that created the window; 0 when it is not a window.
DWORD window_process_id(HWND window);
// The window's title; empty when it has none.
std::string window_title(HWND window);
// The window's class name, cut to 49 bytes (a 50-byte buffer).
std::string window_class_name(HWND window);

// Restores the window, brings it to the foreground and puts it into (topmost)
// or takes it out of the always-on-top layer. Nothing happens to what is not
// a window.
void activate_window(HWND window, bool topmost = false);
