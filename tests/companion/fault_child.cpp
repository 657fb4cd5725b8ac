// A program of its own for the fault tests (fault_test.cpp): the real main
// window in a process whose next allocation can be made to fail, as one does
// when memory is exhausted. It runs the case named on its command line and
// ends with kCameBack when the case returned instead of ending the process.
#include <windows.h>
#include <shellapi.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "companion/main_window.h"
#include "companion/options.h"
#include "companion/tray_setup.h"
#include "companion/windows/definitions.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"

namespace {

constexpr int kCameBack = 3;
constexpr int kBadUsage = 4;

std::atomic<bool> g_fail_next_allocation{false};

}  // namespace

// Every allocation of this program comes through here.
void* operator new(std::size_t size) {
  if (g_fail_next_allocation.exchange(false)) throw std::bad_alloc();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

int main(int argc, char** argv) {
  if (argc != 2) return kBadUsage;
  const std::string fault = argv[1];
  rt::start(defs::all_windows());
  kit::register_unit_types();
  if (!rt::load_window(defs::kMain)) return kBadUsage;

  if (fault == "balloon click, memory exhausted") {
    g_fail_next_allocation = true;
    tray_event_callback(NIN_BALLOONUSERCLICK, 0, 0, 0, 0);
  } else if (fault == "tray menu, other exception") {
    set_menu_popup_for_tests([](const std::string&) { throw 42; });
    tray_event_callback(WM_RBUTTONDOWN, 0, 0, 0, 0);
  } else if (fault == "options timer, memory exhausted") {
    // Only start with Windows has changed since the last tick, so the timer's
    // first allocation is its own, for the registry value.
    rt::set_unit(defs::kMain, option::kTopmost, rt::prop::kChecked, std::int32_t{0});
    rt::set_unit(defs::kMain, option::kAutostart, rt::prop::kChecked, std::int32_t{1});
    g_fail_next_allocation = true;
    on_options_timer(rt::window_handle(defs::kMain), WM_TIMER, 1, 0);
  } else {
    return kBadUsage;
  }
  return kCameBack;
}
