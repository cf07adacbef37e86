/*
 * Builds up paint marks in a texture that the snow material displays. SetUp makes the paint
 * material and the map and binds the map to the snow; PaintUnder then turns a ray hit into a
 * texture coordinate, and Paint draws one mark there. Marks add to what the map already holds,
 * since each one redraws the map from a copy of itself.
 */
#include "game/effects/SplatMap.h"

#include <glm/vec4.hpp>

#include <limits>

#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Ray.h"

namespace game {

void SplatMap::SetUp(std::string_view owner, const std::string& shader, engine::MeshRenderer* snow,
                     std::string_view missing) {
  _drawMaterial = MakeDrawMaterial(shader);
  if (snow) {
    _snowMaterial = &snow->GetMaterial();
  } else {
    engine::Log::Warning(std::string(owner) + ": " + std::string(missing) + "; the trails are not shown");
  }
  _splatMap = MakeMap(owner);
  // The material gets a raw pointer, while this object keeps ownership of the map.
  if (_snowMaterial) _snowMaterial->SetTexture("_Splat", _splatMap.get());
}

void SplatMap::PaintUnder(engine::PhysicsWorld& physics, const engine::Ray& ray, float strength, float size) {
  if (!_splatMap || !_drawMaterial) return;
  // A miss returns before Paint, so the map is left unchanged.
  if (!physics.Raycast(ray, std::numeric_limits<float>::infinity(), engine::kDefaultRaycastLayers, _hit)) return;
  Paint(*_drawMaterial, *_splatMap, _hit.textureCoord, strength, size);
}

std::unique_ptr<engine::RenderTexture> SplatMap::MakeMap(std::string_view owner) {
  using Format = engine::RenderTexture::Format;
  Format format = Format::RGBA32F;
  if (!engine::RenderTexture::SupportsFormat(format)) {
    format = Format::RGBA16F;
    engine::Log::Warning(std::string(owner) +
                         ": ARGB float render textures are not supported here; the paint map uses RGBA16F (half floats)");
  }
  return std::make_unique<engine::RenderTexture>(kSize, kSize, format);
}

std::unique_ptr<engine::Material> SplatMap::MakeDrawMaterial(const std::string& shader) {
  auto material = std::make_unique<engine::Material>(shader);
  material->SetColor("_Color", glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  return material;
}

void SplatMap::Paint(engine::Material& draw, engine::RenderTexture& map, glm::vec2 uv, float strength, float size) {
  // Short property names stay in the strings' own storage: no allocation.
  draw.SetVector("_Coordinate", glm::vec4(uv.x, uv.y, 0.0f, 0.0f));
  draw.SetFloat("_Strength", strength);
  draw.SetFloat("_Size", size);
  engine::RenderTexture* temp = engine::RenderTexture::GetTemporary(map.Width(), map.Height(), map.GetFormat());
  // OpenGL ES leaves reading a texture while rendering into it undefined, so the earlier marks are
  // copied out first and the paint pass reads them from the temporary.
  engine::RenderTexture::Blit(&map, temp);
  engine::RenderTexture::Blit(temp, &map, &draw);
  engine::RenderTexture::ReleaseTemporary(temp);
}

}  // namespace game
