#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/content/Assets.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/scene/Component.h"

namespace engine {

/// Draws a mesh (a built-in shape, or one given by code) with a material at
/// its object's transform. Disabled or on an inactive object it is not drawn.
class MeshRenderer final : public Component {
  RAGNAP_COMPONENT(MeshRenderer)

 public:
  PrimitiveMesh mesh = PrimitiveMesh::Box;
  /// The shared material from content; none: the default lit material.
  AssetRef<Material> material;
  /// Multiplied into the material's "_Color" (a quick colour for a plain shape).
  glm::vec4 color{1.0f};

  void Reflect(FieldVisitor& visitor) override;

  /// This renderer's own copy of its material, made from the shared one on
  /// the first call; changes to it touch no other renderer.
  Material& GetMaterial();
  /// The shared material (null when none is set), whatever the instance holds.
  const Material* SharedMaterial() const { return material.Get(); }
  /// Swaps the shared material and drops this renderer's instance.
  void SetSharedMaterial(AssetRef<Material> shared);
  void SetSharedMaterial(std::shared_ptr<const Material> shared);
  bool HasInstance() const { return instance_ != nullptr; }

  /// Code-made geometry; sets `mesh` to Custom.
  void SetCustomMesh(std::shared_ptr<const MeshData> data);
  /// What is drawn: the custom mesh or the built-in shape.
  const MeshData& Mesh() const;
  /// What is drawn with: the instance, else the shared material, else the default.
  const Material& RenderMaterial() const;

  /// The built-in material used when none is set: "shaders/lit", white.
  static const Material& DefaultMaterial();

 private:
  std::unique_ptr<Material> instance_;
  std::shared_ptr<const MeshData> customMesh_;
};

}  // namespace engine
