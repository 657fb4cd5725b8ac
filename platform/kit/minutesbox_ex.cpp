// MinutesboxEx: a group box that other units may have as their parent. It
// draws a rounded outline, and its caption as a heading when there is one.
// Its icon settings are kept as given and not drawn.
#include "platform/kit/gdi.h"
#include "platform/kit/skin.h"
#include "platform/kit/text_unit.h"
#include "platform/kit/units.h"
#include "platform/runtime/definition.h"

namespace kit {
namespace {

constexpr int kHeadingHeight = 18;  // a 12-point heading's line

class MinutesboxEx final : public TextUnit {
 public:
  explicit MinutesboxEx(const rt::UnitContext& context)
      : TextUnit(context, rt::prop::kCaption) {
    const rt::UnitDef& def = *context.def;
    icon_ = setting_bytes(def, rt::setting::kIcon);
    icon_width_ = setting_int(def, rt::setting::kIconWidth, 0);
    icon_height_ = setting_int(def, rt::setting::kIconHeight, 0);
    font_ = setting_font(def);
    // Clip the units inside, so the box's painting never covers them.
    create(context, "KitGroupbox", WS_CLIPCHILDREN);
    set_text(setting_text(def, rt::setting::kCaption));
  }

 protected:
  LRESULT on_message(UINT message, WPARAM wparam, LPARAM lparam) override {
    if (pass_press_to_window(message, wparam, lparam)) return 0;
    return TextUnit::on_message(message, wparam, lparam);
  }

 private:
  void paint(HDC dc, const RECT& rect) override {
    fill_rect(dc, rect, skin::kBackground);
    RECT outline = rect;
    if (!text().empty()) outline.top += kHeadingHeight / 2;
    round_rect(dc, outline, 4, skin::kLine, nullptr);
    if (!text().empty()) {
      RECT heading = {rect.left + 8, rect.top, rect.right - 8, rect.top + kHeadingHeight};
      // The heading interrupts the outline, as on a classic group box.
      SIZE extent = {};
      const std::wstring wide = gbk_to_wide(text());
      {
        Selected f(dc, font_);
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
      }
      fill_rect(dc, {heading.left - 3, heading.top, heading.left + extent.cx + 3, heading.bottom},
                skin::kBackground);
      draw_text(dc, text(), heading, font_, skin::kMutedText, DT_LEFT | DT_TOP | DT_SINGLELINE);
    }
  }

  HFONT font_ = nullptr;
  Bytes icon_;
  int icon_width_ = 0;
  int icon_height_ = 0;
};

}  // namespace

std::unique_ptr<rt::Unit> make_minutesbox_ex(const rt::UnitContext& context) {
  return make_unit<MinutesboxEx>(context);
}

}  // namespace kit
