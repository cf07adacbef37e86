#include "game/props/impacts/PieceScatter.h"

#include <glm/geometric.hpp>

#include "engine/content/FieldVisitor.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

void PieceScatter::Reflect(engine::FieldVisitor& v) {
  v.Visit("speed", speed);
  v.Visit("lift", lift);
}

void PieceScatter::Start() {
  const glm::vec3 centre = GetTransform().Position();
  int index = 0;
  for (engine::RigidBody* piece : GetSceneObject().GetComponentsInChildren<engine::RigidBody>()) {
    glm::vec3 out = piece->GetTransform().Position() - centre;
    out.y = 0.0f;
    // A piece at the very centre still goes somewhere: round the compass by index.
    if (glm::length(out) < 1e-4f) out = glm::vec3(index % 2 ? 1.0f : -1.0f, 0.0f, index % 3 ? 0.5f : -0.5f);
    piece->AddForce(glm::normalize(out) * speed + glm::vec3(0.0f, lift, 0.0f), engine::ForceMode::VelocityChange);
    ++index;
  }
}

}  // namespace game
