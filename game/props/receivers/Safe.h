#pragma once

#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Slider.h"
#include "game/props/receivers/CountingReceiver.h"

namespace game {

class Emoji;

/// A safe that stores one bill per slot in `moneyPositions`: each bill that
/// enters (its own object tagged "Money") is put in the next free slot,
/// loses its collider and frees its holder's hand. Once every slot is full,
/// every entry of anything starts another CloseTheDoor: it reports, sends
/// the bubble to sleep and swings the door shut. A bill entering a full safe
/// is neither stored nor counted.
class Safe : public engine::Behaviour {
  RAGNAP_COMPONENT(Safe)

 public:
  /// One slot marker per bill; the count is the number of bills needed.
  std::vector<engine::Ref<engine::Transform>> moneyPositions;
  /// Next free slot; counts up.
  int index = 0;
  engine::Ref<Emoji> emoji;
  /// Shows the bills stored; optional.
  engine::Ref<engine::Slider> slider;
  /// Closed by turning its local rotation back to zero.
  engine::Ref<engine::Transform> door;
  /// Not read by the safe's behaviour (content keeps it).
  float closeSpeed = 0.0f;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  int Capacity() const { return static_cast<int>(moneyPositions.size()); }
  engine::Routine CloseTheDoor();
  CountingReceiver received_;
};

}  // namespace game
