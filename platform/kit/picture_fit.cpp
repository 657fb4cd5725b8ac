// Scaling is separable: each output pixel is a weighted sum of source pixels
// along one axis, then the other. Shrinking averages the source pixels each
// output pixel covers (a box filter, so a 200-pixel avatar in an 80-pixel box
// keeps its detail smooth); enlarging interpolates linearly. Weights are
// applied to premultiplied colours so transparent edges do not bleed grey.
#include "platform/kit/picture_fit.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/kit/gdi.h"

namespace kit {
namespace {

struct Tap {
  int index;
  float weight;
};

// For each of `out` positions, the source positions and weights along one axis.
std::vector<std::vector<Tap>> axis_taps(int in, int out) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(out));
  const double scale = static_cast<double>(in) / out;
  for (int i = 0; i < out; ++i) {
    auto& t = taps[static_cast<std::size_t>(i)];
    if (scale >= 1.0) {
      const double lo = i * scale, hi = (i + 1) * scale;
      for (int j = static_cast<int>(lo); j < in && j < hi; ++j) {
        const double w = std::min<double>(hi, j + 1) - std::max<double>(lo, j);
        if (w > 0) t.push_back({j, static_cast<float>(w / scale)});
      }
    } else {
      const double c = (i + 0.5) * scale - 0.5;
      const int j0 = static_cast<int>(std::floor(c));
      const float f = static_cast<float>(c - j0);
      t.push_back({std::clamp(j0, 0, in - 1), 1.0f - f});
      t.push_back({std::clamp(j0 + 1, 0, in - 1), f});
    }
  }
  return taps;
}

}  // namespace

Picture fit_into(const Picture& picture, int box_w, int box_h) {
  if (picture.empty() || box_w <= 0 || box_h <= 0) return {};
  const double f = std::min(static_cast<double>(box_w) / picture.width,
                            static_cast<double>(box_h) / picture.height);
  const int w = std::clamp(static_cast<int>(std::lround(picture.width * f)), 1, box_w);
  const int h = std::clamp(static_cast<int>(std::lround(picture.height * f)), 1, box_h);

  // Horizontal pass, premultiplying: picture.height rows of w pixels.
  const auto xt = axis_taps(picture.width, w);
  std::vector<float> mid(static_cast<std::size_t>(w) * picture.height * 4, 0.0f);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < w; ++x) {
      float* d = &mid[(static_cast<std::size_t>(y) * w + x) * 4];
      for (const Tap& t : xt[static_cast<std::size_t>(x)]) {
        const std::uint8_t* s =
            &picture.bgra[(static_cast<std::size_t>(y) * picture.width + t.index) * 4];
        const float aw = s[3] / 255.0f * t.weight;  // premultiplies as it goes
        d[0] += s[0] * aw;
        d[1] += s[1] * aw;
        d[2] += s[2] * aw;
        d[3] += s[3] * t.weight;
      }
    }
  }
  // Vertical pass into the result.
  const auto yt = axis_taps(picture.height, h);
  Picture out;
  out.width = w;
  out.height = h;
  out.bgra.resize(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (const Tap& t : yt[static_cast<std::size_t>(y)]) {
        const float* s = &mid[(static_cast<std::size_t>(t.index) * w + x) * 4];
        for (int k = 0; k < 4; ++k) acc[k] += s[k] * t.weight;
      }
      std::uint8_t* d = &out.bgra[(static_cast<std::size_t>(y) * w + x) * 4];
      const float alpha = std::clamp(acc[3], 0.0f, 255.0f);
      for (int k = 0; k < 3; ++k)
        d[k] = static_cast<std::uint8_t>(std::lround(std::clamp(acc[k], 0.0f, alpha)));
      d[3] = static_cast<std::uint8_t>(std::lround(alpha));
    }
  }
  return out;
}

void draw_premultiplied(HDC dc, const Picture& picture, int x, int y) {
  if (picture.empty()) return;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  Bitmap bitmap(CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return;
  std::memcpy(bits, picture.bgra.data(), picture.bgra.size());
  MemoryDc memory(dc);
  Selected selected(memory.get(), bitmap.get());
  const BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  AlphaBlend(dc, x, y, picture.width, picture.height, memory.get(), 0, 0, picture.width,
             picture.height, blend);
}

}  // namespace kit
