#include "game/input/Tutorial.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

// Seconds before the hand first shows on the bone, so the level's fade-in
// and the pose have settled.
constexpr float kFirstShowDelay = 0.3f;
// Within this many world units of the target the hand starts over.
constexpr float kArrivedDistance = 0.1f;
// From this level number on the tutorial removes itself.
constexpr int kLastTutorialLevel = 3;

}  // namespace

void Tutorial::Reflect(engine::FieldVisitor& v) {
  v.Visit("bone", bone);
  v.Visit("targetPosition", targetPosition);
  v.Visit("animationSpeed", animationSpeed);
}

void Tutorial::Start() {
  // Without a game controller (bare scenes, tools) the level counts as the first.
  if (GameManager::instance && GameManager::instance->CurrentLevelIndex() > kLastTutorialLevel) {
    GetScene().Destroy(GetSceneObject());
  }
  if (bone) StartRoutine(Animation());
}

engine::Routine Tutorial::Animation() {
  co_await engine::WaitSeconds{kFirstShowDelay};
  engine::Transform& hand = GetTransform();
  // A bone destroyed meanwhile leaves the hand where it is, still easing on.
  if (bone) hand.SetPosition(bone->Position());
  for (;;) {
    const float step = std::clamp(GetScene().GetTime().deltaTime * animationSpeed, 0.0f, 1.0f);
    const glm::vec3 position = hand.Position();
    hand.SetPosition(position + (targetPosition - position) * step);
    if (glm::distance(hand.Position(), targetPosition) <= kArrivedDistance && bone) {
      hand.SetPosition(bone->Position());
    }
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
