#pragma once

#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

/// The drawer the clothes go into. Close() slides it shut once: each frame
/// its body moves 0.5 × the physics step along world +z until its local x
/// reaches 0.02, so its parent must turn world +z into local +x.
class Drawer : public engine::Behaviour {
  RAGNAP_COMPONENT(Drawer)

 public:
  /// Local x at which the drawer counts as shut.
  static constexpr float kShutX = 0.02f;
  /// World units per frame, in physics steps (0.5 × the fixed step).
  static constexpr float kSlidePerStep = 0.5f;

  /// The drawer's own body, taken before its first frame.
  engine::Ref<engine::RigidBody> rb;
  /// Closing has started.
  bool close = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

  /// Starts closing; later calls do nothing.
  void Close();

 private:
  engine::Routine Move();
};

}  // namespace game
