/*
 * Lets a test place chosen allocations against a no-access page. GuardAllocations writes the sizes
 * into the g_armed_* slots and names its thread, and the replacement operator new asks
 * guarded_or_null first. Operator delete releases through free_flush any pointer it finds in
 * g_guarded; every other block uses malloc and free. An unhandled-exception filter, installed
 * during static initialisation, prints the current test's name and the fault before ending the
 * process.
 */
#include "guarded_memory.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace kit_test {
namespace {

using guarded::alloc_flush;
using guarded::free_flush;

// The sizes GuardAllocations armed, and the blocks handed out for them
// (operator delete must tell them from the heap's).
constexpr int kMaxArmed = 4;
std::atomic<DWORD> g_armed_thread{0};
std::atomic<std::size_t> g_armed_size[kMaxArmed];
std::atomic<bool> g_armed_used[kMaxArmed];
std::atomic<void*> g_guarded[kMaxArmed];

// Clears the slot that holds p, so each guarded block is released once and a later heap block at
// the same address is not taken for it.
bool take_guarded(void* p) {
  for (auto& slot : g_guarded) {
    void* expected = p;
    if (slot.compare_exchange_strong(expected, nullptr)) return true;
  }
  return false;
}

void* guarded_or_null(std::size_t size) {
  // Size 0 is never guarded, and allocations on any other thread go to the heap.
  if (size == 0 || g_armed_thread.load() != GetCurrentThreadId()) return nullptr;
  for (int i = 0; i < kMaxArmed; ++i) {
    // Only the first allocation of each armed size is guarded; once it happens the slot is marked
    // used.
    if (g_armed_size[i].load() != size || g_armed_used[i].load()) continue;
    void* p = alloc_flush(size);
    if (!p) return nullptr;
    for (auto& slot : g_guarded) {
      void* empty = nullptr;
      if (slot.compare_exchange_strong(empty, p)) {
        g_armed_used[i] = true;
        return p;
      }
    }
    // With every pointer slot taken, delete could not recognise this block, so it is released and
    // the heap serves the request instead.
    free_flush(p);
    return nullptr;
  }
  return nullptr;
}

// A fault ends the program at once, but says where and in which test first.
LONG WINAPI report_fault(EXCEPTION_POINTERS* e) {
  const EXCEPTION_RECORD* r = e->ExceptionRecord;
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::fprintf(stderr, "\n*** %s: ", test ? test->name() : "(no test running)");
  // For an access violation, the first parameter gives the kind (1 write, 8 execute, anything else
  // read) and the second gives the address touched.
  if (r->ExceptionCode == EXCEPTION_ACCESS_VIOLATION && r->NumberParameters >= 2) {
    const ULONG_PTR how = r->ExceptionInformation[0];
    std::fprintf(stderr, "memory fault: %s at %p\n",
                 how == 1 ? "write" : how == 8 ? "execute" : "read",
                 reinterpret_cast<void*>(r->ExceptionInformation[1]));
  } else {
    std::fprintf(stderr, "unhandled exception 0x%08lx at %p\n",
                 static_cast<unsigned long>(r->ExceptionCode), r->ExceptionAddress);
  }
  std::fflush(stderr);
  std::fflush(stdout);
  // Exits at once with code 3, so no crash dialog is left waiting.
  TerminateProcess(GetCurrentProcess(), 3);
  return EXCEPTION_EXECUTE_HANDLER;
}

// The comma expression installs the filter while g_fault_report_installed is initialised.
const bool g_fault_report_installed = (SetUnhandledExceptionFilter(report_fault), true);

}  // namespace

GuardAllocations::GuardAllocations(std::initializer_list<std::size_t> sizes) {
  int i = 0;
  for (std::size_t size : sizes) {
    // Sizes beyond the fourth are ignored.
    if (i == kMaxArmed) break;
    g_armed_used[i] = false;
    g_armed_size[i++] = size;
  }
  g_armed_thread = GetCurrentThreadId();
}

GuardAllocations::~GuardAllocations() {
  // Disarms the thread. Blocks already handed out stay in g_guarded and still go back through
  // free_flush when deleted.
  g_armed_thread = 0;
  for (auto& size : g_armed_size) size = 0;
}

bool GuardAllocations::used(std::size_t size) const {
  for (int i = 0; i < kMaxArmed; ++i)
    if (size != 0 && g_armed_size[i].load() == size && g_armed_used[i].load()) return true;
  return false;
}

}  // namespace kit_test

// Everything else goes to the C heap, as the library's own operator new does.
void* operator new(std::size_t size) {
  if (void* p = kit_test::guarded_or_null(size)) return p;
  for (;;) {
    // malloc(0) may return null, so a zero size asks for 1 byte. On failure the new handler runs
    // and the loop tries again; with no handler, bad_alloc is thrown.
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void operator delete(void* p) noexcept {
  if (!p) return;
  if (kit_test::take_guarded(p)) {
    guarded::free_flush(p);
    return;
  }
  std::free(p);
}

// Sized deletes take the same path, so a guarded block is found whichever form of delete frees it.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
