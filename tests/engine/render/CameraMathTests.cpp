/*
 * Checks the camera's conversions between screen and world against geometry worked out by hand and
 * against each other. A table of poses is applied to a fresh scene each time, then points go out
 * through one conversion and back through another. Screen x and y are pixels with y running down,
 * and z is the depth along the camera's forward axis. The last test covers which camera counts as
 * the main one.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "RenderTestScene.h"

namespace {

using engine::Camera;

// Angles are in degrees, the field of view too; screen is the size in pixels.
struct Pose {
  glm::vec3 position;
  glm::vec3 euler;
  float fieldOfView;
  glm::vec2 screen;
};

// Level, tilted, turned round, straight down and rolled views, on portrait and landscape screens.
// Straight down matters because a pitch of 90 degrees is where Euler angles degenerate.
const Pose kPoses[] = {
    {{0, 1, -5}, {0, 0, 0}, 60.0f, {1080, 1920}},
    {{3, 4, -2}, {30, 0, 0}, 45.0f, {540, 960}},
    {{-1, 2, 6}, {10, 180, 0}, 70.0f, {1920, 1080}},
    {{0, 8, 0}, {90, 0, 0}, 60.0f, {720, 1280}},
    {{2, 0.5f, 1}, {-15, 250, 5}, 30.0f, {1080, 1920}},
};

void Place(RenderTestScene& world, const Pose& pose) {
  // The screen size is set on the scene's input and not on the camera, and the conversions depend
  // on it, so it must be in place before they are called.
  world.scene.GetInput().SetScreenSize(pose.screen);
  world.camera->GetTransform().SetPosition(pose.position);
  world.camera->GetTransform().SetEulerAngles(pose.euler);
  world.camera->fieldOfView = pose.fieldOfView;
}

// The tolerance applies to each component, not to the distance between the points.
bool Near(glm::vec3 a, glm::vec3 b, float tolerance) { return glm::all(glm::epsilonEqual(a, b, tolerance)); }

TEST(CameraMath, RayThroughTheCentreRunsAlongForward) {
  for (const Pose& pose : kPoses) {
    RenderTestScene world;
    Place(world, pose);
    const engine::Ray ray = world.camera->ScreenPointToRay(pose.screen * 0.5f);
    const glm::vec3 forward = world.camera->GetTransform().Forward();
    EXPECT_TRUE(Near(ray.direction, forward, 1e-5f)) << pose.euler.x << "," << pose.euler.y;
    // The ray starts on the near plane and not at the camera itself.
    EXPECT_TRUE(Near(ray.origin, pose.position + forward * world.camera->nearClip, 1e-4f));
  }
}

TEST(CameraMath, ScreenToWorldAndBackIsTheIdentity) {
  // Some points lie outside the smaller screens, such as y = 1700 on a height of 960; the mapping
  // must hold there too.
  const glm::vec3 screenPoints[] = {{0, 0, 1}, {100, 1700, 4}, {540, 960, 10}, {1000, 20, 0.5f}, {333, 777, 150}};
  for (const Pose& pose : kPoses) {
    RenderTestScene world;
    Place(world, pose);
    for (const glm::vec3& p : screenPoints) {
      const glm::vec3 world3 = world.camera->ScreenToWorldPoint(p);
      const glm::vec3 back = world.camera->WorldToScreenPoint(world3);
      EXPECT_TRUE(Near(back, p, 1e-2f)) << p.x << "," << p.y << "," << p.z << " -> " << back.x << "," << back.y
                                         << "," << back.z;
      // Depth is the distance along forward, not along the ray.
      EXPECT_NEAR(glm::dot(world3 - pose.position, world.camera->GetTransform().Forward()), p.z, 1e-3f);
    }
  }
}

TEST(CameraMath, ScreenAxesFollowRightAndUp) {
  RenderTestScene world;  // at (0, 1, -5) looking along +Z
  const glm::vec2 size = world.scene.GetInput().ScreenSize();
  const glm::vec3 right = world.camera->WorldToScreenPoint({1, 1, 0});
  const glm::vec3 up = world.camera->WorldToScreenPoint({0, 2, 0});
  const glm::vec3 behind = world.camera->WorldToScreenPoint({0, 1, -10});
  EXPECT_GT(right.x, size.x * 0.5f) << "+X is on the right";
  EXPECT_NEAR(right.y, size.y * 0.5f, 1e-3f);
  EXPECT_LT(up.y, size.y * 0.5f) << "+Y is up, and screen y runs down";
  // The camera is at z = -5 and the point at z = 0, so the depth is 5.
  EXPECT_FLOAT_EQ(right.z, 5.0f);
  EXPECT_LT(behind.z, 0.0f);
  // The top edge at depth d is d * tan(fov / 2) above the axis.
  const glm::vec3 top = world.camera->ScreenToWorldPoint({size.x * 0.5f, 0.0f, 5.0f});
  // With a field of view of 60 degrees the half angle is 30, so the edge is 5 * 0.577 = 2.89 above
  // the camera's height of 1.
  EXPECT_NEAR(top.y - 1.0f, 5.0f * std::tan(glm::radians(30.0f)), 1e-4f);
}

TEST(CameraMath, ViewProjectionAgreesWithWorldToScreen) {
  for (const Pose& pose : kPoses) {
    RenderTestScene world;
    Place(world, pose);
    const glm::vec3 target = world.camera->ScreenToWorldPoint({pose.screen.x * 0.3f, pose.screen.y * 0.8f, 7.0f});
    const glm::vec4 clip = world.camera->ViewProjection() * glm::vec4(target, 1.0f);
    // Dividing by w gives coordinates from -1 to 1 with y up. So 0.3 of the width becomes -0.4,
    // and 0.8 of the height, counted downwards, becomes -0.6.
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    EXPECT_NEAR(ndc.x, 0.3f * 2.0f - 1.0f, 1e-4f);
    EXPECT_NEAR(ndc.y, 1.0f - 0.8f * 2.0f, 1e-4f);
    EXPECT_GT(clip.w, 0.0f) << "in front of the camera";
  }
}

TEST(CameraMain, TaggedCameraWinsElseFirstActive) {
  RenderTestScene world;
  Camera* tagged = world.camera;
  // Removes the tag from the scene's own camera, so that no camera is tagged at first.
  world.camera->GetSceneObject().SetTag("Untagged");
  Camera& first = world.scene.CreateObject("First").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world.scene), tagged) << "no tag: the first active camera (creation order)";
  first.GetSceneObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world.scene), &first);
  // A disabled camera is passed over although its object still carries the tag.
  first.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world.scene), tagged);
  tagged->GetSceneObject().SetActive(false);
  // With one camera disabled and the other on an inactive object, none is left to return.
  EXPECT_EQ(Camera::Main(world.scene), nullptr);
}

}  // namespace
