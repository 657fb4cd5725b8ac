// The guard with real processes: si_helper.exe is started as the
// program would be, twice, and the test watches the marker, the exit codes and
// the first instance's window.
#include "toolkit/single_instance.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "child_process.h"
#include "toolkit/process_window.h"

namespace {

using si_test::Helper;
using si_test::NamedEvent;
using si_test::TempFile;
using si_test::unique_name;

// MD5 of the 26 GBK bytes of "你懒得输入，我就写死，略略", computed with Python's hashlib.
const char kDefaultName[] = "917b41c1b5ace220c8b4dcacd5857727";
const char kHelperExe[] = "si_helper.exe";
const char kHelperClass[] = "SiHelperWindow";
const DWORD kWaitMs = 20000;

bool event_exists(const std::string& name) {
  HANDLE h = OpenEventA(EVENT_ALL_ACCESS, FALSE, name.c_str());
  if (!h) return false;
  CloseHandle(h);
  return true;
}

// A first instance holding `name`, with its window as asked, until the object goes.
struct FirstInstance {
  NamedEvent ready{"ready"}, quit{"quit"};
  TempFile report{"first"};
  Helper process;
  FirstInstance(const std::string& name, const std::vector<std::string>& window_args)
      : process(args(name, window_args)) {}
  std::vector<std::string> args(const std::string& name, std::vector<std::string> extra) {
    extra.insert(extra.begin(), {"--name=" + name, "--ready=" + ready.name(),
                                 "--quit=" + quit.name(), "--report=" + report.path()});
    return extra;
  }
  bool wait_ready() { return process.started() && ready.wait(kWaitMs); }
  std::optional<DWORD> stop() {
    quit.set();
    return process.wait(kWaitMs);
  }
};

TEST(SingleInstanceGuard, DefaultNameIsWrittenBackAndSharedByEveryCallerWithout) {
  // This process becomes the first instance under the default name. Were the
  // marker held elsewhere, the guard would end this test run with exit code 0.
  ASSERT_FALSE(event_exists(kDefaultName));
  std::string name;
  ensure_single_instance({&name});
  EXPECT_EQ(name, kDefaultName);
  EXPECT_TRUE(event_exists(kDefaultName));

  // A start that leaves the name out shares the marker and ends with 0; with
  // activation asked for and no other process of its name, it still ends.
  TempFile omitted("omitted");
  Helper leaves_it_out({"--activate", "--report=" + omitted.path()});
  ASSERT_TRUE(leaves_it_out.started());
  EXPECT_EQ(leaves_it_out.wait(kWaitMs), 0u);
  EXPECT_EQ(omitted.value("returned"), "0");

  // A start that gives an empty name gets the default name written back.
  TempFile given_empty("given-empty");
  Helper gives_empty({"--name=", "--report=" + given_empty.path()});
  ASSERT_TRUE(gives_empty.started());
  EXPECT_EQ(gives_empty.wait(kWaitMs), 0u);
  EXPECT_EQ(given_empty.value("name"), kDefaultName);
  EXPECT_EQ(given_empty.value("returned"), "0");
}

TEST(SingleInstanceGuard, FirstCallCreatesTheEventAndReturns) {
  std::string name = unique_name("in-process");
  ASSERT_FALSE(event_exists(name));
  ensure_single_instance({&name});
  EXPECT_EQ(name.substr(0, 8), "si-test-");  // a given name is left as it is
  EXPECT_TRUE(event_exists(name));
}

TEST(SingleInstanceGuard, FirstInstanceHoldsTheEventUntilItEnds) {
  const std::string name = unique_name("holder");
  FirstInstance first(name, {"--window=hidden"});
  ASSERT_TRUE(first.wait_ready());
  EXPECT_TRUE(event_exists(name));
  EXPECT_EQ(first.stop(), 3u);
  EXPECT_FALSE(event_exists(name)) << "the event goes with the last process holding it";
}

TEST(SingleInstanceGuard, SecondStartRestoresTheVisibleWindowAndEnds) {
  const std::string name = unique_name("visible");
  FirstInstance first(name, {"--window=min", "--topmost"});
  ASSERT_TRUE(first.wait_ready());
  HWND window = si_test::wait_for_window(first.process.pid(), kHelperClass, kWaitMs);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(IsIconic(window));
  ASSERT_TRUE(si_test::is_topmost(window));

  Helper second({"--name=" + name, "--activate"});
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.wait(kWaitMs), 0u);

  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_FALSE(si_test::is_topmost(window));
  EXPECT_EQ(first.process.wait(0), std::nullopt) << "the first instance runs on";
  EXPECT_EQ(first.stop(), 3u);
  // Brought to the foreground: its own record, as other tests' windows may
  // take the foreground again at any time.
  EXPECT_GE(std::stoi(first.report.value("activations").value_or("0")), 1);
}

TEST(SingleInstanceGuard, SecondStartWithoutAVisibleWindowEndsAfterAbout100Ms) {
  const std::string name = unique_name("hidden");
  FirstInstance first(name, {"--window=hidden"});
  ASSERT_TRUE(first.wait_ready());
  HWND window = si_test::wait_for_window(first.process.pid(), kHelperClass, kWaitMs);
  ASSERT_NE(window, nullptr);

  TempFile report("hidden");
  Helper second({"--name=" + name, "--activate", "--report=" + report.path()});
  ASSERT_TRUE(second.started());
  EXPECT_EQ(second.wait(kWaitMs), 0u);
  EXPECT_EQ(report.value("returned"), "0");
  const int elapsed = std::stoi(report.value("elapsed").value_or("-1"));
  EXPECT_GE(elapsed, 100);
  EXPECT_LT(elapsed, 3000);
  EXPECT_FALSE(IsWindowVisible(window)) << "nothing changes on the screen";
  EXPECT_EQ(first.stop(), 3u);
  EXPECT_EQ(first.report.value("activations"), "0");
}

// The snapshot may list the starting process before the running instance. The
// guard must leave itself out of the search: otherwise it finds its own
// process first, searches its own windows (none visible yet) and never brings
// the running instance forward.
TEST(SingleInstanceGuard, StartingProcessListedFirstStillFindsTheRunningInstance) {
  const std::string name = unique_name("listed-first");
  NamedEvent go("go");
  TempFile report("listed-first");
  // Started first, so listed first; it calls the guard only when told to.
  Helper second({"--name=" + name, "--activate", "--go=" + go.name(), "--report=" + report.path()});
  ASSERT_TRUE(second.started());
  FirstInstance first(name, {"--window=min", "--topmost"});
  ASSERT_TRUE(first.wait_ready());
  HWND window = si_test::wait_for_window(first.process.pid(), kHelperClass, kWaitMs);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(IsIconic(window));

  // The two processes share one name, and the starting one comes first.
  ASSERT_EQ(find_process_id_by_name(kHelperExe), second.pid())
      << "the snapshot must list the starting process first for this test";
  EXPECT_EQ(find_process_id_by_name(kHelperExe, false, second.pid()), first.process.pid());

  go.set();
  EXPECT_EQ(second.wait(kWaitMs), 0u);
  EXPECT_EQ(report.value("returned"), "0");
  EXPECT_FALSE(IsIconic(window));
  EXPECT_FALSE(si_test::is_topmost(window));
  EXPECT_EQ(first.stop(), 3u);
  EXPECT_GE(std::stoi(first.report.value("activations").value_or("0")), 1);
}

// The message box: its caption, its text and the style it was given.
TEST(SingleInstanceGuard, MessageBoxBeforeEnding) {
  const std::string name = unique_name("message");
  FirstInstance first(name, {"--window=hidden"});
  ASSERT_TRUE(first.wait_ready());

  struct Case {
    std::vector<std::string> args;
    std::string text;
    int button_to_press;
    std::vector<int> buttons;
  } cases[] = {
      {{}, "对不起,该进程已打开!", IDOK, {IDOK}},
      {{"--message="}, "", IDOK, {IDOK}},
      {{"--message=hello", "--style=4"}, "hello", IDNO, {IDYES, IDNO}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"--name=" + name, "--show-message"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    Helper second(args);
    ASSERT_TRUE(second.started());
    HWND box = si_test::wait_for_window(second.pid(), "#32770", kWaitMs, true);
    ASSERT_NE(box, nullptr) << c.text;
    char caption[64] = {}, text[256] = {};
    GetWindowTextA(box, caption, sizeof caption);
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the message box's text control
    EXPECT_STREQ(caption, "友情提醒:");
    EXPECT_EQ(std::string(text), c.text);
    for (int id : {IDOK, IDCANCEL, IDYES, IDNO}) {
      const bool expected = std::find(c.buttons.begin(), c.buttons.end(), id) != c.buttons.end();
      HWND button = GetDlgItem(box, id);
      EXPECT_EQ(button != nullptr && IsWindowVisible(button) != 0, expected)
          << c.text << " button " << id;
    }
    EXPECT_EQ(second.wait(300), std::nullopt) << "the box waits for the user";
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(c.button_to_press, BN_CLICKED), 0);
    EXPECT_EQ(second.wait(kWaitMs), 0u) << c.text;
  }
  EXPECT_EQ(first.stop(), 3u);
}

TEST(SingleInstanceGuard, SecondCallInOneProcessEndsIt) {
  const std::string name = unique_name("twice");
  TempFile report("twice");
  Helper twice({"--name=" + name, "--twice", "--report=" + report.path()});
  ASSERT_TRUE(twice.started());
  EXPECT_EQ(twice.wait(kWaitMs), 0u);
  EXPECT_EQ(report.value("returned"), "0");
  EXPECT_EQ(report.value("name"), name);
}

}  // namespace
