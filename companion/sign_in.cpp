#include "companion/sign_in.h"

#include <memory>

#include "companion/forum.h"
#include "companion/forum_request.h"
#include "companion/globals.h"
#include "companion/url_escape.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"
#include "toolkit/url_decode.h"

void sign_in_thread(void* formhash) {
  std::unique_ptr<std::string> owned(static_cast<std::string*>(formhash));
  const std::string copy = owned ? *owned : std::string();
  owned.reset();
  daily_sign_in(copy);
}

void daily_sign_in(const std::string& formhash) {
  // First, so that no later cycle asks again, whatever this request gives.
  g_sign_in_done = 1;
  // The hash comes from a page off the network: escaped, it can only ever be
  // the value of formhash.
  const std::string url = forum_base_url() +
                          "/plugin.php?id=dsu_amupper&ppersubmit=true&formhash=" +
                          url_escape(formhash);
  const std::string answer = page_text(forum_request(url));
  rt::set_unit(defs::kMain, "返回文本", rt::prop::kText, answer);
}
