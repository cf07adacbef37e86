#pragma once

#include <glm/glm.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/effects/OutcomeWatch.h"

namespace game {

/// The sleeper's own face: closed eyes and a calm mouth while he sleeps; when
/// his level is failed ("Woke up!") the eyes open and the mouth turns down,
/// as the bubble's sad face shows. A won level leaves him asleep.
class SleeperFace : public engine::Behaviour {
  RAGNAP_COMPONENT(SleeperFace)

 public:
  /// Shown while asleep.
  engine::Ref<engine::SceneObject> closedEyes;
  /// Shown once awake; they open from a slit to their authored height.
  engine::Ref<engine::SceneObject> openEyes;
  engine::Ref<engine::SceneObject> calmMouth;
  engine::Ref<engine::SceneObject> sadMouth;
  /// How long the eyes take to open.
  float openSeconds = 0.15f;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  bool Awake() const { return awake_; }
  /// Eyes open, mouth down (a failed level calls it from Update).
  void Wake();

 private:
  void Show(bool awake);

  OutcomeWatch watch;
  bool awake_ = false;
  float opened_ = 0.0f;
  glm::vec3 openScale_{1.0f};
};

}  // namespace game
