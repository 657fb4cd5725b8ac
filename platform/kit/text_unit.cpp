/*
 * Routes get and set of the one property number chosen by the derived type to the base class's
 * text.
 */
#include "platform/kit/text_unit.h"

namespace kit {

TextUnit::TextUnit(const rt::UnitContext& context, int text_property)
    : UnitWindow(context), text_property_(text_property) {}

bool TextUnit::get(int property, rt::Value& out) const {
  // Any other property number is refused with false and left untouched.
  if (property != text_property_) return false;
  out = text();
  return true;
}

bool TextUnit::set(int property, const rt::Value& value) {
  if (property != text_property_) return false;
  set_text(rt::as_text(value));
  return true;
}

}  // namespace kit
