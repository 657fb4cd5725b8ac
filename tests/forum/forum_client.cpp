/*
 * Talks to the test forum over raw winsock. control() opens one loopback TCP connection per call,
 * sends an HTTP/1.0 request and parses the forum's HTTP/1.1 answer into a status and a body. The
 * public functions build URLs from the FORUM_* environment variables, post scripts and resets to
 * the forum's "/__" control paths, and turn the "/__requests" listing back into Request values.
 * Winsock starts on first use, with whichever Socket is made first. A failed control call leaves
 * status 0, which each caller treats as a refusal.
 */
#include "forum/forum_client.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace forum {
namespace {

// An unset variable gives 0, and so does text that does not start with digits, since atoi returns
// 0 for it; running outside with_forum.py therefore shows as port() == 0.
int env_port(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::atoi(value) : 0;
}

bool start_winsock() {
  // The lambda runs once, at the first call, and its result is kept for every later call.
  static const bool started = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }();
  return started;
}

// Owns one socket.
class Socket {
 public:
  // When winsock could not start, no socket is made and ok() is false, so each caller returns its
  // failure value without touching the network.
  Socket() : s_(start_winsock() ? socket(AF_INET, SOCK_STREAM, IPPROTO_TCP) : INVALID_SOCKET) {}
  ~Socket() {
    if (s_ != INVALID_SOCKET) closesocket(s_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  SOCKET get() const { return s_; }
  bool ok() const { return s_ != INVALID_SOCKET; }

 private:
  SOCKET s_;
};

// Port 0 lets bind pick any free port, which unused_port relies on.
sockaddr_in loopback(int port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<u_short>(port));
  a.sin_addr.s_addr = inet_addr(host().c_str());
  return a;
}

struct Reply {
  int status = 0;
  std::string body;
};

// One control request over HTTP/1.0; the forum closes the connection after
// its answer, so the answer is everything read until then.
Reply control(const std::string& method, const std::string& target,
              const std::vector<std::string>& header_lines, const std::string& body) {
  Reply reply;
  Socket s;
  if (!s.ok()) return reply;
  DWORD timeout_ms = 10000;  // the forum answers at once; never hang a test on it
  setsockopt(s.get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout_ms),
             sizeof timeout_ms);
  const sockaddr_in a = loopback(port());
  if (connect(s.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) return reply;

  std::string request = method + " " + target + " HTTP/1.0\r\n";
  for (const auto& line : header_lines) request += line + "\r\n";
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  // send may take only part of the buffer, so the loop sends again from the first unsent byte
  // until all is gone; a zero or negative result abandons the request with status 0.
  for (std::size_t sent = 0; sent < request.size();) {
    const int n = send(s.get(), request.data() + sent, static_cast<int>(request.size() - sent), 0);
    if (n <= 0) return reply;
    sent += static_cast<std::size_t>(n);
  }
  std::string answer;
  char buffer[65536];
  // Reads until the forum closes the connection (n == 0), an error occurs, or the receive timeout
  // makes recv fail; whatever arrived by then is parsed.
  for (;;) {
    const int n = recv(s.get(), buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  const auto head_end = answer.find("\r\n\r\n");
  // Anything but a complete head starting with "HTTP/1.1 " leaves status 0 and an empty body. For
  // "HTTP/1.1 404 Not Found\r\n\r\nx", atoi at offset 9 reads 404 and the body is "x".
  if (answer.compare(0, 9, "HTTP/1.1 ") != 0 || head_end == std::string::npos) return reply;
  reply.status = std::atoi(answer.c_str() + 9);
  reply.body = answer.substr(head_end + 4);
  return reply;
}

// Only ASCII A-Z are folded, which gives header() its ASCII case folding; every other byte is kept
// as it is.
std::string lower(std::string text) {
  for (auto& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The name of a header line, lowered, and its value without leading spaces.
std::pair<std::string, std::string> split_header(const std::string& line) {
  // For "Content-Type:  text/html" this gives {"content-type", "text/html"}. A line with no colon
  // becomes a name with an empty value. Only spaces are skipped, not tabs, and trailing spaces
  // stay in the value.
  const auto colon = line.find(':');
  if (colon == std::string::npos) return {lower(line), ""};
  const auto value = line.find_first_not_of(' ', colon + 1);
  return {lower(line.substr(0, colon)),
          value == std::string::npos ? std::string() : line.substr(value)};
}

}  // namespace

std::string host() {
  const char* value = std::getenv("FORUM_HOST");
  // An empty FORUM_HOST counts as unset.
  return value && *value ? value : "127.0.0.1";
}

int port() { return env_port("FORUM_PORT"); }
int other_port() { return env_port("FORUM_OTHER_PORT"); }
bool available() { return port() != 0 && other_port() != 0; }

std::string url(const std::string& path) {
  return "http://" + host() + ":" + std::to_string(port()) + path;
}
std::string other_url(const std::string& path) {
  return "http://" + host() + ":" + std::to_string(other_port()) + path;
}
std::string https_url(const std::string& path) {
  return "https://" + host() + ":" + std::to_string(port()) + path;
}
std::string other_https_url(const std::string& path) {
  return "https://" + host() + ":" + std::to_string(other_port()) + path;
}

std::string ca_certificate() {
  const Reply reply = control("GET", "/__ca", {}, "");
  EXPECT_EQ(reply.status, 200) << "the forum serves no TLS (is the openssl command there?)";
  return reply.status == 200 ? reply.body : std::string();
}

// Binding to port 0 lets the system choose a free loopback port. The socket closes when s goes out
// of scope, so the port is free again on return. Any failure gives 0.
int unused_port() {
  Socket s;
  if (!s.ok()) return 0;
  sockaddr_in a = loopback(0);
  if (bind(s.get(), reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) return 0;
  int size = sizeof a;
  if (getsockname(s.get(), reinterpret_cast<sockaddr*>(&a), &size) != 0) return 0;
  return ntohs(a.sin_port);
}

std::string answer(int status, const std::string& reason,
                   const std::vector<std::string>& header_lines, const std::string& body,
                   bool content_length) {
  std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
  for (const auto& line : header_lines) text += line + "\r\n";
  if (content_length) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  return text + "\r\n" + body;
}

bool script(const Script& how, const std::string& raw_answer) {
  // Indexed by the Action value, so this order must stay Answer, Hang, Close, as in the enum.
  static const char* const kActions[] = {"answer", "hang", "close"};
  // Each Script field travels as an X-Forum-* header and the raw answer travels as the body, so
  // the forum gets the answer bytes unchanged.
  const Reply reply = control(
      "POST", "/__script",
      {"X-Forum-Path: " + how.path, "X-Forum-Method: " + how.method,
       "X-Forum-Server: " + how.server, "X-Forum-Times: " + std::to_string(how.times),
       "X-Forum-Delay: " + std::to_string(how.delay_ms),
       std::string("X-Forum-Action: ") + kActions[static_cast<int>(how.action)],
       "X-Forum-Hang: " + std::to_string(how.hang_ms)},
      raw_answer);
  EXPECT_EQ(reply.status, 200) << "forum refused the script for " << how.path << ": "
                               << reply.body;
  return reply.status == 200;
}

bool script(const std::string& path, const std::string& raw_answer) {
  Script how;
  how.path = path;
  return script(how, raw_answer);
}

bool reset() { return control("POST", "/__reset", {}, "").status == 200; }

// Returns the first match in received order, so a repeated header shows only its first value;
// header_count tells how many there were.
std::optional<std::string> Request::header(const std::string& name) const {
  const std::string wanted = lower(name);
  for (const auto& line : header_lines) {
    auto [n, v] = split_header(line);
    if (n == wanted) return v;
  }
  return std::nullopt;
}

int Request::header_count(const std::string& name) const {
  const std::string wanted = lower(name);
  int count = 0;
  for (const auto& line : header_lines) {
    if (split_header(line).first == wanted) ++count;
  }
  return count;
}

std::vector<Request> requests() {
  std::vector<Request> list;
  const Reply reply = control("GET", "/__requests", {}, "");
  EXPECT_EQ(reply.status, 200) << "forum did not list its requests";
  const std::string& d = reply.body;
  // The listing's first line is skipped. Each request then follows as a line "server head_len
  // body_len [transport]", then exactly head_len bytes of head and body_len bytes of body. A
  // listing without a newline gives an empty list.
  std::size_t at = d.find('\n');
  if (reply.status != 200 || at == std::string::npos) return list;
  ++at;
  while (at < d.size()) {
    const auto eol = d.find('\n', at);
    if (eol == std::string::npos) break;
    char server[16] = {};
    char transport[16] = {};
    unsigned long head_len = 0, body_len = 0;
    // Fewer than three fields ends the parse and keeps the requests read so far. A missing
    // transport stays empty, so tls stays false.
    if (std::sscanf(d.substr(at, eol - at).c_str(), "%15s %lu %lu %15s", server, &head_len,
                    &body_len, transport) < 3) {
      break;
    }
    at = eol + 1;
    Request r;
    r.server = server;
    r.tls = std::strcmp(transport, "tls") == 0;
    // substr stops at the end of the listing, so a short listing yields a shorter head or body
    // instead of an error.
    const std::string head = d.substr(at, head_len);
    r.body = d.substr(at + head_len, body_len);
    at += head_len + body_len;

    std::size_t from = 0;
    std::vector<std::string> lines;
    // The head is split at each "\r\n", and the text after the last one, even if empty, becomes a
    // final line. lines therefore has at least one entry for lines[0].
    for (;;) {
      const auto end = head.find("\r\n", from);
      lines.push_back(head.substr(from, end == std::string::npos ? end : end - from));
      if (end == std::string::npos) break;
      from = end + 2;
    }
    r.request_line = lines[0];
    r.header_lines.assign(lines.begin() + 1, lines.end());
    const auto sp1 = r.request_line.find(' ');
    // For "GET /x?y=1 HTTP/1.1", sp1 is 3 and sp2 is 10, so method is "GET" and target is
    // "/x?y=1". Without a second space, sp2 is npos and target runs to the end of the line.
    // Without any space, method is the whole line and target stays empty.
    const auto sp2 = r.request_line.find(' ', sp1 == std::string::npos ? sp1 : sp1 + 1);
    r.method = r.request_line.substr(0, sp1);
    if (sp1 != std::string::npos) r.target = r.request_line.substr(sp1 + 1, sp2 - sp1 - 1);
    list.push_back(std::move(r));
  }
  return list;
}

}  // namespace forum
