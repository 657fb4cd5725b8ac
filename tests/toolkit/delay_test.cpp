/*
 * Checks delay_due_time, which turns a count and a unit into a due time in 100 ns steps, and
 * delay, which waits that long while still dispatching window messages. Also checks to_bool's
 * exact truth test. The +16 in the timing checks allows for GetTickCount64 advancing in whole
 * ticks.
 */
#include "toolkit/delay.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "toolkit/to_bool.h"

namespace {

TEST(DelayDueTime, ScalesByUnit) {
  // Expected values are negative 100 ns counts, measured from now: 3 minutes is 180 s × 10,000,000
  // = 1,800,000,000. A missing count means endless with milliseconds but zero with seconds, and an
  // overflowing product clamps to INT64_MIN.
  EXPECT_EQ(delay_due_time(3, kDelayMinutes), -1800000000LL);
  EXPECT_EQ(delay_due_time(5, 7), -350000LL);           // unit 7: 7 ms per unit
  EXPECT_EQ(delay_due_time(2, kDelaySeconds), -20000000LL);
  EXPECT_EQ(delay_due_time(1, kDelayHours), -36000000000LL);
  EXPECT_EQ(delay_due_time(0, kDelayMilliseconds), 0);
  EXPECT_GT(delay_due_time(-5, kDelayMilliseconds), 0);  // absolute, long past
  EXPECT_EQ(delay_due_time(std::nullopt, kDelayMilliseconds), -3240000000000000000LL);  // endless
  EXPECT_EQ(delay_due_time(std::nullopt, kDelaySeconds), 0);
  EXPECT_EQ(delay_due_time(2147483647, 2147483647), INT64_MIN);  // saturates
}

TEST(Delay, WaitsAtLeastTheTimeGiven) {
  ULONGLONG start = GetTickCount64();
  EXPECT_TRUE(delay(5, 7));
  // The timer's resolution can round the tick difference down by one tick.
  EXPECT_GE(GetTickCount64() - start + 16, 35u);
}

TEST(Delay, ReturnsAtOnceForPastDueTimes) {
  ULONGLONG start = GetTickCount64();
  EXPECT_TRUE(delay(0));
  EXPECT_TRUE(delay(-5));
  EXPECT_TRUE(delay(std::nullopt, kDelayMinutes));
  EXPECT_LT(GetTickCount64() - start, 1000u);
}

LRESULT CALLBACK counting_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_APP) {
    ++*reinterpret_cast<int*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

DWORD WINAPI post_later(LPVOID window) {
  Sleep(50);
  PostMessageA(static_cast<HWND>(window), WM_APP, 0, 0);
  return 0;
}

TEST(Delay, DispatchesMessagesWhileWaiting) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = counting_proc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "DelayTestWindow";
  RegisterClassA(&wc);
  HWND hwnd = CreateWindowA("DelayTestWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            wc.hInstance, nullptr);
  ASSERT_TRUE(hwnd);
  int count = 0;
  // The window's user data points at count, so counting_proc raises it once per WM_APP. The window
  // is message-only (HWND_MESSAGE), so nothing appears on screen.
  SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&count));

  // Another thread posts while we wait; the wait must dispatch it and still
  // last its full time.
  HANDLE poster = CreateThread(nullptr, 0, post_later, hwnd, 0, nullptr);
  ULONGLONG start = GetTickCount64();
  delay(300);
  EXPECT_EQ(count, 1);
  EXPECT_GE(GetTickCount64() - start + 16, 300u);
  WaitForSingleObject(poster, INFINITE);
  CloseHandle(poster);
  DestroyWindow(hwnd);
}

// delay must leave WM_QUIT in the queue: exit code 7 is still there afterwards. Removing it here
// keeps it away from later tests.
TEST(Delay, LeavesWmQuitInTheQueue) {
  PostQuitMessage(7);
  ULONGLONG start = GetTickCount64();
  delay(100);
  EXPECT_GE(GetTickCount64() - start + 16, 100u);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

TEST(ToBool, OnlyTheExactTruthText) {
  struct { std::string text; bool expected; } cases[] = {
      {"真", true}, {"假", false}, {"", false}, {"1", false}, {"true", false},
      {" 真", false}, {"真 ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(to_bool(&c.text), c.expected) << c.text;
  EXPECT_FALSE(to_bool());
  EXPECT_TRUE(to_bool(nullptr, -1, 2));
  EXPECT_FALSE(to_bool(nullptr, std::nullopt, 2));
  std::string truth = "真";
  EXPECT_TRUE(to_bool(&truth, 0, 5));  // mode 5 behaves as mode 1
}

}  // namespace
