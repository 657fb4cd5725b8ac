// The window search's time limit: the elapsed time is the tick
// difference in unsigned 32-bit arithmetic, so neither 2^31 nor the wrap at
// 2^32 ends a search early or prolongs it.
#include "toolkit/search_limit.h"

#include <gtest/gtest.h>

namespace {

TEST(SearchLimit, NoneOrMinusOneIsAYear) {
  EXPECT_EQ(resolve_search_limit(std::nullopt), 31536000);
  EXPECT_EQ(resolve_search_limit(-1), 31536000);
  EXPECT_EQ(resolve_search_limit(100), 100);
  EXPECT_EQ(resolve_search_limit(0), 0);
  EXPECT_EQ(resolve_search_limit(-2), -2);
}

struct TickCase {
  std::uint32_t start, now;
  std::int32_t limit;
  bool up;
};

TEST(SearchLimit, ElapsedTimeAcrossTwoToThe31And32) {
  const TickCase cases[] = {
      {1000, 1000, 100, false},
      {1000, 1099, 100, false},
      {1000, 1100, 100, true},
      // Passing 2^31: a signed difference would turn negative here.
      {0x7FFFFFC0u, 0x7FFFFFFFu, 100, false},
      {0x7FFFFFC0u, 0x80000010u, 100, false},  // 80 ms
      {0x7FFFFFC0u, 0x80000024u, 100, true},   // 100 ms
      {0x7FFFFFFFu, 0x80000000u, 1, true},
      // Wrapping past 2^32: now is smaller than start.
      {0xFFFFFFC0u, 0xFFFFFFFFu, 100, false},
      {0xFFFFFFC0u, 0x00000000u, 100, false},  // 64 ms
      {0xFFFFFFC0u, 0x00000010u, 100, false},  // 80 ms
      {0xFFFFFFC0u, 0x00000023u, 100, false},  // 99 ms
      {0xFFFFFFC0u, 0x00000024u, 100, true},   // 100 ms
      {0xFFFFFFC0u, 0x00001000u, 100, true},
      // The unlimited search across the wrap.
      {0xFFFF0000u, 0x00010000u, 31536000, false},  // 131,072 ms
      {0xFFFF0000u, 0xFFFF0000u + 31536000u, 31536000, true},
      // Limit 0 or negative: up at once.
      {5000, 5000, 0, true},
      {5000, 5000, -2, true},
      {5000, 5000, -100000, true},
      {0xFFFFFFFFu, 0xFFFFFFFFu, INT32_MIN, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(search_time_up(c.start, c.now, c.limit), c.up)
        << std::hex << "start=0x" << c.start << " now=0x" << c.now << std::dec
        << " limit=" << c.limit;
  }
}

}  // namespace
