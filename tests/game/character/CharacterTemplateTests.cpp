#include <gtest/gtest.h>

#include "CharacterTestWorld.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "game/character/Emoji.h"
#include "game/character/PoseHandler.h"

namespace game {
namespace {

using testing::CharacterWorld;

TEST(CharacterTemplate, LoadsAndRestsLyingDown) {
  CharacterWorld world;
  world.Floor();
  engine::SceneObject& character = world.Load("templates/sleeper.json");
  auto bodies = character.GetComponentsInChildren<engine::RigidBody>();
  EXPECT_EQ(bodies.size(), 15u);
  std::vector<glm::vec3> start;
  for (auto* b : bodies) start.push_back(b->GetTransform().Position());
  for (int f = 1; f <= 240; ++f) {
    world.Frame();
    if (f % 15 == 0 && getenv("FEEL_TRACE")) {
      float w = 0;
      std::string wn;
      for (auto* b : bodies) if (glm::length(b->AngularVelocity()) > w) { w = glm::length(b->AngularVelocity()); wn = b->GetSceneObject().Name(); }
      printf("t %.2f w %.3f %s\n", f / 60.0, w, wn.c_str());
    }
  }
  int asleep = 0;
  for (size_t i = 0; i < bodies.size(); ++i) {
    auto* b = bodies[i];
    glm::vec3 p = b->GetTransform().Position();
    printf("%-12s start %6.3f %6.3f %6.3f now %6.3f %6.3f %6.3f sleep %d\n", b->GetSceneObject().Name().c_str(),
           start[i].x, start[i].y, start[i].z, p.x, p.y, p.z, b->IsSleeping());
    asleep += b->IsSleeping();
  }
  EXPECT_EQ(asleep, 15);
}

}  // namespace
}  // namespace game
namespace game {
TEST(Debug, Separations) {
  testing::CharacterWorld world;
  world.Floor();
  engine::SceneObject& character = world.Load("templates/sleeper.json");
  world.RunFor(0.5f);
  for (auto* j : character.GetComponentsInChildren<engine::RagdollJoint>()) {
    const glm::vec3 own = j->GetTransform().TransformPoint(j->Anchor());
    const glm::vec3 other = j->ConnectedBody()->GetTransform().TransformPoint(j->ConnectedAnchor());
    printf("%-12s anchor %.3f %.3f %.3f conn %.3f %.3f %.3f sep %.4f\n", j->GetSceneObject().Name().c_str(), j->Anchor().x,
           j->Anchor().y, j->Anchor().z, j->ConnectedAnchor().x, j->ConnectedAnchor().y, j->ConnectedAnchor().z,
           glm::distance(own, other));
  }
}
}  // namespace game
