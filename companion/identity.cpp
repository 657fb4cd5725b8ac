/*
 * Cuts the logout link's form hash, the space link's user name and the avatar URL's user id out of
 * a forum page's text.
 */
#include "companion/identity.h"

#include "companion/forum.h"
#include "toolkit/text_between.h"

std::string extract_formhash(const std::string& page, std::string* copy) {
  std::string hash = text_between(
      page,
      "<span class=\"pipe\">|</span><a href=\"member.php?mod=logging&amp;action=logout&amp;formhash=",
      "\">退出</a>");
  // The copy receives exactly the returned text.
  if (copy) *copy = hash;
  return hash;
}

std::string extract_user_name(const std::string& page) {
  return text_between(page, "target=\"_blank\" title=\"访问我的空间\">", "</a>");
}

std::string extract_user_id(const std::string& page) {
  // The left marker begins with the forum's base URL, so an avatar URL on any other host does not
  // match it.
  return text_between(page, forum_base_url() + "/uc_server/avatar.php?uid=", "&size=small");
}
