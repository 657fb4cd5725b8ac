// TrayIcon: one icon for one window in the notification area.
//
// The class keeps the icon's NotifyIconRecord and sends the whole 488-byte
// record to the shell with every call. Its twelve operations are virtual
// member functions declared in the order of its method table, under
// the operations' own names, and one operation calls another through that table:
//
//   slot  operation                         here
//   ----  --------------------------------  ------------------------------
//    0    TrayIcon_destroy (destructor)     ~TrayIcon()
//    1    TrayIcon_copy                     TrayIcon_copy()
//    2    TrayIcon_find_tray_toolbar        TrayIcon_find_tray_toolbar()
//    3    TrayIcon_find_overflow_toolbar    TrayIcon_find_overflow_toolbar()
//    4    TrayIcon_add                      TrayIcon_add(...)
//    5    TrayIcon_delete                   TrayIcon_delete()
//    6    TrayIcon_set_tip                  TrayIcon_set_tip(...)
//    7    TrayIcon_show_balloon             TrayIcon_show_balloon(...)
//    8    TrayIcon_set_icon                 TrayIcon_set_icon(...)
//    9    TrayIcon_icon_from_ico            TrayIcon_icon_from_ico(...)
//   10    TrayIcon_hook_window              TrayIcon_hook_window(...)
//   11    TrayIcon_refresh_tray             TrayIcon_refresh_tray(...)
//
// TrayIcon_init is the constructor. TrayIcon_destroy is the destructor: it
// runs TrayIcon_on_destroy (TrayIcon_delete: hook undone, icon removed) and
// then the record goes with the object, so `delete` (or a unique_ptr's reset)
// is the class's destroy followed by the owner's release.
//
// Threads. Everything runs on the UI thread except TrayIcon_show_balloon,
// which the companion calls from its poll workers. The balloon path touches
// only the record and the shell call (Shell_NotifyIconA talks to the shell's
// window, never to ours), so it needs no message pumped by the UI thread.
// The object has no lock: the caller must keep a balloon
// from running while the UI thread destroys the object or changes its record
// (TrayIcon_add, _delete, _set_tip, _set_icon).
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/types.h"
#include "tray/notify_icon_record.h"

namespace tray {

constexpr UINT kIconId = 1;
constexpr UINT kIconFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_INFO;  // 0x17
constexpr UINT kCallbackMessage = 11685;                                  // 0x2DA5
constexpr UINT kAddTimeoutMs = 10000;
constexpr UINT kBalloonTimeoutMs = 3000;  // TrayIcon_show_balloon, timeout omitted
constexpr std::int32_t kCodeTaskbarCreated = 1120;  // 0x460
constexpr std::int32_t kCodeWindowDestroyed = 1130;  // 0x46A

// The window properties of the hook.
constexpr const char* kPropWinProc = "WinProc";
constexpr const char* kPropCallbackMessage = "CallbackMessage";
constexpr const char* kPropTaskbarCreatedMessage = "TaskbarCreatedMessage";
constexpr const char* kPropExecEvent = "Exec Event";

static_assert(kIconFlags == 0x17);

}  // namespace tray

// The companion's callback: the code first, then four zeros; its result is
// not used.
using TrayCallback = void(CALLBACK*)(std::int32_t code, std::int32_t, std::int32_t,
                                     std::int32_t, std::int32_t);

// The class's window procedure. It keeps no state: everything it
// needs is in the four window properties that TrayIcon_hook_window sets.
LRESULT CALLBACK tray_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

class TrayIcon {
 public:
  // The one seam between the class and the shell. Every call of the shell
  // goes through it with the message (NIM_ADD, NIM_MODIFY, NIM_DELETE) and
  // the whole record; empty means Shell_NotifyIconA itself. Tests set it to
  // see the exact bytes sent.
  using ShellNotify = std::function<BOOL(DWORD message, const NotifyIconRecord& record)>;

  // Shell_NotifyIconA with the 488-byte record, as the class calls it.
  static BOOL real_shell_notify(DWORD message, const NotifyIconRecord& record);

  // TrayIcon_init: registers "TaskbarCreated".
  TrayIcon();
  // TrayIcon_destroy: TrayIcon_on_destroy, then the record is released.
  virtual ~TrayIcon();

  TrayIcon& operator=(const TrayIcon&) = delete;

  // A new object with the same members and its own copy of the record, texts
  // included; no shell call. Owned by the caller.
  virtual std::unique_ptr<TrayIcon> TrayIcon_copy() const;

  // "Shell_TrayWnd" > "TrayNotifyWnd" > "SysPager" >
  // "ToolbarWindow32", and "NotifyIconOverflowWindow" > "ToolbarWindow32".
  // A step that finds nothing hands 0 on, and FindWindowExA with parent 0
  // then looks among the top-level windows. 0 when the last step finds none.
  virtual HWND TrayIcon_find_tray_toolbar();
  virtual HWND TrayIcon_find_overflow_toolbar();

  // Adds the icon for `window` (NIM_ADD). Without icon bytes the window's
  // small icon (WM_GETICON) is used; an omitted tip is empty. A tip of 128
  // bytes or more is cut to 127 here, so the record never overflows (longer
  // tips are longer tips to us). 0 and no change at all when `window` is not a
  // window.
  virtual std::int32_t TrayIcon_add(HWND window, const std::optional<Bytes>& icon = std::nullopt,
                                    const std::string& tip = {});
  // Undoes the hook, forgets the window, empties the balloon texts and sends
  // NIM_DELETE, also when nothing was added.
  virtual std::int32_t TrayIcon_delete();
  // New tip (cut to 127 bytes) with empty balloon texts (NIM_MODIFY).
  virtual std::int32_t TrayIcon_set_tip(const std::string& tip);
  // A balloon: title cut to 63 bytes, text to 255, flags 0 and timeout 3000
  // when omitted (NIM_MODIFY). Safe to call from a worker thread; see above.
  virtual std::int32_t TrayIcon_show_balloon(const std::string& title, const std::string& text,
                                             std::optional<std::int32_t> info_flags = std::nullopt,
                                             std::optional<std::int32_t> timeout_ms = std::nullopt);
  // New picture from .ico bytes, entry 0 (NIM_MODIFY). 0 and no call when no
  // icon can be made. The old handle is not destroyed.
  virtual std::int32_t TrayIcon_set_icon(const Bytes& icon);
  // An icon from .ico bytes: directory entry `index` (6 + 16 x index), its
  // width and height bytes written to *width and *height when given, the
  // image handed to CreateIconFromResource. 0 when it fails, and 0 without
  // reading past the bytes when they end before the entry or its image (then
  // *width and *height are written 0 when there is no entry). The class never
  // destroys the handle.
  virtual HICON TrayIcon_icon_from_ico(const Bytes& icon, std::int32_t index = 0,
                                       std::int32_t* width = nullptr,
                                       std::int32_t* height = nullptr);
  // puts tray_window_proc in front of icon_window's own procedure
  // and sets the four properties; "Exec Event" only when a callback is given.
  // Nothing happens unless icon_window is a window. A second hook while
  // tray_window_proc is already in place keeps the window's own procedure (it
  // does not put tray_window_proc behind itself, which would loop).
  virtual void TrayIcon_hook_window(std::optional<TrayCallback> callback = std::nullopt);
  // a WM_MOUSEMOVE for every point of the 2-pixel grid over the
  // toolbar's client area; the overflow toolbar when `overflow` is true.
  virtual void TrayIcon_refresh_tray(bool overflow = false);

  // Read access to the members, for the companion's checks and the tests.
  UINT taskbar_created_message() const { return taskbar_created_message_; }
  const NotifyIconRecord& record() const { return record_; }
  WNDPROC previous_window_procedure() const { return previous_window_procedure_; }
  HWND icon_window() const { return icon_window_; }

  // The seam; copies made by TrayIcon_copy share it.
  void set_shell_notify(ShellNotify notify) { shell_notify_ = std::move(notify); }

 protected:
  TrayIcon(const TrayIcon&) = default;  // TrayIcon_copy only

 private:
  void TrayIcon_on_destroy();
  BOOL notify_shell(DWORD message);

  // The members in their fixed order, after the method table (the vptr).
  UINT taskbar_created_message_ = 0;
  NotifyIconRecord record_{};
  WNDPROC previous_window_procedure_ = nullptr;
  HWND icon_window_ = nullptr;
  // Not one of the fixed members: the test seam.
  ShellNotify shell_notify_;
};

namespace tray {

// TrayIcon_icon_from_ico over raw bytes (the method hands its byte array on).
HICON icon_from_ico_bytes(const std::uint8_t* data, std::size_t size, std::int32_t index,
                          std::int32_t* width, std::int32_t* height);

// Sends WM_MOUSEMOVE (wParam 0, lParam y << 16 | x) to `toolbar` for every
// point of the grid over its client rectangle; nothing when the rectangle
// cannot be read. The answers are not looked at.
void sweep_toolbar(HWND toolbar);

}  // namespace tray
