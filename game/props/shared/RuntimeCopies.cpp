#include "game/props/shared/RuntimeCopies.h"

#include <cstdint>
#include <random>

#include "engine/content/Template.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace game::RuntimeCopies {

namespace {
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
constexpr uint32_t kSeed = 20261224u;

// Restarted by every game run (SeedRandom): a stream that lived on from one
// run to the next would pour a level's drops elsewhere after other levels
// had poured in the same process.
std::mt19937& Generator() {
  static std::mt19937 generator(kSeed);
  return generator;
}

engine::SceneObject& CopyAtRoot(engine::Transform& source, const glm::vec3& position) {
  engine::SceneObject& copy = engine::Clone(source.GetSceneObject(), position, kNoRotation, nullptr);
  return copy;
}
}  // namespace

engine::SceneObject& CopyInside(engine::Transform& source, const glm::vec3& position, engine::Transform& parent) {
  engine::SceneObject& copy = CopyAtRoot(source, position);
  copy.GetTransform().SetParent(&parent, true);
  // Templates are kept inactive in the level so that they do nothing there.
  copy.SetActive(true);
  return copy;
}

engine::SceneObject& CopyAtSceneRoot(engine::Transform& source, const glm::vec3& position) {
  engine::SceneObject& copy = CopyAtRoot(source, position);
  copy.SetActive(true);
  copy.GetScene().Destroy(copy, kRootEffectSeconds);
  return copy;
}

engine::SceneObject& InstantiateAtSceneRoot(engine::Scene& scene, const engine::TemplateAsset& effect,
                                            const glm::vec3& position) {
  engine::SceneObject& copy = engine::Instantiate(scene, *scene.GetAssets(), effect, position, kNoRotation);
  scene.Destroy(copy, kRootEffectSeconds);
  return copy;
}

void SeedRandom() { Generator().seed(kSeed); }

float RandomRange(float low, float high) {
  // Integer draws include both ends; a float distribution would leave out `high`.
  const uint32_t draw = Generator()();
  const float unit = static_cast<float>(static_cast<double>(draw) / static_cast<double>(std::mt19937::max()));
  return low + (high - low) * unit;
}

bool Scatter(engine::Transform* drop, int count, const engine::Transform* spawnPoint, float spread,
             engine::Transform& parent) {
  for (int i = 0; i < count; ++i) {
    if (!drop || !spawnPoint) return false;
    const float x = RandomRange(-spread, spread);
    const float z = RandomRange(-spread, spread);
    CopyInside(*drop, spawnPoint->Position() + glm::vec3(x, 0.0f, z), parent);
  }
  return true;
}

}  // namespace game::RuntimeCopies
