// The user's six credit values, read from the forum's credit page and shown
// in the six credit labels of the main window.
#pragma once
#include <cstdint>
#include <string>

#include "companion/globals.h"

struct Credits {
  std::int32_t db = 0;  // shown under the word 金币
  std::int32_t prestige = 0;
  std::int32_t contribution = 0;
  std::int32_t violations = 0;
  std::int32_t max_db = 0;
  std::int32_t points = 0;
};

// The six values cut from the credit page's text. Each value text is read as
// atof reads a number (full-width forms of ASCII count as ASCII; reading stops
// at the first character that does not fit, so "1,234" gives 1) and truncated
// toward zero; a missing marker gives 0 for that value alone.
Credits parse_credits(const std::string& page);

// Requests the credit page with `cookies` (merging the answer's cookies into
// it), writes the six label captions, prefix and value, whatever the page
// held, and hands each value to its out-parameter when one is given. Called
// from a worker: the label writes are carried to the UI thread.
void fetch_credits(SharedText& cookies, std::int32_t* db = nullptr,
                   std::int32_t* prestige = nullptr, std::int32_t* contribution = nullptr,
                   std::int32_t* violations = nullptr, std::int32_t* max_db = nullptr,
                   std::int32_t* points = nullptr);
