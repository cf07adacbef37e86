#pragma once

#include <functional>
#include <string>

#include "engine/frame/Routine.h"
#include "engine/scene/Ref.h"

namespace engine {
class Scene;
class TextLabel;
}  // namespace engine

namespace game {

class JointController;

/// The on-screen countdown shared by the timed props (car, wife, UFO, hot-air
/// balloon, flashlight, train). Each prop owns its `time`, label and drag
/// controller reference; this writes the text and runs the ticks.
///
/// Ticks are one second of game time apart, counted from the prop's set-up
/// (its level's instantiation), not from the stage start. A tick subtracts a
/// second only while the drag controller's `ready` is set, so the countdown
/// waits behind the play button and freezes for good once an outcome is
/// accepted (the UI gate clears `ready`).
class Countdown {
 public:
  /// "mm:ss" for `seconds`, rounded to the nearest millisecond, each part cut
  /// toward zero; whole hours are dropped (3600 s reads 00:00). A countdown
  /// never shows a negative time: anything below a second reads 00:00.
  static std::string Text(float seconds);

  /// The countdown routine. First pass (at once): no text write (set-up has
  /// written it), then the zero test and the first tick. Every later pass,
  /// one second on: the label shows `time` before that tick's subtraction;
  /// once `time` is not above 0, `atZero` runs and the routine ends.
  /// `time`, `label` and `joints` must outlive the routine (members of the
  /// prop that runs it).
  static engine::Routine Run(float& time, const engine::Ref<engine::TextLabel>& label,
                             const engine::Ref<JointController>& joints, std::function<void()> atZero);

  /// The scene's drag controller (source of `ready`), or null.
  static JointController* FindDragController(engine::Scene& scene);
};

}  // namespace game
