/*
 * Forwards each OnEnable to UiActions::Invoke with the wired target, component and method, passing
 * the object's path so that a warning names its source.
 */
#include "engine/ui/ActivationCall.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/UiActions.h"

namespace engine {

void ActivationCall::Reflect(FieldVisitor& visitor) {
  visitor.Visit("target", target);
  visitor.Visit("component", component);
  visitor.Visit("method", method);
}

void ActivationCall::OnEnable() {
  UiActions::Invoke(target.Get(), component, method, "ActivationCall " + UiActions::PathOf(GetSceneObject()));
}

}  // namespace engine
