#include "game/props/shared/Countdown.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/Scene.h"
#include "engine/ui/TextLabel.h"
#include "game/input/JointController.h"

namespace game {

std::string Countdown::Text(float seconds) {
  const long long milliseconds = std::llround(static_cast<double>(seconds) * 1000.0);
  const long long wholeSeconds = milliseconds > 0 ? milliseconds / 1000 : 0;
  const int secondsPart = static_cast<int>(wholeSeconds % 60);
  const int minutesPart = static_cast<int>((wholeSeconds / 60) % 60);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", minutesPart, secondsPart);
  return text;
}

engine::Routine Countdown::Run(float& time, const engine::Ref<engine::TextLabel>& label,
                               const engine::Ref<JointController>& joints, std::function<void()> atZero) {
  for (bool firstPass = true;; firstPass = false) {
    if (!firstPass && label) label->SetText(Text(time));
    if (!(time > 0.0f)) {
      if (atZero) atZero();
      co_return;
    }
    if (joints && joints->ready) time -= 1.0f;
    co_await engine::WaitSeconds{1.0f};
  }
}

JointController* Countdown::FindDragController(engine::Scene& scene) {
  return scene.FindObjectOfType<JointController>();
}

}  // namespace game
