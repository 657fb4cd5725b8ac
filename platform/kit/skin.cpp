/*
 * Blends the skin's half-transparent frame colours over the plain background and paints a skinned
 * window's fill and two-line frame from them.
 */
#include "platform/kit/skin.h"

#include "platform/kit/gdi.h"

namespace kit {
namespace skin {

const char kDefaultFace[] = "宋体";

COLORREF over(Argb c, COLORREF below) {
  // Integer blend rounded to nearest: kFrameOuter's red 128 at alpha 150 over red 243 gives (19200
  // + 25515 + 127) / 255 = 175.
  auto mix = [&](int top, int bottom) { return (top * c.a + bottom * (255 - c.a) + 127) / 255; };
  return RGB(mix(c.r, GetRValue(below)), mix(c.g, GetGValue(below)), mix(c.b, GetBValue(below)));
}

void paint_window(HDC dc, const RECT& w, Argb outer, Argb inner) {
  fill_rect(dc, w, kBackground);
  frame_rect(dc, w, over(outer, kBackground));
  frame_rect(dc, {w.left + 1, w.top + 1, w.right - 1, w.bottom - 1}, over(inner, kBackground));
}

}  // namespace skin
}  // namespace kit
