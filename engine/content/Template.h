#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Assets.h"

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
  bool Ok() const { return errors.empty(); }
};

/// Builds a copy of `asset` under `parent` (null: a scene root), then wakes it
/// (Awake depth first, parents first). Errors go to `report` and, when no
/// report is given, to the log.
SceneObject& Instantiate(Scene& scene, Assets& assets, const TemplateAsset& asset, Transform* parent = nullptr,
                         BuildReport* report = nullptr);

/// Copies `source` and its subtree under `parent`, with the same local pose.
/// References inside the copy that pointed into the source subtree point into
/// the copy; references to anything outside stay as they were.
SceneObject& Clone(SceneObject& source, Transform* parent, Assets& assets);
/// The same, for game code: a copy reads no files (assets are shared with the
/// source), so the scene's own Assets, or none, will do.
SceneObject& Clone(SceneObject& source, Transform* parent = nullptr);

/// The node keys a template object may carry, for the checker's messages.
const std::vector<std::string>& TemplateNodeKeys();

}  // namespace engine
