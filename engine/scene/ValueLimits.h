#pragma once

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

/// What content may give the physics. Bullet takes any float and turns a
/// huge or zero one into infinities and then NaN a few steps later, so
/// values far outside any level (a room is a few units across, its bones
/// centimetres) are refused where they are read or built.
struct ValueLimits {
  /// Positions and offsets, in units (UI objects: canvas pixels).
  static constexpr float kMaxPosition = 100000.0f;
  /// Collider sizes and radii, in units.
  static constexpr float kMaxSize = 10000.0f;
  /// The world scale of an object with a body or a collider, each axis.
  static constexpr float kMinScale = 0.0001f;
  static constexpr float kMaxScale = 10000.0f;
  /// A body's mass, and its drags.
  static constexpr float kMaxMass = 1000000.0f;

  /// A double that stays finite as a float (1e39 does not).
  static bool FiniteAsFloat(double v) { return std::isfinite(v) && std::fabs(v) <= FLT_MAX; }

  static std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
  }

  /// `v` must be in (0, max], or [0, max] when `zeroAllowed`.
  static void Size(std::vector<Component::ValueProblem>& problems, const char* field, float v, float max,
                   bool zeroAllowed = false) {
    const bool ok = std::isfinite(v) && (zeroAllowed ? v >= 0.0f : v > 0.0f) && v <= max;
    if (!ok) {
      problems.push_back({field, std::string("must be ") + (zeroAllowed ? "0 or more" : "more than 0") +
                                     " and at most " + Number(max) + ", got " + Number(v)});
    }
  }
  template <int N>
  static void Size(std::vector<Component::ValueProblem>& problems, const char* field, const glm::vec<N, float>& v,
                   float max) {
    for (int i = 0; i < N; ++i) {
      if (std::isfinite(v[i]) && v[i] > 0.0f && v[i] <= max) continue;
      problems.push_back({field, "each must be more than 0 and at most " + Number(max) + ", got " + Text(v)});
      return;
    }
  }
  /// Every axis of `v` within [-max, max].
  static void Offset(std::vector<Component::ValueProblem>& problems, const char* field, const glm::vec3& v,
                     float max = kMaxPosition) {
    for (int i = 0; i < 3; ++i) {
      if (std::isfinite(v[i]) && std::fabs(v[i]) <= max) continue;
      problems.push_back({field, "each must be within +-" + Number(max) + ", got " + Text(v)});
      return;
    }
  }
  /// The world scale of a component's object, which sizes its body or shape.
  static void BodyScale(std::vector<Component::ValueProblem>& problems, const Component& component) {
    const glm::vec3 scale = component.GetTransform().LossyScale();
    for (int i = 0; i < 3; ++i) {
      if (std::isfinite(scale[i]) && scale[i] >= kMinScale && scale[i] <= kMaxScale) continue;
      problems.push_back({"scale", "the object's scale in the world (its own times its parents') must be " +
                                       Number(kMinScale) + " to " + Number(kMaxScale) +
                                       " on every axis for a body or a collider, got " + Text(scale)});
      return;
    }
  }

  template <int N>
  static std::string Text(const glm::vec<N, float>& v) {
    std::string text = "[";
    for (int i = 0; i < N; ++i) text += (i ? ", " : "") + Number(v[i]);
    return text + "]";
  }
};

}  // namespace engine
