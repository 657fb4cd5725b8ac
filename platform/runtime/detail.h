// The runtime's inner state, shared by its files; not for the program.
#pragma once
#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/definition.h"
#include "platform/runtime/ui_thread.h"
#include "platform/runtime/unit.h"

namespace rt::detail {

struct UnitRecord {
  const UnitDef* def = nullptr;
  std::unique_ptr<Unit> unit;
  std::string tag;
  int mouse_pointer = 0;
  int program_writes = 0;  // > 0 while the program writes a property: events dropped
};

struct WindowRecord {
  std::shared_ptr<const WindowDef> def;  // kept alive while the record lives
  HWND hwnd = nullptr;  // nullptr once destroyed
  std::vector<std::unique_ptr<UnitRecord>> units;  // creation order
  bool events_live = false;  // units built: events may be raised
  bool modal = false;
  bool close_pending = false;
  int recorded_state = 0;
  RECT last_rect{};
  std::string tag;
  int mouse_pointer = 0;
  std::vector<HWND> disabled_for_modal;
};

struct State {
  DWORD ui_thread = 0;
  std::vector<std::shared_ptr<const WindowDef>> defs;
  std::map<std::string, std::unique_ptr<WindowRecord>> live;  // by window id
  std::vector<std::unique_ptr<WindowRecord>> graveyard;       // destroyed, not yet freed
  HWND owner = nullptr;       // the hidden owner window
  HWND dispatcher = nullptr;  // message-only window of the UI thread
  HICON big_icon = nullptr, small_icon = nullptr;
  int depth = 0;  // window procedures and handlers running on the UI thread
};

// Never destroyed: workers and late messages may still look at it while the
// process ends.
State& rt_state();

std::map<std::string, UnitFactory>& factories();

// Counts a running window procedure or handler, so that destroyed windows are
// freed only when none of theirs can be on the stack.
struct DepthGuard {
  DepthGuard() { ++rt_state().depth; }
  ~DepthGuard() { --rt_state().depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
};

WindowRecord* find_window(const std::string& id);
UnitRecord* find_unit_record(WindowRecord* w, const std::string& name);

// Frees destroyed windows and their units when nothing of theirs can be
// running.
void reap();

// ui_thread.cpp: made by start(); set when the program is ending.
void start_dispatcher();
void begin_ending();
bool ending();
// The UI thread's handle (SYNCHRONIZE), or nullptr before start().
HANDLE ui_thread_handle();
// Posts a reap request to the dispatcher.
void post_reap();

// window.cpp: destroys every window of the runtime (program end).
void destroy_all_windows();
// window.cpp: raises a window's event; true when no handler is bound.
bool raise_window(WindowRecord* w, int event, const EventArgs& args = {});
// units.cpp: builds one unit of the window; false when it cannot be built.
bool create_unit(WindowRecord* w, const UnitDef& def);
// place.cpp: moves or sizes `h` so that one place property (kLeft, kTop,
// kWidth or kHeight) becomes `value`, the rest kept as in `rect`, its
// rectangle in the coordinates SetWindowPos takes for it.
bool set_place(HWND h, const RECT& rect, int property, int value);
// menu.cpp
HMENU build_menu_bar(const WindowDef& def);
void run_menu_item(const WindowDef& def, int command);

// Runs fn on the UI thread (directly when already there) and gives its
// result, or the fallback when it could not run. fn is copied into the task.
template <class R, class F>
R on_ui(F fn, R fallback) {
  if (on_ui_thread()) return fn();
  auto out = std::make_shared<R>(fallback);
  if (!run_on_ui_thread([out, fn]() { *out = fn(); })) return fallback;
  return *out;
}

}  // namespace rt::detail
