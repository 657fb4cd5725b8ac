// The runtime's text operations on GBK text.
//
// A text is a std::string of GBK bytes. Positions are 1-based byte positions.
// Searches step one character at a time: a byte of 0x80 or above and the byte
// after it form one character, so nothing is ever found starting on the second
// byte of a double-byte character. Comparisons are byte for byte unless a
// routine folds ASCII letters. Spaces are 0x20 and the full-width 0xA1 0xA1.
// No <windows.h> here: these routines are plain logic.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace txt {

// True for a byte that begins a double-byte GBK character.
inline bool is_lead_byte(unsigned char b) { return b >= 0x80; }

// Length in bytes of the character that begins at 0-based index i (1 or 2;
// a lead byte at the very end counts as 1).
std::size_t char_len(const std::string& text, std::size_t i);

// First occurrence of `what` at or after `start` (below 1 means 1), or -1.
// An empty `what` is found at start when the text from start on is not empty.
int find(const std::string& text, const std::string& what, int start = 1,
         bool ignore_case = false);

// Last occurrence lying wholly within the first start - 1 bytes, or -1.
// Without start the whole text is searched.
int find_last(const std::string& text, const std::string& what,
              std::optional<int> start = std::nullopt, bool ignore_case = false);

// First or last n bytes; the whole text when n is larger, empty when n < 1.
std::string left(const std::string& text, int n);
std::string right(const std::string& text, int n);
// n bytes from start (fewer at the end); empty when start lies outside the
// text or n < 1.
std::string mid(const std::string& text, int start, int n);

// Pieces between separators, in order: an empty piece between two separators
// in a row is kept, the piece after the last separator only when not empty,
// no piece for an empty text, the whole text for an empty separator.
std::vector<std::string> split(const std::string& text, const std::string& separator);

// Every occurrence, left to right, without overlap.
std::string replace_all(const std::string& text, const std::string& what,
                        const std::string& with);

// ASCII letters only; both bytes of a double-byte character stay.
std::string to_lower(const std::string& text);
std::string to_upper(const std::string& text);

// Spaces (0x20 and 0xA1 0xA1) dropped at both ends / everywhere.
std::string trim(const std::string& text);
std::string remove_spaces(const std::string& text);

// Full-width forms of ASCII (0xA3 0xA1..0xFE) become their ASCII bytes and the
// full-width space becomes 0x20; everything else stays.
std::string fold_full_width(const std::string& text);

// Text to integer: leading white space skipped, optional sign, decimal digits
// up to the first other character (full-width digits count); no digit gives 0.
// Values beyond 32 bits saturate.
std::int32_t to_int(const std::string& text);

// Text to number the way atof reads a decimal number: leading white space,
// an optional sign, digits with an optional point and exponent, read up to the
// first character that does not fit; full-width forms read as ASCII. A text
// that does not begin with a decimal number gives 0, so hexadecimal ("0x10"
// reads as the 0 before the x), infinities and NaN are no numbers here.
double to_number(const std::string& text);

// Truncates toward zero into 32 bits; out of range saturates, NaN gives 0.
std::int32_t truncate_to_int(double value);

// Value-to-text: decimal digits with a minus sign, no grouping; "真"/"假".
std::string from_int(long long value);
std::string from_bool(bool value);

// A one-byte text from a byte value (0 gives the empty text).
std::string from_char_code(int code);

}  // namespace txt
