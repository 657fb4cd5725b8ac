/*
 * Supports the tray tests by recording what reaches a test window or callback and by building .ico
 * file bytes in memory. Both window procedures and both callbacks append to one process-wide event
 * list, which describe renders as text for failure messages. make_own_window registers its window
 * class on first use and creates a window running the logging procedure. make_ico builds each
 * image with dib_image, then writes the directory with offsets that point past the header and all
 * entries.
 */
#include "tray_test_support.h"

#include <sstream>

namespace tray_test {

std::vector<Event>& event_log() {
  // A function-local static, so every procedure and callback appends to the same list for the life
  // of the process.
  static std::vector<Event> log;
  return log;
}

std::string describe(const std::vector<Event>& events) {
  std::ostringstream out;
  for (const auto& e : events) {
    // Each event prints as kind(message, wparam, lparam) followed by a space, so a list of two
    // ends in a trailing space.
    out << (e.kind == Event::kProc ? "proc(" : "callback(") << e.message << ", " << e.wparam
        << ", " << e.lparam << ") ";
  }
  return out.str();
}

namespace {

bool logged(UINT message) {
  // Messages outside this set are left unlogged and go to DefWindowProc, so ordinary window
  // traffic stays out of the log.
  return message == WM_DESTROY || message == tray::kCallbackMessage || message >= WM_USER;
}

LRESULT own_answer(UINT message) {
  if (message == WM_USER + 1) return kOwnAnswerUser;
  if (message == tray::kCallbackMessage) return kOwnAnswerCallback;
  if (message == WM_DESTROY) return kOwnAnswerDestroy;
  return kOwnAnswerOther;
}

}  // namespace

LRESULT CALLBACK own_proc_a(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!logged(message)) return DefWindowProcA(window, message, wparam, lparam);
  event_log().push_back(proc_event(message, wparam, lparam));
  return own_answer(message);
}

LRESULT CALLBACK own_proc_w(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (!logged(message)) return DefWindowProcW(window, message, wparam, lparam);
  event_log().push_back(proc_event(message, wparam, lparam));
  return own_answer(message);
}

HWND make_own_window(bool unicode) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  if (unicode) {
    // Registration runs only once per process, and only on the first call. If it fails,
    // CreateWindowExW finds no class and returns null.
    static const ATOM atom = [instance] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = own_proc_w;
      wc.hInstance = instance;
      wc.lpszClassName = L"TrayTestOwnWindowW";
      return RegisterClassW(&wc);
    }();
    (void)atom;
    // WS_VISIBLE is not set, so the window stays hidden.
    return CreateWindowExW(0, L"TrayTestOwnWindowW", L"tray test", WS_OVERLAPPEDWINDOW, 0, 0,
                           200, 100, nullptr, nullptr, instance, nullptr);
  }
  static const ATOM atom = [instance] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = own_proc_a;
    wc.hInstance = instance;
    wc.lpszClassName = "TrayTestOwnWindowA";
    return RegisterClassA(&wc);
  }();
  (void)atom;
  return CreateWindowExA(0, "TrayTestOwnWindowA", "tray test", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                         100, nullptr, nullptr, instance, nullptr);
}

void CALLBACK log_callback(std::int32_t code, std::int32_t a, std::int32_t b, std::int32_t c,
                           std::int32_t d) {
  // Counts the arguments that are not zero: a=5, b=0, c=-1, d=0 gives 2.
  const WPARAM nonzero = (a != 0) + (b != 0) + (c != 0) + (d != 0);
  event_log().push_back({Event::kCallback, static_cast<UINT>(code), nonzero, 0});
}

void CALLBACK log_callback_2(std::int32_t code, std::int32_t a, std::int32_t b, std::int32_t c,
                             std::int32_t d) {
  // Shifts the code, so code 3 is logged as 100003.
  log_callback(code + 100000, a, b, c, d);
}

namespace {

void put16(Bytes& b, std::uint16_t v) {
  // Little-endian: the low byte comes first, as the DIB and ICO formats store it.
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

}  // namespace

Bytes dib_image(int side) {
  Bytes b;
  put32(b, 40);                                     // biSize
  put32(b, static_cast<std::uint32_t>(side));       // biWidth
  put32(b, static_cast<std::uint32_t>(2 * side));   // biHeight: XOR and AND
  put16(b, 1);                                      // biPlanes
  put16(b, 32);                                     // biBitCount
  for (int i = 0; i < 6; ++i) put32(b, 0);          // compression .. clrImportant
  for (int i = 0; i < side * side; ++i) put32(b, 0xFF3080C0);  // opaque colour
  // AND-mask rows are 1 bit per pixel, padded to whole 32-bit words: a side of 16 gives 4 bytes
  // and a side of 48 gives 8. The mask is all zero.
  const int mask_row = ((side + 31) / 32) * 4;
  b.insert(b.end(), static_cast<std::size_t>(mask_row * side), 0);
  return b;
}

Bytes make_ico(const std::vector<int>& sides) {
  Bytes file;
  put16(file, 0);
  put16(file, 1);
  put16(file, static_cast<std::uint16_t>(sides.size()));
  std::vector<Bytes> images;
  for (int side : sides) images.push_back(dib_image(side));
  // Image data starts after the 6-byte header and one 16-byte entry per image: two images put the
  // first at 38, and each later offset adds the previous image's size.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * sides.size());
  for (std::size_t i = 0; i < sides.size(); ++i) {
    file.push_back(static_cast<std::uint8_t>(sides[i] & 0xFF));  // 256 is written 0
    file.push_back(static_cast<std::uint8_t>(sides[i] & 0xFF));
    file.push_back(0);  // colour count
    file.push_back(0);  // reserved
    put16(file, 1);     // planes
    put16(file, 32);    // bits per pixel
    put32(file, static_cast<std::uint32_t>(images[i].size()));
    put32(file, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

}  // namespace tray_test
