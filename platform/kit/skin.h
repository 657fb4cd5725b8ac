// The kit's look: one light palette for every unit, and the painting of a
// skinned window's surface. Every unit fills its own background with the same
// colour as the skinned window, so units sit seamlessly on it.
#pragma once
#include <windows.h>

#include <cstdint>

namespace kit {
namespace skin {

constexpr COLORREF kBackground = RGB(243, 246, 250);
constexpr COLORREF kText = RGB(31, 42, 55);
constexpr COLORREF kMutedText = RGB(120, 131, 145);
constexpr COLORREF kLine = RGB(200, 210, 222);     // group box and text box outlines
constexpr COLORREF kFace = RGB(255, 255, 255);     // text box, unticked box, empty avatar
constexpr COLORREF kAccent = RGB(45, 110, 210);    // ticked box, hover outline
constexpr COLORREF kBoxLine = RGB(138, 151, 168);  // unticked box outline

// The kit's default font: 宋体, 12 points.
extern const char kDefaultFace[];
constexpr int kDefaultFontSize = 12;

struct Argb {
  std::uint8_t a, r, g, b;
};
// The skin's frame, outside in: a half-transparent grey line, then a
// half-transparent white one.
constexpr Argb kFrameOuter = {150, 128, 128, 128};
constexpr Argb kFrameInner = {140, 255, 255, 255};

// A colour laid over another with its alpha.
COLORREF over(Argb colour, COLORREF below);

// Paints a skinned window's surface: background and frame. `window` is the
// window's whole rectangle in the DC's coordinates (it may lie partly
// outside the DC, as when a child paints the part of the skin under itself).
void paint_window(HDC dc, const RECT& window, Argb outer, Argb inner);

}  // namespace skin
}  // namespace kit
