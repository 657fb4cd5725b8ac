/*
 * Implements the kit's drawing helpers: a process-wide font cache, GBK to UTF-16 conversion, a
 * double buffer, and fills, outlines and text. Fonts from kit_font are shared by every caller and
 * stay owned by the cache. Buffered draws into a memory bitmap offset so callers use the target's
 * coordinates, then copies the bitmap out in its destructor.
 */
#include "platform/kit/gdi.h"

#include <map>
#include <mutex>

namespace kit {

HFONT kit_font(const std::string& face, int size_pt) {
  static std::mutex lock;
  static std::map<std::pair<std::string, int>, Font> fonts;
  std::lock_guard<std::mutex> hold(lock);
  // operator[] inserts an empty Font on first use of a face and size; if creation fails it stays
  // empty, so the next call tries again.
  auto& font = fonts[{face, size_pt}];
  if (!font) {
    LOGFONTW lf = {};
    HDC screen = GetDC(nullptr);
    // Falls back to 96 dpi when no screen DC can be had.
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    // A negative height asks for that character height in pixels: 12 pt at 96 dpi gives
    // -MulDiv(12, 96, 72) = -16.
    lf.lfHeight = -MulDiv(size_pt, dpi, 72);
    lf.lfWeight = FW_NORMAL;
    // The GB2312 character set lets the font mapper find a Chinese face when
    // the named one is missing.
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring name = gbk_to_wide(face);
    // Copies at most LF_FACESIZE - 1 characters and always ends the name with a terminator, so
    // longer names are cut.
    lstrcpynW(lf.lfFaceName, name.c_str(), LF_FACESIZE);
    font.reset(CreateFontIndirectW(&lf));
  }
  return font.get();
}

std::wstring gbk_to_wide(const std::string& text) {
  if (text.empty()) return {};
  // Code page 936 is GBK; the first call only measures, the second converts, and input that yields
  // no characters gives an empty string.
  const int n = MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(936, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
  return wide;
}

Buffered::Buffered(HDC target, const RECT& area) : target_(target), area_(area), memory_(target) {
  const int w = area.right - area.left, h = area.bottom - area.top;
  // An empty area or a failed memory DC leaves no bitmap, and dc() then draws straight onto the
  // target.
  if (w <= 0 || h <= 0 || !memory_.get()) return;
  bitmap_.reset(CreateCompatibleBitmap(target, w, h));
  if (!bitmap_) return;
  old_ = SelectObject(memory_.get(), bitmap_.get());
  // Moves the origin so a point drawn at area.left, area.top lands at the bitmap's 0,0.
  SetViewportOrgEx(memory_.get(), -area.left, -area.top, nullptr);
}

Buffered::~Buffered() {
  if (!bitmap_) return;
  // The origin is reset before copying, so BitBlt reads the bitmap from its 0,0.
  SetViewportOrgEx(memory_.get(), 0, 0, nullptr);
  BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top,
         memory_.get(), 0, 0, SRCCOPY);
  SelectObject(memory_.get(), old_);
}

void fill_rect(HDC dc, const RECT& rect, COLORREF colour) {
  // ExtTextOut with an opaque rectangle fills without a brush to manage.
  const COLORREF old = SetBkColor(dc, colour);
  ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

void frame_rect(HDC dc, const RECT& r, COLORREF colour) {
  fill_rect(dc, {r.left, r.top, r.right, r.top + 1}, colour);
  fill_rect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, colour);
  fill_rect(dc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour);
  fill_rect(dc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
}

void round_rect(HDC dc, const RECT& r, int radius, COLORREF line, const COLORREF* fill) {
  Pen pen(CreatePen(PS_SOLID, 1, line));
  Brush brush(fill ? CreateSolidBrush(*fill) : nullptr);
  Selected p(dc, pen.get());
  Selected b(dc, fill ? static_cast<HGDIOBJ>(brush.get()) : GetStockObject(NULL_BRUSH));
  RoundRect(dc, r.left, r.top, r.right, r.bottom, radius * 2, radius * 2);
}

void draw_text(HDC dc, const std::string& text, RECT rect, HFONT font, COLORREF colour,
               UINT flags) {
  const std::wstring wide = gbk_to_wide(text);
  Selected f(dc, font);
  const int old_mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF old_colour = SetTextColor(dc, colour);
  DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect, flags | DT_NOPREFIX);
  SetTextColor(dc, old_colour);
  SetBkMode(dc, old_mode);
}

}  // namespace kit
