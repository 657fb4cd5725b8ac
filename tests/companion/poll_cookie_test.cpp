// Forum requests that share the cookie text: two in flight at once must not
// undo each other's Set-Cookie answers. And the one request that goes without
// the cookie text, the avatar, takes none from WinINet's own store either.
#include <windows.h>
#include <wininet.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <ostream>
#include <thread>

#include "companion/forum_request.h"
#include "companion/globals.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"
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

// How the avatar server answers: at once, or through a redirect to another
// server, as avatar hosts often do. Every answer tries to set a cookie.
struct AvatarServer {
  const char* name;
  void (*serve)(const std::string& picture);
};

void PrintTo(const AvatarServer& server, std::ostream* out) { *out << server.name; }

const AvatarServer kAvatarServers[] = {
    {"direct",
     [](const std::string& picture) {
       forum::script("/uc_server/avatar.php", ok(picture, {"Set-Cookie: avatar_set=1; path=/"}));
     }},
    {"redirected",
     [](const std::string& picture) {
       forum::script({"/uc_server/avatar.php", "*", "main"},
                     forum::answer(302, "Found",
                                   {"Location: " + forum::other_url("/picture.png"),
                                    "Set-Cookie: avatar_set=1; path=/"}));
       forum::script({"/picture.png", "*", "other"},
                     ok(picture, {"Set-Cookie: avatar_set=2; path=/"}));
     }},
};

class AvatarCookieTest : public CompanionTest,
                         public ::testing::WithParamInterface<AvatarServer> {
 protected:
  // What WinINet's store would add to a request for the forum.
  static std::string stored_cookies() {
    char buf[4096] = {};
    DWORD size = sizeof buf;
    const std::string url = forum::url("/");
    if (!InternetGetCookieA(url.c_str(), nullptr, buf, &size)) return {};
    return buf;
  }
  static void forget(const char* name) {
    const std::string url = forum::url("/");
    const std::string expired =
        std::string(name) + "=; expires=Sat, 01-Jan-2000 00:00:00 GMT; path=/";
    InternetSetCookieA(url.c_str(), nullptr, expired.c_str());
  }
};

// The web views keep their cookies in WinINet's store, which WinINet adds to
// every request that does not switch it off.
TEST_P(AvatarCookieTest, AvatarGoesWithoutTheStoredCookiesAndLeavesItsOwnOutOfTheStore) {
  const std::string url = forum::url("/");
  ASSERT_TRUE(InternetSetCookieA(url.c_str(), nullptr, "stored_auth=abc; path=/"));
  ASSERT_TRUE(InternetSetCookieA(url.c_str(), nullptr, "stored_sid=9; path=/"));
  ASSERT_THAT(stored_cookies(), ::testing::HasSubstr("stored_auth=abc"));
  g_cookie.set("auth=ours");
  forum::script("/", ok(home_page()));
  const Bytes picture = file_bytes("avatar.png");
  GetParam().serve(std::string(picture.begin(), picture.end()));

  start_polling();
  int avatar_hops = 0;
  for (const auto& r : forum::requests()) {
    if (r.target.rfind("/uc_server/avatar.php", 0) == 0 || r.target == "/picture.png") {
      ++avatar_hops;
      EXPECT_EQ(r.header("Cookie"), std::nullopt) << "the avatar carried a cookie: " << r.target;
    } else {
      EXPECT_EQ(r.header("Cookie"), "auth=ours") << r.target;
    }
  }
  EXPECT_GE(avatar_hops, 1);
  EXPECT_EQ(rt::as_bytes(unit("头像EX", rt::prop::kPicture)), picture);
  EXPECT_EQ(g_cookie.get(), "auth=ours");
  const std::string stored = stored_cookies();
  EXPECT_THAT(stored, ::testing::Not(::testing::HasSubstr("avatar_set")));
  EXPECT_THAT(stored, ::testing::HasSubstr("stored_sid=9")) << "the store is the web views'";

  for (const char* name : {"stored_auth", "stored_sid", "avatar_set"}) forget(name);
  g_cookie.set({});
}

INSTANTIATE_TEST_SUITE_P(Servers, AvatarCookieTest, ::testing::ValuesIn(kAvatarServers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace poll_test
