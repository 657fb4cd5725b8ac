// Values cut from a forum page that go into a URL we build.
#pragma once
#include <string>

// Percent-encodes every byte outside the URL-safe unreserved set (ASCII
// letters, digits, "-", ".", "_", "~") as "%XX" with upper-case hex digits, so
// a value holding "&", "#", spaces or line breaks cannot change what the
// request asks for. A value of unreserved bytes only comes back unchanged.
std::string url_escape(const std::string& value);
