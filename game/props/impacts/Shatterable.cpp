#include "game/props/impacts/Shatterable.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Contact.h"
#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/ui/UIHandler.h"

namespace game {

void Shatterable::Reflect(engine::FieldVisitor& v) {
  v.Visit("shattered", shattered);
  v.Visit("maxHitCount", maxHitCount);
}

void Shatterable::Start() { avaible = true; }

void Shatterable::OnContactEnter(const engine::Contact& contact) {
  if (!avaible || !contact.otherObject || !contact.otherObject->CompareTag("Bone")) return;
  StartRoutine(Hitted());
  maxHitCount -= 1;
  if (maxHitCount > 0) return;

  engine::Transform& self = GetTransform();
  engine::Scene& scene = GetScene();
  if (shattered && scene.GetAssets()) {
    // Made in the prop's place at its own size, then moved under the prop's
    // parent keeping that: made under the parent, it would take the parent's
    // scale on top of its own.
    engine::SceneObject& broken =
        engine::Instantiate(scene, *scene.GetAssets(), *shattered, self.Position(), self.Rotation());
    broken.GetTransform().SetParent(self.Parent(), true);
  } else {
    engine::Log::Warning("Shatterable " + GetSceneObject().Name() + ": shattered: not set; it just disappears");
  }
  if (UIHandler::instance) UIHandler::instance->OnLevelFailed();
  scene.Destroy(GetSceneObject());
}

engine::Routine Shatterable::Hitted() {
  avaible = false;
  co_await engine::WaitSeconds{1.0f};
  avaible = true;
}

}  // namespace game
