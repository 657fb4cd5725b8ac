/*
 * Replaces the global operator new and delete so that every allocation through them is counted.
 * counted_new stores the requested size in a header in front of the block, then adds it to a live
 * total and raises the peak. counted_delete reads the stored size back and subtracts it.
 */
#include "bench/live_bytes.h"

#include <cstdlib>
#include <new>

namespace {

// Each block carries its size in front of it, so delete knows what it frees.
constexpr std::size_t kHeader = 16;

std::size_t g_live = 0;
std::size_t g_peak = 0;

void* counted_new(std::size_t size) {
  // Sixteen header bytes keep the returned pointer at malloc's own alignment, up to 16.
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  g_live += size;
  if (g_live > g_peak) g_peak = g_live;
  return static_cast<char*>(block) + kHeader;
}

void counted_delete(void* p) {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  g_live -= *static_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

std::size_t live_bytes() { return g_live; }
std::size_t peak_live_bytes() { return g_peak; }
// After a reset, the peak records only growth beyond what is alive at that moment.
void reset_peak_live_bytes() { g_peak = g_live; }

void* operator new(std::size_t size) { return counted_new(size); }
void* operator new[](std::size_t size) { return counted_new(size); }
void operator delete(void* p) noexcept { counted_delete(p); }
void operator delete[](void* p) noexcept { counted_delete(p); }
// The size argument is ignored; the size subtracted is the one stored in the header.
void operator delete(void* p, std::size_t) noexcept { counted_delete(p); }
void operator delete[](void* p, std::size_t) noexcept { counted_delete(p); }
