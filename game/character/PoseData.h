#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/ValueLimits.h"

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

  using ValueProblem = engine::Component::ValueProblem;
  /// Bones are put where the pose says before the physics takes them: a
  /// position no level comes near would reach it as NaN.
  void CheckValues(std::vector<ValueProblem>& problems) const {
    for (size_t i = 0; i < data.size(); ++i) {
      const std::string at = "data[" + std::to_string(i) + "].";
      engine::ValueLimits::Offset(problems, (at + "jointPosition").c_str(), data[i].jointPosition);
      engine::ValueLimits::Offset(problems, (at + "jointEulerAngles").c_str(), data[i].jointEulerAngles);
    }
  }
};

}  // namespace game
