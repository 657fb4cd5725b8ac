/*
 * Backs the shared poll-test fixture: it fills forum page templates, pumps the test thread's
 * messages while workers run, and steps poll cycles through a gate. CompanionTest::SetUp starts
 * the runtime once per process, resets globals, hooks the tray to log balloons and loads the main
 * window. start_polling and next_cycle drive poll_thread_first through CycleGate, whose hook
 * blocks each cycle's wait until the test releases it. TearDown stops the gate and pumps until the
 * waiting cycle has left before the window and tray go away.
 */
#include "poll_test_support.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "companion/forum.h"
#include "companion/globals.h"
#include "companion/poll_cycle.h"
#include "companion/windows/definitions.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "tray/tray_icon.h"

namespace poll_test {
namespace {

// With no COMPANION_SOURCE_DIR the result is "/tests/forum/pages/". A set value such as "/src"
// gives "Z:/src/tests/forum/pages/".
std::string pages_dir() {
  const char* source = std::getenv("COMPANION_SOURCE_DIR");
  std::string dir = source ? source : "";
  // Wine hands the Unix path on unchanged; its drive Z: is the Unix root.
  if (!dir.empty() && dir[0] == '/') dir = "Z:" + dir;
  return dir + "/tests/forum/pages/";
}

std::string text_of(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Several fixtures call SetUp in one process, so the runtime start and unit-type registration are
// kept to the first call by this static flag.
void start_runtime_once() {
  static bool started = false;
  if (started) return;
  started = true;
  rt::start(defs::all_windows());
  kit::register_unit_types();
}

}  // namespace

// A missing file yields empty bytes rather than an error; page() reports that case.
Bytes file_bytes(const std::string& name) {
  std::ifstream in(pages_dir() + name, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Searching again after the inserted text keeps a replacement that contains `what` from being
// replaced a second time.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos;
       at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

// Only the first line holding the marker goes, together with the newline before it. For example,
// "a\nXb\nc" with marker "X" becomes "a\nc". On the first line there is no preceding newline, so
// "Xb\nc" becomes "\nc".
std::string without_line(const std::string& text, const std::string& marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return text;
  const std::size_t begin = text.rfind('\n', at);
  const std::size_t end = text.find('\n', at);
  const std::size_t from = begin == std::string::npos ? 0 : begin;
  return text.substr(0, from) + (end == std::string::npos ? "" : text.substr(end));
}

std::string page(const std::string& name,
                 const std::vector<std::pair<std::string, std::string>>& fields) {
  const Bytes bytes = file_bytes(name);
  EXPECT_FALSE(bytes.empty()) << "no page " << pages_dir() + name;
  // The port goes in before the caller's fields, so every page points at the forum this test
  // started.
  std::string text = replaced(text_of(bytes), "{{FORUM_PORT}}", std::to_string(forum::port()));
  for (const auto& [field, value] : fields) text = replaced(text, "{{" + field + "}}", value);
  return text;
}

std::string home_page(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::vector<std::pair<std::string, std::string>> all = {
      {"NOTICE", u8"提醒(3)"}, {"NAME", "%E5%BC%A0%E4%B8%89"}, {"UID", "12345"},
      {"FORMHASH", "ab12cd34"}};
  // An override whose name is not one of the four defaults is dropped, not added.
  for (const auto& f : fields) {
    for (auto& a : all) {
      if (a.first == f.first) a.second = f.second;
    }
  }
  return page("home.html", all);
}

std::string ok(const std::string& body, const std::vector<std::string>& header_lines) {
  return forum::answer(200, "OK", header_lines, body);
}

// done() is checked before any pumping, so a condition that already holds returns at once. Between
// checks the thread sleeps at most 5 ms, or less when input arrives.
bool pump_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    rt::process_pending_messages();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}

bool run_on_worker(std::function<void()> fn) {
  // The flag is shared so that the worker can still set it after pump_until has given up and this
  // function has returned.
  auto finished = std::make_shared<std::atomic<bool>>(false);
  if (!rt::start_thread([fn = std::move(fn), finished] {
        fn();
        *finished = true;
      })) {
    return false;
  }
  return pump_until([&] { return finished->load(); });
}

rt::Value unit(const std::string& name, int property) {
  return rt::get_unit(defs::kMain, name, property);
}

std::string unit_text(const std::string& name, int property) {
  return rt::as_text(unit(name, property));
}

// The hook holds its own copy of the state, so a worker still inside the wait keeps it alive.
// Cycle n waits until next() has been called n times. If stop() comes first, the cycle returns
// false and sets ended.
CycleGate::CycleGate() : state_(std::make_shared<State>()) {
  set_poll_wait_for_tests([s = state_](std::int32_t amount, std::int32_t unit) {
    std::unique_lock<std::mutex> lock(s->mutex);
    s->asked.emplace_back(amount, unit);
    const int n = ++s->reached;
    s->changed.notify_all();
    s->changed.wait(lock, [&] { return s->released >= n || s->stopped; });
    // Release is checked before stop, so a cycle already let go reports true even when the chain
    // has meanwhile been stopped.
    if (s->released >= n) return true;
    s->ended = true;
    return false;
  });
}

// stop() must come first: it wakes any cycle blocked in the hook before the hook is removed.
CycleGate::~CycleGate() {
  stop();
  set_poll_wait_for_tests({});
}

int CycleGate::reached() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->reached;
}

bool CycleGate::ended() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->ended;
}

std::vector<WaitAsked> CycleGate::asked() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->asked;
}

void CycleGate::next() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  ++state_->released;
  state_->changed.notify_all();
}

void CycleGate::stop() {
  std::lock_guard<std::mutex> lock(state_->mutex);
  state_->stopped = true;
  state_->changed.notify_all();
}

void CompanionTest::SetUp() {
  ForumTest::SetUp();
  if (HasFatalFailure()) return;
  start_runtime_once();
  // Start-up's own work is not under test here, whatever another test bound.
  rt::bind_handler("on_main_window_created", [](const rt::EventArgs&) { return true; });
  set_forum_for_tests(forum::url(""), "127.0.0.1");
  release_global_texts();
  g_credits_fetched = 0;
  g_sign_in_done = 0;
  init_globals();
  // Only NIM_MODIFY records are logged as balloons. The log is shared because the callback may run
  // on a poll worker and outlive the fixture.
  with_tray([log = log_](TrayIcon& tray) {
    tray.set_shell_notify([log](DWORD message, const NotifyIconRecord& r) {
      if (message == NIM_MODIFY) {
        std::lock_guard<std::mutex> lock(log->mutex);
        log->balloons.push_back({r.szInfoTitle, r.szInfo, r.dwInfoFlags, r.uTimeout});
      }
      return TRUE;
    });
  });
  ASSERT_TRUE(rt::load_window(defs::kMain)) << "the main window did not load";
}

void CompanionTest::TearDown() {
  // Stopping first lets a cycle parked in the gate leave, and ended() only becomes true through
  // that.
  gate_.stop();
  // No cycle of this test may still run when the next one resets the globals.
  if (polling_) {
    EXPECT_TRUE(pump_until([&] { return gate_.ended(); }));
  }
  // Carried out by the next load at the latest, which builds the window anew.
  rt::close_window(defs::kMain);
  rt::process_pending_messages();
  destroy_tray();
}

void CompanionTest::start_polling() {
  // The flag is set before the thread starts, so TearDown still waits for the chain if the
  // assertion below fails.
  polling_ = true;
  ASSERT_TRUE(rt::start_thread(poll_thread_first));
  await_cycle(++cycles_);
}

void CompanionTest::next_cycle() {
  // Releases cycle cycles_, then waits for cycles_ + 1. For example, after start_polling (cycles_
  // 1) this waits for the second cycle.
  gate_.next();
  await_cycle(++cycles_);
}

void CompanionTest::await_cycle(int n) {
  ASSERT_TRUE(pump_until([&] { return gate_.reached() >= n; }))
      << "cycle " << n << " never reached its wait";
}

std::vector<Balloon> CompanionTest::balloons() const {
  // The list is copied under the lock because balloons arrive from worker threads.
  std::lock_guard<std::mutex> lock(log_->mutex);
  return log_->balloons;
}

std::vector<std::string> CompanionTest::targets() {
  std::vector<std::string> out;
  for (const auto& r : forum::requests()) out.push_back(r.target);
  return out;
}

}  // namespace poll_test
