// PictureEx: keeps whatever bytes it is given (the program tests their length
// to know whether an avatar arrived) and draws them, fitted into the box,
// when they decode. An empty box shows a placeholder figure.
#include <windowsx.h>

#include <algorithm>
#include <new>

#include "platform/kit/gdi.h"
#include "platform/kit/picture.h"
#include "platform/kit/picture_fit.h"
#include "platform/kit/skin.h"
#include "platform/kit/unit_window.h"
#include "platform/kit/units.h"
#include "platform/runtime/definition.h"

namespace kit {
namespace {

class PictureEx final : public UnitWindow {
 public:
  explicit PictureEx(const rt::UnitContext& context) : UnitWindow(context) {
    create(context, "KitPicture", 0);
    set_picture(setting_bytes(*context.def, rt::setting::kPicture));
  }

  bool get(int property, rt::Value& out) const override {
    if (property != rt::prop::kPicture) return false;
    out = bytes_;
    return true;
  }

  bool set(int property, const rt::Value& value) override {
    if (property != rt::prop::kPicture) return false;
    set_picture(rt::as_bytes(value));
    return true;
  }

 protected:
  LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_SIZE:
        fitted_ = {};
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
      case WM_MOUSEMOVE:
        raise(rt::event::kPictureMouseMove, {std::int32_t{GET_X_LPARAM(lparam)},
                                             std::int32_t{GET_Y_LPARAM(lparam)}});
        return 0;
    }
    if (pass_press_to_window(message, wparam, lparam)) return 0;
    return UnitWindow::on_message(message, wparam, lparam);
  }

 private:
  void set_picture(Bytes bytes) {
    bytes_ = std::move(bytes);
    decoded_ = decode_picture(bytes_);
    fitted_ = {};
    if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
  }

  void paint(HDC dc, const RECT& rect) override {
    const RECT inner = {rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    fill_rect(dc, rect, skin::kFace);
    if (!decoded_.empty()) {
      if (fitted_.empty()) {
        try {
          fitted_ = fit_into(decoded_, inner.right - inner.left, inner.bottom - inner.top);
        } catch (const std::bad_alloc&) {
          fitted_ = {};
        }
      }
      draw_premultiplied(dc, fitted_, inner.left + (inner.right - inner.left - fitted_.width) / 2,
                         inner.top + (inner.bottom - inner.top - fitted_.height) / 2);
    } else {
      paint_placeholder(dc, inner);
    }
    frame_rect(dc, rect, skin::kLine);
  }

  // A head and shoulders in the box's lower middle.
  static void paint_placeholder(HDC dc, const RECT& r) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w < 8 || h < 8) return;
    const COLORREF shade = RGB(214, 222, 232);
    const int cx = r.left + w / 2;
    const int head = std::min(w, h) / 5;
    const int head_top = r.top + h * 22 / 100;
    Brush brush(CreateSolidBrush(shade));
    Pen pen(CreatePen(PS_SOLID, 1, shade));
    Selected b(dc, brush.get());
    Selected p(dc, pen.get());
    Ellipse(dc, cx - head, head_top, cx + head, head_top + 2 * head);
    const int body_top = head_top + 2 * head + h / 20;
    const int body_half = head * 9 / 5;
    // The shoulders: the top half of an ellipse, cut at the box's edge.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    Ellipse(dc, cx - body_half, body_top, cx + body_half, body_top + 2 * (r.bottom - body_top));
    RestoreDC(dc, saved);
  }

  Bytes bytes_;
  Picture decoded_;
  Picture fitted_;  // decoded_ fitted to the box, premultiplied; remade on resize
};

}  // namespace

std::unique_ptr<rt::Unit> make_picture_ex(const rt::UnitContext& context) {
  return make_unit<PictureEx>(context);
}

}  // namespace kit
