#include "game/GameComponents.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/UiActions.h"
#include "game/character/CharacterComponents.h"
#include "game/core/GameManager.h"
#include "game/input/JointController.h"
#include "game/props/FailChecker.h"
#include "game/props/TriggerDetector.h"
#include "game/services/AdvertOverlay.h"
#include "game/services/SDK_Initializer.h"
#include "game/ui/GoalHint.h"
#include "game/ui/GoalHintDisplay.h"
#include "game/effects/FailShake.h"
#include "game/ui/HapticManager.h"
#include "game/ui/UIHandler.h"

namespace game {
namespace {

/// The operations the main scene's controls call (its "scene wiring").
void RegisterUiActions() {
  using engine::UiActions;
  UiActions::Register<GameManager>("NextLevel", &GameManager::NextLevel);
  UiActions::Register<GameManager>("RestartLevel", &GameManager::RestartLevel);
  UiActions::Register<GameManager>("FailRestartLevel", &GameManager::FailRestartLevel);
  UiActions::Register<GameManager>("SkipLevel", &GameManager::SkipLevel);
  UiActions::Register<UIHandler>("OnLevelSkipped", &UIHandler::OnLevelSkipped);
  // The haptics button flips the stored choice.
  UiActions::Register(HapticManager::kTypeName, "SetActiveStatus(!GetActiveStatus())", [](engine::Component& c) {
    auto& haptics = static_cast<HapticManager&>(c);
    haptics.SetActiveStatus(!haptics.GetActiveStatus());
  });
}

}  // namespace

void RegisterGameComponents() {
  auto& registry = engine::TypeRegistry::Global();
  registry.Register<GameManager>();
  registry.Register<UIHandler>();
  registry.Register<JointController>();
  registry.Register<SDK_Initializer>();
  registry.Register<HapticManager>();
  registry.Register<TriggerDetector>();
  registry.Register<FailChecker>();
  registry.Register<GoalHint>();
  registry.Register<GoalHintDisplay>();
  // Outcome feedback.
  registry.Register<FailShake>();
  AdvertOverlay::Register();
  RegisterCharacterComponents();
  RegisterUiActions();
}

}  // namespace game
