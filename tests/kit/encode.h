// Test pictures made on the spot with the libraries' own encoders, so every
// pixel a decoding test expects is known.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace kit_test {

struct Rgba {
  std::uint8_t r, g, b, a;
};

// A PNG of w x h pixels given row by row, top first.
Bytes encode_png(int w, int h, const std::vector<Rgba>& pixels);
// A PNG of one colour.
Bytes solid_png(int w, int h, Rgba colour);

enum class JpegScans { kBaseline, kProgressive, kManyScans };

// A colour JPEG at quality 100 without chroma subsampling. kManyScans makes a
// legal progressive file with 380 scans (one coefficient per scan, each in
// two steps).
Bytes encode_jpeg(int w, int h, const std::vector<Rgba>& pixels, JpegScans scans = JpegScans::kBaseline);
Bytes solid_jpeg(int w, int h, Rgba colour);

// Rewrites a PNG's IHDR size (and its CRC) or a JPEG's frame size in place.
void set_png_size(Bytes& png, std::uint32_t w, std::uint32_t h);
void set_jpeg_size(Bytes& jpeg, std::uint16_t w, std::uint16_t h);

}  // namespace kit_test
