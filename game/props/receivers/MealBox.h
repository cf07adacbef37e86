#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

class Pot;

/// A box of meals carried in either hand (local-pose snap, right hand
/// first) to a drop zone (tagged "DropZone"): while it is held there and the
/// pot still wants portions, a portion falls from `referancePoint` every
/// 0.1 s (the first at once), kept inside the pot. Leaving the zone lets a
/// new drop start on the next entry.
class MealBox : public engine::Behaviour {
  RAGNAP_COMPONENT(MealBox)

 public:
  engine::Ref<engine::Transform> lHand;
  engine::Ref<engine::Transform> lHandReferancePoint;
  engine::Ref<engine::Transform> rHand;
  engine::Ref<engine::Transform> rHandReferancePoint;
  engine::Ref<Pot> pot;
  /// World point the portions are released from.
  engine::Ref<engine::Transform> referancePoint;
  /// One meal portion (a template kept inactive in the level).
  engine::Ref<engine::Transform> mealPrefab;

  /// Inside a drop zone; read by the drop routine, cleared by the pot (runtime).
  bool drop = false;
  /// In a hand (runtime).
  bool grabbed = false;
  /// A new drop routine may start (runtime; set before the first frame).
  bool ready = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine Drop();
};

}  // namespace game
