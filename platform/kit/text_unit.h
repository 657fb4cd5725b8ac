// The common part of the kit's units that show a text (a caption, a text
// box's text): the text is also the unit's one text property, read and
// written under the number the type gives.
#pragma once
#include "platform/kit/unit_window.h"

namespace kit {

class TextUnit : public UnitWindow {
 public:
  bool get(int property, rt::Value& out) const override;
  bool set(int property, const rt::Value& value) override;

 protected:
  TextUnit(const rt::UnitContext& context, int text_property);

 private:
  int text_property_;
};

}  // namespace kit
