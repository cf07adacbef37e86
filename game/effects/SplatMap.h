#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/physics/RaycastHit.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {
class MeshRenderer;
class PhysicsWorld;
struct Ray;
}  // namespace engine

namespace game {

/// What the two snow painters share: the paint map, the snow surface's
/// material that shows it, the paint material and the latest hit, with the
/// set-up and the two-pass mark. The map is 1024 × 1024 texels of four 32-bit
/// floats; on a GPU that cannot render into those it falls back to half
/// floats and says so once per map in the log. A mark costs two full-map
/// passes and borrows the temporary from the engine's pool, so no texture or
/// heap memory is taken per frame.
class SplatMap {
 public:
  static constexpr int kSize = 1024;

  /// Before the first frame: the paint material from `shader` (its "_Color"
  /// red), then the snow material (the renderer's own instance; a null
  /// renderer logs `owner`: `missing`; the trails are not shown), then the map,
  /// given to the snow material as "_Splat". `owner` names the painter in the log.
  void SetUp(std::string_view owner, const std::string& shader, engine::MeshRenderer* snow,
             std::string_view missing);
  /// Casts `ray` with no distance limit against the default layers; on a hit,
  /// one mark at the hit's texture coordinate, whatever was hit.
  void PaintUnder(engine::PhysicsWorld& physics, const engine::Ray& ray, float strength, float size);

  engine::RenderTexture* Texture() const { return _splatMap.get(); }
  /// The surface renderer's own material instance (the renderer owns it).
  engine::Material* SnowMaterial() const { return _snowMaterial; }
  engine::Material* DrawMaterial() const { return _drawMaterial.get(); }
  const engine::RaycastHit& LastHit() const { return _hit; }

  /// The map for the painter named `owner` (for the fallback's log line).
  static std::unique_ptr<engine::RenderTexture> MakeMap(std::string_view owner);
  /// The paint material from `shader`, its "_Color" red.
  static std::unique_ptr<engine::Material> MakeDrawMaterial(const std::string& shader);
  /// One mark at texture coordinate `uv`: "_Coordinate", "_Strength" and
  /// "_Size" set in that order, the map copied into a temporary and drawn back
  /// through the paint material.
  static void Paint(engine::Material& draw, engine::RenderTexture& map, glm::vec2 uv, float strength, float size);

 private:
  std::unique_ptr<engine::RenderTexture> _splatMap;
  engine::Material* _snowMaterial = nullptr;
  std::unique_ptr<engine::Material> _drawMaterial;
  engine::RaycastHit _hit;
};

}  // namespace game
