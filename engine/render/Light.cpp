#include "engine/render/Light.h"

#include "engine/content/FieldVisitor.h"

namespace engine {

void Light::Reflect(FieldVisitor& visitor) {
  // "type" names the component itself in content files.
  visitor.Visit("lightType", type, {"Directional", "Point"});
  visitor.Visit("intensity", intensity);
  visitor.Visit("range", range);
  visitor.Visit("color", color);
  visitor.Visit("shadows", shadows);
}

}  // namespace engine
