/*
 * Builds test images in memory. encode_png and encode_jpeg run libpng's simplified writer and
 * libjpeg's compressor on a list of RGBA pixels, while the RawPng path assembles a PNG by hand. On
 * that path, png_rows packs the samples into filtered rows (pass by pass when Adam7 interlaced)
 * and zlib_compress turns them into one IDAT. png_chunk_list wraps that IDAT with IHDR, the
 * caller's extra chunks and IEND, and join_png adds the signature, lengths and CRCs. split_png
 * reverses join_png so a test can edit chunks, and the set_*_size helpers patch the dimensions of
 * finished files; failures throw std::runtime_error.
 */
#include "encode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <png.h>
#include <jpeglib.h>
#include <zlib.h>

namespace kit_test {

Bytes encode_png(int w, int h, const std::vector<Rgba>& pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(w);
  image.height = static_cast<png_uint_32>(h);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer the call only reports the needed size. The second call writes into a buffer
  // of that size, and resize keeps just the bytes written. Row stride 0 lets libpng assume w * 4
  // bytes per row, so pixels must hold w * h entries.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error("png size");
  Bytes out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr))
    throw std::runtime_error("png write");
  out.resize(size);
  return out;
}

Bytes solid_png(int w, int h, Rgba colour) {
  return encode_png(w, h, std::vector<Rgba>(static_cast<std::size_t>(w) * h, colour));
}

Bytes encode_jpeg(int w, int h, const std::vector<Rgba>& pixels, JpegScans scans) {
  JpegOptions options;
  options.scans = scans;
  return encode_jpeg(w, h, pixels, options);
}

Bytes encode_jpeg(int w, int h, const std::vector<Rgba>& pixels, const JpegOptions& options) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);  // a fault in a test encoder may end the run
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  // Colour space and component count must be set before jpeg_set_defaults, which picks its
  // defaults from them; quality, sampling and scans are then changed on top of those defaults.
  cinfo.input_components = options.grey ? 1 : 3;
  cinfo.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  // Setting every component to 1x1 sampling undoes the chroma subsampling the defaults choose;
  // subsampled keeps the defaults.
  if (!options.subsampled) {
    for (int c = 0; c < cinfo.num_components; ++c)
      cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
  }
  cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
  cinfo.restart_in_rows = options.restart_rows;
  std::vector<jpeg_scan_info> script;
  const int n = cinfo.num_components;
  // dc_only makes one scan over all components with coefficient 0 alone, at full precision. The
  // component list names three, but only the first n count, so a grey image uses component 0.
  if (options.dc_only) {
    jpeg_scan_info dc = {n, {0, 1, 2, 0}, 0, 0, 0, 0};
    script.push_back(dc);
  } else if (options.scans == JpegScans::kProgressive) {
    jpeg_simple_progression(&cinfo);
  } else if (options.scans == JpegScans::kManyScans) {
    script.push_back({n, {0, 1, 2, 0}, 0, 0, 0, 1});
    script.push_back({n, {0, 1, 2, 0}, 0, 0, 1, 0});
    for (int c = 0; c < n; ++c) {
      for (int k = 1; k < 64; ++k) {
        script.push_back({1, {c, 0, 0, 0}, k, k, 0, 1});
        script.push_back({1, {c, 0, 0, 0}, k, k, 1, 0});
      }
    }
  }
  // A custom script is set only when one was built: jpeg_simple_progression has already set its
  // own, and baseline keeps the single default scan. The script vector must live until compression
  // ends, which it does as a local.
  if (!script.empty()) {
    cinfo.scan_info = script.data();
    cinfo.num_scans = static_cast<int>(script.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  // Sized for three bytes per pixel; a grey image fills only the first w bytes, taking each
  // pixel's green value.
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int x = 0; x < w; ++x) {
      const Rgba& p = pixels[static_cast<std::size_t>(cinfo.next_scanline) * w + x];
      if (options.grey) {
        row[x] = p.g;
        continue;
      }
      row[3 * x] = p.r;
      row[3 * x + 1] = p.g;
      row[3 * x + 2] = p.b;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The bytes are copied out before the compressor is destroyed; the buffer from jpeg_mem_dest is
  // then released on its own with free.
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

Bytes solid_jpeg(int w, int h, Rgba colour) {
  return encode_jpeg(w, h, std::vector<Rgba>(static_cast<std::size_t>(w) * h, colour));
}

namespace {
void put_be32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}
}  // namespace

// For 0x01020304 this gives the bytes 01 02 03 04, the byte order PNG uses.
Bytes be32(std::uint32_t v) {
  Bytes b(4);
  put_be32(b.data(), v);
  return b;
}

// Samples per pixel for each PNG colour type; a palette image stores one index per pixel. Any
// other type throws.
int png_channels(std::uint8_t colour_type) {
  switch (colour_type) {
    case 0: case 3: return 1;
    case 4: return 2;
    case 2: return 3;
    case 6: return 4;
  }
  throw std::runtime_error("colour type");
}

namespace {

// Appends one row of the given pixels, packed at the file's bit depth.
void put_row(const RawPng& png, Bytes& out, std::uint32_t y, std::uint32_t x0, std::uint32_t dx) {
  const int channels = png_channels(png.colour_type);
  // Filter type 0 leaves the row's bytes as they are, so the compressed data is exactly these
  // samples.
  out.push_back(0);  // filter: none
  unsigned bits = 0, acc = 0;
  for (std::uint32_t x = x0; x < png.width; x += dx) {
    for (int c = 0; c < channels; ++c) {
      const std::uint16_t v = png.samples[(static_cast<std::size_t>(y) * png.width + x) * channels + c];
      if (png.bit_depth == 16) {
        out.push_back(static_cast<std::uint8_t>(v >> 8));
        out.push_back(static_cast<std::uint8_t>(v));
      } else if (png.bit_depth == 8) {
        out.push_back(static_cast<std::uint8_t>(v));
      } else {
        // Depths below 8 pack samples most significant bits first: at depth 2 the values 1, 2, 3,
        // 0 become 0b01101100. Each value is masked to its depth, and a byte is written each time
        // 8 bits have gathered.
        acc = (acc << png.bit_depth) | (v & ((1u << png.bit_depth) - 1));
        bits += png.bit_depth;
        if (bits == 8) {
          out.push_back(static_cast<std::uint8_t>(acc));
          bits = acc = 0;
        }
      }
    }
  }
  // A row that ends mid-byte is padded with zero bits on the right; three 2-bit samples 3, 3, 3
  // give 0b11111100. Each row therefore starts on a fresh byte.
  if (bits > 0) out.push_back(static_cast<std::uint8_t>(acc << (8 - bits)));
}

}  // namespace

Bytes png_rows(const RawPng& png) {
  Bytes out;
  if (!png.interlaced) {
    for (std::uint32_t y = 0; y < png.height; ++y) put_row(png, out, y, 0, 1);
    return out;
  }
  // Adam7: each pass is a smaller image of every dx-th pixel of every dy-th
  // row; a pass with no pixels has no rows at all.
  static const std::uint32_t x0[] = {0, 4, 0, 2, 0, 1, 0}, y0[] = {0, 0, 4, 0, 2, 0, 1},
                             dx[] = {8, 8, 4, 4, 2, 2, 1}, dy[] = {8, 8, 8, 4, 4, 2, 2};
  for (int pass = 0; pass < 7; ++pass) {
    // A pass whose first column lies outside the width has no pixels and gets no rows, and the
    // loop gives no rows to a pass whose first row lies outside the height. For a 1x1 image only
    // pass 0 yields a row.
    if (png.width <= x0[pass]) continue;
    for (std::uint32_t y = y0[pass]; y < png.height; y += dy[pass]) put_row(png, out, y, x0[pass], dx[pass]);
  }
  return out;
}

Bytes zlib_compress(const Bytes& raw) {
  // compressBound is the most output compress2 can need, so one call always fits; level 9 is the
  // strongest compression.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
    throw std::runtime_error("zlib");
  out.resize(size);
  return out;
}

std::vector<PngChunk> png_chunk_list(const RawPng& png) {
  Bytes ihdr = be32(png.width);
  const Bytes h = be32(png.height);
  ihdr.insert(ihdr.end(), h.begin(), h.end());
  // IHDR's 13 data bytes: width, height, bit depth, colour type, compression 0, filter 0 and the
  // interlace flag.
  ihdr.insert(ihdr.end(), {png.bit_depth, png.colour_type, 0, 0, static_cast<std::uint8_t>(png.interlaced)});
  std::vector<PngChunk> chunks = {{"IHDR", ihdr}};
  chunks.insert(chunks.end(), png.before_data.begin(), png.before_data.end());
  chunks.push_back({"IDAT", zlib_compress(png_rows(png))});
  chunks.insert(chunks.end(), png.after_data.begin(), png.after_data.end());
  chunks.push_back({"IEND", {}});
  return chunks;
}

Bytes join_png(const std::vector<PngChunk>& chunks) {
  Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (const PngChunk& c : chunks) {
    const Bytes length = be32(static_cast<std::uint32_t>(c.data.size()));
    out.insert(out.end(), length.begin(), length.end());
    const std::size_t typed_at = out.size();
    out.insert(out.end(), c.type.begin(), c.type.end());
    out.insert(out.end(), c.data.begin(), c.data.end());
    // The CRC covers the type and the data, from typed_at to the end, but not the length.
    const Bytes crc = be32(static_cast<std::uint32_t>(
        crc32(0, &out[typed_at], static_cast<uInt>(out.size() - typed_at))));
    out.insert(out.end(), crc.begin(), crc.end());
  }
  return out;
}

std::vector<PngChunk> split_png(const Bytes& png) {
  std::vector<PngChunk> chunks;
  // Chunks start after the 8-byte signature, and each takes 12 bytes beside its data (length,
  // type, CRC). CRCs are not checked.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = (std::size_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    // Comparing against a subtraction means a huge declared length cannot overflow the sum. A
    // chunk that runs past the end stops the split.
    if (length > png.size() - at - 12) break;
    chunks.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                      Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)});
    at += 12 + length;
  }
  return chunks;
}

void set_png_size(Bytes& png, std::uint32_t w, std::uint32_t h) {
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, ... CRC after 13 data bytes.
  put_be32(&png[16], w);
  put_be32(&png[20], h);
  // The CRC covers "IHDR" and its 13 data bytes, 17 bytes from offset 12, and is stored at offset
  // 29. The file must have IHDR as its first chunk.
  put_be32(&png[29], static_cast<std::uint32_t>(crc32(0, &png[12], 17)));
}

void set_jpeg_size(Bytes& jpeg, std::uint16_t w, std::uint16_t h) {
  // The search starts after the SOI marker. After FF C0 (baseline) or FF C2 (progressive), bytes
  // +2 and +3 hold the segment length and +4 the precision, followed by height and width as 16-bit
  // big-endian values. The test i + 9 < size keeps +8 in range. Other frame markers are not
  // matched, so such a file makes the call throw.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = static_cast<std::uint8_t>(h >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(h);
      jpeg[i + 7] = static_cast<std::uint8_t>(w >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(w);
      return;
    }
  }
  throw std::runtime_error("no frame header");
}

}  // namespace kit_test
