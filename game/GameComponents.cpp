#include "game/GameComponents.h"
#include "game/character/CharacterComponents.h"
#include "game/core/GameManager.h"
#include "game/effects/DrawWithMouse.h"
#include "game/effects/DrawWithMovement.h"
#include "game/effects/FailShake.h"
#include "game/effects/GravityController.h"
#include "game/effects/Road.h"
#include "game/input/JointController.h"
#include "game/props/PropComponents.h"
#include "game/sound/BoneThump.h"
#include "game/sound/SoundManager.h"
#include "game/services/AdvertOverlay.h"
#include "game/services/SDK_Initializer.h"
#include "game/ui/ChestFill.h"
#include "game/ui/ChestUI.h"
#include "game/ui/GameUI.h"
#include "game/ui/GoalHint.h"
#include "game/ui/GoalHintDisplay.h"
#include "game/ui/HapticManager.h"
#include "game/ui/HomeUI.h"
#include "game/ui/CoinCounter.h"
#include "game/ui/HudProgress.h"
#include "game/ui/SafeFrame.h"
#include "game/ui/LevelCompletedUI.h"
#include "game/ui/LevelFailedUI.h"
#include "game/ui/PopupBonus.h"
#include "game/ui/ProgressSlide.h"
#include "game/ui/ProgressStage.h"
#include "game/shop/ShopScreen.h"
#include "game/ui/GhostHint.h"
#include "game/ui/MapScreen.h"
#include "game/ui/ShopUI.h"
#include "game/ui/SkipButton.h"
#include "game/ui/UIHandler.h"
#include "game/ui/UnlockUI.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/UiActions.h"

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
  // The shop screen: the HUD's shop button shows it, its close button and a
  // tap beside its card hide it. The marker itself stays without behaviour.
  UiActions::Register<GhostHint>("Play", &GhostHint::Play);
  UiActions::Register(ShopUI::kTypeName, "Open", [](engine::Component& c) { c.GetSceneObject().SetActive(true); });
  UiActions::Register(ShopUI::kTypeName, "Close", [](engine::Component& c) { c.GetSceneObject().SetActive(false); });
  // The haptics button flips the stored choice.
  UiActions::Register(HapticManager::kTypeName, "SetActiveStatus(!GetActiveStatus())", [](engine::Component& c) {
    auto& haptics = static_cast<HapticManager&>(c);
    haptics.SetActiveStatus(!haptics.GetActiveStatus());
  });
  // So does the sound button.
  UiActions::Register(SoundManager::kTypeName, "SetActiveStatus(!GetActiveStatus())", [](engine::Component& c) {
    auto& sound = static_cast<SoundManager&>(c);
    sound.SetActiveStatus(!sound.GetActiveStatus());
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
  registry.Register<GoalHint>();
  // Level props, each family listing its own.
  RegisterPropComponents();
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
  registry.Register<HudLayout>();
  registry.Register<FramePlayArea>();
  registry.Register<GoalHintDisplay>();
  registry.Register<GhostHint>();
  // Outcome feedback.
  registry.Register<FailShake>();
  // Sound.
  registry.Register<SoundManager>();
  registry.Register<BoneThump>();
  // The coin counter's count-up and flying coins.
  registry.Register<CoinCounter>();
  AdvertOverlay::Register();
  // The shop of cosmetics and what the sleeper wears.
  ShopScreen::Register();
  MapScreen::Register();
  RegisterCharacterComponents();
  RegisterUiActions();
}

}  // namespace game
