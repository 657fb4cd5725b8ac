// Merging the cookies of an answer into a kept cookie text.
//
// A cookie text is items of name=value joined by "; ". After a merge the
// answer's items come first, then each older item whose name the answer did
// not set; items ending "=deleted" go, exact repeats go, and no space is left
// but the one after each ";". Names compare byte for byte, so case matters.
#pragma once
#include <string>
#include <vector>

// Merges `new_cookies` (the answer's items) into `old_cookies`. On return
// `old_cookies` holds the merged text and `new_cookies` its former text
// without spaces; the result is a copy of the merged text.
// Not thread-safe for a shared variable: the caller keeps two threads from
// meeting on one (the companion guards g_cookie with a lock).
std::string merge_cookies(std::string& old_cookies, std::string& new_cookies);

// The item's name: the text before its first "=" (the whole item when it has
// none), trimmed of spaces.
std::string cookie_name(const std::string& item);

// Whether any element of `items` has the name `name`, byte for byte.
bool cookie_list_has_name(const std::vector<std::string>& items, const std::string& name);
