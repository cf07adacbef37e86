#include "engine/ui/Button.h"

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

bool Button::Click() {
  if (!IsInteractable()) return false;
  return UiActions::Invoke(target.Get(), component, method, "Button " + UiActions::PathOf(GetSceneObject()));
}

}  // namespace engine
