#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace game {

/// What a level asks of the player, in the player's words: sits on a level
/// template's root and is shown with the play card, fading with it. A level
/// that can be lost says how here too, so the rule is known before it bites.
class GoalHint : public engine::Component {
  RAGNAP_COMPONENT(GoalHint)

 public:
  /// One short line ("Put his head on the pillow").
  std::string text;
  /// How the level is lost, when it can be ("Don't let his head touch the floor"); empty otherwise.
  std::string loseText;
  /// The completed card's title for this level, when the main scene's own
  /// ("Well slept!") would not be true: a level whose rules wake the sleeper
  /// on a win says what happened instead. Empty: the scene's own title.
  std::string winTitle;
  /// The failed card's title for this level; empty: the scene's own.
  std::string failTitle;

  void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace game
