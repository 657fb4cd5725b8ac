// The real companion.exe as a user starts it: a copy in a directory of its own
// (so its cookie and settings files belong to one test), started as a process
// of its own, and seen from outside through its windows, the messages Windows
// carries between processes and the notification area.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// Runs this thread's messages until done() holds; false after a minute, which
// only guards against a hang.
bool pump_until(const std::function<bool()>& done);
// Runs this thread's pending messages.
void pump();

// A fresh directory under the build tree holding a copy of companion.exe.
class ProgramDir {
 public:
  explicit ProgramDir(const std::string& name);
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "\\" + name; }

  // cookie.wzq: section "cookie", key "cookie".
  void write_cookie(const std::string& cookie) const;
  // Halbrek.ina: section "配置事件", one "真"/"假" per option.
  void write_settings(const std::vector<std::pair<std::string, bool>>& options) const;
  // The file's bytes (empty when it is missing); `exists` tells which.
  std::string read(const std::string& name, bool* exists = nullptr) const;

 private:
  std::string path_;
};

// One run of the program. The destructor ends a run that is still going, so
// a failed test leaves nothing behind to meet the next one's guard.
class Program {
 public:
  explicit Program(const ProgramDir& dir);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return process_ != nullptr; }
  DWORD pid() const { return pid_; }

  // The main window once the tray hook is on it (its "CallbackMessage"
  // property holds 11685); nullptr when it never came.
  HWND wait_main_window();
  // A visible top-level window of the process that matches; nullptr when none
  // came.
  HWND wait_window(const std::function<bool(HWND)>& match);
  // Waits for the end of the process; false when it did not end.
  bool wait_exit(DWORD* exit_code);
  bool running() const;

  // The process's top-level windows, visible or not.
  std::vector<HWND> windows() const;

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
};

// What the shell holds: a NIM_MODIFY that changes nothing succeeds only while
// the shell has an icon with id 1 for the window.
bool tray_holds_icon(HWND owner);

// Texts read through WM_GETTEXT, which Windows carries across processes.
std::string window_text(HWND window);
std::string class_name(HWND window);
// Every descendant window of `parent`.
std::vector<HWND> descendants(HWND parent);
// The first descendant whose text is `text`, or begins with it when `prefix`.
HWND descendant_with_text(HWND parent, const std::string& text, bool prefix = false);

// The colour the screen shows at a point of the window (relative to its
// top-left corner).
COLORREF screen_colour(HWND window, int x, int y);

// Chooses an item of the pop-up menu that the process has open: Down `steps`
// times, then Enter, as a user's keys would. False when no menu opened.
bool choose_popup_item(Program& program, int steps);

}  // namespace e2e
