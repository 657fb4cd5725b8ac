#include "companion/poll_cycle.h"

#include <memory>
#include <mutex>
#include <string>

#include "companion/credits.h"
#include "companion/forum.h"
#include "companion/forum_request.h"
#include "companion/globals.h"
#include "companion/identity.h"
#include "companion/sign_in.h"
#include "companion/url_escape.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"
#include "toolkit/delay.h"
#include "toolkit/http_request.h"
#include "toolkit/text_between.h"
#include "toolkit/url_decode.h"
#include "tray/tray_icon.h"

namespace {

std::mutex g_wait_mutex;
PollWait g_wait;

// True when the chain goes on. The amount is asked for in one place, so a
// test that stands in for the waiting sees what the program waits.
bool wait_between_cycles() {
  PollWait wait;
  {
    std::lock_guard<std::mutex> lock(g_wait_mutex);
    wait = g_wait;
  }
  if (!wait) wait = [](std::int32_t amount, std::int32_t unit) { return delay(amount, unit); };
  return wait(3, kDelayMinutes);
}

// Each identity text is cut only while still empty; once found it stays for
// the run, whatever later pages show.
void fill_if_empty(SharedText& global, const std::string& found) {
  global.update([&](std::string& value) {
    if (value.empty()) value = found;
  });
}

// The home page's part of a cycle: its page text, the count and the identity
// cuts. The page text goes when this returns, so nothing of the page is kept
// through the wait or into the next cycle.
std::string read_home_page(const std::string& base) {
  const std::string page = page_text(forum_request(base));
  std::string count = text_between(notice_link_text(page, base), "(", ")");

  if (g_formhash.empty()) fill_if_empty(g_formhash, extract_formhash(page));
  if (g_user_name.empty()) fill_if_empty(g_user_name, extract_user_name(page));
  if (g_user_id.empty()) fill_if_empty(g_user_id, extract_user_id(page));
  return count;
}

void start_sign_in() {
  auto formhash = std::make_unique<std::string>(g_formhash.get());
  if (rt::start_thread(sign_in_thread, formhash.get())) formhash.release();
}

}  // namespace

// Exactly as the forum's page source writes the link; the class "new" is
// there only while notices wait.
std::string notice_link_text(const std::string& page, const std::string& base) {
  const std::string left =
      "<span class=\"pipe\">|</span><a href=\"" + base +
      "/home.php?mod=space&amp;do=notice\" id=\"myprompt\" class=\"a showmenu new\" "
      "onmouseover=\"showMenu({'ctrlid':'myprompt'});\">";
  return text_between(page, left, "</a><span id=\"myprompt_check\"></span>");
}

void set_poll_wait_for_tests(PollWait wait) {
  std::lock_guard<std::mutex> lock(g_wait_mutex);
  g_wait = std::move(wait);
}

void run_poll_cycle() {
  const std::string base = forum_base_url();

  const std::string count = read_home_page(base);

  // Asked for while the picture is empty, also before the id is known; the
  // avatar server gets no cookie of ours, not even the web views' ones in
  // WinINet's store, which WinINet adds to any request given no cookie text.
  // An empty throw-away cookie text switches the store off for this request:
  // none of its cookies go out, none the answer sets come in, and the merge
  // lands in the throw-away text.
  const Bytes picture = rt::as_bytes(rt::get_unit(defs::kMain, "头像EX", rt::prop::kPicture));
  if (picture.empty()) {
    std::string no_cookies;
    HttpRequestOptions without_cookies;
    without_cookies.cookies = &no_cookies;
    const Bytes avatar = http_request(base + "/uc_server/avatar.php?uid=" +
                                          url_escape(g_user_id.get()) + "&size=big",
                                      without_cookies);
    rt::set_unit(defs::kMain, "头像EX", rt::prop::kPicture, avatar);
  }

  // Once per run, whatever the page gives.
  if (g_credits_fetched == 0) {
    fetch_credits(g_cookie);
    g_credits_fetched = 1;
  }

  // The sign-in thread sets g_sign_in_done itself, as its first step.
  if (g_sign_in_done == 0 &&
      rt::as_int(rt::get_unit(defs::kMain, "自动签到", rt::prop::kChecked)) == 1) {
    start_sign_in();
  }

  if (!count.empty()) {
    const std::string title = g_user_name.get();
    const std::string text = "有新提醒(" + count + ")";
    with_tray([&](TrayIcon& tray) { tray.TrayIcon_show_balloon(title, text, 0, 3000); });
  }

  if (!wait_between_cycles()) return;
  rt::start_thread(poll_thread_next);
}

void poll_thread_first(void*) { run_poll_cycle(); }

void poll_thread_next(void*) { run_poll_cycle(); }
