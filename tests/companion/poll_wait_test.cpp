// The wait between poll cycles: every cycle asks for three minutes, after its
// own requests and before the next cycle's first one.
#include <gtest/gtest.h>

#include "poll_test_support.h"
#include "toolkit/delay.h"

namespace poll_test {
namespace {

class PollWaitTest : public CompanionTest {};

TEST_F(PollWaitTest, EveryCycleWaitsThreeMinutesBeforeTheNextOneStarts) {
  forum::script("/", ok(home_page()));
  const WaitAsked three_minutes{3, kDelayMinutes};
  // As delay counts it: 180 s in 100-ns intervals, negative for "from now".
  ASSERT_EQ(delay_due_time(three_minutes.first, three_minutes.second), -1800000000LL);

  start_polling();
  EXPECT_EQ(gate_.asked(), std::vector<WaitAsked>{three_minutes});
  const std::size_t first_cycle_requests = targets().size();
  EXPECT_EQ(targets().front(), "/");

  next_cycle();
  EXPECT_EQ(gate_.asked(), (std::vector<WaitAsked>{three_minutes, three_minutes}));
  // The second cycle began only once the first one's wait was over.
  ASSERT_GT(targets().size(), first_cycle_requests);
  EXPECT_EQ(targets()[first_cycle_requests], "/");
}

}  // namespace
}  // namespace poll_test
