#include "game/props/disturbances/Lovedoll.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/props/shared/RuntimeCopies.h"
#include "game/ui/UIHandler.h"

namespace game {

void Lovedoll::Reflect(engine::FieldVisitor& v) {
  v.Visit("popParticle", popParticle);
  v.Visit("hips", hips);
  v.Visit("ready", ready);
}

void Lovedoll::Start() { ready = true; }

engine::Routine Lovedoll::Resize() {
  if (!ready) co_return;
  ready = false;
  engine::Scene& scene = GetScene();
  if (auto* first = GetSceneObject().GetComponent<engine::Collider>()) scene.Destroy(*first);
  if (!hips || !RuntimeCopies::CopyEffectAtSceneRoot(scene, popParticle, hips->Position())) co_return;
  // The routine lives on the bone; the doll may go first.
  const engine::Ref<Lovedoll> self = this;
  for (;;) {
    if (!self) co_return;
    engine::Transform& t = GetTransform();
    glm::vec3 scale = t.LocalScale();
    if (scale.z > 0.0f) {
      scale.z -= kDeflateSpeed * scene.GetTime().deltaTime;
      t.SetLocalScale(scale);
      co_await engine::EndOfFrame{};
      continue;
    }
    UIHandler::instance->OnLevelCompleted();
    scene.Destroy(GetSceneObject());
    co_return;
  }
}

}  // namespace game
