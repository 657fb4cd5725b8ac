// The WebBrowser control renders pages in IE7 document mode unless the
// executable is listed under the browser-emulation feature; forum pages need
// the newest mode the system has.
#pragma once

namespace webview {

// Lists this executable (HKCU ...\FeatureControl\FEATURE_BROWSER_EMULATION,
// value named after the executable's file name, DWORD 11001). The control
// reads the setting when it is first created in the process, so this runs
// before that. Returns false when the setting could not be written; the
// control then still works, in its old mode.
bool use_modern_document_mode();

}  // namespace webview
