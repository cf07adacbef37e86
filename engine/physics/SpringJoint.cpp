#include "engine/physics/SpringJoint.h"

#include "engine/content/FieldVisitor.h"

namespace engine {

void SpringJoint::Reflect(FieldVisitor& visitor) {
  Joint::Reflect(visitor);
  visitor.Visit("spring", spring_);
  visitor.Visit("damper", damper_);
  visitor.Visit("minDistance", minDistance_);
  visitor.Visit("maxDistance", maxDistance_);
  visitor.Visit("tolerance", tolerance_);
  visitor.Visit("verticalSpring", verticalSpring_);
  visitor.Visit("verticalDamper", verticalDamper_);
}

}  // namespace engine
