// The browser window: one web view, a pop-up menu for it, its title taken
// from the page.
#include "companion/windows/definitions.h"

namespace defs {

rt::WindowDef browser_window() {
  rt::WindowDef w;
  w.id = kBrowser;
  w.width = 1046;
  w.height = 640;
  w.left = 50;
  w.top = 50;
  w.centred = true;
  w.title = "";
  w.border = rt::Border::kSizeable;
  w.control_box = true;
  w.maximize_button = true;
  w.minimize_button = true;
  w.closable = true;
  w.taskbar_button = true;
  w.drag_anywhere = false;
  w.topmost = false;
  w.events = {{rt::event::kCreated, "on_browser_window_created"},
              {rt::event::kResized, "on_browser_window_resized"}};

  rt::UnitDef view;
  view.type = "webkit";
  view.name = "浏览器";
  view.width = 1032;
  view.height = 416;
  view.events = {{rt::event::kRightButton, "on_browser_right_button"},
                 {rt::event::kTitleChanged, "on_browser_title_changed"}};
  w.units = {view};

  // The top-level item is hidden: the menu serves only as the web view's pop-up.
  w.menu = {
      {"菜单", 0, true, false, false, ""},
      {"前进", 1, false, false, false, "on_menu_forward"},
      {"后退", 1, false, false, false, "on_menu_back"},
      {"刷新", 1, false, false, false, ""},
  };
  return w;
}

}  // namespace defs
