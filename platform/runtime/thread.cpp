#include "platform/runtime/thread.h"

#include <process.h>

#include <exception>
#include <memory>

#include "platform/runtime/program.h"

namespace rt {
namespace {

unsigned __stdcall thread_entry(void* arg) {
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(arg));
  // Nothing may escape a thread entry; an exception here is a fault.
  try {
    (*body)();
  } catch (const std::exception& e) {
    fatal_error(e.what());
  } catch (...) {
    fatal_error("unknown exception");
  }
  return 0;
}

}  // namespace

bool start_thread(std::function<void()> body, UniqueHandle* handle) {
  auto* arg = new std::function<void()>(std::move(body));
  // _beginthreadex rather than CreateThread: the procedure may use the C runtime.
  uintptr_t h = _beginthreadex(nullptr, 0, thread_entry, arg, 0, nullptr);
  if (h == 0) {
    delete arg;
    return false;
  }
  UniqueHandle owned(reinterpret_cast<HANDLE>(h));
  if (handle != nullptr) *handle = std::move(owned);
  return true;
}

bool start_thread(ThreadProc proc, void* param, UniqueHandle* handle) {
  if (proc == nullptr) return false;
  return start_thread([proc, param]() { proc(param); }, handle);
}

}  // namespace rt
