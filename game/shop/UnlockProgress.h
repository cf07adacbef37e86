#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace game {

class UnlockUI;

/// A free item every few levels: each level won fills the completed card's
/// item-unlock meter by a share (1 / levelsPerItem) toward the next item not
/// yet owned (the cheapest), and the win that fills it gives that item. The
/// items given are counted in the settings store ("UnlockGiven"), so one
/// given is never given again and one due when the game stopped is given at
/// the next start. With everything owned the meter is hidden.
class UnlockProgress : public engine::Behaviour {
  RAGNAP_COMPONENT(UnlockProgress)

 public:
  static constexpr const char* kGivenKey = "UnlockGiven";

  engine::Ref<UnlockUI> unlockUI;
  /// Says which item the meter fills toward, and "New: ..." once given.
  engine::Ref<engine::TextLabel> itemText;
  /// The meter's own "unlocked" text: the meter shows it when full and
  /// never hides it, so it is hidden here while the next item fills.
  engine::Ref<engine::SceneObject> unlockedText;
  int levelsPerItem = 4;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  /// The share of the next item earned after `won` levels (1 on the win that completes one).
  static float Share(int won, int levelsPerItem);

 private:
  /// Gives every item the levels won have earned and not yet been given;
  /// returns the index of the last one given, or -1.
  int GiveDue(int won);
  void Show(int won, int given);

  int shownLevel_ = -1;
};

}  // namespace game
