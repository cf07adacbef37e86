#include "game/sound/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/content/FieldVisitor.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"
#include "game/sound/BoneThump.h"
#include "game/sound/GameSounds.h"

namespace game {

void SoundManager::Reflect(engine::FieldVisitor& v) {
  v.Visit("soundIconCross", soundIconCross);
  v.Visit("musicVolume", musicVolume);
}

void SoundManager::Awake() { instance = this; }

void SoundManager::OnDestroy() {
  music_.Stop();
  // Clears the pointer only if it is still this object, so a manager that woke later keeps its
  // place.
  if (instance == this) instance = nullptr;
}

void SoundManager::Start() {
  // An absent key is left absent: it reads as on, and a store that never
  // had the switch touched stays as it was.
  const bool active = GetActiveStatus();
  engine::Audio::Current().SetEnabled(active);
  if (soundIconCross) soundIconCross->SetActive(!active);
  // The loop starts even when sound is off; the switch set above is what silences it.
  music_.Start(GameSounds::kMusic, musicVolume);
}

void SoundManager::Update() {
  GameManager* game = GameManager::instance;
  engine::SceneObject* level = game ? game->CurrentScenePrefab() : nullptr;
  if (!level || level == lastLevel_.Get()) return;
  lastLevel_ = level;
  GiveBonesTheirThump(*level);
  // Found before the first bone lands, not in the frame it does.
  engine::Audio::Current().Preload(GameSounds::kThump);
}

void SoundManager::GiveBonesTheirThump(engine::SceneObject& object) {
  // The GetComponent test keeps a repeated walk from adding a second thump to a bone.
  if (object.CompareTag("Bone") && !object.GetComponent<BoneThump>()) object.AddComponent<BoneThump>();
  for (engine::Transform* child : object.GetTransform().Children()) GiveBonesTheirThump(child->GetSceneObject());
}

void SoundManager::SetActiveStatus(bool value) {
  engine::SettingsStore& store = *GetScene().Settings();
  store.SetInt("Sound", value ? 1 : 0);
  // A failed save is only logged: the choice still takes effect below.
  if (!store.Save()) engine::Log::Warning("The sound choice could not be saved; it is kept in memory");
  engine::Audio::Current().SetEnabled(value);
  if (soundIconCross) soundIconCross->SetActive(!value);
}

bool SoundManager::GetActiveStatus() const {
  const engine::SettingsStore& store = *GetScene().Settings();
  return !store.HasKey("Sound") || store.GetInt("Sound") != 0;
}

}  // namespace game
