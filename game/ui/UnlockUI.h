#pragma once

#include "engine/content/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace game {

/// An item-unlock meter: the item's picture fills by the progress (0..1, or
/// a percentage above 1) in 0.1 s, a label reads "% " and the whole percent,
/// and within 1 % of full it counts as unlocked and shows its text.
class UnlockUI : public engine::Behaviour {
  RAGNAP_COMPONENT(UnlockUI)

 public:
  static constexpr float kFillSeconds = 0.1f;

  void Reflect(engine::FieldVisitor& v) override;

  void UnlockShine();
  /// Both the picture and its background show it.
  void SetUnlockItemIcon(const engine::AssetRef<engine::Texture>& itemIconSprite);
  /// Below 0 re-applies the stored progress.
  void SetUnlockItemProgressValue(float value);
  float GetUnlockItemProgressValue() const { return progressValue; }

 private:
  engine::Ref<engine::UiRect> shineHolder;
  engine::Ref<engine::Image> itemBackgroundIcon;
  engine::Ref<engine::Image> itemIcon;
  engine::Ref<engine::TextLabel> unlockPercentageText;
  engine::Ref<engine::Transform> unlockedTextHolder;
  float progressValue = 0.0f;
};

}  // namespace game
