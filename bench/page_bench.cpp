// What one poll cycle's page handling costs, against the two code-page
// conversions alone.
//
// The pipeline is what a cycle does with the forum's home page: page text of
// the body (up to the first zero byte, percent-decoded, UTF-8 to GBK) and then
// every cut the cycle makes (notice link, count, form hash, user name, user
// id). The floor it is compared with is one MultiByteToWideChar and one
// WideCharToMultiByte(936) over the same body, into buffers made beforehand:
// no page handling can do less than that. Each figure is the median of many
// runs; the ratio is pipeline / conversions, measured in the same run.
//
// Memory: the heap bytes alive beyond the body while the pipeline runs (at
// their peak), and those still alive once it is done, counted by a replaced
// operator new.
//
// Figures only: nothing here passes or fails.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/forum_page.h"
#include "bench/live_bytes.h"
#include "companion/forum.h"
#include "companion/identity.h"
#include "companion/poll_cycle.h"
#include "toolkit/text_between.h"
#include "toolkit/url_decode.h"

namespace {

constexpr std::size_t kPageSize = 200 * 1024;
constexpr int kRuns = 41;
constexpr int kWarmUps = 3;

using Cuts = ForumPageValues;

Cuts cut_page(const std::string& page, const std::string& base) {
  Cuts cuts;
  cuts.count = text_between(notice_link_text(page, base), "(", ")");
  cuts.formhash = extract_formhash(page);
  cuts.user_name = extract_user_name(page);
  cuts.user_id = extract_user_id(page);
  return cuts;
}

// As the cycle runs it: the body is a temporary that goes once the page text
// exists.
Cuts run_pipeline(Bytes& body, const std::string& base) {
  const std::string page = page_text(Bytes(std::move(body)));
  return cut_page(page, base);
}

double now_ms() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Figures {
  double conversions = 0, page_text = 0, cuts = 0, pipeline = 0;
  std::size_t peak_beyond_page = 0, kept_after = 0;
  bool cuts_right = false;
};

Figures measure(const ForumPage& page, const ForumPageValues& expected, const std::string& base) {
  const Bytes& body = page.body;
  const int length = static_cast<int>(body.size());
  std::vector<wchar_t> wide(body.size());
  std::string gbk(body.size() * 2, '\0');
  const auto convert = [&] {
    const int units = MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(body.data()),
                                          length, wide.data(), length);
    WideCharToMultiByte(936, 0, wide.data(), units, &gbk[0], static_cast<int>(gbk.size()),
                        nullptr, nullptr);
  };
  const std::string text = page_text(body);

  std::vector<double> conversions, page_texts, cuts, pipelines;
  for (int run = 0; run < kWarmUps + kRuns; ++run) {
    double t = now_ms();
    convert();
    const double convert_ms = now_ms() - t;

    Bytes copy = body;
    t = now_ms();
    const std::string made = page_text(copy);
    const double page_text_ms = now_ms() - t;

    t = now_ms();
    const Cuts cut = cut_page(text, base);
    const double cuts_ms = now_ms() - t;

    copy = body;
    t = now_ms();
    const Cuts piped = run_pipeline(copy, base);
    const double pipeline_ms = now_ms() - t;

    if (run < kWarmUps) continue;
    conversions.push_back(convert_ms);
    page_texts.push_back(page_text_ms);
    cuts.push_back(cuts_ms);
    pipelines.push_back(pipeline_ms);
  }

  Figures f;
  f.conversions = median(conversions);
  f.page_text = median(page_texts);
  f.cuts = median(cuts);
  f.pipeline = median(pipelines);

  Bytes copy = body;
  const std::size_t body_bytes = copy.capacity();
  const std::size_t before = live_bytes();
  reset_peak_live_bytes();
  const Cuts result = run_pipeline(copy, base);
  f.peak_beyond_page = peak_live_bytes() - before;
  // The cut values are short enough to live inside their strings, so whatever
  // is still alive beyond what was there without the body would outlast the
  // cycle.
  const std::size_t after = live_bytes();
  f.kept_after = after + body_bytes > before ? after + body_bytes - before : 0;
  f.cuts_right = result.count == expected.count && result.formhash == expected.formhash &&
                 result.user_name == expected.user_name && result.user_id == expected.user_id;
  return f;
}

}  // namespace

int main() {
  const std::string base = forum_base_url();
  const ForumPage with_notice = make_forum_home_page(base, true, kPageSize);
  const ForumPage without_notice = make_forum_home_page(base, false, kPageSize);

  std::printf("page: %u bytes, %u percent escapes, %.1f%% of its bytes Chinese text\n",
              static_cast<unsigned>(with_notice.body.size()),
              static_cast<unsigned>(with_notice.escapes),
              100.0 * static_cast<double>(with_notice.chinese_bytes) /
                  static_cast<double>(with_notice.body.size()));
  std::printf("median of %d runs, milliseconds\n\n", kRuns);

  const Figures a = measure(with_notice, forum_page_values(true), base);
  const Figures b = measure(without_notice, forum_page_values(false), base);

  std::printf("%-34s %16s %16s\n", "", "notice waiting", "no notice");
  std::printf("%-34s %16.3f %16.3f\n", "conversions alone", a.conversions, b.conversions);
  std::printf("%-34s %16.3f %16.3f\n", "page text", a.page_text, b.page_text);
  std::printf("%-34s %16.3f %16.3f\n", "cuts", a.cuts, b.cuts);
  std::printf("%-34s %16.3f %16.3f\n", "pipeline (page text + cuts)", a.pipeline, b.pipeline);
  std::printf("%-34s %16.2f %16.2f\n", "ratio pipeline / conversions", a.pipeline / a.conversions,
              b.pipeline / b.conversions);
  std::printf("%-34s %16u %16u\n", "peak heap bytes beyond the body",
              static_cast<unsigned>(a.peak_beyond_page), static_cast<unsigned>(b.peak_beyond_page));
  std::printf("%-34s %16.2f %16.2f\n", "  the same, in pages",
              static_cast<double>(a.peak_beyond_page) / static_cast<double>(with_notice.body.size()),
              static_cast<double>(b.peak_beyond_page) / static_cast<double>(without_notice.body.size()));
  std::printf("%-34s %16u %16u\n", "heap bytes kept after the cycle",
              static_cast<unsigned>(a.kept_after), static_cast<unsigned>(b.kept_after));
  if (!a.cuts_right || !b.cuts_right) {
    std::printf("\nthe cuts did not find the page's values: the figures above mean nothing\n");
    return 1;
  }
  return 0;
}
