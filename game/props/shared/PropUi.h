#pragma once

namespace engine {
class FadeGroup;
}

namespace game {

/// A prop's own UI (its countdown panel): shown at once at set-up and faded
/// away through the UI controller's fade, so every prop panel fades at the
/// same `fadeSpeed` as the game's panels.
class PropUi {
 public:
  /// Fully visible now (alpha 1). An absent group is skipped.
  static void Show(engine::FadeGroup* group);
  /// Fades to 0 with no callback. An absent group is skipped.
  static void FadeAway(engine::FadeGroup* group);
};

}  // namespace game
