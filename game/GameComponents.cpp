#include "game/GameComponents.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/UiActions.h"
#include "game/character/CharacterComponents.h"
#include "game/core/GameManager.h"
#include "game/input/JointController.h"
#include "game/props/Clock.h"
#include "game/props/Drawer.h"
#include "game/props/FailChecker.h"
#include "game/props/LightHandler.h"
#include "game/props/Lovedoll.h"
#include "game/props/LovedollBone.h"
#include "game/props/Metro.h"
#include "game/props/MobilePhone.h"
#include "game/props/Pillow.h"
#include "game/props/Plug.h"
#include "game/props/Remote.h"
#include "game/props/Scissors.h"
#include "game/props/ShadowHandler.h"
#include "game/props/TriggerButton.h"
#include "game/props/Underwear.h"
#include "game/props/UnderwearJoint.h"
#include "game/props/VacuumCleaner.h"
#include "game/props/TriggerDetector.h"
#include "game/services/AdvertOverlay.h"
#include "game/services/SDK_Initializer.h"
#include "game/ui/GoalHint.h"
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
  // Household disturbances.
  registry.Register<Clock>();
  registry.Register<MobilePhone>();
  registry.Register<VacuumCleaner>();
  registry.Register<Plug>();
  registry.Register<Remote>();
  registry.Register<LightHandler>();
  registry.Register<Pillow>();
  registry.Register<ShadowHandler>();
  registry.Register<Lovedoll>();
  registry.Register<LovedollBone>();
  registry.Register<Metro>();
  // Clothes, drawers and scissors.
  registry.Register<Underwear>();
  registry.Register<UnderwearJoint>();
  registry.Register<Drawer>();
  registry.Register<Scissors>();
  registry.Register<TriggerButton>();
  AdvertOverlay::Register();
  RegisterCharacterComponents();
  RegisterUiActions();
}

}  // namespace game
