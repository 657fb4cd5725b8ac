/*
 * Removes repeated pieces from a text, split either at a delimiter or into characters, keeping
 * each piece at its first place and using a linear lookup over the pieces kept so far.
 */
#include "toolkit/joined_text.h"

#include "platform/text.h"

std::string dedupe_joined_text(const std::string& text,
                               const std::optional<std::string>& delimiter) {
  std::vector<std::string> pieces;
  if (delimiter) {
    pieces = txt::split(text, *delimiter);
  } else {
    split_characters(text, pieces);
  }
  const std::string joint = delimiter.value_or("");

  std::vector<std::string> seen;
  std::string out;
  for (const auto& piece : pieces) {
    // Each piece is compared with every piece kept before it, so the work grows with the number of
    // pieces times the number of distinct ones.
    if (text_array_find(seen, piece) != -1) continue;
    seen.push_back(piece);
    out += piece;
    out += joint;
  }
  // Cut the delimiter after the last piece; nothing was appended to an empty
  // output, so there is nothing to cut there either.
  if (!out.empty()) out.resize(out.size() - joint.size());
  return out;
}

int split_characters(const std::string& text, std::vector<std::string>& pieces) {
  pieces.clear();
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    // The last byte stands alone even when it is above 0x80, so substr never reaches past the end;
    // "\xB0\xA1x" gives two pieces.
    if (i + 1 == n) {
      len = 1;
    } else if (b > 0x80) {
      len = 2;
    } else if (b == '\r' && text[i + 1] == '\n') {
      len = 2;
    }
    pieces.push_back(text.substr(i, len));
    i += len;
  }
  return static_cast<int>(pieces.size());
}

int text_array_find(const std::vector<std::string>& items, const std::string& item) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    // i + 1 turns the index into a 1-based position.
    if (items[i] == item) return static_cast<int>(i + 1);
  }
  return -1;
}
