/*
 * Implements delay. delay_due_time turns an amount and unit into a negative, relative
 * waitable-timer due time in 100-ns intervals. delay sets a timer of its own to that time and
 * dispatches messages until it signals. If the timer cannot be created or set, or the wait fails,
 * a tick-count loop waits until the same end time instead.
 */
#include "toolkit/delay.h"

#include <windows.h>

#include <cmath>
#include <limits>

#include "platform/runtime/program.h"

namespace {

// Used as both count and per_unit when there is no amount, giving a due time of -3.24e18, which is
// 3.24e11 seconds.
constexpr double kEndless = 18000000.0;

struct TimerHandle {
  HANDLE h = nullptr;
  ~TimerHandle() {
    if (h) CloseHandle(h);
  }
};

// Waits out the rest of the time by the tick count, still dispatching
// messages; used only when the waitable timer cannot serve.
void wait_by_ticks(ULONGLONG until) {
  for (;;) {
    ULONGLONG now = GetTickCount64();
    if (now >= until) return;
    ULONGLONG left = until - now;
    // Kept below INFINITE (0xFFFFFFFF), so a long remaining time is waited out in several slices.
    DWORD slice = left > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(left);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, slice, QS_ALLINPUT & 0xFF);
    rt::process_pending_messages();
  }
}

}  // namespace

std::int64_t delay_due_time(std::optional<std::int32_t> amount, std::int32_t unit) {
  double count, per_unit;
  if (!amount && unit == kDelayMilliseconds) {
    count = per_unit = kEndless;
  } else {
    // Without an amount, any unit other than milliseconds counts 0 and so does not wait.
    count = amount.value_or(0);
    switch (unit) {
      case kDelayMilliseconds: per_unit = 1; break;
      case kDelaySeconds: per_unit = 1000; break;
      case kDelayMinutes: per_unit = 60000; break;
      case kDelayHours: per_unit = 3600000; break;
      // Any other unit is itself the milliseconds per unit: unit 250 with amount 4 waits one
      // second. A negative unit gives a positive due time, which means no wait.
      default: per_unit = unit; break;
    }
  }
  // For example, 2 seconds gives 2 × 1000 × -10000 = -20,000,000 intervals. The 9.2e18 bounds
  // below keep the cast within int64.
  double due = std::trunc(count * per_unit * -10000.0);
  if (due <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
  if (due >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(due);
}

bool delay(std::optional<std::int32_t> amount, std::int32_t unit) {
  const std::int64_t due = delay_due_time(amount, unit);
  const ULONGLONG start = GetTickCount64();
  // A due time of 0 or above is an absolute time long past: no wait at all.
  const ULONGLONG until = due < 0 ? start + static_cast<ULONGLONG>(-(due / 10000)) : start;

  TimerHandle timer;
  timer.h = CreateWaitableTimerA(nullptr, FALSE, nullptr);
  LARGE_INTEGER li;
  li.QuadPart = due;
  if (!timer.h || !SetWaitableTimer(timer.h, &li, 0, nullptr, nullptr, FALSE)) {
    wait_by_ticks(until);
    return true;
  }
  for (;;) {
    // Any posted message wakes the wait; it is dispatched and the loop waits again, so only the
    // timer's signal or a failure ends it.
    DWORD r = MsgWaitForMultipleObjects(1, &timer.h, FALSE, INFINITE, 0xFF);
    if (r == WAIT_OBJECT_0) break;
    if (r == WAIT_FAILED) {
      wait_by_ticks(until);
      break;
    }
    rt::process_pending_messages();
  }
  return true;
}
