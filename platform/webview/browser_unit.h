// The real `webkit` unit: the system WebBrowser control hosted in the unit's
// window (browser_unit.cpp tells how).
#pragma once
#include <windows.h>
#include <exdisp.h>

#include <memory>
#include <string>

#include "platform/webview/webview.h"

namespace webview {

// The factory that register_unit_type() registers. Call it on the UI thread;
// it initialises OLE there (apartment-threaded) on first use. When the
// control cannot be created, it does not return: fail_to_load() ends the
// process.
std::unique_ptr<rt::Unit> create_browser_unit(const rt::UnitContext& context);

// The same for any control class; tests name one that is not registered to
// reach the failure path.
std::unique_ptr<WebView> create_browser_unit_of(const rt::UnitContext& context,
                                                const CLSID& control);

// The User-Agent value of an agent text handed to the view: a leading
// "user-agent:" (any letter case, spaces or tabs after the colon) names the
// header and is left out; any other text is the value as it is.
std::string user_agent_value(const std::string& text);

// For tests that play the control's part: the control a unit made by these
// factories hosts, and the sink the unit advised on the control's
// DWebBrowserEvents2 (neither a reference of the caller's), or nullptr.
IWebBrowser2* hosted_control(WebView* view);
IDispatch* event_sink(WebView* view);

}  // namespace webview
