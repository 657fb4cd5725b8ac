// LabelEx: one line of text on the skin's background.
#include <windowsx.h>

#include "platform/kit/gdi.h"
#include "platform/kit/skin.h"
#include "platform/kit/text_unit.h"
#include "platform/kit/units.h"
#include "platform/runtime/definition.h"

namespace kit {
namespace {

// Shows its caption on one left-aligned, vertically centred line, reports each mouse move inside
// it, and hands the presses it does not use on to the top-level window.
class LabelEx final : public TextUnit {
 public:
  explicit LabelEx(const rt::UnitContext& context) : TextUnit(context, rt::prop::kCaption) {
    const rt::UnitDef& def = *context.def;
    font_ = setting_font(def);
    create(context, "KitLabel", 0);
    set_text(setting_text(def, rt::setting::kCaption));
  }

 protected:
  LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (message == WM_MOUSEMOVE) {
      // The point is in the label's client coordinates: a move 5 pixels in from its left edge
      // gives x 5. The message then goes no further.
      raise(rt::event::kLabelMouseMove, {std::int32_t{GET_X_LPARAM(lparam)},
                                         std::int32_t{GET_Y_LPARAM(lparam)}});
      return 0;
    }
    // Presses go to the top-level window, so dragging and the window's menu work over the label;
    // every other message falls through to TextUnit.
    if (pass_press_to_window(message, wparam, lparam)) return 0;
    return TextUnit::on_message(message, wparam, lparam);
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
