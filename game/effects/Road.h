#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

/// Scrolls its own material's main texture along v at `speed` texture units
/// per second (negative: the other way), so a still road looks driven on.
/// The offset grows without wrapping.
class Road : public engine::Behaviour {
  RAGNAP_COMPONENT(Road)

 public:
  float speed = 0.0f;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  engine::MeshRenderer* Renderer() const { return meshRenderer.Get(); }

 private:
  engine::Ref<engine::MeshRenderer> meshRenderer;
};

}  // namespace game
