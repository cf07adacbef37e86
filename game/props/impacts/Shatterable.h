#pragma once

#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/scene/Behaviour.h"

namespace game {

/// A fragile prop: bone contacts count at most once a second, and after
/// `maxHitCount` counted hits it is replaced by its `shattered` version (made
/// in its place, under its parent) and the level fails. Other contacts never
/// count.
class Shatterable : public engine::Behaviour {
  RAGNAP_COMPONENT(Shatterable)

 public:
  /// The broken version, made in the prop's place when it breaks.
  engine::AssetRef<engine::TemplateAsset> shattered;
  /// Hits left before the prop breaks; 1 or less breaks on the first.
  int maxHitCount = 0;
  /// Whether the next bone contact counts; true from before the first frame.
  bool avaible = false;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnContactEnter(const engine::Contact& contact) override;

 private:
  /// The one-second cool-down after a counted hit.
  engine::Routine Hitted();
};

}  // namespace game
