#include "game/effects/SplatMap.h"

#include <glm/vec4.hpp>

#include "engine/platform/Log.h"

namespace game {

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
  engine::RenderTexture::Blit(&map, temp);
  engine::RenderTexture::Blit(temp, &map, &draw);
  engine::RenderTexture::ReleaseTemporary(temp);
}

}  // namespace game
