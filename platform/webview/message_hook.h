// The thread's message stream, watched for the web views on it. A hosted
// control gets its mouse and keyboard messages straight from the message loop,
// which belongs to the runtime; a WH_GETMESSAGE hook is how the view sees a
// message meant for a window inside it before that window does.
#pragma once
#include <windows.h>

namespace webview {

class HookClient {
 public:
  virtual HWND host_window() const = 0;
  // A message taken from the queue for the host window or a window inside it.
  // Returns true to keep it from its target. The client may be destroyed
  // during the call.
  virtual bool filter_message(MSG& msg) = 0;

 protected:
  ~HookClient() = default;
};

// Clients of the calling thread; the hook is in place while there is one.
void watch_messages(HookClient* client);
void unwatch_messages(HookClient* client);

}  // namespace webview
