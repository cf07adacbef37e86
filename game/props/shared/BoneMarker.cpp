#include "game/props/shared/BoneMarker.h"

#include "engine/content/FieldVisitor.h"

namespace game {

void BoneMarker::Reflect(engine::FieldVisitor& v) { v.Visit("bone", bone); }

void BoneMarker::Awake() {
  if (bone) GetTransform().SetParent(bone.Get(), false);
}

}  // namespace game
