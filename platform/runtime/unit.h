// A unit is one control inside a window, of a type supplied by the skin kit or
// the web view. The runtime creates units through the factory registered for
// their type and reaches their own properties and events through this class.
#pragma once
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/definition.h"
#include "platform/runtime/value.h"

namespace rt {

class Unit {
 public:
  virtual ~Unit() = default;
  // The unit's own child window.
  virtual HWND hwnd() const = 0;
  // The type's own properties (numbers from 8 on); false when the type has no
  // such property. The common ones (place, size, visible, ...) the runtime
  // handles on hwnd() itself. Called on the UI thread only.
  virtual bool get(int property, Value& out) const { return false; }
  virtual bool set(int property, const Value& value) { return false; }
};

// Raises one of the unit's events; returns the handler's answer (true when no
// handler is bound). Call it on the UI thread.
using RaiseEvent = std::function<bool(int event, const EventArgs& args)>;

struct UnitContext {
  HWND parent;           // the window, or the container unit's window
  const UnitDef* def;    // the unit's definition (place, size, settings)
  RaiseEvent raise;      // raises the unit's events
};

using UnitFactory = std::function<std::unique_ptr<Unit>(const UnitContext&)>;

// Registers the factory for a unit type; the kit and the web view call it.
void register_unit_type(const std::string& type, UnitFactory factory);

}  // namespace rt
