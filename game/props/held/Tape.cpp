#include "game/props/held/Tape.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "game/character/Emoji.h"
#include "game/props/shared/HandSnap.h"
#include "game/ui/UIHandler.h"

namespace game {

void Tape::Reflect(engine::FieldVisitor& v) {
  v.Visit("lHand", lHand);
  v.Visit("lHandReferancePoint", lHandReferancePoint);
  v.Visit("rHand", rHand);
  v.Visit("rHandReferancePoint", rHandReferancePoint);
  v.Visit("particle", particle);
  v.Visit("emoji", emoji);
  v.Visit("crossTape", crossTape);
}

void Tape::OnTriggerEnter(engine::Collider& other) {
  HandSnap::Grab(HandSnap::Kind::LocalPose, GetTransform(), other,
                 {{rHand, rHandReferancePoint}, {lHand, lHandReferancePoint}}, grabbed);
  if (other.GetSceneObject().Name() == "Hole" && grabbed) Finish();
}

void Tape::Finish() {
  if (!crossTape) return;
  crossTape->SetActive(true);
  if (!particle) return;
  particle->SetActive(false);
  UIHandler::instance->OnLevelCompleted();
  if (emoji) emoji->Slept();
}

}  // namespace game
