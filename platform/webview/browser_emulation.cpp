/*
 * Writes the per-user browser-emulation setting for this executable so that the hosted WebBrowser
 * control renders in document mode 11001. The registry key is closed on every return path by
 * KeyOwner.
 */
#include "platform/webview/browser_emulation.h"

#include <windows.h>

#include <memory>
#include <type_traits>

#include "platform/runtime/program.h"

namespace webview {
namespace {

constexpr char kFeatureKey[] =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";
constexpr DWORD kEdgeMode = 11001;  // IE11, whatever the page's DOCTYPE asks

struct KeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using KeyOwner = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

}  // namespace

bool use_modern_document_mode() {
  HKEY raw = nullptr;
  // Opens the key with write access only, creating it and any missing keys above it. On failure
  // nothing is owned yet, so the function simply returns false.
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kFeatureKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  KeyOwner key(raw);
  DWORD mode = kEdgeMode;
  // The data is the 4-byte DWORD held in mode.
  return RegSetValueExA(key.get(), rt::exe_name().c_str(), 0, REG_DWORD,
                        reinterpret_cast<const BYTE*>(&mode), sizeof mode) == ERROR_SUCCESS;
}

}  // namespace webview
