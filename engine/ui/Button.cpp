#include "engine/ui/Button.h"

#include "engine/content/FieldVisitor.h"
#include "engine/platform/Log.h"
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
std::string PathOf(const SceneObject& object) {
  std::string path = object.Name();
  for (const Transform* t = object.GetTransform().Parent(); t; t = t->Parent()) {
    path = t->GetSceneObject().Name() + "/" + path;
  }
  return path;
}
}  // namespace

bool Button::Click() {
  if (!IsInteractable()) return false;
  const std::string where = "Button " + PathOf(GetSceneObject()) + ": ";
  SceneObject* targetObject = target.Get();
  if (!targetObject) {
    Log::Warning(where + "target: not set or destroyed; click ignored");
    return false;
  }
  Component* receiver = nullptr;
  for (const auto& c : targetObject->Components()) {
    if (c->TypeName() == component) {
      receiver = c.get();
      break;
    }
  }
  if (!receiver) {
    Log::Warning(where + "component: no " + component + " on " + PathOf(*targetObject) + "; click ignored");
    return false;
  }
  const UiActions::Action* action = UiActions::Find(component, method);
  if (!action) {
    Log::Warning(where + "method: no operation " + component + "." + method + " is registered; click ignored");
    return false;
  }
  (*action)(*receiver);
  return true;
}

}  // namespace engine
