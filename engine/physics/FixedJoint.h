#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// Holds the two bodies (or the body and the world) in their relative pose
/// at connect time.
class FixedJoint final : public Joint {
  RAGNAP_COMPONENT(FixedJoint)
};

}  // namespace engine
