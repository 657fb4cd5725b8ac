#include "toolkit/code_page.h"

#include <windows.h>

#include <cstring>

Bytes multibyte_to_wide(const std::string& text, unsigned code_page) {
  int units = MultiByteToWideChar(code_page, 0, text.c_str(), -1, nullptr, 0);
  if (units <= 0) return {};
  Bytes wide(static_cast<std::size_t>(units) * 2, 0);
  MultiByteToWideChar(code_page, 0, text.c_str(), -1, reinterpret_cast<wchar_t*>(wide.data()),
                      units);
  return wide;
}

std::string wide_to_multibyte(const Bytes& wide, unsigned code_page) {
  // Count the units up to the first zero unit ourselves, so that an array
  // without one is never read past its end.
  std::size_t units = 0;
  while (units * 2 + 1 < wide.size() && (wide[units * 2] != 0 || wide[units * 2 + 1] != 0)) ++units;
  if (units == 0) return {};
  std::wstring source(units, L'\0');
  std::memcpy(&source[0], wide.data(), units * 2);

  int n = WideCharToMultiByte(code_page, 0, source.c_str(), -1, nullptr, 0, nullptr, nullptr);
  if (n <= 0) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(code_page, 0, source.c_str(), -1, &out[0], n, nullptr, nullptr);
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::string utf8_to_gbk(const std::string& text) {
  return wide_to_multibyte(multibyte_to_wide(text, kCodePageUtf8), kCodePageGbk);
}
