#pragma once

#include "engine/anim/Tween.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include <string>

#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"

namespace game {

class ChestFill;
class CoinCounter;
class GameUI;
class PopupBonus;
class ProgressSlide;

/// The main scene's wiring from the game's progress to the HUD widgets:
/// whenever a level is shown or the coins change, it writes the level and
/// coin labels, slides the set progress to the place of the level in its
/// set, fills the chest by a stage per level won (three wins fill it), and
/// on a full chest opens it: its coins are added (they fly to the counter),
/// the bonus pops up for a moment saying what it gave, and the chest starts
/// again empty. The game flow itself never calls the widgets. Every
/// reference is optional.
class HudProgress : public engine::Behaviour {
  RAGNAP_COMPONENT(HudProgress)

 public:
  /// Levels won per chest.
  static constexpr int kChestStages = 3;
  /// Seconds of the bonus fading in or out.
  static constexpr float kBonusFade = 0.25f;

  engine::Ref<GameUI> gameUI;
  engine::Ref<ProgressSlide> progressSlide;
  engine::Ref<ChestFill> chestFill;
  engine::Ref<PopupBonus> popupBonus;
  /// The pop-up's fade group; its object is shown for the bonus.
  engine::Ref<engine::FadeGroup> bonusGroup;
  /// Seconds the bonus stays fully shown.
  float bonusSeconds = 1.2f;
  /// Coins a full chest gives; 0 gives nothing.
  int chestCoins = 0;
  /// The bonus's title, written with what the chest gave.
  engine::Ref<engine::TextLabel> bonusTitle;
  /// Shows the coins counting up; without it the coin label is written at once.
  engine::Ref<CoinCounter> coinCounter;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  /// Chest stage (1..3) after `won` levels; 0 before the first win.
  static int ChestStage(int won);
  /// Times the bonus has popped up.
  int Bonuses() const { return bonuses_; }
  /// What the bonus says when a chest gives `coins`.
  static std::string ChestText(int coins);

 private:
  void Apply(bool levelChanged, bool chestFull, bool levelShown);
  void PopBonus();
  /// Pays the full chest out; its coins land in the same save as the win's.
  void OpenChest();

  int shownLevel_ = -1;
  engine::Ref<engine::SceneObject> shownPrefab_;
  bool shownAnyLevel_ = false;
  int shownCoins_ = -1;
  int bonuses_ = 0;
};

}  // namespace game
