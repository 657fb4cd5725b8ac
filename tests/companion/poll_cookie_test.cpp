// Forum requests that share the cookie text: two in flight at once must not
// undo each other's Set-Cookie answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "companion/forum_request.h"
#include "companion/globals.h"
#include "poll_test_support.h"

namespace poll_test {
namespace {

std::vector<std::string> items(const std::string& cookie) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t at; (at = cookie.find("; ", from)) != std::string::npos; from = at + 2) {
    out.push_back(cookie.substr(from, at - from));
  }
  out.push_back(cookie.substr(from));
  std::sort(out.begin(), out.end());
  return out;
}

class ForumRequestTest : public ForumTest {};

TEST_F(ForumRequestTest, OverlappingRequestsKeepEachOthersCookies) {
  g_cookie.set("base=0");
  // The slow answer comes while the fast request has already merged its own.
  forum::script({"/slow", "*", "any", 0, 1500}, ok("slow", {"Set-Cookie: slow=1"}));
  forum::script("/fast", ok("fast", {"Set-Cookie: fast=1; path=/"}));

  std::atomic<bool> slow_done{false};
  std::thread slow([&] {
    EXPECT_EQ(forum_request(forum::url("/slow")), Bytes({'s', 'l', 'o', 'w'}));
    slow_done = true;
  });
  ASSERT_TRUE(pump_until([] { return !forum::requests().empty(); }));
  forum_request(forum::url("/fast"));
  slow.join();

  EXPECT_EQ(items(g_cookie.get()), (std::vector<std::string>{"base=0", "fast=1", "slow=1"}));
  for (const auto& r : forum::requests()) EXPECT_EQ(r.header("Cookie"), "base=0") << r.target;
  g_cookie.set({});
}

TEST_F(ForumRequestTest, AnAnswerWithoutCookiesStillTidiesTheCookieText) {
  // The merge runs as the HTTP client's own does: repeats and deleted items go.
  g_cookie.set("a=1; a=1; gone=deleted; b=2");
  forum::script("/plain", ok("x"));
  forum_request(forum::url("/plain"));
  EXPECT_EQ(g_cookie.get(), "a=1; b=2");
  g_cookie.set({});
}

TEST_F(ForumRequestTest, ARequestThatCannotBeOpenedLeavesTheCookieTextAsItWas) {
  // No host at all: WinINet refuses the connection before anything is sent,
  // and the HTTP client then changes none of its caller's variables.
  g_cookie.set("a=1; a=1; gone=deleted;b=2");
  EXPECT_TRUE(forum_request("http:///x").empty());
  EXPECT_EQ(g_cookie.get(), "a=1; a=1; gone=deleted;b=2");
  g_cookie.set({});
}

}  // namespace
}  // namespace poll_test
