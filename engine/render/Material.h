#pragma once

#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Assets.h"

namespace engine {

struct Texture;
class RenderTexture;

/// A shader and its named properties. Loaded as a shared, read-only asset
/// from a JSON file, and copied into a per-renderer instance as soon as game
/// code asks to change one (see MeshRenderer::GetMaterial).
///
/// File form (every key optional):
///   { "shader": "shaders/lit", "colors": { "_Color": [1, 0.8, 0.6, 1] },
///     "floats": { "_Glossiness": 0.2 }, "vectors": { "_Wind": [0, 1, 0, 0] },
///     "textures": { "_MainTex": "sprites/road.png" }, "keywords": ["_EMISSION"],
///     "mainTextureOffset": [0, 0.5], "transparent": false }
/// The shader path names two content files, path + ".vert" and path + ".frag";
/// each enabled keyword becomes a `#define` in both.
class Material {
 public:
  static constexpr std::string_view kAssetKind = "Material";
  static constexpr const char* kDefaultShader = "shaders/lit";

  Material();
  explicit Material(std::string shader);

  const std::string& Shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  /// Colours are linear RGBA 0..1. "_Color" is white unless set.
  void SetColor(const std::string& name, glm::vec4 value) { colors_[name] = value; }
  /// Unset: white for "_Color", transparent black otherwise.
  glm::vec4 GetColor(const std::string& name) const;
  bool HasColor(const std::string& name) const { return colors_.count(name) > 0; }
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  /// Unset: 0.
  float GetFloat(const std::string& name) const;
  void SetVector(const std::string& name, glm::vec4 value) { vectors_[name] = value; }
  glm::vec4 GetVector(const std::string& name) const;

  /// A texture property holds either a content texture or a render texture;
  /// setting one clears the other. Null clears the property.
  void SetTexture(const std::string& name, const Texture* texture);
  void SetTexture(const std::string& name, RenderTexture* texture);
  /// Keeps a loaded texture alive with the material (content files use this).
  void SetTexture(const std::string& name, std::shared_ptr<const Texture> texture);
  const Texture* GetTexture(const std::string& name) const;
  RenderTexture* GetRenderTexture(const std::string& name) const;

  void EnableKeyword(const std::string& keyword);
  void DisableKeyword(const std::string& keyword);
  bool IsKeywordEnabled(const std::string& keyword) const;
  /// Sorted, without duplicates.
  const std::vector<std::string>& Keywords() const { return keywords_; }

  /// UV offset of "_MainTex", in texture widths (scrolling roads and belts).
  glm::vec2 MainTextureOffset() const { return mainTextureOffset_; }
  void SetMainTextureOffset(glm::vec2 offset) { mainTextureOffset_ = offset; }
  glm::vec2 mainTextureScale{1.0f};

  /// Drawn after the opaque objects with alpha blending, no depth writes.
  /// A "_Color" (times the renderer's colour) with alpha below 1 blends too.
  bool transparent = false;

  struct TextureSlot {
    const Texture* texture = nullptr;
    RenderTexture* renderTexture = nullptr;
    std::shared_ptr<const Texture> owned;
  };
  const std::map<std::string, glm::vec4>& Colors() const { return colors_; }
  const std::map<std::string, float>& Floats() const { return floats_; }
  const std::map<std::string, glm::vec4>& Vectors() const { return vectors_; }
  const std::map<std::string, TextureSlot>& Textures() const { return textures_; }

 private:
  std::string shader_;
  std::map<std::string, glm::vec4> colors_;
  std::map<std::string, float> floats_;
  std::map<std::string, glm::vec4> vectors_;
  std::map<std::string, TextureSlot> textures_;
  std::vector<std::string> keywords_;
  glm::vec2 mainTextureOffset_{0.0f};
};

template <>
struct AssetLoader<Material> {
  /// Null with `error` naming the file and key ("materials/red.json: Material:
  /// colors._Color: expected 3 or 4 numbers"); whoever holds the field then
  /// draws with the default material.
  static std::shared_ptr<Material> Load(Assets& assets, const std::string& path, std::string& error);
};

}  // namespace engine
