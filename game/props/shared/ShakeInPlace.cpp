#include "game/props/shared/ShakeInPlace.h"

#include "engine/audio/SoundLoop.h"
#include "engine/platform/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FadeGroup.h"
#include "game/ui/UIHandler.h"

namespace game {
namespace {

/// A result panel is up: the level has ended, and what still shakes (a
/// clock never silenced on a lost level) keeps quiet over it.
bool OutcomeShown() {
  const UIHandler* ui = UIHandler::instance;
  if (!ui) return false;
  auto shown = [](const engine::FadeGroup* panel) { return panel && panel->GetSceneObject().ActiveSelf(); };
  return shown(ui->stageCompleted.Get()) || shown(ui->stageFailed.Get());
}

}  // namespace

engine::Routine ShakeInPlace::Run(engine::Transform& prop, const bool& shaking, const glm::vec3& startPos,
                                  float amplitude, Space space, std::string_view sound, float volume) {
  // Held in the routine's frame: destroying the routine stops the noise.
  engine::SoundLoop noise;
  if (!sound.empty() && shaking) noise.Start(sound, volume);
  while (shaking) {
    if (OutcomeShown()) noise.Stop();
    const glm::vec3 jittered = startPos + glm::vec3(engine::Random::Range(-amplitude, amplitude), 0.0f, 0.0f);
    if (space == Space::World) {
      prop.SetPosition(jittered);
    } else {
      prop.SetLocalPosition(jittered);
    }
    co_await engine::EndOfFrame{};
  }
}

}  // namespace game
