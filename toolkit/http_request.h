// The program's only HTTP client.
//
// One blocking call sends one HTTP or HTTPS request through WinINet, reads
// the whole answer and returns its body. Around that it does what a client of
// a cookie-based forum needs: default header lines the caller's text lacks, a
// cookie text sent as the Cookie line, and the answer's Set-Cookie values
// picked up and merged back into that cookie text (merge_cookies).
//
// Two things go beyond plain WinINet use, both for safety:
// - With a cookie text given, redirects are followed here rather than by
//   WinINet, so the Cookie line goes only to the scheme, host and port of the
//   URL asked for, or to https on the same host when an http address is sent
//   there, and Set-Cookie values are taken (into answer_cookies and the
//   merge) only from an answer that came from there (http_redirect.h).
// - The receive time-out of every request handle is set to 30 s, Windows'
//   default, because Wine's WinINet otherwise waits without end for a server
//   that accepts the connection and never answers.
// Everything else stays at WinINet's defaults; TLS is never weakened.
//
// No lock is taken: a caller that shares its cookie variable between threads
// (g_cookie) guards it itself around the whole call.
#pragma once
#include <string>

#include "platform/types.h"

// Everything about a request but its URL; the defaults make a plain GET. A
// pointer names the caller's variable; nullptr means "not given", and what
// would be written into it is dropped.
struct HttpRequestOptions {
  int method = 0;                        // 0 GET ... 7 CONNECT; others count as GET
  std::string body_text;                 // sent when body_bytes is empty; never with GET
  // In/out. nullptr: not given (WinINet's own cookie store stays on, no
  // Cookie line of ours, no merge). A pointer to an empty text is given:
  // WinINet's store is off and the merge runs.
  std::string* cookies = nullptr;
  std::string* answer_cookies = nullptr;   // out: Set-Cookie values, or the merged text
  // In/out: the caller's lines, "\r\n" between them; receives the whole header
  // text that the last request of the call carried (after a redirect that
  // lost the login, the text without the Cookie line).
  std::string* request_headers = nullptr;
  std::string* answer_headers = nullptr;   // out: the raw answer header block
  bool no_redirect = false;
  Bytes* body_bytes = nullptr;             // in/out: body to send; receives body_text's bytes
  std::string proxy;                       // host:port; empty is a direct connection
  bool merge_answer_cookies = true;
};

// Sends the request and returns the answer body; empty when nothing was read
// or no request could be opened. The HTTP status is not looked at.
Bytes http_request(const std::string& url, const HttpRequestOptions& options = {});

// The receive time-out set on each request handle, in milliseconds: 30,000
// (Windows' default). A test may shorten it so that a server which never
// answers costs it a second, not half a minute; nothing else changes it.
unsigned long http_receive_timeout_ms();
void set_http_receive_timeout_ms_for_tests(unsigned long milliseconds);
