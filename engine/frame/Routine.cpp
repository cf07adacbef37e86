#include "engine/frame/Routine.h"

#include <array>
#include <new>

namespace engine {
namespace {

// Frames are pooled by size, rounded up to a block; a freed frame waits on its
// size's list for the next routine of that size. Larger frames than the pool
// covers go to the heap as usual.
constexpr std::size_t kBlock = 64;
constexpr std::size_t kClasses = 64;

struct FreeFrame {
  FreeFrame* next;
};

// Routines run on the thread that owns their scene; each thread keeps its own.
thread_local std::array<FreeFrame*, kClasses> freeFrames{};

std::size_t ClassOf(std::size_t size) { return (size + kBlock - 1) / kBlock; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) return ::operator new(size);
  if (FreeFrame* f = freeFrames[c]) {
    freeFrames[c] = f->next;
    return f;
  }
  return ::operator new(c * kBlock);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    ::operator delete(frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = freeFrames[c];
  freeFrames[c] = f;
}

}  // namespace engine
