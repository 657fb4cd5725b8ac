// The skin's pictures, embedded in the executable as RCDATA resources (see
// resources.rc.in). Files, in companion/windows/skin/:
//   button_{min,max,close}_{normal,hover,pressed,disabled}.png
//                       the title buttons, 30 x 30 palette PNGs; the states
//                       are 0 normal, 1 hover, 2 pressed, 3 disabled
//   group_icon.jpg      48 x 48 baseline JPEG, kept, never drawn
// The program's icon is companion/windows/app.ico (icon resource 1).
#pragma once
#include <string>

#include "platform/types.h"

namespace defs {

// Resource name of a title button's picture: button is "MINIMIZE", "MAXIMIZE"
// or "CLOSE"; state 0..3.
std::string button_resource(const char* button, int state);
inline constexpr const char* kGroupIconResource = "SKIN_GROUP_ICON";

// The bytes of an RCDATA resource of the executable; empty when the
// executable does not hold it.
Bytes resource_bytes(const std::string& name);

}  // namespace defs
