/*
 * Keeps the stored haptics choice, the haptics facility's switch and the cross icon in step. Start
 * brings the facility and the icon in line with the store, and SetActiveStatus changes all three.
 */
#include "game/ui/HapticManager.h"

#include "engine/content/FieldVisitor.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Scene.h"
#include "game/services/Haptics.h"

namespace game {

void HapticManager::Reflect(engine::FieldVisitor& v) { v.Visit("hapticIconCross", hapticIconCross); }

void HapticManager::Awake() { instance = this; }

void HapticManager::OnDestroy() {
  // A manager that has been replaced as the instance must not clear its successor's pointer.
  if (instance == this) instance = nullptr;
}

void HapticManager::Start() {
  // Has to precede the read below: a missing key is stored as on first, so that a new player does
  // not depend on what GetInt returns for it.
  if (!GetScene().Settings()->HasKey("Haptic")) SetActiveStatus(true);
  const bool active = GetActiveStatus();
  Haptics::Current().SetEnabled(active);
  if (hapticIconCross) hapticIconCross->SetActive(!active);
}

void HapticManager::SetActiveStatus(bool value) {
  engine::SettingsStore& store = *GetScene().Settings();
  store.SetInt("Haptic", value ? 1 : 0);
  if (!store.Save()) engine::Log::Warning("The haptics choice could not be saved; it is kept in memory");
  Haptics::Current().SetEnabled(value);
  if (hapticIconCross) hapticIconCross->SetActive(!value);
}

bool HapticManager::GetActiveStatus() const { return GetScene().Settings()->GetInt("Haptic") == 1; }

void HapticManager::UI(bool value) {
  if (hapticIconCross) hapticIconCross->SetActive(value);
}

void HapticManager::Haptic() { Haptics::Current().Play(Haptics::Pattern::Success); }

}  // namespace game
