// Memory that ends where the process may not read or write: code that reads
// past its input or writes past its output faults on the spot, instead of
// quietly using or spoiling whatever the heap holds next.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace guarded {

// `size` bytes whose last one sits just before a no-access page, or nullptr
// when Windows refuses. Only byte-aligned at its start.
std::uint8_t* alloc_flush(std::size_t size);
// Releases what alloc_flush gave (nullptr is allowed).
void free_flush(void* p);

// A copy of the first `size` bytes (all of them without a size), flush
// against a no-access page. Throws std::bad_alloc when it cannot be had.
class GuardedBytes {
 public:
  GuardedBytes(const Bytes& bytes, std::size_t size);
  explicit GuardedBytes(const Bytes& bytes) : GuardedBytes(bytes, bytes.size()) {}
  ~GuardedBytes() { free_flush(data_); }
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace guarded
