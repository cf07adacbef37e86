#pragma once

#include "engine/render/RenderTexture.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

class Material;
class RenderTexture;
struct MeshData;
struct Texture;
struct UiDrawList;

/// One light as the shaders see it, in world space.
struct LightData {
  bool directional = true;
  /// Directional: the way the light travels. Point: unused.
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  glm::vec3 position{0.0f};
  /// Colour times intensity.
  glm::vec3 color{1.0f};
  float range = 10.0f;
  bool castsShadows = false;
};

/// One mesh to draw with one material.
struct MeshDraw {
  const MeshData* mesh = nullptr;
  const Material* material = nullptr;
  glm::mat4 model{1.0f};
  /// Multiplied into the material's "_Color".
  glm::vec4 tint{1.0f};
  /// World-space bounds of the mesh (shadow fitting).
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
};

/// Camera-facing strips and quads built on the CPU (lines, particles), drawn
/// unlit and alpha-blended after the meshes.
struct ColoredVertex {
  glm::vec3 position;
  glm::vec4 color;
};

/// Everything a backend needs to draw one frame of the 3D scene.
struct RenderFrame {
  /// Bodies that darken what is around and under them (the lit shader's
  /// contact shadow): at most this many, fixed so a frame allocates nothing.
  static constexpr int kMaxOccluders = 16;

  glm::ivec2 viewportSize{1080, 1920};
  /// The bottom of the backdrop; `skyColor` is its top (a vertical gradient
  /// behind everything). A sky alpha of 0 clears flat to `clearColor`.
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 skyColor{0.0f};
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 cameraPosition{0.0f};
  /// Ambient colour times ambient intensity.
  glm::vec3 ambient{0.0f};
  /// Every active light, directional ones first; the GLES shaders use the
  /// first eight. Only lights[0] may cast shadows.
  std::vector<LightData> lights;
  std::vector<MeshDraw> meshes;
  /// Triangles, three vertices each.
  std::vector<ColoredVertex> effectTriangles;
  /// Spheres (xyz centre, w radius, world space) standing for the small
  /// opaque meshes: the first `occluderCount` are used.
  std::array<glm::vec4, kMaxOccluders> occluders{};
  /// The index in `meshes` of the draw each occluder stands for: a convex
  /// mesh is never darkened by its own sphere, so its draw can skip it.
  std::array<int, kMaxOccluders> occluderMesh{};
  int occluderCount = 0;
};

/// An immediate-mode texture drawn over everything, in window pixels.
struct GuiTextureDraw {
  glm::vec4 rect{0.0f};  // x, y, w, h; origin top left
  const Texture* texture = nullptr;
  const RenderTexture* renderTexture = nullptr;
  glm::vec4 tint{1.0f};
  /// False: the texels replace what is below, alpha and all (a data map seen as it is).
  bool alphaBlend = true;
};

/// Where the Renderer's drawing goes. The null backend keeps nothing on the
/// GPU and draws nothing; the GLES backend draws with OpenGL ES 3.0 into the
/// current context's default framebuffer.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  /// False for the null backend (tests check properties, not pixels).
  virtual bool DrawsPixels() const = 0;
  virtual void DrawScene(const RenderFrame& frame) = 0;
  /// The UI list over the scene: world-space items first (through
  /// `viewProjection`, depth tested against the scene), then screen-space
  /// items scaled from the list's reference size to the viewport; each group
  /// back to front in list order.
  virtual void DrawUi(const UiDrawList& list, const glm::mat4& viewProjection, glm::ivec2 viewportSize) = 0;
  virtual void DrawGuiTextures(const std::vector<GuiTextureDraw>& draws, glm::ivec2 viewportSize) = 0;
  /// See RenderTexture::Blit; exactly one of the sources is set.
  virtual void Blit(const Texture* texture, const RenderTexture* source, RenderTexture& destination,
                    const Material* material) = 0;
  virtual bool ReadRenderTexture(const RenderTexture& texture, std::vector<float>& rgba) = 0;
  /// The default framebuffer, RGBA8, rows from the top. False if it cannot.
  [[nodiscard]] virtual bool ReadFramebuffer(glm::ivec2 size, std::vector<uint8_t>& rgba, std::string& error) = 0;
  /// Whether render textures of `format` can be drawn into.
  virtual bool SupportsRenderTextureFormat(RenderTexture::Format /*format*/) const { return true; }
  /// A render texture is going away: free its GPU copy.
  virtual void ReleaseRenderTexture(RenderTexture& texture) = 0;
  /// A folder of the game's own data where the backend may keep what spares
  /// the next start work (built shader programs). Nothing by default.
  virtual void KeepProgramsIn(const std::filesystem::path& /*folder*/) {}
};

}  // namespace engine
