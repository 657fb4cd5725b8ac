// Pop-up menus of the definitions' items, read from the real menu window
// while it is open, and the menu bar of a window with a caption.
#include <gtest/gtest.h>

#include "shared/open_menu.h"
#include "support.h"

namespace {

using open_menu::g_seen;
using open_menu::read_open_menu;
using open_menu::SeenMenu;
using rtt::g_log;

// TearDown closes all windows and unbinds the handlers after every test.
class Menus : public testing::Test {
 protected:
  void TearDown() override {
    rtt::close_all_windows();
    rtt::unbind_all_test_handlers();
  }
};

// pick is the index of the item chosen in the open menu, and handler is the name expected in
// g_log. A -1 pick expects no handler.
struct PopupRow {
  const char* window;
  const char* caption;
  bool window_hidden;
  std::vector<std::string> items;
  int pick;
  const char* handler;  // of the picked item
};

// read_open_menu runs on a timer inside the menu loop of popup_menu, which does not return until
// the menu closes. That lets it record the items and rectangle and make the pick. The tray menu
// rows hide the window first, so a popup must also work for a hidden window.
TEST_F(Menus, PopupShowsTheVisibleSubItemsAndRunsTheChosenOne) {
  const PopupRow rows[] = {
      {"main", "菜单", false, {"隐藏", "退出"}, 1, "on_menu_exit"},
      {"main", "菜单", false, {"隐藏", "退出"}, 0, "on_menu_hide"},
      {"main", "托盘菜单", true, {"窗口", "退出"}, 0, "on_tray_menu_window"},
      {"main", "托盘菜单", true, {"窗口", "退出"}, 1, "on_tray_menu_exit"},
      {"browser", "菜单", false, {"前进", "后退", "刷新"}, 1, "on_menu_back"},
      {"browser", "菜单", false, {"前进", "后退", "刷新"}, 2, nullptr},  // 刷新 does nothing
      {"browser", "菜单", false, {"前进", "后退", "刷新"}, -1, nullptr},
  };
  // on_menu_forward is bound as well, so a wrong pick on the browser menu would show up in g_log.
  for (const char* h : {"on_menu_exit", "on_menu_hide", "on_tray_menu_window", "on_tray_menu_exit",
                        "on_menu_back", "on_menu_forward"}) {
    rtt::bind(h);
  }
  for (const PopupRow& row : rows) {
    SCOPED_TRACE(std::string(row.window) + " " + row.caption + " pick " + std::to_string(row.pick));
    ASSERT_TRUE(rt::load_window(row.window));
    if (row.window_hidden) rt::set_window(row.window, rt::prop::kVisible, 0);
    SetCursorPos(200, 150);
    // Reset for each row, so a stale result from the row before cannot pass.
    g_seen = SeenMenu{};
    g_seen.pick = row.pick;
    g_log.clear();
    SetTimer(nullptr, 0, 20, read_open_menu);
    EXPECT_TRUE(rt::popup_menu(row.window, row.caption));
    ASSERT_TRUE(g_seen.seen);
    EXPECT_EQ(g_seen.items, row.items);
    // Opened 3 pixels right of and below the cursor.
    EXPECT_EQ(g_seen.rect.left, 203);
    EXPECT_EQ(g_seen.rect.top, 153);
    std::vector<std::string> expected;
    if (row.handler) expected.push_back(row.handler);
    EXPECT_EQ(g_log, expected);
  }
}

// Given a point, the popup opens exactly there, with no 3-pixel offset. An item with no sub-items,
// an unknown caption or a window not loaded returns false.
TEST_F(Menus, PopupAtAGivenPointAndOfAnItemWithoutSubItems) {
  ASSERT_TRUE(rt::load_window("main"));
  g_seen = SeenMenu{};
  SetTimer(nullptr, 0, 20, read_open_menu);
  EXPECT_TRUE(rt::popup_menu("main", "菜单", POINT{300, 260}));
  EXPECT_EQ(g_seen.rect.left, 300);
  EXPECT_EQ(g_seen.rect.top, 260);
  EXPECT_FALSE(rt::popup_menu("main", "隐藏"));     // no sub-items
  EXPECT_FALSE(rt::popup_menu("main", "没有"));     // no such item
  EXPECT_FALSE(rt::popup_menu("login", "菜单"));    // window not loaded
}

// t_plain's bar holds a single top-level item because hidden ones are left out. A WM_COMMAND
// carrying the sub-item's id runs that item's handler.
TEST_F(Menus, MenuBarLeavesOutHiddenTopLevelItems) {
  ASSERT_TRUE(rt::load_window("t_plain"));
  HMENU bar = GetMenu(rt::window_handle("t_plain"));
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(GetMenuItemCount(bar), 1);
  char text[32] = {};
  GetMenuStringA(bar, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "文件");
  // Choosing its item runs the item's handler.
  rtt::bind("t_open");
  HMENU file = GetSubMenu(bar, 0);
  SendMessageA(rt::window_handle("t_plain"), WM_COMMAND, GetMenuItemID(file, 0), 0);
  EXPECT_EQ(g_log, std::vector<std::string>{"t_open"});
}

}  // namespace
