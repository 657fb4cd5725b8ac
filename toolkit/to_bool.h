// Truth values from settings texts and numbers.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

// Mode 1 (the default, also for a mode outside 1..2): true exactly when `text`
// is given and equals "真" byte for byte. Mode 2: true when `number` is not 0.
bool to_bool(const std::string* text = nullptr, std::optional<std::int32_t> number = std::nullopt,
             std::optional<std::int32_t> mode = std::nullopt);
