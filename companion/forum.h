// The forum this build talks to: its base URL (scheme and host, no trailing
// slash) and the cookie domain handed to the browser window's web view.
#pragma once
#include <string>

std::string forum_base_url();
std::string forum_cookie_domain();

// Tests point the companion at the local test forum, whose port is chosen at
// run time. The program itself never calls this.
void set_forum_for_tests(const std::string& base_url, const std::string& cookie_domain);
