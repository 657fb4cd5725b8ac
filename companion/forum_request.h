// A forum request that carries the user's cookie.
//
// The poll cycle, the credit page and the sign-in share g_cookie with each
// other and with the UI thread, and their requests may overlap (a sign-in that
// outlasts the wait between cycles). So the cookie is never handed to the HTTP
// client by reference: the request is sent with a copy taken under the lock,
// and the answer's Set-Cookie values are merged afterwards into whatever the
// cookie text holds by then, again under the lock. No reader ever sees a
// half-replaced text, and two requests in flight do not undo each other's
// cookies.
#pragma once
#include <string>

#include "companion/globals.h"
#include "platform/types.h"

// GETs `url` with the cookie text of `cookies` and merges the answer's
// Set-Cookie values into it (the merge also runs when the answer sets none,
// as the HTTP client's own does, but not when no request could be opened at
// all). Returns the body; empty on any failure.
Bytes forum_request(const std::string& url, SharedText& cookies = g_cookie);
