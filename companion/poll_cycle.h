// The poll cycle: the companion's heartbeat.
//
// One cycle fetches the forum's home page with the user's cookie, cuts out the
// notice count and, until found, the form hash, user name and user id; fetches
// the avatar while the main window shows none; reads the credit page on the
// run's first cycle; starts the daily sign-in once 自动签到 is ticked; shows a
// balloon while notices wait; waits three minutes; and starts the next cycle
// on a new thread. Cycles never overlap: the next one starts only as the last
// act of its predecessor.
//
// Threads. A cycle runs on a worker. It reaches the main window's units only
// through the runtime (carried to the UI thread), the tray object only through
// with_tray, and the cookie only through forum_request, so the program may end
// at any point of a cycle, a request or the wait: the clean-up empties the
// texts and destroys the tray object under their locks, a late cycle then
// finds them empty or gone, and the end of the process drops what is left.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// The text of the notice link on a home page, "(" and the count and ")"
// among it; empty when no notice waits. `base` is the forum's base URL.
std::string notice_link_text(const std::string& page, const std::string& base);

// One whole cycle on the calling thread, the wait included; starts the next
// cycle's thread as its last act.
void run_poll_cycle();

// Thread entries (the parameter is ignored). start_companion starts the first;
// every cycle starts the next.
void poll_thread_first(void* unused);
void poll_thread_next(void* unused);

// For tests only: replaces `delay` for the wait between cycles. The function
// runs on the cycle's thread where the wait would and is given the amount and
// unit the cycle asks for (3 minutes), so a test can check them; returning
// false ends the chain there (no next cycle), so a test can step through
// cycles and stop them. An empty function restores the real wait. The program
// never calls it.
using PollWait = std::function<bool(std::int32_t amount, std::int32_t unit)>;
void set_poll_wait_for_tests(PollWait wait);
