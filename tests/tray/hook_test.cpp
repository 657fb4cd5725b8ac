// The window hook and its callback codes, on real windows: each
// case sends messages to a window whose own procedure logs what reaches it
// and compares the log (own procedure and callback, in order) with a table.
#include <gtest/gtest.h>

#include <memory>

#include "tray_test_support.h"

using namespace tray_test;

namespace {

// One row of a run table: a message to send, the answer SendMessageA must return and the full
// ordered event log it must leave behind.
struct Send {
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  LRESULT answer;              // what SendMessage must return
  std::vector<Event> events;   // what must reach the procedure and the callback
};

// The log is cleared before each send, so each row's expectation covers only the events caused by
// that one message. The answer and the log are checked separately, so one failure still reports
// the other.
void run(HWND window, const std::vector<Send>& sends) {
  for (const auto& s : sends) {
    event_log().clear();
    const LRESULT answer = SendMessageA(window, s.message, s.wparam, s.lparam);
    EXPECT_EQ(answer, s.answer) << "message " << s.message << " lParam " << s.lparam;
    EXPECT_EQ(event_log(), s.events) << "message " << s.message << " lParam " << s.lparam
                                     << "\n  got:  " << describe(event_log())
                                     << "\n  want: " << describe(s.events);
  }
}

// Reading the installed procedure shows whether tray_window_proc or the window's own procedure is
// in place.
WNDPROC current_proc(HWND window) {
  return reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
}
// Properties come back as integers so they can be compared with both procedure pointers and
// message numbers.
std::uintptr_t prop(HWND window, const char* name) {
  return reinterpret_cast<std::uintptr_t>(GetPropA(window, name));
}

// Each test gets a window with its own logging procedure, and an icon added to it whose shell
// calls go to shell_ for inspection. taskbar_ is read after the add, and the log is cleared so
// that window creation and the add leave no events behind.
class Hook : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = make_own_window();
    ASSERT_NE(window_, nullptr);
    icon_->set_shell_notify(shell_.seam());
    ASSERT_EQ(icon_->TrayIcon_add(window_, std::nullopt, "tip"), 1);
    taskbar_ = icon_->taskbar_created_message();
    event_log().clear();
  }
  // The icon goes first so its destructor lets go of the window while the window still exists;
  // IsWindow covers tests that already destroyed the window.
  void TearDown() override {
    icon_.reset();
    if (IsWindow(window_)) DestroyWindow(window_);
  }

  // The messages with the own procedure in front: everything reaches it.
  std::vector<Send> unhooked_table() const {
    // The baseline with no hook in effect: each message reaches the own procedure once, its own
    // answer comes back and no callback event appears.
    return {
        {tray::kCallbackMessage, 0, WM_LBUTTONDOWN, kOwnAnswerCallback,
         {proc_event(tray::kCallbackMessage, 0, WM_LBUTTONDOWN)}},
        {taskbar_, 0, 0, kOwnAnswerOther, {proc_event(taskbar_)}},
        {WM_USER + 1, 5, 6, kOwnAnswerUser, {proc_event(WM_USER + 1, 5, 6)}},
        {WM_DESTROY, 0, 0, kOwnAnswerDestroy, {proc_event(WM_DESTROY)}},
    };
  }

  ShellRecorder shell_;
  std::unique_ptr<TrayIcon> icon_ = std::make_unique<TrayIcon>();
  HWND window_ = nullptr;
  UINT taskbar_ = 0;
};

TEST_F(Hook, CallbackMessageTaskbarCreatedAndDestroyGiveTheirCodes) {
  icon_->TrayIcon_hook_window(log_callback);
  const UINT cb = tray::kCallbackMessage;
  run(window_, {
      // The icon's callback message: its lParam is the code, the answer 0,
      // and the window's own procedure never sees it.
      {cb, 0, WM_LBUTTONDOWN, 0, {callback_event(513)}},
      {cb, 0, WM_LBUTTONUP, 0, {callback_event(514)}},
      {cb, 0, WM_RBUTTONDOWN, 0, {callback_event(516)}},
      {cb, 0, NIN_BALLOONUSERCLICK, 0, {callback_event(1029)}},
      // Every lParam goes on unchanged, not only the three the companion uses.
      {cb, 0, WM_MOUSEMOVE, 0, {callback_event(512)}},
      {cb, 0, WM_LBUTTONDBLCLK, 0, {callback_event(515)}},
      {cb, 0, NIN_BALLOONSHOW, 0, {callback_event(1026)}},
      {cb, 0, NIN_BALLOONTIMEOUT, 0, {callback_event(1028)}},
      {cb, 123, 513, 0, {callback_event(513)}},
      // "TaskbarCreated": 1120, not passed on.
      {taskbar_, 0, 0, 0, {callback_event(1120)}},
      // WM_DESTROY: 1130 first, then the own procedure, whose answer comes back.
      {WM_DESTROY, 0, 0, kOwnAnswerDestroy,
       {callback_event(1130), proc_event(WM_DESTROY)}},
      // Anything else goes on as it is.
      {WM_USER + 1, 5, 6, kOwnAnswerUser, {proc_event(WM_USER + 1, 5, 6)}},
      {WM_USER + 2, 0, 513, kOwnAnswerOther, {proc_event(WM_USER + 2, 0, 513)}},
  });
}

// The code comes from lParam (1029), and the wParam sent (0x1234) does not reach the callback,
// which logs 0 there.
TEST_F(Hook, CallbackGetsTheCodeAndFourZeros) {
  icon_->TrayIcon_hook_window(log_callback);
  SendMessageA(window_, tray::kCallbackMessage, 0x1234, 1029);
  ASSERT_EQ(event_log().size(), 1u);
  EXPECT_EQ(event_log()[0].message, 1029u);
  EXPECT_EQ(event_log()[0].wparam, 0u) << "arguments 2 to 5 must be zero";
}

// DestroyWindow sends other messages besides WM_DESTROY, so only WM_DESTROY and callback events
// are kept to check their order.
TEST_F(Hook, DestroyingTheWindowReports1130BeforeItsOwnProcedureRuns) {
  icon_->TrayIcon_hook_window(log_callback);
  DestroyWindow(window_);
  std::vector<Event> destroy_events;
  for (const auto& e : event_log())
    if (e.message == WM_DESTROY || e.kind == Event::kCallback) destroy_events.push_back(e);
  EXPECT_EQ(destroy_events, (std::vector<Event>{callback_event(1130), proc_event(WM_DESTROY)}))
      << describe(event_log());
}

// After the hook, WinProc holds the replaced procedure, the two message properties hold the
// callback and TaskbarCreated message numbers, and Exec Event holds the callback.
TEST_F(Hook, SetsTheFourPropertiesAfterPuttingItsProcedureInPlace) {
  icon_->TrayIcon_hook_window(log_callback);
  EXPECT_EQ(current_proc(window_), tray_window_proc);
  EXPECT_EQ(icon_->previous_window_procedure(), own_proc_a);
  EXPECT_EQ(prop(window_, "WinProc"), reinterpret_cast<std::uintptr_t>(own_proc_a));
  EXPECT_EQ(prop(window_, "CallbackMessage"), 11685u);
  EXPECT_EQ(prop(window_, "TaskbarCreatedMessage"), taskbar_);
  EXPECT_EQ(prop(window_, "Exec Event"), reinterpret_cast<std::uintptr_t>(log_callback));
}

// With no callback the hook procedure is still installed, but every message passes through to the
// own procedure unchanged.
TEST_F(Hook, WithoutACallbackTheWindowBehavesAsIfNotHooked) {
  icon_->TrayIcon_hook_window();
  EXPECT_EQ(current_proc(window_), tray_window_proc);
  EXPECT_EQ(prop(window_, "Exec Event"), 0u);  // not touched
  run(window_, unhooked_table());
}

// Delete restores the own procedure and clears the stored one but leaves the properties on the
// window.
TEST_F(Hook, AfterDeleteTheOwnProcedureIsBackAndThePropertiesStay) {
  icon_->TrayIcon_hook_window(log_callback);
  EXPECT_EQ(icon_->TrayIcon_delete(), 1);
  EXPECT_EQ(current_proc(window_), own_proc_a);
  EXPECT_EQ(icon_->previous_window_procedure(), nullptr);
  EXPECT_EQ(prop(window_, "WinProc"), reinterpret_cast<std::uintptr_t>(own_proc_a));
  EXPECT_EQ(prop(window_, "Exec Event"), reinterpret_cast<std::uintptr_t>(log_callback));
  run(window_, unhooked_table());
  // A second delete has no procedure to restore.
  EXPECT_EQ(icon_->TrayIcon_delete(), 1);
  EXPECT_EQ(current_proc(window_), own_proc_a);
}

// Destruction both removes the icon through the shell (NIM_DELETE is the last recorded call) and
// restores the procedure.
TEST_F(Hook, DestroyingTheObjectGivesTheWindowItsOwnProcedureBack) {
  icon_->TrayIcon_hook_window(log_callback);
  icon_.reset();
  EXPECT_EQ(current_proc(window_), own_proc_a);
  EXPECT_EQ(shell_.calls().back().message, static_cast<DWORD>(NIM_DELETE));
  run(window_, unhooked_table());
}

// Three ways of lacking a window: icon deleted, never added, or window destroyed; each time
// hooking changes nothing.
TEST_F(Hook, NothingHappensWithoutAWindow) {
  // Deleted before hooking: icon_window is 0.
  icon_->TrayIcon_delete();
  icon_->TrayIcon_hook_window(log_callback);
  EXPECT_EQ(current_proc(window_), own_proc_a);
  EXPECT_EQ(icon_->previous_window_procedure(), nullptr);
  EXPECT_EQ(GetPropA(window_, "WinProc"), nullptr);
  EXPECT_EQ(GetPropA(window_, "CallbackMessage"), nullptr);

  // Never added.
  TrayIcon fresh;
  fresh.set_shell_notify(shell_.seam());
  fresh.TrayIcon_hook_window(log_callback);
  EXPECT_EQ(fresh.previous_window_procedure(), nullptr);

  // Added, then the window went away.
  HWND gone = make_own_window();
  ASSERT_EQ(fresh.TrayIcon_add(gone), 1);
  DestroyWindow(gone);
  fresh.TrayIcon_hook_window(log_callback);
  EXPECT_EQ(fresh.previous_window_procedure(), nullptr);
}

// The second hook must not record tray_window_proc as the previous procedure, or unhandled
// messages would be passed back to itself. log_callback_2 logs codes raised by 100000, which tells
// its events apart from log_callback's.
TEST_F(Hook, ASecondHookKeepsTheOwnProcedureAndDoesNotLoop) {
  icon_->TrayIcon_hook_window(log_callback);
  icon_->TrayIcon_hook_window(log_callback_2);  // the newer callback wins
  EXPECT_EQ(current_proc(window_), tray_window_proc);
  EXPECT_EQ(icon_->previous_window_procedure(), own_proc_a);
  EXPECT_EQ(prop(window_, "WinProc"), reinterpret_cast<std::uintptr_t>(own_proc_a));
  run(window_, {
      {tray::kCallbackMessage, 0, 513, 0, {callback_event(100513)}},
      {WM_USER + 1, 5, 6, kOwnAnswerUser, {proc_event(WM_USER + 1, 5, 6)}},  // once, no loop
      {WM_DESTROY, 0, 0, kOwnAnswerDestroy, {callback_event(101130), proc_event(WM_DESTROY)}},
  });
  icon_->TrayIcon_hook_window();  // no callback given: the last one stays
  run(window_, {{taskbar_, 0, 0, 0, {callback_event(101120)}}});
  EXPECT_EQ(icon_->TrayIcon_delete(), 1);
  EXPECT_EQ(current_proc(window_), own_proc_a);
  run(window_, unhooked_table());
}

// The copy finds the first hook's procedure in place but still records own_proc_a, so destroying
// the copy leaves the window with its own procedure, not a hook whose object is gone.
TEST_F(Hook, ACopyHookingTheSameWindowKeepsTheOwnProcedureToo) {
  icon_->TrayIcon_hook_window(log_callback);
  std::unique_ptr<TrayIcon> copy = icon_->TrayIcon_copy();
  copy->TrayIcon_hook_window(log_callback);
  EXPECT_EQ(copy->previous_window_procedure(), own_proc_a);
  run(window_, {{WM_USER + 1, 5, 6, kOwnAnswerUser, {proc_event(WM_USER + 1, 5, 6)}}});
  copy.reset();  // its delete restores the own procedure
  EXPECT_EQ(current_proc(window_), own_proc_a);
  EXPECT_EQ(icon_->TrayIcon_delete(), 1);
  EXPECT_EQ(current_proc(window_), own_proc_a);
}

// The same hooking, double hook and restore on a window created as Unicode, checked through the W
// calls.
TEST(HookUnicode, AUnicodeWindowIsHookedAndRestoredToo) {
  ShellRecorder shell;
  HWND window = make_own_window(true);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(IsWindowUnicode(window));
  {
    TrayIcon icon;
    icon.set_shell_notify(shell.seam());
    ASSERT_EQ(icon.TrayIcon_add(window), 1);
    icon.TrayIcon_hook_window(log_callback);
    icon.TrayIcon_hook_window(log_callback);
    run(window, {
        {tray::kCallbackMessage, 0, 1029, 0, {callback_event(1029)}},
        {WM_USER + 1, 5, 6, kOwnAnswerUser, {proc_event(WM_USER + 1, 5, 6)}},
    });
    EXPECT_EQ(icon.TrayIcon_delete(), 1);
    event_log().clear();
    EXPECT_EQ(SendMessageW(window, WM_USER + 1, 5, 6), kOwnAnswerUser);
    EXPECT_EQ(event_log(), (std::vector<Event>{proc_event(WM_USER + 1, 5, 6)}));
    // Reading through GetWindowLongW gives the own procedure's pointer itself for this Unicode
    // window.
    EXPECT_EQ(GetWindowLongW(window, GWL_WNDPROC), reinterpret_cast<LONG>(own_proc_w));
  }
  DestroyWindow(window);
}

}  // namespace
