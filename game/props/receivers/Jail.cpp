#include "game/props/receivers/Jail.h"

#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "game/props/receivers/CountingReceiver.h"
#include "game/props/receivers/Hammer.h"
#include "game/props/shared/HandSnap.h"
#include "game/props/shared/RuntimeCopies.h"
#include "game/ui/UIHandler.h"

namespace game {

void Jail::Reflect(engine::FieldVisitor& v) {
  v.Visit("amount", amount);
  v.Visit("shatteredWall", shatteredWall);
  v.Visit("hammer", hammer);
  v.Visit("slider", slider);
  v.Visit("dust", dust);
}

void Jail::Start() { CountingReceiver::SetUpBar(slider.Get(), static_cast<float>(amount), static_cast<float>(amount)); }

void Jail::OnTriggerEnter(engine::Collider& other) {
  // The hammer's own collider only: one on a child of the hammer is not a hit.
  if (!HandSnap::IsColliderOf(other, hammer)) return;
  amount -= 1;
  Hammer* struck = hammer->GetSceneObject().GetComponent<Hammer>();
  CountingReceiver::ShowOnBar(slider.Get(), static_cast<float>(amount));
  if (!struck || !struck->dustReferancePoint || !dust) return;
  const glm::vec3 at = struck->dustReferancePoint->Position();
  RuntimeCopies::CopyInside(dust->GetTransform(), at, GetTransform());
  if (amount > 0) return;
  if (!shatteredWall) return;
  shatteredWall->SetActive(true);
  GetSceneObject().SetActive(false);
  // The copy just made went dark with the wall; this one shows.
  engine::SceneObject& last = RuntimeCopies::CopyAtSceneRoot(dust->GetTransform(), at);
  last.GetTransform().SetLocalScale(glm::vec3(2.0f));
  UIHandler::instance->OnLevelCompleted();
}

}  // namespace game
