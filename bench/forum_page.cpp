/*
 * Builds a synthetic forum home page for the bench that comes out byte-identical for the same
 * arguments. make_forum_home_page seeds one Random and hands it to a PageWriter. It then writes
 * the head, the user header, and thread rows until the target size is reached, and closes with a
 * fixed tail. Rows take all their numbers and Chinese text from that shared generator. PageWriter
 * counts percent escapes and Chinese bytes as text is added, and forum_page_values gives the
 * header values a correct cut must find.
 */
#include "bench/forum_page.h"

#include <cstdint>
#include <cstdio>

namespace {

// A fixed little generator, so the page is the same on every machine.
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed) {}
  // A 32-bit xorshift step. A zero state stays zero forever, so the seed must be nonzero.
  std::uint32_t next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Maps a draw onto low..high inclusive by remainder, so high must be at least low. For
  // between(3, 6) the span is 4, and a draw of 10 gives 3 + 10 % 4 = 5.
  int between(int low, int high) { return low + static_cast<int>(next() % (high - low + 1)); }

 private:
  std::uint32_t state_;
};

class PageWriter {
 public:
  explicit PageWriter(Random& random) : random_(random) {}

  void add(const std::string& ascii) { text_ += ascii; }

  // u8 literals: the program's own literals are GBK, the forum's pages UTF-8.
  void add_utf8(const char* utf8) {
    // Every byte at or above 0x80 belongs to a multi-byte sequence and counts as Chinese; ASCII
    // bytes in the same text do not.
    for (const char* p = utf8; *p; ++p) {
      if (static_cast<unsigned char>(*p) >= 0x80) ++chinese_bytes_;
    }
    text_ += utf8;
  }

  // Common Chinese characters, written as they are.
  void add_chinese(int count) {
    for (int i = 0; i < count; ++i) {
      // One draw per character, counted as its three UTF-8 bytes.
      const std::string c = utf8_of(common_character());
      chinese_bytes_ += c.size();
      text_ += c;
    }
  }

  // Chinese characters as a link writes them: each UTF-8 byte escaped.
  void add_escaped_chinese(int count) {
    for (int i = 0; i < count; ++i) {
      // Each of the three bytes becomes its own %XX, so one character adds nine body bytes and
      // three escapes.
      for (unsigned char b : utf8_of(common_character())) add_escape(b);
    }
  }

  void add_escape(unsigned char b) {
    // Room for the percent sign, two hex digits and the terminating zero; 0xE5 is written as
    // "%E5".
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%%%02X", b);
    text_ += buffer;
    ++escapes_;
    // An escaped high byte occupies three body bytes, and all three count as Chinese. An escaped
    // ASCII byte such as '=' counts only as an escape.
    if (b >= 0x80) chinese_bytes_ += 3;
  }

  void add_number(int value) { text_ += std::to_string(value); }

  std::size_t size() const { return text_.size(); }

  ForumPage finish() {
    ForumPage page;
    page.body.assign(text_.begin(), text_.end());
    page.escapes = escapes_;
    page.chinese_bytes = chinese_bytes_;
    return page;
  }

 private:
  char32_t common_character() {
    // Draws by remainder from 0x4E00 to 0x9FA5 inclusive, which is 20902 code points, each needing
    // exactly three UTF-8 bytes.
    return static_cast<char32_t>(0x4E00 + random_.next() % (0x9FA5 - 0x4E00 + 1));
  }

  // The three-byte form is valid only for code points 0x800 to 0xFFFF. For example, 0x4E00 becomes
  // E4 B8 80.
  static std::string utf8_of(char32_t c) {
    std::string out;
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
    return out;
  }

  Random& random_;
  std::string text_;
  std::size_t escapes_ = 0;
  std::size_t chinese_bytes_ = 0;
};

const char kUserId[] = "12345";
const char kFormhash[] = "ab12cd34";

void write_head(PageWriter& w) {
  w.add(
      "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n<head>\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n<title>");
  w.add_utf8(u8"论坛 - Powered by Discuz!");
  w.add("</title>\n");
  for (int i = 0; i < 24; ++i) {
    w.add("<link rel=\"stylesheet\" type=\"text/css\" href=\"data/cache/style_1_common.css?v");
    w.add_number(i);
    w.add("\" />\n<script type=\"text/javascript\">var STYLEID = '1', STATICURL = 'static/', "
          "IMGDIR = 'static/image/common', VERHASH = 'x");
    w.add_number(i * 7919);
    w.add("', charset = 'utf-8', discuz_uid = '12345', cookiepre = 'abc_';</script>\n");
  }
  w.add("</head>\n<body id=\"nv_forum\" class=\"pg_index\">\n");
}

void write_header(PageWriter& w, const std::string& base, bool notice_waiting) {
  w.add("<div id=\"um\">\n<div class=\"avt y\"><a href=\"home.php?mod=space&amp;uid=");
  w.add(kUserId);
  w.add("\"><img src=\"" + base + "/uc_server/avatar.php?uid=" + kUserId +
        "&size=small\" /></a></div>\n<p>\n<strong class=\"vwmy\"><a href=\"home.php?mod=space&amp;uid=");
  w.add(kUserId);
  w.add("\" target=\"_blank\" title=\"");
  w.add_utf8(u8"访问我的空间");
  w.add("\">");
  w.add_escape(0xE5), w.add_escape(0xBC), w.add_escape(0xA0);  // 张
  w.add_escape(0xE4), w.add_escape(0xB8), w.add_escape(0x89);  // 三
  w.add("</a></strong>\n<span class=\"pipe\">|</span><a href=\"home.php?mod=spacecp\">");
  w.add_utf8(u8"设置");
  w.add("</a>\n<span class=\"pipe\">|</span><a href=\"" + base +
        "/home.php?mod=space&amp;do=notice\" id=\"myprompt\" class=\"a showmenu");
  w.add(notice_waiting ? " new" : "");
  w.add("\" onmouseover=\"showMenu({'ctrlid':'myprompt'});\">");
  w.add_utf8(notice_waiting ? u8"提醒(3)" : u8"提醒");
  w.add("</a><span id=\"myprompt_check\"></span>\n"
        "<span class=\"pipe\">|</span><a href=\"member.php?mod=logging&amp;action=logout&amp;formhash=");
  w.add(kFormhash);
  w.add("\">");
  w.add_utf8(u8"退出");
  w.add("</a>\n</p>\n</div>\n");
}

void write_thread_row(PageWriter& w, Random& random) {
  // Drawn once, so the same tid appears in the tbody id and in all three links of the row.
  const int tid = random.between(100000, 999999);
  const int uid = random.between(1000, 99999);
  w.add("<tbody id=\"normalthread_");
  w.add_number(tid);
  w.add("\"><tr>\n<td class=\"icn\"><a href=\"forum.php?mod=viewthread&amp;tid=");
  w.add_number(tid);
  w.add("&amp;extra=page");
  w.add_escape('=');
  w.add("1\" title=\"");
  w.add_utf8(u8"新窗口打开");
  w.add("\" target=\"_blank\"><img src=\"static/image/common/folder_common.gif\" /></a></td>\n"
        "<th class=\"common\"><a href=\"forum.php?mod=viewthread&amp;tid=");
  w.add_number(tid);
  w.add("&amp;extra=page");
  w.add_escape('=');
  w.add("1&amp;kw=");
  w.add_escaped_chinese(random.between(3, 6));
  w.add("\" onclick=\"atarget(this)\" class=\"s xst\">");
  w.add_chinese(random.between(8, 24));
  w.add("</a></th>\n<td class=\"by\"><cite><a href=\"home.php?mod=space&amp;uid=");
  w.add_number(uid);
  w.add("\" c=\"1\">");
  w.add_chinese(random.between(2, 4));
  w.add("</a></cite><em><span>2023-");
  w.add_number(random.between(1, 12));
  w.add("-");
  w.add_number(random.between(1, 28));
  w.add("</span></em></td>\n<td class=\"num\"><a href=\"forum.php?mod=viewthread&amp;tid=");
  w.add_number(tid);
  w.add("\" class=\"xi2\">");
  w.add_number(random.between(0, 999));
  w.add("</a><em>");
  w.add_number(random.between(0, 99999));
  w.add("</em></td>\n</tr></tbody>\n");
}

}  // namespace

ForumPageValues forum_page_values(bool notice_waiting) {
  // The count is the figure inside "提醒(3)", and it is empty when no notice is waiting. The name
  // must match the bytes escaped in write_header once page text decodes and converts them.
  return {notice_waiting ? "3" : "", kFormhash, "张三", kUserId};
}

ForumPage make_forum_home_page(const std::string& base_url, bool notice_waiting,
                               std::size_t size) {
  // A fixed seed with the same base URL and flag gives a header of the same length. The draws and
  // the point where the row loop stops therefore repeat exactly.
  Random random(15);
  PageWriter w(random);
  write_head(w);
  write_header(w, base_url, notice_waiting);
  w.add("<div id=\"threadlist\"><table summary=\"forum_2\" cellspacing=\"0\" cellpadding=\"0\">\n");
  // Rows are added while text plus tail is under size, so the finished page reaches size and
  // overshoots it by less than one row.
  const std::string tail = "</table></div>\n</body>\n</html>\n";
  while (w.size() + tail.size() < size) write_thread_row(w, random);
  w.add(tail);
  return w.finish();
}
