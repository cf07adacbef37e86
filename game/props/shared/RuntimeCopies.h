#pragma once

#include <glm/vec3.hpp>

#include "engine/content/Template.h"

namespace engine {
class Scene;
class SceneObject;
struct TemplateAsset;
class Transform;
}  // namespace engine

namespace game {

/// Where the objects a level makes while it runs go. Copies are kept inside
/// the level instance (under the prop that made them, or under the
/// character's root), so they are removed with it when the next level is
/// prepared. The few effect copies that must outlive the object they come
/// from are left at the scene root instead (the balloon's and the doll's
/// bursts, the broken jail's last dust); they remove themselves after
/// `kRootEffectSeconds`, so nothing of a level lingers into the next one.
namespace RuntimeCopies {

/// Seconds a scene-root effect copy lives: long enough for a burst to play
/// out, as long as a bottle's pieces.
inline constexpr float kRootEffectSeconds = 2.0f;

/// Copies `source` (a template object kept in the level, usually inactive)
/// at world `position` with no rotation, puts the copy under `parent` keeping
/// its world pose, and activates it.
engine::SceneObject& CopyInside(engine::Transform& source, const glm::vec3& position, engine::Transform& parent);
/// The same copy left at the scene root, destroyed `kRootEffectSeconds` later.
engine::SceneObject& CopyAtSceneRoot(engine::Transform& source, const glm::vec3& position);
/// An effect built from a template asset at world `position` with no
/// rotation, left at the scene root and destroyed `kRootEffectSeconds` later.
engine::SceneObject& InstantiateAtSceneRoot(engine::Scene& scene, const engine::TemplateAsset& effect,
                                            const glm::vec3& position);

/// An effect content names either way (an object kept in the level, or a
/// template asset), copied at world `position` with no rotation, left at the
/// scene root and destroyed `kRootEffectSeconds` later. Null when neither is
/// set (or a template is named in a scene without assets).
engine::SceneObject* CopyEffectAtSceneRoot(engine::Scene& scene, const engine::ObjectOrTemplate& effect,
                                           const glm::vec3& position);

/// Pours `count` copies of `drop`, each at `spawnPoint`'s world position plus
/// an x and then a z offset drawn from [-spread, spread] (both ends
/// included), under `parent`. A count of 0 or less pours nothing (and needs
/// neither template nor point); otherwise false when either is missing.
bool Scatter(engine::Transform* drop, int count, const engine::Transform* spawnPoint, float spread,
             engine::Transform& parent);

/// A uniform draw from [low, high], both ends included (a fixed seed, so
/// headless runs repeat).
float RandomRange(float low, float high);
/// Restarts RandomRange's stream from its fixed seed. Every game run does so
/// as it starts, so a run draws the same whatever ran before it in the process.
void SeedRandom();

}  // namespace RuntimeCopies
}  // namespace game
