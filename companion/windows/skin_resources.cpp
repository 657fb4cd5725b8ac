/*
 * Names the skin's pictures and copies their bytes out of the executable's RCDATA resources.
 */
#include "companion/windows/skin_resources.h"

#include <windows.h>

namespace defs {

std::string button_resource(const char* button, int state) {
  // Button "CLOSE" in state 2 gives "SKIN_CLOSE_2".
  return std::string("SKIN_") + button + "_" + std::to_string(state);
}

Bytes resource_bytes(const std::string& name) {
  // Resources live as long as the module: nothing to free.
  HRSRC res = FindResourceA(nullptr, name.c_str(), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
  // A missing, unloadable or empty resource gives an empty Bytes instead of an error.
  if (res == nullptr) return {};
  HGLOBAL loaded = LoadResource(nullptr, res);
  DWORD size = SizeofResource(nullptr, res);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (data == nullptr || size == 0) return {};
  const auto* p = static_cast<const std::uint8_t*>(data);
  return Bytes(p, p + size);
}

}  // namespace defs
