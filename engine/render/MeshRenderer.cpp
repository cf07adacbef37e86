/*
 * Decides which geometry and which material a mesh is drawn with. Material reads fall through a
 * chain: this renderer's own instance, then the shared material, then one static default.
 * GetMaterial makes the instance on demand, and setting a shared material destroys it, so a
 * reference kept from GetMaterial dangles after that call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/content/FieldVisitor.h"

namespace engine {

void MeshRenderer::Reflect(FieldVisitor& visitor) {
  visitor.Visit("mesh", mesh, PrimitiveMeshNames());
  visitor.Visit("material", material);
  visitor.Visit("color", color);
}

Material& MeshRenderer::GetMaterial() {
  if (!instance_) instance_ = std::make_unique<Material>(material ? *material : DefaultMaterial());
  return *instance_;
}

void MeshRenderer::SetSharedMaterial(AssetRef<Material> shared) {
  material = std::move(shared);
  instance_.reset();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<const Material> shared) {
  SetSharedMaterial(AssetRef<Material>(std::move(shared)));
}

void MeshRenderer::SetCustomMesh(std::shared_ptr<const MeshData> data) {
  customMesh_ = std::move(data);
  mesh = PrimitiveMesh::Custom;
}

const MeshData& MeshRenderer::Mesh() const {
  if (mesh == PrimitiveMesh::Custom) {
    // Content can say "Custom" without code giving a mesh; draw a box then.
    return customMesh_ ? *customMesh_ : MeshData::Primitive(PrimitiveMesh::Box);
  }
  return MeshData::Primitive(mesh);
}

const Material& MeshRenderer::RenderMaterial() const {
  if (instance_) return *instance_;
  if (material) return *material;
  return DefaultMaterial();
}

const Material& MeshRenderer::DefaultMaterial() {
  // Built on first use and shared by the renderers that have no material, hence const: GetMaterial
  // copies it before handing out something writable.
  static const Material defaultMaterial;
  return defaultMaterial;
}

}  // namespace engine
