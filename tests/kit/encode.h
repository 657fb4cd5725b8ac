// Test pictures made on the spot with the libraries' own encoders, so every
// pixel a decoding test expects is known.
#pragma once
#include <cstdint>
#include <string>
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

// A colour JPEG with more choices, for the shapes a server might send.
struct JpegOptions {
  JpegScans scans = JpegScans::kBaseline;
  bool grey = false;             // one component
  bool subsampled = false;       // 4:2:0 chroma
  bool arithmetic = false;       // arithmetic coding instead of Huffman
  int restart_rows = 0;          // a restart marker every this many MCU rows
  bool dc_only = false;          // progressive, with the DC scans alone
  int quality = 100;
};
Bytes encode_jpeg(int w, int h, const std::vector<Rgba>& pixels, const JpegOptions& options);

// PNGs written chunk by chunk, so that any layout the format allows (and any
// damage it does not) can be made.
struct PngChunk {
  std::string type;  // four letters
  Bytes data;
};

// Samples of a PNG in file order: per pixel its channels (grey, grey+alpha,
// RGB, RGBA, or a palette index), each at the file's bit depth.
struct RawPng {
  std::uint32_t width = 0, height = 0;
  std::uint8_t bit_depth = 8;
  std::uint8_t colour_type = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
  bool interlaced = false;       // Adam7
  std::vector<std::uint16_t> samples;
  std::vector<PngChunk> before_data;  // PLTE, tRNS, gAMA, ...: between IHDR and IDAT
  std::vector<PngChunk> after_data;   // between IDAT and IEND
};

int png_channels(std::uint8_t colour_type);
// The rows (each with filter byte 0), pass by pass for an interlaced image,
// as they are compressed into IDAT.
Bytes png_rows(const RawPng& png);
// The whole file: signature, IHDR, before_data, one IDAT, after_data, IEND.
std::vector<PngChunk> png_chunk_list(const RawPng& png);
// Chunks to a file (length, type, data, CRC each) and back; the split stops
// at the first chunk that does not fit.
Bytes join_png(const std::vector<PngChunk>& chunks);
std::vector<PngChunk> split_png(const Bytes& png);
Bytes zlib_compress(const Bytes& raw);
Bytes be32(std::uint32_t v);

// Rewrites a PNG's IHDR size (and its CRC) or a JPEG's frame size in place.
void set_png_size(Bytes& png, std::uint32_t w, std::uint32_t h);
void set_jpeg_size(Bytes& jpeg, std::uint16_t w, std::uint16_t h);

}  // namespace kit_test
