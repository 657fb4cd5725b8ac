#include "toolkit/url_decode.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "toolkit/code_page.h"

namespace {

// The value of each byte as a hexadecimal digit ("0123456789ABCDEF", lower-case
// letters as upper-case ones), or -1.
constexpr std::array<signed char, 256> kHexValue = [] {
  std::array<signed char, 256> values{};
  for (auto& v : values) v = -1;
  for (int d = 0; d < 10; ++d) values['0' + d] = static_cast<signed char>(d);
  for (int d = 0; d < 6; ++d) {
    values['A' + d] = static_cast<signed char>(10 + d);
    values['a' + d] = static_cast<signed char>(10 + d);
  }
  return values;
}();

int hex_value(char c) { return kHexValue[static_cast<unsigned char>(c)]; }

// The bits of the bytes of `word` that are zero (and maybe of some above a
// zero one): nonzero exactly when one of the four bytes is zero.
inline std::uint32_t zero_bytes(std::uint32_t word) {
  return (word - 0x01010101u) & ~word & 0x80808080u;
}

// Copies bytes from `at` to `out` up to the first "%" (or, with stop_at_zero,
// the first zero byte), `end` or `out_end`, whichever comes first. Eight bytes
// at a time while none of them is one to stop at: a page is mostly such runs.
void copy_run(const char*& at, const char* end, char*& out, char* out_end, bool stop_at_zero) {
  const std::uint32_t zero_mask = stop_at_zero ? 0u : 0xFFFFFFFFu;
  const std::size_t blocks = std::min<std::size_t>(end - at, out_end - out) / 8;
  for (std::size_t i = 0; i < blocks; ++i) {
    std::uint32_t low, high;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + 4, 4);
    if (zero_bytes(low ^ 0x25252525u) | zero_bytes(high ^ 0x25252525u) |
        zero_bytes(low | zero_mask) | zero_bytes(high | zero_mask)) {
      break;
    }
    std::memcpy(out, at, 8);
    at += 8;
    out += 8;
  }
  while (at < end && out < out_end && *at != '%' && (*at != '\0' || !stop_at_zero)) *out++ = *at++;
}

// Decodes from `at` towards `end` into `out`, writing at most `room` bytes,
// and returns how many it wrote; `at` moves past what was read, always past
// whole escapes, and to `end` once the text is done. With stop_at_zero the
// text ends at its first zero byte.
std::size_t decode_into(const char*& at, const char* end, char* out, std::size_t room,
                        bool stop_at_zero) {
  char* const first = out;
  char* const out_end = out + room;
  while (at < end && out < out_end) {
    copy_run(at, end, out, out_end, stop_at_zero);
    if (at == end || out == out_end) break;
    if (*at != '%') {
      at = end;  // the zero byte that ends the text
      break;
    }
    // A "%" and the (up to) two bytes after it form one escape.
    std::size_t after = std::min<std::size_t>(end - at - 1, 2);
    if (stop_at_zero && after >= 1 && at[1] == '\0') after = 0;
    if (stop_at_zero && after == 2 && at[2] == '\0') after = 1;
    if (after < 2) {
      // The text ends within it: keep the percent sign, never read past.
      *out++ = '%';
      at = end;
      break;
    }
    const int high = hex_value(at[1]);
    const int low = high < 0 ? -1 : hex_value(at[2]);
    if (high >= 0 && low >= 0) {
      // An escape of the byte 0 adds nothing: a text holds no zero byte.
      const char decoded = static_cast<char>(high * 16 + low);
      if (decoded != '\0') *out++ = decoded;
    } else {
      // Not an escape after all: keep the percent sign so the reader still sees
      // one; the bytes it swallowed are what it stood in front of.
      *out++ = '%';
    }
    at += 3;
  }
  return static_cast<std::size_t>(out - first);
}

}  // namespace

std::string url_decode(const std::string& text, bool from_utf8) {
  // Decoding never lengthens a text.
  std::string out(text.size(), '\0');
  const char* at = text.data();
  if (!text.empty()) {
    out.resize(decode_into(at, text.data() + text.size(), &out[0], out.size(), false));
  }
  return from_utf8 ? utf8_to_gbk(out) : out;
}

std::string page_text(const Bytes& body) {
  if (body.empty()) return {};
  const char* at = reinterpret_cast<const char*>(body.data());
  const char* const end = at + body.size();
  // Decoded a piece at a time straight into the conversion, so that beside the
  // body only the page text itself and a few kilobytes are ever alive. The
  // text ends at the body's first zero byte.
  Utf8ToGbk gbk(body.size());
  while (at < end) {
    gbk.commit(decode_into(at, end, gbk.room(), gbk.room_size(), true));
  }
  return gbk.finish();
}
