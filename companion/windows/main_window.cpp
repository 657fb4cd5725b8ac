// The main window: skinned by the kit, an avatar, a group box with five
// credit labels and six option boxes, a sixth label over the group box, and
// the text box for the sign-in answer.
#include "companion/windows/definitions.h"
#include "companion/windows/skin_resources.h"

namespace defs {
namespace {

using rt::UnitDef;
namespace ev = rt::event;
namespace key = rt::setting;

// Fills the fields that every unit of this window shares; the caller adds settings to the result
// afterwards.
UnitDef unit(const char* type, const char* name, const char* parent, int left, int top,
             int width, int height, std::vector<rt::EventBinding> events = {}) {
  UnitDef u;
  u.type = type;
  u.name = name;
  u.parent = parent;
  u.left = left;
  u.top = top;
  u.width = width;
  u.height = height;
  u.events = std::move(events);
  return u;
}

UnitDef skin() {
  // The skin unit sits at 0,0 with a nominal 48 x 48 size; what it carries is in its settings:
  // frame colours, the title buttons' pictures and the icon.
  UnitDef u = unit("WindowEx", "窗口EX", "", 0, 0, 48, 48);
  // (alpha, red, green, blue): a half-transparent grey and a half-transparent white.
  u.settings[key::kFrameColors] = Bytes{150, 128, 128, 128, 140, 255, 255, 255};
  // Three buttons times four states give twelve picture settings; min in state 1 (hover), for
  // example, takes resource SKIN_MINIMIZE_1, and a resource missing from the executable leaves
  // that setting empty.
  const std::pair<const char*, const char*> buttons[] = {
      {"min", "MINIMIZE"}, {"max", "MAXIMIZE"}, {"close", "CLOSE"}};
  const char* const states[] = {"normal", "hover", "pressed", "disabled"};
  for (const auto& [button, resource] : buttons) {
    for (int state = 0; state < 4; ++state) {
      u.settings[key::button_key(button, states[state])] =
          resource_bytes(button_resource(resource, state));
    }
  }
  u.settings[key::kIcon] = resource_bytes(kGroupIconResource);
  return u;
}

UnitDef label(const char* name, const char* parent, int left, int top, const char* handler) {
  // Every label is 80 x 16 and raises its mouse-move event; the caption starts empty, so a label
  // shows nothing until its caption property is written, and its effect colour is kept but not
  // drawn.
  UnitDef u = unit("LabelEx", name, parent, left, top, 80, 16, {{ev::kLabelMouseMove, handler}});
  u.settings[key::kCaption] = std::string();
  u.settings[key::kFontName] = std::string("宋体");
  u.settings[key::kFontSize] = 12;
  u.settings[key::kEffectColor] = 0xFFFFFF;  // white
  return u;
}

UnitDef option(const char* name, int left, int top, bool checked, const char* handler) {
  // Option boxes are always 88 x 16 children of the group box, and each caption is the box's own
  // name.
  UnitDef u = unit("ChoiceboxEx", name, "分组框EX", left, top, 88, 16,
                   {{ev::kStateChanged, handler}});
  u.settings[key::kCaption] = std::string(name);
  u.settings[key::kChecked] = checked ? 1 : 0;
  return u;
}

}  // namespace

rt::WindowDef main_window() {
  rt::WindowDef w;
  w.id = kMain;
  w.width = 496;
  w.height = 400;
  w.left = 50;
  w.top = 50;
  w.centred = true;
  w.title = "";
  w.border = rt::Border::kFixedSingle;
  // No control box and no taskbar button; drag_anywhere lets the window be moved by any point of
  // its surface.
  w.control_box = false;
  w.maximize_button = false;
  w.minimize_button = true;
  w.closable = true;
  w.taskbar_button = false;
  w.drag_anywhere = true;
  w.topmost = false;
  w.events = {{ev::kCreated, "on_main_window_created"},
              {ev::kMoved, "on_main_window_moved"},
              {ev::kMayClose, "on_main_window_close_query"},
              {ev::kRightButton, "on_main_window_right_button"}};

  UnitDef avatar = unit("PictureEx", "头像EX", "", 8, 8, 80, 80,
                        {{ev::kPictureMouseMove, "on_avatar_mouse"}});

  // In the group box's coordinates its children sit in rows 8, 32 and 56 and in columns 8 and 104
  // (labels) and 200 and 296 (option boxes).
  UnitDef group = unit("MinutesboxEx", "分组框EX", "", 96, 8, 392, 80);
  group.settings[key::kCaption] = std::string();
  group.settings[key::kIcon] = resource_bytes(kGroupIconResource);
  // A 0 x 0 icon size: the group box keeps these values and the icon bytes but draws neither.
  group.settings[key::kIconWidth] = 0;
  group.settings[key::kIconHeight] = 0;

  // The text box fills the space below the avatar and the group box: 96 + 296 reaches y 392.
  UnitDef text = unit("EditboxEx", "返回文本", "", 8, 96, 480, 296);

  w.units = {
      skin(),
      avatar,
      group,
      label("积分标签", "分组框EX", 8, 8, "on_points_label_mouse"),
      label("DB标签", "分组框EX", 8, 32, "on_db_label_mouse"),
      label("贡献标签", "分组框EX", 8, 56, "on_contribution_label_mouse"),
      label("威望标签", "分组框EX", 104, 8, "on_prestige_label_mouse"),
      label("违规标签", "分组框EX", 104, 32, "on_violation_label_mouse"),
      // Belongs to the window, not the group box: created after the group
      // box, it lies above it in the box's third row of the second column.
      label("MaxDB标签", "", 200, 64, "on_maxdb_label_mouse"),
      text,
      option("自动签到", 200, 32, false, "on_option_auto_sign_in"),
      option("窗口菜单", 296, 32, true, "on_option_window_menu"),
      option("随意移动", 200, 56, true, "on_option_free_move"),
      option("窗口顶置", 296, 8, true, "on_option_topmost"),
      option("开机启动", 200, 8, false, "on_option_autostart"),
      option("限制移动", 296, 56, true, "on_option_restrict_move"),
  };

  // The second field is the level (0 the top item, 1 its items, 2 the items under 托盘菜单); the third
  // hides the item, so 托盘菜单 stays out of the window's menu and is only popped up from the tray.
  w.menu = {
      {"菜单", 0, false, false, false, ""},
      {"隐藏", 1, false, false, false, "on_menu_hide"},
      {"退出", 1, false, false, false, "on_menu_exit"},
      {"托盘菜单", 1, true, false, false, ""},
      {"窗口", 2, false, false, false, "on_tray_menu_window"},
      {"退出", 2, false, false, false, "on_tray_menu_exit"},
  };
  return w;
}

std::vector<rt::WindowDef> all_windows() {
  // Each call builds all three definitions anew, in the order main, browser, login.
  return {main_window(), browser_window(), login_window()};
}

}  // namespace defs
