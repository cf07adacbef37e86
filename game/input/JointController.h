#pragma once

#include <limits>

#include <glm/vec3.hpp>

#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "game/character/Emoji.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

/// The player's hand. A press while the play button is fully shown starts the
/// stage; once the stage runs, a press that hits a movable body grabs it with
/// a spring on an invisible kinematic anchor, which follows the finger in a
/// horizontal plane `height` above where the body was grabbed.
class JointController : public engine::Behaviour {
  RAGNAP_COMPONENT(JointController)

 public:
  /// Layers the grab ray may hit.
  int layerMask = engine::kAllLayers;
  float spring = 50.0f;
  float damper = 5.0f;
  /// Linear and angular drag of the grabbed body while it is held.
  float drag = 10.0f;
  float angularDrag = 5.0f;
  /// The drag spring's stiffness and damping along world up (negative: the
  /// same as `spring` and `damper`). Soft upward and stiff across the floor,
  /// the held part keeps up with the finger and still hangs by its weight
  /// down to what lies on the floor.
  float verticalSpring = -1.0f;
  float verticalDamper = -1.0f;
  /// Slack of the drag spring before it pulls, world units.
  float distance = 0.2f;
  /// The hardest the drag spring pulls, newtons (infinite: no limit). A
  /// stiff spring keeps the held part under the finger; this keeps a far
  /// pull on a pinned or heavy sleeper from tearing his joints.
  float maxPull = std::numeric_limits<float>::infinity();
  /// World units above the grabbed body's starting height; 0.6 from every
  /// level preparation, raised near a goal.
  float height = 0.2f;
  /// The stage runs: presses grab and outcomes count.
  bool ready = false;
  /// Appended to the next drag anchor's name.
  int springCount = 1;

  /// The floor the drag target is kept over: the inside of the room's
  /// walls (their faces at x +-1.85, z -3.05 and 2.7) less 0.25, the
  /// spring's slack and a bone's girth, so the finger never presses a body
  /// into a wall (the rest of the sleeper piled behind it opened his
  /// joints). A finger near the top of the screen, or a mouse carried out of
  /// the window, would otherwise set the target metres away, and the spring
  /// would fling the body (and tear the ragdoll's joints) toward it.
  static constexpr float kPlayAreaMinX = -1.6f;
  static constexpr float kPlayAreaMaxX = 1.6f;
  static constexpr float kPlayAreaMinZ = -2.8f;
  static constexpr float kPlayAreaMaxZ = 2.45f;

  void Reflect(engine::FieldVisitor& v) override;
  void Update() override;

  /// Lets go of the dragged body now, even while the finger stays down (a
  /// prop that tips the scene under the player). The body gets its own drag
  /// back at once; the drag routine goes on following the finger with nothing
  /// attached until the real release. Nothing happens when nothing is held.
  void ReleaseDrag();

  engine::SpringJoint* DragSpring() const { return springJoint.Get(); }
  engine::RigidBody* GrabbedRigidbody() const { return grabbedRigidbody.Get(); }
  Emoji* CurrentEmoji() const { return emoji.Get(); }

 private:
  void Press();
  /// Press() without starting the stage: the grab a press asks for now.
  void Grab();
  bool PressIsOnButton() const;
  engine::Camera* FindCamera() const;
  void SetSpringJoint(const engine::RaycastHit& hit);
  engine::Routine DragObject();
  void CloseTutorial();
  glm::vec3 ScreenToWorldPoint() const;

  engine::Ref<engine::SpringJoint> springJoint;
  /// Ends the after-release watch early; nothing in the game sets it.
  bool moveFinished = false;
  engine::Ref<engine::RigidBody> grabbedRigidbody;
  glm::vec3 startPos{0.0f};
  engine::Ref<Emoji> emoji;
  // The held body's own drag, noted at the grab, for ReleaseDrag.
  float heldDrag_ = 0.0f;
  float heldAngularDrag_ = 0.0f;
  /// The last press hid the bubble without grabbing anything.
  bool bubbleHiddenByEmptyPress = false;
  /// A press made while the play card was fading out after the stage start,
  /// still held: it grabs the moment the stage accepts input, so a player
  /// who reaches for the sleeper right after "Tap to play" is not ignored.
  bool pressWhileStarting_ = false;
};

}  // namespace game
