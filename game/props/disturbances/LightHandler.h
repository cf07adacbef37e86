#pragma once

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

namespace game {

class Emoji;

/// A lamp left on in a dark room. Before the first frame it puts the scene's
/// directional light out and dims the ambient light to 0.25 (GameManager
/// restores both when it prepares the next level). A bone touching the lamp
/// switches its own light and bulb off and completes the level; every bone
/// touch repeats this.
class LightHandler : public engine::Behaviour {
  RAGNAP_COMPONENT(LightHandler)

 public:
  static constexpr float kDimAmbient = 0.25f;

  /// The scene's main light, taken from GameManager before the first frame.
  engine::Ref<engine::Light> directionalLight;
  /// The lamp's own light.
  engine::Ref<engine::Light> pointLight;
  /// The glowing bulb: the lamp's own mesh renderer, taken before the first frame.
  engine::Ref<engine::MeshRenderer> lightMeshRenderer;
  engine::Ref<Emoji> emoji;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void OnContactEnter(const engine::Contact& contact) override;
};

}  // namespace game
