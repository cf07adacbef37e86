#include "game/shop/Dresser.h"

#include <string>
#include <string_view>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "game/character/PoseHandler.h"
#include "game/core/GameManager.h"
#include "game/shop/Cosmetics.h"

namespace game {

namespace {

// The sleeper's bones under the pyjama top and under the trousers; each
// bone's body is drawn by its child named "Mesh".
constexpr std::string_view kTopBones[] = {"Spine", "UpperArm.R", "UpperArm.L", "LowerArm.R", "LowerArm.L"};
constexpr std::string_view kPantsBones[] = {"Hips", "UpperLeg.R", "UpperLeg.L", "LowerLeg.R", "LowerLeg.L"};

template <class F>
void ForEachNamed(engine::SceneObject& root, std::string_view name, F&& f) {
  root.VisitSubtree(true, [&](const engine::SceneObject& o) {
    if (o.Name() == name) f(const_cast<engine::SceneObject&>(o));
    return true;
  });
}

bool Among(std::string_view name, const std::string_view* begin, const std::string_view* end) {
  for (const std::string_view* n = begin; n != end; ++n) {
    if (*n == name) return true;
  }
  return false;
}

std::string NameOf(const CosmeticCatalogue& catalogue, int index) {
  const CosmeticItem* item = catalogue.At(index);
  return item ? item->id : "default";
}

}  // namespace

void Dresser::Awake() { instance = this; }

void Dresser::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void Dresser::Start() {
  if (GameManager::instance) {
    if (engine::SceneObject* level = GameManager::instance->CurrentScenePrefab()) Dress(*level);
  }
}

void Dresser::Update() {
  // A new instance, even at a freed one's address: the old Ref reads empty.
  engine::SceneObject* level = GameManager::instance ? GameManager::instance->CurrentScenePrefab() : nullptr;
  if (level && level != level_.Get()) Dress(*level);
}

void Dresser::Redress() {
  if (engine::SceneObject* level = level_.Get()) Dress(*level);
}

void Dresser::Paint(engine::SceneObject& root, const glm::vec4& colour) {
  for (engine::MeshRenderer* renderer : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    painted_.emplace_back(renderer, renderer->color);
    renderer->color = colour;
  }
}

void Dresser::Dress(engine::SceneObject& level) {
  if (level_.Get() == &level) {
    // The same level again: back to its own colours before the new look.
    for (auto& [renderer, colour] : painted_) {
      if (renderer) renderer->color = colour;
    }
  }
  painted_.clear();
  level_ = &level;
  ++dressed_;
  engine::SettingsStore* store = GetScene().Settings();
  if (!store) return;
  const CosmeticCatalogue& catalogue = CosmeticCatalogue::Current();
  const Wardrobe wardrobe(catalogue, *store);
  const int pyjamas = wardrobe.Worn(CosmeticKind::Pyjamas);
  const int hat = wardrobe.Worn(CosmeticKind::Hat);
  const int bedding = wardrobe.Worn(CosmeticKind::Bedding);

  for (PoseHandler* sleeper : level.GetComponentsInChildren<PoseHandler>(true)) {
    engine::SceneObject& character = sleeper->GetSceneObject();
    if (const CosmeticItem* item = catalogue.At(pyjamas)) {
      ForEachNamed(character, "Mesh", [&](engine::SceneObject& mesh) {
        const engine::Transform* bone = mesh.GetTransform().Parent();
        if (!bone) return;
        const std::string& name = bone->GetSceneObject().Name();
        if (Among(name, std::begin(kTopBones), std::end(kTopBones))) Paint(mesh, item->primary);
        if (Among(name, std::begin(kPantsBones), std::end(kPantsBones))) Paint(mesh, item->secondary);
      });
    }
    if (const CosmeticItem* item = catalogue.At(hat)) {
      ForEachNamed(character, "Nightcap", [&](engine::SceneObject& o) { Paint(o, item->primary); });
      ForEachNamed(character, "Pompom", [&](engine::SceneObject& o) { Paint(o, item->secondary); });
    }
  }
  if (const CosmeticItem* item = catalogue.At(bedding)) {
    ForEachNamed(level, "Pillow", [&](engine::SceneObject& o) { Paint(o, item->primary); });
    ForEachNamed(level, "Blanket", [&](engine::SceneObject& o) { Paint(o, item->secondary); });
  }
  if (pyjamas >= 0 || hat >= 0 || bedding >= 0) {
    engine::Log::Debug("Wearing: pyjamas " + NameOf(catalogue, pyjamas) + ", hat " + NameOf(catalogue, hat) +
                       ", bedding " + NameOf(catalogue, bedding));
  }
}

}  // namespace game
