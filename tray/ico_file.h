// Finding one image in the bytes of an .ico file (TrayIcon_icon_from_ico).
// Plain logic, no <windows.h>.
//
// It reads the 16-byte directory entry at 6 + 16 x index and looks at neither
// the file header nor the entry count. Bytes too short for the entry or for
// the image the entry points to find nothing, and no byte outside
// [data, data + size) is ever read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tray {

// One directory entry, read little-endian.
struct IcoEntry {
  std::uint8_t width = 0;        // 0 to 255, unconverted (0 stands for 256)
  std::uint8_t height = 0;
  std::uint8_t colour_count = 0;
  std::uint8_t reserved = 0;
  std::uint16_t planes = 0;
  std::uint16_t bits_per_pixel = 0;
  std::uint32_t image_size = 0;  // bytes
  std::uint32_t image_offset = 0;  // from the start of the file
};

constexpr std::size_t kIcoHeaderSize = 6;
constexpr std::size_t kIcoEntrySize = 16;

// The entry at `index`, or nothing when the bytes end before it (a negative
// index included).
std::optional<IcoEntry> read_ico_entry(const std::uint8_t* data, std::size_t size,
                                       std::int32_t index);

// True when the entry's image lies wholly within the bytes and is not empty.
bool ico_image_fits(const IcoEntry& entry, std::size_t size);

}  // namespace tray
