#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {
class Slider;
}

namespace game {

class Emoji;

/// A sleeping animal the character must wake by touching it `contactLimit`
/// times. Its AnimalBoneCollisionDetect colliders report the touches; a bone
/// counts only when it differs from the one counted last, so the player has
/// to alternate limbs (or bones) rather than rub one against it.
class Animal : public engine::Behaviour {
  RAGNAP_COMPONENT(Animal)

 public:
  /// The character's root; its object carries the Emoji.
  engine::Ref<engine::Transform> target;
  int contactCount = 0;
  int contactLimit = 0;
  /// Shows the share of sleep left, 1 - contactCount / contactLimit.
  engine::Ref<engine::Slider> sleepBar;
  /// Taken from `target`'s object before the first frame.
  engine::Ref<Emoji> emoji;
  /// The bone counted last.
  engine::Ref<engine::SceneObject> hittedBone;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void UnmetNeeds(std::vector<std::string>& unmet) const override;

  /// `bone` is the scene object of the touching bone.
  void OnContact(engine::SceneObject& bone);
};

}  // namespace game
