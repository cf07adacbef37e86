#pragma once

#include "engine/scene/Behaviour.h"

namespace game {

/// The knock of a limb landing on the floor: a bone's first touch of a
/// "Ground" object at `minSpeed` or more (along the touch's normal) plays
/// the thump, louder the harder it lands, full at `fullSpeed`. A bone that
/// bounces plays again only after `interval` seconds. The sound manager puts
/// one on every bone of each level as it is prepared.
class BoneThump : public engine::Behaviour {
  RAGNAP_COMPONENT(BoneThump)

 public:
  float minSpeed = 1.2f;
  float fullSpeed = 5.0f;
  float interval = 0.15f;

  void Reflect(engine::FieldVisitor& v) override;
  void OnContactEnter(const engine::Contact& contact) override;

  /// The thump's volume for a landing at `speed`: 0 below minSpeed, rising
  /// from a soft 0.15 to 1 at fullSpeed and above.
  float VolumeFor(float speed) const;

 private:
  double lastThump_ = -1.0e9;
};

}  // namespace game
