// Owners for the GDI objects the kit draws with, and the few drawing helpers
// every unit shares.
#pragma once
#include <windows.h>

#include <string>
#include <utility>

namespace kit {

// A GDI object (font, brush, pen, bitmap) deleted when its owner goes.
template <typename H>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(H handle) : handle_(handle) {}
  ~GdiObject() { reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  H get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void reset(H handle = nullptr) {
    if (handle_) DeleteObject(handle_);
    handle_ = handle;
  }

 private:
  H handle_ = nullptr;
};

using Font = GdiObject<HFONT>;
using Brush = GdiObject<HBRUSH>;
using Pen = GdiObject<HPEN>;
using Bitmap = GdiObject<HBITMAP>;

// A memory DC compatible with another DC.
class MemoryDc {
 public:
  explicit MemoryDc(HDC like) : dc_(CreateCompatibleDC(like)) {}
  ~MemoryDc() {
    if (dc_) DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HDC dc_;
};

// Selects an object into a DC for one scope.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(object ? SelectObject(dc, object) : nullptr) {}
  ~Selected() {
    if (old_) SelectObject(dc_, old_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// BeginPaint/EndPaint for one WM_PAINT.
class PaintScope {
 public:
  explicit PaintScope(HWND hwnd) : hwnd_(hwnd), dc_(BeginPaint(hwnd, &ps_)) {}
  ~PaintScope() { EndPaint(hwnd_, &ps_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;
  HDC dc() const { return dc_; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_;
  HDC dc_;
};

// Paints into an off-screen bitmap and copies it to the target at the end,
// so a unit repainting under the mouse does not flicker.
class Buffered {
 public:
  Buffered(HDC target, const RECT& area);
  ~Buffered();
  Buffered(const Buffered&) = delete;
  Buffered& operator=(const Buffered&) = delete;
  // Draw here, in the target's coordinates.
  HDC dc() const { return bitmap_ ? memory_.get() : target_; }

 private:
  HDC target_;
  RECT area_;
  MemoryDc memory_;
  Bitmap bitmap_;
  HGDIOBJ old_ = nullptr;
};

// The kit's font: a GBK face name and a size in points. Fonts are made once
// per name and size and kept for the life of the process.
HFONT kit_font(const std::string& face, int size_pt);

// A GBK text as UTF-16, so that drawing shows the right characters whatever
// the system's ANSI code page is.
std::wstring gbk_to_wide(const std::string& text);

void fill_rect(HDC dc, const RECT& rect, COLORREF colour);
// A one-pixel rectangle outline.
void frame_rect(HDC dc, const RECT& rect, COLORREF colour);
// A one-pixel rounded outline, optionally filled.
void round_rect(HDC dc, const RECT& rect, int radius, COLORREF line, const COLORREF* fill);
// Draws a GBK text into a rectangle with DrawTextW flags.
void draw_text(HDC dc, const std::string& text, RECT rect, HFONT font, COLORREF colour,
               UINT flags);

}  // namespace kit
