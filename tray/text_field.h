// Copying a text into one of the record's fixed text fields.
// Plain logic, no <windows.h>.
#pragma once
#include <cstddef>
#include <string>

namespace tray {

// Puts `text` at the start of the `width`-byte field with its terminating zero.
// The cut counts bytes: a text shorter than the field goes whole, a longer one
// keeps its first width - 1 bytes, even when that splits a double-byte GBK
// character (its first byte stays as the last one). The rest of the field is
// zero, so an emptied field is all zero bytes and no stale text is ever sent.
void copy_text_field(char* field, std::size_t width, const std::string& text);

}  // namespace tray
