#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

/// Calls a named operation (see UiActions) each time its object becomes
/// active and enabled, including the first time: scene wiring for "when this
/// appears, do that" (a button that fades itself in whenever a panel shows).
/// Same target/component/method form as Button.
class ActivationCall final : public Component {
  RAGNAP_COMPONENT(ActivationCall)
 public:
  void Reflect(FieldVisitor& visitor) override;
  void OnEnable() override;

  Ref<SceneObject> target;
  std::string component;
  std::string method;
};

}  // namespace engine
