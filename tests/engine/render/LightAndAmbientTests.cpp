/*
 * Writes fields on lights, the renderer and the camera, runs a frame through RenderTestScene, and
 * compares what the null backend recorded in LastFrame() with expected values. Fields have to be
 * set before Frame(), because the record is read only afterwards. Lights stay in a scene from
 * frame to frame, so the tests build their own worlds, and the table of light properties builds
 * one per row.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "RenderTestScene.h"
#include "engine/render/Light.h"

namespace {

using engine::Light;

// The tolerance is absolute and per component, so products and rotated directions need not match
// to the last bit.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-5f)); }

// What a level writes on a light, and what the shaders then receive.
TEST(LightProperties, WrittenValuesReachTheFrame) {
  struct Case {
    Light::Type type;
    float intensity;
    float range;
    glm::vec4 color;
    glm::vec3 euler;
    glm::vec3 expectedColor;
    glm::vec3 expectedDirection;
  };
  // The expected colour is rgb times intensity, with alpha left out: (1, 0.5, 0) * 0.25 gives
  // (0.25, 0.125, 0). The direction is +Z turned by the Euler angles in degrees: 90 about x gives
  // (0, -1, 0), 90 about y gives (1, 0, 0).
  const Case cases[] = {
      {Light::Type::Directional, 1.0f, 10.0f, {1, 1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 0, 1}},
      {Light::Type::Directional, 0.25f, 10.0f, {1, 0.5f, 0, 1}, {90, 0, 0}, {0.25f, 0.125f, 0}, {0, -1, 0}},
      {Light::Type::Point, 2.0f, 3.5f, {0.2f, 0.4f, 1, 1}, {0, 0, 0}, {0.4f, 0.8f, 2}, {0, 0, 1}},
      {Light::Type::Point, 0.0f, 1.0f, {1, 1, 1, 1}, {0, 90, 0}, {0, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    RenderTestScene world;
    engine::SceneObject& object = world.scene.CreateObject("Lamp");
    object.GetTransform().SetPosition({1, 2, 3});
    object.GetTransform().SetEulerAngles(c.euler);
    Light& light = object.AddComponent<Light>();
    light.type = c.type;
    light.intensity = c.intensity;
    light.range = c.range;
    light.color = c.color;
    world.Frame();
    const auto& lights = world.backend->LastFrame().lights;
    // An assertion, since indexing an empty list below would be undefined.
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0].directional, c.type == Light::Type::Directional);
    EXPECT_EQ(lights[0].castsShadows, c.type == Light::Type::Directional) << "suns cast, lamps do not";
    EXPECT_TRUE(Near(lights[0].color, c.expectedColor)) << c.intensity;
    EXPECT_FLOAT_EQ(lights[0].range, c.range);
    EXPECT_TRUE(Near(lights[0].position, {1, 2, 3}));
    EXPECT_TRUE(Near(lights[0].direction, c.expectedDirection)) << c.euler.x << " " << c.euler.y;
  }
}

TEST(LightProperties, DimmedAndRestoredBetweenFrames) {
  RenderTestScene world;
  Light& light = world.scene.CreateObject("Sun").AddComponent<Light>();
  light.intensity = 0.8f;
  world.Frame();
  EXPECT_TRUE(Near(world.backend->LastFrame().lights.at(0).color, glm::vec3(0.8f)));
  light.intensity = 0.1f;
  world.Frame();
  EXPECT_TRUE(Near(world.backend->LastFrame().lights.at(0).color, glm::vec3(0.1f)));
  // Returning to 0.8 shows that each frame scales from the written fields; scaling the previous
  // result would give 0.8 * 0.1 = 0.08 by the second frame.
  light.intensity = 0.8f;
  world.Frame();
  EXPECT_TRUE(Near(world.backend->LastFrame().lights.at(0).color, glm::vec3(0.8f)));
}

TEST(LightProperties, DisabledOrInactiveLightsDoNotShine) {
  RenderTestScene world;
  Light& disabled = world.scene.CreateObject("Off").AddComponent<Light>();
  disabled.SetEnabled(false);
  engine::SceneObject& hidden = world.scene.CreateObject("Hidden");
  hidden.AddComponent<Light>();
  hidden.SetActive(false);
  // The count alone would also pass if the wrong light survived, so the colour check ties the
  // remaining entry to this intensity.
  world.scene.CreateObject("On").AddComponent<Light>().intensity = 0.5f;
  world.Frame();
  const auto& lights = world.backend->LastFrame().lights;
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_TRUE(Near(lights[0].color, glm::vec3(0.5f)));
}

TEST(LightProperties, SunsComeBeforeLampsForBackendsWithALimit) {
  RenderTestScene world;
  // The ranges 1 to 10 act as labels that reveal the lamps' order after the sun, created last, has
  // moved to the front.
  for (int i = 0; i < 10; ++i) {
    Light& lamp = world.scene.CreateObject("Lamp").AddComponent<Light>();
    lamp.type = Light::Type::Point;
    lamp.range = static_cast<float>(i + 1);
  }
  world.scene.CreateObject("Sun").AddComponent<Light>();
  world.Frame();
  const auto& lights = world.backend->LastFrame().lights;
  ASSERT_EQ(lights.size(), 11u);
  EXPECT_TRUE(lights[0].directional);
  EXPECT_TRUE(lights[0].castsShadows);
  EXPECT_FLOAT_EQ(lights[1].range, 1.0f) << "lamps keep their order";
  EXPECT_FLOAT_EQ(lights[10].range, 10.0f);
}

TEST(AmbientIntensity, ScalesTheAmbientColour) {
  const float intensities[] = {1.0f, 0.2f, 0.0f, 1.5f};
  RenderTestScene world;
  world.renderer->ambientColor = {0.5f, 0.4f, 0.2f, 1.0f};
  // Intensities above 1 are not clamped: 1.5 turns (0.5, 0.4, 0.2) into (0.75, 0.6, 0.3).
  for (float intensity : intensities) {
    world.renderer->ambientIntensity = intensity;
    world.Frame();
    EXPECT_TRUE(Near(world.backend->LastFrame().ambient, glm::vec3(0.5f, 0.4f, 0.2f) * intensity)) << intensity;
  }
}

TEST(Camera, BackgroundColourIsTheClearColour) {
  RenderTestScene world;
  world.camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().clearColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  // With the camera's object inactive, the clear colour falls back to the renderer's own
  // backgroundColor.
  world.camera->GetSceneObject().SetActive(false);
  world.renderer->backgroundColor = {0.7f, 0.7f, 0.6f, 1.0f};
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().clearColor, glm::vec4(0.7f, 0.7f, 0.6f, 1.0f));
}

}  // namespace
