/*
 * Enters the concrete physics components in the global type registry, one Register call for each
 * type.
 */
#include "engine/EngineComponents.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"

namespace engine {

void RegisterPhysicsComponents() {
  auto& registry = TypeRegistry::Global();
  // The bases are not registered: Collider has a pure virtual GetShape and Joint a protected
  // constructor, so neither can be created on its own.
  registry.Register<RigidBody>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<PlaneCollider>();
  registry.Register<SpringJoint>();
  registry.Register<FixedJoint>();
  registry.Register<RagdollJoint>();
}

}  // namespace engine
