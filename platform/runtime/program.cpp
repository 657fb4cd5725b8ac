#include "platform/runtime/program.h"

#include <atomic>

#include "platform/runtime/detail.h"

namespace rt {
namespace {
std::atomic<ExitCallback> g_at_exit{nullptr};
std::atomic<bool> g_at_exit_ran{false};
}  // namespace

std::string program_dir() {
  std::string path = std::string(MAX_PATH, '\0');
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (n == 0) return ".";
    if (n < path.size()) {
      path.resize(n);
      break;
    }
    path.resize(path.size() * 2);
  }
  std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string exe_name() {
  char buf[MAX_PATH * 4] = {};
  DWORD n = GetModuleFileNameA(nullptr, buf, sizeof buf);
  std::string path(buf, n < sizeof buf ? n : 0);
  std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::uint32_t tick_count() { return GetTickCount(); }

void process_pending_messages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
    if (msg.message == WM_QUIT) return;  // left for the message loop
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

int message_box(const std::string& text, unsigned style,
                const std::optional<std::string>& caption, HWND owner) {
  if (style == 0 && owner == nullptr) style = MB_TASKMODAL;
  return MessageBoxA(owner, text.c_str(), caption ? caption->c_str() : "信息：", style);
}

void register_at_exit(ExitCallback callback) { g_at_exit = callback; }

void run_at_exit_once() {
  if (g_at_exit_ran.exchange(true)) return;
  if (ExitCallback cb = g_at_exit.load()) cb();
}

// Safe from inside a handler or a nested modal loop: the frames below are
// never returned to, and nothing is freed, only the windows destroyed.
[[noreturn]] void end_program(int exit_code) {
  static std::atomic<bool> ending{false};
  static std::atomic<int> code{0};
  if (detail::rt_state().ui_thread != 0 && !on_ui_thread()) {
    // Windows belong to the UI thread: the end is carried out there.
    if (!detail::ending()) run_on_ui_thread([exit_code] { end_program(exit_code); });
    if (HANDLE ui = detail::ui_thread_handle()) WaitForSingleObject(ui, INFINITE);
    // The UI thread is gone without ending the process: end it here.
    if (!ending.exchange(true)) code = exit_code;
    run_at_exit_once();
    ExitProcess(static_cast<UINT>(code.load()));
  }
  if (!ending.exchange(true)) {
    code = exit_code;
    detail::begin_ending();
    detail::destroy_all_windows();
  }
  run_at_exit_once();
  ExitProcess(static_cast<UINT>(code.load()));
}

[[noreturn]] void fatal_error(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), "运行时出错!", MB_ICONERROR | MB_TASKMODAL);
  ExitProcess(static_cast<UINT>(-1));
}

}  // namespace rt
