// The program's three windows built from their definitions: settings, units,
// menus.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "companion/windows/definitions.h"
#include "companion/windows/skin_resources.h"
#include "support.h"

namespace {

using rtt::g_log;

// There is no SetUp; each test loads the windows it needs.
class ProgramWindows : public testing::Test {
 protected:
  void TearDown() override {
    rtt::close_all_windows();
    rtt::unbind_all_test_handlers();
  }
};

// One row per program window: its expected outer size and style bits. hidden_owner means the
// window is owned by an invisible window.
struct WindowRow {
  const char* id;
  int width, height;
  bool caption, system_menu, minimize, maximize, sizeable, hidden_owner;
};

const WindowRow kWindows[] = {
    // The main window: no caption bar, no taskbar button (owned by the hidden owner).
    {"main", 496, 400, false, false, true, false, false, true},
    {"browser", 1046, 640, true, true, true, true, true, false},
    {"login", 1280, 720, true, true, true, true, false, false},
};

// The first window's small icon becomes the reference, and every later window must return the same
// handle.
TEST_F(ProgramWindows, SettingsOfEachWindow) {
  HICON program_icon = nullptr;
  for (const WindowRow& row : kWindows) {
    SCOPED_TRACE(row.id);
    ASSERT_TRUE(rt::load_window(row.id));
    HWND h = rt::window_handle(row.id);
    ASSERT_NE(h, nullptr);
    RECT rc;
    GetWindowRect(h, &rc);
    EXPECT_EQ(rc.right - rc.left, row.width);
    EXPECT_EQ(rc.bottom - rc.top, row.height);
    // Centred on the screen with integer division. For example, a 1920-pixel-wide screen and the
    // 496-pixel main window give a left edge of (1920 - 496) / 2 = 712.
    EXPECT_EQ(rc.left, (GetSystemMetrics(SM_CXSCREEN) - row.width) / 2);
    EXPECT_EQ(rc.top, (GetSystemMetrics(SM_CYSCREEN) - row.height) / 2);
    LONG style = GetWindowLongA(h, GWL_STYLE);
    // WS_CAPTION is two bits, so both must be set. A window with only a border would fail this
    // check.
    EXPECT_EQ((style & WS_CAPTION) == WS_CAPTION, row.caption);
    EXPECT_EQ((style & WS_SYSMENU) != 0, row.system_menu);
    EXPECT_EQ((style & WS_MINIMIZEBOX) != 0, row.minimize);
    EXPECT_EQ((style & WS_MAXIMIZEBOX) != 0, row.maximize);
    EXPECT_EQ((style & WS_THICKFRAME) != 0, row.sizeable);
    EXPECT_TRUE(IsWindowVisible(h));
    // No menu bar: the main window has no caption bar, the browser window's
    // only top-level item is hidden, the login window has no menu.
    EXPECT_EQ(GetMenu(h), nullptr);
    HWND owner = GetWindow(h, GW_OWNER);
    if (row.hidden_owner) {
      ASSERT_NE(owner, nullptr);
      EXPECT_FALSE(IsWindowVisible(owner));
    } else {
      EXPECT_EQ(owner, nullptr);  // a taskbar button of its own
    }
    // Every window bears the program's icon, big and small.
    auto small_icon = reinterpret_cast<HICON>(SendMessageA(h, WM_GETICON, ICON_SMALL, 0));
    EXPECT_NE(small_icon, nullptr);
    EXPECT_NE(SendMessageA(h, WM_GETICON, ICON_BIG, 0), 0);
    if (program_icon == nullptr) program_icon = small_icon;
    EXPECT_EQ(small_icon, program_icon);
  }
}

// The login row is not sizeable, yet SC_MAXIMIZE still zooms it. SendMessageA returns only after
// the resize handler has logged.
TEST_F(ProgramWindows, FixedLoginWindowStillMaximisesAndReportsItsNewSize) {
  ASSERT_TRUE(rt::load_window("login"));
  rtt::bind("on_login_window_resized");
  SendMessageA(rt::window_handle("login"), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(rt::window_handle("login")));
  EXPECT_EQ(g_log, std::vector<std::string>{"on_login_window_resized"});
}

TEST_F(ProgramWindows, MainWindowSkinTakesTheWholeRectangle) {
  ASSERT_TRUE(rt::load_window("main"));
  HWND h = rt::window_handle("main");
  RECT window, client;
  GetWindowRect(h, &window);
  GetClientRect(h, &client);
  // Client size equal to window size means there is no non-client frame at all.
  EXPECT_EQ(client.right, window.right - window.left);
  EXPECT_EQ(client.bottom, window.bottom - window.top);
  // One pixel inside the top-left corner, where a frame would be. WM_NCHITTEST takes screen
  // coordinates, packed by MAKELPARAM.
  POINT inside{window.left + 1, window.top + 1};
  EXPECT_EQ(SendMessageA(h, WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCLIENT);
}

TEST_F(ProgramWindows, BrowserWindowLoadedWithAnOwnerBelongsToIt) {
  ASSERT_TRUE(rt::load_window("main"));
  HWND main = rt::window_handle("main");
  // The third argument gives the owner, and the check below confirms it.
  ASSERT_TRUE(rt::load_window("browser", false, main));
  EXPECT_EQ(GetWindow(rt::window_handle("browser"), GW_OWNER), main);
}

// The expected place of one unit, in its parent's client coordinates.
struct UnitRow {
  const char* window;
  const char* name;
  const char* type;
  const char* parent;  // "" the window
  int left, top, width, height;
};

// Each window's rows follow the order of its definition from the first unit on, as the
// creation-order check below requires.
const UnitRow kUnits[] = {
    {"main", "窗口EX", "WindowEx", "", 0, 0, 48, 48},
    {"main", "头像EX", "PictureEx", "", 8, 8, 80, 80},
    {"main", "分组框EX", "MinutesboxEx", "", 96, 8, 392, 80},
    {"main", "积分标签", "LabelEx", "分组框EX", 8, 8, 80, 16},
    {"main", "DB标签", "LabelEx", "分组框EX", 8, 32, 80, 16},
    {"main", "贡献标签", "LabelEx", "分组框EX", 8, 56, 80, 16},
    {"main", "威望标签", "LabelEx", "分组框EX", 104, 8, 80, 16},
    {"main", "违规标签", "LabelEx", "分组框EX", 104, 32, 80, 16},
    {"main", "MaxDB标签", "LabelEx", "", 200, 64, 80, 16},
    {"main", "返回文本", "EditboxEx", "", 8, 96, 480, 296},
    {"main", "自动签到", "ChoiceboxEx", "分组框EX", 200, 32, 88, 16},
    {"main", "窗口菜单", "ChoiceboxEx", "分组框EX", 296, 32, 88, 16},
    {"main", "随意移动", "ChoiceboxEx", "分组框EX", 200, 56, 88, 16},
    {"main", "窗口顶置", "ChoiceboxEx", "分组框EX", 296, 8, 88, 16},
    {"main", "开机启动", "ChoiceboxEx", "分组框EX", 200, 8, 88, 16},
    {"main", "限制移动", "ChoiceboxEx", "分组框EX", 296, 56, 88, 16},
    {"browser", "浏览器", "webkit", "", 0, 0, 1032, 416},
    {"login", "浏览器", "webkit", "", 0, 0, 496, 368},
};

// Linear search of the window with that id. It sets *index only on a hit and returns a pointer
// into defs, valid while defs lives.
const rt::UnitDef* def_of(const std::vector<rt::WindowDef>& defs, const UnitRow& row,
                          std::size_t* index) {
  for (const auto& d : defs) {
    if (d.id != row.window) continue;
    for (std::size_t i = 0; i < d.units.size(); ++i) {
      if (d.units[i].name == row.name) {
        *index = i;
        return &d.units[i];
      }
    }
  }
  return nullptr;
}

// The map starts each window's count at 0. So the first row of a window must be definition index
// 0, the next row 1, and so on, with no gaps.
TEST_F(ProgramWindows, EveryUnitHasItsTypeParentAndPlaceInCreationOrder) {
  const auto defs = defs::all_windows();
  std::map<std::string, std::size_t> next_index;
  for (const char* id : {"main", "browser", "login"}) ASSERT_TRUE(rt::load_window(id));
  for (const UnitRow& row : kUnits) {
    SCOPED_TRACE(std::string(row.window) + " " + row.name);
    std::size_t index = 0;
    const rt::UnitDef* d = def_of(defs, row, &index);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->type, row.type);
    EXPECT_EQ(d->parent, row.parent);
    EXPECT_EQ(index, next_index[row.window]++) << "creation order";

    HWND unit = rt::unit_handle(row.window, row.name);
    ASSERT_NE(unit, nullptr);
    // A unit with a parent unit lives in that unit's container(), which need not be the parent
    // unit's own window. Otherwise it lives directly in its window.
    rt::Unit* parent_unit = *row.parent ? rt::find_unit(row.window, row.parent) : nullptr;
    HWND parent = parent_unit ? parent_unit->container() : rt::window_handle(row.window);
    EXPECT_EQ(GetParent(unit), parent);
    RECT rc;
    GetWindowRect(unit, &rc);
    // The RECT is treated as two POINTs, moving both corners from screen to parent client
    // coordinates.
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rc), 2);
    // The web views take the client size in their windows' resized handlers;
    // those are not bound here, so the designed size stands.
    EXPECT_EQ(rc.left, row.left);
    EXPECT_EQ(rc.top, row.top);
    EXPECT_EQ(rc.right - rc.left, row.width);
    EXPECT_EQ(rc.bottom - rc.top, row.height);
    // The runtime's reported left and width must agree with the window's actual placement.
    EXPECT_EQ(rt::as_int(rt::get_unit(row.window, row.name, rt::prop::kLeft)), row.left);
    EXPECT_EQ(rt::as_int(rt::get_unit(row.window, row.name, rt::prop::kWidth)), row.width);
  }
}

TEST_F(ProgramWindows, MaxDbLabelLiesAboveTheGroupBox) {
  ASSERT_TRUE(rt::load_window("main"));
  HWND label = rt::unit_handle("main", "MaxDB标签");
  HWND group = rt::unit_handle("main", "分组框EX");
  // Later units lie above earlier ones: the label comes first from the top.
  HWND first = nullptr;
  // GW_CHILD gives the topmost child and GW_HWNDNEXT walks downward, so the first of the two found
  // is the higher one.
  for (HWND h = GetWindow(rt::window_handle("main"), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h == label || h == group) {
      first = h;
      break;
    }
  }
  EXPECT_EQ(first, label);
  RECT rc;
  GetWindowRect(label, &rc);
  // The label spans 200 to 280 across and 64 to 80 down, which lies within the group box's 96 to
  // 488 and 8 to 88. Its centre is therefore covered by both, and the label or one of its own
  // children must win the hit.
  POINT centre{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  HWND hit = WindowFromPoint(centre);
  EXPECT_TRUE(hit == label || IsChild(label, hit));
}

// Expected tick per box. Each box's caption equals its unit name.
TEST_F(ProgramWindows, OptionBoxesStartWithTheirDesignedTicks) {
  const std::pair<const char*, int> kTicks[] = {{"限制移动", 1}, {"窗口顶置", 1}, {"随意移动", 1},
                                                {"窗口菜单", 1}, {"开机启动", 0}, {"自动签到", 0}};
  ASSERT_TRUE(rt::load_window("main"));
  for (const auto& [name, ticked] : kTicks) {
    SCOPED_TRACE(name);
    EXPECT_EQ(rt::get_unit("main", name, rt::prop::kChecked), rt::Value{ticked});
    EXPECT_EQ(rt::get_unit("main", name, rt::prop::kCaption), rt::Value{std::string(name)});
  }
}

TEST_F(ProgramWindows, OptionBoxClickRaisesItsHandlerOnceAProgramWriteNever) {
  const std::pair<const char*, const char*> kBoxes[] = {
      {"开机启动", "on_option_autostart"},   {"窗口菜单", "on_option_window_menu"},
      {"窗口顶置", "on_option_topmost"},     {"随意移动", "on_option_free_move"},
      {"限制移动", "on_option_restrict_move"}, {"自动签到", "on_option_auto_sign_in"}};
  ASSERT_TRUE(rt::load_window("main"));
  for (const auto& [box, handler] : kBoxes) {
    SCOPED_TRACE(box);
    g_log.clear();
    // The handler sees the new state already in place.
    static int seen_state;
    static std::string name;
    name = box;
    seen_state = -1;
    rtt::bind(handler, [](const rt::EventArgs&) {
      // Read inside the handler, so the check below proves the tick changed before the handler
      // ran.
      seen_state = rt::as_int(rt::get_unit("main", name, rt::prop::kChecked));
      return true;
    });
    int before = rt::as_int(rt::get_unit("main", box, rt::prop::kChecked));
    SendMessageA(rt::unit_handle("main", box), BM_CLICK, 0, 0);
    EXPECT_EQ(g_log, std::vector<std::string>{handler});
    // 1 - before flips the state: 0 becomes 1 and 1 becomes 0.
    EXPECT_EQ(seen_state, 1 - before);
    EXPECT_EQ(SendMessageA(rt::unit_handle("main", box), BM_GETCHECK, 0, 0), 1 - before);
    // Restoring the tick by program must not raise the handler, so the log stays at one entry.
    ASSERT_TRUE(rt::set_unit("main", box, rt::prop::kChecked, before));
    EXPECT_EQ(g_log.size(), 1u);
    EXPECT_EQ(rt::as_int(rt::get_unit("main", box, rt::prop::kChecked)), before);
  }
}

// An icon's picture as 32-bit pixels, colour then mask; empty when it has none.
struct IconPicture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  bool operator==(const IconPicture& o) const {
    return width == o.width && height == o.height && pixels == o.pixels;
  }
};

// GetIconInfo hands out bitmaps the caller must delete, which happens before returning. The mask's
// pixels follow the colour's, so equal pictures need both parts equal.
IconPicture picture_of(HICON icon) {
  IconPicture out;
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return out;
  HDC dc = GetDC(nullptr);
  for (HBITMAP part : {info.hbmColor, info.hbmMask}) {
    BITMAP bm{};
    // An icon without a colour bitmap skips that part. Width and height are then never set and
    // stay 0.
    if (part == nullptr || !GetObjectA(part, sizeof bm, &bm)) continue;
    if (part == info.hbmColor) {
      out.width = bm.bmWidth;
      out.height = bm.bmHeight;
    }
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = bm.bmWidth;
    // A negative height asks GetDIBits for rows from top to bottom.
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight);
    GetDIBits(dc, part, 0, bm.bmHeight, bits.data(), &bi, DIB_RGB_COLORS);
    out.pixels.insert(out.pixels.end(), bits.begin(), bits.end());
  }
  ReleaseDC(nullptr, dc);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return out;
}

// The picture of the program's icon file at one size, read from the sources.
IconPicture icon_file_picture(int size) {
  const char* source = std::getenv("COMPANION_SOURCE_DIR");
  std::string path = source ? source : "";
  // Wine hands the Unix path on unchanged; its drive Z: is the Unix root.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  path += "/companion/windows/app.ico";
  // Asks for the image at `size`. If the file cannot be read, icon is nullptr and the picture
  // comes back empty with width 0.
  auto icon = static_cast<HICON>(LoadImageA(nullptr, path.c_str(), IMAGE_ICON, size, size,
                                            LR_LOADFROMFILE));
  IconPicture out = picture_of(icon);
  if (icon) DestroyIcon(icon);
  return out;
}

// What the caption bar, Alt+Tab, the taskbar and the tray icon (which takes
// the main window's small icon) show: the program's own picture, at the small
// and the big size, on every window. Another process asking the window under
// Wine gets 0 (Wine does not carry WM_GETICON between processes); asked in
// the process, as the tray icon asks it, the window answers.
TEST_F(ProgramWindows, EveryWindowBearsTheProgramsIconAtBothSizes) {
  // The system's small and big icon sizes, commonly 16 and 32 at 96 DPI.
  const int small_size = GetSystemMetrics(SM_CXSMICON), big_size = GetSystemMetrics(SM_CXICON);
  const IconPicture small_picture = icon_file_picture(small_size);
  const IconPicture big_picture = icon_file_picture(big_size);
  // A width equal to the asked size shows the file was read at that size.
  ASSERT_EQ(small_picture.width, small_size) << "app.ico cannot be read";
  ASSERT_EQ(big_picture.width, big_size) << "app.ico cannot be read";
  for (const WindowRow& row : kWindows) {
    SCOPED_TRACE(row.id);
    ASSERT_TRUE(rt::load_window(row.id));
    HWND h = rt::window_handle(row.id);
    // References to the two pictures, which outlive the loop. ICON_SMALL2 asks for the small icon
    // the system would show, including one it derives.
    const struct {
      WPARAM which;
      const IconPicture& expected;
    } asks[] = {{ICON_SMALL, small_picture}, {ICON_SMALL2, small_picture}, {ICON_BIG, big_picture}};
    for (const auto& ask : asks) {
      SCOPED_TRACE(ask.which);
      auto icon = reinterpret_cast<HICON>(SendMessageA(h, WM_GETICON, ask.which, 0));
      ASSERT_NE(icon, nullptr);
      EXPECT_TRUE(picture_of(icon) == ask.expected);
    }
  }
}

TEST(ProgramResources, SkinPicturesReachTheDefinitionsAndTheManifestAsksForAdministrator) {
  // Resource type 24 is the manifest. The string is built with SizeofResource's length because the
  // resource has no terminating NUL.
  HRSRC res = FindResourceA(nullptr, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24) /* RT_MANIFEST */);
  ASSERT_NE(res, nullptr);
  std::string manifest(static_cast<const char*>(LockResource(LoadResource(nullptr, res))),
                       SizeofResource(nullptr, res));
  EXPECT_NE(manifest.find("level=\"requireAdministrator\""), std::string::npos);

  const rt::WindowDef main = defs::main_window();
  const rt::UnitDef& skin = main.units.at(0);
  ASSERT_EQ(skin.type, "WindowEx");
  // The first four bytes of the PNG signature. Three buttons by four states means twelve keys are
  // checked.
  const Bytes png_signature{0x89, 'P', 'N', 'G'};
  for (const char* button : {"min", "max", "close"}) {
    for (const char* state : {"normal", "hover", "pressed", "disabled"}) {
      std::string key = rt::setting::button_key(button, state);
      SCOPED_TRACE(key);
      ASSERT_EQ(skin.settings.count(key), 1u);
      Bytes picture = rt::as_bytes(skin.settings.at(key));
      ASSERT_GE(picture.size(), 4u);
      EXPECT_TRUE(std::equal(png_signature.begin(), png_signature.end(), picture.begin()));
    }
  }
  // The group box's icon picture, a JPEG, kept by the skin and the group box.
  Bytes jpeg = defs::resource_bytes(defs::kGroupIconResource);
  ASSERT_GE(jpeg.size(), 2u);
  // 0xFF 0xD8 is the JPEG start-of-image marker.
  EXPECT_EQ(jpeg[0], 0xFF);
  EXPECT_EQ(jpeg[1], 0xD8);
  EXPECT_EQ(rt::as_bytes(skin.settings.at(rt::setting::kIcon)), jpeg);
  // Index 2 is the third unit of main, which kUnits lists as the MinutesboxEx.
  EXPECT_EQ(rt::as_bytes(main.units.at(2).settings.at(rt::setting::kIcon)), jpeg);
}

}  // namespace
