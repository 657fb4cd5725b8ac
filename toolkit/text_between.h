// Cutting a value out of page text between two markers.
#pragma once
#include <string>

// The text between the first occurrence of left_marker (searched from the
// 1-based byte position start) and the first occurrence of right_marker after
// it; empty when either is missing. In a marker, every "#引号" stands for a
// double quote, so markers holding quotes can be written without escapes.
// ignore_case folds ASCII letters in both searches.
std::string text_between(const std::string& text, const std::string& left_marker,
                         const std::string& right_marker, int start = 1,
                         bool ignore_case = false);
