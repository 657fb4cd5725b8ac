/*
 * Runs a child process and polls it every 100 ms for up to 600 rounds, about a minute. Each round
 * scans top-level windows for a visible dialog of the child. The first one found has its caption
 * and text recorded and is sent IDOK. A child still running after the rounds is terminated with
 * code 99, and the test fails.
 */
#include "shared/child_box.h"

#include <gtest/gtest.h>

#include "platform/runtime/handle.h"

namespace child_box {
namespace {

struct BoxSearch {
  DWORD process;
  HWND found;
};

// A visible dialog window ("#32770") of the child: its message box.
BOOL CALLBACK find_box(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<BoxSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  char cls[16] = {};
  GetClassNameA(window, cls, sizeof cls);
  if (pid == search->process && std::string(cls) == "#32770" && IsWindowVisible(window)) {
    search->found = window;
    // Returning FALSE stops EnumWindows at the first match.
    return FALSE;
  }
  return TRUE;
}

std::string text_of(HWND window) {
  // Text longer than 255 characters is cut off.
  char buf[256] = {};
  GetWindowTextA(window, buf, sizeof buf);
  return buf;
}

}  // namespace

ChildEnd run(std::string command) {
  ChildEnd out;
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  // CreateProcessA may write into the command line, which is why command is taken by value and
  // passed as a writable buffer.
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    ADD_FAILURE() << "the child did not start: " << command;
    return out;
  }
  rt::UniqueHandle process(pi.hProcess), thread(pi.hThread);
  for (int i = 0; i < 600 && WaitForSingleObject(pi.hProcess, 100) == WAIT_TIMEOUT; ++i) {
    BoxSearch search{pi.dwProcessId, nullptr};
    EnumWindows(find_box, reinterpret_cast<LPARAM>(&search));
    // Only the first box is recorded.
    if (search.found != nullptr && out.box_caption.empty()) {
      out.box_caption = text_of(search.found);
      // The text of a message box is its static control 0xFFFF.
      out.box_text = text_of(GetDlgItem(search.found, 0xFFFF));
      // Posting rather than sending keeps this thread from blocking on the child's dialog.
      PostMessageA(search.found, WM_COMMAND, IDOK, 0);
    }
  }
  if (WaitForSingleObject(pi.hProcess, 0) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 10000);
    ADD_FAILURE() << "the child hung: " << command;
  }
  // After termination this reads 99.
  GetExitCodeProcess(pi.hProcess, &out.exit_code);
  return out;
}

}  // namespace child_box
