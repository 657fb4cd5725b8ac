// Percent-decoding, and the page text that every forum answer is read as.
#pragma once
#include <string>

#include "platform/types.h"

// Decodes "%XX" escapes byte by byte (a "+" stays a "+"; an escape of the byte
// 0 adds nothing) and, when from_utf8 is true, converts the result from UTF-8
// to GBK. One pass: a "%" that an escape produced is not decoded again.
std::string url_decode(const std::string& text, bool from_utf8 = false);

// An HTTP body as page text: its bytes up to the first zero byte, then
// url_decode with the UTF-8 conversion.
std::string page_text(const Bytes& body);
