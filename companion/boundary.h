// The companion's outer frames: its own Win32 callbacks (the tray callback,
// the options timer) and the end-of-program clean-up, which the runtime may
// run from inside a window procedure or a timer procedure. They are called
// from frames that know nothing of C++ exceptions, so none may leave them.
// Whatever reaches one is a fault, exhausted memory above all, and ends the
// way a fault in any event handler of the runtime ends: in the runtime's fatal
// error box and exit code -1, never in silence.
#pragma once
#include <exception>

#include "platform/runtime/program.h"

template <class Fn>
void run_at_boundary(Fn&& fn) noexcept {
  try {
    fn();
  } catch (const std::exception& e) {
    rt::fatal_error(e.what());
  } catch (...) {
    rt::fatal_error("unknown exception");
  }
}
