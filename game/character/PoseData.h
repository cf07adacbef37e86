#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/FieldVisitor.h"

namespace game {

/// A stored start pose: world positions and rotations of named bones, shared
/// read-only by every character that uses it (content/poses/*.json). World
/// space, so a pose fits a character standing where it was captured.
struct PoseData : engine::Reflectable {
  static constexpr std::string_view kAssetKind = "PoseData";

  /// One posed bone.
  struct Data : engine::Reflectable {
    /// Exact name of the bone's scene object.
    std::string jointName;
    /// World position.
    glm::vec3 jointPosition{0.0f};
    /// World rotation, Euler degrees in the engine's convention (Z, X, then Y).
    glm::vec3 jointEulerAngles{0.0f};

    void Reflect(engine::FieldVisitor& v) override {
      v.Visit("jointName", jointName);
      v.Visit("jointPosition", jointPosition);
      v.Visit("jointEulerAngles", jointEulerAngles);
    }
  };

  /// Applied in array order; captures write parents before their children.
  std::vector<Data> data;

  void Reflect(engine::FieldVisitor& v) override { v.Visit("data", data); }
};

}  // namespace game
