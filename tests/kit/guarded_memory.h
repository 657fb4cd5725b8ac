// Memory that ends where the process may not read or write: a decoder that
// reads past its input or writes past its output faults on the spot, instead
// of quietly using or spoiling whatever the heap holds next.
//
// The program that links guarded_memory.cpp replaces the global operator new
// (to place one chosen allocation) and reports a memory fault with the running
// test's name before it ends, rather than leaving Wine's crash dialog to wait.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/types.h"

namespace kit_test {

// A copy of some bytes, flush against a no-access page.
class GuardedInput {
 public:
  explicit GuardedInput(const Bytes& bytes, std::size_t size);  // the first size bytes
  explicit GuardedInput(const Bytes& bytes) : GuardedInput(bytes, bytes.size()) {}
  ~GuardedInput();
  GuardedInput(const GuardedInput&) = delete;
  GuardedInput& operator=(const GuardedInput&) = delete;

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  void* base_ = nullptr;
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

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
