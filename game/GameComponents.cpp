#include "game/GameComponents.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/UiActions.h"
#include "game/character/CharacterComponents.h"
#include "game/core/GameManager.h"
#include "game/effects/DrawWithMouse.h"
#include "game/effects/DrawWithMovement.h"
#include "game/effects/GravityController.h"
#include "game/effects/Road.h"
#include "game/input/JointController.h"
#include "game/props/Bottle.h"
#include "game/props/Chair.h"
#include "game/props/Driver.h"
#include "game/props/FailChecker.h"
#include "game/props/PieceScatter.h"
#include "game/props/Shatterable.h"
#include "game/props/Steering.h"
#include "game/props/Tree.h"
#include "game/props/TriggerDetector.h"
#include "game/props/Window.h"
#include "game/services/AdvertOverlay.h"
#include "game/services/SDK_Initializer.h"
#include "game/ui/ChestFill.h"
#include "game/ui/ChestUI.h"
#include "game/ui/GameUI.h"
#include "game/ui/GoalHint.h"
#include "game/ui/HapticManager.h"
#include "game/ui/HomeUI.h"
#include "game/ui/HudProgress.h"
#include "game/ui/LevelCompletedUI.h"
#include "game/ui/LevelFailedUI.h"
#include "game/ui/PopupBonus.h"
#include "game/ui/ProgressSlide.h"
#include "game/ui/ProgressStage.h"
#include "game/ui/ShopUI.h"
#include "game/ui/SkipButton.h"
#include "game/ui/UIHandler.h"
#include "game/ui/UnlockUI.h"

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
  UiActions::Register<SkipButton>("Enable", &SkipButton::Enable);
  UiActions::Register<GameUI>("ToggleSettingsButtonClick", &GameUI::ToggleSettingsButtonClick);
  UiActions::Register<ChestFill>("ChestFillShine", &ChestFill::ChestFillShine);
  UiActions::Register<UnlockUI>("UnlockShine", &UnlockUI::UnlockShine);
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
  // Impacts, breakables and driving.
  registry.Register<Shatterable>();
  registry.Register<Bottle>();
  registry.Register<Chair>();
  registry.Register<Tree>();
  registry.Register<Window>();
  registry.Register<Driver>();
  registry.Register<Steering>();
  registry.Register<PieceScatter>();
  // Snow trails and road scrolling.
  registry.Register<DrawWithMouse>();
  registry.Register<DrawWithMovement>();
  registry.Register<Road>();
  registry.Register<GravityController>();
  // Skip button and HUD widgets.
  registry.Register<SkipButton>();
  registry.Register<GameUI>();
  registry.Register<ProgressSlide>();
  registry.Register<ProgressStage>();
  registry.Register<ChestFill>();
  registry.Register<UnlockUI>();
  registry.Register<PopupBonus>();
  registry.Register<ChestUI>();
  registry.Register<ShopUI>();
  registry.Register<LevelCompletedUI>();
  registry.Register<LevelFailedUI>();
  registry.Register<HomeUI>();
  registry.Register<HudProgress>();
  AdvertOverlay::Register();
  RegisterCharacterComponents();
  RegisterUiActions();
}

}  // namespace game
