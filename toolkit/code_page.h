// Code-page conversions through UTF-16, as Windows does them.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

constexpr unsigned kCodePageUtf8 = 65001;
constexpr unsigned kCodePageGbk = 936;
constexpr unsigned kCodePageAnsi = 0;

// The text read in code_page, as UTF-16 code units (two bytes each, low byte
// first) ending with one zero unit; empty when Windows cannot size it.
Bytes multibyte_to_wide(const std::string& text, unsigned code_page = kCodePageUtf8);

// UTF-16 units (up to the first zero unit) written in code_page; empty when
// Windows cannot size it.
std::string wide_to_multibyte(const Bytes& wide, unsigned code_page = kCodePageAnsi);

// UTF-8 text (up to its first zero byte) written in GBK. Bytes that are not
// UTF-8 and characters GBK lacks come out as Windows substitutes them.
std::string utf8_to_gbk(const std::string& text);

// The same conversion, fed a piece at a time: a whole page never has a UTF-16
// copy of its full length, only one of a few kilobytes. The result is byte for
// byte what converting all the bytes in one go gives.
//
// Windows' and Wine's UTF-8 readers differ in how much of a broken sequence
// they take for one bad character, and Wine takes everything up to the end of
// its input when a lead byte announces more bytes than are left. So the bytes
// are cut only where no sequence that begins before the cut could reach past
// it, and the last piece is read with its terminating zero, as a whole text
// would be.
class Utf8ToGbk {
 public:
  static constexpr std::size_t kPiece = 2048;

  // `expected_size`: about how many UTF-8 bytes will come. The result reserves
  // that much at once; GBK takes no more bytes than UTF-8 for the same text,
  // so it need not grow. `piece`: how many bytes are converted at a time.
  explicit Utf8ToGbk(std::size_t expected_size, std::size_t piece = kPiece);

  // Where the next bytes go, and how many fit (always some).
  char* room();
  std::size_t room_size() const;
  // `count` bytes were written into room(): converts what can be cut off now.
  void commit(std::size_t count);
  // Converts the rest as the end of the text and hands over the result (once).
  // Empty when Windows refused any part, as the whole conversion gives
  // nothing when it cannot size its text.
  std::string finish();

 private:
  std::size_t last_cut(std::size_t from, std::size_t to) const;
  void convert(std::size_t size, bool as_end);

  std::vector<char> pending_;  // bytes not yet converted, and room for more
  std::size_t have_ = 0;
  std::size_t examined_ = 0;   // positions up to here are no place for a cut
  std::vector<wchar_t> wide_;
  std::vector<char> gbk_;
  std::string out_;
  bool failed_ = false;
};
