#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "game/effects/OutcomeWatch.h"

namespace game {

class Emoji;

/// Makes the character's bubble agree with the outcome the UI accepted when
/// no prop chose a face: the sleeping face on a win, the woken one on a loss.
/// Many goal detectors complete their level without touching the bubble, and
/// the bubble starts on the sad face, so a won level would otherwise show the
/// woken face under the completed card. A face a prop chose is left alone,
/// except that the failed card never shows the sleeping face. Until then the
/// bubble shows him asleep, as he lies when the level opens.
class OutcomeBubble : public engine::Behaviour {
  RAGNAP_COMPONENT(OutcomeBubble)

 public:
  /// The bubble to set; without one, the Emoji on this object.
  engine::Ref<Emoji> emoji;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  /// Puts a face on the bubble without choosing it.
  static void Show(Emoji& bubble, bool asleep);

  OutcomeWatch watch;
  bool started_ = false;
};

/// A piece of level UI that only means something while the stage runs (a
/// countdown card, a bar that empties): once an outcome is accepted it leaves,
/// faded through the shared prop-panel fade when it has a fade group, else
/// switched off, so it never sits frozen beside the result card.
class LeavesOnOutcome : public engine::Behaviour {
  RAGNAP_COMPONENT(LeavesOnOutcome)

 public:
  void Update() override;

 private:
  OutcomeWatch watch;
};

}  // namespace game
