#include "toolkit/code_page.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace {

// How many continuation bytes a UTF-8 lead byte announces, as both readers
// count them; 0 for every other byte.
std::size_t announced(unsigned char b) {
  if (b >= 0xC2 && b <= 0xDF) return 1;
  if (b >= 0xE0 && b <= 0xEF) return 2;
  if (b >= 0xF0 && b <= 0xF4) return 3;
  return 0;
}

// True when bytes may be cut before index `at`: no lead byte among the three
// before it announces a sequence that would reach `at`.
bool cut_fits(const char* data, std::size_t at) {
  for (std::size_t t = at > 3 ? at - 3 : 0; t < at; ++t) {
    if (announced(static_cast<unsigned char>(data[t])) > at - 1 - t) return false;
  }
  return true;
}

}  // namespace

Bytes multibyte_to_wide(const std::string& text, unsigned code_page) {
  int units = MultiByteToWideChar(code_page, 0, text.c_str(), -1, nullptr, 0);
  if (units <= 0) return {};
  Bytes wide(static_cast<std::size_t>(units) * 2, 0);
  MultiByteToWideChar(code_page, 0, text.c_str(), -1, reinterpret_cast<wchar_t*>(wide.data()),
                      units);
  return wide;
}

std::string wide_to_multibyte(const Bytes& wide, unsigned code_page) {
  // Count the units up to the first zero unit ourselves, so that an array
  // without one is never read past its end.
  std::size_t units = 0;
  while (units * 2 + 1 < wide.size() && (wide[units * 2] != 0 || wide[units * 2 + 1] != 0)) ++units;
  if (units == 0) return {};
  std::wstring source(units, L'\0');
  std::memcpy(&source[0], wide.data(), units * 2);

  int n = WideCharToMultiByte(code_page, 0, source.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(code_page, 0, source.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string utf8_to_gbk(const std::string& text) {
  const void* zero = std::memchr(text.data(), 0, text.size());
  const std::size_t size =
      zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - text.data()) : text.size();
  Utf8ToGbk gbk(size);
  for (std::size_t at = 0; at < size;) {
    const std::size_t count = std::min(gbk.room_size(), size - at);
    std::memcpy(gbk.room(), text.data() + at, count);
    gbk.commit(count);
    at += count;
  }
  return gbk.finish();
}

Utf8ToGbk::Utf8ToGbk(std::size_t expected_size, std::size_t piece)
    : pending_(std::max<std::size_t>(piece, 4) + 1) {
  // A UTF-8 byte never makes more than one UTF-16 unit, and GBK writes a unit
  // in at most two bytes.
  wide_.resize(pending_.size());
  gbk_.resize(2 * pending_.size());
  out_.reserve(expected_size);
}

char* Utf8ToGbk::room() { return pending_.data() + have_; }

// One byte is always kept back, for the zero the last piece is read with.
std::size_t Utf8ToGbk::room_size() const { return pending_.size() - have_ - 1; }

void Utf8ToGbk::commit(std::size_t count) {
  have_ += count;
  const std::size_t cut = last_cut(examined_, have_);
  examined_ = have_;
  if (cut > 0) {
    convert(cut, false);
    std::memmove(pending_.data(), pending_.data() + cut, have_ - cut);
    have_ -= cut;
    examined_ -= cut;
  }
  // What is left after a cut is a few bytes at most, unless the bytes give no
  // place to cut at all; then they wait for more, in a larger buffer.
  if (room_size() == 0) {
    pending_.resize(2 * pending_.size());
    wide_.resize(pending_.size());
    gbk_.resize(2 * pending_.size());
  }
}

std::string Utf8ToGbk::finish() {
  pending_[have_] = '\0';
  convert(have_, true);
  have_ = examined_ = 0;
  if (failed_) return {};
  return std::move(out_);
}

// The last place after `from` and up to `to` where the pending bytes may be
// cut, or 0. Places up to `from` were looked at before and did not fit, and
// a place's fit depends only on the three bytes before it, so each is looked
// at once.
std::size_t Utf8ToGbk::last_cut(std::size_t from, std::size_t to) const {
  for (std::size_t at = to; at > from; --at) {
    if (cut_fits(pending_.data(), at)) return at;
  }
  return 0;
}

void Utf8ToGbk::convert(std::size_t size, bool as_end) {
  if (failed_) return;
  // The end of the text is read with its zero, as a zero-terminated text is:
  // a broken sequence at the very end then comes out as it would in one go.
  const int length = static_cast<int>(size + (as_end ? 1 : 0));
  if (length == 0) return;
  int units = MultiByteToWideChar(CP_UTF8, 0, pending_.data(), length, wide_.data(), length);
  if (units <= 0) {
    failed_ = true;
    return;
  }
  if (as_end && wide_[static_cast<std::size_t>(units) - 1] == L'\0') --units;
  if (units == 0) return;
  const int written = WideCharToMultiByte(kCodePageGbk, 0, wide_.data(), units, gbk_.data(),
                                          static_cast<int>(gbk_.size()), nullptr, nullptr);
  if (written <= 0) {
    failed_ = true;
    return;
  }
  out_.append(gbk_.data(), static_cast<std::size_t>(written));
}
