#include "game/props/receivers/Hammer.h"

#include "engine/content/FieldVisitor.h"
#include "game/props/shared/HandSnap.h"

namespace game {

void Hammer::Reflect(engine::FieldVisitor& v) {
  v.Visit("lHand", lHand);
  v.Visit("lHandReferancePoint", lHandReferancePoint);
  v.Visit("rHand", rHand);
  v.Visit("rHandReferancePoint", rHandReferancePoint);
  v.Visit("dustReferancePoint", dustReferancePoint);
}

void Hammer::OnTriggerEnter(engine::Collider& other) {
  HandSnap::Grab(HandSnap::Kind::LocalPose, GetTransform(), other,
                 {{rHand, rHandReferancePoint}, {lHand, lHandReferancePoint}}, grabbed);
}

}  // namespace game
