// The window hook and its callback codes.
//
// The mechanism: SetWindowLongA(GWL_WNDPROC) puts
// tray_window_proc in front of the window's own procedure, and the procedure
// keeps no state: it reads the previous procedure, the two message numbers and
// the callback from four window properties on every message. Three tests, in
// this order: the icon's callback message (its lParam goes to the callback as
// the code, answer 0, not passed on), the registered "TaskbarCreated" (code
// 1120, answer 0, not passed on), WM_DESTROY (code 1130, then passed on).
// Without "Exec Event" every message is passed on, so the window behaves as
// if it were not hooked.
//
// A second hook while one is in place: replacing the
// procedure again would store tray_window_proc as "WinProc" and send every
// message round in circles, and the window's own procedure would be lost to
// TrayIcon_delete. So a second hook finds tray_window_proc already in place,
// keeps the window's own procedure from "WinProc" and only refreshes the other
// properties.
#include <cstdint>

#include "tray/tray_icon.h"

namespace {

HANDLE as_prop(std::uintptr_t value) { return reinterpret_cast<HANDLE>(value); }

std::uintptr_t prop(HWND window, const char* name) {
  return reinterpret_cast<std::uintptr_t>(GetPropA(window, name));
}

void call_back(std::uintptr_t exec_event, std::int32_t code) {
  // No exception may leave a window procedure; the callback's result is not used.
  try {
    reinterpret_cast<TrayCallback>(exec_event)(code, 0, 0, 0, 0);
  } catch (...) {
  }
}

}  // namespace

LRESULT CALLBACK tray_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const std::uintptr_t win_proc = prop(window, tray::kPropWinProc);
  const std::uintptr_t callback_message = prop(window, tray::kPropCallbackMessage);
  const std::uintptr_t taskbar_created = prop(window, tray::kPropTaskbarCreatedMessage);
  const std::uintptr_t exec_event = prop(window, tray::kPropExecEvent);

  if (message == callback_message) {
    if (exec_event != 0) {
      call_back(exec_event, static_cast<std::int32_t>(lparam));
      return 0;
    }
  } else if (message == taskbar_created) {
    if (exec_event != 0) {
      call_back(exec_event, tray::kCodeTaskbarCreated);
      return 0;
    }
  } else if (message == WM_DESTROY) {
    if (exec_event != 0) call_back(exec_event, tray::kCodeWindowDestroyed);
  }

  const auto previous = reinterpret_cast<WNDPROC>(win_proc);
  // A missing "WinProc", or one that is this procedure, has no procedure
  // behind it: the default one answers instead of nothing or an endless loop.
  if (previous == nullptr || previous == tray_window_proc) {
    return DefWindowProcA(window, message, wparam, lparam);
  }
  return CallWindowProcA(previous, window, message, wparam, lparam);
}

void TrayIcon::TrayIcon_hook_window(std::optional<TrayCallback> callback) {
  if (IsWindow(icon_window_) != TRUE) return;

  const auto current = reinterpret_cast<WNDPROC>(GetWindowLongA(icon_window_, GWL_WNDPROC));
  if (current == tray_window_proc) {
    // Hooked already (by this object or another): the window's own procedure
    // is the one the first hook kept.
    previous_window_procedure_ = reinterpret_cast<WNDPROC>(prop(icon_window_, tray::kPropWinProc));
  } else {
    previous_window_procedure_ = reinterpret_cast<WNDPROC>(
        SetWindowLongA(icon_window_, GWL_WNDPROC, reinterpret_cast<LONG>(tray_window_proc)));
    SetPropA(icon_window_, tray::kPropWinProc,
             as_prop(reinterpret_cast<std::uintptr_t>(previous_window_procedure_)));
  }
  SetPropA(icon_window_, tray::kPropCallbackMessage, as_prop(tray::kCallbackMessage));
  SetPropA(icon_window_, tray::kPropTaskbarCreatedMessage, as_prop(taskbar_created_message_));
  if (callback) {
    SetPropA(icon_window_, tray::kPropExecEvent,
             as_prop(reinterpret_cast<std::uintptr_t>(*callback)));
  }
}
