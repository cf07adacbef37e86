#include "engine/ui/RectMask.h"

namespace engine {

void RectMask::Reflect(FieldVisitor& /*visitor*/) {}

}  // namespace engine
