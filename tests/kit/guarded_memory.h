// Memory that ends where the process may not read or write, for the decoders'
// input and output (shared/guarded_bytes.h).
//
// The program that links guarded_memory.cpp replaces the global operator new
// (to place one chosen allocation) and reports a memory fault with the running
// test's name before it ends, rather than leaving Wine's crash dialog to wait.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/types.h"
#include "shared/guarded_bytes.h"

namespace kit_test {

// A copy of some bytes, flush against a no-access page.
using GuardedInput = guarded::GuardedBytes;

// While one lives, the first operator new of each of the given sizes on this
// thread gets memory that ends at a no-access page. used() tells whether that
// happened for a size, so a test knows its guard was really around the buffer
// it meant. The memory is only byte-aligned at its start: meant for buffers
// of bytes and 16-bit values.
class GuardAllocations {
 public:
  explicit GuardAllocations(std::initializer_list<std::size_t> sizes);
  ~GuardAllocations();
  GuardAllocations(const GuardAllocations&) = delete;
  GuardAllocations& operator=(const GuardAllocations&) = delete;

  bool used(std::size_t size) const;
};

}  // namespace kit_test
