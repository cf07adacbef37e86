#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;
class SceneObject;
class Transform;

/// A stored object tree (a level, the character, a prop), as its JSON file.
/// Instantiating builds a fresh copy each time; nested templates are read
/// through the same asset cache.
struct TemplateAsset {
  static constexpr std::string_view kAssetKind = "Template";
  std::string path;
  nlohmann::json root;
};

template <>
struct AssetLoader<TemplateAsset> {
  static std::shared_ptr<TemplateAsset> Load(Assets& assets, const std::string& path, std::string& error);
};

/// What went wrong while building; the tree is built anyway, with the faulty
/// parts left at their defaults, so the game keeps running.
struct BuildReport {
  std::vector<std::string> errors;
  /// The copy holds values its components cannot run with (Component::
  /// CheckValues): it was destroyed before waking, and the caller should
  /// treat it as not made.
  bool refused = false;
  bool Ok() const { return errors.empty(); }
};

/// Builds a copy of `asset` under `parent` (null: a scene root), then wakes it
/// (Awake depth first, parents first). Errors go to `report` and, when no
/// report is given, to the log. A copy holding values its components cannot
/// run with (Component::CheckValues) is refused: each is an error, and the
/// copy is destroyed before anything of it wakes (`report->refused`).
SceneObject& Instantiate(Scene& scene, Assets& assets, const TemplateAsset& asset, Transform* parent = nullptr,
                         BuildReport* report = nullptr);

/// The same, with the copy's root placed at a world `position` and `rotation`
/// before it wakes (so Awake and OnEnable already see it there).
SceneObject& Instantiate(Scene& scene, Assets& assets, const TemplateAsset& asset, const glm::vec3& position,
                         const glm::quat& rotation, Transform* parent = nullptr, BuildReport* report = nullptr);

/// A copy source content names either as an object of its own tree (copied
/// with Clone) or as a stored template (copied with Instantiate).
using ObjectOrTemplate = RefOrAsset<Transform, AssetRef<TemplateAsset>>;

/// The fields marked `Required` that `root`'s subtree (inactive parts too)
/// leaves unset, one message each, read as "file: object path: Type.field:
/// ...", the object path starting at `root`'s own name; then each component's
/// unmet needs (Component::UnmetNeeds), read as "file: object path: Type: ...".
std::vector<std::string> MissingRequired(SceneObject& root, const std::string& file);

/// Builds a copy of `asset` to be played whole (a level): Instantiate, except
/// that when a field its components require is unset, the copy is destroyed
/// before anything in it wakes (no Awake, no routine, nothing drawn) and null
/// is returned, with the messages of MissingRequired in `missing`.
SceneObject* InstantiatePlayable(Scene& scene, Assets& assets, const TemplateAsset& asset,
                                 std::vector<std::string>& missing, Transform* parent = nullptr,
                                 BuildReport* report = nullptr);

/// Copies `source` and its subtree under `parent` (null: a scene root), with
/// the same local pose, then wakes the copy like a template copy. Every
/// reflected field is copied; references inside the copy that pointed into the
/// source subtree point into the copy, references to anything outside stay as
/// they were; assets are shared. Parts being destroyed are left out.
/// Components are made by type name, so their types must be registered.
SceneObject& Clone(SceneObject& source, Transform* parent = nullptr);
/// A copy placed at a world `position` and `rotation` before it wakes.
SceneObject& Clone(SceneObject& source, const glm::vec3& position, const glm::quat& rotation,
                   Transform* parent = nullptr);

/// The node keys a template object may carry, for the checker's messages.
const std::vector<std::string>& TemplateNodeKeys();

}  // namespace engine
