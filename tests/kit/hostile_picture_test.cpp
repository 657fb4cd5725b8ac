// Pictures as a hostile server would send them for the avatar: the PNG
// layouts that take libpng's rarer paths into 8-bit BGRA (16-bit, Adam7,
// palettes with transparency), damaged chunks, cut and oversized data, and
// JPEGs in every coding libjpeg-turbo reads. The decoder reads each one from
// bytes that end at a no-access page and, for PNGs, writes into a buffer that
// ends at one, so a step past either faults and ends the run; what it gives
// back is nothing or the right picture.
#include "platform/kit/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "encode.h"
#include "guarded_memory.h"

namespace {

using kit::Picture;
using kit_test::GuardedInput;
using kit_test::GuardAllocations;
using kit_test::PngChunk;
using kit_test::RawPng;
using kit_test::Rgba;

std::uint32_t read_be32(const Bytes& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

struct Decoded {
  Picture picture;
  bool output_guarded = false;
};

// Decodes the first `size` bytes of a PNG. Guarded are the output buffer
// when it has the size the file's header claims, which is when a decoder that
// trusts the header is most dangerous, and a buffer of 16-bit samples of that
// size that the decoder may read into first.
Decoded decode_png_guarded(const Bytes& file, std::size_t size) {
  std::size_t claimed = 0;
  if (file.size() >= 24) {
    const std::uint32_t w = read_be32(file, 16), h = read_be32(file, 20);
    if (w > 0 && h > 0 && w <= kit::kMaxPictureSide && h <= kit::kMaxPictureSide)
      claimed = std::size_t{w} * h * 4;
  }
  GuardedInput input(file, size);
  GuardAllocations output({claimed, claimed * 2});
  Decoded d;
  d.picture = kit::decode_png(input.data(), input.size());
  d.output_guarded = output.used(claimed);
  return d;
}

Decoded decode_png_guarded(const Bytes& file) { return decode_png_guarded(file, file.size()); }

Picture decode_jpeg_guarded(const Bytes& file, std::size_t size) {
  GuardedInput input(file, size);
  return kit::decode_jpeg(input.data(), input.size());
}

// A pixel against what it should be, its colour counted as drawn: weighted
// by its alpha, so a fully clear pixel's colour is free and a nearly clear
// one's may be coarse (16-bit files lose colour precision there on the way
// to 8 bits), while an opaque one must be within the tolerance.
bool same_pixel(const std::uint8_t* bgra, const Rgba& want, int tolerance) {
  if (bgra[3] != want.a) return false;
  const int got[] = {bgra[2], bgra[1], bgra[0]}, wanted[] = {want.r, want.g, want.b};
  for (int c = 0; c < 3; ++c)
    if (std::abs(got[c] - wanted[c]) * want.a > tolerance * 255) return false;
  return true;
}

// Every pixel; reports the first few differences only.
void expect_pixels(const Picture& p, std::uint32_t w, std::uint32_t h, const std::vector<Rgba>& want,
                   int tolerance, const std::string& what) {
  ASSERT_EQ(p.width, static_cast<int>(w)) << what;
  ASSERT_EQ(p.height, static_cast<int>(h)) << what;
  ASSERT_EQ(p.bgra.size(), std::size_t{w} * h * 4) << what;
  int wrong = 0;
  for (std::size_t i = 0; i < want.size() && wrong < 5; ++i) {
    const std::uint8_t* px = &p.bgra[i * 4];
    const Rgba& q = want[i];
    if (!same_pixel(px, q, tolerance)) {
      ++wrong;
      ADD_FAILURE() << what << ": pixel " << i % w << "," << i / w << " is BGRA " << int{px[0]} << ","
                    << int{px[1]} << "," << int{px[2]} << "," << int{px[3]} << ", wanted RGBA "
                    << int{q.r} << "," << int{q.g} << "," << int{q.b} << "," << int{q.a};
    }
  }
}

// ---------------------------------------------------------------------------
// PNG layouts

struct Layout {
  const char* name;
  std::uint32_t w, h;
  std::uint8_t depth, colour_type;
  bool interlaced;
  bool transparency;  // a tRNS chunk: palette alphas, or a colour key
};

const Layout kLayouts[] = {
    {"16-bit RGBA", 33, 17, 16, 6, false, false},
    {"16-bit RGBA, interlaced", 19, 11, 16, 6, true, false},
    {"16-bit RGB, interlaced", 11, 8, 16, 2, true, false},
    {"16-bit RGB with a colour key, interlaced", 9, 7, 16, 2, true, true},
    {"16-bit grey, interlaced", 9, 9, 16, 0, true, false},
    {"16-bit grey and alpha, interlaced", 7, 5, 16, 4, true, false},
    {"16-bit RGBA of one pixel, interlaced", 1, 1, 16, 6, true, false},
    {"8-bit RGBA, interlaced", 13, 11, 8, 6, true, false},
    {"8-bit palette with transparency, interlaced", 17, 9, 8, 3, true, true},
    {"4-bit palette with transparency", 15, 7, 4, 3, false, true},
    {"1-bit palette, interlaced", 10, 3, 1, 3, true, false},
    {"2-bit grey with a key, interlaced", 11, 6, 2, 0, true, true},
};

const Layout& layout(const std::string& name) {
  for (const Layout& l : kLayouts)
    if (name == l.name) return l;
  throw std::runtime_error("no layout " + name);
}

struct Sample {
  RawPng png;
  std::vector<Rgba> want;
};

std::uint8_t to_8(std::uint32_t v, int depth) {
  if (depth == 16) return static_cast<std::uint8_t>((v * 255 + 32767) / 65535);
  return static_cast<std::uint8_t>(v * 255 / ((1u << depth) - 1));
}

// A picture of the layout with random samples (16-bit ones random in both
// bytes, so a decoder that keeps the wrong byte shows), an sRGB chunk so
// that 16-bit samples are not taken as linear light, and the pixels the
// decoder should give for it.
Sample make_sample(const Layout& l) {
  Sample s;
  RawPng& png = s.png;
  png.width = l.w;
  png.height = l.h;
  png.bit_depth = l.depth;
  png.colour_type = l.colour_type;
  png.interlaced = l.interlaced;
  png.before_data.push_back({"sRGB", {0}});
  const int channels = kit_test::png_channels(l.colour_type);
  const std::uint32_t limit = l.colour_type == 3 ? std::min(1u << l.depth, 200u) : 1u << l.depth;
  std::uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
  for (std::size_t i = 0; i < std::size_t{l.w} * l.h * channels; ++i)
    png.samples.push_back(static_cast<std::uint16_t>(next() % limit));

  std::vector<Rgba> palette;
  std::vector<std::uint8_t> alphas;
  if (l.colour_type == 3) {
    Bytes plte;
    for (std::uint32_t i = 0; i < limit; ++i) {
      palette.push_back({static_cast<std::uint8_t>(next()), static_cast<std::uint8_t>(next()),
                         static_cast<std::uint8_t>(next()), 255});
      plte.insert(plte.end(), {palette[i].r, palette[i].g, palette[i].b});
    }
    png.before_data.push_back({"PLTE", plte});
    if (l.transparency) {
      // Fewer alphas than entries: the rest are opaque.
      for (std::uint32_t i = 0; i < (limit + 1) / 2; ++i)
        alphas.push_back(i % 3 == 0 ? 0 : static_cast<std::uint8_t>(next()));
      png.before_data.push_back({"tRNS", alphas});
    }
  } else if (l.transparency) {
    // The key is the first pixel's colour, so at least that pixel is clear.
    Bytes key;
    for (int c = 0; c < channels; ++c) {
      key.push_back(static_cast<std::uint8_t>(png.samples[c] >> 8));
      key.push_back(static_cast<std::uint8_t>(png.samples[c]));
    }
    png.before_data.push_back({"tRNS", key});
  }

  for (std::size_t p = 0; p < std::size_t{l.w} * l.h; ++p) {
    const std::uint16_t* v = &png.samples[p * channels];
    Rgba q{0, 0, 0, 255};
    switch (l.colour_type) {
      case 0: case 4: q.r = q.g = q.b = to_8(v[0], l.depth); break;
      case 2: case 6: q = {to_8(v[0], l.depth), to_8(v[1], l.depth), to_8(v[2], l.depth), 255}; break;
      case 3:
        q = palette[v[0]];
        if (v[0] < alphas.size()) q.a = alphas[v[0]];
        break;
    }
    if (l.colour_type == 4) q.a = to_8(v[1], l.depth);
    if (l.colour_type == 6) q.a = to_8(v[3], l.depth);
    if (l.transparency && l.colour_type != 3 &&
        std::equal(v, v + channels, &png.samples[0]))
      q.a = 0;
    s.want.push_back(q);
  }
  return s;
}

TEST(HostilePng, EveryLayoutDecodesToItsPixelsWithinTheBuffer) {
  for (const Layout& l : kLayouts) {
    const Sample s = make_sample(l);
    const Decoded d = decode_png_guarded(kit_test::join_png(kit_test::png_chunk_list(s.png)));
    EXPECT_TRUE(d.output_guarded) << l.name << ": the decoder's output was not the guarded buffer";
    expect_pixels(d.picture, l.w, l.h, s.want, l.depth == 16 ? 1 : 0, l.name);
  }
}

bool is_picture(const Picture& p, const Sample& s, int tolerance) {
  if (p.width != static_cast<int>(s.png.width) || p.height != static_cast<int>(s.png.height)) return false;
  for (std::size_t i = 0; i < s.want.size(); ++i)
    if (!same_pixel(&p.bgra[i * 4], s.want[i], tolerance)) return false;
  return true;
}

// A 16-bit interlaced file takes another way through the decoder than the
// same image stored plainly; whatever the file says about its gamma, the two
// must give the same picture.
TEST(HostilePng, SixteenBitInterlacedFilesMatchTheirPlainTwins) {
  struct Gamma {
    const char* name;
    std::vector<PngChunk> chunks;
  };
  const Gamma gammas[] = {{"sRGB", {{"sRGB", {0}}}},
                          {"no gamma (linear light)", {}},
                          {"gamma 1.0", {{"gAMA", kit_test::be32(100000)}}},
                          {"gamma 0.7", {{"gAMA", kit_test::be32(70000)}}},
                          {"gamma 1/2.2", {{"gAMA", kit_test::be32(45455)}}}};
  for (const Layout& l : kLayouts) {
    if (l.depth != 16 || !l.interlaced) continue;
    for (const Gamma& g : gammas) {
      Sample s = make_sample(l);
      s.png.before_data.erase(s.png.before_data.begin());  // the sRGB chunk
      s.png.before_data.insert(s.png.before_data.begin(), g.chunks.begin(), g.chunks.end());
      const Decoded interlaced = decode_png_guarded(kit_test::join_png(kit_test::png_chunk_list(s.png)));
      s.png.interlaced = false;
      const Picture plain = decode_png_guarded(kit_test::join_png(kit_test::png_chunk_list(s.png))).picture;
      ASSERT_EQ(plain.bgra.size(), std::size_t{l.w} * l.h * 4) << l.name << ", " << g.name;
      std::vector<Rgba> want;
      for (std::size_t i = 0; i < plain.bgra.size(); i += 4)
        want.push_back({plain.bgra[i + 2], plain.bgra[i + 1], plain.bgra[i], plain.bgra[i + 3]});
      EXPECT_TRUE(interlaced.output_guarded) << l.name << ", " << g.name;
      expect_pixels(interlaced.picture, l.w, l.h, want, 1, std::string(l.name) + ", " + g.name);
    }
  }
}

// Cut lengths: every one through the first `head` bytes and the last 24,
// and `between` of those in between (a 16-bit file costs libpng
// milliseconds each, for its gamma tables).
std::vector<std::size_t> cuts(std::size_t size, std::size_t head, std::size_t between) {
  std::vector<std::size_t> out;
  const std::size_t tail = size > 24 ? size - 24 : 0;
  const std::size_t step = tail > head ? std::max<std::size_t>(1, (tail - head) / (between + 1)) : 1;
  for (std::size_t n = 0; n < size; n += n < head || n >= tail ? 1 : step) out.push_back(n);
  return out;
}

TEST(HostilePng, CutAnywhereGivesNothingOrThePicture) {
  for (const Layout& l : kLayouts) {
    if (!l.interlaced) continue;  // the interlaced ones hold every row path
    const Sample s = make_sample(l);
    const Bytes file = kit_test::join_png(kit_test::png_chunk_list(s.png));
    std::size_t data_at = 8;
    for (const PngChunk& c : kit_test::split_png(file)) {
      if (c.type == "IDAT") break;
      data_at += 12 + c.data.size();
    }
    for (std::size_t n : cuts(file.size(), data_at + 8 + 16, 24)) {
      const Picture p = decode_png_guarded(file, n).picture;
      EXPECT_TRUE(p.empty() || is_picture(p, s, l.depth == 16 ? 1 : 0)) << l.name << ", cut to " << n;
    }
  }
}

// ---------------------------------------------------------------------------
// Damaged and oversized PNGs

using Chunks = std::vector<PngChunk>;

std::size_t find_chunk(const Chunks& c, const std::string& type) {
  for (std::size_t i = 0; i < c.size(); ++i)
    if (c[i].type == type) return i;
  throw std::runtime_error("no " + type + " chunk");
}

// A chunk written as its bytes, for lengths and CRCs no honest writer makes.
Bytes raw_chunk(std::uint32_t length, const std::string& type, const Bytes& data, std::uint32_t crc) {
  Bytes out = kit_test::be32(length);
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const Bytes c = kit_test::be32(crc);
  out.insert(out.end(), c.begin(), c.end());
  return out;
}

Bytes insert_before_idat(const Bytes& file, const Bytes& chunk_bytes) {
  const Chunks c = kit_test::split_png(file);
  Bytes head = kit_test::join_png(Chunks(c.begin(), c.begin() + find_chunk(c, "IDAT")));
  const Bytes tail = kit_test::join_png(Chunks(c.begin() + find_chunk(c, "IDAT"), c.end()));
  head.insert(head.end(), chunk_bytes.begin(), chunk_bytes.end());
  head.insert(head.end(), tail.begin() + 8, tail.end());
  return head;
}

// A compressed ancillary chunk: keyword, method, and a zlib stream of n
// zero bytes, cut to `keep` bytes when keep is not 0.
Bytes compressed_payload(const std::string& keyword, std::size_t n, std::size_t keep, bool itxt) {
  Bytes data(keyword.begin(), keyword.end());
  data.push_back(0);
  if (itxt) data.insert(data.end(), {1, 0, 0, 0});  // compressed, method 0, no language, no keyword
  else data.push_back(0);
  Bytes z = kit_test::zlib_compress(Bytes(n, 0));
  if (keep) z.resize(keep);
  data.insert(data.end(), z.begin(), z.end());
  return data;
}

enum class Want { kNothing, kPicture, kNothingOrPicture, kAnything };

TEST(HostilePng, DamagedAndOversizedFilesStayWithinTheirBuffers) {
  const Sample palette = make_sample(layout("8-bit palette with transparency, interlaced"));
  const Sample deep = make_sample(layout("16-bit RGBA, interlaced"));
  const Bytes palette_file = kit_test::join_png(kit_test::png_chunk_list(palette.png));
  const Bytes deep_file = kit_test::join_png(kit_test::png_chunk_list(deep.png));

  auto edit = [](const Bytes& file, const std::function<void(Chunks&)>& change) {
    Chunks c = kit_test::split_png(file);
    change(c);
    return kit_test::join_png(c);
  };
  auto set_ihdr = [&](const Bytes& file, std::size_t at, std::uint8_t v) {
    return edit(file, [=](Chunks& c) { c[0].data.at(at) = v; });
  };
  const Bytes rows = kit_test::png_rows(palette.png);

  struct Case {
    const char* name;
    const Sample* base;
    Want want;
    std::function<Bytes()> make;
  };
  const Case cases[] = {
      {"image data in one-byte chunks", &deep, Want::kPicture,
       [&] {
         return edit(deep_file, [](Chunks& c) {
           const std::size_t at = find_chunk(c, "IDAT");
           const Bytes z = c[at].data;
           c.erase(c.begin() + at);
           for (std::size_t i = z.size(); i-- > 0;) c.insert(c.begin() + at, {"IDAT", {z[i]}});
         });
       }},
      {"rows for more lines than the header", &palette, Want::kNothingOrPicture,
       [&] {
         Bytes more = rows;
         more.insert(more.end(), rows.begin(), rows.end());
         return edit(palette_file, [&](Chunks& c) { c[find_chunk(c, "IDAT")].data = kit_test::zlib_compress(more); });
       }},
      {"a complete stream a row short", &palette, Want::kNothing,
       [&] {
         const Bytes fewer(rows.begin(), rows.end() - (1 + palette.png.width));
         return edit(palette_file, [&](Chunks& c) { c[find_chunk(c, "IDAT")].data = kit_test::zlib_compress(fewer); });
       }},
      {"image data with a wrong CRC", &deep, Want::kNothing,
       [&] {
         Bytes f = deep_file;
         f[f.size() - 12 - 1] ^= 1;  // the last byte of IDAT's CRC
         return f;
       }},
      {"a chunk claiming 2^31-1 bytes", &deep, Want::kNothing,
       [&] { return insert_before_idat(deep_file, raw_chunk(0x7FFFFFFF, "tEXt", {'a', 0, 'b'}, 0)); }},
      {"a chunk claiming 4 GB", &deep, Want::kNothing,
       [&] { return insert_before_idat(deep_file, raw_chunk(0xFFFFFFFF, "tEXt", {'a', 0, 'b'}, 0)); }},
      {"an unknown critical chunk", &deep, Want::kNothing,
       [&] { return edit(deep_file, [](Chunks& c) { c.insert(c.begin() + 1, {"ZZZZ", {1, 2, 3}}); }); }},
      // (On a file of 8-bit samples, which are sRGB whatever libpng makes of
      // the damaged colour information.)
      {"a colour profile cut short", &palette, Want::kNothingOrPicture,
       [&] {
         return edit(palette_file, [](Chunks& c) { c.insert(c.begin() + 1, {"iCCP", compressed_payload("p", 3000, 9, false)}); });
       }},
      {"a colour profile inflating to 16 MB", &palette, Want::kNothingOrPicture,
       [&] {
         return edit(palette_file, [](Chunks& c) { c.insert(c.begin() + 1, {"iCCP", compressed_payload("p", 16 << 20, 0, false)}); });
       }},
      {"compressed texts cut short, after the image", &deep, Want::kPicture,
       [&] {
         return edit(deep_file, [](Chunks& c) {
           const std::size_t end = c.size() - 1;
           c.insert(c.begin() + end, {"zTXt", compressed_payload("k", 5000, 7, false)});
           c.insert(c.begin() + end, {"iTXt", compressed_payload("k", 5000, 7, true)});
         });
       }},
      {"two palettes", &palette, Want::kNothingOrPicture,
       [&] {
         return edit(palette_file, [](Chunks& c) {
           const std::size_t at = find_chunk(c, "PLTE");
           PngChunk other = c[at];
           other.data.resize(3 * 2);
           c.insert(c.begin() + at + 1, other);
         });
       }},
      {"two transparency chunks", &palette, Want::kNothingOrPicture,
       [&] {
         return edit(palette_file, [](Chunks& c) {
           const std::size_t at = find_chunk(c, "tRNS");
           c.insert(c.begin() + at + 1, {"tRNS", Bytes(256, 7)});
         });
       }},
      {"transparency before the palette", &palette, Want::kAnything,
       [&] {
         return edit(palette_file, [](Chunks& c) {
           const PngChunk t = c[find_chunk(c, "tRNS")];
           c.erase(c.begin() + find_chunk(c, "tRNS"));
           c.insert(c.begin() + find_chunk(c, "PLTE"), t);
         });
       }},
      {"more alphas than palette entries", &palette, Want::kAnything,
       [&] { return edit(palette_file, [](Chunks& c) { c[find_chunk(c, "tRNS")].data.resize(256, 9); }); }},
      {"a palette of one entry for indexes up to 199", &palette, Want::kAnything,
       [&] { return edit(palette_file, [](Chunks& c) { c[find_chunk(c, "PLTE")].data.resize(3); }); }},
      {"a palette of 300 entries", &palette, Want::kNothingOrPicture,
       [&] { return edit(palette_file, [](Chunks& c) { c[find_chunk(c, "PLTE")].data.resize(900, 1); }); }},
      {"transparency after the image", &palette, Want::kAnything,
       [&] {
         return edit(palette_file, [](Chunks& c) {
           const PngChunk t = c[find_chunk(c, "tRNS")];
           c.erase(c.begin() + find_chunk(c, "tRNS"));
           c.insert(c.end() - 1, t);
         });
       }},
      // Gamma on a palette with transparency is what libpng's compositing
      // code mishandled; here it is only converted, never composited.
      {"a linear-light palette with transparency", &palette, Want::kAnything,
       [&] {
         return edit(palette_file, [](Chunks& c) {
           c.erase(c.begin() + find_chunk(c, "sRGB"));
           c.insert(c.begin() + 1, {"gAMA", kit_test::be32(100000)});
         });
       }},
      {"a gamma of 0.00001", &palette, Want::kAnything,
       [&] {
         return edit(palette_file, [](Chunks& c) {
           c.erase(c.begin() + find_chunk(c, "sRGB"));
           c.insert(c.begin() + 1, {"gAMA", kit_test::be32(1)});
         });
       }},
      {"a gamma of 0", &deep, Want::kAnything,
       [&] {
         return edit(deep_file, [](Chunks& c) {
           c.erase(c.begin() + find_chunk(c, "sRGB"));
           c.insert(c.begin() + 1, {"gAMA", kit_test::be32(0)});
         });
       }},
      {"a 16-bit palette", &palette, Want::kNothing, [&] { return set_ihdr(palette_file, 8, 16); }},
      {"colour type 5", &deep, Want::kNothing, [&] { return set_ihdr(deep_file, 9, 5); }},
      {"interlace method 2", &deep, Want::kNothing, [&] { return set_ihdr(deep_file, 12, 2); }},
      {"a header twice as wide as the rows", &deep, Want::kNothing,
       [&] { return set_ihdr(deep_file, 3, static_cast<std::uint8_t>(deep.png.width * 2)); }},
      {"a header twice as tall as the rows", &palette, Want::kNothing,
       [&] { return set_ihdr(palette_file, 7, static_cast<std::uint8_t>(palette.png.height * 2)); }},
      {"a header half as wide as the rows", &deep, Want::kAnything,
       [&] { return set_ihdr(deep_file, 3, static_cast<std::uint8_t>(deep.png.width / 2)); }},
  };
  for (const Case& c : cases) {
    const Bytes file = c.make();
    const Decoded d = decode_png_guarded(file);
    const Picture& p = d.picture;
    if (!p.empty()) {
      EXPECT_EQ(p.bgra.size(), std::size_t{static_cast<std::size_t>(p.width) * p.height * 4}) << c.name;
      EXPECT_TRUE(d.output_guarded) << c.name << ": the decoder's output was not the guarded buffer";
    }
    switch (c.want) {
      case Want::kNothing: EXPECT_TRUE(p.empty()) << c.name; break;
      case Want::kPicture: EXPECT_TRUE(is_picture(p, *c.base, 1)) << c.name; break;
      case Want::kNothingOrPicture: EXPECT_TRUE(p.empty() || is_picture(p, *c.base, 1)) << c.name; break;
      case Want::kAnything: break;
    }
  }
}

// A 16-bit interlaced file written by another hand than this test's PNG
// writer. libpng's own 8-bit reading of such files, as patched for its
// security fixes, gives rows of stale pixels (row 0 here came out as row 6);
// the decoder must not take that way.
TEST(HostilePng, KeptSixteenBitInterlacedFileGivesItsPixels) {
  const char* source = std::getenv("COMPANION_SOURCE_DIR");
  std::string dir = source ? source : "";
  if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;  // Wine's drive Z: is the Unix root
  std::ifstream in(dir + "/tests/kit/fixtures/rgba16-interlaced.png", std::ios::binary);
  const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(file.empty()) << "fixture missing";
  const Decoded d = decode_png_guarded(file);
  EXPECT_TRUE(d.output_guarded);
  ASSERT_EQ(d.picture.width, 8);
  ASSERT_EQ(d.picture.height, 8);
  // Its pixels: red rising to the right, green rising downwards, blue 0x80,
  // alpha opaque except the top-left pixel, which is clear.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::uint8_t* px = &d.picture.bgra[(y * 8 + x) * 4];
      const Rgba want{static_cast<std::uint8_t>(x * 32), static_cast<std::uint8_t>(y * 32), 0x80,
                      static_cast<std::uint8_t>(x == 0 && y == 0 ? 0 : 255)};
      EXPECT_EQ(px[3], want.a) << x << "," << y;
      if (want.a == 0) continue;
      EXPECT_NEAR(px[2], want.r, 1) << x << "," << y;
      EXPECT_NEAR(px[1], want.g, 1) << x << "," << y;
      EXPECT_NEAR(px[0], want.b, 1) << x << "," << y;
    }
  }
}

// ---------------------------------------------------------------------------
// JPEGs

const Rgba kRed = {220, 30, 30, 255}, kGreen = {30, 180, 60, 255}, kBlue = {40, 60, 200, 255},
           kGrey = {128, 128, 128, 255};

// Quadrants of 48 x 48 pixels, looked at in blocks whose neighbours two
// blocks away all lie in the same quadrant: there even a file of DC
// coefficients alone, which the decoder smooths over 5 x 5 blocks, gives each
// quadrant its colour.
constexpr int kQuadrant = 48;
const int kLookAt[] = {20, 68};

std::vector<Rgba> quadrants(int w, int h) {
  std::vector<Rgba> px;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      px.push_back(y < kQuadrant ? (x < kQuadrant ? kRed : kGreen) : (x < kQuadrant ? kBlue : kGrey));
  return px;
}

struct JpegCase {
  const char* name;
  kit_test::JpegOptions options;
  int w, h;
};

std::vector<JpegCase> jpeg_cases() {
  using kit_test::JpegScans;
  auto opts = [](JpegScans scans) {
    kit_test::JpegOptions o;
    o.scans = scans;
    return o;
  };
  std::vector<JpegCase> cases = {
      {"progressive", opts(JpegScans::kProgressive), 96, 96},
      {"progressive 4:2:0 of odd size", opts(JpegScans::kProgressive), 101, 83},
      {"progressive, arithmetic", opts(JpegScans::kProgressive), 96, 96},
      {"progressive, DC only", opts(JpegScans::kProgressive), 96, 96},
      {"progressive grey", opts(JpegScans::kProgressive), 96, 96},
      {"baseline with a restart every row", opts(JpegScans::kBaseline), 96, 112},
      {"baseline 4:2:0, arithmetic, quality 50", opts(JpegScans::kBaseline), 97, 97},
  };
  cases[1].options.subsampled = true;
  cases[2].options.arithmetic = true;
  cases[3].options.dc_only = true;
  cases[4].options.grey = true;
  cases[5].options.restart_rows = 1;
  cases[6].options.subsampled = cases[6].options.arithmetic = true;
  cases[6].options.quality = 50;
  return cases;
}

void expect_quadrants(const Picture& p, const JpegCase& c) {
  ASSERT_EQ(p.width, c.w) << c.name;
  ASSERT_EQ(p.height, c.h) << c.name;
  const int tolerance = c.options.quality < 100 || c.options.subsampled ? 16 : 8;
  for (int y : kLookAt) {
    for (int x : kLookAt) {
      Rgba want = quadrants(c.w, c.h)[static_cast<std::size_t>(y) * c.w + x];
      if (c.options.grey) want.r = want.b = want.g;
      const std::uint8_t* px = &p.bgra[(static_cast<std::size_t>(y) * c.w + x) * 4];
      EXPECT_NEAR(px[2], want.r, tolerance) << c.name << " red at " << x << "," << y;
      EXPECT_NEAR(px[1], want.g, tolerance) << c.name << " green at " << x << "," << y;
      EXPECT_NEAR(px[0], want.b, tolerance) << c.name << " blue at " << x << "," << y;
      EXPECT_EQ(px[3], 255) << c.name;
    }
  }
}

TEST(HostileJpeg, EveryCodingDecodesToItsPixels) {
  for (const JpegCase& c : jpeg_cases()) {
    const Bytes file = kit_test::encode_jpeg(c.w, c.h, quadrants(c.w, c.h), c.options);
    expect_quadrants(decode_jpeg_guarded(file, file.size()), c);
  }
}

TEST(HostileJpeg, CutAnywhereGivesNothingOrThePicture) {
  for (const JpegCase& c : jpeg_cases()) {
    const Bytes file = kit_test::encode_jpeg(c.w, c.h, quadrants(c.w, c.h), c.options);
    for (std::size_t n : cuts(file.size(), 700, file.size() / 7)) {
      const Picture p = decode_jpeg_guarded(file, n);
      if (!p.empty()) expect_quadrants(p, c);
    }
  }
}

// Each byte of the headers and the first scan changed in turn: lengths,
// table sizes, sampling factors, component counts and scan parameters all
// pass through hostile values.
TEST(HostileJpeg, AnyOneDamagedByteStaysWithinTheBuffers) {
  for (const JpegCase& c : jpeg_cases()) {
    const Bytes file = kit_test::encode_jpeg(c.w, c.h, quadrants(c.w, c.h), c.options);
    const std::size_t span = std::min<std::size_t>(file.size(), 700);
    for (std::size_t at = 2; at < span; ++at) {
      for (std::uint8_t flip : {0xFF, 0x80, 0x01}) {
        Bytes damaged = file;
        damaged[at] ^= flip;
        const Picture p = decode_jpeg_guarded(damaged, damaged.size());
        if (p.empty()) continue;
        ASSERT_EQ(p.bgra.size(), static_cast<std::size_t>(p.width) * p.height * 4)
            << c.name << ", byte " << at << " ^ " << int{flip};
      }
    }
  }
}

}  // namespace
