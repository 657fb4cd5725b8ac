// TrayIcon_icon_from_ico: the directory entry at 6 + 16 x index,
// its width and height bytes, CreateIconFromResource on the image; and bytes
// too short for the entry or the image give 0 without reading past them.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "shared/guarded_bytes.h"
#include "tray/ico_file.h"
#include "tray_test_support.h"

using namespace tray_test;

namespace {

struct IconSize {
  LONG width = 0, height = 0;
};

IconSize size_of(HICON icon) {
  ICONINFO info{};
  IconSize s;
  if (!GetIconInfo(icon, &info)) return s;
  BITMAP bm{};
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
  s.width = bm.bmWidth;
  s.height = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2;
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return s;
}

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

TEST(IconFromIco, EntryZeroMakesAnIconAndWritesItsWidthAndHeight) {
  TrayIcon icon;
  std::int32_t w = -1, h = -1;
  HICON made = icon.TrayIcon_icon_from_ico(make_ico({16}), 0, &w, &h);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(w, 16);
  EXPECT_EQ(h, 16);
  EXPECT_GT(size_of(made).width, 0);
  DestroyIcon(made);
  made = icon.TrayIcon_icon_from_ico(make_ico({16}));  // index, width and height omitted
  EXPECT_NE(made, nullptr);
  DestroyIcon(made);
}

TEST(IconFromIco, IndexOneReadsTheEntryAtBytes22To37AndIgnoresTheHeader) {
  Bytes file = make_ico({16, 32});
  // The header and its count are not looked at, nor is entry 0.
  file[0] = 0xEE;
  file[2] = 0xEE;
  file[4] = 0;
  file[5] = 0;
  std::memset(file.data() + 6, 0xFF, 16);
  ASSERT_EQ(file[22], 32);  // entry 1's width byte
  TrayIcon icon;
  std::int32_t w = -1, h = -1;
  HICON made = icon.TrayIcon_icon_from_ico(file, 1, &w, &h);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 32);
  DestroyIcon(made);
  // Entry 0 now points far outside the file: no icon, but its bytes are written.
  EXPECT_EQ(icon.TrayIcon_icon_from_ico(file, 0, &w, &h), nullptr);
  EXPECT_EQ(w, 255);
  EXPECT_EQ(h, 255);
}

TEST(IconFromIco, WidthAndHeightBytesAreWrittenUnconverted) {
  Bytes file = make_ico({16});
  file[6] = 0;    // "256"
  file[7] = 200;
  TrayIcon icon;
  std::int32_t w = -1, h = -1;
  HICON made = icon.TrayIcon_icon_from_ico(file, 0, &w, &h);
  EXPECT_NE(made, nullptr);
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 200);
  DestroyIcon(made);
}

TEST(IconFromIco, BytesTooShortForTheEntryOrTheImageGiveZero) {
  const Bytes good = make_ico({16, 16});
  struct Case {
    const char* what;
    Bytes bytes;
    std::int32_t index;
    std::int32_t want_w;  // written width: the entry's byte, 0 without an entry
  };
  std::vector<Case> cases = {
      {"empty", {}, 0, 0},
      {"header only", Bytes(good.begin(), good.begin() + 6), 0, 0},
      {"entry 0 one byte short", Bytes(good.begin(), good.begin() + 21), 0, 0},
      {"entry 1 one byte short", Bytes(good.begin(), good.begin() + 37), 1, 0},
      {"entry 2 past the end", Bytes(good.begin(), good.begin() + 38), 2, 0},
      {"negative index", good, -1, 0},
      {"huge index", good, INT_MAX, 0},
      {"image one byte short", Bytes(good.begin(), good.end() - 1), 1, 16},
      {"image cut in half", Bytes(good.begin(), good.begin() + 38 + 500), 0, 16},
  };
  Bytes past = good;
  put32(past, 6 + 12, static_cast<std::uint32_t>(good.size()));  // offset at the end
  cases.push_back({"offset at the end", past, 0, 16});
  Bytes wrap = good;
  put32(wrap, 6 + 8, 0x20);
  put32(wrap, 6 + 12, 0xFFFFFFF0u);  // offset + size wraps in 32 bits
  cases.push_back({"offset + size wraps", wrap, 0, 16});
  Bytes huge = good;
  put32(huge, 6 + 8, 0xFFFFFFFFu);
  cases.push_back({"size beyond the file", huge, 0, 16});
  Bytes zero = good;
  put32(zero, 6 + 8, 0);
  cases.push_back({"size 0", zero, 0, 16});

  TrayIcon icon;
  for (const auto& c : cases) {
    std::int32_t w = -1, h = -1;
    EXPECT_EQ(icon.TrayIcon_icon_from_ico(c.bytes, c.index, &w, &h), nullptr) << c.what;
    EXPECT_EQ(w, c.want_w) << c.what;
    EXPECT_EQ(h, c.want_w) << c.what;
  }
}

TEST(IconFromIco, EntryReaderReadsLittleEndian) {
  const std::uint8_t entry[22] = {0, 0, 0, 0, 0, 0,  // header
                                  1, 2, 3, 4, 0x05, 0x06, 0x07, 0x08,
                                  0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10};
  const auto e = tray::read_ico_entry(entry, sizeof entry, 0);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->width, 1);
  EXPECT_EQ(e->height, 2);
  EXPECT_EQ(e->colour_count, 3);
  EXPECT_EQ(e->reserved, 4);
  EXPECT_EQ(e->planes, 0x0605);
  EXPECT_EQ(e->bits_per_pixel, 0x0807);
  EXPECT_EQ(e->image_size, 0x0C0B0A09u);
  EXPECT_EQ(e->image_offset, 0x100F0E0Du);
  EXPECT_FALSE(tray::read_ico_entry(entry, sizeof entry - 1, 0));
}

TEST(IconFromIco, NeverReadsPastTheBytes) {
  // Each cut lies flush against a page that may not be read: any read past
  // its end faults and ends the test program.
  const Bytes file = make_ico({16});  // 22 + 1128 bytes
  for (std::size_t n = 0; n < file.size(); ++n) {
    std::int32_t w = -1, h = -1;
    const guarded::GuardedBytes cut(file, n);
    EXPECT_EQ(tray::icon_from_ico_bytes(cut.data(), n, 0, &w, &h), nullptr) << n << " bytes";
    EXPECT_EQ(tray::icon_from_ico_bytes(cut.data(), n, 1, &w, &h), nullptr) << n << " bytes";
  }
  const guarded::GuardedBytes whole(file);
  HICON made = tray::icon_from_ico_bytes(whole.data(), file.size(), 0, nullptr, nullptr);
  EXPECT_NE(made, nullptr);
  DestroyIcon(made);
}

TEST(IconFromIco, SetIconUsesEntryZero) {
  ShellRecorder shell;
  HWND window = make_own_window();
  {
    TrayIcon icon;
    icon.set_shell_notify(shell.seam());
    ASSERT_EQ(icon.TrayIcon_add(window), 1);
    Bytes file = make_ico({16, 32});
    std::memset(file.data() + 22, 0xFF, 16);  // entry 1 is garbage; 0 is used
    EXPECT_EQ(icon.TrayIcon_set_icon(file), 1);
    EXPECT_NE(icon.record().hIcon, nullptr);
  }
  DestroyWindow(window);
}

}  // namespace
