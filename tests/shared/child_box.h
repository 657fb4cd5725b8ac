// Running a child process that may end in a message box: the first box it
// shows is read and answered with OK, so a fatal error box or a "cookie
// missing" box neither hangs the test nor goes unseen.
#pragma once
#include <windows.h>

#include <string>

namespace child_box {

struct ChildEnd {
  DWORD exit_code = 0;
  std::string box_caption, box_text;  // empty when the child showed no box
};

// Starts `command` (a whole command line, the program's path first, quoted)
// and waits for the child to end. A child still running after about a minute
// is ended with code 99 and the test fails.
ChildEnd run(std::string command);

}  // namespace child_box
