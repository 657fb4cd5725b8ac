// Code-page conversions through UTF-16, as Windows does them.
#pragma once
#include <string>

#include "platform/types.h"

constexpr unsigned kCodePageUtf8 = 65001;
constexpr unsigned kCodePageGbk = 936;
constexpr unsigned kCodePageAnsi = 0;

// The text read in code_page, as UTF-16 code units (two bytes each, low byte
// first) ending with one zero unit; empty when Windows cannot size it.
Bytes multibyte_to_wide(const std::string& text, unsigned code_page = kCodePageUtf8);

// UTF-16 units (up to the first zero unit) written in code_page; empty when
// Windows cannot size it.
std::string wide_to_multibyte(const Bytes& wide, unsigned code_page = kCodePageAnsi);

// UTF-8 text written in GBK. Bytes that are not UTF-8 and characters GBK lacks
// come out as Windows substitutes them.
std::string utf8_to_gbk(const std::string& text);
