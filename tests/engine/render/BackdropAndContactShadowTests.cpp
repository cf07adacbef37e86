// The frame carries the backdrop's two colours and the spheres that cast the
// lit shader's contact shadow: small opaque meshes only, at most a fixed
// number, gathered again every frame.

#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/MeshRenderer.h"

namespace {

using engine::MeshRenderer;
using engine::RenderFrame;
using engine::SceneObject;

// Returns the new renderer so that a caller can go on to change it, as the fading box does with
// its alpha.
MeshRenderer& AddBox(engine::Scene& scene, glm::vec3 position, glm::vec3 scale) {
  SceneObject& object = scene.CreateObject("Box");
  object.GetTransform().SetPosition(position);
  object.GetTransform().SetLocalScale(scale);
  return object.AddComponent<MeshRenderer>();
}

// Four boxes enter and one may come out: the floor is too large, the eye too small and the last
// one see-through.
TEST(ContactShadow, SmallOpaqueMeshesOccludeAndRoomsDoNot) {
  RenderTestScene world;
  AddBox(world.scene, {0.5f, 0.2f, 1.0f}, glm::vec3(0.3f));     // a limb-sized body
  AddBox(world.scene, {0.0f, -0.05f, 0.0f}, {20.0f, 0.1f, 20.0f});  // the floor
  AddBox(world.scene, {0.0f, 0.0f, 0.0f}, glm::vec3(0.02f));    // an eye
  AddBox(world.scene, {1.0f, 0.2f, 0.0f}, glm::vec3(0.3f)).color.w = 0.5f;  // fading away
  world.Frame();
  const RenderFrame& f = world.backend->LastFrame();
  // An assertion that stops the test, because the checks below read the first occluder.
  ASSERT_EQ(f.occluderCount, 1);
  EXPECT_NEAR(glm::distance(glm::vec3(f.occluders[0]), glm::vec3(0.5f, 0.2f, 1.0f)), 0.0f, 1e-4f);
  // The sides are 0.3 each, so the mean is 0.3 and the radius in w is 0.15.
  EXPECT_NEAR(f.occluders[0].w, 0.15f, 1e-4f) << "half the box's mean side";
}

TEST(ContactShadow, OccludersAreCappedAndFollowTheirMeshes) {
  RenderTestScene world;
  std::vector<MeshRenderer*> boxes;
  // Five boxes more than the frame can hold, each one small and opaque enough to count.
  for (int i = 0; i < RenderFrame::kMaxOccluders + 5; ++i) {
    boxes.push_back(&AddBox(world.scene, {0.1f * static_cast<float>(i), 0.2f, 0.0f}, glm::vec3(0.2f)));
  }
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().occluderCount, RenderFrame::kMaxOccluders);
  // Leaves only the first box active. If occluders were kept from the frame before, the count
  // would stay at the cap.
  for (size_t i = 1; i < boxes.size(); ++i) boxes[i]->GetSceneObject().SetActive(false);
  // Moved between frames, so the sphere must follow the mesh's present position.
  boxes[0]->GetTransform().SetPosition({0.0f, 1.0f, 2.0f});
  world.Frame();
  const RenderFrame& f = world.backend->LastFrame();
  ASSERT_EQ(f.occluderCount, 1);
  EXPECT_NEAR(glm::distance(glm::vec3(f.occluders[0]), glm::vec3(0.0f, 1.0f, 2.0f)), 0.0f, 1e-4f);
}

// The first frame copies both camera colours unchanged; the second runs with the camera's object
// inactive.
TEST(Backdrop, TheFrameTakesTheCameraSkyAndFlatWithoutACamera) {
  RenderTestScene world;
  world.camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
  world.camera->skyColor = {0.9f, 0.8f, 0.7f, 1.0f};
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().clearColor, glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
  EXPECT_EQ(world.backend->LastFrame().skyColor, glm::vec4(0.9f, 0.8f, 0.7f, 1.0f));
  world.camera->GetSceneObject().SetActive(false);
  world.Frame();
  // A zero in the sky's fourth component marks the flat background, so only that component is
  // checked.
  EXPECT_EQ(world.backend->LastFrame().skyColor.w, 0.0f) << "no camera: the renderer's flat background";
}

TEST(Backdrop, NothingIsCollectedWhereNothingIsDrawn) {
  RenderTestScene world;
  AddBox(world.scene, {0.5f, 0.2f, 1.0f}, glm::vec3(0.3f));
  // The same box is an occluder in the first test, so the empty lists below come from this switch
  // and not from the box.
  world.renderer->SetCollectWithoutPixels(false);
  EXPECT_FALSE(world.renderer->Collects());
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().occluderCount, 0);
  EXPECT_TRUE(world.backend->LastFrame().meshes.empty());
}

}  // namespace
