#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

/// Plays the game's haptic pulse and holds the player's on/off choice,
/// persisted under "Haptic" (1 on, 0 off; a new installation starts on) and
/// shown by a cross over the haptics button while off.
class HapticManager : public engine::Behaviour {
  RAGNAP_COMPONENT(HapticManager)

 public:
  static inline HapticManager* instance = nullptr;

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Stores the choice, applies it to the haptics facility and the cross.
  void SetActiveStatus(bool value);
  /// True when the stored "Haptic" is exactly 1.
  bool GetActiveStatus() const;
  /// Shows the cross when `value`, without touching the stored choice.
  void UI(bool value);
  /// One success pulse; silenced by the facility's switch when off.
  void Haptic();

 private:
  engine::Ref<engine::SceneObject> hapticIconCross;
};

}  // namespace game
