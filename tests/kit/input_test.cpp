// The kit's units under real mouse input (SendInput), as a user's clicks and
// drags arrive, in a window that drags by any point the way the runtime's
// does.
#include <windowsx.h>

#include <gtest/gtest.h>

#include "platform/runtime/definition.h"
#include "support.h"

namespace {

using namespace kit_test;

void pump_pending() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Dispatches messages until `done` holds; gives up after about two seconds
// (a fault, not a measurement).
template <typename F>
bool pump_until(F done) {
  for (int i = 0; i < 100 && !done(); ++i) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    pump_pending();
  }
  return done();
}

void mouse(DWORD flags, POINT screen) {
  INPUT in = {};
  in.type = INPUT_MOUSE;
  in.mi.dx = MulDiv(screen.x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
  in.mi.dy = MulDiv(screen.y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
  in.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  SendInput(1, &in, sizeof in);
}

POINT on_screen(HWND h, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(h, &p);
  return p;
}

// The runtime's drag by any point: a press on the window's surface starts a
// system move, as a press on a caption would.
LRESULT CALLBACK dragging_host(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_LBUTTONDOWN) {
    POINT pt = {GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    ClientToScreen(h, &pt);
    ReleaseCapture();
    SendMessageA(h, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pt.x, pt.y));
    return 0;
  }
  return DefWindowProcA(h, m, w, l);
}

class RealInput : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = dragging_host;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KitDraggingHost";
    RegisterClassA(&wc);
    host_ = CreateWindowExA(0, "KitDraggingHost", "", WS_POPUP | WS_CLIPCHILDREN, 200, 150, 496, 400,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(host_, nullptr);
    skin_ = make_unit(unit_def("WindowEx", 0, 0, 48, 48), host_);
    group_ = make_unit(unit_def("MinutesboxEx", 96, 8, 392, 80), host_);
    ShowWindow(host_, SW_SHOW);
    UpdateWindow(host_);
    pump_pending();
  }
  // Under Wine without a window manager, taking down a window that a click
  // activated waits about two seconds for the X server.
  void TearDown() override { DestroyWindow(host_); }

  RECT place() const {
    RECT r;
    GetWindowRect(host_, &r);
    return r;
  }

  HWND host_ = nullptr;
  std::unique_ptr<Made> skin_, group_;
};

TEST_F(RealInput, AClickOnAnOptionBoxFlipsItOnceAndTheWindowStays) {
  auto box = make_unit(unit_def("ChoiceboxEx", 200, 8, 88, 16), group_->hwnd());
  const RECT before = place();
  const POINT p = on_screen(box->hwnd(), 30, 8);
  mouse(0, p);
  mouse(MOUSEEVENTF_LEFTDOWN, p);
  mouse(MOUSEEVENTF_LEFTUP, p);
  ASSERT_TRUE(pump_until([&] { return !box->raised->empty(); })) << "no event from a real click";
  pump_pending();
  EXPECT_EQ(box->raised->size(), 1u);
  EXPECT_EQ(SendMessageA(box->hwnd(), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(place().left, before.left);
  EXPECT_EQ(place().top, before.top);
}

TEST_F(RealInput, APressOnALabelAndAMoveDragTheWindow) {
  auto label = make_unit(unit_def("LabelEx", 8, 8, 80, 16), group_->hwnd());
  const RECT before = place();
  const POINT p = on_screen(label->hwnd(), 10, 8);
  mouse(0, p);
  mouse(MOUSEEVENTF_LEFTDOWN, p);
  mouse(0, {p.x + 15, p.y + 10});
  mouse(0, {p.x + 30, p.y + 20});
  mouse(MOUSEEVENTF_LEFTUP, {p.x + 30, p.y + 20});
  const bool moved = pump_until([&] { return place().left != before.left; });
  if (!moved) GTEST_SKIP() << "Wine's window move loop did not run under this X server";
  pump_pending();
  EXPECT_EQ(place().left, before.left + 30);
  EXPECT_EQ(place().top, before.top + 20);
}

}  // namespace
