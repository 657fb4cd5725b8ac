// ChoiceboxEx: an option box with a caption. A user's click (press and
// release on the box) flips it and then raises its state-changed event; a
// program's write of the state changes the box and raises nothing. It takes
// its own left-button presses, so the window's drag-by-any-point never
// swallows a click on it.
#include <windowsx.h>

#include "platform/kit/gdi.h"
#include "platform/kit/skin.h"
#include "platform/kit/text_unit.h"
#include "platform/kit/units.h"
#include "platform/runtime/definition.h"

namespace kit {
namespace {

constexpr int kBox = 13;     // the tick box's side in pixels
constexpr int kGap = 5;      // between box and caption

class ChoiceboxEx final : public TextUnit {
 public:
  explicit ChoiceboxEx(const rt::UnitContext& context)
      : TextUnit(context, rt::prop::kCaption) {
    const rt::UnitDef& def = *context.def;
    checked_ = setting_int(def, rt::setting::kChecked, 0) != 0;
    font_ = setting_font(def);
    create(context, "KitChoicebox", 0);
    set_text(setting_text(def, rt::setting::kCaption));
  }

  bool get(int property, rt::Value& out) const override {
    if (property != rt::prop::kChecked) return TextUnit::get(property, out);
    out = std::int32_t{checked_ ? 1 : 0};
    return true;
  }

  bool set(int property, const rt::Value& value) override {
    if (property != rt::prop::kChecked) return TextUnit::set(property, value);
    set_checked(rt::as_int(value) != 0);
    return true;
  }

 protected:
  LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case BM_GETCHECK:
        return checked_ ? BST_CHECKED : BST_UNCHECKED;
      case BM_SETCHECK:
        set_checked(wparam == BST_CHECKED);
        return 0;
      case BM_CLICK:
        user_click();
        return 0;
      case WM_LBUTTONDOWN:
        pressed_ = true;
        SetCapture(hwnd_);
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
      case WM_LBUTTONUP: {
        const bool was_pressed = pressed_;
        pressed_ = false;
        if (GetCapture() == hwnd_) ReleaseCapture();
        InvalidateRect(hwnd_, nullptr, FALSE);
        RECT rect;
        GetClientRect(hwnd_, &rect);
        const POINT pt = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        if (was_pressed && PtInRect(&rect, pt)) user_click();  // a release elsewhere cancels
        return 0;
      }
      case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != hwnd_ && pressed_) {
          pressed_ = false;
          InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return 0;
      case WM_MOUSEMOVE:
        if (!hover_) {
          hover_ = true;
          TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd_, 0};
          TrackMouseEvent(&track);
          InvalidateRect(hwnd_, nullptr, FALSE);
        }
        return 0;
      case WM_MOUSELEAVE:
        hover_ = false;
        InvalidateRect(hwnd_, nullptr, FALSE);
        return 0;
    }
    // Its own left presses never get here: they are the box's clicks.
    if (pass_press_to_window(message, wparam, lparam)) return 0;
    return TextUnit::on_message(message, wparam, lparam);
  }

 private:
  void set_checked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    InvalidateRect(hwnd_, nullptr, FALSE);
  }

  void user_click() {
    checked_ = !checked_;
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);  // the user sees the flip even while the handler runs
    raise(rt::event::kStateChanged, {});  // last: the handler may end this unit
  }

  void paint(HDC dc, const RECT& rect) override {
    fill_rect(dc, rect, skin::kBackground);
    const int top = (rect.bottom - kBox) / 2;
    const RECT box = {0, top, kBox, top + kBox};
    if (checked_) {
      const COLORREF fill = pressed_ ? RGB(30, 85, 170) : skin::kAccent;
      round_rect(dc, box, 2, fill, &fill);
      Pen pen(CreatePen(PS_SOLID, 2, skin::kFace));
      Selected selected(dc, pen.get());
      const POINT tick[] = {{box.left + 3, top + 6}, {box.left + 5, top + 9}, {box.left + 10, top + 3}};
      Polyline(dc, tick, 3);
    } else {
      const COLORREF fill = pressed_ ? RGB(225, 233, 243) : skin::kFace;
      round_rect(dc, box, 2, hover_ || pressed_ ? skin::kAccent : skin::kBoxLine, &fill);
    }
    RECT caption = rect;
    caption.left = kBox + kGap;
    draw_text(dc, text(), caption, font_, skin::kText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }

  HFONT font_ = nullptr;
  bool checked_ = false;
  bool pressed_ = false;
  bool hover_ = false;
};

}  // namespace

std::unique_ptr<rt::Unit> make_choicebox_ex(const rt::UnitContext& context) {
  return make_unit<ChoiceboxEx>(context);
}

}  // namespace kit
