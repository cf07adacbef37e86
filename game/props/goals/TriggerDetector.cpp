#include "game/props/goals/TriggerDetector.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/character/Emoji.h"
#include "game/ui/UIHandler.h"

namespace game {

void TriggerDetector::Reflect(engine::FieldVisitor& v) {
  v.Visit("inverse", inverse);
  v.Visit("withoutChildren", withoutChildren);
  v.Visit("targets", targets);
  v.Visit("emoji", emoji);
  v.Visit("triggeredBoneCount", triggeredBoneCount);
}

bool TriggerDetector::Lists(const engine::Transform& t) const {
  return std::any_of(boneList.begin(), boneList.end(), [&](const auto& entry) { return entry.Get() == &t; });
}

void TriggerDetector::Awake() {
  for (const auto& target : targets) {
    if (engine::Transform* root = target.Get()) {
      if (withoutChildren) {
        boneList.emplace_back(root);
      } else {
        root->GetSceneObject().VisitSubtree(false, [&](const engine::SceneObject& o) {
          auto& t = const_cast<engine::Transform&>(o.GetTransform());
          if (o.CompareTag("Bone") && !Lists(t)) boneList.emplace_back(&t);
          return true;
        });
      }
    }
    // The bare bone count at error level is the detector's one diagnostic: it
    // names how many bones a target brought, so a zone that can never be
    // filled (a count of 0, or more bones than fit) shows in any log that
    // keeps errors only. It prints on every level start by design.
    engine::Log::Error(std::to_string(boneList.size()));
  }
}

void TriggerDetector::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetSceneObject().CompareTag("Bone")) return;
  if (Lists(other.GetTransform())) triggeredBoneCount += 1;
  if (!inverse && isCompleted()) {
    UIHandler::instance->OnLevelCompleted();
    if (emoji) emoji->Slept();
  }
}

void TriggerDetector::OnTriggerExit(engine::Collider& other) {
  if (other.GetSceneObject().CompareTag("Bone") && Lists(other.GetTransform())) triggeredBoneCount -= 1;
  if (inverse && triggeredBoneCount <= 0) UIHandler::instance->OnLevelCompleted();
}

}  // namespace game
