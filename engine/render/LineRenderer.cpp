/*
 * Edits a polyline's points by index and count, and passes its fields to a visitor under their
 * content names.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cassert>

#include "engine/content/FieldVisitor.h"

namespace engine {

void LineRenderer::Reflect(FieldVisitor& visitor) {
  visitor.Visit("positions", positions);
  visitor.Visit("width", width);
  visitor.Visit("color", color);
}

void LineRenderer::SetPositionCount(int count) {
  count = std::max(count, 0);
  // Copied before the resize because growing may reallocate the points: going from 2 to 4 repeats
  // the second point twice.
  const glm::vec3 fill = positions.empty() ? glm::vec3(0.0f) : positions.back();
  positions.resize(static_cast<size_t>(count), fill);
}

void LineRenderer::SetPosition(int index, glm::vec3 position) {
  assert(index >= 0 && index < PositionCount());
  // Repeats the assert's test because NDEBUG builds drop asserts; a bad index then changes
  // nothing.
  if (index >= 0 && index < PositionCount()) positions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  assert(index >= 0 && index < PositionCount());
  return index >= 0 && index < PositionCount() ? positions[static_cast<size_t>(index)] : glm::vec3(0.0f);
}

}  // namespace engine
