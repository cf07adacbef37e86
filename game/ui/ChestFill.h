#pragma once

#include <vector>

#include "engine/content/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace game {

/// A three-stage chest bar: a value of 1 to 3 fills the bar to a third per
/// stage (0.99 at three, a 0.1 s fill tween), marks the stages done and the
/// next one current. A value out of range re-applies the stored one.
class ChestFill : public engine::Behaviour {
  RAGNAP_COMPONENT(ChestFill)

 public:
  /// Fill amount per stage.
  static constexpr float kStageFill = 0.33f;
  static constexpr float kFillSeconds = 0.1f;

  void Reflect(engine::FieldVisitor& v) override;

  void ChestFillShine();
  void SetChestFillRewardIcon(const engine::AssetRef<engine::Texture>& rewardIconSprite);
  void SetChestFillProgressValue(int value);
  int GetChestFillProgressValue() const { return progressValue; }
  /// Starts a new chest once the full one has paid out: the bar back to
  /// nothing, every stage not yet done and the first one current. (Setting a
  /// lower stage count leaves later stages marked done, so an opened chest
  /// would otherwise show its old stages around the new one.)
  void EmptyChest();

 private:
  engine::Ref<engine::Image> rewardIcon;
  engine::Ref<engine::UiRect> shineHolder;
  engine::Ref<engine::Image> progressSlider;
  engine::AssetRef<engine::Texture> stageDoneSprite;
  engine::AssetRef<engine::Texture> currentStageSprite;
  /// Stages not yet done, once a chest has been emptied.
  engine::AssetRef<engine::Texture> uncompletedStageSprite;
  std::vector<engine::Ref<engine::Image>> stages;
  int progressValue = 0;
};

}  // namespace game
