// Loading, closing and the window events and properties, on the tests' own
// windows.
#include <gtest/gtest.h>

#include "support.h"

namespace {

using rtt::bind;
using rtt::g_log;

// TearDown closes every window and unbinds the test handlers even after a failed assertion, so
// each test starts with no window loaded.
class Loading : public testing::Test {
 protected:
  void TearDown() override {
    rtt::close_all_windows();
    rtt::unbind_all_test_handlers();
  }
  // The handle is looked up on each call, because a reload can build a new window under the same
  // id.
  static HWND plain() { return rt::window_handle("t_plain"); }
};

// Records, for one window, whether it was maximised when it was first shown.
struct FirstShow {
  // nullptr matches any window; the created handler narrows it once the handle exists.
  static inline HWND target = nullptr;
  // -1 means no show has been seen yet. After that it is 1 or 0, and later shows do not overwrite
  // it.
  static inline int zoomed_at_first_show = -1;
  // As a WH_CALLWNDPROCRET hook it sees WM_WINDOWPOSCHANGED after the window procedure has handled
  // it, so IsZoomed reports the state the show produced.
  static LRESULT CALLBACK hook(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<CWPRETSTRUCT*>(lp);
    if (code == HC_ACTION && m->message == WM_WINDOWPOSCHANGED && zoomed_at_first_show < 0 &&
        (target == nullptr || m->hwnd == target)) {
      auto* pos = reinterpret_cast<WINDOWPOS*>(m->lParam);
      if (pos->flags & SWP_SHOWWINDOW) zoomed_at_first_show = IsZoomed(m->hwnd) ? 1 : 0;
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }
};

// bind logs the handler's name before calling the given function, which is why each name is
// followed by "hidden". All three events run inside load_window while the window is still hidden,
// and it is visible and not maximised by the time the call returns.
TEST_F(Loading, CreatedMovedResizedRunInsideTheLoadBeforeTheWindowShows) {
  auto note_visibility = [](const rt::EventArgs&) {
    g_log.push_back(IsWindowVisible(plain()) ? "visible" : "hidden");
    return true;
  };
  for (const char* h : {"t_created", "t_moved", "t_resized"}) bind(h, note_visibility);
  ASSERT_TRUE(rt::load_window("t_plain"));
  g_log.push_back("returned");
  EXPECT_EQ(g_log, (std::vector<std::string>{"t_created", "hidden", "t_moved", "hidden",
                                             "t_resized", "hidden", "returned"}));
  EXPECT_TRUE(IsWindowVisible(plain()));
  EXPECT_FALSE(IsZoomed(plain()));
}

TEST_F(Loading, StateWrittenByTheCreatedHandlerDecidesTheFirstShow) {
  // Pairs of the state written in the created handler and the expected IsZoomed at the first show.
  const std::pair<int, int> cases[] = {{rt::state::kMaximised, 1}, {rt::state::kNormal, 0}};
  for (auto [state, zoomed] : cases) {
    SCOPED_TRACE(state);
    // state is copied into the capture, because structured bindings cannot be captured before
    // C++20.
    bind("t_created", [state = state](const rt::EventArgs&) {
      EXPECT_TRUE(rt::set_window("t_plain", rt::prop::kState, state));
      // Not visible yet: the value is only recorded.
      EXPECT_FALSE(IsZoomed(plain()));
      FirstShow::target = plain();
      return true;
    });
    FirstShow::target = nullptr;
    FirstShow::zoomed_at_first_show = -1;
    // The hook is installed for this thread only, which is the UI thread where the window is
    // created and shown.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROCRET, FirstShow::hook, nullptr, GetCurrentThreadId());
    ASSERT_TRUE(rt::load_window("t_plain"));
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(FirstShow::zoomed_at_first_show, zoomed);
    EXPECT_EQ(rt::as_int(rt::get_window("t_plain", rt::prop::kState)), state);
    // Closing each time makes the next load build the window again, so the created handler runs
    // again.
    rtt::close_all_windows();
  }
}

// Both are filled in by look_inside_modal while the modal loop runs, and checked after load_window
// returns.
bool g_other_enabled_inside = true;
HWND g_modal_owner = nullptr;

// Runs inside the modal loop, once the modal window shows.
void CALLBACK look_inside_modal(HWND, UINT, UINT_PTR id, DWORD) {
  // A thread timer gets its id from the system, so it is killed here to make it fire only once.
  KillTimer(nullptr, id);
  g_other_enabled_inside = IsWindowEnabled(rt::window_handle("t_plain")) != FALSE;
  g_modal_owner = GetWindow(rt::window_handle("t_modal"), GW_OWNER);
  // Closing the modal window ends its loop and lets the blocked load_window call return.
  rt::close_window("t_modal");
}

TEST_F(Loading, ModalWindowKeepsTheOthersDisabledUntilItCloses) {
  ASSERT_TRUE(rt::load_window("t_plain"));
  bind("t_modal_created", [](const rt::EventArgs&) {
    SetTimer(nullptr, 0, 10, look_inside_modal);
    return true;
  });
  EXPECT_TRUE(IsWindowEnabled(plain()));
  // With modal true, load_window blocks until t_modal closes, so the timer from its created
  // handler fires inside that loop.
  EXPECT_TRUE(rt::load_window("t_modal", true, plain()));
  EXPECT_FALSE(g_other_enabled_inside);
  // The named owner is not used: the hidden owner window owns a modal window.
  EXPECT_NE(g_modal_owner, plain());
  EXPECT_NE(g_modal_owner, nullptr);
  EXPECT_FALSE(IsWindowVisible(g_modal_owner));
  EXPECT_FALSE(rt::window_exists("t_modal"));
  EXPECT_TRUE(IsWindowEnabled(plain()));
}

// A second load reuses the window: it restores it from minimised and shows it when hidden. The
// created handler runs only for the first load.
TEST_F(Loading, LoadingAnExistingWindowRestoresOrActivatesIt) {
  bind("t_created");
  ASSERT_TRUE(rt::load_window("t_plain"));
  HWND first = plain();
  ShowWindow(first, SW_MINIMIZE);
  ASSERT_TRUE(rt::load_window("t_plain"));
  EXPECT_EQ(plain(), first);
  EXPECT_FALSE(IsIconic(first));
  rt::set_window("t_plain", rt::prop::kVisible, 0);
  ASSERT_TRUE(rt::load_window("t_plain"));
  EXPECT_TRUE(IsWindowVisible(first));
  EXPECT_EQ(g_log, std::vector<std::string>{"t_created"});  // built once
}

// close_window only queues the close. The next load_window of the same id carries it out first and
// then builds and creates the window again.
TEST_F(Loading, PendingCloseIsCarriedOutBeforeTheWindowIsBuiltAnew) {
  bind("t_created");
  ASSERT_TRUE(rt::load_window("t_plain"));
  HWND first = plain();
  rt::close_window("t_plain");
  EXPECT_TRUE(IsWindow(first));  // queued, not yet carried out
  ASSERT_TRUE(rt::load_window("t_plain"));
  EXPECT_FALSE(IsWindow(first));
  EXPECT_NE(plain(), nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"t_created", "t_created"}));
}

// A close requested inside a handler takes effect only after the handler returns. pump_until runs
// messages until its predicate holds, and returns false if it never does.
TEST_F(Loading, CloseFromAHandlerIsCarriedOutAfterItReturns) {
  bind("t_created");
  ASSERT_TRUE(rt::load_window("t_plain"));
  bind("t_right", [](const rt::EventArgs&) {
    rt::close_window("t_plain");
    g_log.push_back(rt::window_exists("t_plain") ? "still there" : "gone");
    return true;
  });
  // SendMessageA calls the window procedure directly, so t_right has run before this returns.
  SendMessageA(plain(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
  EXPECT_TRUE(rtt::pump_until([] { return !rt::window_exists("t_plain"); }));
  EXPECT_EQ(g_log, (std::vector<std::string>{"t_created", "t_right", "still there"}));
}

TEST_F(Loading, MayCloseAnswersCloseRequestsAndEndOfSession) {
  // Statics let the captureless handler reach the flag and the recorded reasons.
  static bool allow = false;
  static std::vector<std::int32_t> reasons;
  bind("t_may_close", [](const rt::EventArgs& args) {
    // args[0] is the close reason; -1 is recorded when no argument is given.
    reasons.push_back(args.empty() ? -1 : rt::as_int(args[0]));
    return allow;
  });
  ASSERT_TRUE(rt::load_window("t_plain"));
  allow = false;
  // With allow false the close is refused and the end-session query answers FALSE.
  SendMessageA(plain(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(rt::window_exists("t_plain"));
  EXPECT_EQ(SendMessageA(plain(), WM_QUERYENDSESSION, 0, 0), FALSE);
  // The handler can tell a close request from the end-session query.
  EXPECT_EQ(reasons, (std::vector<std::int32_t>{rt::close_reason::kCloseRequest,
                                                rt::close_reason::kEndSession}));
  allow = true;
  EXPECT_EQ(SendMessageA(plain(), WM_QUERYENDSESSION, 0, 0), TRUE);
  SendMessageA(plain(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(rt::window_exists("t_plain"));
  // Unbound, a close request closes.
  rtt::unbind_all_test_handlers();
  ASSERT_TRUE(rt::load_window("t_plain"));
  SendMessageA(plain(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(rt::window_exists("t_plain"));
}

// The handler gets x, y and the key flags taken from wParam.
TEST_F(Loading, RightButtonGivesPlaceAndKeys) {
  static rt::EventArgs seen;
  bind("t_right", [](const rt::EventArgs& args) {
    seen = args;
    return false;
  });
  ASSERT_TRUE(rt::load_window("t_plain"));
  SendMessageA(plain(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 6));
  EXPECT_EQ(seen, (rt::EventArgs{5, 6, MK_RBUTTON}));
}

// Writing kLeft moves the window and raises t_moved. Minimising raises t_moved first, and
// restoring brings back left 77. kCentred un-maximises and centres the window: on a 1920-wide
// screen its left becomes (1920 - 300) / 2 = 810.
TEST_F(Loading, PositionWritesRaiseMovedAndStateWritesAct) {
  ASSERT_TRUE(rt::load_window("t_plain"));
  bind("t_moved");
  bind("t_resized");
  ASSERT_TRUE(rt::set_window("t_plain", rt::prop::kLeft, 77));
  EXPECT_EQ(rt::as_int(rt::get_window("t_plain", rt::prop::kLeft)), 77);
  EXPECT_EQ(g_log, std::vector<std::string>{"t_moved"});

  g_log.clear();
  ASSERT_TRUE(rt::set_window("t_plain", rt::prop::kState, rt::state::kMinimised));
  EXPECT_TRUE(IsIconic(plain()));
  EXPECT_EQ(rt::as_int(rt::get_window("t_plain", rt::prop::kState)), rt::state::kMinimised);
  ASSERT_FALSE(g_log.empty());
  EXPECT_EQ(g_log.front(), "t_moved");  // the move to the minimised place
  ASSERT_TRUE(rt::set_window("t_plain", rt::prop::kState, rt::state::kNormal));
  EXPECT_FALSE(IsIconic(plain()));
  EXPECT_EQ(rt::as_int(rt::get_window("t_plain", rt::prop::kLeft)), 77);
  ASSERT_TRUE(rt::set_window("t_plain", rt::prop::kState, rt::state::kMaximised));
  EXPECT_TRUE(IsZoomed(plain()));
  ASSERT_TRUE(rt::set_window("t_plain", rt::prop::kState, rt::state::kCentred));
  RECT rc;
  GetWindowRect(plain(), &rc);
  EXPECT_FALSE(IsZoomed(plain()));
  EXPECT_EQ(rc.left, (GetSystemMetrics(SM_CXSCREEN) - 300) / 2);

  // On a hidden window a state write is only recorded; a read gives the
  // window's real state.
  rt::set_window("t_plain", rt::prop::kVisible, 0);
  ASSERT_TRUE(rt::set_window("t_plain", rt::prop::kState, rt::state::kMinimised));
  EXPECT_FALSE(IsIconic(plain()));
  EXPECT_FALSE(IsWindowVisible(plain()));
  EXPECT_EQ(rt::as_int(rt::get_window("t_plain", rt::prop::kState)), rt::state::kNormal);
}

// Switching topmost on and off must leave the window rectangle unchanged and must not make t_plain
// active.
TEST_F(Loading, TopmostChangesNeitherPlaceNorActivation) {
  ASSERT_TRUE(rt::load_window("t_plain"));
  // load_window without its modal flag returns at once.
  ASSERT_TRUE(rt::load_window("t_modal"));  // non-modal here; it is the active one
  ASSERT_NE(GetActiveWindow(), plain());
  RECT before, after;
  GetWindowRect(plain(), &before);
  for (int on : {1, 0}) {
    ASSERT_TRUE(rt::set_window("t_plain", rt::prop::kTopmost, on));
    EXPECT_EQ(rt::as_int(rt::get_window("t_plain", rt::prop::kTopmost)), on);
    EXPECT_EQ((GetWindowLongA(plain(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, on == 1);
    GetWindowRect(plain(), &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_NE(GetActiveWindow(), plain());
  }
}

// A title written is read back unchanged. An unknown window id, a failing t_broken load and an
// unknown property number (99) all return false or an empty Value. client_width of a window not
// loaded is 0, and for a loaded one it equals the client rectangle.
TEST_F(Loading, TitleUnknownIdsAndUnknownUnitTypes) {
  ASSERT_TRUE(rt::load_window("t_plain"));
  ASSERT_TRUE(rt::set_window("t_plain", rt::prop::kTitle, std::string("论坛")));
  EXPECT_EQ(rt::get_window("t_plain", rt::prop::kTitle), rt::Value{std::string("论坛")});
  EXPECT_FALSE(rt::load_window("no_such_window"));
  bind("t_broken_created");
  EXPECT_FALSE(rt::load_window("t_broken"));
  EXPECT_FALSE(rt::window_exists("t_broken"));
  EXPECT_EQ(FindWindowA(nullptr, "M"), nullptr);  // nothing of it is left
  EXPECT_EQ(rt::get_window("no_such_window", rt::prop::kLeft), rt::Value{});
  EXPECT_FALSE(rt::set_window("t_plain", 99, 1));
  EXPECT_EQ(rt::client_width("t_modal"), 0);
  RECT client;
  GetClientRect(plain(), &client);
  EXPECT_EQ(rt::client_width("t_plain"), client.right);
  EXPECT_EQ(rt::client_height("t_plain"), client.bottom);
}

// Watches a window's messages for the system move that a drag starts.
struct DragWatch {
  // The window whose messages are recorded.
  static inline HWND target = nullptr;
  static inline std::vector<UINT> seen;
  // As a WH_CALLWNDPROC hook it sees each message before the window procedure. SC_MOVE is compared
  // after masking the low four bits, which the system uses within WM_SYSCOMMAND.
  static LRESULT CALLBACK hook(int code, WPARAM wp, LPARAM lp) {
    auto* m = reinterpret_cast<CWPSTRUCT*>(lp);
    if (code == HC_ACTION && m->hwnd == target) {
      if (m->message == WM_LBUTTONDOWN) seen.push_back(m->message);
      if (m->message == WM_SYSCOMMAND && (m->wParam & 0xFFF0) == SC_MOVE) seen.push_back(m->message);
    }
    return CallNextHookEx(nullptr, code, wp, lp);
  }
};

// "main" turns a press on its surface into a system move, while "t_plain" does not.
TEST_F(Loading, PressOnTheSurfaceStartsAMoveOnlyWhereDragByAnyPointIsOn) {
  const std::pair<const char*, std::vector<UINT>> cases[] = {
      {"main", {WM_LBUTTONDOWN, WM_SYSCOMMAND}}, {"t_plain", {WM_LBUTTONDOWN}}};
  for (const auto& [id, expected] : cases) {
    SCOPED_TRACE(id);
    ASSERT_TRUE(rt::load_window(id));
    DragWatch::target = rt::window_handle(id);
    DragWatch::seen.clear();
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, DragWatch::hook, nullptr, GetCurrentThreadId());
    // Esc ends the system's move loop at once, as it would for the user.
    PostMessageA(DragWatch::target, WM_KEYDOWN, VK_ESCAPE, 0);
    // SendMessageA runs the press synchronously. If a move loop starts, it reads the posted Esc
    // and ends before this returns.
    SendMessageA(DragWatch::target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    UnhookWindowsHookEx(hook);
    // Drains the Esc left queued when no move loop took it, so it does not reach the next case.
    rt::process_pending_messages();
    EXPECT_EQ(DragWatch::seen, expected);
  }
}

}  // namespace
