// A stand-in for the program in the guard's process-level tests. It calls
// ensure_single_instance as the program's start-up does; when the guard
// returns (a first instance) it holds the marker, with a window or without a
// visible one, until it is told to quit or its life runs out.
//
//   --name=TEXT      the event name, given (TEXT may be empty); absent: not given
//   --show-message   show the message box
//   --message=TEXT   the message text, given (may be empty); absent: not given
//   --style=N        the message box style
//   --activate       bring the running instance's window forward
//   --twice          call the guard a second time once the first call returned
//   --go=EVENT       wait (at most 20 s) for the named event before the guard
//   --ready=EVENT    set the named event once holding, its window shown
//   --quit=EVENT     stop holding when the named event is set
//   --window=normal|min|hidden   the holder's window (default hidden)
//   --topmost        the holder's window is always on top
//   --report=PATH    at the end of the program, write what happened (for a
//                    holder, also how often its window was activated)
//   --life=MS        how long to hold at most (default 20000)
//
// Exit codes: 0 the guard ended the process; 3 held and stopped; 4 bad usage;
// 5 the go event never came.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/runtime/program.h"
#include "toolkit/single_instance.h"

namespace {

struct Args {
  std::optional<std::string> name, message;
  bool show_message = false, activate = false, twice = false, topmost = false;
  unsigned style = 0;
  std::string go, ready, quit, report, window = "hidden";
  DWORD life_ms = 20000;
};

// What the end-of-program callback reports.
std::string g_report_path;
std::string g_name, g_message;
std::uint32_t g_start = 0;
bool g_returned = false;
bool g_holding = false;  // set once the holder is ready
int g_activations = 0;   // the holder window's activations since then

void write_report() {
  if (g_report_path.empty()) return;
  FILE* f = std::fopen(g_report_path.c_str(), "wb");
  if (!f) return;
  std::fprintf(f, "elapsed=%lu\nreturned=%d\nname=%s\nmessage=%s\nactivations=%d\n",
               static_cast<unsigned long>(rt::tick_count() - g_start), g_returned ? 1 : 0,
               g_name.c_str(), g_message.c_str(), g_activations);
  std::fclose(f);
}

bool parse(int argc, char** argv, Args& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* key, std::string& out) {
      const std::string prefix = std::string(key) + "=";
      if (arg.compare(0, prefix.size(), prefix) != 0) return false;
      out = arg.substr(prefix.size());
      return true;
    };
    std::string v;
    if (value("--name", v)) a.name = v;
    else if (value("--message", v)) a.message = v;
    else if (value("--style", v)) a.style = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
    else if (value("--go", v)) a.go = v;
    else if (value("--ready", v)) a.ready = v;
    else if (value("--quit", v)) a.quit = v;
    else if (value("--window", v)) a.window = v;
    else if (value("--report", v)) a.report = v;
    else if (value("--life", v)) a.life_ms = static_cast<DWORD>(std::strtoul(v.c_str(), nullptr, 10));
    else if (arg == "--show-message") a.show_message = true;
    else if (arg == "--activate") a.activate = true;
    else if (arg == "--twice") a.twice = true;
    else if (arg == "--topmost") a.topmost = true;
    else return false;
  }
  return a.window == "normal" || a.window == "min" || a.window == "hidden";
}

void set_named_event(const std::string& name) {
  if (name.empty()) return;
  if (HANDLE h = OpenEventA(EVENT_MODIFY_STATE, FALSE, name.c_str())) {
    SetEvent(h);
    CloseHandle(h);
  }
}

LRESULT CALLBACK holder_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ACTIVATE && LOWORD(wp) != WA_INACTIVE && g_holding) ++g_activations;
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND create_holder_window(const Args& a) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = holder_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "SiHelperWindow";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowExA(a.topmost ? WS_EX_TOPMOST : 0, wc.lpszClassName, "si helper",
                              WS_OVERLAPPEDWINDOW, 120, 120, 320, 200, nullptr, nullptr,
                              wc.hInstance, nullptr);
  if (a.window == "normal") ShowWindow(hwnd, SW_SHOWNORMAL);
  if (a.window == "min") ShowWindow(hwnd, SW_SHOWMINIMIZED);
  return hwnd;
}

// Holds until the quit event, WM_QUIT or the end of its life.
void hold(const Args& a) {
  HANDLE quit = a.quit.empty() ? nullptr : OpenEventA(SYNCHRONIZE, FALSE, a.quit.c_str());
  const DWORD deadline = GetTickCount() + a.life_ms;
  for (;;) {
    const DWORD left = deadline - GetTickCount();
    if (static_cast<LONG>(left) <= 0) break;
    const DWORD r = MsgWaitForMultipleObjects(quit ? 1 : 0, quit ? &quit : nullptr, FALSE, left,
                                              QS_ALLINPUT);
    if (r == WAIT_TIMEOUT || (quit && r == WAIT_OBJECT_0)) break;
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) return;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  Args a;
  if (!parse(argc, argv, a)) return 4;
  g_report_path = a.report;
  rt::register_at_exit(write_report);

  if (!a.go.empty()) {
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, a.go.c_str());
    if (!go || WaitForSingleObject(go, 20000) != WAIT_OBJECT_0) return 5;
  }

  if (a.name) g_name = *a.name;
  if (a.message) g_message = *a.message;
  SingleInstanceOptions options;
  options.name = a.name ? &g_name : nullptr;
  options.show_message = a.show_message;
  options.message = a.message ? &g_message : nullptr;
  options.message_style = a.style;
  options.activate = a.activate;

  g_start = rt::tick_count();
  ensure_single_instance(options);
  if (a.twice) ensure_single_instance(options);
  g_returned = true;

  create_holder_window(a);
  g_holding = true;
  set_named_event(a.ready);
  hold(a);
  rt::end_program(3);
}
