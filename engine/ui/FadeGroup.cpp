#include "engine/ui/FadeGroup.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void FadeGroup::Reflect(FieldVisitor& visitor) {
  visitor.Visit("alpha", alpha);
  visitor.Visit("interactable", interactable);
  visitor.Visit("blocksRaycasts", blocksRaycasts);
}

float FadeGroup::Alpha() const { return std::clamp(alpha, 0.0f, 1.0f); }

void FadeGroup::SetAlpha(float value) {
  // NaN would slip through clamp and stall every fade; treat it as transparent.
  alpha = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

float FadeGroup::EffectiveAlpha() const { return ChainAlpha(GetSceneObject()); }

namespace {
template <class F>
void ForEachGroup(const SceneObject& object, F&& each) {
  // Component by component rather than GetComponents: the UI walks this
  // every frame and a list per object would allocate.
  for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
    for (const auto& component : t->GetSceneObject().Components()) {
      const auto* group = ComponentCast<const FadeGroup>(component.get());
      if (group && group->Enabled()) each(*group);
    }
  }
}
}  // namespace

float FadeGroup::ChainAlpha(const SceneObject& object) {
  float product = 1.0f;
  ForEachGroup(object, [&](const FadeGroup& g) { product *= g.Alpha(); });
  return product;
}

bool FadeGroup::ChainAllowsInteraction(const SceneObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const FadeGroup& g) { allowed = allowed && g.interactable && g.blocksRaycasts; });
  return allowed;
}

bool FadeGroup::ChainBlocksRaycasts(const SceneObject& object) {
  bool blocks = true;
  ForEachGroup(object, [&](const FadeGroup& g) { blocks = blocks && g.blocksRaycasts; });
  return blocks;
}

}  // namespace engine
