#include "game/props/shared/RuntimeCopies.h"

#include <cstdint>
#include <random>

#include "engine/content/Template.h"
#include "engine/platform/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace game::RuntimeCopies {

namespace {
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};
constexpr uint32_t kSeed = 20261224u;

// Restarted by every game run (SeedRandom): a stream that lived on from one
// run to the next would pour a level's drops elsewhere after other levels
// had poured in the same process. A stream of its own, so that the drops
// fall where they did whatever the jitter and flicker draw.
engine::RandomStream<std::mt19937>& CopiesStream() {
  static engine::RandomStream<std::mt19937> stream(kSeed);
  return stream;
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

engine::SceneObject* CopyEffectAtSceneRoot(engine::Scene& scene, const engine::ObjectOrTemplate& effect,
                                           const glm::vec3& position) {
  if (effect.object) return &CopyAtSceneRoot(*effect.object, position);
  if (effect.asset && scene.GetAssets()) return &InstantiateAtSceneRoot(scene, *effect.asset, position);
  return nullptr;
}

void SeedRandom() { CopiesStream().Seed(kSeed); }

float RandomRange(float low, float high) {
  // Not Range(low, high): a reversed range (a negative spread) mirrors the
  // draw here instead of pinning it to `low`.
  return low + (high - low) * CopiesStream().Value();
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
