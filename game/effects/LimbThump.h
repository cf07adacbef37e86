#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/effects/GrabFeedback.h"

namespace game {

/// Put on each bone of a character by its GrabFeedback at the start: hands
/// the bone's contacts to it. No frame work of its own.
class LimbThump : public engine::Component {
  RAGNAP_COMPONENT(LimbThump)

 public:
  engine::Ref<GrabFeedback> feedback;

  void OnContactEnter(const engine::Contact& contact) override;
};

}  // namespace game
