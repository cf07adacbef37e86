#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// A goal zone: completes the level when every listed bone is inside its
/// trigger (or, inverse, when none is left inside). Reports freely; the UI's
/// gate keeps only the first outcome of a running stage.
class TriggerDetector : public engine::Behaviour {
  RAGNAP_COMPONENT(TriggerDetector)

 public:
  /// False: complete when every listed bone is inside; true: when none is.
  bool inverse = false;
  /// True: each target is one entry; false: the "Bone" transforms under each.
  bool withoutChildren = false;
  std::vector<engine::Ref<engine::Transform>> targets;
  /// Switched to sleeping when the non-inverse goal completes; optional.
  engine::Ref<Emoji> emoji;
  /// Listed bones currently inside (entries minus exits).
  int triggeredBoneCount = 0;

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  bool isCompleted() const { return triggeredBoneCount >= static_cast<int>(boneList.size()); }
  const std::vector<engine::Ref<engine::Transform>>& BoneList() const { return boneList; }

 private:
  bool Lists(const engine::Transform& t) const;
  std::vector<engine::Ref<engine::Transform>> boneList;
};

}  // namespace game
