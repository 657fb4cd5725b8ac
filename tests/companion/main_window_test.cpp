// The main window's behaviour on the real window: hiding instead of closing,
// the end of the Windows session, the right-click menu, the left-edge clamp,
// the drag handlers and the two exit items.
#include <windows.h>

#include <functional>

#include "companion/main_window.h"
#include "companion/options.h"
#include "main_window_fixture.h"

namespace {

using MainWindow = MainWindowFixture;

// Each pass starts from the shown window that the previous pass left, because every pass ends by
// showing it again with toggle_main_window; the five cases hide it by a close request, the hide
// menu handler, two kinds of minimising, and writing 2 straight into the runtime's state property.
TEST_F(MainWindow, EveryWayOfHidingEndsHiddenInNormalStateAndShowsAgainInPlace) {
  struct Case {
    const char* name;
    std::function<void(HWND)> hide;
  };
  const Case cases[] = {
      {"close request", [](HWND w) { SendMessageA(w, WM_CLOSE, 0, 0); }},
      {"隐藏", [](HWND) { rt::call_handler("on_menu_hide"); }},
      {"system minimise", [](HWND w) { SendMessageA(w, WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
      {"ShowWindow minimise", [](HWND w) { ShowWindow(w, SW_MINIMIZE); }},
      {"state 2 written", [](HWND) { rt::set_window(defs::kMain, rt::prop::kState, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(visible());
    // Taken before hiding and compared after showing again, so a hide that moved or resized the
    // window, or left it minimised, fails that case.
    const RECT before = rect();
    c.hide(window_);
    EXPECT_TRUE(rt::window_exists(defs::kMain));
    EXPECT_FALSE(visible());
    EXPECT_TRUE(normal());
    toggle_main_window();  // what a left press on the tray icon does
    EXPECT_TRUE(visible());
    EXPECT_TRUE(normal());
    EXPECT_EQ(rect(), before);
  }
}

// The first toggle hides the shown window, so the close request arrives while the window is
// already hidden; the second toggle must then bring back the same rectangle.
TEST_F(MainWindow, CloseRequestWhileHiddenIsRefusedAndChangesNothing) {
  const RECT before = rect();
  toggle_main_window();
  ASSERT_FALSE(visible());
  SendMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(rt::window_exists(defs::kMain));
  EXPECT_FALSE(visible());
  toggle_main_window();
  EXPECT_TRUE(visible());
  EXPECT_TRUE(normal());
  EXPECT_EQ(rect(), before);
}

TEST_F(MainWindow, EndSessionQueryIsAnsweredYesWhileCloseRequestsStillOnlyHide) {
  // A nonzero result is the yes answer; answering alone ends nothing, so the window stays and
  // stays shown.
  EXPECT_NE(SendMessageA(window_, WM_QUERYENDSESSION, 0, 0), 0);
  EXPECT_TRUE(rt::window_exists(defs::kMain));
  EXPECT_TRUE(visible());
  // A session end that another program refused: the program goes on.
  SendMessageA(window_, WM_ENDSESSION, FALSE, 0);
  EXPECT_TRUE(rt::window_exists(defs::kMain));
  // The answer for the query must not stick to the next close request.
  SendMessageA(window_, WM_CLOSE, 0, 0);
  EXPECT_TRUE(rt::window_exists(defs::kMain));
  EXPECT_FALSE(visible());
}

using MainWindowDeathTest = MainWindowFixture;

// EXPECT_EXIT runs the block in a child process, so the exit happens there and this process keeps
// its window for TearDown.
TEST_F(MainWindowDeathTest, EndOfSessionEndsTheProgramNormally) {
  EXPECT_EXIT(
      {
        SendMessageA(window_, WM_QUERYENDSESSION, 0, 0);
        SendMessageA(window_, WM_ENDSESSION, TRUE, 0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(MainWindowDeathTest, BothExitItemsEndTheProgramWithCodeZero) {
  // Each handler gets its own child process, so the first exit cannot keep the second handler from
  // being checked.
  for (const char* handler : {"on_menu_exit", "on_tray_menu_exit"}) {
    SCOPED_TRACE(handler);
    EXPECT_EXIT(rt::call_handler(handler), ::testing::ExitedWithCode(0), "");
  }
}

TEST_F(MainWindow, WindowMenuOptionGatesTheRightClickMenu) {
  const struct {
    bool ticked;
    std::vector<std::string> popups;
  } cases[] = {{true, {"菜单"}}, {false, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ticked);
    // The fixture's popup hook records each menu's caption instead of showing it; clearing per
    // case keeps the ticked case's entry out of the unticked comparison.
    popups_.clear();
    tick(option::kWindowMenu, c.ticked);
    SendMessageA(window_, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(200, 300));
    EXPECT_EQ(popups_, c.popups);
  }
}

TEST_F(MainWindow, RestrictMoveKeepsTheLeftEdgeOnTheScreenAndLeavesTheTopAlone) {
  const int screen = rt::screen_width();
  const int width = rect().right - rect().left;
  // The left edge at which the right edge meets the screen's; with a screen of 1920 and a width of
  // 300 it is 1620, so 1645 ticked comes back to 1620, and -40 comes back to 0.
  const int right_bound = screen - width;
  const struct {
    bool ticked;
    int left, expected;
  } cases[] = {
      {true, -40, 0},
      {true, 0, 0},
      {true, 10, 10},
      {true, right_bound, right_bound},
      {true, right_bound + 25, right_bound},
      {false, -40, -40},
      {false, right_bound + 25, right_bound + 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "ticked " << c.ticked << ", left " << c.left);
    tick(option::kRestrictMove, c.ticked);
    // SWP_NOSIZE keeps the width fixed, so right_bound stays valid for every case; a top of -30
    // must survive in all of them.
    SetWindowPos(window_, nullptr, c.left, -30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(rect().left, c.expected);
    EXPECT_EQ(rect().top, -30);
  }
  // Ticking the box corrects nothing until the window next moves.
  tick(option::kRestrictMove, true);
  EXPECT_EQ(rect().left, right_bound + 25);
  SetWindowPos(window_, nullptr, -5, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  EXPECT_EQ(rect().left, 0);
}

// Wider than the screen, right_bound would be negative, so the two bounds disagree; the window
// must settle at 0 instead of swinging between them.
TEST_F(MainWindow, WindowWiderThanTheScreenRestsAtLeftEdgeZero) {
  const int screen = rt::screen_width();
  SetWindowPos(window_, nullptr, 0, 0, screen + 100, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (rect().right - rect().left <= screen) {
    GTEST_SKIP() << "the system keeps this window from growing wider than the screen";
  }
  // Counted, and cut off, so that corrections undoing each other fail the
  // test instead of running without end.
  int runs = 0;
  // Rebinding by name replaces the runtime's moved handler with a wrapper that still runs the real
  // on_main_window_moved, so the clamp works as usual while each run is counted.
  rt::bind_handler("on_main_window_moved", [&runs](const rt::EventArgs&) {
    if (++runs <= 20) on_main_window_moved();
    return true;
  });
  for (int left : {50, -40}) {
    SCOPED_TRACE(left);
    runs = 0;
    SetWindowPos(window_, nullptr, left, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(rect().left, 0);
    // Runs are counted even past the cut-off of 20, so corrections that kept undoing each other
    // would end far above three.
    EXPECT_LE(runs, 3);
  }
}

// Records the caption-press messages that reach the main window and keeps them
// from starting a real move, which would wait for the mouse button.
class CaptionPressRecorder {
 public:
  // The window procedure is static and reaches this object only through instance_, so the object
  // must live as long as its procedure is installed.
  explicit CaptionPressRecorder(HWND window) : window_(window) {
    instance_ = this;
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&proc)));
  }
  // The old procedure goes back before instance_ is cleared, so no message can reach proc with a
  // null instance.
  ~CaptionPressRecorder() {
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
    instance_ = nullptr;
  }
  // A copy's destructor would put back the old procedure a second time.
  CaptionPressRecorder(const CaptionPressRecorder&) = delete;
  CaptionPressRecorder& operator=(const CaptionPressRecorder&) = delete;

  struct Press {
    WPARAM wparam;
    LPARAM lparam;
  };
  std::vector<Press> presses;

 private:
  // Answering WM_NCLBUTTONDOWN with 0 keeps it from the earlier procedure, whose default handling
  // would enter the modal move loop; every other message passes through unchanged.
  static LRESULT CALLBACK proc(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCLBUTTONDOWN) {
      instance_->presses.push_back({wparam, lparam});
      return 0;
    }
    return CallWindowProcA(instance_->previous_, w, message, wparam, lparam);
  }
  static inline CaptionPressRecorder* instance_ = nullptr;
  HWND window_;
  WNDPROC previous_ = nullptr;
};

// Holds the left button down in the thread's key state, as a press would.
class LeftButtonHeld {
 public:
  // The key state is read twice: one copy is kept untouched for the destructor, the other has only
  // the left button's down bit (0x80) changed.
  explicit LeftButtonHeld(bool held) {
    GetKeyboardState(saved_);
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_LBUTTON] = held ? 0x80 : 0;
    SetKeyboardState(keys);
  }
  ~LeftButtonHeld() { SetKeyboardState(saved_); }
  LeftButtonHeld(const LeftButtonHeld&) = delete;
  LeftButtonHeld& operator=(const LeftButtonHeld&) = delete;

 private:
  BYTE saved_[256];
};

// A drag needs both the free-move box ticked and the button held; either one alone must send no
// caption press.
TEST_F(MainWindow, AvatarAndCreditLabelsDragTheWindowWhileFreeMoveIsTickedAndTheButtonHeld) {
  const char* units[] = {"头像EX", "积分标签", "DB标签", "贡献标签",
                         "威望标签", "违规标签", "MaxDB标签"};
  const struct {
    bool ticked, held, drags;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  CaptionPressRecorder recorder(window_);
  for (const auto& c : cases) {
    tick(option::kFreeMove, c.ticked);
    // Declared inside the loop, so each case's key state is put back before the next case sets its
    // own.
    LeftButtonHeld button(c.held);
    for (const char* unit : units) {
      SCOPED_TRACE(testing::Message() << unit << ", ticked " << c.ticked << ", held " << c.held);
      recorder.presses.clear();
      HWND unit_window = rt::unit_handle(defs::kMain, unit);
      ASSERT_NE(unit_window, nullptr);
      // A drag shows up as a WM_NCLBUTTONDOWN with HTCAPTION and an lParam of 0 at the main
      // window, which the recorder catches in place of a real move.
      SendMessageA(unit_window, WM_MOUSEMOVE, c.held ? MK_LBUTTON : 0, MAKELPARAM(5, 5));
      if (c.drags) {
        ASSERT_EQ(recorder.presses.size(), 1u);
        EXPECT_EQ(recorder.presses[0].wparam, static_cast<WPARAM>(HTCAPTION));
        EXPECT_EQ(recorder.presses[0].lparam, 0);
      } else {
        EXPECT_TRUE(recorder.presses.empty());
      }
    }
  }
}

}  // namespace
