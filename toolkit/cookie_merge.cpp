/*
 * Merges cookie texts. Spaces are stripped from both texts, and the answer's items come first. An
 * older item is appended only when no item already merged has its name, so among older duplicates
 * the first one wins. Items ending "=deleted" are dropped while joining with "; ", the trailing
 * separator is cut, and exact repeats are removed. For example, old "a=1; b=2" and new "a=3" give
 * "a=3; b=2".
 */
#include "toolkit/cookie_merge.h"

#include "platform/text.h"
#include "toolkit/joined_text.h"

namespace {

const std::string kDeleted = "=deleted";

bool is_deleted_item(const std::string& item) {
  return item.size() >= kDeleted.size() &&
         item.compare(item.size() - kDeleted.size(), kDeleted.size(), kDeleted) == 0;
}

}  // namespace

std::string merge_cookies(std::string& old_cookies, std::string& new_cookies) {
  old_cookies = txt::remove_spaces(old_cookies);
  new_cookies = txt::remove_spaces(new_cookies);

  const std::vector<std::string> old_items = txt::split(old_cookies, ";");
  std::vector<std::string> merged = txt::split(new_cookies, ";");
  for (const auto& item : old_items) {
    // merged grows inside this loop, so a later old item is also checked against the older items
    // already added.
    if (!cookie_list_has_name(merged, cookie_name(item))) merged.push_back(item);
  }

  old_cookies.clear();
  for (const auto& item : merged) {
    if (is_deleted_item(item)) continue;
    old_cookies += item;
    old_cookies += "; ";
  }
  old_cookies = txt::left(old_cookies, static_cast<int>(old_cookies.size()) - 2);
  old_cookies = dedupe_joined_text(old_cookies, std::string("; "));
  return old_cookies;
}

std::string cookie_name(const std::string& item) {
  const int eq = txt::find(item, "=");
  return txt::trim(eq == -1 ? item : txt::left(item, eq - 1));
}

bool cookie_list_has_name(const std::vector<std::string>& items, const std::string& name) {
  for (const auto& item : items) {
    if (cookie_name(item) == name) return true;
  }
  return false;
}
