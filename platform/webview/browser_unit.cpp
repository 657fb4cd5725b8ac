// Hosting the WebBrowser control as the `webkit` unit.
//
// The control (CLSID_WebBrowser, in ieframe.dll) is an OLE control: it draws
// and takes input only once a container has given it a client site and
// activated it in place inside one of the container's windows. The unit's own
// child window is that container. At every size change of the window the unit
// hands the control the whole client area, so the runtime's width and height
// properties, written on the unit's window, size the page with it.
//
// The control calls the container back through the site objects
// (browser_site.cpp): the client site and the in-place site and frame for the
// activation, the document host's UI handler for the context menu, and the
// sink advised on DWebBrowserEvents2 for the title and URL changes. The
// right-button press itself is taken from the thread's message stream
// (message_hook.cpp) before the page gets it, because the control gives its
// host a say over the context menu only, not over the press; the same hook
// gives the control the keys it uses for itself (Tab between fields,
// clipboard shortcuts), which an in-place control gets from its host's loop.
//
// Cookies and the user agent are not the control's own: its requests go
// through urlmon and WinINet, so the unit sets the user agent as urlmon's
// session option (process-wide) and keeps cookies in WinINet's store
// (cookie_store.cpp).
//
// A navigation does not start inside the call that asks for it. The unit
// posts itself a message and hands the URL to the control when that message
// arrives, that is once the handler that asked has returned to the message
// loop. A window's created handler opens its page, and whoever loaded the
// window hands over the user agent and the cookies only after the load has
// returned; started at once, the page's first request would go out without
// them. Until the message arrives the latest URL asked for wins, as a second
// Navigate would have cancelled the first anyway; a unit gone before then
// navigates nowhere, since the message dies with its window.
//
// Teardown runs when the unit's window is destroyed or the unit is deleted,
// whichever comes first: stop the events, deactivate and close the control,
// take the site away from it, and only then let go of the window.
#include "platform/webview/browser_unit.h"

#include <windowsx.h>
#include <exdisp.h>
#include <ole2.h>
#include <urlmon.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/text.h"
#include "platform/webview/browser_emulation.h"
#include "platform/webview/browser_site.h"
#include "platform/webview/com_ptr.h"
#include "platform/webview/cookie_store.h"
#include "platform/webview/dll_error.h"
#include "platform/webview/message_hook.h"
#include "platform/webview/wide_text.h"

namespace webview {
namespace {

constexpr char kWindowClass[] = "CompanionWebView";

// Posted to the unit's own window: start the navigation that is waiting.
constexpr UINT kNavigateMessage = WM_APP + 1;

// The library that holds the control on every Windows since IE 7; the error
// box names it when the control cannot be had.
constexpr char kControlLibrary[] = "ieframe.dll";

LRESULT CALLBACK host_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

bool register_window_class() {
  static const bool registered = [] {
    WNDCLASSEXA wc = {};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = host_window_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kWindowClass;
    return RegisterClassExA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  return registered;
}

// OLE, apartment-threaded, once on each thread that hosts a view; it stays
// until the process ends, as the control may keep objects on the thread.
bool ole_ready_on_this_thread() {
  thread_local const bool ready = SUCCEEDED(OleInitialize(nullptr));
  return ready;
}

std::string failure(const char* step, HRESULT hr) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
  return std::string("无法加载 ") + kControlLibrary + " 的浏览器控件 (" + step + ", " + code + ")";
}

class BrowserUnit final : public WebView, private SiteOwner, private HookClient {
 public:
  explicit BrowserUnit(const rt::UnitContext& context) : raise_(context.raise) {}
  ~BrowserUnit() override {
    if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);  // tears the control down
    close_control();
  }
  BrowserUnit(const BrowserUnit&) = delete;
  BrowserUnit& operator=(const BrowserUnit&) = delete;

  // Empty when created, else what failed.
  std::string create(const rt::UnitContext& context, const CLSID& control);

  HWND hwnd() const override { return hwnd_; }
  IWebBrowser2* control() const { return browser_.get(); }
  IDispatch* sink() const { return event_cookie_ ? events_.get() : nullptr; }
  void navigate(const std::string& url) override;
  void forward() override {
    if (browser_) browser_->GoForward();
  }
  void back() override {
    if (browser_) browser_->GoBack();
  }
  std::string get_cookies() override { return cookies_for_url(current_url()); }
  int set_cookie(const std::string& domain, const std::string& cookie_text) override {
    return store_cookies(split_cookie_text(domain, cookie_text));
  }
  void set_user_agent(const std::string& text) override;

  // The host window's messages.
  void on_size() {
    if (!in_place_) return;
    RECT rc;
    GetClientRect(hwnd_, &rc);
    in_place_->SetObjectRects(&rc, &rc);
  }
  void on_destroy() { close_control(); }
  void on_gone() { hwnd_ = nullptr; }
  void on_navigate_message();

 private:
  std::string current_url() const;
  void close_control();

  // SiteOwner
  HWND host_window() const override { return hwnd_; }
  void on_title_changed(const wchar_t* title) override;
  void on_url_changed(const wchar_t* url, std::int32_t frame_id) override;
  bool context_menu_refused() const override { return press_refused_; }

  // HookClient
  bool filter_message(MSG& msg) override;
  bool on_right_button(const MSG& msg);

  rt::RaiseEvent raise_;
  HWND hwnd_ = nullptr;
  ComPtr<BrowserSite> site_;
  ComPtr<BrowserEvents> events_;
  ComPtr<IOleObject> object_;
  ComPtr<IOleInPlaceObject> in_place_;
  ComPtr<IOleInPlaceActiveObject> active_;
  ComPtr<IWebBrowser2> browser_;
  ComPtr<IConnectionPoint> event_point_;
  DWORD event_cookie_ = 0;
  bool watching_ = false;
  bool press_refused_ = false;
  // The URL that waits for kNavigateMessage, if one does.
  std::optional<std::string> pending_url_;
  // Lets a caller notice that a handler it ran has deleted the unit.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

LRESULT CALLBACK host_window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    auto cs = reinterpret_cast<CREATESTRUCTA*>(lp);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
  }
  auto unit = reinterpret_cast<BrowserUnit*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (unit) {
    try {
      switch (msg) {
        case WM_SIZE:
          unit->on_size();
          break;
        case kNavigateMessage:
          unit->on_navigate_message();
          return 0;
        case WM_DESTROY:
          unit->on_destroy();
          break;
        case WM_NCDESTROY:
          SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
          unit->on_gone();
          break;
        default:
          break;
      }
    } catch (...) {
      // Nothing may leave a window procedure.
    }
  }
  return DefWindowProcA(hwnd, msg, wp, lp);
}

std::string BrowserUnit::create(const rt::UnitContext& context, const CLSID& control) {
  if (!register_window_class()) return failure("RegisterClassEx", HRESULT_FROM_WIN32(GetLastError()));
  if (!ole_ready_on_this_thread()) return failure("OleInitialize", RPC_E_CHANGED_MODE);
  use_modern_document_mode();  // best effort: without it pages still show, in an old mode

  const rt::UnitDef* def = context.def;
  hwnd_ = CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                          def ? def->left : 0, def ? def->top : 0, def ? def->width : 0,
                          def ? def->height : 0, context.parent, nullptr,
                          GetModuleHandleA(nullptr), this);
  if (!hwnd_) return failure("CreateWindowEx", HRESULT_FROM_WIN32(GetLastError()));

  HRESULT hr = CoCreateInstance(control, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                object_.put_void());
  if (FAILED(hr)) return failure("CoCreateInstance", hr);
  site_ = BrowserSite::make(this);
  events_ = BrowserEvents::make(this);
  hr = object_->SetClientSite(site_.get());
  if (FAILED(hr)) return failure("SetClientSite", hr);
  OleSetContainedObject(object_.get(), TRUE);

  RECT rc;
  GetClientRect(hwnd_, &rc);
  hr = object_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_.get(), 0, hwnd_, &rc);
  if (FAILED(hr)) return failure("DoVerb", hr);
  browser_ = object_.query<IWebBrowser2>();
  in_place_ = object_.query<IOleInPlaceObject>();
  active_ = object_.query<IOleInPlaceActiveObject>();
  if (!browser_ || !in_place_) return failure("QueryInterface", E_NOINTERFACE);

  auto points = object_.query<IConnectionPointContainer>();
  if (!points) return failure("IConnectionPointContainer", E_NOINTERFACE);
  hr = points->FindConnectionPoint(DIID_DWebBrowserEvents2, event_point_.put());
  if (SUCCEEDED(hr)) hr = event_point_->Advise(events_.get(), &event_cookie_);
  if (FAILED(hr)) return failure("DWebBrowserEvents2", hr);

  watch_messages(this);
  watching_ = true;
  on_size();
  return {};
}

void BrowserUnit::close_control() {
  if (watching_) {
    unwatch_messages(this);
    watching_ = false;
  }
  if (event_point_ && event_cookie_) event_point_->Unadvise(event_cookie_);
  event_cookie_ = 0;
  event_point_.reset();
  if (events_) events_->detach();
  if (in_place_) in_place_->InPlaceDeactivate();
  if (object_) {
    object_->Close(OLECLOSE_NOSAVE);
    object_->SetClientSite(nullptr);
  }
  if (site_) site_->detach();
  browser_.reset();
  active_.reset();
  in_place_.reset();
  object_.reset();
  events_.reset();
  site_.reset();
}

void BrowserUnit::navigate(const std::string& url) {
  if (!browser_ || !hwnd_) return;
  const bool already_posted = pending_url_.has_value();
  pending_url_ = url;
  if (already_posted) return;
  // A full queue would lose the page: better it starts now than never.
  if (!PostMessageA(hwnd_, kNavigateMessage, 0, 0)) on_navigate_message();
}

void BrowserUnit::on_navigate_message() {
  if (!pending_url_) return;
  Bstr target(widen(*pending_url_));
  pending_url_.reset();
  if (!browser_) return;
  Variant empty1, empty2, empty3, empty4;
  browser_->Navigate(target.get(), empty1.get(), empty2.get(), empty3.get(), empty4.get());
}

void BrowserUnit::set_user_agent(const std::string& text) {
  // urlmon takes the text as it is, in the process's ANSI code page.
  std::string agent = user_agent_value(text);
  UrlMkSetSessionOption(URLMON_OPTION_USERAGENT, &agent[0], static_cast<DWORD>(agent.size()), 0);
}

std::string BrowserUnit::current_url() const {
  if (!browser_) return {};
  Bstr url;
  if (FAILED(browser_->get_LocationURL(url.put()))) return {};
  return narrow(url.get());
}

void BrowserUnit::on_title_changed(const wchar_t* title) {
  rt::RaiseEvent raise = raise_;  // the handler may delete the unit
  if (raise) raise(rt::event::kTitleChanged, {narrow(title)});
}

void BrowserUnit::on_url_changed(const wchar_t* url, std::int32_t frame_id) {
  rt::RaiseEvent raise = raise_;
  if (raise) raise(rt::event::kUrlChanged, {narrow(url), frame_id});
}

bool BrowserUnit::filter_message(MSG& msg) {
  switch (msg.message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return on_right_button(msg);
    case WM_RBUTTONUP:
      // The release of a refused press would bring the context menu.
      return press_refused_;
    default:
      break;
  }
  if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
    ComPtr<IOleInPlaceActiveObject> active = active_;
    return active && active->TranslateAccelerator(&msg) == S_OK;
  }
  return false;
}

bool BrowserUnit::on_right_button(const MSG& msg) {
  POINT at = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  MapWindowPoints(msg.hwnd, hwnd_, &at, 1);
  std::weak_ptr<char> alive = alive_;
  rt::RaiseEvent raise = raise_;
  bool allowed =
      !raise || raise(rt::event::kRightButton,
                      {std::int32_t{at.x}, std::int32_t{at.y},
                       static_cast<std::int32_t>(GET_KEYSTATE_WPARAM(msg.wParam))});
  if (!alive.expired()) press_refused_ = !allowed;
  return !allowed;
}

}  // namespace

std::string user_agent_value(const std::string& text) {
  static const std::string kName = "user-agent:";
  if (txt::to_lower(txt::left(text, static_cast<int>(kName.size()))) != kName) return text;
  std::size_t from = kName.size();
  while (from < text.size() && (text[from] == ' ' || text[from] == '\t')) ++from;
  return text.substr(from);
}

std::unique_ptr<WebView> create_browser_unit_of(const rt::UnitContext& context,
                                                const CLSID& control) {
  auto unit = std::make_unique<BrowserUnit>(context);
  std::string failed = unit->create(context, control);
  if (!failed.empty()) fail_to_load(failed);
  return unit;
}

IWebBrowser2* hosted_control(WebView* view) {
  auto unit = dynamic_cast<BrowserUnit*>(view);
  return unit ? unit->control() : nullptr;
}

IDispatch* event_sink(WebView* view) {
  auto unit = dynamic_cast<BrowserUnit*>(view);
  return unit ? unit->sink() : nullptr;
}

std::unique_ptr<rt::Unit> create_browser_unit(const rt::UnitContext& context) {
  return create_browser_unit_of(context, CLSID_WebBrowser);
}

}  // namespace webview
