#pragma once

#include <cassert>
#include <functional>
#include <utility>
#include <vector>

namespace game {

/// Observers of one kind of service event (analytics, adverts, attribution,
/// haptic pulses): the headless trace and tests subscribe here. Sinks are
/// called synchronously, in the order they were added, on the main thread.
template <class Event>
class SinkList {
 public:
  using Sink = std::function<void(const Event&)>;

  /// Returns an id for Remove.
  int Add(Sink sink) {
    assert(sink);
    sinks_.push_back({nextId_, std::move(sink)});
    return nextId_++;
  }
  /// Removing an unknown id does nothing.
  void Remove(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
  }
  void Clear() { sinks_.clear(); }

  /// A sink may add or remove sinks while it runs; the change applies from the next Send.
  void Send(const Event& event) const {
    const std::vector<Entry> snapshot = sinks_;
    for (const Entry& entry : snapshot) entry.sink(event);
  }

 private:
  struct Entry {
    int id;
    Sink sink;
  };
  std::vector<Entry> sinks_;
  int nextId_ = 1;
};

}  // namespace game
