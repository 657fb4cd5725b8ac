// Program-level services: INI files, registry values, threads, and the end of
// the program (in child processes, since it ends the process).
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "shared/child_box.h"
#include "support.h"

// ---- the child side ---------------------------------------------------------

namespace {

// Path of the log file the parent reads after the child exits.
std::string g_child_log;
int g_child_exit_again = -1;  // the clean-up ends the program once more
// -1 means no worker is involved and -2 means its write is still pending; any other value is the
// result of set_unit.
std::atomic<int> g_released{-1};

// The file is opened and closed for each line, so lines written before the process ends are kept.
void child_note(const std::string& line) {
  std::ofstream(g_child_log, std::ios::app) << line << "\n";
}

// Registered as the runtime's clean-up. The parent expects it to run exactly once per scenario.
void child_at_exit() {
  child_note("clean-up");
  if (g_released.load() != -1) {
    // The worker let go by the end reports how its write came back.
    for (int i = 0; i < 20000 && g_released.load() == -2; ++i) Sleep(1);
    child_note("worker " + std::to_string(g_released.load()));
  }
  // In the "twice" scenario this second end_program call must neither rerun the clean-up nor
  // change the exit code 3.
  if (g_child_exit_again >= 0) rt::end_program(g_child_exit_again);
}

void CALLBACK end_from_timer(HWND, UINT, UINT_PTR, DWORD) { rt::end_program(9); }

}  // namespace

// Child-process side, reached from main with --end-child. It starts the runtime as main does,
// registers the clean-up and binds the handlers for the scenario, then loads t_plain as the start
// window and runs the message loop. "box" and unknown scenarios return without loading a window.
int run_end_child(const std::string& scenario, const std::string& log_file) {
  g_child_log = log_file;
  rtt::register_unit_types();
  rt::start(rtt::test_definitions());
  rt::register_at_exit(child_at_exit);
  if (scenario == "handler") {
    rt::bind_handler("t_created", [](const rt::EventArgs&) -> bool { rt::end_program(7); });
  } else if (scenario == "modal") {
    rt::bind_handler("t_created", [](const rt::EventArgs&) {
      rt::load_window("t_modal", true);
      return true;
    });
    rt::bind_handler("t_modal_created", [](const rt::EventArgs&) {
      SetTimer(nullptr, 0, 10, end_from_timer);
      return true;
    });
  } else if (scenario == "worker") {
    rt::bind_handler("t_created", [](const rt::EventArgs&) {
      rt::start_thread([] { rt::end_program(11); });
      return true;
    });
  } else if (scenario == "twice") {
    g_child_exit_again = 5;
    rt::bind_handler("t_created", [](const rt::EventArgs&) -> bool { rt::end_program(3); });
  } else if (scenario == "release") {
    // A worker waits on the UI thread, which ends the program instead of
    // handling the worker's request.
    rt::bind_handler("t_created", [](const rt::EventArgs&) -> bool {
      // Marks the worker's write as pending, before the worker starts, so the clean-up waits for
      // it.
      g_released = -2;
      rt::start_thread([] { g_released = rt::set_unit("t_plain", "p1", 8, std::string("x")); });
      // Polls for up to about 20 seconds until the worker's request has been posted to this
      // thread's queue. Ending the program then happens while the worker is blocked waiting on it.
      for (int i = 0; i < 20000 && !(HIWORD(GetQueueStatus(QS_POSTMESSAGE)) & QS_POSTMESSAGE); ++i) {
        Sleep(1);
      }
      rt::end_program(13);
    });
  } else if (scenario == "no_start") {
    rt::load_start_window("no_such_window");
  } else if (scenario == "box") {
    return rt::message_box("你好");
  } else {
    return 100;
  }
  rt::load_start_window("t_plain");
  return rt::run_message_loop();
}

// ---- the parent side --------------------------------------------------------

namespace {

// Everything run_child gathers from one child process.
struct ChildResult {
  DWORD exit_code = 0;
  std::string log;
  std::string box_caption, box_text;  // a message box the child showed
};

// The path holds the process id and a name, and any old file there is deleted, so each use starts
// with no file.
std::string temp_file(const std::string& name) {
  char dir[MAX_PATH];
  GetTempPathA(MAX_PATH, dir);
  std::string path = std::string(dir) + "runtime_test_" + std::to_string(GetCurrentProcessId()) +
                     "_" + name + ".txt";
  DeleteFileA(path.c_str());
  return path;
}

// Runs this executable again with --end-child, the scenario and the quoted log path.
// child_box::run returns the exit code and the caption and text of any message box the child
// showed. The log is read and then deleted.
ChildResult run_child(const std::string& scenario) {
  ChildResult out;
  std::string log = temp_file(scenario);
  char exe[MAX_PATH];
  GetModuleFileNameA(nullptr, exe, MAX_PATH);
  std::string cmd = "\"" + std::string(exe) + "\" --end-child " + scenario + " \"" + log + "\"";
  const child_box::ChildEnd end = child_box::run(cmd);
  out.exit_code = end.exit_code;
  out.box_caption = end.box_caption;
  out.box_text = end.box_text;
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  out.log = text.str();
  DeleteFileA(log.c_str());
  return out;
}

// The exit code of -1 is compared as the DWORD 0xFFFFFFFF. A runtime fault shows a box and writes
// no clean-up line.
TEST(EndOfProgram, CleanUpRunsOnceAndTheProcessEndsWithTheCode) {
  struct Row {
    const char* scenario;
    DWORD code;
    const char* log;
    const char* box_caption;
    const char* box_text;
  };
  const Row rows[] = {
      {"handler", 7, "clean-up\n", "", ""},  // from inside the start-up window's load
      {"modal", 9, "clean-up\n", "", ""},    // from inside a nested modal loop
      {"worker", 11, "clean-up\n", "", ""},  // from a worker thread
      {"twice", 3, "clean-up\n", "", ""},    // the clean-up ends the program again
      {"release", 13, "clean-up\nworker 0\n", "", ""},  // a waiting worker is let go
      // The runtime's own faults: a box, exit code -1, no clean-up.
      {"no_start", static_cast<DWORD>(-1), "", "运行时出错!", "载入启动窗口失败"},
      {"box", IDOK, "", "信息：", "你好"},  // the message box's default caption
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.scenario);
    ChildResult r = run_child(row.scenario);
    EXPECT_EQ(r.exit_code, row.code);
    EXPECT_EQ(r.log, row.log);
    EXPECT_EQ(r.box_caption, row.box_caption);
    EXPECT_EQ(r.box_text, row.box_text);
  }
}

// rt::start, called in main, has changed the current directory to the program's own.
TEST(Program, StartMakesTheProgramsDirectoryCurrent) {
  char dir[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, dir);
  EXPECT_EQ(rt::program_dir(), dir);
}

// Reading before the file exists, or a key that is missing, gives the default, or an empty string
// when none is given. A value of 12000 characters is read back cut to 10239.
TEST(Program, IniRoundTripDefaultsAndTheBufferLimit) {
  std::string file = temp_file("ini");
  EXPECT_EQ(rt::ini_read(file, "配置事件", "开机启动", "假"), "假");  // no file
  ASSERT_TRUE(rt::ini_write(file, "配置事件", "开机启动", "真"));
  EXPECT_EQ(rt::ini_read(file, "配置事件", "开机启动", "假"), "真");
  EXPECT_EQ(rt::ini_read(file, "配置事件", "没有", "默认"), "默认");
  EXPECT_EQ(rt::ini_read(file, "别处", "开机启动"), "");
  std::string longer(12000, 'c');
  ASSERT_TRUE(rt::ini_write(file, "cookie", "cookie", longer));
  EXPECT_EQ(rt::ini_read(file, "cookie", "cookie"), std::string(10239, 'c'));
  DeleteFileA(file.c_str());
}

// The last part of path is the value name and the rest is the key under HKEY_CURRENT_USER. The
// stored REG_SZ size counts the terminating zero, so a 15-byte text gives 16. Deleting a value
// that is already gone returns false.
TEST(Program, RegistryTextValueWriteAndDelete) {
  const std::string path = "Software\\ForumCompanionRuntimeTest\\name";
  const std::string text = "C:\\a dir\\程序.exe";
  ASSERT_TRUE(rt::registry_write_text(HKEY_CURRENT_USER, path, text));
  char data[MAX_PATH] = {};
  DWORD size = sizeof data, type = 0;
  ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, "Software\\ForumCompanionRuntimeTest", "name",
                         RRF_RT_ANY, &type, data, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(size, text.size() + 1);  // with its terminating zero
  EXPECT_EQ(std::string(data), text);
  ASSERT_TRUE(rt::registry_write_text(HKEY_CURRENT_USER, path, "second"));  // key exists now
  EXPECT_TRUE(rt::registry_delete_value(HKEY_CURRENT_USER, path));
  EXPECT_NE(RegGetValueA(HKEY_CURRENT_USER, "Software\\ForumCompanionRuntimeTest", "name",
                         RRF_RT_ANY, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_FALSE(rt::registry_delete_value(HKEY_CURRENT_USER, path));
  // Removes the test key so nothing is left behind.
  RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\ForumCompanionRuntimeTest");
}

// The captureless thread functions reach seen and param only because both are static.
TEST(Program, ThreadsRunWithTheirParameter) {
  static std::atomic<int> seen{0};
  seen = 0;
  rt::UniqueHandle handle;
  static int param = 42;
  // The UniqueHandle receives the thread handle, which the test then waits on.
  ASSERT_TRUE(rt::start_thread([](void* p) { seen = *static_cast<int*>(p); }, &param, &handle));
  ASSERT_TRUE(handle);
  EXPECT_EQ(WaitForSingleObject(handle.get(), 20000), WAIT_OBJECT_0);
  EXPECT_EQ(seen.load(), 42);
  seen = 0;
  ASSERT_TRUE(rt::start_thread([](void*) { seen = 1; }));  // handle closed at once
  // With no handle to wait on, messages are pumped until the thread's write to seen is visible.
  EXPECT_TRUE(rtt::pump_until([] { return seen.load() == 1; }));
}

}  // namespace
