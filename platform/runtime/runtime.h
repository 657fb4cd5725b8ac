// Our window runtime: windows built from definitions, units with numbered
// properties and events, handlers bound by name, menus, and the program-level
// services (INI, registry, threads, message box, program end).
//
// In brief (all in namespace rt):
//   start(defs)                      once, on the UI thread: current directory := program dir,
//                                    keeps the definitions, makes the hidden owner window
//   bind_handler(name, fn)           fn(const EventArgs&) -> bool; unbound names do nothing (true)
//   load_window(id, modal, owner)    builds the window (see window.h); load_start_window(id)
//   close_window(id)                 queued; carried out after the running handler returns
//   window_exists(id), window_handle(id), client_width(id), client_height(id)
//   get_window/set_window(id, prop)  0 left 1 top 2 width 3 height 5 visible 8 title 18 state 29 topmost
//   get_unit/set_unit(id, unit, prop)  any thread; workers are carried to the UI thread
//   find_unit(id, unit)              rt::Unit* for UI-thread commands (dynamic_cast to the type's class)
//   unit_handle(id, unit)            the unit's HWND
//   popup_menu(id, caption, point)   a definition menu item's sub-items as a pop-up
//   run_message_loop(), process_pending_messages()
//   run_on_ui_thread(fn)             the marshalling point itself
//   message_box, ini_read/ini_write, registry_write_text/registry_delete_value,
//   program_dir, exe_name, tick_count, screen_width, start_thread,
//   register_at_exit, end_program, fatal_error
//
// Threads: the thread that calls start() is the UI thread and owns every
// window. Handlers run on it. Only the property reads and writes and
// run_on_ui_thread may be called from other threads.
#pragma once
#include "platform/runtime/definition.h"
#include "platform/runtime/handlers.h"
#include "platform/runtime/menu.h"
#include "platform/runtime/program.h"
#include "platform/runtime/system.h"
#include "platform/runtime/thread.h"
#include "platform/runtime/ui_thread.h"
#include "platform/runtime/unit.h"
#include "platform/runtime/value.h"
#include "platform/runtime/window.h"
