// The single-instance guard.
//
// The first instance creates a named event and holds it until it ends; a later
// start finds the event, tells the user when asked to, brings a visible window
// of the running instance to the front when asked to, and ends with exit code 0.
//
// The process search that finds the running instance leaves out the starting
// process itself: a snapshot may list the starting process first, and its own
// windows (none visible yet) would then be searched instead, so the running
// instance would never be brought forward.
#pragma once
#include <string>

struct SingleInstanceOptions {
  // The event name, the caller's variable: nullptr (not given) or an empty
  // text means the default name, the 32 lower-case digits of the MD5 of
  // "你懒得输入，我就写死，略略", which is then written into the variable.
  std::string* name = nullptr;
  // Show a message box (caption "友情提醒:") before ending.
  bool show_message = false;
  // The box's text; nullptr: "对不起,该进程已打开!". A given empty text
  // shows an empty box.
  std::string* message = nullptr;
  // The message box style as the runtime's message box takes it (0: OK only).
  unsigned message_style = 0;
  // Restore and bring forward a visible window of the running instance.
  bool activate = false;
};

// Returns only when no other instance holds the event, which this process then
// holds until it ends; otherwise ends the program with exit code 0.
void ensure_single_instance(const SingleInstanceOptions& options = {});
