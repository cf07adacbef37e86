// The renderer keeps its own lists of lights, meshes, cameras and effects as
// components come and go; what it draws must be what a scan of the scene
// would find, frame by frame.

#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Behaviour.h"

namespace {

using engine::MeshRenderer;
using engine::SceneObject;

/// Adds a mesh renderer to `target` in its Update, once.
class AddsMeshInUpdate : public engine::Behaviour {
  RAGNAP_COMPONENT(AddsMeshInUpdate)
 public:
  void Update() override {
    // `target` stays null through the first frame, so nothing is added until the test sets it;
    // `added` then blocks a second mesh.
    if (target && !added) added = &target->AddComponent<MeshRenderer>();
  }
  SceneObject* target = nullptr;
  MeshRenderer* added = nullptr;
};

// A component added in Update has its own Start and Update only from the next frame, but its mesh
// must not wait that long: the renderer has to collect after the Updates have run.
TEST(RendererLists, AMeshAddedInUpdateIsDrawnThatFrame) {
  RenderTestScene world;
  SceneObject& box = world.scene.CreateObject("Box");
  auto& adder = world.scene.CreateObject("Adder").AddComponent<AddsMeshInUpdate>();
  world.Frame();  // the adder starts
  EXPECT_TRUE(world.backend->LastFrame().meshes.empty());
  adder.target = &box;
  world.Frame();
  ASSERT_EQ(world.backend->LastFrame().meshes.size(), 1u);
  // The material's address tells which mesh was drawn, so this proves that the one entry is the
  // mesh just added.
  EXPECT_EQ(world.backend->LastFrame().meshes[0].material, &adder.added->RenderMaterial());
}

// With drawing off the frame is still collected (game code may read it) but
// nothing reaches the backend; switched back on, the next frame is drawn.
TEST(RendererLists, DrawingOffHandsNothingToTheBackend) {
  RenderTestScene world;
  world.scene.CreateObject("Box").AddComponent<MeshRenderer>();
  world.renderer->SetDrawing(false);
  world.Frame();
  EXPECT_TRUE(world.backend->LastFrame().meshes.empty());
  world.renderer->SetDrawing(true);
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().meshes.size(), 1u);
}

TEST(RendererLists, DeactivatingAParentHidesItsMeshesAndLightsUntilReactivated) {
  RenderTestScene world;
  SceneObject& parent = world.scene.CreateObject("Parent");
  SceneObject& child = world.scene.CreateObject("Child", &parent.GetTransform());
  child.AddComponent<MeshRenderer>();
  child.AddComponent<engine::Light>();
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().meshes.size(), 1u);
  EXPECT_EQ(world.backend->LastFrame().lights.size(), 1u);
  // Only the parent's flag changes. The child's own flag stays on, so the lists must follow
  // activity through the hierarchy and not the object's own setting.
  parent.SetActive(false);
  world.Frame();
  EXPECT_TRUE(world.backend->LastFrame().meshes.empty());
  EXPECT_TRUE(world.backend->LastFrame().lights.empty());
  parent.SetActive(true);
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().meshes.size(), 1u);
  EXPECT_EQ(world.backend->LastFrame().lights.size(), 1u);
  // Moved out from under a parent switched off: drawn again.
  parent.SetActive(false);
  // The parent is still off here, so the move alone has to bring the mesh back.
  child.GetTransform().SetParent(nullptr);
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().meshes.size(), 1u);
}

TEST(RendererLists, DestroyedMeshesGoTheFrameTheyAreDestroyed) {
  RenderTestScene world;
  SceneObject& a = world.scene.CreateObject("A");
  SceneObject& b = world.scene.CreateObject("B");
  a.AddComponent<MeshRenderer>();
  MeshRenderer& kept = b.AddComponent<MeshRenderer>();
  world.Frame();
  ASSERT_EQ(world.backend->LastFrame().meshes.size(), 2u);
  // Destroying is deferred and the object still gets its hooks this frame, yet the picture made in
  // the same RunFrame must already leave its mesh out.
  world.scene.Destroy(a);
  world.Frame();
  ASSERT_EQ(world.backend->LastFrame().meshes.size(), 1u);
  EXPECT_EQ(world.backend->LastFrame().meshes[0].material, &kept.RenderMaterial());
  // Destroys the component alone. Its object `b` stays in the scene, so the list must react to
  // lost components as well as lost objects.
  world.scene.Destroy(kept);
  world.Frame();
  EXPECT_TRUE(world.backend->LastFrame().meshes.empty());
}

// The camera, mesh and light exist before anything could tell the renderer about them, so its
// constructor has to pick up what the scene already holds.
TEST(RendererLists, ARendererMadeAfterTheObjectsStillFindsThem) {
  engine::Scene scene;
  SceneObject& cameraObject = scene.CreateObject("Camera");
  cameraObject.AddComponent<engine::Camera>();
  scene.CreateObject("Box").AddComponent<MeshRenderer>();
  scene.CreateObject("Sun").AddComponent<engine::Light>();
  auto owned = std::make_unique<engine::NullBackend>();
  // Taken before the move, since the renderer owns the backend afterwards; the pointer is good for
  // as long as `renderer` lives.
  engine::NullBackend* backend = owned.get();
  engine::Renderer renderer(scene, std::move(owned));
  EXPECT_EQ(engine::Camera::Main(scene), cameraObject.GetComponent<engine::Camera>());
  engine::FrameLoop loop(scene);
  loop.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(backend->LastFrame().meshes.size(), 1u);
  EXPECT_EQ(backend->LastFrame().lights.size(), 1u);
  // `scene` is declared first and so destroyed last. Clearing it here lets the components go while
  // the renderer is still there.
  scene.Clear();
}

TEST(RendererLists, TheMainCameraFallsBackWhenTheTaggedOneGoes) {
  RenderTestScene world;
  SceneObject& spare = world.scene.CreateObject("Spare");
  engine::Camera& other = spare.AddComponent<engine::Camera>();
  EXPECT_EQ(engine::Camera::Main(world.scene), world.camera);
  world.camera->GetSceneObject().SetActive(false);
  EXPECT_EQ(engine::Camera::Main(world.scene), &other);
  // Switched on again so that the tagged camera is back in the lead; otherwise the fallback would
  // already be in force and the Destroy below would prove nothing.
  world.camera->GetSceneObject().SetActive(true);
  world.scene.Destroy(world.camera->GetSceneObject());
  // Checked before a frame has run: a camera marked for destruction stops being the main one at
  // once, not when it is finally removed. The check after the frame covers the removal itself.
  EXPECT_EQ(engine::Camera::Main(world.scene), &other);
  world.Frame();
  EXPECT_EQ(engine::Camera::Main(world.scene), &other);
}

TEST(RendererLists, WorldBoundsFollowTheObjectWhileMeshBoundsAreMeasuredOnce) {
  RenderTestScene world;
  SceneObject& box = world.scene.CreateObject("Box");
  box.AddComponent<MeshRenderer>();
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().meshes.at(0).boundsMin, glm::vec3(-0.5f));
  box.GetTransform().SetPosition({3, 0, 0});
  box.GetTransform().SetLocalScale({2, 2, 2});
  world.Frame();
  // The default mesh reaches 0.5 from its centre; scaled by 2 that is 1, so around x = 3 the box
  // runs from 2 to 4, and from -1 to 1 on the other axes.
  EXPECT_EQ(world.backend->LastFrame().meshes.at(0).boundsMin, glm::vec3(2, -1, -1));
  EXPECT_EQ(world.backend->LastFrame().meshes.at(0).boundsMax, glm::vec3(4, 1, 1));
  // A custom mesh changed after it was measured says so.
  auto mesh = std::make_shared<engine::MeshData>();
  mesh->positions = {{0, 0, 0}, {1, 2, 3}};
  // The first call measures the mesh and keeps the result, so the point added below counts only
  // after RecomputeBounds. Then x grows from 1 to 5, while y and z keep 2 and 3 from the older
  // point.
  EXPECT_EQ(mesh->BoundsMax(), glm::vec3(1, 2, 3));
  mesh->positions.push_back({5, 0, 0});
  mesh->RecomputeBounds();
  EXPECT_EQ(mesh->BoundsMax(), glm::vec3(5, 2, 3));
}

TEST(RendererLists, NothingIsCollectedForABackendThatDrawsNothingWhenAskedNotTo) {
  RenderTestScene world;
  world.scene.CreateObject("Box").AddComponent<MeshRenderer>();
  world.renderer->SetCollectWithoutPixels(false);
  world.Frame();
  EXPECT_TRUE(world.backend->LastFrame().meshes.empty());
  // The renderer's own copy of the frame is empty too, so the meshes were not gathered at all,
  // rather than gathered and held back from the backend.
  EXPECT_TRUE(world.renderer->LastFrame().meshes.empty());
  world.renderer->SetCollectWithoutPixels(true);
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().meshes.size(), 1u);
}

}  // namespace
