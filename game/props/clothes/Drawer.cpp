#include "game/props/clothes/Drawer.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace game {

void Drawer::Reflect(engine::FieldVisitor& v) {
  v.Visit("rb", rb);
  v.Visit("close", close);
}

void Drawer::Start() { rb = GetSceneObject().GetComponent<engine::RigidBody>(); }

void Drawer::Close() {
  if (close) return;
  StartRoutine(Move());
  close = true;
}

engine::Routine Drawer::Move() {
  // The step is the physics step's length although this advances once per
  // frame; the end test reads local x while the move goes along world z.
  while (GetTransform().LocalPosition().x < kShutX) {
    if (!rb) co_return;
    const float step = kSlidePerStep * GetScene().GetTime().fixedDeltaTime;
    rb->GetTransform().SetPosition(rb->Position() + glm::vec3(0.0f, 0.0f, step));
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
