// What the poll, credit and sign-in tests share: the real main window loaded
// on the test's thread (which acts as the UI thread and pumps messages while
// workers run), the forum's pages from tests/forum/pages, the balloons caught
// at the tray's shell seam, and a gate that stands in for the wait between
// poll cycles so a test steps through them one by one.
#pragma once
#include <windows.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "forum/forum_test.h"
#include "platform/runtime/value.h"
#include "platform/types.h"

namespace poll_test {

// A page of tests/forum/pages, its {{FORUM_PORT}} filled with the forum's
// port, each other {{FIELD}} with its value.
std::string page(const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& fields = {});
Bytes file_bytes(const std::string& name);

// Every occurrence of `what` replaced.
std::string replaced(std::string text, const std::string& what, const std::string& with);
// The text without the line that holds `marker`.
std::string without_line(const std::string& text, const std::string& marker);

// Page texts are UTF-8, as the forum sends them: test literals that go into
// a page are written u8"...", since plain literals here are GBK.
//
// The home page with its usual fields: count 3, name 张三 (percent-escaped on
// the page), id 12345, form hash ab12cd34. Overrides replace single fields.
std::string home_page(const std::vector<std::pair<std::string, std::string>>& fields = {});

// A 200 answer with the body; extra header lines before it.
std::string ok(const std::string& body, const std::vector<std::string>& header_lines = {});

// Runs the UI thread's messages until done() holds; false after a minute,
// which only guards against a hang.
bool pump_until(const std::function<bool()>& done);

// Runs fn on a worker thread while the test's thread pumps messages; false
// when it never finished.
bool run_on_worker(std::function<void()> fn);

// A unit of the main window, read on the UI thread.
rt::Value unit(const std::string& name, int property);
std::string unit_text(const std::string& name, int property);

// One balloon as the shell would have been given it.
struct Balloon {
  std::string title;
  std::string text;
  DWORD info_flags;
  UINT timeout;
};

// The amount and unit of a wait, as `delay` takes them.
using WaitAsked = std::pair<std::int32_t, std::int32_t>;

// Stands in for the wait between cycles. Cycle n waits in it until the test
// lets n cycles go on (next) or stops the chain (stop).
class CycleGate {
 public:
  CycleGate();
  ~CycleGate();
  int reached() const;  // cycles that have come to their wait
  bool ended() const;   // a cycle has left its wait with the chain stopped
  std::vector<WaitAsked> asked() const;  // each cycle's wait, in order
  void next();
  void stop();

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<WaitAsked> asked;
    int reached = 0;
    int released = 0;
    bool stopped = false;
    bool ended = false;
  };
  std::shared_ptr<State> state_;
};

// The fixture: forum reset, companion pointed at it, globals fresh, the main
// window loaded anew, balloons caught, the gate installed.
class CompanionTest : public ForumTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the first cycle and pumps until it reaches its wait.
  void start_polling();
  // Lets the waiting cycle go on and pumps until cycle n reaches its wait.
  void next_cycle();
  // Pumps until cycle n has reached its wait.
  void await_cycle(int n);

  std::vector<Balloon> balloons() const;
  // The targets of the forum's recorded requests, in order.
  static std::vector<std::string> targets();

  CycleGate gate_;
  int cycles_ = 0;
  bool polling_ = false;

 private:
  struct Log {
    mutable std::mutex mutex;
    std::vector<Balloon> balloons;
  };
  std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

}  // namespace poll_test
