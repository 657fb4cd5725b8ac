/*
 * Chooses the truth value by mode: the settings text in mode 1, the number in mode 2.
 */
#include "toolkit/to_bool.h"

bool to_bool(const std::string* text, std::optional<std::int32_t> number,
             std::optional<std::int32_t> mode) {
  std::int32_t m = mode.value_or(1);
  if (m < 1 || m > 2) m = 1;
  if (m == 2) return number.value_or(0) != 0;
  return text != nullptr && *text == "真";
}
