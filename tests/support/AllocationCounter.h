#pragma once

// Counts every heap allocation of the program that includes this header.
// It replaces the global operator new and delete, so include it in exactly
// one source file of a program (a benchmark binary, one test binary).

#include <atomic>
#include <cstdlib>
#include <new>

namespace alloc_count {

inline std::atomic<long> allocations{0};
/// Called on every allocation while set (a test prints where it came from).
inline void (*onAllocation)(std::size_t size) = nullptr;

/// Allocations made by the program so far.
inline long Count() { return allocations.load(std::memory_order_relaxed); }

inline void Counted(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (onAllocation) onAllocation(size);
}

}  // namespace alloc_count

void* operator new(std::size_t size) {
  alloc_count::Counted(size);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  alloc_count::Counted(size);
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t align) {
  alloc_count::Counted(size);
  const std::size_t a = static_cast<std::size_t>(align);
  if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
