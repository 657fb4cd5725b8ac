/*
 * Registers create_browser_unit as the factory for the "webkit" unit type.
 */
#include "platform/webview/browser_unit.h"
#include "platform/webview/webview.h"

namespace webview {

void register_unit_type() { rt::register_unit_type("webkit", create_browser_unit); }

}  // namespace webview
