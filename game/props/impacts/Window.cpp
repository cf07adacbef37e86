#include "game/props/impacts/Window.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/Transform.h"
#include "game/character/Emoji.h"
#include "game/ui/UIHandler.h"

namespace game {

void Window::Reflect(engine::FieldVisitor& v) { v.Visit("emoji", emoji); }

void Window::OnContactEnter(const engine::Contact& /*contact*/) { StartRoutine(CheckAngle()); }

engine::Routine Window::CheckAngle() {
  // Euler angles read in [0, 360): a window swung past shut reads near 360.
  while (GetTransform().LocalEulerAngles().y > kShutAngle) co_await engine::EndOfFrame{};
  if (emoji) emoji->Slept();
  if (UIHandler::instance) UIHandler::instance->OnLevelCompleted();
}

}  // namespace game
