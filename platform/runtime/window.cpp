// Building windows from their definitions, their window procedure and their
// lifetime.
//
// Lifetime: a window's record lives in rt_state().live from the moment its load
// begins until WM_NCDESTROY, then in the graveyard until reap() frees it and
// its units. reap() runs only while no window procedure or handler of the
// runtime is on the stack (rt_state().depth == 0), so a unit or window destroyed
// from inside one of its own handlers is never freed under its own feet.
#include <windowsx.h>

#include <exception>

#include "platform/runtime/detail.h"
#include "platform/runtime/handlers.h"
#include "platform/runtime/menu.h"
#include "platform/runtime/program.h"
#include "platform/runtime/window.h"

namespace rt {
namespace detail {

// The state is allocated once and never destroyed. Every runtime file reaches it through this
// function.
State& rt_state() {
  static auto* s = new State;
  return *s;
}

// This sees live records only. A record buried at WM_NCDESTROY is no longer found, so a new record
// can be built under the same id while the old one waits in the graveyard.
WindowRecord* find_window(const std::string& id) {
  auto it = rt_state().live.find(id);
  return it == rt_state().live.end() ? nullptr : it->second.get();
}

// The graveyard is moved out before anything is freed. A record buried while units are being
// deleted therefore lands in the fresh s.graveyard for the next reap instead of changing the
// vector being walked. Units pop in reverse creation order, and each record is freed when dead
// goes out of scope.
void reap() {
  State& s = rt_state();
  if (s.depth > 0 || s.graveyard.empty()) return;
  auto dead = std::move(s.graveyard);
  s.graveyard.clear();
  for (auto& w : dead) {
    while (!w->units.empty()) w->units.pop_back();  // children before containers
  }
}

// It answers true when the window is gone, events are off or no binding matches. For may-close
// that true lets the close go ahead. Only the first binding for the event is called.
bool raise_window(WindowRecord* w, int event, const EventArgs& args) {
  if (w->hwnd == nullptr || !w->events_live) return true;
  for (const EventBinding& b : w->def->events) {
    if (b.event == event) return call_handler(b.handler, args);
  }
  return true;
}

// The handles are copied first because each DestroyWindow ends in WM_NCDESTROY, which erases the
// record from s.live during the loop. IsWindow skips a window that already went with an earlier
// one. The owner goes last.
void destroy_all_windows() {
  State& s = rt_state();
  std::vector<HWND> windows;
  for (auto& entry : s.live) {
    if (entry.second->hwnd != nullptr) windows.push_back(entry.second->hwnd);
  }
  for (HWND h : windows) {
    if (IsWindow(h)) DestroyWindow(h);
  }
  if (s.owner != nullptr) DestroyWindow(s.owner);
  s.owner = nullptr;
}

}  // namespace detail

namespace {

using namespace detail;

// Registered, so that no unit type subclassing a window can mistake it for
// one of its own messages.
UINT close_message() {
  // RegisterWindowMessageA gives 0 on failure, which is why handle checks msg != 0 before treating
  // a message as the close message.
  static const UINT msg = RegisterWindowMessageA("ForumCompanion.RuntimeClose");
  return msg;
}
constexpr char kWindowClass[] = "ForumCompanionWindow";
constexpr char kOwnerClass[] = "ForumCompanionOwner";

// The shared pointer goes to the record, so a definition stays alive for its window even after
// start() replaces s.defs.
const WindowDef* find_def(const std::string& id, std::shared_ptr<const WindowDef>* out) {
  for (const auto& d : rt_state().defs) {
    if (d->id == id) {
      *out = d;
      return d.get();
    }
  }
  return nullptr;
}

// Only windows this modal one disabled itself are re-enabled, and destroyed ones are skipped.
// Clearing the list makes the second call (close_now, then WM_DESTROY) do nothing.
void enable_after_modal(WindowRecord* r) {
  for (HWND h : r->disabled_for_modal) {
    if (IsWindow(h)) EnableWindow(h, TRUE);
  }
  r->disabled_for_modal.clear();
}

// Re-enabling the other windows before the modal one goes lets Windows hand
// the activation back to them rather than to another program.
void close_now(WindowRecord* r) {
  // Clearing the flag first means a close message still queued for this window finds nothing
  // pending and is ignored.
  r->close_pending = false;
  enable_after_modal(r);
  if (r->hwnd != nullptr) DestroyWindow(r->hwnd);
}

// The record moves from live to the graveyard. post_reap queues the reap, so freeing happens later
// from the dispatcher, and only at depth 0. A record that is not found is left alone.
void bury(WindowRecord* r) {
  State& s = rt_state();
  for (auto it = s.live.begin(); it != s.live.end(); ++it) {
    if (it->second.get() == r) {
      s.graveyard.push_back(std::move(it->second));
      s.live.erase(it);
      post_reap();
      return;
    }
  }
}

// Position and size are compared separately. Example: last (100,100)-(400,300), new
// (120,100)-(420,300): the left edge moved but the size is still 300 by 200, so only moved is
// raised.
void report_place(WindowRecord* r) {
  RECT rc;
  if (!GetWindowRect(r->hwnd, &rc)) return;
  bool moved = rc.left != r->last_rect.left || rc.top != r->last_rect.top;
  bool sized = rc.right - rc.left != r->last_rect.right - r->last_rect.left ||
               rc.bottom - rc.top != r->last_rect.bottom - r->last_rect.top;
  r->last_rect = rc;
  if (moved) raise_window(r, event::kMoved);
  if (sized) raise_window(r, event::kResized);
}

LRESULT handle(WindowRecord* r, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // Posted by close_window. It acts only if the close is still pending, because load_window may
  // already have closed the window through close_now.
  if (msg == close_message() && msg != 0) {
    if (r->close_pending && r->hwnd != nullptr) close_now(r);
    return 0;
  }
  switch (msg) {
    case WM_WINDOWPOSCHANGED: {
      // DefWindowProcA runs first, so the rectangle that report_place reads afterwards is the new
      // one.
      LRESULT res = DefWindowProcA(h, msg, wp, lp);
      if (r->events_live && r->hwnd != nullptr) report_place(r);
      return res;
    }
    case WM_CLOSE:
      // A false answer from may-close cancels the close. The handler may itself have destroyed the
      // window, hence the check before close_now.
      if (!raise_window(r, event::kMayClose, {close_reason::kCloseRequest})) return 0;
      if (r->hwnd != nullptr) close_now(r);
      return 0;
    case WM_QUERYENDSESSION:
      // A true answer lets the session end; false asks Windows not to end it.
      return raise_window(r, event::kMayClose, {close_reason::kEndSession}) ? TRUE : FALSE;
    case WM_ENDSESSION:
      // Windows ends the process once this has been answered: end the program
      // properly first, so its clean-up runs.
      if (wp != FALSE) end_program(0);
      return 0;
    case WM_RBUTTONDOWN:
      // A false answer swallows the press. The handler may have closed the window, which is why
      // hwnd is checked before default handling.
      if (!raise_window(r, event::kRightButton,
                        {GET_X_LPARAM(lp), GET_Y_LPARAM(lp), static_cast<std::int32_t>(wp)})) {
        return 0;
      }
      if (r->hwnd == nullptr) return 0;
      break;
    case WM_LBUTTONDOWN:
      // Capture is released so that the system's caption-drag loop, started by the sent
      // WM_NCLBUTTONDOWN, can track the mouse.
      if (r->def->drag_anywhere) {
        // The press reaches the window, then moves it as a caption press would.
        DefWindowProcA(h, msg, wp, lp);
        POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        ClientToScreen(h, &pt);
        ReleaseCapture();
        SendMessageA(h, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(pt.x, pt.y));
        return 0;
      }
      break;
    case WM_COMMAND:
      // Menu commands have notification code 0 and no control handle. Accelerators (code 1) and
      // control notifications (lp set) fall through to DefWindowProcA.
      if (HIWORD(wp) == 0 && lp == 0) {
        run_menu_item(*r->def, LOWORD(wp));
        return 0;
      }
      break;
    case WM_DESTROY:
      r->events_live = false;  // no handler sees a window half torn down
      // This also covers windows destroyed without close_now, such as those destroyed by
      // destroy_all_windows.
      enable_after_modal(r);
      break;
    case WM_NCDESTROY:
      // Clearing USERDATA sends any later message straight to DefWindowProcA in window_proc, and a
      // null hwnd marks the record dead for every check.
      SetWindowLongPtrA(h, GWLP_USERDATA, 0);
      r->hwnd = nullptr;
      bury(r);
      return DefWindowProcA(h, msg, wp, lp);
  }
  return DefWindowProcA(h, msg, wp, lp);
}

LRESULT CALLBACK window_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  WindowRecord* r;
  // WM_NCCREATE is the first message that carries build's record. Messages that arrive before it
  // find no record and get default handling.
  if (msg == WM_NCCREATE) {
    r = static_cast<WindowRecord*>(reinterpret_cast<CREATESTRUCTA*>(lp)->lpCreateParams);
    SetWindowLongPtrA(h, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(r));
    if (r != nullptr) r->hwnd = h;
  } else {
    r = reinterpret_cast<WindowRecord*>(GetWindowLongPtrA(h, GWLP_USERDATA));
  }
  if (r == nullptr) return DefWindowProcA(h, msg, wp, lp);
  // The guard keeps reap from freeing r while this message, or any handler it calls, is being
  // handled.
  DepthGuard running;
  try {
    return handle(r, h, msg, wp, lp);
  } catch (const std::exception& e) {
    fatal_error(e.what());
  } catch (...) {
    fatal_error("unknown exception");
  }
}

// A resource name is either an integer id or a text. text stays empty in the integer case.
struct IconName {
  bool found = false;
  std::string text;  // empty: an integer id
  WORD id = 0;
};

// Returning FALSE stops the enumeration after the first name. EnumResourceNamesA then reports
// failure, so found carries the result instead.
BOOL CALLBACK first_icon(HMODULE, LPCSTR, LPSTR name, LONG_PTR param) {
  auto* out = reinterpret_cast<IconName*>(param);
  out->found = true;
  if (IS_INTRESOURCE(name)) {
    out->id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
  } else {
    out->text = name;
  }
  return FALSE;  // the first one is the program's icon
}

// The program's icon: the executable's first icon resource, as Explorer
// shows it.
void load_icons() {
  IconName name;
  HMODULE exe = GetModuleHandleA(nullptr);
  EnumResourceNamesA(exe, MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */, first_icon,
                     reinterpret_cast<LONG_PTR>(&name));
  if (!name.found) return;
  // The name text was copied in the callback because the pointer Windows passes in is only good
  // during the enumeration.
  LPCSTR res = name.text.empty() ? MAKEINTRESOURCEA(name.id) : name.text.c_str();
  State& s = rt_state();
  // Both system sizes are loaded from the same group, for the caption and the taskbar. A failed
  // load leaves a null icon, which set_icons skips.
  s.big_icon = static_cast<HICON>(LoadImageA(exe, res, IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), 0));
  s.small_icon = static_cast<HICON>(LoadImageA(exe, res, IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
}

void set_icons(HWND h) {
  State& s = rt_state();
  if (s.big_icon) SendMessageA(h, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(s.big_icon));
  if (s.small_icon) {
    SendMessageA(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(s.small_icon));
  }
}

// Each problem is a fatal error: a window id given twice, a unit name given twice, a parent not
// defined earlier, or a menu item whose level skips. Example levels: 0,1,1,0,1 pass; 0,2 fails
// because 2 > 0 + 1; a first item must be level 0.
void validate(const std::vector<WindowDef>& defs) {
  for (std::size_t i = 0; i < defs.size(); ++i) {
    const WindowDef& d = defs[i];
    for (std::size_t j = 0; j < i; ++j) {
      if (defs[j].id == d.id) fatal_error("window definition " + d.id + " given twice");
    }
    for (std::size_t u = 0; u < d.units.size(); ++u) {
      // Only earlier units count as parents, so a unit naming itself as parent fails.
      bool parent_found = d.units[u].parent.empty();
      for (std::size_t v = 0; v < u; ++v) {
        if (d.units[v].name == d.units[u].name) {
          fatal_error("unit " + d.units[u].name + " given twice in window " + d.id);
        }
        if (d.units[v].name == d.units[u].parent) parent_found = true;
      }
      if (!parent_found) fatal_error("unit " + d.units[u].name + " has no parent in window " + d.id);
    }
    int level = -1;
    for (const MenuItemDef& m : d.menu) {
      if (m.level < 0 || m.level > level + 1) fatal_error("menu item " + m.caption + " out of place in window " + d.id);
      level = m.level;
    }
  }
}

bool has_caption(const WindowDef& d) { return !d.title.empty() || d.control_box; }

void window_styles(const WindowDef& d, DWORD& style, DWORD& ex) {
  // A caption needs a title or a control box, and a border. Example: no title, no control box and
  // a sizeable border give WS_POPUP | WS_THICKFRAME. WS_DLGFRAME adds a thin frame only to a
  // fixed-single window without a caption.
  bool caption = has_caption(d) && d.border != Border::kNone;
  style = WS_CLIPCHILDREN | (caption ? (WS_OVERLAPPED | WS_CAPTION) : WS_POPUP);
  ex = d.topmost ? WS_EX_TOPMOST : 0;
  if (d.border == Border::kSizeable) style |= WS_THICKFRAME;
  if (d.border == Border::kFixedSingle && !caption) style |= WS_DLGFRAME;
  if (d.control_box) style |= WS_SYSMENU;
  if (d.minimize_button) style |= WS_MINIMIZEBOX;
  if (d.maximize_button) style |= WS_MAXIMIZEBOX;
}

void centre(HWND h) {
  RECT rc;
  GetWindowRect(h, &rc);
  int w = rc.right - rc.left, ht = rc.bottom - rc.top;
  // This centres on the primary screen. Example: screen 1920 wide and window 400 wide give x =
  // 760.
  SetWindowPos(h, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - ht) / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void show_first(WindowRecord* r) {
  switch (r->recorded_state) {
    case state::kMaximised:
      ShowWindow(r->hwnd, SW_SHOWMAXIMIZED);
      break;
    case state::kMinimised:
      ShowWindow(r->hwnd, SW_SHOWMINIMIZED);
      break;
    case state::kCentred:
      centre(r->hwnd);
      ShowWindow(r->hwnd, SW_SHOWNORMAL);
      break;
    default:
      ShowWindow(r->hwnd, SW_SHOWNORMAL);
  }
}

void activate_existing(WindowRecord* r) {
  // Restoring a minimised window also activates it. Otherwise the window is shown if hidden and
  // brought to the foreground.
  if (IsIconic(r->hwnd)) {
    ShowWindow(r->hwnd, SW_RESTORE);
    return;
  }
  if (!IsWindowVisible(r->hwnd)) ShowWindow(r->hwnd, SW_SHOW);
  SetForegroundWindow(r->hwnd);
}

// This nested loop runs until WM_NCDESTROY nulls r->hwnd. r stays readable after burial because
// load_window's DepthGuard keeps reap from freeing it. WM_QUIT is posted again so that
// run_message_loop ends as well.
void run_until_closed(WindowRecord* r) {
  MSG msg;
  while (r->hwnd != nullptr) {
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
      return;
    }
    if (got == -1) return;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

// Builds the window and its units; nullptr (and nothing left) on failure.
WindowRecord* build(const std::string& id, bool modal, HWND owner) {
  State& s = rt_state();
  std::shared_ptr<const WindowDef> def;
  if (find_def(id, &def) == nullptr) return nullptr;

  // The record enters s.live before CreateWindowExA, since create-time messages reach window_proc
  // with it and find_window must see it.
  auto rec = std::make_unique<WindowRecord>();
  WindowRecord* r = rec.get();
  r->def = def;
  r->modal = modal;
  s.live[id] = std::move(rec);

  DWORD style, ex;
  window_styles(*def, style, ex);
  HWND owner_hwnd = nullptr;
  // A modal window is owned by the hidden owner window, and so is one that wants no taskbar
  // button, because an owned top-level window gets none. Otherwise an explicit owner is used if it
  // still exists.
  if (modal) {
    owner_hwnd = s.owner;
  } else if (owner != nullptr && IsWindow(owner)) {
    owner_hwnd = owner;
  } else if (!def->taskbar_button) {
    owner_hwnd = s.owner;
  }
  int x = def->left, y = def->top;
  // This is computed from the definition's size before creation. Example: screen 1366 wide and
  // width 400 give x = 483.
  if (def->centred) {
    x = (GetSystemMetrics(SM_CXSCREEN) - def->width) / 2;
    y = (GetSystemMetrics(SM_CYSCREEN) - def->height) / 2;
  }
  HWND h = CreateWindowExA(ex, kWindowClass, def->title.c_str(), style, x, y, def->width,
                           def->height, owner_hwnd, nullptr, GetModuleHandleA(nullptr), r);
  if (h == nullptr) {
    if (find_window(id) == r) s.live.erase(id);
    return nullptr;
  }
  set_icons(h);
  // Deleting SC_CLOSE from the system menu also disables the caption's close button.
  if (!def->closable) {
    if (HMENU sys = GetSystemMenu(h, FALSE)) DeleteMenu(sys, SC_CLOSE, MF_BYCOMMAND);
  }
  if (has_caption(*def)) {
    if (HMENU bar = build_menu_bar(*def)) SetMenu(h, bar);
  }
  for (const UnitDef& u : def->units) {
    // A factory or its handlers may destroy the window. WM_NCDESTROY has then already buried the
    // record with the units made so far, and reap frees them later.
    if (r->hwnd == nullptr) return nullptr;
    if (!create_unit(r, u)) {
      if (r->hwnd != nullptr) DestroyWindow(r->hwnd);
      return nullptr;
    }
  }
  return r->hwnd != nullptr ? r : nullptr;
}

}  // namespace

// validate runs before anything else. Only the first call records the UI thread and creates the
// classes, icons, owner window and dispatcher; later calls only replace the definitions.
void start(std::vector<WindowDef> definitions) {
  State& s = rt_state();
  SetCurrentDirectoryA(program_dir().c_str());
  validate(definitions);
  if (s.ui_thread == 0) {
    s.ui_thread = GetCurrentThreadId();
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    wc.lpfnWndProc = window_proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512) /* IDC_ARROW */);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kWindowClass;
    RegisterClassA(&wc);
    WNDCLASSA oc{};
    oc.lpfnWndProc = DefWindowProcA;
    oc.hInstance = inst;
    oc.lpszClassName = kOwnerClass;
    RegisterClassA(&oc);
    load_icons();
    s.owner = CreateWindowExA(0, kOwnerClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, inst,
                              nullptr);
    if (s.owner == nullptr) fatal_error("the runtime's owner window cannot be created");
    set_icons(s.owner);
    start_dispatcher();
  }
  s.defs.clear();
  for (WindowDef& d : definitions) {
    s.defs.push_back(std::make_shared<const WindowDef>(std::move(d)));
  }
}

// This builds a window unless one with that id is live. A live window with no close pending is
// activated instead. One with a close pending is closed at once and built again. If closing did
// not remove it, the load fails.
bool load_window(const std::string& id, bool modal, HWND owner) {
  if (!on_ui_thread() || ending()) return false;
  reap();
  // Nothing is freed while the load runs: it holds the record throughout.
  DepthGuard loading;
  if (WindowRecord* existing = find_window(id)) {
    if (!existing->close_pending) {
      activate_existing(existing);
      return true;
    }
    close_now(existing);
    if (find_window(id) != nullptr) return false;
  }
  WindowRecord* r = build(id, modal, owner);
  if (r == nullptr) return false;

  // last_rect is set before the events are raised, so the first report_place compares against the
  // created place. The created, moved and resized events follow in that order, and any of their
  // handlers may close the window, which the hwnd check catches.
  r->events_live = true;
  GetWindowRect(r->hwnd, &r->last_rect);
  raise_window(r, event::kCreated);
  raise_window(r, event::kMoved);
  raise_window(r, event::kResized);
  if (r->hwnd == nullptr) return false;

  if (modal) {
    // Every other live, enabled window is disabled and remembered, so that enable_after_modal can
    // re-enable exactly those windows.
    for (auto& entry : rt_state().live) {
      HWND other = entry.second->hwnd;
      if (entry.second.get() != r && other != nullptr && IsWindowEnabled(other)) {
        EnableWindow(other, FALSE);
        r->disabled_for_modal.push_back(other);
      }
    }
  }
  show_first(r);
  // A non-modal load returns at once. A modal one returns true only after its window has closed,
  // or when WM_QUIT or a GetMessage error ends the nested loop.
  if (!modal) return r->hwnd != nullptr;
  run_until_closed(r);
  return true;
}

void load_start_window(const std::string& id) {
  if (!load_window(id)) fatal_error("载入启动窗口失败");
}

void close_window(const std::string& id) {
  // Off the UI thread the call moves there and waits. The close itself is posted, so it happens
  // only after the current message and handlers return. Repeated calls are ignored while a close
  // is pending, and a failed post clears the flag.
  if (!on_ui_thread()) {
    run_on_ui_thread([id] { close_window(id); });
    return;
  }
  WindowRecord* r = find_window(id);
  if (r == nullptr || r->hwnd == nullptr || r->close_pending) return;
  r->close_pending = true;
  if (!PostMessageA(r->hwnd, close_message(), 0, 0)) r->close_pending = false;
}

bool window_exists(const std::string& id) {
  return on_ui<bool>(
      [id] {
        WindowRecord* r = find_window(id);
        return r != nullptr && r->hwnd != nullptr;
      },
      false);
}

HWND window_handle(const std::string& id) {
  return on_ui<HWND>(
      [id]() -> HWND {
        WindowRecord* r = find_window(id);
        return r != nullptr ? r->hwnd : nullptr;
      },
      nullptr);
}

namespace {
int client_size(const std::string& id, bool width) {
  return on_ui<int>(
      [id, width] {
        WindowRecord* r = find_window(id);
        RECT rc{};
        // It gives 0 when the window is unknown, destroyed or unreadable, and also when this
        // cannot run on the UI thread.
        if (r == nullptr || r->hwnd == nullptr || !GetClientRect(r->hwnd, &rc)) return 0;
        return static_cast<int>(width ? rc.right - rc.left : rc.bottom - rc.top);
      },
      0);
}
}  // namespace

int client_width(const std::string& id) { return client_size(id, true); }
int client_height(const std::string& id) { return client_size(id, false); }

int run_message_loop() {
  MSG msg;
  for (;;) {
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(msg.wParam);
    if (got == -1) return -1;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    // Each dispatched message has returned, so depth is 0 here and the graveyard can be freed. The
    // loop ends with WM_QUIT's code, or -1 when GetMessageA fails.
    reap();
  }
}

}  // namespace rt
