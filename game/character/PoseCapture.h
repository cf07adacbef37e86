#pragma once

#include <string>

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace game {

struct PoseData;

/// The bones of `character` as a start pose: every body PoseDataCreator
/// lists (the creator on the character or pointing at it, else the
/// character's own subtree), parents first, with world position and Euler
/// angles. The character is taken as it stands; let it settle first by
/// running frames if wanted.
PoseData CapturePoseData(engine::Scene& scene, engine::SceneObject& character);

/// Writes that pose as a PoseData file (content/poses/*.json form) to
/// `outPath`, through a temporary file renamed into place. False with
/// `error` set ("path: reason") when nothing could be written or the
/// character has no bones.
[[nodiscard]] bool CapturePose(engine::Scene& scene, engine::SceneObject& character, const std::string& outPath,
                 std::string& error);

}  // namespace game
