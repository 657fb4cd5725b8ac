// A fault inside the companion's own Win32 callbacks, exhausted memory above
// all, ends in the runtime's fatal error box "运行时出错!" and exit code -1;
// it is neither dropped nor let out into Windows. Each case runs
// fault_child.exe, which lies beside this exe; its box is read and answered.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/handle.h"
#include "platform/runtime/program.h"

namespace {

struct ChildEnd {
  DWORD exit_code = 0;
  std::string box_caption, box_text;
};

struct BoxSearch {
  DWORD process;
  HWND found;
};

BOOL CALLBACK find_box(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<BoxSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char cls[16] = {};
  GetClassNameA(window, cls, sizeof cls);
  if (pid == search->process && std::string(cls) == "#32770" && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

std::string text_of(HWND window) {
  char buf[256] = {};
  GetWindowTextA(window, buf, sizeof buf);
  return buf;
}

ChildEnd run_child(const std::string& fault) {
  ChildEnd out;
  const std::string exe = rt::program_dir() + "\\fault_child.exe";
  std::string command = "\"" + exe + "\" \"" + fault + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    ADD_FAILURE() << "fault_child.exe did not start";
    return out;
  }
  rt::UniqueHandle process(pi.hProcess), thread(pi.hThread);
  // A hang guard of about a minute; the first box the child shows is read and
  // answered.
  for (int i = 0; i < 600 && WaitForSingleObject(pi.hProcess, 100) == WAIT_TIMEOUT; ++i) {
    BoxSearch search{pi.dwProcessId, nullptr};
    EnumWindows(find_box, reinterpret_cast<LPARAM>(&search));
    if (search.found != nullptr && out.box_caption.empty()) {
      out.box_caption = text_of(search.found);
      out.box_text = text_of(GetDlgItem(search.found, 0xFFFF));
      PostMessageA(search.found, WM_COMMAND, IDOK, 0);
    }
  }
  if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 10000);
    ADD_FAILURE() << "the child hung";
  }
  GetExitCodeProcess(pi.hProcess, &out.exit_code);
  return out;
}

TEST(CallbackFaults, EndInTheRuntimesFatalErrorBoxWithExitCodeMinusOne) {
  const struct {
    const char* fault;
    const char* box_text;
  } cases[] = {
      {"balloon click, memory exhausted", "std::bad_alloc"},
      {"tray menu, other exception", "unknown exception"},
      {"options timer, memory exhausted", "std::bad_alloc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const ChildEnd end = run_child(c.fault);
    EXPECT_EQ(end.box_caption, "运行时出错!");
    EXPECT_EQ(end.box_text, c.box_text);
    EXPECT_EQ(end.exit_code, static_cast<DWORD>(-1));
  }
}

}  // namespace
