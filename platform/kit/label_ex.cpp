// LabelEx: one line of text on the skin's background.
#include <windowsx.h>

#include "platform/kit/gdi.h"
#include "platform/kit/skin.h"
#include "platform/kit/unit_window.h"
#include "platform/kit/units.h"
#include "platform/runtime/definition.h"

namespace kit {
namespace {

class LabelEx final : public UnitWindow {
 public:
  explicit LabelEx(const rt::UnitContext& context) : UnitWindow(context) {
    const rt::UnitDef& def = *context.def;
    font_ = kit_font(setting_text(def, rt::setting::kFontName, skin::kDefaultFace),
                     setting_int(def, rt::setting::kFontSize, skin::kDefaultFontSize));
    create(context, "KitLabel", 0);
    set_text(setting_text(def, rt::setting::kCaption));
  }

  bool get(int property, rt::Value& out) const override {
    if (property != rt::prop::kCaption) return false;
    out = text();
    return true;
  }

  bool set(int property, const rt::Value& value) override {
    if (property != rt::prop::kCaption) return false;
    set_text(rt::as_text(value));
    return true;
  }

 protected:
  LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam) override {
    switch (message) {
      case WM_MOUSEMOVE:
        raise(rt::event::kLabelMouseMove, {std::int32_t{GET_X_LPARAM(lparam)},
                                           std::int32_t{GET_Y_LPARAM(lparam)}});
        return 0;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
        pass_press_to_window(message, wparam, lparam);
        return 0;
    }
    return UnitWindow::on_message(message, wparam, lparam);
  }

  void paint(HDC dc, const RECT& client) override {
    fill_rect(dc, client, skin::kBackground);
    draw_text(dc, text(), client, font_, skin::kText, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  }

 private:
  HFONT font_ = nullptr;
};

}  // namespace

std::unique_ptr<rt::Unit> make_label_ex(const rt::UnitContext& context) {
  return make_unit<LabelEx>(context);
}

}  // namespace kit
