#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace game {

/// Shows the current level's GoalHint on the play card: once per level, after
/// the level has been prepared, it copies the hint's lines into its labels
/// (the card's fade then fades them too). A level without a hint shows none;
/// the lose line is switched off when the level has no losing rule.
class GoalHintDisplay : public engine::Behaviour {
  RAGNAP_COMPONENT(GoalHintDisplay)

 public:
  engine::Ref<engine::TextLabel> text;
  engine::Ref<engine::TextLabel> loseText;
  /// The result cards' titles: a level's own titles replace the scene's for
  /// as long as that level is shown.
  engine::Ref<engine::TextLabel> winTitle;
  engine::Ref<engine::TextLabel> failTitle;

  void Reflect(engine::FieldVisitor& v) override;
  void LateUpdate() override;

  /// Copies the hint of `level` (null: no level) into the labels now.
  void Show(const engine::SceneObject* level);

 private:
  engine::Ref<engine::SceneObject> shown;
  bool shownAny = false;
  // The scene's own titles, read the first time a level is shown.
  std::string sceneWinTitle_, sceneFailTitle_;
};

}  // namespace game
