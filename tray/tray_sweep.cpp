// The tray sweep.
//
// Icons of programs that ended without removing them stay in the notification
// area until the pointer passes over them, so the sweep passes a pointer over
// every second pixel of the shell's toolbar. The finders follow the
// class paths without checking one step against the next: a step that finds
// nothing hands 0 on, and FindWindowExA with parent 0 looks among the
// top-level windows. That is on purpose: a shell that lacks a window of the
// path still has a top-level toolbar found and swept.
#include <initializer_list>

#include "tray/sweep_grid.h"
#include "tray/tray_icon.h"

namespace {

HWND find_by_class_path(std::initializer_list<const char*> classes) {
  auto step = classes.begin();
  HWND found = FindWindowA(*step, nullptr);
  for (++step; step != classes.end(); ++step) {
    found = FindWindowExA(found, nullptr, *step, nullptr);
  }
  return found;
}

}  // namespace

HWND TrayIcon::TrayIcon_find_tray_toolbar() {
  return find_by_class_path({"Shell_TrayWnd", "TrayNotifyWnd", "SysPager", "ToolbarWindow32"});
}

HWND TrayIcon::TrayIcon_find_overflow_toolbar() {
  return find_by_class_path({"NotifyIconOverflowWindow", "ToolbarWindow32"});
}

void TrayIcon::TrayIcon_refresh_tray(bool overflow) {
  // Both are looked up, overflow first.
  HWND overflow_toolbar = TrayIcon_find_overflow_toolbar();
  HWND tray_toolbar = TrayIcon_find_tray_toolbar();
  tray::sweep_toolbar(overflow ? overflow_toolbar : tray_toolbar);
}

namespace tray {

void sweep_toolbar(HWND toolbar) {
  // No toolbar found: nothing to sweep (GetClientRect would fail and leave
  // the rectangle zero; this says so without asking).
  if (toolbar == nullptr) return;
  RECT client{};
  // A rectangle that cannot be read stays zero: no point.
  GetClientRect(toolbar, &client);
  for_each_sweep_point(client.right, client.bottom, [toolbar](SweepPoint p) {
    SendMessageA(toolbar, WM_MOUSEMOVE, 0, MAKELPARAM(p.x, p.y));
  });
}

}  // namespace tray
