// Two small text routines of the HTTP client, used on header
// lines.
#pragma once
#include <string>

// The bytes of `text` from its first byte up to, not including, the first
// `delimiter` found at or after the 1-based position `start` (below 1 means
// 1); empty when there is none. The result always begins at the first byte.
std::string text_before(const std::string& text, const std::string& delimiter, int start = 1,
                        bool ignore_case = false);

// The bytes after the first ":" of `text`, trimmed of spaces (0x20 and the
// GBK full-width space, nothing else); empty when `text` holds no ":".
std::string text_after_colon(const std::string& text);
