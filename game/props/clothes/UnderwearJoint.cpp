#include "game/props/clothes/UnderwearJoint.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/props/clothes/Drawer.h"
#include "game/props/clothes/Underwear.h"

namespace game {

void UnderwearJoint::Reflect(engine::FieldVisitor& v) { v.Visit("joint", joint); }

void UnderwearJoint::RemoveJoint() {
  // A joint already removed (or broken, which removes it) is skipped.
  if (joint && !joint->IsDestroyed()) GetScene().Destroy(*joint);
}

void UnderwearJoint::OnTriggerEnter(engine::Collider& other) {
  const engine::SceneObject& entering = other.GetSceneObject();
  if (entering.CompareTag("DropZone")) RemoveJoint();
  if (!entering.CompareTag("Drawer")) return;
  RemoveJoint();
  Underwear* item = GetSceneObject().GetComponentInParent<Underwear>();
  if (!item) return;
  item->grounded = true;
  if (!item->other || !item->other->grounded) return;
  Drawer* drawer = entering.GetComponent<Drawer>();
  if (!drawer) return;
  drawer->Close();
  item->Check();
}

}  // namespace game
