#include "game/GameComponents.h"
#include "game/character/CharacterComponents.h"
#include "game/core/GameManager.h"
#include "game/effects/DrawWithMouse.h"
#include "game/effects/DrawWithMovement.h"
#include "game/effects/FailShake.h"
#include "game/effects/GravityController.h"
#include "game/effects/Road.h"
#include "game/input/JointController.h"
#include "game/props/Animal.h"
#include "game/props/AnimalBoneCollisionDetect.h"
#include "game/props/Boat.h"
#include "game/props/BoneMarker.h"
#include "game/props/Bottle.h"
#include "game/props/Bucket.h"
#include "game/props/Car.h"
#include "game/props/Cat.h"
#include "game/props/Chair.h"
#include "game/props/Clock.h"
#include "game/props/Collar.h"
#include "game/props/DistanceChecker.h"
#include "game/props/Drawer.h"
#include "game/props/Driver.h"
#include "game/props/Elevator.h"
#include "game/props/ElevatorDoor.h"
#include "game/props/FailChecker.h"
#include "game/props/Flashlight.h"
#include "game/props/Glass.h"
#include "game/props/Glasses.h"
#include "game/props/Hammer.h"
#include "game/props/Handcuff.h"
#include "game/props/HotAirBalloon.h"
#include "game/props/House.h"
#include "game/props/Jail.h"
#include "game/props/Key.h"
#include "game/props/Knife.h"
#include "game/props/LightHandler.h"
#include "game/props/Lovedoll.h"
#include "game/props/LovedollBone.h"
#include "game/props/MealBox.h"
#include "game/props/Metro.h"
#include "game/props/MobilePhone.h"
#include "game/props/Money.h"
#include "game/props/MoneyInfo.h"
#include "game/props/PieceScatter.h"
#include "game/props/Pillow.h"
#include "game/props/Pizza.h"
#include "game/props/Plug.h"
#include "game/props/Pot.h"
#include "game/props/Rails.h"
#include "game/props/Remote.h"
#include "game/props/Safe.h"
#include "game/props/Scissors.h"
#include "game/props/ShadowHandler.h"
#include "game/props/Shatterable.h"
#include "game/props/Snore.h"
#include "game/props/Steering.h"
#include "game/props/Tape.h"
#include "game/props/Train.h"
#include "game/props/TrainDoor.h"
#include "game/props/Tree.h"
#include "game/props/TriggerButton.h"
#include "game/props/TriggerDetector.h"
#include "game/props/UFO.h"
#include "game/props/Underwear.h"
#include "game/props/UnderwearJoint.h"
#include "game/props/VacuumCleaner.h"
#include "game/props/Water.h"
#include "game/props/Weight.h"
#include "game/props/Wife.h"
#include "game/props/Window.h"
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
  registry.Register<TriggerDetector>();
  registry.Register<FailChecker>();
  registry.Register<GoalHint>();
  // Goal detectors.
  registry.Register<DistanceChecker>();
  registry.Register<Rails>();
  registry.Register<Animal>();
  registry.Register<AnimalBoneCollisionDetect>();
  registry.Register<Cat>();
  // Countdown levels.
  registry.Register<Car>();
  registry.Register<Wife>();
  registry.Register<UFO>();
  registry.Register<HotAirBalloon>();
  registry.Register<Weight>();
  registry.Register<Flashlight>();
  registry.Register<Train>();
  // Doors, lifts, boats and water.
  registry.Register<Elevator>();
  registry.Register<ElevatorDoor>();
  registry.Register<TrainDoor>();
  registry.Register<Boat>();
  registry.Register<House>();
  registry.Register<Water>();
  // Hand-held items.
  registry.Register<BoneMarker>();
  registry.Register<Bucket>();
  registry.Register<Glass>();
  registry.Register<Glasses>();
  registry.Register<Key>();
  registry.Register<Handcuff>();
  registry.Register<Knife>();
  registry.Register<Snore>();
  registry.Register<Pizza>();
  registry.Register<Tape>();
  registry.Register<Collar>();
  // Carried items with counting receivers.
  registry.Register<Hammer>();
  registry.Register<Jail>();
  registry.Register<MealBox>();
  registry.Register<Pot>();
  registry.Register<Money>();
  registry.Register<MoneyInfo>();
  registry.Register<Safe>();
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
  registry.Register<HudLayout>();
  registry.Register<FramePlayArea>();
  registry.Register<GoalHintDisplay>();
  // Outcome feedback.
  registry.Register<FailShake>();
  // Sound.
  registry.Register<SoundManager>();
  registry.Register<BoneThump>();
  // The coin counter's count-up and flying coins.
  registry.Register<CoinCounter>();
  AdvertOverlay::Register();
  RegisterCharacterComponents();
  RegisterUiActions();
}

}  // namespace game
