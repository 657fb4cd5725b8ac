#include "companion/credits.h"

#include "companion/forum.h"
#include "companion/forum_request.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"
#include "platform/text.h"
#include "toolkit/text_between.h"
#include "toolkit/url_decode.h"

namespace {

// The markers as the forum's page source has them. The DB row has no "<li>"
// and ends at "&nbsp;"; the 积分 row has no space after "<em>" and ends where
// its tooltip span begins.
struct Marker {
  const char* left;
  const char* right;
  std::int32_t Credits::*value;
};

const Marker kMarkers[] = {
    {"<em> DB: </em>", "&nbsp; </li>", &Credits::db},
    {"<li><em> 威望: </em>", "</li>", &Credits::prestige},
    {"<li><em> 贡献: </em>", "</li>", &Credits::contribution},
    {"<li><em> 违规: </em>", "</li>", &Credits::violations},
    {"<li><em> MaxDB: </em>", "</li>", &Credits::max_db},
    {"<em>积分: </em>", "<span", &Credits::points},
};

// Written in the order start-up writes the zeros.
struct Label {
  const char* unit;
  const char* prefix;
  std::int32_t Credits::*value;
};

const Label kLabels[] = {
    {"DB标签", "金币: ", &Credits::db},
    {"威望标签", "威望: ", &Credits::prestige},
    {"贡献标签", "贡献: ", &Credits::contribution},
    {"MaxDB标签", "MaxDB: ", &Credits::max_db},
    {"积分标签", "积分: ", &Credits::points},
    {"违规标签", "违规: ", &Credits::violations},
};

void hand_out(std::int32_t* out, std::int32_t value) {
  if (out) *out = value;
}

}  // namespace

Credits parse_credits(const std::string& page) {
  Credits credits;
  for (const Marker& m : kMarkers) {
    const std::string text = text_between(page, m.left, m.right);
    credits.*m.value = txt::truncate_to_int(txt::to_number(text));
  }
  return credits;
}

void fetch_credits(SharedText& cookies, std::int32_t* db, std::int32_t* prestige,
                   std::int32_t* contribution, std::int32_t* violations, std::int32_t* max_db,
                   std::int32_t* points) {
  // The body goes as soon as its page text exists, and the page text once cut.
  const Credits credits = parse_credits(page_text(
      forum_request(forum_base_url() + "/home.php?mod=spacecp&ac=credit&showcredit=1", cookies)));
  hand_out(db, credits.db);
  hand_out(prestige, credits.prestige);
  hand_out(contribution, credits.contribution);
  hand_out(violations, credits.violations);
  hand_out(max_db, credits.max_db);
  hand_out(points, credits.points);
  for (const Label& l : kLabels) {
    rt::set_unit(defs::kMain, l.unit, rt::prop::kCaption,
                 std::string(l.prefix) + txt::from_int(credits.*l.value));
  }
}
