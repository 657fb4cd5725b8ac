/*
 * Test fixtures for the runtime: a Probe unit backed by its own child window, window definitions
 * that add three test windows to the program's own, a log that bound handlers append to, and a
 * message pump with a bound. A Probe hands `this` to CreateWindowExA; proc stores it in the
 * window's user data on WM_NCCREATE and clears it on WM_NCDESTROY, so the window can reach its
 * Probe and a Probe can see when its window is gone. bind records into g_log, while
 * unbind_all_test_handlers and close_all_windows walk test_definitions to undo what a test bound
 * or opened.
 */
#include "support.h"

#include "companion/windows/definitions.h"

#include "platform/kit/kit.h"
#include "webview_double/webview_double.h"

namespace rtt {

std::vector<std::string> g_log;

Probe::Probe(const rt::UnitContext& ctx) : raise_(ctx.raise) {
  // A function-local static, so the class is registered once per process however many probes are
  // built. If registration fails, CreateWindowExA fails too and make_probe returns nullptr.
  static ATOM cls = [] {
    WNDCLASSA wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "RuntimeTestProbe";
    // System colours are passed as a brush by adding 1 to the colour index.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    return RegisterClassA(&wc);
  }();
  (void)cls;
  const rt::UnitDef& d = *ctx.def;
  // `this` travels as lpCreateParams and is picked up by proc on WM_NCCREATE. The position and
  // size come from the unit's definition and are relative to ctx.parent.
  hwnd_ = CreateWindowExA(0, "RuntimeTestProbe", "",
                          WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, d.left, d.top, d.width,
                          d.height, ctx.parent, nullptr, GetModuleHandleA(nullptr), this);
}

Probe::~Probe() {
  // proc sets hwnd_ to null on WM_NCDESTROY, for example when the parent window was destroyed
  // first, so only a window that still exists is destroyed here.
  if (hwnd_ != nullptr && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

LRESULT CALLBACK Probe::proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // Messages that arrive before WM_NCCREATE find no pointer stored, so every use of self below
  // checks for null.
  if (msg == WM_NCCREATE) {
    SetWindowLongPtrA(h, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams));
  }
  auto* self = reinterpret_cast<Probe*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  // Clearing both the pointer and hwnd_ keeps later messages away from this Probe and tells the
  // destructor there is nothing left to destroy.
  if (msg == WM_NCDESTROY && self != nullptr) {
    self->hwnd_ = nullptr;
    SetWindowLongPtrA(h, GWLP_USERDATA, 0);
  }
  if (msg == kUserAction && self != nullptr) {
    self->raise_(0, {1, 2});
    return 0;
  }
  return DefWindowProcA(h, msg, wp, lp);
}

// Numbers other than 8 and 10 return false and leave `out` untouched.
bool Probe::get(int property, rt::Value& out) const {
  if (property == 8) out = text_;
  else if (property == 10) out = number_;
  else return false;
  return true;
}

bool Probe::set(int property, const rt::Value& value) {
  // This is recorded before the property is checked, so even a rejected write updates it. The
  // tests compare it with the UI thread's id.
  last_set_thread = GetCurrentThreadId();
  if (property == 10) {
    number_ = rt::as_int(value);
    return true;
  }
  if (property != 8) return false;
  text_ = rt::as_text(value);
  // The event is raised after the text is stored, so any handler that ran would read the new
  // value.
  raise_(0, {});
  return true;
}

namespace {

std::unique_ptr<rt::Unit> make_probe(const rt::UnitContext& ctx) {
  auto p = std::make_unique<Probe>(ctx);
  // The constructor does not throw when the window cannot be made. A null handle is turned into
  // nullptr here so the runtime sees the creation fail.
  if (p->hwnd() == nullptr) return nullptr;
  return p;
}

// Builds a definition of type "Probe". With no events given, none are bound.
rt::UnitDef probe(const char* name, int left, int top, int width, int height,
                  std::vector<rt::EventBinding> events = {}) {
  rt::UnitDef u;
  u.type = "Probe";
  u.name = name;
  u.left = left;
  u.top = top;
  u.width = width;
  u.height = height;
  u.events = std::move(events);
  return u;
}

}  // namespace

// The kit's types and the web view double are registered too, so the program's own windows can
// also be loaded in tests.
void register_unit_types() {
  rt::register_unit_type("Probe", make_probe);
  kit::register_unit_types();
  webview::register_double_unit_type();
}

std::vector<rt::WindowDef> test_definitions() {
  // Starts from the program's own definitions, so the cleanup helpers that walk this list cover
  // the program's windows as well as the test windows.
  std::vector<rt::WindowDef> defs = defs::all_windows();

  rt::WindowDef plain;
  plain.id = "t_plain";
  plain.width = 300;
  plain.height = 200;
  plain.left = 40;
  plain.top = 30;
  plain.title = "T";
  plain.events = {{rt::event::kCreated, "t_created"},
                  {rt::event::kMoved, "t_moved"},
                  {rt::event::kResized, "t_resized"},
                  {rt::event::kMayClose, "t_may_close"},
                  {rt::event::kRightButton, "t_right"}};
  // Probe p1 sits at (10, 20) and is 60 by 30; its event 0 calls handler "t_probe".
  plain.units = {probe("p1", 10, 20, 60, 30, {{0, "t_probe"}})};
  plain.menu = {{"文件", 0, false, false, false, ""},
                {"打开", 1, false, false, false, "t_open"},
                {"藏", 0, true, false, false, ""},
                {"里", 1, false, false, false, ""}};
  defs.push_back(plain);

  rt::WindowDef modal;
  modal.id = "t_modal";
  modal.width = 200;
  modal.height = 150;
  modal.centred = true;
  modal.title = "M";
  modal.events = {{rt::event::kCreated, "t_modal_created"}};
  defs.push_back(modal);

  // A unit of a type nobody registered: the load must fail and leave nothing.
  rt::WindowDef broken = modal;
  broken.id = "t_broken";
  broken.events.clear();
  // "ok" comes before "bad", so the load has already created one unit when it reaches the unknown
  // type. The failed load must therefore remove a unit it made.
  broken.units = {probe("ok", 0, 0, 10, 10), probe("bad", 0, 0, 10, 10)};
  broken.units[1].type = "NoSuchType";
  defs.push_back(broken);
  return defs;
}

// name and extra are captured by value because the handler outlives this call. The log entry is
// added before extra runs, so extra sees its own entry.
void bind(const std::string& name, std::function<bool(const rt::EventArgs&)> extra) {
  rt::bind_handler(name, [name, extra](const rt::EventArgs& args) {
    g_log.push_back(name);
    return extra ? extra(args) : true;
  });
}

// Binds nullptr to every handler named in any definition, including the program's windows, so
// handlers a test bound there are also dropped.
void unbind_all_test_handlers() {
  for (const rt::WindowDef& d : test_definitions()) {
    for (const auto& e : d.events) rt::bind_handler(e.handler, nullptr);
    for (const auto& u : d.units) {
      for (const auto& e : u.events) rt::bind_handler(e.handler, nullptr);
    }
    for (const auto& m : d.menu) rt::bind_handler(m.handler, nullptr);
  }
  g_log.clear();
}

// Up to 2000 rounds, each waiting at most 10 ms for new input. A final check after the loop counts
// a condition that became true during the last wait.
bool pump_until(const std::function<bool()>& done) {
  for (int i = 0; i < 2000; ++i) {  // about 20 s at most
    rt::process_pending_messages();
    if (done()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  rt::process_pending_messages();
  return done();
}

// Every defined id is closed, opened or not. The result of pump_until is ignored, so a window that
// stays open does not fail here.
void close_all_windows() {
  std::vector<std::string> ids;
  for (const rt::WindowDef& d : test_definitions()) ids.push_back(d.id);
  for (const auto& id : ids) rt::close_window(id);
  pump_until([&] {
    for (const auto& id : ids) {
      if (rt::window_exists(id)) return false;
    }
    return true;
  });
}

}  // namespace rtt
