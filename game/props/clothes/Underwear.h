#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace game {

class Drawer;
class Emoji;

/// One item of a pair of clothes carried to a drawer. A hand entering the
/// item's trigger snaps it to that hand's marker (world pose) and hangs it
/// from the hand through the item's own ragdoll joint; it is not re-parented.
/// Reaching a "Drawer"-tagged collider (held or not) or touching the
/// "Ground" marks it done; when both items are done the drawer shuts, the
/// sleeper sleeps and the level completes.
class Underwear : public engine::Behaviour {
  RAGNAP_COMPONENT(Underwear)

 public:
  /// The other item of the pair (each points at the other).
  engine::Ref<Underwear> other;
  /// Done: in the drawer or on the ground.
  bool grounded = false;
  engine::Ref<engine::Transform> rHand;
  engine::Ref<engine::Transform> rHandReferancePoint;
  engine::Ref<engine::Transform> lHand;
  engine::Ref<engine::Transform> lHandReferancePoint;
  /// Shown inside the drawer once the item is in it.
  engine::Ref<engine::SceneObject> objectInDrawer;
  /// The item's own visual, hidden once it is in the drawer.
  engine::Ref<engine::SceneObject> mesh;
  engine::Ref<Emoji> emoji;
  /// Shut on completion.
  engine::Ref<Drawer> drawer;

  void Reflect(engine::FieldVisitor& v) override;
  void OnTriggerEnter(engine::Collider& collider) override;
  void OnContactEnter(const engine::Contact& contact) override;

  /// Marks this item done; completes the level if its twin is done too.
  void Check();
  bool Grabed() const { return grabed; }

 private:
  void Grab(engine::Transform& hand, engine::Transform& referancePoint);

  /// Hangs from a hand; never cleared.
  bool grabed = false;
};

}  // namespace game
