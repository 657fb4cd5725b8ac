/*
 * Keeps one table that maps each of the six unit type names to its factory; the table is built on
 * first use and then shared.
 */
#include "platform/kit/kit.h"

#include "platform/kit/units.h"

namespace kit {

const std::vector<UnitType>& unit_types() {
  static const std::vector<UnitType> types = {
      {"WindowEx", make_window_ex},       {"LabelEx", make_label_ex},
      {"PictureEx", make_picture_ex},     {"ChoiceboxEx", make_choicebox_ex},
      {"EditboxEx", make_editbox_ex},     {"MinutesboxEx", make_minutesbox_ex},
  };
  return types;
}

}  // namespace kit
