#include "game/props/shared/SteadyMotion.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/props/shared/PlayArea.h"

namespace game {

namespace {
float StepLength(const engine::RigidBody& body) { return body.GetScene().GetTime().fixedDeltaTime; }
}  // namespace

void SteadyMotion::Drive(engine::RigidBody& body, const glm::vec3& velocity) {
  if (!PlayArea::AllowsMove(body, body.GetTransform().Position(), velocity)) return;
  body.MovePosition(body.GetTransform().Position() + velocity * StepLength(body));
}

void SteadyMotion::Shift(engine::RigidBody& body, const glm::vec3& velocity) {
  engine::Transform& t = body.GetTransform();
  if (!PlayArea::AllowsMove(body, t.Position(), velocity)) return;
  t.SetPosition(t.Position() + velocity * StepLength(body));
}

glm::vec3 SteadyMotion::Leftward(const engine::RigidBody& body, float speed) {
  return body.GetTransform().Right() * -speed;
}

}  // namespace game
