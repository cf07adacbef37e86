/*
 * Animates a growing coin total. CountTo either writes the number at once through Finish or
 * launches the coins; Update moves them and, once the first has landed, calls StartCount, whose
 * tween runs the number up. flying_ and counting_ mark these two phases, which overlap while later
 * coins are still in the air. The label is written through Write alone, so shownInt_ mirrors it
 * and lets Update notice text set from elsewhere.
 */
#include "game/ui/CoinCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/content/FieldVisitor.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace game {
namespace {

// The rectangle is x, y, width, height: (10, 20, 40, 60) has its centre at (30, 50).
glm::vec2 Centre(const glm::vec4& rect) { return {rect.x + 0.5f * rect.z, rect.y + 0.5f * rect.w}; }

/// The top left of the rectangle that `rect`'s anchored position is measured in.
glm::vec2 ParentOrigin(const engine::UiRect& rect) {
  const engine::Transform* parent = rect.GetTransform().Parent();
  const auto* parentRect = parent ? parent->GetSceneObject().GetComponent<engine::UiRect>() : nullptr;
  if (!parentRect) return glm::vec2(0.0f);
  const glm::vec4 r = parentRect->Rect();
  return {r.x, r.y};
}

}  // namespace

void CoinCounter::Reflect(engine::FieldVisitor& v) {
  v.Visit("label", label);
  v.Visit("source", source);
  v.Visit("target", target);
  v.Visit("coins", coins);
  v.Visit("flySeconds", flySeconds);
  v.Visit("stagger", stagger);
  v.Visit("countSeconds", countSeconds);
}

bool CoinCounter::Animated() const {
  const engine::Renderer* renderer = GetScene().GetRenderer();
  return renderer && renderer->Collects() && countSeconds > 0.0f;
}

void CoinCounter::Write(int value) {
  if (value == shownInt_) return;
  shownInt_ = value;
  if (label) label->SetText(std::to_string(value));
}

void CoinCounter::CountTo(int total) {
  // Growth is measured against the old target, not the number on the label: with 35 shown on the
  // way to 50, a second CountTo(50) finishes at once. shownInt_ is negative until the first Write,
  // which keeps the first count still.
  const bool grew = shownInt_ >= 0 && total > target_;
  target_ = total;
  if (!grew || !Animated()) {
    Finish();
    return;
  }
  if (flying_ || counting_) {
    // A second reward while the first is on its way: count on from here.
    StartCount();
    return;
  }
  if (coins.empty() || !source || !target) {
    StartCount();
    return;
  }
  flying_ = true;
  elapsed_ = 0.0f;
  from_ = Centre(source->Rect());
  to_ = Centre(target->Rect());
}

void CoinCounter::StartCount() {
  counting_ = true;
  count_.Kill();
  count_ = engine::Tweens::To(
      *this, [this] { return shown_; },
      [this](float value) {
        shown_ = value;
        Write(static_cast<int>(std::lround(value)));
      },
      static_cast<float>(target_), countSeconds, engine::Ease::OutCubic);
  // The last write takes the integer target, because a float cannot hold every large total:
  // 16777217 becomes 16777216.
  count_.OnComplete([this] {
    counting_ = false;
    Write(target_);
  });
}

void CoinCounter::Finish() {
  count_.Kill();
  counting_ = flying_ = false;
  for (auto& coin : coins) {
    if (coin) coin->GetSceneObject().SetActive(false);
  }
  shown_ = static_cast<float>(target_);
  Write(target_);
}

void CoinCounter::Update() {
  if (!flying_ && !counting_) return;
  // The game wrote the label itself (the next level is being prepared): the
  // show is over, the total stands.
  if (label && label->Text() != std::to_string(shownInt_)) {
    // Makes the Write in Finish go through. If shownInt_ already equalled the target, Write would
    // return early and leave the foreign text on the label.
    shownInt_ = -2;
    Finish();
    return;
  }
  if (!flying_) return;
  elapsed_ += GetScene().GetTime().deltaTime;
  bool anyLeft = false;
  for (size_t i = 0; i < coins.size(); ++i) {
    engine::UiRect* coin = coins[i].Get();
    if (!coin) continue;
    // Each coin starts `stagger` after the one before. With the default timings, at 0.30 s coin 2
    // is at (0.30 - 0.16) / 0.55, about 0.25, while coin 4 is still below 0: hidden, but counted
    // in anyLeft.
    const float t = flySeconds > 0.0f ? (elapsed_ - stagger * static_cast<float>(i)) / flySeconds : 1.0f;
    const bool inFlight = t >= 0.0f && t < 1.0f;
    coin->GetSceneObject().SetActive(inFlight);
    if (t < 1.0f) anyLeft = true;
    if (!inFlight) continue;
    // A curve that rises from the card, then swings over into the counter.
    const float e = engine::EaseProgress(engine::Ease::InOutQuad, t);
    // Control point of a quadratic Bezier: from (100, 400) to (300, 40) it is (100, 40), and
    // halfway the coin is at (150, 130).
    const glm::vec2 bend(from_.x, to_.y);
    const glm::vec2 point = (1.0f - e) * (1.0f - e) * from_ + 2.0f * (1.0f - e) * e * bend + e * e * to_;
    coin->SetAnchoredPosition(point - ParentOrigin(*coin));
  }
  if (!counting_ && elapsed_ >= flySeconds) StartCount();
  if (!anyLeft) flying_ = false;
}

}  // namespace game
