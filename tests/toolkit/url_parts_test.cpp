#include "toolkit/url_parts.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One url_host row. An empty extra_levels means no count is given, so only main_domain decides the
// cut; a value selects the counted cut, where 0 is not the same as no count.
struct HostCase {
  std::string url;
  bool main_domain;
  bool keep_port;
  std::optional<int> extra_levels;
  std::string host;
};

TEST(UrlHost, SchemeCut) {
  const HostCase cases[] = {
      {"", false, false, {}, ""},
      {"http://bbs.example.com/forum.php", false, false, {}, "bbs.example.com"},
      {"HTTPS://BBS.Example.COM:8443/A/b?Q=1", false, false, {}, "bbs.example.com"},
      {"HTTPS://BBS.Example.COM:8443/A/b?Q=1", false, true, {}, "bbs.example.com:8443"},
      {"bbs.example.com/a/b", false, false, {}, "bbs.example.com"},  // no scheme
      {"http://bbs.example.com", false, false, {}, "bbs.example.com"},  // no "/" after host
      {"https://bbs.example.com", false, false, {}, "bbs.example.com"},
      // "http://" somewhere else than at the start: cut after it all the same.
      {"xyz http://a.b/c", false, false, {}, "a.b"},
      {"ftp://a.b/c", false, false, {}, "ftp"},  // "http://" is put in front
      // The main-domain cut keeps the last two labels.
      {"http://w.x.example.com/", true, false, {}, "example.com"},
      {"http://localhost/", true, false, {}, "localhost"},
      {"http://w.x.example.com:81/", true, false, {}, "example.com"},
      {"http://w.x.example.com:81/", true, true, {}, "example.com:81"},
      {"http://a.b./", true, false, {}, "a.b"},  // a trailing "." gives no piece
  };
  for (const auto& c : cases) {
    EXPECT_EQ(url_host(c.url, c.main_domain, c.keep_port, c.extra_levels), c.host)
        << "url=" << c.url << " main=" << c.main_domain << " port=" << c.keep_port;
  }
}

// The count is how many labels stay in front of the last two, capped at what the host has: for
// w.x.example.com, 1 gives x.example.com and 5 the whole host. With main_domain the same count
// keeps one label fewer, so 0 leaves only "com".
TEST(UrlHost, CountedCut) {
  const std::string four = "http://w.x.example.com/p";
  const HostCase cases[] = {
      {four, false, false, 0, "example.com"},
      {four, false, false, 1, "x.example.com"},
      {four, false, false, 2, "w.x.example.com"},
      {four, false, false, 5, "w.x.example.com"},
      {four, false, false, -3, "example.com"},  // below 1 counts as 0
      {four, true, false, 0, "com"},
      {four, true, false, 1, "example.com"},
      {four, true, false, 2, "x.example.com"},
      {"http://localhost/", false, false, 0, "localhost"},
      {"http://localhost/", true, false, 0, "localhost"},
      {"http://localhost/", true, false, 2, "localhost"},
      {"https://w.x.example.com:99/", false, true, 0, "example.com:99"},
      {"https://w.x.example.com:99/", false, false, 0, "example.com"},
      {"w.x.example.com.", false, false, 0, "example.com."},  // the last "." separates nothing
      {"a.http://b.c", false, false, 0, "b.c"},  // schemes removed wherever they stand
  };
  // Every row in this table sets extra_levels, so the failure message may dereference it.
  for (const auto& c : cases) {
    EXPECT_EQ(url_host(c.url, c.main_domain, c.keep_port, c.extra_levels), c.host)
        << "url=" << c.url << " main=" << c.main_domain << " levels=" << *c.extra_levels;
  }
}

// Leaving the count out keeps the whole host, while an explicit 0 cuts to the last two labels.
TEST(UrlHost, GivenZeroLevelsIsNotOmittedLevels) {
  const std::string url = "http://w.x.example.com/";
  EXPECT_EQ(url_host(url), "w.x.example.com");
  EXPECT_EQ(url_host(url, false, false, 0), "example.com");
}

// The port is read from the digits after the host's ":" up to the first non-digit ("12ab" gives
// 12). A ":" with no digit after it gives 0, and with no ":" the scheme decides, case-blind: 443
// for https, otherwise 80.
TEST(UrlPort, ExplicitOrByScheme) {
  const struct {
    std::string url;
    int port;
  } cases[] = {
      {"", 80},
      {"http://a.b/", 80},
      {"https://a.b/", 443},
      {"HTTPS://A.B/", 443},
      {"HTTP://A.B:8080/x?y", 8080},
      {"https://a.b:8443", 8443},
      {"a.b/c", 80},
      {"a.b:81/c", 81},
      {"http://a.b:/", 0},      // no digits
      {"http://a.b:x1/", 0},
      {"http://a.b:12ab/", 12},
      {"http://a.b:\xA3\xB8\xA3\xB1/", 81},  // full-width digits are digits
  };
  for (const auto& c : cases) EXPECT_EQ(url_port(c.url), c.port) << "url=" << c.url;
}

// The path runs from the first "/" after the host to the end, query and fragment included; a URL
// with no such "/" (or an empty one) gives "/".
TEST(UrlPath, FromTheSlashAfterTheHost) {
  const struct {
    std::string url;
    std::string path;
  } cases[] = {
      {"", "/"},
      {"http://a.b", "/"},
      {"http://a.b/", "/"},
      {"HTTP://BBS.Example.COM:8080/Forum.php?Mod=A#Top", "/Forum.php?Mod=A#Top"},
      {"bbs.example.com/a/B", "/a/B"},
      {"https://a.b/x/y", "/x/y"},
  };
  for (const auto& c : cases) EXPECT_EQ(url_path(c.url), c.path) << "url=" << c.url;
}

}  // namespace
