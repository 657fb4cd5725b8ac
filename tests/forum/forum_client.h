// The tests' side of the local test forum (tests/forum/forum.py).
//
// ctest runs a FORUM test exe as `python3 tests/forum/with_forum.py <exe>`,
// which starts the forum's two loopback servers, "main" and "other", and
// passes their address and ports in FORUM_HOST (127.0.0.1 unless told
// otherwise), FORUM_PORT and FORUM_OTHER_PORT. This helper talks to
// the forum over plain winsock, never through the HTTP client under test.
// Both servers also answer HTTPS on the same ports, with a certificate from a
// test CA (ca_certificate) that a test adds to its trusted roots first.
//
// Use:
//   class MyTest : public ForumTest {};           // forum_test.h: resets the
//                                                 // forum before each test
//   TEST_F(MyTest, Something) {
//     forum::script("/page", forum::answer(200, "OK",
//                   {"Set-Cookie: a=1; path=/", "Set-Cookie: b=2"}, "body"));
//     Bytes body = http_request(forum::url("/page"));
//     auto sent = forum::requests();              // every request, in order
//     ASSERT_EQ(sent.size(), 1u);
//     EXPECT_EQ(sent[0].request_line, "GET /page HTTP/1.1");
//     EXPECT_EQ(sent[0].header("Cookie"), std::nullopt);
//   }
//
// forum::answer builds answer bytes that the forum sends exactly as they are
// (add no Content-Length to leave the body open until the connection closes,
// or write the whole answer by hand). forum::Script adds a delay, a hang (the
// connection is accepted and never answered), a close without an answer, a
// limited number of uses, or a match on one server or verb. Pages that many
// tests share go into tests/forum/fixtures/ (forum.py says how they are
// found). Only loopback addresses are ever used.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace forum {

// The forum's loopback address, "127.0.0.1" unless FORUM_HOST names another.
std::string host();
// The forum's ports; 0 when the test does not run inside with_forum.py.
int port();
int other_port();
bool available();

// "http://<host>:<port>" followed by `path` ("/..."), on either server.
std::string url(const std::string& path);
std::string other_url(const std::string& path);
// The same with "https://": the same servers, over TLS.
std::string https_url(const std::string& path);
std::string other_https_url(const std::string& path);

// The DER bytes of the CA that signed the forum's certificate; empty (and a
// gtest failure) when the forum serves no TLS.
std::string ca_certificate();

// A loopback port on which nothing listens (bound, then released at once).
int unused_port();

// "HTTP/1.1 <status> <reason>\r\n", each header line with "\r\n", a
// "Content-Length" line for the body when `content_length` is true, "\r\n"
// and the body.
std::string answer(int status, const std::string& reason,
                   const std::vector<std::string>& header_lines = {},
                   const std::string& body = {}, bool content_length = true);

enum class Action { Answer, Hang, Close };

struct Script {
  std::string path;             // without "?": matches the path part; with it, the whole target
  std::string method = "*";     // verb to match, "*" for any
  std::string server = "any";   // "main", "other" or "any"
  int times = 0;                // uses before the script is spent; 0 for every time
  int delay_ms = 0;             // wait before answering
  Action action = Action::Answer;
  int hang_ms = 15000;          // Action::Hang: hold the connection at most this long
};

// Adds a scripted answer; scripts are tried in the order they were added.
// False (and a gtest failure) when the forum did not take it.
bool script(const Script& how, const std::string& raw_answer);
bool script(const std::string& path, const std::string& raw_answer);

// Forgets every script and every recorded request.
bool reset();

struct Request {
  std::string server;                     // "main" or "other"
  bool tls = false;                       // came over HTTPS
  std::string request_line;               // "GET /x HTTP/1.1"
  std::string method;
  std::string target;                     // "/x?y=1"
  std::vector<std::string> header_lines;  // as received, in order
  std::string body;                       // exact bytes

  // Value of the first header line of that name (ASCII case folded), with
  // the spaces after the colon removed; nullopt when there is none.
  std::optional<std::string> header(const std::string& name) const;
  // How many header lines carry that name.
  int header_count(const std::string& name) const;
};

// Every request received since the last reset, oldest first.
std::vector<Request> requests();

}  // namespace forum
