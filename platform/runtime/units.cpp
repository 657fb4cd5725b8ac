// Units: their factories, their creation and their properties by number.
#include <exception>

#include "platform/runtime/detail.h"
#include "platform/runtime/handlers.h"
#include "platform/runtime/program.h"
#include "platform/runtime/window.h"

namespace rt {
namespace detail {

// The map is created on the heap on first use and never deleted, so a registration that runs
// during static initialisation still finds it built. register_unit_type fills it and create_unit
// reads it by type name.
std::map<std::string, UnitFactory>& factories() {
  static auto* map = new std::map<std::string, UnitFactory>;
  return *map;
}

// A linear search by definition name. validate rejects a name given twice in one window, so the
// first match is the only one. The record may hold no unit yet, while its factory runs or after it
// failed, so callers check u->unit themselves.
UnitRecord* find_unit_record(WindowRecord* w, const std::string& name) {
  if (w == nullptr) return nullptr;
  for (auto& u : w->units) {
    if (u->def->name == name) return u.get();
  }
  return nullptr;
}

namespace {

// Calls made off the UI thread, after the window's HWND is gone, while events are off (before
// load_window turns them on, and from WM_DESTROY on), or during set_here on this unit are all
// answered true, as if no handler were bound. Otherwise only the first binding for the event
// number is called.
bool raise_unit(WindowRecord* w, UnitRecord* u, int event, const EventArgs& args) {
  // Units raise on the UI thread; a program write never raises an event.
  if (!on_ui_thread() || w->hwnd == nullptr || !w->events_live || u->program_writes > 0) {
    return true;
  }
  for (const EventBinding& b : u->def->events) {
    if (b.event == event) return call_handler(b.handler, args);
  }
  return true;
}

}  // namespace

// The record is appended to w->units before the factory runs, so it exists while the factory runs
// and reap frees it with the window even when creation fails. A named parent must already have a
// unit; validate makes sure it comes earlier in the definition. It returns false on a missing
// parent, an unknown type, or a factory that gives no unit or no window, and build then destroys
// the window.
bool create_unit(WindowRecord* w, const UnitDef& def) {
  HWND parent = w->hwnd;
  if (!def.parent.empty()) {
    UnitRecord* p = find_unit_record(w, def.parent);
    if (p == nullptr || p->unit == nullptr) return false;
    parent = p->unit->container();
  }
  auto factory = factories().find(def.type);
  if (factory == factories().end() || !factory->second) return false;
  auto rec = std::make_unique<UnitRecord>();
  UnitRecord* u = rec.get();
  u->def = &def;
  w->units.push_back(std::move(rec));
  // The raise callback holds raw pointers to the window and unit records. reap pops a window's
  // units before that window's record is freed, so the unit never outlives them.
  UnitContext ctx{parent, &def,
                  [w, u](int event, const EventArgs& args) { return raise_unit(w, u, event, args); }};
  try {
    u->unit = factory->second(ctx);
  } catch (const std::exception& e) {
    fatal_error(e.what());
  }
  if (u->unit == nullptr || u->unit->hwnd() == nullptr) return false;
  // Each unit lies above those created before it: a unit placed over a
  // container (a label over the group box) shows over it.
  SetWindowPos(u->unit->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}

}  // namespace detail

namespace {

using namespace detail;

// Every property accessor goes through this. It gives nullptr unless the window still has its HWND
// and the unit object exists.
UnitRecord* find_here(const std::string& window, const std::string& unit) {
  WindowRecord* w = find_window(window);
  if (w == nullptr || w->hwnd == nullptr) return nullptr;
  UnitRecord* u = find_unit_record(w, unit);
  return u != nullptr && u->unit != nullptr ? u : nullptr;
}

// The unit's rectangle relative to its parent's client area.
RECT place_of(HWND h) {
  RECT rc{};
  GetWindowRect(h, &rc);
  // Both corners of the screen rectangle are mapped into the parent's client coordinates. Example:
  // window rect (110,140)-(210,170), parent client origin at screen (100,120), gives
  // (10,20)-(110,50), so width 100 and height 30.
  MapWindowPoints(HWND_DESKTOP, GetParent(h), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// The common properties come from the HWND or the record. Any other number goes to the type's own
// get, and an unknown one gives an empty Value (monostate).
Value get_here(const std::string& window, const std::string& unit, int property) {
  UnitRecord* u = find_here(window, unit);
  if (u == nullptr) return {};
  HWND h = u->unit->hwnd();
  RECT rc = place_of(h);
  switch (property) {
    case prop::kLeft: return std::int32_t{rc.left};
    case prop::kTop: return std::int32_t{rc.top};
    case prop::kWidth: return std::int32_t{rc.right - rc.left};
    case prop::kHeight: return std::int32_t{rc.bottom - rc.top};
    case prop::kTag: return u->tag;
    // This reads the unit's own WS_VISIBLE bit, not IsWindowVisible. A shown unit inside a hidden
    // window therefore still reads 1.
    case prop::kVisible: return std::int32_t{(GetWindowLongA(h, GWL_STYLE) & WS_VISIBLE) ? 1 : 0};
    case prop::kDisabled: return std::int32_t{IsWindowEnabled(h) ? 0 : 1};
    case prop::kMousePointer: return std::int32_t{u->mouse_pointer};
  }
  Value out;
  if (!u->unit->get(property, out)) return {};
  return out;
}

bool set_here(const std::string& window, const std::string& unit, int property,
              const Value& value) {
  UnitRecord* u = find_here(window, unit);
  if (u == nullptr) return false;
  HWND h = u->unit->hwnd();
  // The counter brackets the whole write, so any event the unit raises while it is being moved,
  // shown, enabled or set by its type is dropped by raise_unit. Because it is a count and not a
  // flag, a write reached again during another one does not lift the suppression early.
  ++u->program_writes;
  bool done = false;
  switch (property) {
    case prop::kLeft:
    case prop::kTop:
    case prop::kWidth:
    case prop::kHeight:
      done = set_place(h, place_of(h), property, as_int(value));
      break;
    case prop::kTag:
      u->tag = as_text(value);
      done = true;
      break;
    case prop::kVisible:
      // SW_SHOWNA shows the unit without activating it.
      ShowWindow(h, as_int(value) ? SW_SHOWNA : SW_HIDE);
      done = true;
      break;
    case prop::kDisabled:
      // The value is inverted here: any nonzero value disables the unit and zero enables it.
      EnableWindow(h, as_int(value) ? FALSE : TRUE);
      done = true;
      break;
    case prop::kMousePointer:
      // This is only stored in the record, and get_here reads it back from there.
      u->mouse_pointer = as_int(value);
      done = true;
      break;
    default:
      done = u->unit->set(property, value);
  }
  --u->program_writes;
  return done;
}

}  // namespace

// A later registration under the same type name replaces the earlier factory. Units already
// created keep their objects.
void register_unit_type(const std::string& type, UnitFactory factory) {
  factories()[type] = std::move(factory);
}

// window, unit and property are captured by value, so the closure refers to nothing on the
// caller's stack if it runs after a released caller has returned.
Value get_unit(const std::string& window, const std::string& unit, int property) {
  return on_ui<Value>([window, unit, property] { return get_here(window, unit, property); },
                      Value{});
}

bool set_unit(const std::string& window, const std::string& unit, int property,
              const Value& value) {
  return on_ui<bool>(
      [window, unit, property, value] { return set_here(window, unit, property, value); }, false);
}

// Unlike the other accessors, this one never moves to the UI thread. Off that thread it gives
// nullptr, because the object may be used only there and may be freed by reap.
Unit* find_unit(const std::string& window, const std::string& unit) {
  if (!on_ui_thread()) return nullptr;
  UnitRecord* u = find_here(window, unit);
  return u != nullptr ? u->unit.get() : nullptr;
}

HWND unit_handle(const std::string& window, const std::string& unit) {
  return on_ui<HWND>(
      [window, unit]() -> HWND {
        UnitRecord* u = find_here(window, unit);
        return u != nullptr ? u->unit->hwnd() : nullptr;
      },
      nullptr);
}

}  // namespace rt
