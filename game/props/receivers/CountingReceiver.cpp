#include "game/props/receivers/CountingReceiver.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"

namespace game {

bool CountingReceiver::FirstArrival(const engine::SceneObject& item) {
  const bool seen = std::any_of(arrived_.begin(), arrived_.end(),
                                [&](const engine::Ref<engine::SceneObject>& r) { return r.Get() == &item; });
  if (seen) return false;
  // Forget destroyed items so the list holds only live ones.
  std::erase_if(arrived_, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
  arrived_.emplace_back(const_cast<engine::SceneObject*>(&item));
  ++counted_;
  return true;
}

void CountingReceiver::SetUpBar(engine::Slider* bar, float maximum, float value) {
  if (!bar) return;
  bar->SetMaxValue(maximum);
  bar->SetValue(value);
}

void CountingReceiver::ShowOnBar(engine::Slider* bar, float value) {
  if (bar) bar->SetValue(value);
}

}  // namespace game
