/*
 * Keeps the forum's base URL and cookie domain, which start from build settings, behind one mutex.
 * Readers get copies, and the test setter replaces both values together.
 */
#include "companion/forum.h"

#include <mutex>

#include "forum_config.h"

namespace {
std::mutex g_mutex;
std::string g_base_url = FORUM_BASE_URL;
std::string g_cookie_domain = FORUM_COOKIE_DOMAIN;
}  // namespace

std::string forum_base_url() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_base_url;
}

std::string forum_cookie_domain() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_cookie_domain;
}

void set_forum_for_tests(const std::string& base_url, const std::string& cookie_domain) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_base_url = base_url;
  g_cookie_domain = cookie_domain;
}
