#include "game/GameComponents.h"
#include "game/character/CharacterComponents.h"
#include "game/core/GameManager.h"
#include "game/effects/DrawWithMouse.h"
#include "game/effects/DrawWithMovement.h"
#include "game/effects/FailShake.h"
#include "game/effects/GravityController.h"
#include "game/effects/Road.h"
#include "game/input/JointController.h"
#include "game/props/goals/Animal.h"
#include "game/props/goals/AnimalBoneCollisionDetect.h"
#include "game/props/doors/Boat.h"
#include "game/props/shared/BoneMarker.h"
#include "game/props/impacts/Bottle.h"
#include "game/props/held/Bucket.h"
#include "game/props/timed/Car.h"
#include "game/props/goals/Cat.h"
#include "game/props/impacts/Chair.h"
#include "game/props/disturbances/Clock.h"
#include "game/props/held/Collar.h"
#include "game/props/goals/DistanceChecker.h"
#include "game/props/clothes/Drawer.h"
#include "game/props/driving/Driver.h"
#include "game/props/doors/Elevator.h"
#include "game/props/doors/ElevatorDoor.h"
#include "game/props/goals/FailChecker.h"
#include "game/props/timed/Flashlight.h"
#include "game/props/held/Glass.h"
#include "game/props/held/Glasses.h"
#include "game/props/receivers/Hammer.h"
#include "game/props/held/Handcuff.h"
#include "game/props/timed/HotAirBalloon.h"
#include "game/props/doors/House.h"
#include "game/props/receivers/Jail.h"
#include "game/props/held/Key.h"
#include "game/props/held/Knife.h"
#include "game/props/disturbances/LightHandler.h"
#include "game/props/disturbances/Lovedoll.h"
#include "game/props/disturbances/LovedollBone.h"
#include "game/props/receivers/MealBox.h"
#include "game/props/disturbances/Metro.h"
#include "game/props/disturbances/MobilePhone.h"
#include "game/props/receivers/Money.h"
#include "game/props/receivers/MoneyInfo.h"
#include "game/props/impacts/PieceScatter.h"
#include "game/props/disturbances/Pillow.h"
#include "game/props/held/Pizza.h"
#include "game/props/disturbances/Plug.h"
#include "game/props/receivers/Pot.h"
#include "game/props/goals/Rails.h"
#include "game/props/disturbances/Remote.h"
#include "game/props/receivers/Safe.h"
#include "game/props/clothes/Scissors.h"
#include "game/props/disturbances/ShadowHandler.h"
#include "game/props/impacts/Shatterable.h"
#include "game/props/held/Snore.h"
#include "game/props/driving/Steering.h"
#include "game/props/held/Tape.h"
#include "game/props/timed/Train.h"
#include "game/props/doors/TrainDoor.h"
#include "game/props/impacts/Tree.h"
#include "game/props/clothes/TriggerButton.h"
#include "game/props/goals/TriggerDetector.h"
#include "game/props/timed/UFO.h"
#include "game/props/clothes/Underwear.h"
#include "game/props/clothes/UnderwearJoint.h"
#include "game/props/disturbances/VacuumCleaner.h"
#include "game/props/doors/Water.h"
#include "game/props/timed/Weight.h"
#include "game/props/timed/Wife.h"
#include "game/props/impacts/Window.h"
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
