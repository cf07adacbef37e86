#pragma once

#include <vector>

#include "engine/anim/Tween.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace game {

/// The HUD's coin count, shown counting up: when coins are awarded a few
/// coins fly from the result card (`source`) to the counter's icon
/// (`target`), and as the first one lands the label counts up to the new
/// total. A count that falls, the first count, and any count where nothing
/// is drawn (headless runs) are written at once.
class CoinCounter : public engine::Behaviour {
  RAGNAP_COMPONENT(CoinCounter)

 public:
  engine::Ref<engine::TextLabel> label;
  engine::Ref<engine::UiRect> source;
  engine::Ref<engine::UiRect> target;
  /// The flying coins: inactive until a reward, each a UiRect anchored at its
  /// parent's top left (its anchored position is a point in the parent).
  std::vector<engine::Ref<engine::UiRect>> coins;
  /// Seconds of one coin's flight, and between two coins' starts.
  float flySeconds = 0.55f;
  float stagger = 0.08f;
  /// Seconds of the count from the old total to the new.
  float countSeconds = 0.8f;

  void Reflect(engine::FieldVisitor& v) override;
  void Update() override;

  /// Shows `total`, counting up to it when it grew.
  void CountTo(int total);
  /// The number on the label now.
  int Shown() const { return shownInt_; }
  /// The total being counted to.
  int Target() const { return target_; }
  bool Flying() const { return flying_; }

 private:
  void Write(int value);
  void StartCount();
  /// Stops the show where it is: coins hidden, the total on the label.
  void Finish();
  bool Animated() const;

  float shown_ = 0.0f;
  int shownInt_ = -1;
  int target_ = -1;
  bool flying_ = false;
  bool counting_ = false;
  float elapsed_ = 0.0f;
  glm::vec2 from_{0.0f};
  glm::vec2 to_{0.0f};
  engine::TweenHandle count_;
};

}  // namespace game
