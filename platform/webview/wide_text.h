// The one place where the program's GBK texts meet COM's UTF-16: this layer
// converts at its edge with code page 936, and nothing else in the program
// sees a wide string.
#pragma once
#include <string>

namespace webview {

std::wstring widen(const std::string& gbk);
// A null pointer gives the empty text.
std::string narrow(const wchar_t* text);

}  // namespace webview
