// The skin kit: six unit types for the window runtime, each a real child
// window that shows its text to Windows (WM_GETTEXT gives a caption; an
// option box answers BM_GETCHECK), drawn in one light look.
//
// Settings a definition may give each type (UnitDef::settings, by key; the
// keys are rt::setting's in platform/runtime/definition.h, but "text"):
//
//   WindowEx      "frame_colors"  Bytes  A,R,G,B of the outer frame line, then
//                                        of the inner one (8 bytes); default
//                                        150,128,128,128 and 140,255,255,255
//                 any other Bytes setting is kept as given, not drawn: the
//                 title buttons' pictures "minimize_button_0" ..
//                 "close_button_3" and the icon "icon"
//   LabelEx       "caption"       text
//                 "font_name"     text   default 宋体
//                 "font_size"     int    points, default 12
//                 "effect_color"  int    accepted, not drawn
//   PictureEx     "picture"       Bytes  PNG or JPEG; kept even when it does not decode
//   ChoiceboxEx   "caption"       text
//                 "checked"       int    1 ticked, 0 not (default)
//                 "font_name", "font_size" as for LabelEx
//   EditboxEx     "text"          text   shown read-only; long lines wrap
//                 "font_name", "font_size" as for LabelEx
//   MinutesboxEx  "caption"       text   empty: no heading
//                 "icon"          Bytes  kept, not drawn
//                 "icon_width", "icon_height"  int  kept, not drawn
//                 "font_name", "font_size" as for LabelEx
//
// Properties (rt::prop): LabelEx and MinutesboxEx caption (8, text);
// ChoiceboxEx caption (8, text) and ticked state (10, 1 or 0); EditboxEx text
// (8, text); PictureEx picture (8, Bytes, exactly as written).
// Events (rt::event): ChoiceboxEx 0 after a user's click flipped it (never on
// a program's write); LabelEx 1 and PictureEx 0 while the mouse moves inside,
// with the point (x, y) in the unit.
//
// Left-button presses on labels, pictures and group boxes, and right-button
// presses on every unit but the text box, are handed to the top-level window
// as presses on its own surface, so dragging by any point and the window's
// right-button menu work across them; an option box keeps its left presses
// for its own clicks.
#pragma once
#include <vector>

#include "platform/runtime/unit.h"

namespace kit {

struct UnitType {
  const char* name;  // "WindowEx", "LabelEx", ...
  rt::UnitFactory factory;
};

// The six types with their factories. A factory returns nullptr when the
// unit's window cannot be created.
const std::vector<UnitType>& unit_types();

// Registers the six types with the runtime (rt::register_unit_type).
void register_unit_types();

}  // namespace kit
