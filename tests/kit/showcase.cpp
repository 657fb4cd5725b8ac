// The main window as the program builds it, filled with sample values: for
// looking at the kit, and for screenshots (under Xvfb, `import -window root`
// while it runs). "kit_showcase empty" shows it as at a first start, before
// the forum has answered. Close it with the right-click menu's 退出.
#include <windows.h>

#include <string>

#include "companion/windows/definitions.h"
#include "companion/windows/skin_resources.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR command_line, int) {
  const bool empty = std::string(command_line) == "empty";
  rt::start(defs::all_windows());
  kit::register_unit_types();
  rt::bind_handler("on_menu_exit", [](const rt::EventArgs&) -> bool { rt::end_program(0); });
  rt::bind_handler("on_main_window_right_button", [](const rt::EventArgs&) {
    rt::popup_menu(defs::kMain, "菜单");
    return true;
  });
  rt::load_start_window(defs::kMain);
  const char* main = defs::kMain;
  const std::pair<const char*, const char*> captions[] = {
      {"积分标签", "积分: 1024"}, {"DB标签", "金币: 356"}, {"贡献标签", "贡献: 12"},
      {"威望标签", "威望: 8"},    {"违规标签", "违规: 0"}, {"MaxDB标签", "MaxDB: 20"}};
  for (const auto& [unit, caption] : captions) {
    std::string text = caption;
    if (empty) text = text.substr(0, text.find(' ') + 1) + "0";
    rt::set_unit(main, unit, rt::prop::kCaption, text);
  }
  if (empty) return rt::run_message_loop();
  rt::set_unit(main, "头像EX", rt::prop::kPicture, defs::resource_bytes(defs::kGroupIconResource));
  rt::set_unit(main, "返回文本", rt::prop::kText,
               std::string("签到成功！您今天第 12 个签到，获得随机奖励 金币 3。\n"
                           "连续签到 7 天，再签到 3 天可获得额外奖励。"));
  return rt::run_message_loop();
}
