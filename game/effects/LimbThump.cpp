/*
 * Passes a bone's contact to its GrabFeedback, or drops it without one.
 */
#include "game/effects/LimbThump.h"

namespace game {

void LimbThump::OnContactEnter(const engine::Contact& contact) {
  if (GrabFeedback* owner = feedback.Get()) owner->OnBoneContact(contact);
}

}  // namespace game
