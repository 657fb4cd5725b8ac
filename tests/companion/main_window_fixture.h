// The real main window, loaded from its definition with the kit's units and
// the main window's, options' and tray's handlers bound, for each test.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "companion/main_window.h"
#include "companion/options.h"
#include "companion/windows/definitions.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::start(defs::all_windows());
    kit::register_unit_types();
    register_main_window_handlers();
    register_options_handlers();
    // Start-up's own work (single instance, cookie, poll) is not under test.
    rt::bind_handler("on_main_window_created", [](const rt::EventArgs&) { return true; });
    set_menu_popup_for_tests([this](const std::string& caption) { popups_.push_back(caption); });
    ASSERT_TRUE(rt::load_window(defs::kMain));
    window_ = rt::window_handle(defs::kMain);
    ASSERT_NE(window_, nullptr);
  }

  void TearDown() override {
    set_menu_popup_for_tests({});
    rt::close_window(defs::kMain);
    rt::process_pending_messages();
  }

  static void tick(const char* box, bool ticked) {
    ASSERT_TRUE(rt::set_unit(defs::kMain, box, rt::prop::kChecked, std::int32_t{ticked ? 1 : 0}));
  }
  // A user's click on an option box: it flips and raises its event.
  static void click(const char* box) {
    SendMessageA(rt::unit_handle(defs::kMain, box), BM_CLICK, 0, 0);
  }

  RECT rect() const {
    RECT r{};
    GetWindowRect(window_, &r);
    return r;
  }
  bool visible() const { return IsWindowVisible(window_) != FALSE; }
  // Hidden or shown, and in normal state (neither minimised nor maximised),
  // as the window and as the runtime's state property tell it.
  bool normal() const {
    return IsIconic(window_) == FALSE && IsZoomed(window_) == FALSE &&
           rt::as_int(rt::get_window(defs::kMain, rt::prop::kState)) == rt::state::kNormal;
  }

  HWND window_ = nullptr;
  std::vector<std::string> popups_;  // menus the handlers popped up, in order
};

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline std::ostream& operator<<(std::ostream& os, const RECT& r) {
  return os << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
}
