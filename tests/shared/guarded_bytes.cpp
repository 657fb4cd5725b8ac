/*
 * Places a block so that its last byte sits right before a no-access page. alloc_flush reserves
 * whole pages plus one guard page. free_flush releases the whole reservation from any pointer
 * inside it, using VirtualQuery's AllocationBase.
 */
#include "shared/guarded_bytes.h"

#include <windows.h>

#include <cstring>
#include <new>

namespace guarded {

std::uint8_t* alloc_flush(std::size_t size) {
  SYSTEM_INFO si;
  GetSystemInfo(&si);
  const std::size_t page = si.dwPageSize;
  // With 4096-byte pages and size 10, body is 4096, 8192 bytes are reserved, the guard starts at
  // base + 4096, and base + 4086 is returned. Size 0 returns base + 4096, right at the guard.
  const std::size_t body = size == 0 ? page : (size + page - 1) / page * page;
  auto* base = static_cast<std::uint8_t*>(
      VirtualAlloc(nullptr, body + page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (!base) return nullptr;
  DWORD old = 0;
  if (!VirtualProtect(base + body, page, PAGE_NOACCESS, &old)) {
    VirtualFree(base, 0, MEM_RELEASE);
    return nullptr;
  }
  return base + body - size;
}

void free_flush(void* p) {
  if (!p) return;
  MEMORY_BASIC_INFORMATION info;
  if (VirtualQuery(p, &info, sizeof info)) VirtualFree(info.AllocationBase, 0, MEM_RELEASE);
}

GuardedBytes::GuardedBytes(const Bytes& bytes, std::size_t size) : size_(size) {
  data_ = alloc_flush(size);
  if (!data_) throw std::bad_alloc();
  if (size) std::memcpy(data_, bytes.data(), size);
}

}  // namespace guarded
