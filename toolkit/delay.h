// Waiting while the calling thread's window messages keep flowing.
#pragma once
#include <cstdint>
#include <optional>

// Units of `delay`.
constexpr std::int32_t kDelayMilliseconds = 0, kDelaySeconds = 1, kDelayMinutes = 2,
                       kDelayHours = 3;

// Waits `amount` units (any other unit value is itself the milliseconds per
// unit) on a waitable timer of its own, dispatching the calling thread's
// messages meanwhile; messages never shorten the wait. With no amount and unit
// 0 it waits without end in practice. Always returns true.
bool delay(std::optional<std::int32_t> amount = std::nullopt, std::int32_t unit = kDelayMilliseconds);

// The due time `delay` gives SetWaitableTimer: negative 100-ns intervals,
// saturated to the 64-bit range.
std::int64_t delay_due_time(std::optional<std::int32_t> amount, std::int32_t unit);
