#include "game/props/goals/Animal.h"

#include "engine/content/FieldVisitor.h"
#include "engine/ui/Slider.h"
#include "game/character/Emoji.h"
#include "game/ui/UIHandler.h"

namespace game {

void Animal::Reflect(engine::FieldVisitor& v) {
  v.Visit("target", target, engine::kRequired);
  v.Visit("contactCount", contactCount);
  v.Visit("contactLimit", contactLimit);
  v.Visit("sleepBar", sleepBar, engine::kRequired);
  v.Visit("emoji", emoji);
  v.Visit("hittedBone", hittedBone);
}

// The face that wakes at the last hit is the target's own.
void Animal::UnmetNeeds(std::vector<std::string>& unmet) const {
  if (target) engine::NeedComponent<Emoji>(target->GetSceneObject(), "an Emoji on its target", unmet);
}

void Animal::Start() { emoji = target->GetSceneObject().GetComponent<Emoji>(); }

void Animal::OnContact(engine::SceneObject& bone) {
  if (hittedBone.Get() == &bone) return;
  contactCount += 1;
  sleepBar->SetValue(1.0f - static_cast<float>(contactCount) / static_cast<float>(contactLimit));
  if (contactCount >= contactLimit) {
    UIHandler::instance->OnLevelCompleted();
    emoji->WokeUp();
  }
  hittedBone = &bone;
}

}  // namespace game
