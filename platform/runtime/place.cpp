// Writing one of the place properties of a window or a unit.
#include "platform/runtime/detail.h"

namespace rt::detail {

bool set_place(HWND h, const RECT& rect, int property, int value) {
  int x = rect.left, y = rect.top, w = rect.right - rect.left, ht = rect.bottom - rect.top;
  if (property == prop::kLeft) x = value;
  if (property == prop::kTop) y = value;
  if (property == prop::kWidth) w = value;
  if (property == prop::kHeight) ht = value;
  UINT keep = property <= prop::kTop ? SWP_NOSIZE : SWP_NOMOVE;
  return SetWindowPos(h, nullptr, x, y, w, ht, keep | SWP_NOZORDER | SWP_NOACTIVATE) != FALSE;
}

}  // namespace rt::detail
