// WindowEx: the skin. It makes the kit draw its whole parent window: it
// subclasses the parent so that the system computes no caption, frame or
// menu bar (the whole rectangle is client area), every point counts as client
// area, and the parent's surface is the skin's background with a two-line
// frame. The title buttons' pictures are kept but not shown: the main
// window's units fill it edge to edge, and it is hidden through its tray
// icon and menu instead.
//
// The unit's own window sits at its designed place; it paints the piece of
// skin beneath it and lets the mouse through, so it is never seen.
#include <windows.h>
#include <commctrl.h>

#include "platform/kit/gdi.h"
#include "platform/kit/skin.h"
#include "platform/kit/unit_window.h"
#include "platform/kit/units.h"
#include "platform/runtime/definition.h"

#include <map>

namespace kit {
namespace {

constexpr UINT_PTR kSubclassId = 0x4B53;  // any number unique among the window's subclasses

class WindowEx final : public UnitWindow {
 public:
  explicit WindowEx(const rt::UnitContext& context) : UnitWindow(context), frame_(context.parent) {
    const rt::UnitDef& def = *context.def;
    const Bytes colours = setting_bytes(def, rt::setting::kFrameColors);
    if (colours.size() >= 8) {
      outer_ = {colours[0], colours[1], colours[2], colours[3]};
      inner_ = {colours[4], colours[5], colours[6], colours[7]};
    }
    for (const auto& [key, value] : def.settings)
      if (auto bytes = std::get_if<Bytes>(&value)) kept_[key] = *bytes;
    create(context, "KitSkin", 0);
    if (!hwnd_) return;
    if (!SetWindowSubclass(frame_, &WindowEx::frame_procedure, kSubclassId,
                           reinterpret_cast<DWORD_PTR>(this))) {
      DestroyWindow(hwnd_);
      return;
    }
    subclassed_ = true;
    // The skin paints everything; clipping the units keeps it from painting
    // over them.
    SetWindowLongPtrA(frame_, GWL_STYLE, GetWindowLongPtrA(frame_, GWL_STYLE) | WS_CLIPCHILDREN);
    SetWindowPos(frame_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(frame_, nullptr, TRUE);
  }

  ~WindowEx() override {
    if (subclassed_) RemoveWindowSubclass(frame_, &WindowEx::frame_procedure, kSubclassId);
  }

 protected:
  LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_NCHITTEST:
        return HTTRANSPARENT;
    }
    return UnitWindow::on_message(message, wparam, lparam);
  }

  // The piece of the skin that lies under this window.
  void paint(HDC dc, const RECT&) override {
    RECT window;
    GetClientRect(frame_, &window);
    MapWindowPoints(frame_, hwnd_, reinterpret_cast<POINT*>(&window), 2);
    skin::paint_window(dc, window, outer_, inner_);
  }

 private:
  void paint_frame(HDC dc) const {
    RECT window;
    GetClientRect(frame_, &window);
    skin::paint_window(dc, window, outer_, inner_);
  }

  static LRESULT CALLBACK frame_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR id, DWORD_PTR data) {
    auto* self = reinterpret_cast<WindowEx*>(data);
    switch (message) {
      case WM_NCCALCSIZE:
        return 0;  // the client area is the whole window
      case WM_NCHITTEST:
        return HTCLIENT;
      case WM_NCPAINT:
        return 0;
      case WM_NCACTIVATE:
        // -1: change the active state without painting a caption.
        return DefSubclassProc(hwnd, message, wparam, -1);
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        PaintScope paint(hwnd);
        self->paint_frame(paint.dc());
        return 0;
      }
      case WM_PRINTCLIENT:
        self->paint_frame(reinterpret_cast<HDC>(wparam));
        return 0;
      case WM_SIZE:
        InvalidateRect(hwnd, nullptr, FALSE);  // the frame moved with the edges
        break;
      case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, &WindowEx::frame_procedure, id);
        self->subclassed_ = false;
        break;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
  }

  HWND frame_;
  bool subclassed_ = false;
  skin::Argb outer_ = skin::kFrameOuter;
  skin::Argb inner_ = skin::kFrameInner;
  std::map<std::string, Bytes> kept_;  // the title buttons' and the icon's pictures
};

}  // namespace

std::unique_ptr<rt::Unit> make_window_ex(const rt::UnitContext& context) {
  return make_unit<WindowEx>(context);
}

}  // namespace kit
