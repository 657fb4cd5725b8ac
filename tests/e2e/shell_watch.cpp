#include "shell_watch.h"

#include <commctrl.h>

#include "program.h"

namespace e2e {
namespace {
ShellWatch* g_watch = nullptr;
}  // namespace

bool under_wine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

ShellWatch::ShellWatch() {
  tray_thread_ = GetWindowThreadProcessId(FindWindowA("Shell_TrayWnd", nullptr), nullptr);
  g_watch = this;
  // Out of context: the events come to this thread as messages, in the order
  // they happened, whatever process raised them.
  hook_ = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, &ShellWatch::on_event,
                          0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
}

ShellWatch::~ShellWatch() {
  if (hook_ != nullptr) UnhookWinEvent(hook_);
  g_watch = nullptr;
}

int ShellWatch::balloons() const {
  int n = 0;
  for (const Created& c : created_) {
    if (c.class_name == TOOLTIPS_CLASSA && (c.style & TTS_BALLOON) != 0) ++n;
  }
  return n;
}

void CALLBACK ShellWatch::on_event(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG,
                                   DWORD thread, DWORD) {
  if (g_watch == nullptr || object != OBJID_WINDOW || thread != g_watch->tray_thread_) return;
  // Counted even when the window is gone by now (its class then reads empty):
  // the event alone says the shell made it.
  g_watch->created_.push_back({class_name(window), GetWindowLongA(window, GWL_STYLE)});
}

}  // namespace e2e
