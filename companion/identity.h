// The user's identity as the forum's home page shows it: the form hash of the
// logout link, the name on the link to the user's space and the id in the
// avatar's URL. Each is cut from page text; a missing marker gives the empty
// text.
#pragma once
#include <string>

// The form hash. When `copy` is given it receives the same text.
std::string extract_formhash(const std::string& page, std::string* copy = nullptr);
std::string extract_user_name(const std::string& page);
// Found only in an avatar URL on the forum's own base URL.
std::string extract_user_id(const std::string& page);
