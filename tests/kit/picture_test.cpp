/*
 * Tests that kit::decode_picture turns PNG and JPEG bytes from the test encoders into top-down
 * BGRA pixels at the file's size, decodes sides up to kit::kMaxPictureSide, and gives an empty
 * Picture for bytes that are not a whole sane picture. Test images are four-colour quadrants or
 * solid fills. Pixels are compared within a tolerance because JPEG is lossy.
 */
#include "platform/kit/picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "encode.h"

namespace {

using kit::Picture;
using kit_test::Rgba;

// Splits at side / 2, so an odd side gives the extra row and column to the lower and right
// quadrants: for side 5, x 0 and 1 are left and x 2 to 4 are right.
std::vector<Rgba> quadrants(int side, Rgba tl, Rgba tr, Rgba bl, Rgba br) {
  std::vector<Rgba> px;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      px.push_back(y < side / 2 ? (x < side / 2 ? tl : tr) : (x < side / 2 ? bl : br));
  return px;
}

const Rgba kRed = {220, 30, 30, 255}, kGreen = {30, 180, 60, 255}, kBlue = {40, 60, 200, 255},
           kGrey = {128, 128, 128, 255};

// Pixels are stored row-major as B, G, R, A, so red is at offset 2. Alpha must match exactly while
// colour may differ by the tolerance. x and y must lie inside the picture, since nothing checks
// them.
void expect_near(const Picture& p, int x, int y, Rgba want, int tolerance, const std::string& what) {
  const std::uint8_t* px = &p.bgra[(static_cast<std::size_t>(y) * p.width + x) * 4];
  EXPECT_NEAR(px[2], want.r, tolerance) << what << " red at " << x << "," << y;
  EXPECT_NEAR(px[1], want.g, tolerance) << what << " green at " << x << "," << y;
  EXPECT_NEAR(px[0], want.b, tolerance) << what << " blue at " << x << "," << y;
  EXPECT_EQ(px[3], want.a) << what << " alpha at " << x << "," << y;
}

TEST(PictureDecode, PngGivesItsPixelsTopDownInBgra) {
  // Three by two, row-major. The last pixel is half clear and is compared with tolerance 0, so its
  // colour must come back as stored, not scaled by its alpha.
  const std::vector<Rgba> px = {{255, 0, 0, 255},   {0, 255, 0, 255}, {0, 0, 255, 255},
                                {255, 255, 255, 0}, {0, 0, 0, 255},   {10, 20, 30, 128}};
  const Picture p = kit::decode_picture(kit_test::encode_png(3, 2, px));
  ASSERT_EQ(p.width, 3);
  ASSERT_EQ(p.height, 2);
  ASSERT_EQ(p.bgra.size(), 3u * 2 * 4);
  for (int i = 0; i < 6; ++i) {
    if (px[i].a == 0) {
      EXPECT_EQ(p.bgra[i * 4 + 3], 0);  // the colour of a fully transparent pixel is free
      continue;
    }
    // Index i is pixel i % 3, i / 3, so pixel 4 is at 1,1.
    expect_near(p, i % 3, i / 3, px[i], 0, "png");
  }
}

TEST(PictureDecode, JpegGivesItsPixelsTopDownInBgra) {
  struct Case {
    const char* name;
    kit_test::JpegScans scans;
  };
  const Case cases[] = {{"baseline", kit_test::JpegScans::kBaseline},
                        {"progressive", kit_test::JpegScans::kProgressive}};
  for (const Case& c : cases) {
    const Picture p = kit::decode_picture(
        kit_test::encode_jpeg(16, 16, quadrants(16, kRed, kGreen, kBlue, kGrey), c.scans));
    ASSERT_EQ(p.width, 16) << c.name;
    ASSERT_EQ(p.height, 16) << c.name;
    // Points 3 and 12 lie four or five pixels from the border at 8, where JPEG blurs least. A
    // tolerance of 6 allows for lossy coding.
    expect_near(p, 3, 3, kRed, 6, c.name);
    expect_near(p, 12, 3, kGreen, 6, c.name);
    expect_near(p, 3, 12, kBlue, 6, c.name);
    expect_near(p, 12, 12, kGrey, 6, c.name);
  }
}

TEST(PictureDecode, SidesUpToTheCapDecode) {
  // A side exactly at the cap must decode, for both formats, in a single row or a narrow column.
  const Picture wide = kit::decode_picture(kit_test::solid_png(kit::kMaxPictureSide, 1, kRed));
  EXPECT_EQ(wide.width, kit::kMaxPictureSide);
  const Picture tall = kit::decode_picture(kit_test::solid_jpeg(8, kit::kMaxPictureSide, kRed));
  EXPECT_EQ(tall.height, kit::kMaxPictureSide);
}

Bytes cut(Bytes b, std::size_t keep) {
  b.resize(keep);
  return b;
}

// at() throws on an index past the end, so a case cannot flip a byte outside the file.
Bytes flip_at(Bytes b, std::size_t at) {
  b.at(at) ^= 0x5A;
  return b;
}

TEST(PictureDecode, BytesThatAreNotAWholeSanePictureGiveNothing) {
  const Bytes png = kit_test::solid_png(32, 32, kGreen);
  const Bytes jpeg = kit_test::encode_jpeg(32, 32, quadrants(32, kRed, kGreen, kBlue, kGrey));
  struct Case {
    const char* name;
    std::function<Bytes()> make;
  };
  const Case cases[] = {
      {"empty", [] { return Bytes{}; }},
      {"text", [] { return Bytes{'<', 'h', 't', 'm', 'l', '>'}; }},
      {"gif", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}; }},
      {"png signature only", [&] { return cut(png, 8); }},
      {"png cut in its data", [&] { return cut(png, png.size() / 2 + 20); }},
      {"png with damaged data", [&] { return flip_at(png, png.size() - 20); }},
      {"png of 100000 x 100000",
       [&] { Bytes b = png; kit_test::set_png_size(b, 100000, 100000); return b; }},
      {"png one pixel over the cap",
       [&] { Bytes b = png; kit_test::set_png_size(b, kit::kMaxPictureSide + 1, 32); return b; }},
      {"png of 0 x 0", [&] { Bytes b = png; kit_test::set_png_size(b, 0, 0); return b; }},
      {"jpeg start only", [&] { return cut(jpeg, 3); }},
      {"jpeg cut in its data", [&] { return cut(jpeg, jpeg.size() / 2); }},
      {"jpeg without its end marker", [&] { return cut(jpeg, jpeg.size() - 2); }},
      {"jpeg with a damaged header", [&] { return flip_at(jpeg, 20); }},
      {"jpeg of 60000 x 60000",
       [&] { Bytes b = jpeg; kit_test::set_jpeg_size(b, 60000, 60000); return b; }},
      {"jpeg one pixel over the cap",
       [&] { Bytes b = jpeg; kit_test::set_jpeg_size(b, 32, kit::kMaxPictureSide + 1); return b; }},
      {"jpeg with 380 scans",
       [] {
         return kit_test::encode_jpeg(16, 16, quadrants(16, kRed, kGreen, kBlue, kGrey),
                                      kit_test::JpegScans::kManyScans);
       }},
  };
  // Each case must give nothing, whether it is foreign, cut, damaged, of zero size or over the
  // cap.
  for (const Case& c : cases) {
    const Picture p = kit::decode_picture(c.make());
    EXPECT_TRUE(p.empty()) << c.name;
    // Checks the pixel buffer as well as emptiness, so a picture whose sides are cleared but whose
    // pixels are kept still fails.
    EXPECT_TRUE(p.bgra.empty()) << c.name;
  }
}

}  // namespace
