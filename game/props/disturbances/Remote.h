#pragma once

#include "engine/content/Assets.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

class Emoji;

/// A television's remote in a dark room. Before the first frame it puts the
/// scene's directional light out and starts the television's flicker. A hand
/// (a collider named "Hand") entering its trigger puts the remote on
/// `remoteOnHand` and shows its beam. Every frame, held or not, the beam is
/// cast 2 units along the remote's back (-z); hitting the object named "TV"
/// switches the screen dark, stops the flicker and completes the level.
class Remote : public engine::Behaviour {
  RAGNAP_COMPONENT(Remote)

 public:
  /// How far the beam reaches, world units.
  static constexpr float kReach = 2.0f;
  /// Length of the beam drawn when it hits nothing, world units.
  static constexpr float kMissLength = 20.0f;

  /// Marker under the character's hand; the remote becomes its child when picked up.
  engine::Ref<engine::Transform> remoteOnHand;
  /// The television screen.
  engine::Ref<engine::MeshRenderer> meshRenderer;
  /// The switched-off screen.
  engine::AssetRef<engine::Material> dark;
  /// Holds the television's flickering light; deactivating it ends the flicker.
  engine::Ref<engine::SceneObject> light;
  engine::Ref<Emoji> emoji;
  /// The visible beam.
  engine::Ref<engine::LineRenderer> lineRenderer;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

  engine::Routine ScreenBlink();

 private:
  glm::vec4 RandomColor() const;
};

}  // namespace game
