// Shared pieces of the tray tests: a recorder on the class's shell seam, a
// window whose own procedure logs what reaches it, a callback that logs its
// codes, and .ico bytes built in memory.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "tray/tray_icon.h"

namespace tray_test {

// Every call the class makes of the shell, with the record as it was sent.
struct ShellCall {
  DWORD message;
  NotifyIconRecord record;
  DWORD thread;
};

class ShellRecorder {
 public:
  // forward: also make the real Shell_NotifyIconA call and answer with it.
  explicit ShellRecorder(bool forward = false) : forward_(forward) {}

  TrayIcon::ShellNotify seam() {
    return [this](DWORD message, const NotifyIconRecord& record) -> BOOL {
      const BOOL result = forward_ ? TrayIcon::real_shell_notify(message, record) : answer;
      std::lock_guard<std::mutex> lock(mutex_);
      calls_.push_back({message, record, GetCurrentThreadId()});
      return result;
    };
  }
  std::vector<ShellCall> calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
  }

  BOOL answer = TRUE;  // what the shell "answers" when not forwarding

 private:
  bool forward_;
  mutable std::mutex mutex_;
  std::vector<ShellCall> calls_;
};

// The record's raw bytes and readers at the record's byte offsets.
inline const std::uint8_t* bytes_of(const NotifyIconRecord& r) {
  return reinterpret_cast<const std::uint8_t*>(&r);
}
inline std::uint32_t u32_at(const NotifyIconRecord& r, std::size_t offset) {
  std::uint32_t v;
  std::memcpy(&v, bytes_of(r) + offset, 4);
  return v;
}
// The text at the start of a field, up to its first zero byte.
inline std::string text_at(const NotifyIconRecord& r, std::size_t offset, std::size_t width) {
  const char* p = reinterpret_cast<const char*>(bytes_of(r) + offset);
  return std::string(p, strnlen(p, width));
}
// True when the field holds a zero byte within its width (the text ends in it).
inline bool field_terminated(const NotifyIconRecord& r, std::size_t offset, std::size_t width) {
  return std::memchr(bytes_of(r) + offset, 0, width) != nullptr;
}
inline bool all_zero(const NotifyIconRecord& r) {
  for (std::size_t i = 0; i < sizeof r; ++i)
    if (bytes_of(r)[i] != 0) return false;
  return true;
}
inline bool same_bytes(const NotifyIconRecord& a, const NotifyIconRecord& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// What reached the test window's own procedure or the callback, in order.
// A callback entry holds the code in `message`, and in `wparam` how many of
// the four arguments after the code were not zero.
struct Event {
  enum Kind { kProc, kCallback } kind;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  bool operator==(const Event& o) const {
    return kind == o.kind && message == o.message && wparam == o.wparam && lparam == o.lparam;
  }
};
inline Event proc_event(UINT m, WPARAM w = 0, LPARAM l = 0) { return {Event::kProc, m, w, l}; }
inline Event callback_event(std::int32_t code) {
  return {Event::kCallback, static_cast<UINT>(code), 0, 0};
}
std::string describe(const std::vector<Event>& events);

std::vector<Event>& event_log();

// Answers of the test window's own procedure, so a test sees whose answer came back.
constexpr LRESULT kOwnAnswerUser = 42;      // WM_USER + 1
constexpr LRESULT kOwnAnswerCallback = 77;  // the icon's callback message
constexpr LRESULT kOwnAnswerDestroy = 99;   // WM_DESTROY
constexpr LRESULT kOwnAnswerOther = 55;     // any other logged message

// The test window's own procedures (ANSI and Unicode windows). They log
// WM_DESTROY, the icon's callback message and every message from WM_USER up
// (registered messages included); everything else goes to DefWindowProc.
LRESULT CALLBACK own_proc_a(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK own_proc_w(HWND, UINT, WPARAM, LPARAM);

// A hidden top-level window running own_proc_a (or own_proc_w).
HWND make_own_window(bool unicode = false);

// Logs its code; a second one logs the code + 100000, to tell the two apart.
void CALLBACK log_callback(std::int32_t code, std::int32_t, std::int32_t, std::int32_t,
                           std::int32_t);
void CALLBACK log_callback_2(std::int32_t code, std::int32_t, std::int32_t, std::int32_t,
                             std::int32_t);

// One image of an .ico file: a 32-bit DIB of side x side pixels.
Bytes dib_image(int side);
// An .ico file: 6-byte header (type 1, count), one 16-byte entry per image,
// then the images in order.
Bytes make_ico(const std::vector<int>& sides);

}  // namespace tray_test
