// Shared pieces of the runtime tests: a probe unit type, test windows, a
// handler log and a bounded message pump.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/runtime.h"

namespace rtt {

// The probe's message that stands for a user's action on it: raises event 0
// with the arguments (1, 2).
constexpr UINT kUserAction = WM_APP + 50;

// A unit that keeps a text (property 8) and an integer (property 10), and,
// like a careless unit type, raises its event 0 on every write of property 8;
// the runtime must drop that event.
class Probe : public rt::Unit {
 public:
  explicit Probe(const rt::UnitContext& ctx);
  ~Probe() override;
  HWND hwnd() const override { return hwnd_; }
  bool get(int property, rt::Value& out) const override;
  bool set(int property, const rt::Value& value) override;

  DWORD last_set_thread = 0;

 private:
  static LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
  HWND hwnd_ = nullptr;
  rt::RaiseEvent raise_;
  std::string text_;
  int number_ = 0;
};

// Registers "Probe", the kit's unit types and the web view's double.
void register_unit_types();

// The program's windows and the tests' own: "t_plain" (caption, every window
// event bound to "t_*" handlers, one probe "p1", a menu bar item and a hidden
// one), "t_modal" and "t_broken" (a unit of an unregistered type).
std::vector<rt::WindowDef> test_definitions();

// Handler log: bind(name) makes the name's handler record "name" (and run
// extra, whose answer it returns; true without one).
extern std::vector<std::string> g_log;
void bind(const std::string& name, std::function<bool(const rt::EventArgs&)> extra = nullptr);
void unbind_all_test_handlers();

// Runs the thread's messages until done() holds; false when it still does
// not hold after a generous bound (a hang guard, not a timing check).
bool pump_until(const std::function<bool()>& done);

// Closes every window the tests opened and runs messages until they are gone.
void close_all_windows();

}  // namespace rtt
