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
                                     // args {close_reason}
constexpr int kMoved = 3;            // window
constexpr int kResized = 4;          // window
constexpr int kRightButton = -4;     // window or unit (x, y, keys); false keeps the press away
constexpr int kTitleChanged = 1;     // webkit (title text)
constexpr int kUrlChanged = 2;       // webkit (URL text, frame id)
constexpr int kStateChanged = 0;     // ChoiceboxEx; raised after a user's click only
constexpr int kLabelMouseMove = 1;   // LabelEx (x, y)
constexpr int kPictureMouseMove = 0; // PictureEx (x, y)
}  // namespace event

// Why the may-close event asks (its one argument).
namespace close_reason {
constexpr int kCloseRequest = 0;  // WM_CLOSE: the user or a program asks the window to close
constexpr int kEndSession = 1;    // WM_QUERYENDSESSION: Windows asks before log-off or shut-down
}  // namespace close_reason

// Property numbers shared by windows and units; a type's own start at 8.
namespace prop {
constexpr int kLeft = 0, kTop = 1, kWidth = 2, kHeight = 3, kTag = 4, kVisible = 5,
              kDisabled = 6, kMousePointer = 7;
// Window properties.
constexpr int kTitle = 8, kState = 18, kTopmost = 29;
// Unit properties of the kit's types.
constexpr int kCaption = 8;   // LabelEx, ChoiceboxEx, MinutesboxEx: text
constexpr int kChecked = 10;  // ChoiceboxEx: 1 ticked, 0 not
constexpr int kText = 8;      // EditboxEx: text
constexpr int kPicture = 8;   // PictureEx: the picture's bytes
}  // namespace prop

// Window state values (property kState).
namespace state {
constexpr int kNormal = 0, kCentred = 1, kMinimised = 2, kMaximised = 3;
}

// Keys of the unit types' own settings (UnitDef::settings). A key that a
// definition leaves out takes the type's default.
namespace setting {
// LabelEx, ChoiceboxEx, MinutesboxEx: the caption (text).
inline constexpr const char* kCaption = "caption";
// ChoiceboxEx: the ticked state when built (integer, 1 ticked, 0 not).
inline constexpr const char* kChecked = "checked";
// LabelEx (and the kit's other text units): font face (text) and size
// (integer, the characters' height in pixels).
inline constexpr const char* kFontName = "font_name";
inline constexpr const char* kFontSize = "font_size";
// LabelEx: the colour of the font's text effect (integer, COLORREF 0x00BBGGRR).
inline constexpr const char* kEffectColor = "effect_color";
// EditboxEx: the text when built.
inline constexpr const char* kText = "text";
// PictureEx: the picture's bytes (PNG or JPEG); absent: no picture.
inline constexpr const char* kPicture = "picture";
// MinutesboxEx and WindowEx: an icon picture (Bytes) kept but not drawn, and
// the icon's size (integers).
inline constexpr const char* kIcon = "icon";
inline constexpr const char* kIconWidth = "icon_width";
inline constexpr const char* kIconHeight = "icon_height";
// WindowEx: the frame's two colours, 8 bytes (Bytes): alpha, red, green, blue
// of the first colour, then of the second.
inline constexpr const char* kFrameColors = "frame_colors";
// WindowEx: the title buttons' pictures (PNG bytes), one key per button and
// state: "button_" + min, max or close + "_" + normal, hover, pressed or
// disabled ("button_min_normal" .. "button_close_disabled").
inline std::string button_key(const std::string& button, const std::string& state) {
  return "button_" + button + "_" + state;
}
}  // namespace setting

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
  std::map<std::string, Value> settings;  // the type's own settings, by key (rt::setting)
};

struct WindowDef {
  std::string id;  // "main", "browser", "login"
  int width = 0, height = 0, left = 0, top = 0;  // outer size; designed place
  bool centred = false;  // start centred on the primary screen (left, top unused)
  std::string title;
  Border border = Border::kFixedSingle;
  bool control_box = true, maximize_button = true, minimize_button = true;
  bool closable = true, taskbar_button = true, drag_anywhere = false, topmost = false;
  std::vector<EventBinding> events;
  std::vector<MenuItemDef> menu;  // one list in order, levels give the tree
  std::vector<UnitDef> units;     // in creation order
};

}  // namespace rt
