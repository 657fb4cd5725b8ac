// The login window: one web view on the forum's pages.
#include "companion/windows/definitions.h"

namespace defs {

rt::WindowDef login_window() {
  rt::WindowDef w;
  w.id = kLogin;
  w.width = 1280;
  w.height = 720;
  w.left = 50;
  w.top = 50;
  w.centred = true;
  w.title = "";
  // A fixed single border, unlike the browser window's sizeable one, yet the maximize button is
  // still offered.
  w.border = rt::Border::kFixedSingle;
  w.control_box = true;
  w.maximize_button = true;
  w.minimize_button = true;
  w.closable = true;
  w.taskbar_button = true;
  w.drag_anywhere = false;
  w.topmost = false;
  w.events = {{rt::event::kResized, "on_login_window_resized"},
              {rt::event::kCreated, "on_login_window_created"}};

  rt::UnitDef view;
  view.type = "webkit";
  view.name = "浏览器";
  // The view starts at 496 x 368, far smaller than the 1280 x 720 window; nothing in this
  // definition stretches it to fill the window.
  view.width = 496;
  view.height = 368;
  view.events = {{rt::event::kUrlChanged, "on_login_url_changed"}};
  w.units = {view};
  return w;
}

}  // namespace defs
