// A unit is one control inside a window, of a type supplied by the skin kit or
// the web view. The runtime creates units through the factory registered for
// their type and reaches their own properties and events through this class.
//
// What a unit type may rely on, and must leave alone:
// - Units are created on the UI thread, in the definition's order, after the
//   window exists and before its created event; ctx.parent is the window, or
//   the container unit's container() window. The unit places itself at
//   def->left/top/width/height inside ctx.parent (the runtime does not move it
//   after creation).
// - A unit that subclasses its window (the skin) must pass on to the previous
//   procedure what the runtime handles there: WM_WINDOWPOSCHANGED (moved and
//   resized events), WM_CLOSE and WM_QUERYENDSESSION (may-close),
//   WM_RBUTTONDOWN (right button event), WM_LBUTTONDOWN (drag by any point),
//   WM_COMMAND (menu bar) and WM_NCDESTROY.
// - Unit objects are deleted after their window has been destroyed, never
//   from inside a window procedure, in reverse creation order (child units
//   before their containers). By then the unit's HWND is gone: teardown that
//   needs the HWND belongs in the unit's own WM_DESTROY, and a unit's window
//   procedure must stop using the object at WM_NCDESTROY.
// - raise() must be called on the UI thread. Events raised while the program
//   itself is writing one of the unit's properties (Runtime set_unit) are
//   dropped by the runtime, so a program write never raises a unit event.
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
  // Where units whose parent is this unit are created; the unit's own window
  // unless the type keeps an inner one.
  virtual HWND container() const { return hwnd(); }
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
// A factory returning nullptr makes the window's load fail.
void register_unit_type(const std::string& type, UnitFactory factory);

}  // namespace rt
