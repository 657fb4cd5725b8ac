// The time limit of the window search, kept apart from the
// search itself so that the tick arithmetic can be tested with any numbers.
// No <windows.h>: plain logic.
#pragma once
#include <cstdint>
#include <optional>

// The limit used when none is given, or -1 is: a year in milliseconds.
constexpr std::int32_t kUnlimitedSearchMs = 31536000;

inline std::int32_t resolve_search_limit(std::optional<std::int32_t> limit_ms) {
  return (!limit_ms || *limit_ms == -1) ? kUnlimitedSearchMs : *limit_ms;
}

// True once `limit_ms` milliseconds have passed between the tick counts
// `start` and `now`. The difference is taken in unsigned 32-bit arithmetic, so
// a tick count that passes 2^31 or wraps past 2^32 during the search still
// gives the true elapsed time. A limit of 0 or below is up at once.
inline bool search_time_up(std::uint32_t start, std::uint32_t now, std::int32_t limit_ms) {
  if (limit_ms <= 0) return true;
  return static_cast<std::uint32_t>(now - start) >= static_cast<std::uint32_t>(limit_ms);
}
