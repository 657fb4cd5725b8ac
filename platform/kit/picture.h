// Pictures held in memory (the skin's images, the avatar the forum serves),
// decoded with libpng and libjpeg. Bytes that are not a whole, sane PNG or
// JPEG give an empty picture: a picture box simply shows nothing for them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace kit {

// Top-down rows of 32-bit pixels in B, G, R, A byte order, alpha straight
// (not premultiplied). Empty when width or height is 0.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bgra;  // width * height * 4 bytes
  bool empty() const { return width <= 0 || height <= 0; }
};

// Nothing wider or taller is decoded: an avatar is a few hundred pixels, and
// the cap keeps a forged header from asking for gigabytes (libpng's own size
// macro wraps around in 32 bits long before its limits are reached).
constexpr int kMaxPictureSide = 4096;

// A progressive JPEG may legally hold thousands of scans, each a pass over
// the whole image; ordinary ones have about ten.
constexpr int kMaxJpegScans = 256;

// PNG or JPEG, told apart by their signatures.
Picture decode_picture(const Bytes& bytes);
Picture decode_png(const std::uint8_t* data, std::size_t size);
Picture decode_jpeg(const std::uint8_t* data, std::size_t size);

}  // namespace kit
