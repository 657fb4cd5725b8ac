/*
 * Zero-fills the fixed field, then copies at most width - 1 bytes, so a terminating zero always
 * remains.
 */
#include "tray/text_field.h"

#include <algorithm>
#include <cstring>

namespace tray {

void copy_text_field(char* field, std::size_t width, const std::string& text) {
  if (width == 0) return;
  std::memset(field, 0, width);
  const std::size_t n = std::min(text.size(), width - 1);
  std::memcpy(field, text.data(), n);
}

}  // namespace tray
