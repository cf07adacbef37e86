#include "game/effects/SleeperFace.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"

namespace game {
namespace {

// An opening eye starts as a slit this tall (of its full height).
constexpr float kSlit = 0.15f;

}  // namespace

void SleeperFace::Reflect(engine::FieldVisitor& v) {
  v.Visit("closedEyes", closedEyes);
  v.Visit("openEyes", openEyes);
  v.Visit("calmMouth", calmMouth);
  v.Visit("sadMouth", sadMouth);
  v.Visit("openSeconds", openSeconds);
}

void SleeperFace::Start() {
  if (openEyes) openScale_ = openEyes->GetTransform().LocalScale();
  awake_ = false;
  Show(false);
}

void SleeperFace::Show(bool awake) {
  if (closedEyes) closedEyes->SetActive(!awake);
  if (openEyes) openEyes->SetActive(awake);
  if (calmMouth) calmMouth->SetActive(!awake);
  if (sadMouth) sadMouth->SetActive(awake);
}

void SleeperFace::Wake() {
  if (awake_) return;
  awake_ = true;
  opened_ = 0.0f;
  Show(true);
  if (openEyes) openEyes->GetTransform().SetLocalScale({openScale_.x, openScale_.y * kSlit, openScale_.z});
}

void SleeperFace::Update() {
  if (watch.Poll() == OutcomeWatch::Change::Failed) Wake();
  if (!awake_ || opened_ >= 1.0f) return;
  opened_ = openSeconds > 0.0f ? std::min(1.0f, opened_ + GetScene().GetTime().deltaTime / openSeconds) : 1.0f;
  // The lids lift: the eyes grow from a slit to their full height.
  const float height = kSlit + (1.0f - kSlit) * opened_;
  if (openEyes) openEyes->GetTransform().SetLocalScale({openScale_.x, openScale_.y * height, openScale_.z});
}

}  // namespace game
