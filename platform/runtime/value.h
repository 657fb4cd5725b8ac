// A property value or event argument of the runtime: an integer (truth values
// are 0/1), a text or a byte array.
#pragma once
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "platform/types.h"

namespace rt {

using Value = std::variant<std::monostate, std::int32_t, std::string, Bytes>;

inline std::int32_t as_int(const Value& v) {
  if (auto p = std::get_if<std::int32_t>(&v)) return *p;
  return 0;
}
inline std::string as_text(const Value& v) {
  if (auto p = std::get_if<std::string>(&v)) return *p;
  return {};
}
inline Bytes as_bytes(const Value& v) {
  if (auto p = std::get_if<Bytes>(&v)) return *p;
  return {};
}

// Arguments of an event, in order (integers and texts as the event has them).
using EventArgs = std::vector<Value>;

}  // namespace rt
