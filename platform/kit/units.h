// The factories of the kit's six unit types (kit.cpp registers them). Each
// returns nullptr when the unit's window cannot be created.
#pragma once
#include <memory>

#include "platform/runtime/unit.h"

namespace kit {

std::unique_ptr<rt::Unit> make_window_ex(const rt::UnitContext& context);
std::unique_ptr<rt::Unit> make_label_ex(const rt::UnitContext& context);
std::unique_ptr<rt::Unit> make_picture_ex(const rt::UnitContext& context);
std::unique_ptr<rt::Unit> make_choicebox_ex(const rt::UnitContext& context);
std::unique_ptr<rt::Unit> make_editbox_ex(const rt::UnitContext& context);
std::unique_ptr<rt::Unit> make_minutesbox_ex(const rt::UnitContext& context);

// Makes the unit and hands it out only when its window exists.
template <typename T>
std::unique_ptr<rt::Unit> make_unit(const rt::UnitContext& context) {
  auto unit = std::make_unique<T>(context);
  if (!unit->hwnd()) return nullptr;
  return unit;
}

}  // namespace kit
