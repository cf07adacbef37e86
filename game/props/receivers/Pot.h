#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/props/receivers/CountingReceiver.h"

namespace game {

class Emoji;
class MealBox;

/// The pot that wants `amount` meal portions: each portion (a body tagged
/// "Meal") counts when it first touches the pot; at 0 or less the box stops
/// dropping, the level completes and the sleeper sleeps. Later portions count
/// on and report again. A portion that bounces out and lands again is the
/// same portion and is not counted twice.
class Pot : public engine::Behaviour {
  RAGNAP_COMPONENT(Pot)

 public:
  /// Portions still needed; counts down.
  int amount = 0;
  engine::Ref<MealBox> mealBox;
  engine::Ref<Emoji> emoji;

  void Reflect(engine::FieldVisitor& v) override;
  void OnContactEnter(const engine::Contact& contact) override;

  const CountingReceiver& Received() const { return received_; }

 private:
  CountingReceiver received_;
};

}  // namespace game
