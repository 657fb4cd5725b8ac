// A generated forum home page, as the forum sends it: UTF-8 HTML with the
// header the poll cycle cuts its values from, then a long thread list with
// Chinese titles and percent-escaped links. Always the same bytes for the same
// arguments, so runs can be compared.
#pragma once
#include <cstddef>
#include <string>

#include "platform/types.h"

struct ForumPage {
  Bytes body;
  std::size_t escapes = 0;        // "%XX" escapes in the body
  std::size_t chinese_bytes = 0;  // UTF-8 bytes of Chinese characters, escaped ones included
};

// The values the header holds, as page text shows them (GBK).
struct ForumPageValues {
  std::string count, formhash, user_name, user_id;
};

ForumPageValues forum_page_values(bool notice_waiting);

// About `size` bytes. With notice_waiting the notice link carries the class
// "new" and a count; without, it is the plain link the forum shows then.
ForumPage make_forum_home_page(const std::string& base_url, bool notice_waiting,
                               std::size_t size);
