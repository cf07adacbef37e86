/*
 * Checks that the constraint keeps an object at a fixed offset from its target and leaves it where
 * it is when it is off or has no live target. Positions are set by hand, then read back after a
 * frame or a direct Apply.
 */
#include <gtest/gtest.h>

#include "engine/anim/PositionConstraint.h"
#include "engine/frame/FrameLoop.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

TEST(PositionConstraint, RidesAtItsOffsetFromAMovingTargetWithoutTurning) {
  Scene scene;
  FrameLoop loop{scene};
  SceneObject& head = scene.CreateObject("Head");
  SceneObject& bubble = scene.CreateObject("Bubble");
  // The quarter turn shows that the offset is added along world axes: turned with the bubble, its
  // z of 0.25 would end up on x.
  bubble.GetTransform().SetEulerAngles({0, 90, 0});
  auto& follow = bubble.AddComponent<PositionConstraint>();
  follow.target = &head.GetTransform();
  follow.offset = {0, 0.5f, 0.25f};
  for (glm::vec3 at : {glm::vec3(0, 0, 0), glm::vec3(1, 0.2f, -2), glm::vec3(-0.5f, 1, 3)}) {
    head.GetTransform().SetPosition(at);
    loop.RunFrame(0.02f);
    const glm::vec3 p = bubble.GetTransform().Position();
    EXPECT_NEAR(glm::distance(p, at + follow.offset), 0.0f, 1e-5f) << at.x << ", " << at.y << ", " << at.z;
    EXPECT_NEAR(bubble.GetTransform().EulerAngles().y, 90.0f, 1e-3f);
  }
}

TEST(PositionConstraint, StaysPutWhenOffOrWithoutATarget) {
  Scene scene;
  SceneObject& head = scene.CreateObject("Head");
  SceneObject& bubble = scene.CreateObject("Bubble");
  bubble.GetTransform().SetPosition({3, 3, 3});
  auto& follow = bubble.AddComponent<PositionConstraint>();
  follow.Apply();
  EXPECT_EQ(bubble.GetTransform().Position(), glm::vec3(3, 3, 3)) << "no target";
  follow.target = &head.GetTransform();
  follow.constraintActive = false;
  follow.Apply();
  EXPECT_EQ(bubble.GetTransform().Position(), glm::vec3(3, 3, 3)) << "switched off";
  follow.constraintActive = true;
  FrameLoop loop{scene};
  scene.Destroy(head);
  loop.RunFrame(0.02f);  // the head goes at the end of this frame
  // The frame before still began with a living target and may have moved the bubble, so it is put
  // back before the frame that counts.
  bubble.GetTransform().SetPosition({3, 3, 3});
  loop.RunFrame(0.02f);
  EXPECT_EQ(bubble.GetTransform().Position(), glm::vec3(3, 3, 3)) << "target destroyed";
}

}  // namespace
}  // namespace engine
