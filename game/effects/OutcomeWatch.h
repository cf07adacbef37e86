#pragma once

namespace game {

/// Notices the moment a result panel comes up: the completed or the failed
/// panel's object switching on. Effects that celebrate or lament an outcome
/// share it, so they all react to the very outcome the UI accepted.
class OutcomeWatch {
 public:
  enum class Change { None, Completed, Failed };
  /// Call once a frame; says which panel came up since the last call.
  Change Poll();
  /// Whether the failed panel was up at the last poll.
  bool Failed() const { return failed_; }

 private:
  bool completed_ = false;
  bool failed_ = false;
};

}  // namespace game
