// The local test forum itself, seen through the HTTP client: fixture pages,
// what the forum answers when nothing matches, and the script options the
// other tests rely on.
#include <gtest/gtest.h>

#include "forum/forum_test.h"
#include "toolkit/http_request.h"

namespace {

// Copies a body byte for byte into a string so answers can be compared as text.
std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class HttpForumTest : public ForumTest {};

TEST_F(HttpForumTest, FixturePagesWithTheForumsAddressFilledIn) {
  EXPECT_EQ(text_of(http_request(forum::url("/selftest/page.txt"))),
            "forum at " + forum::host() + ":" + std::to_string(forum::port()) + ", other at " +
                std::to_string(forum::other_port()) + "\n");
  EXPECT_EQ(text_of(http_request(forum::url("/selftest/"))), "index\n");
  EXPECT_EQ(text_of(http_request(forum::other_url("/selftest/"))), "index\n");
}

TEST_F(HttpForumTest, RawFixtureIsSentAsWritten) {
  std::string answer_headers;
  std::string answer_cookies;
  HttpRequestOptions o;
  o.answer_headers = &answer_headers;
  o.answer_cookies = &answer_cookies;
  EXPECT_EQ(text_of(http_request(forum::url("/selftest/raw?q=1"), o)), "raw!");
  // rfind at position 0 checks only that the received header text begins with the fixture's own
  // status line, unchanged.
  EXPECT_EQ(answer_headers.rfind("HTTP/1.1 203 As Written\r\n", 0), 0u) << answer_headers;
  EXPECT_EQ(answer_cookies, "fixture=1");
}

TEST_F(HttpForumTest, ScriptsComeBeforeFixturesAndNothingGivesA404) {
  forum::script("/selftest/page.txt", forum::answer(200, "OK", {}, "scripted"));
  EXPECT_EQ(text_of(http_request(forum::url("/selftest/page.txt"))), "scripted");
  EXPECT_EQ(text_of(http_request(forum::url("/nowhere"))),
            "forum: no script or fixture for /nowhere");
  // A path climbing above the fixtures must not return the forum's own script text.
  EXPECT_EQ(text_of(http_request(forum::url("/../forum.py"))).find("import"), std::string::npos);
}

// Registration order matters, and the six requests below trace it. The one-time script answers
// only the first GET. The POST script takes the POST. The other-server script takes only that
// server. "/s?exact=1" needs its query exactly. The plain "/s" script answers every later GET,
// "/s?exact=2" included, with no limit on uses.
TEST_F(HttpForumTest, ScriptMatchesAndUses) {
  forum::Script once;
  once.path = "/s";
  once.times = 1;
  forum::script(once, forum::answer(200, "OK", {}, "first"));
  forum::Script post_only;
  post_only.path = "/s";
  post_only.method = "POST";
  forum::script(post_only, forum::answer(200, "OK", {}, "posted"));
  forum::Script other;
  other.path = "/s";
  other.server = "other";
  forum::script(other, forum::answer(200, "OK", {}, "other"));
  forum::script("/s?exact=1", forum::answer(200, "OK", {}, "exact"));
  forum::script("/s", forum::answer(200, "OK", {}, "then"));

  HttpRequestOptions post;
  // Method 1 sends a POST, as the "posted" answer below shows.
  post.method = 1;
  EXPECT_EQ(text_of(http_request(forum::url("/s"))), "first");
  EXPECT_EQ(text_of(http_request(forum::url("/s"), post)), "posted");
  EXPECT_EQ(text_of(http_request(forum::other_url("/s"))), "other");
  EXPECT_EQ(text_of(http_request(forum::url("/s?exact=1"))), "exact");
  EXPECT_EQ(text_of(http_request(forum::url("/s?exact=2"))), "then");
  EXPECT_EQ(text_of(http_request(forum::url("/s"))), "then");

  // The forum logs every request in order, so index 2 is the other-server request and index 4
  // keeps its query string.
  const auto r = forum::requests();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[2].server, "other");
  EXPECT_EQ(r[4].target, "/s?exact=2");
}

TEST_F(HttpForumTest, ClosedWithoutAnAnswer) {
  forum::Script close;
  close.path = "/closed";
  close.action = forum::Action::Close;
  forum::script(close, "");
  // A connection closed with no answer comes back as an empty body.
  EXPECT_TRUE(http_request(forum::url("/closed")).empty());
}

TEST_F(HttpForumTest, ResetForgetsScriptsAndRequests) {
  forum::script("/x", forum::answer(200, "OK", {}, "x"));
  http_request(forum::url("/x"));
  // After a reset, both the request log and the scripts are gone, so /x no longer answers "x".
  ASSERT_TRUE(forum::reset());
  EXPECT_TRUE(forum::requests().empty());
  EXPECT_NE(text_of(http_request(forum::url("/x"))), "x");
}

}  // namespace
