// TrayIcon's record and its shell calls.
#include "tray/tray_icon.h"

#include <shellapi.h>

#include "tray/ico_file.h"
#include "tray/text_field.h"

using tray::copy_text_field;

BOOL TrayIcon::real_shell_notify(DWORD message, const NotifyIconRecord& record) {
  // The shell reads only the fields that cbSize announces (488: version 2),
  // so the record stands in for the SDK's longer NOTIFYICONDATAA; the layouts
  // agree field by field (notify_icon_record.h). The shell does not write it.
  return Shell_NotifyIconA(
      message, reinterpret_cast<PNOTIFYICONDATAA>(const_cast<NotifyIconRecord*>(&record)));
}

BOOL TrayIcon::notify_shell(DWORD message) {
  return shell_notify_ ? shell_notify_(message, record_) : real_shell_notify(message, record_);
}

TrayIcon::TrayIcon() {
  taskbar_created_message_ = RegisterWindowMessageA("TaskbarCreated");
}

TrayIcon::~TrayIcon() { TrayIcon_on_destroy(); }

void TrayIcon::TrayIcon_on_destroy() {
  // Through the method table; while the destructor runs
  // the table is TrayIcon's own.
  TrayIcon_delete();
}

std::unique_ptr<TrayIcon> TrayIcon::TrayIcon_copy() const {
  return std::unique_ptr<TrayIcon>(new TrayIcon(*this));
}

std::int32_t TrayIcon::TrayIcon_add(HWND window, const std::optional<Bytes>& icon,
                                    const std::string& tip) {
  if (IsWindow(window) != TRUE) return 0;
  icon_window_ = window;
  HICON h = nullptr;
  if (icon) {
    h = TrayIcon_icon_from_ico(*icon);
  } else {
    h = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
  }
  record_.hIcon = h;
  record_.cbSize = sizeof(NotifyIconRecord);
  record_.hWnd = window;
  record_.uID = tray::kIconId;
  record_.uFlags = tray::kIconFlags;
  record_.uCallbackMessage = tray::kCallbackMessage;
  record_.uTimeout = tray::kAddTimeoutMs;
  // A tip of 128 bytes or more is cut like TrayIcon_set_tip does, so it can never run past szTip.
  copy_text_field(record_.szTip, sizeof record_.szTip, tip);
  return notify_shell(NIM_ADD);
}

std::int32_t TrayIcon::TrayIcon_delete() {
  if (previous_window_procedure_ != nullptr) {
    SetWindowLongA(icon_window_, GWL_WNDPROC,
                   reinterpret_cast<LONG>(previous_window_procedure_));
  }
  icon_window_ = nullptr;
  previous_window_procedure_ = nullptr;
  copy_text_field(record_.szInfo, sizeof record_.szInfo, {});
  copy_text_field(record_.szInfoTitle, sizeof record_.szInfoTitle, {});
  return notify_shell(NIM_DELETE);
}

std::int32_t TrayIcon::TrayIcon_set_tip(const std::string& tip) {
  // With NIF_INFO set, empty balloon texts take a shown balloon down.
  copy_text_field(record_.szInfoTitle, sizeof record_.szInfoTitle, {});
  copy_text_field(record_.szInfo, sizeof record_.szInfo, {});
  copy_text_field(record_.szTip, sizeof record_.szTip, tip);
  return notify_shell(NIM_MODIFY);
}

std::int32_t TrayIcon::TrayIcon_show_balloon(const std::string& title, const std::string& text,
                                             std::optional<std::int32_t> info_flags,
                                             std::optional<std::int32_t> timeout_ms) {
  // Runs on poll workers: the record and the shell call only, no window.
  record_.dwInfoFlags = static_cast<DWORD>(info_flags.value_or(0));
  copy_text_field(record_.szInfoTitle, sizeof record_.szInfoTitle, title);
  copy_text_field(record_.szInfo, sizeof record_.szInfo, text);
  record_.uTimeout = timeout_ms ? static_cast<UINT>(*timeout_ms) : tray::kBalloonTimeoutMs;
  return notify_shell(NIM_MODIFY);
}

std::int32_t TrayIcon::TrayIcon_set_icon(const Bytes& icon) {
  HICON h = TrayIcon_icon_from_ico(icon, 0);
  if (h == nullptr) return 0;
  record_.uFlags = tray::kIconFlags;
  record_.hIcon = h;
  return notify_shell(NIM_MODIFY);
}

HICON TrayIcon::TrayIcon_icon_from_ico(const Bytes& icon, std::int32_t index, std::int32_t* width,
                                       std::int32_t* height) {
  return tray::icon_from_ico_bytes(icon.data(), icon.size(), index, width, height);
}

namespace tray {

HICON icon_from_ico_bytes(const std::uint8_t* data, std::size_t size, std::int32_t index,
                          std::int32_t* width, std::int32_t* height) {
  const auto entry = read_ico_entry(data, size, index);
  if (width) *width = entry ? entry->width : 0;
  if (height) *height = entry ? entry->height : 0;
  if (!entry || !ico_image_fits(*entry, size)) return nullptr;
  // CreateIconFromResource takes a non-const pointer but only reads.
  auto* image = const_cast<std::uint8_t*>(data) + entry->image_offset;
  return CreateIconFromResource(image, entry->image_size, TRUE, 0x00030000);
}

}  // namespace tray
