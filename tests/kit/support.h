// A plain top-level window standing in for the runtime's, units made through
// the kit's factories, and reading back what a window paints.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/unit.h"

namespace kit_test {

// Records the button presses that reach it, as the runtime's window would
// see them (its drag by any point and right-button event start there).
class Host {
 public:
  explicit Host(DWORD style = WS_POPUP, int width = 496, int height = 400);
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  HWND hwnd() const { return hwnd_; }

  std::vector<UINT> seen;  // every message that reached the host's procedure
  int left_presses = 0;
  int right_presses = 0;
  POINT last_press = {-1, -1};

 private:
  static LRESULT CALLBACK procedure(HWND, UINT, WPARAM, LPARAM);
  HWND hwnd_ = nullptr;
};

struct Raised {
  int event;
  rt::EventArgs args;
};

// One unit made through the factory the kit lists for its type. The
// definition lives as long as the unit.
struct Made {
  rt::UnitDef def;
  std::shared_ptr<std::vector<Raised>> raised = std::make_shared<std::vector<Raised>>();
  std::unique_ptr<rt::Unit> unit;
  HWND hwnd() const { return unit ? unit->hwnd() : nullptr; }
};

rt::UnitDef unit_def(const std::string& type, int left, int top, int width, int height);
// Makes the unit in `parent`; `on_raise` (optional) runs inside each event.
std::unique_ptr<Made> make_unit(rt::UnitDef def, HWND parent,
                                std::function<void()> on_raise = nullptr);

// What a window paints into its client area (WM_PRINTCLIENT), pixel by pixel.
class Printed {
 public:
  explicit Printed(HWND hwnd);
  COLORREF at(int x, int y) const;
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

std::string window_text(HWND hwnd);  // through WM_GETTEXT, as bytes
LPARAM point(int x, int y);

}  // namespace kit_test
