// libpng's simplified interface reports errors by its return value (it keeps
// its own setjmp inside the library), so the PNG side is ordinary C++.
// libjpeg reports errors through a callback that must not return; ours
// longjmps back into jpeg_decode_raw, which therefore holds only plain C data
// and malloc'd buffers: a longjmp would skip any destructor in that frame.
#include "platform/kit/picture.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <png.h>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace kit {
namespace {

bool sane_size(unsigned long width, unsigned long height) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide;
}

// libpng frees the image's internals on a failed begin and on any finish;
// freeing again is harmless, and this covers every other way out.
struct PngImage {
  png_image image;
  PngImage() {
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;
};

struct JpegErrors {
  jpeg_error_mgr pub;  // first, so cinfo->err converts back to JpegErrors
  std::jmp_buf jump;
};

void jpeg_fail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// Warnings mean libjpeg patched over damage (a premature end, corrupt
// entropy data); such a picture is not drawn at all.
void jpeg_message(j_common_ptr cinfo, int level) {
  if (level < 0) jpeg_fail(cinfo);
}

void jpeg_progress(j_common_ptr cinfo) {
  if (cinfo->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans)
    jpeg_fail(cinfo);
}

// Decodes into a malloc'd BGRA buffer (nullptr on failure). No C++ objects
// with destructors in this frame: the error path arrives by longjmp.
unsigned char* jpeg_decode_raw(const unsigned char* data, unsigned long size,
                               int* width, int* height) {
  jpeg_decompress_struct cinfo;
  JpegErrors errors;
  jpeg_progress_mgr progress;
  unsigned char* volatile pixels = nullptr;
  unsigned char* volatile row = nullptr;

  std::memset(&cinfo, 0, sizeof cinfo);
  std::memset(&progress, 0, sizeof progress);
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = jpeg_fail;
  errors.pub.emit_message = jpeg_message;
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&cinfo);  // safe on a zeroed or half-built struct
    std::free(pixels);
    std::free(row);
    return nullptr;
  }
  jpeg_create_decompress(&cinfo);
  progress.progress_monitor = jpeg_progress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  if (!sane_size(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  cinfo.out_color_space = JCS_RGB;  // CMYK and other exotic spaces fail here
  jpeg_start_decompress(&cinfo);
  const unsigned w = cinfo.output_width, h = cinfo.output_height;
  if (cinfo.output_components != 3 || !sane_size(w, h)) {
    jpeg_destroy_decompress(&cinfo);
    return nullptr;
  }
  row = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(w) * 3));
  pixels = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(w) * h * 4));
  if (!row || !pixels) jpeg_fail(reinterpret_cast<j_common_ptr>(&cinfo));
  while (cinfo.output_scanline < h) {
    JSAMPROW rows[1] = {row};
    const unsigned y = cinfo.output_scanline;
    if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) jpeg_fail(reinterpret_cast<j_common_ptr>(&cinfo));
    unsigned char* out = pixels + static_cast<size_t>(y) * w * 4;
    for (unsigned x = 0; x < w; ++x) {
      out[4 * x + 0] = row[3 * x + 2];
      out[4 * x + 1] = row[3 * x + 1];
      out[4 * x + 2] = row[3 * x + 0];
      out[4 * x + 3] = 255;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::free(row);
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return pixels;
}

// IHDR is always the first chunk (libpng has checked that by the time this
// is asked); its last byte is the interlace method.
bool png_interlaced(const std::uint8_t* data, std::size_t size) {
  return size > 28 && data[28] != 0;
}

// Linear light in 16 bits to the 8-bit sRGB values libpng itself gives: its
// 8-bit output uses a plain power law of 1/2.2.
const std::uint8_t* linear_to_srgb() {
  static const std::vector<std::uint8_t> table = [] {
    std::vector<std::uint8_t> t(65536);
    for (std::size_t i = 0; i < t.size(); ++i)
      t[i] = static_cast<std::uint8_t>(std::lround(255.0 * std::pow(i / 65535.0, 1 / 2.2)));
    return t;
  }();
  return table.data();
}

// libpng's 8-bit reading of a 16-bit interlaced file, as patched for its
// security fixes, copies one scratch row over every row of every pass and so
// gives rows of stale pixels. Such a file is read as 16-bit linear light with
// associated alpha instead, which keeps to libpng's ordinary interlaced path,
// and narrowed here to straight-alpha 8-bit sRGB in B, G, R, A order.
bool read_png_via_linear(png_image& image, std::vector<std::uint8_t>& bgra) {
  image.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
  std::vector<std::uint16_t> linear(PNG_IMAGE_SIZE(image) / 2);
  if (!png_image_finish_read(&image, nullptr, linear.data(), 0, nullptr)) return false;
  const std::uint8_t* srgb = linear_to_srgb();
  bgra.resize(linear.size());
  for (std::size_t i = 0; i < linear.size(); i += 4) {
    const std::uint32_t a = linear[i + 3];
    std::uint8_t* out = &bgra[i];
    if (a == 0) {
      out[0] = out[1] = out[2] = out[3] = 0;
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t straight = (linear[i + c] * 65535u + a / 2) / a;
      out[2 - c] = srgb[straight > 65535 ? 65535 : straight];
    }
    out[3] = static_cast<std::uint8_t>((a * 255 + 32767) / 65535);
  }
  return true;
}

}  // namespace

Picture decode_png(const std::uint8_t* data, std::size_t size) {
  if (!data || size == 0) return {};
  PngImage png;
  if (!png_image_begin_read_from_memory(&png.image, data, size)) return {};
  if (!sane_size(png.image.width, png.image.height)) return {};
  Picture picture;
  try {
    if ((png.image.format & PNG_FORMAT_FLAG_LINEAR) != 0 && png_interlaced(data, size)) {
      if (!read_png_via_linear(png.image, picture.bgra)) return {};
    } else {
      png.image.format = PNG_FORMAT_BGRA;
      picture.bgra.resize(static_cast<std::size_t>(png.image.width) * png.image.height * 4);
      if (!png_image_finish_read(&png.image, nullptr, picture.bgra.data(), 0, nullptr)) return {};
    }
  } catch (const std::bad_alloc&) {
    return {};
  }
  picture.width = static_cast<int>(png.image.width);
  picture.height = static_cast<int>(png.image.height);
  return picture;
}

Picture decode_jpeg(const std::uint8_t* data, std::size_t size) {
  if (!data || size == 0 || size > 0xFFFFFFFFul) return {};
  int width = 0, height = 0;
  unsigned char* raw = jpeg_decode_raw(data, static_cast<unsigned long>(size), &width, &height);
  if (!raw) return {};
  Picture picture;
  try {
    picture.bgra.assign(raw, raw + static_cast<std::size_t>(width) * height * 4);
    picture.width = width;
    picture.height = height;
  } catch (const std::bad_alloc&) {
    picture = {};
  }
  std::free(raw);
  return picture;
}

Picture decode_picture(const Bytes& bytes) {
  static const std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0)
    return decode_png(bytes.data(), bytes.size());
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
    return decode_jpeg(bytes.data(), bytes.size());
  return {};
}

}  // namespace kit
