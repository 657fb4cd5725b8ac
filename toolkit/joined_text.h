// General routines over delimited texts and text arrays that the cookie merge
// stands on. A text array is a std::vector<std::string>, its
// positions counted from 1 where a routine returns one.
#pragma once
#include <optional>
#include <string>
#include <vector>

// Each distinct piece of `text` once, at its first place, joined by the same
// delimiter. With a delimiter the pieces are `text` split at it (a given empty
// delimiter returns the text unchanged); without one (std::nullopt, which is
// not the same as "") the pieces are the characters of split_characters,
// joined by nothing.
std::string dedupe_joined_text(const std::string& text,
                               const std::optional<std::string>& delimiter = std::nullopt);

// Replaces `pieces` with the characters of `text`: a byte above 0x80 with the
// byte after it, a CR LF pair, or one byte (0x80, a lone CR, the last byte,
// any other byte). Returns the number of pieces.
int split_characters(const std::string& text, std::vector<std::string>& pieces);

// The 1-based position of the first element equal to `item`, byte for byte,
// or -1 (also for an empty array).
int text_array_find(const std::vector<std::string>& items, const std::string& item);
