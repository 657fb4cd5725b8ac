// Heap bytes the program holds through operator new, counted by a replaced
// operator new and delete, with the highest count since the last reset.
#pragma once
#include <cstddef>

std::size_t live_bytes();
std::size_t peak_live_bytes();
// The peak starts again from the bytes alive now.
void reset_peak_live_bytes();
