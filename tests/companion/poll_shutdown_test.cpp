// Ending the program while polling work is under way. Each case runs this exe
// again as a child that starts the real main window and the poll chain, lets
// the work reach the chosen point and then ends through the runtime's end
// path, whose clean-up empties the global texts and destroys the tray object.
// The child must end with code 0: a crash, or a worker that touched released
// state, would end it otherwise (or never).
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "companion/forum.h"
#include "companion/globals.h"
#include "companion/poll_cycle.h"
#include "companion/windows/definitions.h"
#include "platform/kit/kit.h"
#include "platform/runtime/runtime.h"
#include "poll_test_support.h"
#include "toolkit/delay.h"

namespace poll_test {
namespace {

const char kCaseVariable[] = "POLL_SHUTDOWN_AT";

// Child exit codes besides 0.
constexpr int kNeverReached = 2;
constexpr int kWrongState = 3;

bool recorded(const std::string& target_prefix) {
  for (const auto& r : forum::requests()) {
    if (r.target.rfind(target_prefix, 0) == 0) return true;
  }
  return false;
}

void clean_up() {
  release_global_texts();
  destroy_tray();
}

// The child. It runs only when the parent asks for it by name.
TEST(PollShutdownChild, DISABLED_EndsWhileWorkIsUnderWay) {
  const char* at_env = std::getenv(kCaseVariable);
  const std::string at = at_env ? at_env : "";
  rt::start(defs::all_windows());
  kit::register_unit_types();
  init_globals();
  rt::register_at_exit(clean_up);
  set_forum_for_tests(forum::url(""), "127.0.0.1");
  g_cookie.set("auth=abc");
  if (!rt::load_window(defs::kMain)) rt::end_program(kWrongState);
  if (at == "sign-in") rt::set_unit(defs::kMain, "自动签到", rt::prop::kChecked, 1);

  static std::atomic<bool> in_wait{false};
  set_poll_wait_for_tests([](std::int32_t amount, std::int32_t unit) {
    in_wait = true;
    return delay(amount, unit);  // the real wait
  });
  rt::start_thread(poll_thread_first);

  bool reached = false;
  if (at == "home") reached = pump_until([] { return recorded("/"); });
  if (at == "sign-in") reached = pump_until([] { return recorded("/plugin.php"); });
  if (at == "wait") reached = pump_until([] { return in_wait.load(); });
  if (at == "after clean-up") {
    // The clean-up runs while the home page is under way; the cycle then goes
    // on against emptied texts and a destroyed tray object up to its wait.
    reached = pump_until([] { return recorded("/"); });
    clean_up();
    reached = reached && pump_until([] { return in_wait.load(); });
    if (reached && with_tray([](TrayIcon&) {})) rt::end_program(kWrongState);
  }
  rt::end_program(reached ? 0 : kNeverReached);
}

class PollShutdownTest : public ForumTest {};

DWORD run_child(const std::string& at) {
  char exe[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string command = std::string("\"") + exe +
                        "\" --gtest_also_run_disabled_tests"
                        " --gtest_filter=PollShutdownChild.DISABLED_EndsWhileWorkIsUnderWay";
  SetEnvironmentVariableA(kCaseVariable, at.c_str());
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const BOOL started =
      CreateProcessA(exe, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableA(kCaseVariable, nullptr);
  if (!started) return static_cast<DWORD>(-1);
  CloseHandle(pi.hThread);
  DWORD code = static_cast<DWORD>(-2);
  if (WaitForSingleObject(pi.hProcess, 120000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(pi.hProcess, &code);
  } else {
    TerminateProcess(pi.hProcess, 99);
    WaitForSingleObject(pi.hProcess, 10000);
  }
  CloseHandle(pi.hProcess);
  return code;
}

TEST_F(PollShutdownTest, ProgramEndsCleanlyWhileWorkIsUnderWay) {
  const forum::Script hang_home{"/", "*", "any", 0, 0, forum::Action::Hang, 60000};
  const forum::Script slow_home{"/", "*", "any", 0, 1500};
  const forum::Script hang_sign_in{"/plugin.php", "*", "any", 0, 0, forum::Action::Hang, 60000};

  struct {
    const char* at;
    std::vector<std::pair<forum::Script, std::string>> scripts;
  } const cases[] = {
      {"home", {{hang_home, ""}}},
      {"sign-in", {{forum::Script{"/"}, ok(home_page())}, {hang_sign_in, ""}}},
      {"wait", {{forum::Script{"/"}, ok(home_page())}}},
      {"after clean-up", {{slow_home, ok(home_page())}}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(forum::reset());
    for (const auto& [how, answer] : c.scripts) ASSERT_TRUE(forum::script(how, answer));
    EXPECT_EQ(run_child(c.at), 0u) << "ending at: " << c.at;
  }
}

}  // namespace
}  // namespace poll_test
