// Fitting a decoded picture into a box and drawing it with its alpha.
#pragma once
#include <windows.h>

#include "platform/kit/picture.h"

namespace kit {

// The picture scaled to the largest size that fits box_w x box_h with its
// shape kept (larger or smaller than it was), colours premultiplied by alpha
// as AlphaBlend wants them. Empty for an empty picture or box.
Picture fit_into(const Picture& picture, int box_w, int box_h);

// Draws a premultiplied picture (from fit_into) with its top-left at x, y.
void draw_premultiplied(HDC dc, const Picture& picture, int x, int y);

}  // namespace kit
