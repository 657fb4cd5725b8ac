/*
 * Implements the web view double. The constructor copies the unit's definition, creates a visible
 * STATIC child window at the definition's rectangle under the context's parent, and adds the
 * double to a file-wide live list and creation count. The destructor reverses the registration and
 * destroys the window. Navigation, user agent and cookie requests only append Call records, and
 * set_cookie goes through split_cookie_text so that each piece gets its own record. The fire_
 * methods forward to the bound raise function.
 */
#include "webview_double/webview_double.h"

#include <algorithm>

#include "platform/webview/cookie_text.h"

namespace webview {
namespace {
// UI thread only, like the units themselves.
std::vector<WebViewDouble*>& live() {
  // A function-local static, so the list exists from its first use.
  static std::vector<WebViewDouble*> doubles;
  return doubles;
}
// Never decremented, so doubles_created counts every double ever built, not only the live ones.
int g_created = 0;
}  // namespace

WebViewDouble::WebViewDouble(const rt::UnitContext& context)
    : raise_(context.raise) {
  // Without a definition, def_ keeps its default values and the window is placed by them.
  if (context.def) def_ = *context.def;
  hwnd_ = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, def_.left, def_.top,
                          def_.width, def_.height, context.parent, nullptr,
                          GetModuleHandleA(nullptr), nullptr);
  // The double is registered even when CreateWindowExA failed and hwnd_ is null.
  live().push_back(this);
  ++g_created;
}

WebViewDouble::~WebViewDouble() {
  auto& doubles = live();
  doubles.erase(std::remove(doubles.begin(), doubles.end(), this), doubles.end());
  // A child window is destroyed together with its parent, so the handle may already be gone if the
  // host window went first.
  if (hwnd_ && IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

void WebViewDouble::navigate(const std::string& url) { calls_.push_back({Op::kNavigate, url, {}}); }
void WebViewDouble::forward() { calls_.push_back({Op::kForward, {}, {}}); }
void WebViewDouble::back() { calls_.push_back({Op::kBack, {}, {}}); }

int WebViewDouble::set_cookie(const std::string& domain, const std::string& cookie_text) {
  CookieBatch batch = split_cookie_text(domain, cookie_text);
  // Every piece carries the batch's domain, which has its slash added: "example.com" is recorded
  // as "example.com/". The return value is the number of pieces.
  for (const std::string& piece : batch.pieces) calls_.push_back({Op::kSetCookie, piece, batch.domain});
  return static_cast<int>(batch.pieces.size());
}

void WebViewDouble::set_user_agent(const std::string& text) {
  calls_.push_back({Op::kSetUserAgent, text, {}});
}

std::vector<std::string> WebViewDouble::texts(Op op) const {
  std::vector<std::string> out;
  for (const Call& c : calls_) {
    if (c.op == op) out.push_back(c.text);
  }
  return out;
}

bool WebViewDouble::fire_title_changed(const std::string& title) {
  return raise_ ? raise_(rt::event::kTitleChanged, {title}) : true;
}

bool WebViewDouble::fire_url_changed(const std::string& url, int frame_id) {
  // The frame id goes into the event arguments as a 32-bit integer after the URL.
  return raise_ ? raise_(rt::event::kUrlChanged, {url, std::int32_t{frame_id}}) : true;
}

bool WebViewDouble::fire_right_button(int x, int y, int keys) {
  return raise_ ? raise_(rt::event::kRightButton,
                         {std::int32_t{x}, std::int32_t{y}, std::int32_t{keys}})
                : true;
}

bool operator==(const WebViewDouble::Call& a, const WebViewDouble::Call& b) {
  return a.op == b.op && a.text == b.text && a.domain == b.domain;
}

std::ostream& operator<<(std::ostream& os, const WebViewDouble::Call& call) {
  // Indexed by the Op value, so this order must match the enum's order.
  static const char* const kNames[] = {"navigate", "forward", "back", "set_user_agent",
                                       "set_cookie"};
  os << kNames[static_cast<int>(call.op)] << "(";
  // Only set_cookie calls carry a domain, so only they print two arguments.
  if (!call.domain.empty()) os << '"' << call.domain << "\", ";
  return os << '"' << call.text << "\")";
}

std::unique_ptr<rt::Unit> create_double(const rt::UnitContext& context) {
  return std::make_unique<WebViewDouble>(context);
}

void register_double_unit_type() { rt::register_unit_type("webkit", create_double); }

// Returns a copy, so callers see the list as it was at the moment of the call.
std::vector<WebViewDouble*> live_doubles() { return live(); }
int doubles_created() { return g_created; }

}  // namespace webview
