// Shared value types of the program.
#pragma once
#include <cstdint>
#include <vector>

// Bytes of an HTTP body, a picture or any other binary value.
using Bytes = std::vector<std::uint8_t>;
