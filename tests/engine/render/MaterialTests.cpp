#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"
#include "RenderTestScene.h"
#include "engine/content/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace {

using engine::Material;
using engine::MeshRenderer;

// The result points to const, so tests can change a renderer's look only through its instance, not
// through the shared material.
std::shared_ptr<const Material> Shared(glm::vec4 color) {
  auto m = std::make_shared<Material>();
  m->SetColor("_Color", color);
  return m;
}

TEST(MaterialProperties, UnsetNamesReadAsDefaults) {
  Material m;
  // The default depends on the name: an unset _Color reads as white, while an unset _EmissionColor
  // reads as zero.
  EXPECT_EQ(m.GetColor("_Color"), glm::vec4(1.0f));
  EXPECT_EQ(m.GetColor("_EmissionColor"), glm::vec4(0.0f));
  EXPECT_EQ(m.GetFloat("_Glossiness"), 0.0f);
  EXPECT_EQ(m.GetVector("_Wind"), glm::vec4(0.0f));
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(m.Shader(), "shaders/lit");
}

TEST(MaterialProperties, KeywordsSwitchOnAndOffOnce) {
  Material m;
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
  m.EnableKeyword("_EMISSION");
  // Enabling twice must not count twice: one disable below has to remove the keyword. Keywords()
  // also lists names in sorted order, so _ALPHA comes first although it was enabled last.
  m.EnableKeyword("_EMISSION");
  m.EnableKeyword("_ALPHA");
  EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m.Keywords(), (std::vector<std::string>{"_ALPHA", "_EMISSION"}));
  m.DisableKeyword("_EMISSION");
  EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
  EXPECT_TRUE(m.IsKeywordEnabled("_ALPHA"));
  // Disabling a keyword that is already off changes nothing, and _ALPHA stays.
  m.DisableKeyword("_EMISSION");
  EXPECT_EQ(m.Keywords().size(), 1u);
}

TEST(MaterialProperties, TextureSlotHoldsOneKindAtATime) {
  Material m;
  engine::Texture texture;
  engine::RenderTexture target(4, 4);
  m.SetTexture("_MainTex", &texture);
  EXPECT_EQ(m.GetTexture("_MainTex"), &texture);
  // Writing a render texture to the slot clears the plain texture held under the same name, so the
  // two getters never both return something here.
  m.SetTexture("_MainTex", &target);
  EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(m.GetRenderTexture("_MainTex"), &target);
  // The cast selects the render texture overload; a bare nullptr would fit both pointer overloads
  // and not compile.
  m.SetTexture("_MainTex", static_cast<engine::RenderTexture*>(nullptr));
  EXPECT_EQ(m.GetRenderTexture("_MainTex"), nullptr);
}

TEST(MeshRendererMaterial, InstancesAreIndependent) {
  RenderTestScene world;
  auto shared = Shared({0.2f, 0.4f, 0.6f, 1.0f});
  MeshRenderer& a = world.scene.CreateObject("A").AddComponent<MeshRenderer>();
  MeshRenderer& b = world.scene.CreateObject("B").AddComponent<MeshRenderer>();
  a.SetSharedMaterial(shared);
  b.SetSharedMaterial(shared);

  // The first GetMaterial() copies the shared material for this renderer, and later calls return
  // that same copy. The writes therefore leave the shared colour and keywords as they were.
  a.GetMaterial().SetColor("_Color", {1, 0, 0, 1});
  a.GetMaterial().EnableKeyword("_EMISSION");
  EXPECT_EQ(&a.GetMaterial(), &a.GetMaterial()) << "one instance per renderer";
  EXPECT_EQ(a.GetMaterial().GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(shared->GetColor("_Color"), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_FALSE(shared->IsKeywordEnabled("_EMISSION"));
  // This has to come before b's first GetMaterial(), which gives b an instance and ends its use of
  // the shared pointer.
  EXPECT_EQ(&b.RenderMaterial(), shared.get());
  EXPECT_EQ(b.GetMaterial().GetColor("_Color"), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f)) << "copied from the shared one";
  EXPECT_NE(&a.GetMaterial(), &b.GetMaterial());

  world.Frame();
  const auto& meshes = world.backend->LastFrame().meshes;
  ASSERT_EQ(meshes.size(), 2u);
  EXPECT_EQ(meshes[0].material->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(meshes[0].material->IsKeywordEnabled("_EMISSION"));
  // Comparing addresses shows that b now draws with its instance, even though its values still
  // equal the shared ones.
  EXPECT_EQ(meshes[1].material, &b.GetMaterial());
}

TEST(MeshRendererMaterial, SwappingTheSharedMaterialDropsTheInstance) {
  RenderTestScene world;
  auto off = Shared({0.3f, 0.3f, 0.3f, 1.0f});
  auto on = Shared({1.0f, 0.9f, 0.2f, 1.0f});
  MeshRenderer& remote = world.scene.CreateObject("Remote").AddComponent<MeshRenderer>();
  remote.SetSharedMaterial(off);
  // Creates the instance that the next SetSharedMaterial() must discard, along with its _Blink
  // value.
  remote.GetMaterial().SetFloat("_Blink", 1.0f);
  ASSERT_TRUE(remote.HasInstance());
  remote.SetSharedMaterial(on);
  EXPECT_FALSE(remote.HasInstance());
  EXPECT_EQ(remote.SharedMaterial(), on.get());
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().meshes.at(0).material, on.get());
  // Going back to the first material yields the shared object itself, not the instance once made
  // from it.
  remote.SetSharedMaterial(off);
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().meshes.at(0).material, off.get());
}

TEST(MeshRendererMaterial, MainTextureOffsetScrollsOnlyThisRenderer) {
  RenderTestScene world;
  auto road = std::make_shared<Material>();
  MeshRenderer& a = world.scene.CreateObject("Road").AddComponent<MeshRenderer>();
  MeshRenderer& b = world.scene.CreateObject("Other").AddComponent<MeshRenderer>();
  a.SetSharedMaterial(road);
  b.SetSharedMaterial(road);
  // The last offset goes past 1 to show that values arrive as written, without wrapping: 1.75 does
  // not become 0.75.
  const glm::vec2 offsets[] = {{0.0f, 0.25f}, {0.0f, 0.5f}, {0.3f, 1.75f}};
  for (glm::vec2 offset : offsets) {
    a.GetMaterial().SetMainTextureOffset(offset);
    world.Frame();
    EXPECT_EQ(world.backend->LastFrame().meshes.at(0).material->MainTextureOffset(), offset);
    EXPECT_EQ(world.backend->LastFrame().meshes.at(1).material->MainTextureOffset(), glm::vec2(0.0f));
  }
}

TEST(MeshRendererVisibility, DisabledOrInactiveRenderersAreNotDrawn) {
  RenderTestScene world;
  MeshRenderer& shown = world.scene.CreateObject("Shown").AddComponent<MeshRenderer>();
  MeshRenderer& hidden = world.scene.CreateObject("Hidden").AddComponent<MeshRenderer>();
  engine::SceneObject& parent = world.scene.CreateObject("Parent");
  // The child itself stays enabled and active; it is hidden only because its parent is inactive.
  MeshRenderer& child = world.scene.CreateObject("Child", &parent.GetTransform()).AddComponent<MeshRenderer>();
  shown.mesh = engine::PrimitiveMesh::Sphere;
  hidden.SetEnabled(false);
  parent.SetActive(false);
  world.Frame();
  ASSERT_EQ(world.backend->LastFrame().meshes.size(), 1u);
  // Comparing addresses relies on Primitive() returning the same mesh object for the same shape,
  // and it tells which renderer was drawn.
  EXPECT_EQ(world.backend->LastFrame().meshes[0].mesh, &engine::MeshData::Primitive(engine::PrimitiveMesh::Sphere));
  hidden.SetEnabled(true);
  parent.SetActive(true);
  world.Frame();
  EXPECT_EQ(world.backend->LastFrame().meshes.size(), 3u);
  (void)child;
}

class MaterialFile : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((dir / name).parent_path());
    std::ofstream(dir / name) << text;
  }
  TempFolder dir;
};

TEST_F(MaterialFile, LoadsEveryKindOfProperty) {
  // Both shader stages must exist before the load, because a material naming a shader without its
  // files is rejected.
  Write("shaders/glow.vert", "#version 300 es\nvoid main() {}\n");
  Write("shaders/glow.frag", "#version 300 es\nvoid main() {}\n");
  Write("materials/lamp.json", R"({
    "shader": "shaders/glow",
    "colors": { "_Color": [1, 0.5, 0.25], "_EmissionColor": [0, 1, 0, 0.5] },
    "floats": { "_Glossiness": 0.3 },
    "vectors": { "_Wind": [1, 2, 3, 4] },
    "keywords": ["_EMISSION"],
    "mainTextureOffset": [0.5, 0.25],
    "transparent": true })");
  engine::Assets assets(dir.Path());
  std::string error;
  auto m = assets.Load<Material>("materials/lamp.json", error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->Shader(), "shaders/glow");
  // A colour given as three numbers gets alpha 1, while the four-number emission colour keeps its
  // 0.5.
  EXPECT_EQ(m->GetColor("_Color"), glm::vec4(1, 0.5f, 0.25f, 1));
  EXPECT_EQ(m->GetColor("_EmissionColor"), glm::vec4(0, 1, 0, 0.5f));
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.3f);
  EXPECT_EQ(m->GetVector("_Wind"), glm::vec4(1, 2, 3, 4));
  EXPECT_TRUE(m->IsKeywordEnabled("_EMISSION"));
  EXPECT_EQ(m->MainTextureOffset(), glm::vec2(0.5f, 0.25f));
  EXPECT_TRUE(m->transparent);
}

TEST_F(MaterialFile, FaultsNameTheFileAndKey) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Messages run from the file to the type, then the dotted key path, then the fault, as in
  // "colors._Color" for a key nested in "colors".
  const Case cases[] = {
      {R"({ "colors": { "_Color": [1, 2] } })", "m.json: Material: colors._Color: expected 3 or 4 numbers"},
      {R"({ "shader": "shaders/none" })", "m.json: Material: shader: no shader files shaders/none.vert and .frag"},
      {R"({ "keywords": ["A B"] })", "m.json: Material: keywords: expected names of letters, digits and _"},
      {R"({ "textures": { "_MainTex": "missing.png" } })", "m.json: Material: textures._MainTex: missing.png: file not found"},
      {R"({ "colour": {} })", "m.json: Material: colour: unknown key"},
  };
  for (const Case& c : cases) {
    Write("m.json", c.json);
    // Each row rewrites m.json under the same name, so a new Assets keeps a row from depending on
    // an earlier load.
    engine::Assets assets(dir.Path());
    std::string error;
    EXPECT_EQ(assets.Load<Material>("m.json", error), nullptr) << c.json;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the message may continue after it.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

TEST_F(MaterialFile, MeshRendererReadsItsMaterialFromContent) {
  Write("materials/red.json", R"({ "colors": { "_Color": [1, 0, 0, 1] } })");
  engine::Assets assets(dir.Path());
  RenderTestScene world;
  MeshRenderer& renderer = world.scene.CreateObject("Box").AddComponent<MeshRenderer>();
  engine::ReadContext context(assets, "level.json");
  // The material's red and the renderer's own green are separate values; reading one must not
  // overwrite the other.
  engine::ReadFields(nlohmann::json::parse(R"({ "type": "MeshRenderer", "mesh": "Capsule",
      "material": { "asset": "materials/red.json" }, "color": [0, 1, 0, 1] })"),
                     renderer, context);
  // The streamed front() is evaluated only when the assertion fails, which is when the list has an
  // entry.
  ASSERT_TRUE(context.errors.empty()) << context.errors.front();
  EXPECT_EQ(renderer.mesh, engine::PrimitiveMesh::Capsule);
  ASSERT_NE(renderer.SharedMaterial(), nullptr);
  EXPECT_EQ(renderer.SharedMaterial()->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(renderer.color, glm::vec4(0, 1, 0, 1));
}

}  // namespace
