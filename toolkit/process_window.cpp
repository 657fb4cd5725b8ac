/*
 * Finds a running process by its executable name, then a visible top-level window of that process,
 * and brings a window to the front. The process id comes from a Toolhelp snapshot scanned in its
 * own order, where the first match wins. The window search looks at one top-level window per step
 * and handles pending messages between steps until the search limit runs out. Names, titles and
 * class names are read with the ANSI calls.
 */
#include "toolkit/process_window.h"

#include <tlhelp32.h>

#include <type_traits>

#include "platform/runtime/program.h"
#include "platform/text.h"
#include "toolkit/search_limit.h"

namespace {

// The process snapshot; INVALID_HANDLE_VALUE is its empty value.
class Snapshot {
 public:
  Snapshot() : handle_(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0)) {}
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  ~Snapshot() {
    if (valid()) CloseHandle(handle_);
  }
  // Both values count as no snapshot, so neither is closed.
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

// The ANSI record: its file name is GBK text like every other text here.
using ProcessEntry = PROCESSENTRY32;
static_assert(std::is_same_v<std::remove_extent_t<decltype(ProcessEntry::szExeFile)>, CHAR>,
              "the ANSI process entry is wanted");

constexpr std::int32_t kMainWindowSearchMs = 100;

}  // namespace

HWND find_process_main_window(const std::string& exe_name, std::optional<DWORD> skip_process_id) {
  const DWORD process_id = find_process_id_by_name(exe_name, false, skip_process_id);
  // No such process gives kNoSuchProcess. A process found by a name matched without letter case,
  // but with no matching visible window within 100 ms, gives nullptr.
  if (process_id == 0) return kNoSuchProcess;
  return find_window_of_process(process_id, std::nullopt, std::nullopt, kMainWindowSearchMs);
}

bool exe_name_matches(const std::string& exe_file, const std::string& exe_name,
                      bool case_sensitive) {
  if (case_sensitive) return exe_file == exe_name;
  return txt::to_lower(exe_file) == txt::to_lower(exe_name);
}

DWORD find_process_id_by_name(const std::string& exe_name, bool case_sensitive,
                              std::optional<DWORD> skip_process_id) {
  Snapshot snapshot;
  if (!snapshot.valid()) return 0;
  ProcessEntry entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more;
       more = Process32Next(snapshot.get(), &entry)) {
    if (skip_process_id && entry.th32ProcessID == *skip_process_id) continue;
    // Forcing the last byte to NUL keeps the comparison inside the record even when the name fills
    // it.
    entry.szExeFile[sizeof entry.szExeFile - 1] = '\0';
    if (exe_name_matches(entry.szExeFile, exe_name, case_sensitive)) return entry.th32ProcessID;
  }
  return 0;
}

HWND find_window_of_process(DWORD process_id, const std::optional<std::string>& title_filter,
                            const std::optional<std::string>& class_filter,
                            std::optional<std::int32_t> limit_ms) {
  // The start tick and the limit are taken once, so the limit covers the whole walk, repeated
  // passes included.
  const std::uint32_t start = rt::tick_count();
  const std::int32_t limit = resolve_search_limit(limit_ms);
  HWND window = nullptr;
  for (;;) {
    if (search_time_up(start, rt::tick_count(), limit)) return nullptr;
    // After the last window this gives nullptr, and the pass after that
    // starts again at the top of the Z order.
    window = FindWindowExA(nullptr, window, nullptr, nullptr);
    if (IsWindow(window) && IsWindowVisible(window) && window_process_id(window) == process_id) {
      // The process's first visible window decides; a later one is not tried.
      const std::string title = window_title(window);
      const std::string class_name = window_class_name(window);
      // The filters are case-sensitive substring tests; a miss ends the search with nullptr
      // instead of looking further.
      if (title_filter && txt::find(title, *title_filter) == -1) return nullptr;
      if (class_filter && txt::find(class_name, *class_filter) == -1) return nullptr;
      return window;
    }
    // Pending messages are handled after every window that does not decide the search.
    rt::process_pending_messages();
  }
}

DWORD window_process_id(HWND window) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  return process_id;
}

std::string window_title(HWND window) {
  int length = GetWindowTextLengthA(window);
  if (length < 0) length = 0;
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowTextA(window, &buffer[0], length + 1);
  // Rebuilding from c_str drops the trailing NUL and anything after a text shorter than the
  // reported length.
  return std::string(buffer.c_str());
}

std::string window_class_name(HWND window) {
  char buffer[50] = {};
  // A class name longer than 49 bytes comes back cut.
  GetClassNameA(window, buffer, sizeof buffer);
  buffer[sizeof buffer - 1] = '\0';
  return std::string(buffer);
}

void activate_window(HWND window, bool topmost) {
  // Restoring first brings a minimised window back before it is raised; HWND_NOTOPMOST clears a
  // topmost state when topmost is false, and the two SWP flags keep size and position.
  ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
  SetWindowPos(window, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE);
}
