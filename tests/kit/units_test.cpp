/*
 * Checks the kit's six unit types one behaviour at a time, each made through make_unit inside a
 * Host window. Events come back through Made::raised, and the Host's counters show which presses
 * pass through a unit to the top-level window. Texts and pictures are checked both through the
 * unit's get and set and through what the window itself reports with WM_GETTEXT or paints for
 * Printed.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "encode.h"
#include "platform/kit/kit.h"
#include "platform/runtime/definition.h"
#include "support.h"

namespace {

using namespace kit_test;
namespace prop = rt::prop;
namespace key = rt::setting;

TEST(KitUnits, EveryTypeIsARealChildWindowAtItsPlace) {
  Host host;
  const char* types[] = {"WindowEx", "LabelEx", "PictureEx", "ChoiceboxEx", "EditboxEx", "MinutesboxEx"};
  // The kit lists exactly six types, so this loop covers every one of them.
  ASSERT_EQ(kit::unit_types().size(), 6u);
  for (const char* type : types) {
    auto made = make_unit(unit_def(type, 8, 16, 80, 24), host.hwnd());
    ASSERT_NE(made->hwnd(), nullptr) << type;
    EXPECT_EQ(GetParent(made->hwnd()), host.hwnd()) << type;
    EXPECT_TRUE(GetWindowLongA(made->hwnd(), GWL_STYLE) & WS_CHILD) << type;
    RECT r;
    GetWindowRect(made->hwnd(), &r);
    MapWindowPoints(nullptr, host.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, 8) << type;
    EXPECT_EQ(r.top, 16) << type;
    EXPECT_EQ(r.right - r.left, 80) << type;
    EXPECT_EQ(r.bottom - r.top, 24) << type;
    // Each reset destroys the unit; the check after the loop finds no child window left behind.
    made.reset();  // the unit's window goes with it
  }
  EXPECT_EQ(GetWindow(host.hwnd(), GW_CHILD), nullptr);
}

TEST(KitUnits, TextsShowThroughWmGetTextAndTheirProperty) {
  struct Case {
    const char* type;
    const char* key;
    int property;
  };
  // The edit box takes its start text from the "text" setting and its kText property; the other
  // three use the caption.
  const Case cases[] = {{"LabelEx", key::kCaption, prop::kCaption},
                        {"ChoiceboxEx", key::kCaption, prop::kCaption},
                        {"MinutesboxEx", key::kCaption, prop::kCaption},
                        {"EditboxEx", "text", prop::kText}};
  Host host;
  for (const Case& c : cases) {
    rt::UnitDef def = unit_def(c.type, 0, 0, 120, 40);
    def.settings[c.key] = std::string("金币: 0");
    auto made = make_unit(def, host.hwnd());
    ASSERT_NE(made->hwnd(), nullptr) << c.type;
    EXPECT_EQ(window_text(made->hwnd()), "金币: 0") << c.type;
    // GBK bytes come back as written, whatever the system's code page; so do
    // line breaks and an empty text.
    for (const std::string& text : {std::string("威望: 12\r\n第二行\n第三行"), std::string()}) {
      ASSERT_TRUE(made->unit->set(c.property, text)) << c.type;
      rt::Value got;
      ASSERT_TRUE(made->unit->get(c.property, got)) << c.type;
      EXPECT_EQ(rt::as_text(got), text) << c.type;
      EXPECT_EQ(window_text(made->hwnd()), text) << c.type;
    }
    // Texts written by the program, including the start text, raise no events.
    EXPECT_TRUE(made->raised->empty()) << c.type;
  }
}

TEST(KitUnits, PropertiesOfOtherTypesAreRefused) {
  Host host;
  auto label = make_unit(unit_def("LabelEx", 0, 0, 80, 16), host.hwnd());
  rt::Value out;
  // A property a type does not have is refused on get and set alike, by returning false.
  EXPECT_FALSE(label->unit->get(prop::kChecked, out));
  EXPECT_FALSE(label->unit->set(prop::kChecked, std::int32_t{1}));
  auto skin = make_unit(unit_def("WindowEx", 0, 0, 48, 48), host.hwnd());
  EXPECT_FALSE(skin->unit->get(prop::kCaption, out));
}

// --- option boxes ---

int check_of(HWND h) { return static_cast<int>(SendMessageA(h, BM_GETCHECK, 0, 0)); }

// Press and release at the same point, in the box's client coordinates; the default (20, 8) lies
// inside an 88 by 16 box.
void click(HWND h, int x = 20, int y = 8) {
  SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, point(x, y));
  SendMessageA(h, WM_LBUTTONUP, 0, point(x, y));
}

TEST(KitChoicebox, AUserClickFlipsTheBoxThenRaisesOneEvent) {
  struct Case {
    const char* name;
    int initially;
    std::function<void(HWND)> act;
  };
  // Both starting states are covered, and (87, 15) is the last pixel of the 88 by 16 box, so the
  // whole rectangle takes the click.
  const Case cases[] = {
      {"mouse click on an unticked box", 0, [](HWND h) { click(h); }},
      {"mouse click on a ticked box", 1, [](HWND h) { click(h); }},
      {"click on the box's far corner", 0, [](HWND h) { click(h, 87, 15); }},
      {"BM_CLICK", 1, [](HWND h) { SendMessageA(h, BM_CLICK, 0, 0); }},
  };
  Host host;
  for (const Case& c : cases) {
    rt::UnitDef def = unit_def("ChoiceboxEx", 200, 8, 88, 16);
    def.settings[key::kCaption] = std::string("开机启动");
    def.settings[key::kChecked] = std::int32_t{c.initially};
    HWND box = nullptr;
    int seen_in_handler = -1;
    // box is captured by reference and filled in after make_unit returns, since the handle exists
    // only then; seen_in_handler stays -1 if no event is raised.
    auto made = make_unit(def, host.hwnd(), [&] { seen_in_handler = check_of(box); });
    box = made->hwnd();
    ASSERT_EQ(check_of(box), c.initially) << c.name;

    c.act(box);
    const int flipped = c.initially ? 0 : 1;
    EXPECT_EQ(check_of(box), flipped) << c.name;
    ASSERT_EQ(made->raised->size(), 1u) << c.name;
    EXPECT_EQ(made->raised->front().event, rt::event::kStateChanged) << c.name;
    EXPECT_EQ(seen_in_handler, flipped) << c.name << ": the event comes after the flip";
    rt::Value state;
    ASSERT_TRUE(made->unit->get(prop::kChecked, state));
    EXPECT_EQ(rt::as_int(state), flipped) << c.name;

    c.act(box);  // a second click flips it back, with its own event
    EXPECT_EQ(check_of(box), c.initially) << c.name;
    EXPECT_EQ(made->raised->size(), 2u) << c.name;
    // The Host lives across all cases, so its left-press count must still be 0 after every click
    // of every case.
    EXPECT_EQ(host.left_presses, 0) << c.name << ": the press stays with the box";
  }
}

TEST(KitChoicebox, NothingButAWholeClickRaisesTheEvent) {
  struct Case {
    const char* name;
    std::function<void(rt::Unit&, HWND)> act;
    int expected_check;
  };
  // Program writes and BM_SETCHECK change the tick without an event; a press released at x 150,
  // past the box's 88 pixels, a release with no press, and a press alone change nothing.
  const Case cases[] = {
      {"program writes 1", [](rt::Unit& u, HWND) { u.set(prop::kChecked, std::int32_t{1}); }, 1},
      {"program writes 0", [](rt::Unit& u, HWND) { u.set(prop::kChecked, std::int32_t{0}); }, 0},
      {"BM_SETCHECK", [](rt::Unit&, HWND h) { SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0); }, 1},
      {"press, release outside",
       [](rt::Unit&, HWND h) {
         SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, point(10, 8));
         SendMessageA(h, WM_LBUTTONUP, 0, point(150, 8));
       },
       0},
      {"release without a press",
       [](rt::Unit&, HWND h) { SendMessageA(h, WM_LBUTTONUP, 0, point(10, 8)); }, 0},
      {"press only", [](rt::Unit&, HWND h) { SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, point(10, 8)); },
       0},
  };
  Host host;
  for (const Case& c : cases) {
    auto made = make_unit(unit_def("ChoiceboxEx", 0, 0, 88, 16), host.hwnd());
    c.act(*made->unit, made->hwnd());
    EXPECT_EQ(check_of(made->hwnd()), c.expected_check) << c.name;
    EXPECT_TRUE(made->raised->empty()) << c.name;
    // A press without a release may leave the mouse captured by the box; it is released so capture
    // does not carry into the next case.
    if (GetCapture() == made->hwnd()) ReleaseCapture();
  }
}

// --- presses shared with the window ---

TEST(KitUnits, PassiveUnitsHandPressesToTheWindow) {
  struct Case {
    const char* type;
    UINT message;
    bool reaches_window;
  };
  // The option box keeps a left press for its own click but passes a right press on; the other
  // types listed pass their presses on.
  const Case cases[] = {
      {"LabelEx", WM_LBUTTONDOWN, true},      {"PictureEx", WM_LBUTTONDOWN, true},
      {"MinutesboxEx", WM_LBUTTONDOWN, true}, {"ChoiceboxEx", WM_LBUTTONDOWN, false},
      {"LabelEx", WM_RBUTTONDOWN, true},      {"PictureEx", WM_RBUTTONDOWN, true},
      {"ChoiceboxEx", WM_RBUTTONDOWN, true},
  };
  for (const Case& c : cases) {
    // A fresh Host per case starts its counters at zero.
    Host host;
    // Inside a group box, as the labels and option boxes are: the press
    // still reaches the top-level window, at the window's coordinates.
    auto group = make_unit(unit_def("MinutesboxEx", 96, 8, 392, 80), host.hwnd());
    auto made = make_unit(unit_def(c.type, 8, 32, 80, 16), group->hwnd());
    SendMessageA(made->hwnd(), c.message, c.message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON,
                 point(5, 6));
    // message + 1 is the matching release: WM_LBUTTONDOWN 0x201 goes to WM_LBUTTONUP 0x202,
    // WM_RBUTTONDOWN 0x204 to WM_RBUTTONUP 0x205.
    SendMessageA(made->hwnd(), c.message + 1, 0, point(5, 6));  // the matching release
    const int presses = c.message == WM_LBUTTONDOWN ? host.left_presses : host.right_presses;
    EXPECT_EQ(presses, c.reaches_window ? 1 : 0) << c.type << " " << c.message;
    if (c.reaches_window) {
      // The point is carried through both parents: 5 + 8 + 96 = 109 across and 6 + 32 + 8 = 46
      // down in the host's client area.
      EXPECT_EQ(host.last_press.x, 96 + 8 + 5) << c.type;
      EXPECT_EQ(host.last_press.y, 8 + 32 + 6) << c.type;
    }
  }
}

TEST(KitUnits, MouseMovesRaiseTheTypesEventWithThePoint) {
  struct Case {
    const char* type;
    int event;
  };
  const Case cases[] = {{"LabelEx", rt::event::kLabelMouseMove},
                        {"PictureEx", rt::event::kPictureMouseMove}};
  Host host;
  for (const Case& c : cases) {
    auto made = make_unit(unit_def(c.type, 0, 0, 80, 80), host.hwnd());
    SendMessageA(made->hwnd(), WM_MOUSEMOVE, 0, point(5, 7));
    ASSERT_EQ(made->raised->size(), 1u) << c.type;
    const Raised& r = made->raised->front();
    EXPECT_EQ(r.event, c.event) << c.type;
    // The event carries the point as two integers, x then y, in the unit's own client coordinates.
    ASSERT_EQ(r.args.size(), 2u) << c.type;
    EXPECT_EQ(rt::as_int(r.args[0]), 5) << c.type;
    EXPECT_EQ(rt::as_int(r.args[1]), 7) << c.type;
  }
}

// --- pictures ---

TEST(KitPicture, KeepsExactlyTheBytesItIsGiven) {
  const Bytes png = solid_png(4, 4, {255, 0, 0, 255});
  // From nothing, one byte and a bare GIF signature through a PNG cut at 30 bytes to a whole PNG
  // and 100000 bytes of 0xFF: the property stores the bytes whether or not they decode.
  const Bytes cases[] = {{}, {0x00}, {'G', 'I', 'F'}, Bytes(png.begin(), png.begin() + 30), png,
                         Bytes(100000, 0xFF)};
  Host host;
  auto made = make_unit(unit_def("PictureEx", 8, 8, 80, 80), host.hwnd());
  rt::Value got;
  ASSERT_TRUE(made->unit->get(prop::kPicture, got));
  EXPECT_TRUE(rt::as_bytes(got).empty()) << "no picture until one is written";
  for (const Bytes& bytes : cases) {
    ASSERT_TRUE(made->unit->set(prop::kPicture, bytes));
    ASSERT_TRUE(made->unit->get(prop::kPicture, got));
    EXPECT_EQ(rt::as_bytes(got), bytes) << bytes.size() << " bytes";
  }
}

TEST(KitPicture, DrawsWhatDecodesFittedIntoTheBox) {
  Host host;
  auto empty_box = make_unit(unit_def("PictureEx", 0, 0, 80, 80), host.hwnd());
  // An 80 by 80 box with no picture, printed once as the reference for bytes that fail to decode.
  const Printed empty(empty_box->hwnd());
  const COLORREF face = RGB(255, 255, 255);  // the box's own face, around a picture
  struct Case {
    const char* name;
    Bytes bytes;
    COLORREF centre, top;  // at (40, 40) and (40, 12)
  };
  // A 200 by 100 picture fitted to 80 pixels across is 40 rows high, centred on rows 20 to 59, so
  // row 12 shows the face; black at alpha 128 over the white face gives 255 * 127 / 255 = 127 per
  // channel.
  const Case cases[] = {
      {"png, square", solid_png(2, 2, {255, 0, 0, 255}), RGB(255, 0, 0), RGB(255, 0, 0)},
      {"jpeg, square", solid_jpeg(16, 16, {0, 0, 255, 255}), RGB(0, 0, 255), RGB(0, 0, 255)},
      {"png, twice as wide as high", solid_png(200, 100, {0, 128, 0, 255}), RGB(0, 128, 0), face},
      {"png, half transparent", solid_png(4, 4, {0, 0, 0, 128}), RGB(127, 127, 127), RGB(127, 127, 127)},
      {"bytes that do not decode: as if empty", {1, 2, 3}, empty.at(40, 40), empty.at(40, 12)},
  };
  // JPEG coding, scaling and blending may shift a channel slightly, so colours match within 4 per
  // channel.
  auto close_to = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 4 && std::abs(GetGValue(a) - GetGValue(b)) <= 4 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 4;
  };
  for (const Case& c : cases) {
    rt::UnitDef def = unit_def("PictureEx", 8, 8, 80, 80);
    def.settings[key::kPicture] = c.bytes;
    auto made = make_unit(def, host.hwnd());
    const Printed shot(made->hwnd());
    EXPECT_TRUE(close_to(shot.at(40, 40), c.centre)) << c.name << std::hex << " centre " << shot.at(40, 40);
    EXPECT_TRUE(close_to(shot.at(40, 12), c.top)) << c.name << std::hex << " top " << shot.at(40, 12);
  }
}

// --- text box and group box ---

TEST(KitEditbox, LongLinesWrapAndTheBoxScrolls) {
  Host host;
  auto made = make_unit(unit_def("EditboxEx", 8, 96, 480, 296), host.hwnd());
  // The text lives in an edit control that is the unit window's first child.
  HWND edit = GetWindow(made->hwnd(), GW_CHILD);
  ASSERT_NE(edit, nullptr);
  const LONG style = GetWindowLongA(edit, GWL_STYLE);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_FALSE(style & (WS_HSCROLL | ES_AUTOHSCROLL)) << "long lines wrap";

  std::string line;
  // Sixty repeats make one line far wider than the 480-pixel box.
  for (int i = 0; i < 60; ++i) line += "签到成功 ";
  made->unit->set(prop::kText, line);
  EXPECT_GT(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 1) << "one long line wraps";

  std::string many;
  for (int i = 0; i < 100; ++i) many += "第" + std::to_string(i) + "行\n";
  made->unit->set(prop::kText, many);
  // At least 100, since a final line feed may count one more, empty line.
  EXPECT_GE(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 100) << "each line feed starts a line";
  SendMessageW(edit, EM_LINESCROLL, 0, 50);
  EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 50);
}

TEST(KitMinutesbox, HoldsUnitsAndALaterUnitLiesAboveIt) {
  Host host;
  rt::UnitDef group_def = unit_def("MinutesboxEx", 96, 8, 392, 80);
  group_def.settings[key::kIcon] = solid_jpeg(48, 48, {10, 20, 30, 255});
  group_def.settings[key::kIconWidth] = std::int32_t{0};
  auto group = make_unit(group_def, host.hwnd());
  auto inner = make_unit(unit_def("LabelEx", 8, 8, 80, 16), group->hwnd());
  // over is the host's child, not the group's: the group spans 96 to 488 by 8 to 88, over 200 to
  // 280 by 64 to 80, and the sibling made later is the one found on top.
  auto over = make_unit(unit_def("LabelEx", 200, 64, 80, 16), host.hwnd());
  EXPECT_EQ(GetParent(inner->hwnd()), group->hwnd());
  // With no caption setting the group box's text is empty; the icon settings add none.
  EXPECT_EQ(window_text(group->hwnd()), "");
  // (240, 72) lies in both the group box and the label created after it.
  EXPECT_EQ(ChildWindowFromPointEx(host.hwnd(), {240, 72}, CWP_SKIPINVISIBLE), over->hwnd());
}

}  // namespace
