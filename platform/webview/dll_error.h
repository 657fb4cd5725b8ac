// The end of the process when the web view cannot be created: an error box
// captioned "DLL ERROR" naming what failed to load, then exit code 0 at once.
// The program's clean-up is deliberately skipped: the process has barely
// started its windows, and nothing it holds needs saving.
#pragma once
#include <string>

namespace webview {

[[noreturn]] void fail_to_load(const std::string& what);

}  // namespace webview
