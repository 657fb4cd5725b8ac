// The threads service: a thread started on a procedure is never waited for
// nor joined; the end of the process ends it wherever it is.
#pragma once
#include <windows.h>

#include <functional>

#include "platform/runtime/handle.h"

namespace rt {

using ThreadProc = void (*)(void* param);

// Starts proc(param) on a new thread. With a handle variable the thread's
// handle is handed over; without one it is closed at once. False when the
// thread could not start. An exception escaping the procedure is a fatal
// error of the runtime.
bool start_thread(ThreadProc proc, void* param = nullptr, UniqueHandle* handle = nullptr);
bool start_thread(std::function<void()> body, UniqueHandle* handle = nullptr);

}  // namespace rt
