/*
 * Shows a task-modal error box naming what failed, then ends the process with exit code 0.
 */
#include "platform/webview/dll_error.h"

#include <windows.h>

namespace webview {

void fail_to_load(const std::string& what) {
  MessageBoxA(nullptr, what.c_str(), "DLL ERROR", MB_ICONERROR | MB_TASKMODAL);
  ExitProcess(0);
}

}  // namespace webview
