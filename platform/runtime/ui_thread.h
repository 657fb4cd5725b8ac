// Carrying work from worker threads to the UI thread. One message-only window
// on the UI thread receives one registered message whose payload is a task.
#pragma once
#include <functional>

namespace rt {

// True on the UI thread (the one that called start()).
bool on_ui_thread();

// Runs fn on the UI thread and waits until it has run. On the UI thread it
// runs at once. False when it did not run: the runtime has not started, the
// program is ending, or the UI thread is gone; a waiting worker is released
// in each of these cases. fn must not reference the caller's stack: a
// released worker may already have returned when fn runs.
bool run_on_ui_thread(std::function<void()> fn);

}  // namespace rt
