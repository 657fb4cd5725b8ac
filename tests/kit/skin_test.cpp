#include <gtest/gtest.h>

#include <algorithm>

#include "platform/runtime/definition.h"
#include "support.h"

namespace {

using namespace kit_test;

// The main window as the runtime makes it: a popup with a dialog frame and
// a menu bar (its menu's top item is not hidden).
class SkinnedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_ = CreateMenu();
    AppendMenuA(menu_, MF_STRING, 1, "菜单");
    SetMenu(host_.hwnd(), menu_);
  }
  std::unique_ptr<Made> skin(rt::UnitDef def = unit_def("WindowEx", 0, 0, 48, 48)) {
    return make_unit(std::move(def), host_.hwnd());
  }
  Host host_{WS_POPUP | WS_DLGFRAME};
  HMENU menu_ = nullptr;  // destroyed with the window
};

SIZE client_size(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return {r.right, r.bottom};
}

SIZE window_size(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return {r.right - r.left, r.bottom - r.top};
}

TEST_F(SkinnedWindow, TheWholeRectangleIsClientAreaAndEveryPointCountsAsClient) {
  ASSERT_LT(client_size(host_.hwnd()).cy, window_size(host_.hwnd()).cy) << "frame and menu bar before";
  auto made = skin();
  ASSERT_NE(made->hwnd(), nullptr);
  EXPECT_EQ(client_size(host_.hwnd()).cx, 496);
  EXPECT_EQ(client_size(host_.hwnd()).cy, 400);
  RECT w;
  GetWindowRect(host_.hwnd(), &w);
  const POINT points[] = {{w.left, w.top},           {w.right - 1, w.bottom - 1}, {w.left + 2, w.top + 10},
                          {w.left + 200, w.top + 1}, {w.left + 250, w.top + 200}, {w.left + 10, w.top + 10}};
  for (const POINT& p : points) {
    EXPECT_EQ(SendMessageA(host_.hwnd(), WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTCLIENT)
        << p.x - w.left << "," << p.y - w.top;
  }
  // The skin's own window lets the mouse through to the window beneath.
  EXPECT_EQ(SendMessageA(made->hwnd(), WM_NCHITTEST, 0, MAKELPARAM(w.left + 10, w.top + 10)),
            HTTRANSPARENT);
}

TEST_F(SkinnedWindow, WhatTheRuntimeHandlesStillReachesTheWindow) {
  auto made = skin();
  const UINT messages[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_CLOSE, WM_QUERYENDSESSION, WM_COMMAND};
  for (UINT m : messages) {
    host_.seen.clear();
    SendMessageA(host_.hwnd(), m, 0, 0);
    EXPECT_NE(std::find(host_.seen.begin(), host_.seen.end(), m), host_.seen.end()) << m;
  }
  host_.seen.clear();
  SetWindowPos(host_.hwnd(), nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_NE(std::find(host_.seen.begin(), host_.seen.end(), UINT{WM_WINDOWPOSCHANGED}), host_.seen.end());
}

// A colour laid over the skin's background (243, 246, 250) with its alpha.
COLORREF over(int a, int r, int g, int b) {
  auto mix = [a](int top, int bottom) { return (top * a + bottom * (255 - a) + 127) / 255; };
  return RGB(mix(r, 243), mix(g, 246), mix(b, 250));
}

TEST_F(SkinnedWindow, FramesTheWindowInItsTwoColours) {
  struct Case {
    const char* name;
    Bytes colours;  // empty: the default frame
    COLORREF outer, inner;
  };
  const Case cases[] = {
      {"default", {}, over(150, 128, 128, 128), over(140, 255, 255, 255)},
      {"as the main window's definition gives them", {150, 128, 128, 128, 140, 255, 255, 255},
       over(150, 128, 128, 128), over(140, 255, 255, 255)},
      {"opaque", {255, 255, 0, 0, 255, 0, 0, 255}, RGB(255, 0, 0), RGB(0, 0, 255)},
  };
  for (const Case& c : cases) {
    rt::UnitDef def = unit_def("WindowEx", 0, 0, 48, 48);
    if (!c.colours.empty()) def.settings[rt::setting::kFrameColors] = c.colours;
    auto made = skin(def);
    const Printed window(host_.hwnd());
    EXPECT_EQ(window.at(0, 0), c.outer) << c.name;
    EXPECT_EQ(window.at(495, 399), c.outer) << c.name;
    EXPECT_EQ(window.at(1, 200), c.inner) << c.name;
    EXPECT_EQ(window.at(494, 398), c.inner) << c.name;
    EXPECT_EQ(window.at(3, 3), RGB(243, 246, 250)) << c.name;
    // The skin's own window, over the top-left corner, paints the same.
    const Printed piece(made->hwnd());
    EXPECT_EQ(piece.at(0, 0), c.outer) << c.name;
    EXPECT_EQ(piece.at(1, 1), c.inner) << c.name;
    EXPECT_EQ(piece.at(20, 20), RGB(243, 246, 250)) << c.name;
  }
}

TEST_F(SkinnedWindow, TheFrameFollowsTheWindowsSize) {
  auto made = skin();
  SetWindowPos(host_.hwnd(), nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(client_size(host_.hwnd()).cx, 300);
  const Printed window(host_.hwnd());
  EXPECT_EQ(window.at(299, 199), over(150, 128, 128, 128));
}

TEST_F(SkinnedWindow, EitherMayGoFirstTheWindowOrTheUnit) {
  {
    auto made = skin();
    made.reset();  // the unit first: the window is left as it was, and works
    host_.seen.clear();
    SendMessageA(host_.hwnd(), WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(host_.left_presses, 1);
  }
  auto made = skin();
  DestroyWindow(host_.hwnd());  // the window first, as the runtime does
  EXPECT_EQ(made->hwnd(), nullptr);
  made.reset();
}

}  // namespace
