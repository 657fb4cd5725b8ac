// Workers reach windows only through here. A task is heap-allocated and
// shared by the worker and the queued message (two references); whoever lets
// go last frees it, so a worker released early (program ending, UI thread
// gone) never leaves the UI thread writing into freed memory, and a message
// that cannot be posted is freed at once.
#include "platform/runtime/ui_thread.h"

#include <atomic>
#include <exception>

#include "platform/runtime/detail.h"
#include "platform/runtime/handle.h"
#include "platform/runtime/program.h"

namespace rt {
namespace detail {
namespace {

struct Task {
  std::function<void()> fn;
  UniqueHandle done{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
  std::atomic<bool> ran{false};
  std::atomic<int> refs{2};
};

void release(Task* t) {
  if (t->refs.fetch_sub(1) == 1) delete t;
}

constexpr UINT kReapMessage = WM_APP + 1;

UINT task_message() {
  static const UINT msg = RegisterWindowMessageA("ForumCompanion.RuntimeTask");
  return msg;
}

// Set once the program is ending; never reset. Created before any worker can
// ask, by start().
HANDLE g_ending = nullptr;
// The UI thread itself: a worker also stops waiting when it has gone.
HANDLE g_ui_thread = nullptr;
std::atomic<bool> g_ending_flag{false};

LRESULT CALLBACK dispatcher_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == task_message() && msg != 0) {
    Task* t = reinterpret_cast<Task*>(lp);
    if (!g_ending_flag.load()) {
      try {
        t->fn();
        t->ran = true;
      } catch (const std::exception& e) {
        fatal_error(e.what());
      } catch (...) {
        fatal_error("unknown exception");
      }
    }
    SetEvent(t->done.get());
    release(t);
    return 0;
  }
  if (msg == kReapMessage) {
    reap();
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

}  // namespace

void start_dispatcher() {
  State& s = rt_state();
  if (s.dispatcher != nullptr) return;
  if (g_ending == nullptr) g_ending = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (g_ui_thread == nullptr) {
    g_ui_thread = OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId());
  }
  WNDCLASSA wc{};
  wc.lpfnWndProc = dispatcher_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "ForumCompanionDispatcher";
  RegisterClassA(&wc);
  task_message();
  s.dispatcher = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                 nullptr, wc.hInstance, nullptr);
  if (s.dispatcher == nullptr) fatal_error("the runtime's message window cannot be created");
}

void begin_ending() {
  if (g_ending_flag.exchange(true)) return;
  if (g_ending != nullptr) SetEvent(g_ending);
  // Tasks still queued are dropped: their workers were released above.
  HWND d = rt_state().dispatcher;
  MSG msg;
  while (d != nullptr && PeekMessageA(&msg, d, task_message(), task_message(), PM_REMOVE)) {
    Task* t = reinterpret_cast<Task*>(msg.lParam);
    SetEvent(t->done.get());
    release(t);
  }
}

bool ending() { return g_ending_flag.load(); }

HANDLE ui_thread_handle() { return g_ui_thread; }

void post_reap() {
  if (rt_state().dispatcher != nullptr) PostMessageA(rt_state().dispatcher, kReapMessage, 0, 0);
}

}  // namespace detail

bool on_ui_thread() {
  DWORD ui = detail::rt_state().ui_thread;
  return ui != 0 && ui == GetCurrentThreadId();
}

bool run_on_ui_thread(std::function<void()> fn) {
  using namespace detail;
  if (on_ui_thread()) {
    if (ending()) return false;
    fn();
    return true;
  }
  HWND d = rt_state().dispatcher;
  if (d == nullptr || ending()) return false;
  auto* t = new Task;
  t->fn = std::move(fn);
  if (!t->done || !PostMessageA(d, task_message(), 0, reinterpret_cast<LPARAM>(t))) {
    delete t;  // never queued: both references are ours
    return false;
  }
  HANDLE waits[] = {t->done.get(), g_ending, g_ui_thread};
  DWORD n = g_ui_thread != nullptr ? 3 : 2;
  WaitForMultipleObjects(n, waits, FALSE, INFINITE);
  bool ran = t->ran.load();
  release(t);
  return ran;
}

}  // namespace rt
