// The class against the real shell: under Wine, explorer.exe keeps a
// "Shell_TrayWnd" window that takes Shell_NotifyIconA's messages. The calls
// must reach it (NIM_ADD, NIM_MODIFY and NIM_DELETE answer 1), and a balloon
// shown from a worker thread must not need the UI thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tray_test_support.h"

using namespace tray_test;

namespace {

HWND wait_for_shell_tray() {
  // Wine starts explorer.exe, which keeps the "Shell_TrayWnd", when a program
  // first needs the desktop window; it may still be starting.
  GetDesktopWindow();
  for (int i = 0; i < 100; ++i) {
    if (HWND tray = FindWindowA("Shell_TrayWnd", nullptr)) return tray;
    Sleep(100);
  }
  return nullptr;
}

class RealShell : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = make_own_window();
    ASSERT_NE(window_, nullptr);
    ASSERT_NE(wait_for_shell_tray(), nullptr)
        << "no Shell_TrayWnd on the desktop: the shell's notification area is missing";
  }
  void TearDown() override { DestroyWindow(window_); }
  HWND window_ = nullptr;
};

TEST_F(RealShell, AddModifyAndDeleteReachTheShell) {
  TrayIcon icon;  // no seam: Shell_NotifyIconA itself
  SendMessageA(window_, WM_SETICON, ICON_SMALL,
               reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_APPLICATION)));
  EXPECT_EQ(icon.TrayIcon_add(window_, std::nullopt, "Tarvel"), 1);
  EXPECT_EQ(icon.TrayIcon_set_tip("中文提示"), 1);
  EXPECT_EQ(icon.TrayIcon_show_balloon("张三", "有新提醒(3)", 0, 3000), 1);
  EXPECT_EQ(icon.TrayIcon_set_icon(make_ico({16})), 1);
  EXPECT_EQ(icon.TrayIcon_delete(), 1);
  // The icon is gone: a second NIM_DELETE gets the shell's refusal, passed on.
  EXPECT_EQ(icon.TrayIcon_delete(), 0);
}

TEST_F(RealShell, TheRecordTheShellAcceptedIsThe488ByteOne) {
  ShellRecorder shell(/*forward=*/true);
  {
    TrayIcon icon;
    icon.set_shell_notify(shell.seam());
    EXPECT_EQ(icon.TrayIcon_add(window_, make_ico({16}), std::string(300, 'x')), 1);
    EXPECT_EQ(icon.TrayIcon_show_balloon(std::string(100, 't'), std::string(400, 'b')), 1);
    icon.TrayIcon_hook_window(log_callback);
  }  // destroyed: NIM_DELETE, hook undone
  const auto calls = shell.calls();
  ASSERT_EQ(calls.size(), 3u);
  const DWORD messages[] = {NIM_ADD, NIM_MODIFY, NIM_DELETE};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].message, messages[i]);
    EXPECT_EQ(calls[i].record.cbSize, 488u);
    EXPECT_EQ(calls[i].record.szTip[127], 0);
    EXPECT_EQ(calls[i].record.szInfo[255], 0);
    EXPECT_EQ(calls[i].record.szInfoTitle[63], 0);
  }
  EXPECT_EQ(GetWindowLongA(window_, GWL_WNDPROC), reinterpret_cast<LONG>(own_proc_a));
}

TEST_F(RealShell, NeverAddedDeleteGetsTheShellsAnswer) {
  TrayIcon icon;
  EXPECT_EQ(icon.TrayIcon_delete(), 0);  // cbSize 0, hWnd 0: no such icon
}

// The companion shows balloons from its poll workers while the UI thread owns
// the window. Here the UI thread sits in a wait that pumps no message: a
// balloon that needed our window (a message sent to it) would hang.
TEST_F(RealShell, BalloonFromAWorkerNeedsNothingFromTheUiThread) {
  ShellRecorder shell(/*forward=*/true);
  TrayIcon icon;
  icon.set_shell_notify(shell.seam());
  ASSERT_EQ(icon.TrayIcon_add(window_, std::nullopt, "Tarvel"), 1);
  icon.TrayIcon_hook_window(log_callback);

  std::atomic<int> answers{0};
  DWORD worker_id = 0;
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread worker([&] {
    worker_id = GetCurrentThreadId();
    for (int i = 0; i < 5; ++i)
      answers += icon.TrayIcon_show_balloon("张三", "有新提醒(" + std::to_string(i) + ")", 0, 3000);
    SetEvent(done);
  });
  const DWORD waited = WaitForSingleObject(done, 20000);  // no message pumped here
  worker.join();
  CloseHandle(done);
  EXPECT_EQ(waited, WAIT_OBJECT_0) << "the balloon waited for the UI thread";
  EXPECT_EQ(answers.load(), 5);
  const auto calls = shell.calls();
  ASSERT_EQ(calls.size(), 6u);
  EXPECT_EQ(calls.back().thread, worker_id);
  EXPECT_EQ(std::string(calls.back().record.szInfo), "有新提醒(4)");
  EXPECT_EQ(icon.TrayIcon_delete(), 1);
}

}  // namespace
