// A fault inside the companion's own Win32 callbacks, exhausted memory above
// all, ends in the runtime's fatal error box "运行时出错!" and exit code -1;
// it is neither dropped nor let out into Windows. Each case runs
// fault_child.exe, which lies beside this exe; its box is read and answered.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/program.h"
#include "shared/child_box.h"

namespace {

child_box::ChildEnd run_child(const std::string& fault) {
  const std::string exe = rt::program_dir() + "\\fault_child.exe";
  return child_box::run("\"" + exe + "\" \"" + fault + "\"");
}

TEST(CallbackFaults, EndInTheRuntimesFatalErrorBoxWithExitCodeMinusOne) {
  const struct {
    const char* fault;
    const char* box_text;
  } cases[] = {
      {"balloon click, memory exhausted", "std::bad_alloc"},
      {"tray menu, other exception", "unknown exception"},
      {"options timer, memory exhausted", "std::bad_alloc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    const child_box::ChildEnd end = run_child(c.fault);
    EXPECT_EQ(end.box_caption, "运行时出错!");
    EXPECT_EQ(end.box_text, c.box_text);
    EXPECT_EQ(end.exit_code, static_cast<DWORD>(-1));
  }
}

}  // namespace
