/*
 * Gates a click on the button's own state and on the FadeGroup chain above it, then hands the
 * wired operation to UiActions. One press sound is shared by all buttons and plays only when the
 * operation ran.
 */
#include "engine/ui/Button.h"

#include "engine/audio/Audio.h"
#include "engine/content/FieldVisitor.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/UiActions.h"

namespace engine {

void Button::Reflect(FieldVisitor& visitor) {
  visitor.Visit("interactable", interactable);
  visitor.Visit("target", target);
  visitor.Visit("component", component);
  visitor.Visit("method", method);
}

bool Button::IsInteractable() const {
  const SceneObject& self = GetSceneObject();
  return interactable && Enabled() && !IsDestroyed() && self.ActiveInHierarchy() &&
         FadeGroup::ChainAllowsInteraction(self);
}

namespace {

// Built on first use, so a name can be set before any button exists.
std::string& PressSoundName() {
  static std::string name;
  return name;
}

}  // namespace

bool Button::Click() {
  if (!IsInteractable()) return false;
  // Once Invoke returns, Click reads only the local result and the shared sound name, none of the
  // button's fields.
  const bool ran = UiActions::Invoke(target.Get(), component, method, "Button " + UiActions::PathOf(GetSceneObject()));
  // After the operation, so a sound switch turned on is heard confirming it.
  if (ran && !PressSoundName().empty()) Audio::Current().Play(PressSoundName());
  return ran;
}

void Button::SetPressSound(std::string_view name) { PressSoundName() = name; }

}  // namespace engine
