#pragma once

#include "engine/content/Template.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// A knife taken in one hand (local-pose snap; reports the pick-up) and
/// brought to the object named "Baloon": the snoring stops, the sleeper
/// sleeps, and, unless `keepObject`, the balloon bursts (its burst copy is
/// left at the scene root) and is removed. `Snore` finishes the same way.
class Knife : public engine::Behaviour {
  RAGNAP_COMPONENT(Knife)

 public:
  engine::Ref<engine::Transform> hand;
  engine::Ref<engine::Transform> referancePoint;
  /// Indicator switched off by Finish (with `emoji`, only when both exist).
  engine::Ref<engine::SceneObject> snoringText;
  /// A plain object switched on by Finish (the bubble itself is `emji`).
  engine::Ref<engine::SceneObject> emoji;
  /// Burst effect, copied where the balloon was: an object of the level
  /// (usually inactive) or a template asset.
  engine::ObjectOrTemplate popParticle;
  engine::Ref<Emoji> emji;
  /// True: the balloon is neither removed nor burst.
  bool keepObject = false;

  /// In the hand (runtime).
  bool grabbed = false;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& other) override;

  /// The level's completion: snoring off, face on, sleep, report.
  void Finish();
};

}  // namespace game
