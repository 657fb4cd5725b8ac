// Window definitions: what a window holds, as data. The runtime builds a window
// from its definition every time the window is loaded.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/runtime/value.h"

namespace rt {

// Event numbers bound by the definitions.
namespace event {
constexpr int kCreated = 0;          // window
constexpr int kMayClose = 1;         // window; answering false refuses
constexpr int kMoved = 3;            // window
constexpr int kResized = 4;          // window
constexpr int kRightButton = -4;     // window or unit; false keeps the press away
constexpr int kTitleChanged = 1;     // webkit
constexpr int kUrlChanged = 2;       // webkit
constexpr int kStateChanged = 0;     // ChoiceboxEx
constexpr int kLabelMouseMove = 1;   // LabelEx
constexpr int kPictureMouseMove = 0; // PictureEx
}  // namespace event

// Property numbers shared by windows and units; a type's own start at 8.
namespace prop {
constexpr int kLeft = 0, kTop = 1, kWidth = 2, kHeight = 3, kTag = 4, kVisible = 5,
              kDisabled = 6, kMousePointer = 7;
// Window properties.
constexpr int kTitle = 8, kState = 18, kTopmost = 29;
// Unit properties of the kit's types.
constexpr int kCaption = 8;   // LabelEx, ChoiceboxEx, MinutesboxEx
constexpr int kChecked = 10;  // ChoiceboxEx: 1 ticked, 0 not
constexpr int kText = 8;      // EditboxEx
constexpr int kPicture = 8;   // PictureEx: the picture's bytes
}  // namespace prop

// Window state values (property kState).
namespace state {
constexpr int kNormal = 0, kCentred = 1, kMinimised = 2, kMaximised = 3;
}

struct EventBinding {
  int event;
  std::string handler;  // bound by name when the program starts
};

enum class Border { kNone, kFixedSingle, kSizeable };

struct MenuItemDef {
  std::string caption;
  int level = 0;
  bool hidden = false;
  bool disabled = false;
  bool checked = false;
  std::string handler;  // empty: choosing it does nothing
};

struct UnitDef {
  std::string type;    // "WindowEx", "PictureEx", "MinutesboxEx", "LabelEx", "EditboxEx", "ChoiceboxEx", "webkit"
  std::string name;    // unique within the window
  std::string parent;  // empty: the window itself; else a container unit's name
  int left = 0, top = 0, width = 0, height = 0;
  std::vector<EventBinding> events;
  std::map<std::string, Value> settings;  // the type's own settings, by name
};

struct WindowDef {
  std::string id;  // "main", "browser", "login"
  int width = 0, height = 0, left = 0, top = 0;
  bool centred = false;
  std::string title;
  Border border = Border::kFixedSingle;
  bool control_box = true, maximize_button = true, minimize_button = true;
  bool closable = true, taskbar_button = true, drag_anywhere = false, topmost = false;
  std::vector<EventBinding> events;
  std::vector<MenuItemDef> menu;  // one list in order, levels give the tree
  std::vector<UnitDef> units;     // in creation order
};

}  // namespace rt
