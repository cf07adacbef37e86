#include "engine/platform/Input.h"

namespace engine {

void Input::BeginFrame() {
  down_ = pendingDown_;
  up_ = pendingUp_;
  // A press released within the same frame is still held for that frame, so
  // code that polls "held" right after "down" sees one held frame.
  held_ = physicalHeld_ || down_;
  pendingDown_ = pendingUp_ = false;
  keysDown_ = pendingKeys_;
  pendingKeys_ = {};
}

void Input::Press(glm::vec2 position) {
  position_ = position;
  if (log_) log_->push_back({InputEvent::Type::Press, position});
  if (physicalHeld_) return;  // touch already down; a second press is not new
  physicalHeld_ = true;
  pendingDown_ = true;
}

void Input::Release(glm::vec2 position) {
  position_ = position;
  if (log_) log_->push_back({InputEvent::Type::Release, position});
  if (!physicalHeld_) return;
  physicalHeld_ = false;
  pendingUp_ = true;
}

}  // namespace engine
