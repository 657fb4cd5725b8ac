/*
 * Runs the copied program as a separate process and watches it from outside. Its windows are found
 * by enumerating top-level windows and keeping those whose owning process id matches. Their state
 * is read through WM_GETTEXT with a timeout, through the shell's notify icons and through screen
 * pixels. Every wait goes through pump_until, so this thread's own windows and out-of-context
 * event hooks keep getting their messages while a test waits. A wait ends when its condition
 * holds, when the process is gone, or after a minute.
 */
#include "program.h"

#include <shellapi.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace e2e {
namespace {

// A Unix path from ctest (Wine shows the Unix root as drive Z:), or a Windows
// path when the tests run on Windows itself.
std::string windows_path(std::string path) {
  // For example "/tmp/build" becomes "Z:\tmp\build"; a Windows path only has its forward slashes
  // turned into backslashes.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Depth first: each subdirectory is emptied before it is removed, and `dir` itself is kept. Files
// that cannot be deleted are silently left.
void remove_tree_files(const std::string& dir) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((dir + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    // The listing includes these two entries, and following them would recurse into the directory
    // itself or its parent.
    if (name == "." || name == "..") continue;
    const std::string path = dir + "\\" + name;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      remove_tree_files(path);
      RemoveDirectoryA(path.c_str());
    } else {
      DeleteFileA(path.c_str());
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

DWORD window_pid(HWND window) {
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  return pid;
}

struct ProcessWindows {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK add_process_window(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<ProcessWindows*>(param);
  if (window_pid(window) == s->pid) s->found.push_back(window);
  return TRUE;
}

BOOL CALLBACK add_window(HWND window, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
  return TRUE;
}

}  // namespace

void pump() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// The condition is checked before any wait, so one that already holds returns without sleeping.
// Between checks the thread sleeps at most 20 ms, waking early on any input queued for it.
bool pump_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    pump();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  pump();
  return true;
}

// A directory left by an earlier run under the same name is reused but emptied first, so no stale
// cookie or settings file reaches this test. CopyFileA with FALSE overwrites an existing copy.
ProgramDir::ProgramDir(const std::string& name) {
  const std::string build = windows_path(env("COMPANION_BINARY_DIR"));
  const std::string exe = windows_path(env("COMPANION_EXE"));
  EXPECT_FALSE(build.empty() || exe.empty()) << "COMPANION_BINARY_DIR and COMPANION_EXE must be set";
  CreateDirectoryA((build + "\\e2e").c_str(), nullptr);
  path_ = build + "\\e2e\\" + name;
  CreateDirectoryA(path_.c_str(), nullptr);
  remove_tree_files(path_);
  EXPECT_TRUE(CopyFileA(exe.c_str(), file("companion.exe").c_str(), FALSE))
      << "cannot copy " << exe << " to " << path_;
}

void ProgramDir::write_cookie(const std::string& cookie) const {
  ASSERT_TRUE(WritePrivateProfileStringA("cookie", "cookie", cookie.c_str(),
                                         file("cookie.wzq").c_str()));
}

void ProgramDir::write_settings(const std::vector<std::pair<std::string, bool>>& options) const {
  for (const auto& [key, ticked] : options) {
    ASSERT_TRUE(WritePrivateProfileStringA("配置事件", key.c_str(), ticked ? "真" : "假",
                                           file("Halbrek.ina").c_str()));
  }
}

// A missing file yields an empty string, and `exists` is false; an existing empty file also yields
// "" but with `exists` true.
std::string ProgramDir::read(const std::string& name, bool* exists) const {
  std::ifstream in(file(name), std::ios::binary);
  if (exists) *exists = static_cast<bool>(in);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Program::Program(const ProgramDir& dir) {
  const std::string exe = dir.file("companion.exe");
  std::string command = "\"" + exe + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info = {};
  // Started from another directory: the program must find its files beside
  // itself, not in the directory it was started from.
  if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info)) {
    ADD_FAILURE() << "cannot start " << exe << " (error " << GetLastError() << ")";
    return;
  }
  // Only the process handle is kept, for waits and the exit code. If start-up failed, process_
  // stays null, so started() is false and wait_exit returns false at once.
  CloseHandle(info.hThread);
  process_ = info.hProcess;
  pid_ = info.dwProcessId;
}

Program::~Program() {
  if (process_ == nullptr) return;
  if (running()) {
    // 99 marks an end forced by the test rather than chosen by the program.
    TerminateProcess(process_, 99);
    WaitForSingleObject(process_, 10000);
  }
  CloseHandle(process_);
}

bool Program::running() const {
  return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::vector<HWND> Program::windows() const {
  ProcessWindows search{pid_, {}};
  EnumWindows(add_process_window, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Every pass rescans all windows, because the property can be set after the window exists. If
// several windows carry it, the last one enumerated is returned.
HWND Program::wait_main_window() {
  HWND main = nullptr;
  pump_until([&] {
    for (HWND w : windows()) {
      if (GetPropA(w, "CallbackMessage") == reinterpret_cast<HANDLE>(11685)) main = w;
    }
    return main != nullptr || !running();
  });
  return main;
}

// Only visible windows are offered to `match`; of several matches the last enumerated wins.
HWND Program::wait_window(const std::function<bool(HWND)>& match) {
  HWND hit = nullptr;
  pump_until([&] {
    for (HWND w : windows()) {
      if (IsWindowVisible(w) && match(w)) hit = w;
    }
    return hit != nullptr || !running();
  });
  return hit;
}

bool Program::wait_exit(DWORD* exit_code) {
  if (process_ == nullptr) return false;
  if (!pump_until([&] { return !running(); })) return false;
  return GetExitCodeProcess(process_, exit_code) != 0;
}

bool tray_holds_icon(HWND owner) {
  NOTIFYICONDATAA record = {};
  record.cbSize = NOTIFYICONDATAA_V2_SIZE;
  record.hWnd = owner;
  record.uID = 1;
  record.uFlags = 0;
  return Shell_NotifyIconA(NIM_MODIFY, &record) != FALSE;
}

std::string window_text(HWND window) {
  char text[1024] = {};
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 10000, &copied)) {
    return {};
  }
  // `copied` excludes the terminating null; clamping to 1023 keeps the length inside the buffer,
  // so a longer text comes back cut.
  return std::string(text, std::min<std::size_t>(copied, sizeof text - 1));
}

std::string class_name(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// EnumChildWindows visits children of children too, so a control inside a group box is found.
std::vector<HWND> descendants(HWND parent) {
  std::vector<HWND> found;
  EnumChildWindows(parent, add_window, reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND descendant_with_text(HWND parent, const std::string& text, bool prefix) {
  for (HWND w : descendants(parent)) {
    const std::string t = window_text(w);
    // With `prefix`, "金币: 12" matches "金币: ", because compare looks only at the first text.size()
    // characters.
    if (prefix ? t.compare(0, text.size(), text) == 0 : t == text) return w;
  }
  return nullptr;
}

COLORREF screen_colour(HWND window, int x, int y) {
  RECT place = {};
  GetWindowRect(window, &place);
  HDC screen = GetDC(nullptr);
  // This reads the screen, not the window, so anything covering that point is what gets reported.
  const COLORREF colour = GetPixel(screen, place.left + x, place.top + y);
  ReleaseDC(nullptr, screen);
  return colour;
}

bool choose_popup_item(Program& program, int steps) {
  // "#32768" is the system class of pop-up menus. With no item highlighted, the first Down lands
  // on the first item, so 2 chooses the second.
  HWND menu = program.wait_window([](HWND w) { return class_name(w) == "#32768"; });
  if (menu == nullptr) return false;
  for (int i = 0; i < steps; ++i) PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
  return true;
}

}  // namespace e2e
