#pragma once

#include "engine/audio/SoundLoop.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game {

/// Holds the player's sound choice, persisted under "Sound" (1 on, 0 off;
/// absent, as on a new installation, reads as on) and shown by a cross over
/// the sound button while off; off silences every sound at once. Plays the
/// music loop while the game runs, and gives each level's bones their thump
/// as the level is prepared.
class SoundManager : public engine::Behaviour {
  RAGNAP_COMPONENT(SoundManager)

 public:
  static inline SoundManager* instance = nullptr;

  engine::Ref<engine::SceneObject> soundIconCross;
  float musicVolume = 0.3f;

  void Reflect(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Stores the choice, applies it to the audio and the cross.
  void SetActiveStatus(bool value);
  /// False only when the stored "Sound" is 0.
  bool GetActiveStatus() const;

 private:
  void GiveBonesTheirThump(engine::SceneObject& level);

  engine::SoundLoop music_;
  engine::Ref<engine::SceneObject> lastLevel_;
};

}  // namespace game
