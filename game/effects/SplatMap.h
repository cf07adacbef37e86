#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace game {

/// What the two snow painters share: the paint map, the paint material and
/// the two-pass mark. The map is 1024 × 1024 texels of four 32-bit floats;
/// on a GPU that cannot render into those it falls back to half floats and
/// says so once per map in the log. A mark costs two full-map passes and
/// borrows the temporary from the engine's pool, so no texture or heap memory
/// is taken per frame.
class SplatMap {
 public:
  static constexpr int kSize = 1024;

  /// The map for the painter named `owner` (for the fallback's log line).
  static std::unique_ptr<engine::RenderTexture> MakeMap(std::string_view owner);
  /// The paint material from `shader`, its "_Color" red.
  static std::unique_ptr<engine::Material> MakeDrawMaterial(const std::string& shader);
  /// One mark at texture coordinate `uv`: "_Coordinate", "_Strength" and
  /// "_Size" set in that order, the map copied into a temporary and drawn back
  /// through the paint material.
  static void Paint(engine::Material& draw, engine::RenderTexture& map, glm::vec2 uv, float strength, float size);
};

}  // namespace game
