#pragma once

// Private to engine/physics. std::stable_sort asks the heap for a buffer on
// every call; the physics step sorts a few lists every step, so this merge
// sort takes a scratch vector the caller keeps (its capacity is reused).

#include <algorithm>
#include <utility>
#include <vector>

namespace engine::physics_detail {

/// Sorts `items` by `less`, keeping equal items in their order. `scratch`
/// is working space; it allocates only when `items` outgrows it.
template <class T, class Less>
void StableSort(std::vector<T>& items, std::vector<T>& scratch, Less less) {
  const size_t n = items.size();
  if (n < 2) return;
  // Short runs by insertion first, then bottom-up merges back and forth.
  constexpr size_t kRun = 16;
  for (size_t start = 0; start < n; start += kRun) {
    const size_t end = std::min(start + kRun, n);
    for (size_t i = start + 1; i < end; ++i) {
      T moving = std::move(items[i]);
      size_t j = i;
      for (; j > start && less(moving, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
      items[j] = std::move(moving);
    }
  }
  if (n <= kRun) return;
  scratch.resize(n);
  std::vector<T>* from = &items;
  std::vector<T>* to = &scratch;
  for (size_t width = kRun; width < n; width *= 2) {
    for (size_t left = 0; left < n; left += 2 * width) {
      const size_t mid = std::min(left + width, n);
      const size_t right = std::min(left + 2 * width, n);
      std::merge(std::make_move_iterator(from->begin() + static_cast<std::ptrdiff_t>(left)),
                 std::make_move_iterator(from->begin() + static_cast<std::ptrdiff_t>(mid)),
                 std::make_move_iterator(from->begin() + static_cast<std::ptrdiff_t>(mid)),
                 std::make_move_iterator(from->begin() + static_cast<std::ptrdiff_t>(right)),
                 to->begin() + static_cast<std::ptrdiff_t>(left), less);
    }
    std::swap(from, to);
  }
  if (from != &items) std::move(from->begin(), from->end(), items.begin());
}

}  // namespace engine::physics_detail
