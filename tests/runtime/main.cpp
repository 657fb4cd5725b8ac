// The test exe's entry: the runtime starts once on this (the UI) thread with
// the program's windows and the tests' own. With "--end-child" the exe plays
// a child process for the end-of-program tests instead.
#include <gtest/gtest.h>

#include "support.h"

int run_end_child(const std::string& scenario, const std::string& log_file);

int main(int argc, char** argv) {
  if (argc >= 4 && std::string(argv[1]) == "--end-child") return run_end_child(argv[2], argv[3]);
  testing::InitGoogleTest(&argc, argv);
  rtt::register_unit_types();
  rt::start(rtt::test_definitions());
  return RUN_ALL_TESTS();
}
