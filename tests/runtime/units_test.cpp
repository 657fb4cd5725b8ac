// Unit properties and events: program writes raise nothing, and a worker's
// reads and writes are carried to the UI thread.
#include <gtest/gtest.h>

#include <atomic>

#include "support.h"

namespace {

using rtt::bind;
using rtt::g_log;

// Each test starts with t_plain loaded and ends with windows closed and handlers unbound, so g_log
// and bindings do not carry into the next test.
class Units : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(rt::load_window("t_plain")); }
  void TearDown() override {
    rtt::close_all_windows();
    rtt::unbind_all_test_handlers();
  }
  // Gives nullptr when p1 is missing or is not a Probe.
  static rtt::Probe* probe() { return dynamic_cast<rtt::Probe*>(rt::find_unit("t_plain", "p1")); }
};

TEST_F(Units, ProgramWriteRaisesNoEventButTheUsersActionDoes) {
  // Static, so the handler lambda can write it without a capture.
  static rt::EventArgs seen;
  bind("t_probe", [](const rt::EventArgs& args) {
    seen = args;
    return true;
  });
  ASSERT_TRUE(rt::set_unit("t_plain", "p1", 8, std::string("写入")));
  // Probe::set raises event 0 on this write. An empty log shows the runtime dropped it.
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(rt::get_unit("t_plain", "p1", 8), rt::Value{std::string("写入")});
  // SendMessageA runs proc at once, so the raised event 0 with (1, 2) has reached the handler
  // before the checks below.
  SendMessageA(rt::unit_handle("t_plain", "p1"), rtt::kUserAction, 0, 0);
  EXPECT_EQ(g_log, std::vector<std::string>{"t_probe"});
  EXPECT_EQ(seen, (rt::EventArgs{1, 2}));
}

TEST_F(Units, CommonPropertiesWorkOnTheUnitsWindow) {
  HWND h = rt::unit_handle("t_plain", "p1");
  const std::pair<int, rt::Value> writes[] = {
      {rt::prop::kLeft, 11}, {rt::prop::kTop, 12}, {rt::prop::kWidth, 13},
      {rt::prop::kHeight, 14}, {rt::prop::kTag, std::string("标")}, {rt::prop::kVisible, 0},
      {rt::prop::kDisabled, 1}, {rt::prop::kMousePointer, 2}};
  for (const auto& [property, value] : writes) {
    SCOPED_TRACE(property);
    ASSERT_TRUE(rt::set_unit("t_plain", "p1", property, value));
    EXPECT_EQ(rt::get_unit("t_plain", "p1", property), value);
  }
  RECT rc;
  GetWindowRect(h, &rc);
  MapWindowPoints(HWND_DESKTOP, rt::window_handle("t_plain"), reinterpret_cast<POINT*>(&rc), 2);
  EXPECT_EQ(rc.left, 11);
  EXPECT_EQ(rc.top, 12);
  EXPECT_EQ(rc.right - rc.left, 13);
  EXPECT_EQ(rc.bottom - rc.top, 14);
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_FALSE(IsWindowEnabled(h));
  EXPECT_FALSE(rt::set_unit("t_plain", "p1", 99, 1));  // not the type's property
  // An unknown unit name makes set_unit return false and get_unit return an empty Value.
  EXPECT_FALSE(rt::set_unit("t_plain", "nobody", 8, 1));
  EXPECT_EQ(rt::get_unit("t_plain", "nobody", 8), rt::Value{});
}

TEST_F(Units, WorkerWritesLandOnTheUiThreadWhileItPumps) {
  struct Result {
    std::atomic<bool> done{false};
    bool wrote = false;
    rt::Value read;
  };
  // Static so the worker's captureless lambda can reach it. wrote and read are stored before the
  // atomic done is set, so they are complete once done is seen true.
  static Result r;
  r.done = false;
  bind("t_probe");
  ASSERT_TRUE(rt::start_thread([] {
    r.wrote = rt::set_unit("t_plain", "p1", 8, std::string("来自线程"));
    r.read = rt::get_unit("t_plain", "p1", 8);
    r.done = true;
  }));
  // The worker's calls complete only while this thread pumps, and last_set_thread then shows that
  // Probe::set ran on this thread.
  ASSERT_TRUE(rtt::pump_until([] { return r.done.load(); }));
  EXPECT_TRUE(r.wrote);
  EXPECT_EQ(r.read, rt::Value{std::string("来自线程")});
  EXPECT_EQ(probe()->last_set_thread, GetCurrentThreadId());
  EXPECT_TRUE(g_log.empty());  // still a program write
}

TEST_F(Units, WorkerGivesUpOnAWindowThatIsGone) {
  static std::atomic<int> result{-1};
  result = -1;
  // The UI thread does not pump until the worker's request is queued, then
  // destroys the window before handling it.
  rt::process_pending_messages();
  ASSERT_TRUE(rt::start_thread([] { result = rt::set_unit("t_plain", "p1", 8, std::string("x")); }));
  // Waits up to about 20 s for a posted message, meaning the worker's request, to appear in this
  // thread's queue.
  for (int i = 0; i < 20000 && !(HIWORD(GetQueueStatus(QS_POSTMESSAGE)) & QS_POSTMESSAGE); ++i) {
    Sleep(1);
  }
  // The window is destroyed before any pumping, so the queued request is handled only after
  // t_plain is gone and must report false, stored as 0.
  DestroyWindow(rt::window_handle("t_plain"));
  ASSERT_TRUE(rtt::pump_until([] { return result.load() != -1; }));
  EXPECT_EQ(result.load(), 0);

  // And one that never existed.
  result = -1;
  // A window id that was never defined also makes the worker's set_unit return false.
  ASSERT_TRUE(rt::start_thread([] { result = rt::set_unit("no_window", "p1", 8, 1); }));
  ASSERT_TRUE(rtt::pump_until([] { return result.load() != -1; }));
  EXPECT_EQ(result.load(), 0);
}

}  // namespace
