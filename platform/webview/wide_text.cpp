/*
 * Converts between the program's GBK byte texts and UTF-16 wide strings with code page 936: each
 * direction asks Windows for the output length first, then converts into a buffer of exactly that
 * size, and gives an empty result for empty input or a failed measure.
 */
#include "platform/webview/wide_text.h"

#include <windows.h>

#include <cwchar>

namespace webview {
namespace {
constexpr UINT kGbk = 936;
}

std::wstring widen(const std::string& gbk) {
  if (gbk.empty()) return {};
  int n = MultiByteToWideChar(kGbk, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
  if (n <= 0) return {};
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(kGbk, 0, gbk.data(), static_cast<int>(gbk.size()), &out[0], n);
  return out;
}

std::string narrow(const wchar_t* text) {
  if (text == nullptr || *text == L'\0') return {};
  // The explicit length leaves the terminator out of the count, so the result holds no trailing
  // '\0'.
  int len = static_cast<int>(std::wcslen(text));
  int n = WideCharToMultiByte(kGbk, 0, text, len, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(kGbk, 0, text, len, &out[0], n, nullptr, nullptr);
  return out;
}

}  // namespace webview
