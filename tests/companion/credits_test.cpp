// The credit page: how its value texts read, and the six labels it fills.
#include <gtest/gtest.h>

#include "companion/credits.h"
#include "companion/globals.h"
#include "companion/windows/definitions.h"
#include "platform/runtime/runtime.h"
#include "poll_test_support.h"
#include "toolkit/url_decode.h"

namespace poll_test {
namespace {

// The credit page with every value "1" but the one a case sets.
std::string credit_page(const std::string& field, const std::string& value) {
  // Every field starts as "1" so only the named one varies: credit_page("POINTS", "12.9") leaves
  // the other five at "1".
  std::vector<std::pair<std::string, std::string>> fields = {
      {"DB", "1"}, {"PRESTIGE", "1"}, {"CONTRIBUTION", "1"},
      {"VIOLATIONS", "1"}, {"MAXDB", "1"}, {"POINTS", "1"}};
  for (auto& f : fields) {
    if (f.first == field) f.second = value;
  }
  return page("credit.html", fields);
}

Credits parse(const std::string& utf8_page) {
  // The test pages are UTF-8 strings, turned into Bytes and read by page_text before parse_credits
  // sees them.
  return parse_credits(page_text(Bytes(utf8_page.begin(), utf8_page.end())));
}

struct ValueCase {
  const char* text;  // as the page shows it (UTF-8)
  std::int32_t value;
};

TEST(CreditText, ValueTextsReadAsNumbersTruncatedTowardZero) {
  // Worked readings: "12.9" gives 12 and "-3.7" gives -3; full-width digits read like ASCII ones;
  // "1,234" stops at the comma, giving 1; "1e3" gives 1000; "abc" and "" give 0; and 99999999999
  // is held at the int32 maximum.
  const ValueCase cases[] = {
      {"12.9", 12},        {"-3.7", -3},  {u8"１２３", 123}, {u8"－４５．６", -45},
      {"1,234", 1},        {"  42", 42},  {"+7", 7},         {"1e3", 1000},
      {"abc", 0},          {"", 0},       {"%33%34", 34},    {"99999999999", 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parse(credit_page("POINTS", c.text)).points, c.value) << "value text " << c.text;
  }
}

TEST(CreditText, EachMarkerYieldsItsOwnValueAndAMissingOneOnlyItsOwnZero) {
  const std::string all = page("credit.html", {{"DB", "10"}, {"PRESTIGE", "20"},
                                               {"CONTRIBUTION", "30"}, {"VIOLATIONS", "40"},
                                               {"MAXDB", "50"}, {"POINTS", "60"}});
  const Credits c = parse(all);
  EXPECT_EQ(c.db, 10);
  EXPECT_EQ(c.prestige, 20);
  EXPECT_EQ(c.contribution, 30);
  EXPECT_EQ(c.violations, 40);
  EXPECT_EQ(c.max_db, 50);
  EXPECT_EQ(c.points, 60);

  // Only the DB row's marker is replaced, so db drops to 0 while max_db keeps 50: the DB lookup
  // does not fall through to the MaxDB row.
  const Credits no_db = parse(replaced(all, "<em> DB: </em>", "<em> 金币 </em>"));
  EXPECT_EQ(no_db.db, 0);
  EXPECT_EQ(no_db.max_db, 50) << "the MaxDB row does not stand in for the DB row";
  EXPECT_EQ(no_db.points, 60);
}

class CreditsTest : public CompanionTest {};

// Not in field order: the MaxDB label comes before the 积分 and 违规 labels, and captions() reads them
// in this order.
const char* const kLabels[] = {"DB标签", "威望标签", "贡献标签", "MaxDB标签", "积分标签", "违规标签"};

std::vector<std::string> captions() {
  std::vector<std::string> out;
  for (const char* label : kLabels) out.push_back(unit_text(label, rt::prop::kCaption));
  return out;
}

TEST_F(CreditsTest, FetchWritesTheSixLabelsAndTheOutParameters) {
  g_cookie.set("auth=abc");
  forum::script("/home.php", ok(page("credit.html", {{"DB", "1000"}, {"PRESTIGE", "5"},
                                                      {"CONTRIBUTION", "0"}, {"VIOLATIONS", "-1"},
                                                      {"MAXDB", "77.5"}, {"POINTS", "12.9"}}),
                                {"Set-Cookie: credit=seen"}));
  // -9 is in none of the replies, so each expected value shows its out parameter was written.
  std::int32_t db = -9, prestige = -9, contribution = -9, violations = -9, max_db = -9,
               points = -9;
  ASSERT_TRUE(run_on_worker([&] {
    fetch_credits(g_cookie, &db, &prestige, &contribution, &violations, &max_db, &points);
  }));

  EXPECT_EQ(captions(), (std::vector<std::string>{"金币: 1000", "威望: 5", "贡献: 0",
                                                  "MaxDB: 77", "积分: 12", "违规: -1"}));
  EXPECT_EQ((std::vector<std::int32_t>{db, prestige, contribution, violations, max_db, points}),
            (std::vector<std::int32_t>{1000, 5, 0, -1, 77, 12}));
  const auto sent = forum::requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/home.php?mod=spacecp&ac=credit&showcredit=1");
  EXPECT_EQ(sent[0].header("Cookie"), "auth=abc");
  // The reply's Set-Cookie piece is put ahead of the cookie the request carried.
  EXPECT_EQ(g_cookie.get(), "credit=seen; auth=abc");
}

TEST_F(CreditsTest, FailedRequestWritesZeroIntoEveryLabel) {
  for (const char* label : kLabels) {
    // Captions start as "old", so each "0" shows a write by the failed fetch.
    ASSERT_TRUE(rt::set_unit(defs::kMain, label, rt::prop::kCaption, std::string("old")));
  }
  // The forum double closes the connection without an answer, so the request fails.
  forum::script({"/home.php", "*", "any", 0, 0, forum::Action::Close}, "");
  ASSERT_TRUE(run_on_worker([] { fetch_credits(g_cookie); }));
  EXPECT_EQ(captions(), (std::vector<std::string>{"金币: 0", "威望: 0", "贡献: 0", "MaxDB: 0",
                                                  "积分: 0", "违规: 0"}));
}

}  // namespace
}  // namespace poll_test
