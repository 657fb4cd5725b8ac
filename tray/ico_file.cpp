/*
 * Reads one .ico directory entry field by field in little-endian order, and checks separately that
 * the image it names lies within the buffer.
 */
#include "tray/ico_file.h"

namespace tray {
namespace {

std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

std::optional<IcoEntry> read_ico_entry(const std::uint8_t* data, std::size_t size,
                                       std::int32_t index) {
  if (index < 0 || data == nullptr) return std::nullopt;
  // 64-bit arithmetic: 6 + 16 x INT32_MAX does not fit a 32-bit size_t.
  const std::uint64_t start = kIcoHeaderSize + std::uint64_t{kIcoEntrySize} * index;
  // The whole entry must fit: index 0 needs at least 22 bytes (6 + 16), index 1 at least 38.
  if (start + kIcoEntrySize > size) return std::nullopt;
  const std::uint8_t* p = data + start;
  IcoEntry e;
  e.width = p[0];
  e.height = p[1];
  e.colour_count = p[2];
  e.reserved = p[3];
  e.planes = le16(p + 4);
  e.bits_per_pixel = le16(p + 6);
  e.image_size = le32(p + 8);
  e.image_offset = le32(p + 12);
  return e;
}

bool ico_image_fits(const IcoEntry& entry, std::size_t size) {
  // A zero-size image is refused; widening the offset keeps an offset near 2^32 plus the size from
  // wrapping below `size` and passing.
  return entry.image_size != 0 &&
         std::uint64_t{entry.image_offset} + entry.image_size <= size;
}

}  // namespace tray
