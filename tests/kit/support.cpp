/*
 * Gives the kit tests a host window, a way to make units, and a way to read pixels. Host registers
 * its window class once and passes itself through CreateWindowExA, so its procedure can record
 * messages and count button presses. make_unit finds the kit's factory by type name and gives it a
 * context whose event callback appends to the Made's shared list. Printed has a window paint its
 * client area into a top-down 32-bit DIB and keeps the pixels.
 */
#include "support.h"

#include <windowsx.h>

#include <stdexcept>

#include "platform/kit/kit.h"

namespace kit_test {

Host::Host(DWORD style, int width, int height) {
  // The class is registered once per process; later Hosts reuse it.
  static bool registered = false;
  if (!registered) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = &Host::procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KitTestHost";
    RegisterClassA(&wc);
    registered = true;
  }
  hwnd_ = CreateWindowExA(0, "KitTestHost", "", style | WS_CLIPCHILDREN, 100, 100, width, height,
                          nullptr, nullptr, GetModuleHandleA(nullptr), this);
  if (!hwnd_) throw std::runtime_error("no host window");
  ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

Host::~Host() {
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

LRESULT CALLBACK Host::procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE is the first message that carries the Host pointer; anything sent before it finds
  // no pointer and goes unrecorded.
  if (message == WM_NCCREATE)
    SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams));
  auto* self = reinterpret_cast<Host*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (self) self->seen.push_back(message);
  // Returning 0 keeps DefWindowProc from destroying the window, though the message is still
  // recorded.
  if (message == WM_CLOSE) return 0;  // closing is the runtime's business, not the test's
  if (self && (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)) {
    ++(message == WM_LBUTTONDOWN ? self->left_presses : self->right_presses);
    self->last_press = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    return 0;
  }
  // The pointer is cleared as the window is torn down, so the Host is not reached through a dead
  // handle.
  if (message == WM_NCDESTROY) SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

rt::UnitDef unit_def(const std::string& type, int left, int top, int width, int height) {
  rt::UnitDef def;
  def.type = type;
  def.name = type;
  def.left = left;
  def.top = top;
  def.width = width;
  def.height = height;
  return def;
}

// If no type matches, unit stays null and hwnd() gives nullptr. The callback holds its own copy of
// the shared list, and the context points at made->def, which Made keeps alive.
std::unique_ptr<Made> make_unit(rt::UnitDef def, HWND parent, std::function<void()> on_raise) {
  auto made = std::make_unique<Made>();
  made->def = std::move(def);
  for (const kit::UnitType& type : kit::unit_types()) {
    if (made->def.type != type.name) continue;
    auto raised = made->raised;
    rt::UnitContext context{parent, &made->def,
                            [raised, on_raise](int event, const rt::EventArgs& args) {
                              raised->push_back({event, args});
                              if (on_raise) on_raise();
                              return true;
                            }};
    made->unit = type.factory(context);
  }
  return made;
}

Printed::Printed(HWND hwnd) {
  RECT rect;
  GetClientRect(hwnd, &rect);
  width_ = rect.right;
  height_ = rect.bottom;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  // A negative height makes rows run top to bottom, so pixel (x, y) sits at y * width + x; in a
  // 496 by 400 window, (495, 399) is index 198399, the last one.
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  // GDI may batch its drawing; flushing puts the painted pixels into bits before they are copied.
  GdiFlush();
  pixels_.assign(static_cast<const std::uint32_t*>(bits),
                 static_cast<const std::uint32_t*>(bits) + static_cast<std::size_t>(width_) * height_);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

COLORREF Printed::at(int x, int y) const {
  const std::uint32_t p = pixels_.at(static_cast<std::size_t>(y) * width_ + x);
  // Each pixel holds red in bits 16 to 23 and blue in bits 0 to 7, the reverse of COLORREF, so the
  // channels are swapped through RGB.
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

std::string window_text(HWND hwnd) {
  char buffer[1024] = {};
  // WM_GETTEXT returns the count copied without the terminator, so at most 1023 bytes come back.
  const LRESULT n = SendMessageA(hwnd, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
  return std::string(buffer, static_cast<std::size_t>(n));
}

LPARAM point(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace kit_test
