#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"

namespace game {

class Emoji;
class Steering;

/// The driving level's target: from 0.1 s after its first frame every bone
/// contact takes 10 off the bar, and when the bar is empty the level is won
/// (the steering settles, the bubble sleeps, the helper eases in). Not
/// guarded: later bone contacts win again, and the UI's gate ignores them.
class Driver : public engine::Behaviour {
  RAGNAP_COMPONENT(Driver)

 public:
  /// Taken off the bar per counted hit.
  static constexpr float kBarStep = 10.0f;
  /// Seconds after the first frame before contacts count.
  static constexpr float kReadyDelay = 0.1f;
  /// Where the helper settles, in its parent's space.
  static constexpr glm::vec3 kHelperRest{0.0003f, 0.0121f, -0.004f};

  engine::Ref<engine::Slider> slider;
  engine::Ref<Emoji> emoji;
  engine::Ref<engine::SceneObject> emojiObj;
  engine::Ref<Steering> steering;
  engine::Ref<engine::SceneObject> helper;
  /// Whether contacts count; set by the delayed "SetReady".
  bool ready = false;
  /// The character's bodies, gathered when created; nothing reads them.
  std::vector<engine::Ref<engine::RigidBody>> bones;

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnContactEnter(const engine::Contact& contact) override;

  void SetReady();
  /// Wins the level; called again by every bone contact while the bar is empty.
  void Finish();
  /// Brings the helper in: a quarter of the remaining gap each frame.
  engine::Routine WakeUp();
};

}  // namespace game
