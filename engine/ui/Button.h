#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// A control whose click calls a named operation of a component: the scene
/// wiring, e.g. target = the "Main" object, component = "GameManager",
/// method = "NextLevel". Operations are registered in UiActions.
///
/// A press reaches a button (see UiSystem) when its object is active, the
/// button enabled and interactable, and every enabled FadeGroup on it and its
/// ancestors is interactable and blocks raycasts.
class Button final : public Component {
  RAGNAP_COMPONENT(Button)
 public:
  void Reflect(FieldVisitor& visitor) override;

  /// Whether a click would be accepted now (the gating above).
  bool IsInteractable() const;
  /// Invokes the operation when IsInteractable(). Returns whether it ran. An
  /// unreachable target, a missing component or an unregistered operation
  /// logs one warning line naming the button and does nothing.
  bool Click();

  /// The sound every button plays when its operation ran (a content sound
  /// name, see Audio); empty, the default: none.
  static void SetPressSound(std::string_view name);

  bool Interactable() const { return interactable; }
  void SetInteractable(bool value) { interactable = value; }

  bool interactable = true;
  Ref<SceneObject> target;
  /// Type name of the component on `target` to call (its first of that type).
  std::string component;
  std::string method;
};

}  // namespace engine
