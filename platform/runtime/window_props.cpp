// Window properties by number.
#include "platform/runtime/detail.h"
#include "platform/runtime/window.h"

namespace rt {
namespace {

using namespace detail;

// The value is recorded first, even when the window is hidden, so that a later load shows the
// window in that state. On a visible window it takes effect at once. Only 0 to 3 arrive here,
// because set_here checks the range.
void set_state(WindowRecord* r, int value) {
  HWND h = r->hwnd;
  r->recorded_state = value;
  // A hidden window only records it: the value decides how a load shows it.
  if (!IsWindowVisible(h)) return;
  switch (value) {
    case state::kNormal:
    case state::kCentred:
      // Both 0 and 1 restore first, so the centring below measures the normal rectangle, not a
      // minimised or maximised one.
      if (IsIconic(h) || IsZoomed(h)) ShowWindow(h, SW_RESTORE);
      if (value == state::kCentred && r->hwnd != nullptr) {
        RECT rc;
        GetWindowRect(h, &rc);
        // Centres on the primary screen. For example, a 1920-pixel screen and an 800-pixel-wide
        // window put the left edge at (1920 - 800) / 2 = 560. Size, z-order and activation are
        // left unchanged.
        SetWindowPos(h, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (rc.right - rc.left)) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - (rc.bottom - rc.top)) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    case state::kMinimised:
      ShowWindow(h, SW_MINIMIZE);
      break;
    case state::kMaximised:
      ShowWindow(h, SW_MAXIMIZE);
      break;
  }
}

// Reads the outer rectangle once, up front, for the four position properties. A missing window or
// an unknown property gives an empty Value.
Value get_here(const std::string& id, int property) {
  WindowRecord* r = find_window(id);
  if (r == nullptr || r->hwnd == nullptr) return {};
  HWND h = r->hwnd;
  RECT rc{};
  GetWindowRect(h, &rc);
  switch (property) {
    case prop::kLeft: return std::int32_t{rc.left};
    case prop::kTop: return std::int32_t{rc.top};
    case prop::kWidth: return std::int32_t{rc.right - rc.left};
    case prop::kHeight: return std::int32_t{rc.bottom - rc.top};
    case prop::kTag: return r->tag;
    case prop::kVisible: return std::int32_t{IsWindowVisible(h) ? 1 : 0};
    case prop::kDisabled: return std::int32_t{IsWindowEnabled(h) ? 0 : 1};
    case prop::kMousePointer: return std::int32_t{r->mouse_pointer};
    case prop::kTitle: {
      // Leaves room for the terminating zero, then cuts the text to the count actually copied, or
      // to empty when the call fails.
      std::string text(static_cast<std::size_t>(GetWindowTextLengthA(h)) + 1, '\0');
      int n = GetWindowTextA(h, &text[0], static_cast<int>(text.size()));
      text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
      return text;
    }
    case prop::kState:
      // The window's real state, also while hidden; a value only recorded
      // on a hidden window shows when a load shows the window.
      if (IsIconic(h)) return std::int32_t{state::kMinimised};
      if (IsZoomed(h)) return std::int32_t{state::kMaximised};
      return std::int32_t{state::kNormal};
    case prop::kTopmost:
      return std::int32_t{(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST) ? 1 : 0};
  }
  return {};
}

// Returns false for a missing window, an unknown property, a state outside 0 to 3, or a title or
// top-most change that the system refuses.
bool set_here(const std::string& id, int property, const Value& value) {
  WindowRecord* r = find_window(id);
  if (r == nullptr || r->hwnd == nullptr) return false;
  HWND h = r->hwnd;
  switch (property) {
    case prop::kLeft:
    case prop::kTop:
    case prop::kWidth:
    case prop::kHeight: {
      RECT rc;
      GetWindowRect(h, &rc);
      return set_place(h, rc, property, as_int(value));
    }
    case prop::kTag:
      r->tag = as_text(value);
      return true;
    case prop::kVisible:
      ShowWindow(h, as_int(value) ? SW_SHOW : SW_HIDE);
      return true;
    case prop::kDisabled:
      // This property is inverted: 1 disables the window and 0 enables it.
      EnableWindow(h, as_int(value) ? FALSE : TRUE);
      return true;
    case prop::kMousePointer:
      r->mouse_pointer = as_int(value);
      return true;
    case prop::kTitle:
      return SetWindowTextA(h, as_text(value).c_str()) != FALSE;
    case prop::kState: {
      int v = as_int(value);
      if (v < state::kNormal || v > state::kMaximised) return false;
      set_state(r, v);
      return true;
    }
    case prop::kTopmost:
      return SetWindowPos(h, as_int(value) ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != FALSE;
  }
  return false;
}

}  // namespace

Value get_window(const std::string& id, int property) {
  // on_ui receives the read and an empty Value as its fallback result. The lambda captures id and
  // property by value, so it holds its own copies whichever thread runs it.
  return on_ui<Value>([id, property] { return get_here(id, property); }, Value{});
}

bool set_window(const std::string& id, int property, const Value& value) {
  return on_ui<bool>([id, property, value] { return set_here(id, property, value); }, false);
}

}  // namespace rt
