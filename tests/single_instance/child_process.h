// Test support: helper processes and named events owned by the test, so that
// no test leaves a process running or an event behind.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/program.h"

namespace si_test {

inline std::string helper_path() { return rt::program_dir() + "\\si_helper.exe"; }

// A name no other test run shares: the test process's id and a counter.
inline std::string unique_name(const std::string& what) {
  static std::atomic<int> counter{0};
  return "si-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) +
         "-" + what;
}

// A manual-reset named event created by the test.
class NamedEvent {
 public:
  explicit NamedEvent(const std::string& what)
      : name_(unique_name(what)), handle_(CreateEventA(nullptr, TRUE, FALSE, name_.c_str())) {}
  NamedEvent(const NamedEvent&) = delete;
  NamedEvent& operator=(const NamedEvent&) = delete;
  ~NamedEvent() {
    if (handle_) CloseHandle(handle_);
  }
  const std::string& name() const { return name_; }
  void set() { SetEvent(handle_); }
  bool wait(DWORD ms) { return WaitForSingleObject(handle_, ms) == WAIT_OBJECT_0; }

 private:
  std::string name_;
  HANDLE handle_;
};

// si_helper.exe started with the given arguments; ended by force, if it still
// runs, when the object goes.
class Helper {
 public:
  explicit Helper(const std::vector<std::string>& args) {
    std::string command = "\"" + helper_path() + "\"";
    for (const auto& a : args) command += " \"" + a + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    if (CreateProcessA(helper_path().c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &si, &pi_)) {
      CloseHandle(pi_.hThread);
      pi_.hThread = nullptr;
    } else {
      pi_ = {};
    }
  }
  Helper(const Helper&) = delete;
  Helper& operator=(const Helper&) = delete;
  ~Helper() {
    if (!pi_.hProcess) return;
    if (WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT) {
      TerminateProcess(pi_.hProcess, 99);
      WaitForSingleObject(pi_.hProcess, 10000);
    }
    CloseHandle(pi_.hProcess);
  }
  bool started() const { return pi_.hProcess != nullptr; }
  DWORD pid() const { return pi_.dwProcessId; }
  // The exit code once the process has ended within `ms`; nothing otherwise.
  std::optional<DWORD> wait(DWORD ms) const {
    if (!pi_.hProcess || WaitForSingleObject(pi_.hProcess, ms) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
  }

 private:
  PROCESS_INFORMATION pi_{};
};

// A file in the temp directory, removed when the object goes.
class TempFile {
 public:
  explicit TempFile(const std::string& what) {
    char dir[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, dir);
    path_ = std::string(dir) + unique_name(what) + ".txt";
  }
  ~TempFile() { DeleteFileA(path_.c_str()); }
  const std::string& path() const { return path_; }
  // The value of "key=" in the file, or nothing.
  std::optional<std::string> value(const std::string& key) const {
    FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) return std::nullopt;
    std::optional<std::string> result;
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
      std::string s(line);
      while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
      if (s.compare(0, key.size() + 1, key + "=") == 0) result = s.substr(key.size() + 1);
    }
    std::fclose(f);
    return result;
  }

 private:
  std::string path_;
};

struct WindowQuery {
  DWORD pid;
  std::string class_name;
  std::vector<HWND> found;
};

inline BOOL CALLBACK collect_window(HWND w, LPARAM lp) {
  auto* q = reinterpret_cast<WindowQuery*>(lp);
  DWORD p = 0;
  GetWindowThreadProcessId(w, &p);
  char cls[256] = {};
  GetClassNameA(w, cls, sizeof cls);
  if (p == q->pid && q->class_name == cls) q->found.push_back(w);
  return TRUE;
}

// Top-level windows of a process (hidden ones too) of the given class.
inline std::vector<HWND> process_windows(DWORD pid, const std::string& class_name) {
  WindowQuery q{pid, class_name, {}};
  EnumWindows(collect_window, reinterpret_cast<LPARAM>(&q));
  return q.found;
}

// The first window of the process and class, once it exists (and, when asked,
// once it is visible: a dialog shows itself only when it is set up).
inline HWND wait_for_window(DWORD pid, const std::string& class_name, DWORD ms,
                            bool visible = false) {
  const DWORD start = GetTickCount();
  do {
    for (HWND w : process_windows(pid, class_name)) {
      if (!visible || IsWindowVisible(w)) return w;
    }
    Sleep(20);
  } while (GetTickCount() - start < ms);
  return nullptr;
}

inline bool is_topmost(HWND w) { return (GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

}  // namespace si_test
