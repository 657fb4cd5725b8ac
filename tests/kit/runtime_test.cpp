// The kit's types as the runtime builds them from a definition, after
// kit::register_unit_types().
#include <gtest/gtest.h>

#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "support.h"

namespace {

// Builds on kit_test::unit_def, which names a unit after its type, so each unit here gets its own
// name to be looked up by; a parent of "" places it in the window, "group" inside the group box
// unit.
rt::UnitDef unit(const char* type, const char* name, const char* parent, int left, int top, int w, int h) {
  rt::UnitDef u = kit_test::unit_def(type, left, top, w, h);
  u.name = name;
  u.parent = parent;
  return u;
}

TEST(KitInTheRuntime, RegisteredTypesBuildASkinnedWindow) {
  rt::WindowDef w;
  w.id = "kit";
  w.width = 496;
  w.height = 400;
  w.border = rt::Border::kFixedSingle;
  w.control_box = false;
  w.maximize_button = false;
  w.drag_anywhere = true;
  w.menu = {{"菜单", 0, false, false, false, ""}, {"隐藏", 1, false, false, false, ""}};
  w.units = {unit("WindowEx", "skin", "", 0, 0, 48, 48),
             unit("PictureEx", "picture", "", 8, 8, 80, 80),
             unit("MinutesboxEx", "group", "", 96, 8, 392, 80),
             unit("LabelEx", "label", "group", 8, 8, 80, 16),
             unit("ChoiceboxEx", "box", "group", 200, 8, 88, 16),
             unit("EditboxEx", "text", "", 8, 96, 480, 296)};
  rt::start({w});
  // Types are registered after rt::start and before load_window, which makes each unit from its
  // type name.
  kit::register_unit_types();
  ASSERT_TRUE(rt::load_window("kit"));

  for (const rt::UnitDef& u : w.units) {
    HWND h = rt::unit_handle("kit", u.name);
    ASSERT_NE(h, nullptr) << u.type;
    RECT r;
    GetWindowRect(h, &r);
    // The rect's two corners are mapped from the screen to the parent's client coordinates, so the
    // label and option box are measured inside the group box: 8, not 96 + 8.
    MapWindowPoints(nullptr, GetParent(h), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, u.left) << u.type;
    EXPECT_EQ(r.top, u.top) << u.type;
  }
  // The skin took the window's caption, frame and menu bar into its client area.
  EXPECT_EQ(rt::client_width("kit"), 496);
  EXPECT_EQ(rt::client_height("kit"), 400);

  ASSERT_TRUE(rt::set_unit("kit", "box", rt::prop::kChecked, std::int32_t{1}));
  EXPECT_EQ(SendMessageA(rt::unit_handle("kit", "box"), BM_GETCHECK, 0, 0), BST_CHECKED);
  ASSERT_TRUE(rt::set_unit("kit", "label", rt::prop::kCaption, std::string("积分: 0")));
  EXPECT_EQ(rt::as_text(rt::get_unit("kit", "label", rt::prop::kCaption)), "积分: 0");
  rt::close_window("kit");
  // Pending messages are run so the close has finished before the window's existence is checked.
  rt::process_pending_messages();
  EXPECT_FALSE(rt::window_exists("kit"));
}

}  // namespace
