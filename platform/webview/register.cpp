#include "platform/webview/browser_unit.h"
#include "platform/webview/webview.h"
#include "platform/webview/webview_double.h"

namespace webview {

void register_unit_type() { rt::register_unit_type("webkit", create_browser_unit); }

void register_double_unit_type() { rt::register_unit_type("webkit", create_double); }

}  // namespace webview
