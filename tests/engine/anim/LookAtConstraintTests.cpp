/*
 * Checks which way the constraint turns an object, and when it leaves the object alone. Most
 * checks call Apply directly on objects placed by hand, while the canvas test runs a real frame.
 * The expected direction is away from the target, because a canvas is read by a viewer looking
 * along its forward axis.
 */
#include <gtest/gtest.h>

#include "engine/anim/LookAtConstraint.h"
#include "engine/frame/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Compares by distance, so one tolerance covers all three components.
void ExpectNear(glm::vec3 a, glm::vec3 b, const std::string& what) {
  EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ")";
}

// Forward must equal self minus target: a target at (0, 0, -10) gives (0, 0, 1), and one at (0, 0,
// 10) needs a half turn to (0, 0, -1). A level right axis and an upward up axis rule out roll and
// a picture standing on its head.
TEST(LookAtConstraint, FacesTheTargetUpright) {
  struct Case {
    const char* name;
    glm::vec3 self, target;
  };
  const Case cases[] = {
      {"camera behind", {0, 0, 0}, {0, 0, -10}},
      {"camera in front", {0, 0, 0}, {0, 0, 10}},
      {"camera high and to the side", {1, 1, 1}, {6, 8, -4}},
      {"camera below", {0, 2, 0}, {3, -5, -3}},
  };
  for (const Case& c : cases) {
    Scene scene;
    SceneObject& self = scene.CreateObject("Bubble");
    SceneObject& target = scene.CreateObject("Eye");
    self.GetTransform().SetPosition(c.self);
    target.GetTransform().SetPosition(c.target);
    LookAtConstraint& look = self.AddComponent<LookAtConstraint>();
    look.target = &target.GetTransform();
    look.Apply();
    const Transform& t = self.GetTransform();
    ExpectNear(t.Forward(), glm::normalize(c.self - c.target), std::string(c.name) + " forward");
    EXPECT_NEAR(t.Right().y, 0.0f, 1e-5f) << c.name << ": no roll";
    EXPECT_GT(t.Up().y, 0.0f) << c.name << ": upright";
  }
}

TEST(LookAtConstraint, WorldCanvasReadsLeftToRightFromTheCamera) {
  Scene scene;
  SceneObject& camera = scene.CreateObject("Camera");
  camera.SetTag("MainCamera");
  camera.GetTransform().SetPosition({4, 3, -8});
  SceneObject& bubble = scene.CreateObject("Bubble");
  bubble.GetTransform().SetPosition({0, 1, 0});
  Canvas& canvas = bubble.AddComponent<Canvas>();
  canvas.renderMode = Canvas::RenderMode::WorldSpace;
  bubble.AddComponent<LookAtConstraint>();  // no target: the main camera
  FrameLoop loop(scene);
  loop.RunFrame(0.02f);
  // Point the camera at the bubble, then see where canvas pixels land for it.
  const glm::vec3 view = glm::normalize(bubble.GetTransform().Position() - camera.GetTransform().Position());
  // Aiming the camera after the frame is fine, as the constraint went by its position alone. The
  // look-at function needs a unit vector, hence the normalize above.
  camera.GetTransform().SetRotation(glm::quatLookAtLH(view, glm::vec3(0, 1, 0)));
  const glm::mat4 m = canvas.CanvasToWorld();
  // Pixel (540, 960) is the canvas centre. A step of 100 pixels is 1 world unit, and canvas y
  // grows downwards, so 100 pixels right gives +1 along the camera's right and 100 pixels down
  // gives -1 along its up.
  const glm::vec3 centre(m * glm::vec4(540, 960, 0, 1));
  const glm::vec3 right(m * glm::vec4(640, 960, 0, 1));
  const glm::vec3 below(m * glm::vec4(540, 1060, 0, 1));
  ExpectNear(camera.GetTransform().Forward(), view, "camera aimed");
  EXPECT_NEAR(glm::dot(right - centre, camera.GetTransform().Right()), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(below - centre, camera.GetTransform().Up()), -1.0f, 1e-4f);
}

// The roll leaves forward alone and turns up about it: a quarter turn about +Z takes (0, 1, 0) to
// (-1, 0, 0).
TEST(LookAtConstraint, RollTurnsAboutTheAimedAxis) {
  Scene scene;
  SceneObject& self = scene.CreateObject("Bubble");
  SceneObject& target = scene.CreateObject("Eye");
  target.GetTransform().SetPosition({0, 0, -5});
  LookAtConstraint& look = self.AddComponent<LookAtConstraint>();
  look.target = &target.GetTransform();
  look.SetRoll(90.0f);
  look.Apply();
  ExpectNear(self.GetTransform().Forward(), {0, 0, 1}, "forward");
  ExpectNear(self.GetTransform().Up(), {-1, 0, 0}, "up after a quarter roll");
}

// Each step leaves one obstacle in place: no tagged camera, then the switch off, then the camera
// inactive. Rotations are compared exactly because nothing may be written at all. With the last
// obstacle gone, the camera at x = 10 turns forward to (-1, 0, 0).
TEST(LookAtConstraint, DoesNothingWhenOffOrWithoutATarget) {
  Scene scene;
  SceneObject& self = scene.CreateObject("Bubble");
  SceneObject& camera = scene.CreateObject("Camera");
  camera.GetTransform().SetPosition({10, 0, 0});
  LookAtConstraint& look = self.AddComponent<LookAtConstraint>();
  const glm::quat before = self.GetTransform().Rotation();
  look.Apply();  // nobody tagged MainCamera yet
  EXPECT_EQ(self.GetTransform().Rotation(), before);
  camera.SetTag("MainCamera");
  look.constraintActive = false;
  look.Apply();
  EXPECT_EQ(self.GetTransform().Rotation(), before);
  camera.SetActive(false);  // an inactive camera is not the main one
  look.constraintActive = true;
  look.Apply();
  EXPECT_EQ(self.GetTransform().Rotation(), before);
  camera.SetActive(true);
  look.Apply();
  ExpectNear(self.GetTransform().Forward(), {-1, 0, 0}, "faces the camera");
}

}  // namespace
}  // namespace engine
