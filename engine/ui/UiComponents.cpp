/*
 * Adds the UI component types to the global TypeRegistry, one Register call per type; a new UI
 * component needs its own line in this list as well as its header.
 */
#include "engine/EngineComponents.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/ActivationCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace engine {

void RegisterUiComponents() {
  auto& registry = TypeRegistry::Global();
  registry.Register<Canvas>();
  registry.Register<UiRect>();
  registry.Register<FadeGroup>();
  registry.Register<TextLabel>();
  registry.Register<Image>();
  registry.Register<Slider>();
  registry.Register<Button>();
  registry.Register<ActivationCall>();
  registry.Register<RectMask>();
}

}  // namespace engine
