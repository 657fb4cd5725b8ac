/*
 * Registers each kit window class once and routes every message of those windows to the UnitWindow
 * that created them. Painting, background erasing and text messages are answered here, and the
 * rest go to the derived on_message. The object pointer travels as CreateWindowExA's create
 * parameter, is stored in GWLP_USERDATA at WM_NCCREATE, and is cleared at WM_NCDESTROY or in the
 * destructor, whichever comes first. The text lives in text_ and is copied into the window text
 * through DefWindowProcA. The helpers at the end read typed settings from a unit definition, with
 * fallbacks.
 */
#include "platform/kit/unit_window.h"

#include <windowsx.h>

#include "platform/kit/gdi.h"
#include "platform/kit/skin.h"
#include "platform/runtime/definition.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace kit {
namespace {

void register_class_once(const char* name, WNDPROC procedure) {
  static std::mutex lock;
  static std::set<std::string> registered;
  std::lock_guard<std::mutex> hold(lock);
  // A name already in the set returns at once, so later units of the same class skip
  // RegisterClassExA.
  if (!registered.insert(name).second) return;
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;  // no CS_DBLCLKS: two quick clicks are two clicks
  wc.lpfnWndProc = procedure;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClassExA(&wc);
}

}  // namespace

UnitWindow::UnitWindow(const rt::UnitContext& context) : raise_(context.raise) {}

UnitWindow::~UnitWindow() {
  if (HWND hwnd = hwnd_) {
    // Detach first: the messages of the destruction go to DefWindowProc, not
    // to an object that is half gone.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    hwnd_ = nullptr;
    DestroyWindow(hwnd);
  }
}

void UnitWindow::create(const rt::UnitContext& context, const char* class_name, DWORD style,
                        DWORD ex_style) {
  // Every kit class shares the one static procedure, which finds its object through GWLP_USERDATA.
  register_class_once(class_name, &UnitWindow::procedure);
  const rt::UnitDef& def = *context.def;
  // Passing this as the create parameter lets procedure set hwnd_ at WM_NCCREATE, during this very
  // call.
  CreateWindowExA(ex_style, class_name, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                  def.left, def.top, def.width, def.height, context.parent, nullptr,
                  GetModuleHandleA(nullptr), this);
  // Windows puts a new child below its older siblings; a unit created later
  // lies above the ones before it (a label placed over a group box shows).
  if (hwnd_)
    SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT UnitWindow::on_message(UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(hwnd_, message, wparam, lparam);
}

void UnitWindow::raise(int event, const rt::EventArgs& args) const {
  const rt::RaiseEvent handler = raise_;  // a copy: the handler may end this object
  if (handler) handler(event, args);
}

bool UnitWindow::pass_press_to_window(UINT message, WPARAM wparam, LPARAM lparam) const {
  if (message != WM_LBUTTONDOWN && message != WM_RBUTTONDOWN && message != WM_RBUTTONUP)
    return false;
  HWND root = GetAncestor(hwnd_, GA_ROOT);
  // With no separate top-level window, the press is still swallowed and the unit answers 0.
  if (!root || root == hwnd_) return true;
  POINT pt = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
  MapWindowPoints(hwnd_, root, &pt, 1);
  // The point is first mapped into the root's client coordinates, so the root sees the press where
  // it lies on its own surface.
  SendMessageA(root, message, wparam, MAKELPARAM(pt.x, pt.y));
  return true;
}

void UnitWindow::set_text(const std::string& text) {
  text_ = text;
  if (!hwnd_) return;
  // DefWindowProcA is called directly because WM_SETTEXT sent to this window would reach
  // procedure, which calls set_text again.
  DefWindowProcA(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text_.c_str()));
  text_changed();
}

void UnitWindow::text_changed() { InvalidateRect(hwnd_, nullptr, FALSE); }

LRESULT CALLBACK UnitWindow::procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // Messages before WM_NCCREATE find no pointer and fall through to DefWindowProcA below.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<UnitWindow*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<UnitWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wparam, lparam);
  // Clearing hwnd_ here leaves an object whose window died with its parent safe to destroy, since
  // the destructor then skips DestroyWindow.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return DefWindowProcA(hwnd, message, wparam, lparam);
  }
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // paint() covers every pixel
    case WM_PAINT: {
      PaintScope scope(hwnd);
      RECT client;
      GetClientRect(hwnd, &client);
      Buffered buffer(scope.dc(), client);
      self->paint(buffer.dc(), client);
      return 0;
    }
    case WM_PRINTCLIENT: {
      RECT client;
      GetClientRect(hwnd, &client);
      // WM_PRINTCLIENT paints straight into the caller's DC, without the off-screen buffer.
      self->paint(reinterpret_cast<HDC>(wparam), client);
      return 0;
    }
    case WM_SETTEXT:
      // A null text is stored as empty.
      self->set_text(lparam ? reinterpret_cast<const char*>(lparam) : "");
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(self->text_.size());
    case WM_GETTEXT: {
      if (wparam == 0 || !lparam) return 0;
      // Leaves room for the terminator: with wparam 5 and 8 bytes of text, 4 bytes and a NUL are
      // copied and 4 is returned.
      const std::size_t n = std::min<std::size_t>(self->text_.size(), wparam - 1);
      char* out = reinterpret_cast<char*>(lparam);
      std::memcpy(out, self->text_.data(), n);
      out[n] = '\0';
      return static_cast<LRESULT>(n);
    }
  }
  return self->on_message(message, wparam, lparam);
}

int setting_int(const rt::UnitDef& def, const std::string& key, int fallback) {
  auto it = def.settings.find(key);
  if (it == def.settings.end()) return fallback;
  // A setting held as another kind, such as text under a number key, gives the fallback.
  if (auto p = std::get_if<std::int32_t>(&it->second)) return *p;
  return fallback;
}

std::string setting_text(const rt::UnitDef& def, const std::string& key,
                         const std::string& fallback) {
  auto it = def.settings.find(key);
  if (it == def.settings.end()) return fallback;
  if (auto p = std::get_if<std::string>(&it->second)) return *p;
  return fallback;
}

Bytes setting_bytes(const rt::UnitDef& def, const std::string& key) {
  auto it = def.settings.find(key);
  if (it == def.settings.end()) return {};
  if (auto p = std::get_if<Bytes>(&it->second)) return *p;
  return {};
}

HFONT setting_font(const rt::UnitDef& def) {
  return kit_font(setting_text(def, rt::setting::kFontName, skin::kDefaultFace),
                  setting_int(def, rt::setting::kFontSize, skin::kDefaultFontSize));
}

}  // namespace kit
