#pragma once

#include <vector>

#include "engine/content/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game {

/// Three stage dots between the current and the next level's numbers: a
/// value of 1 to 3 fills that many dots. A value out of range re-applies the
/// last one; a lower value never empties dots filled before.
class ProgressStage : public engine::Behaviour {
  RAGNAP_COMPONENT(ProgressStage)

 public:
  void Reflect(engine::FieldVisitor& v) override;

  void SetProgressStageValue(int value);
  int GetProgressStageValue() const { return stageValue; }
  void SetProgressStageLevelCount(int currentLevelCount);

 private:
  engine::AssetRef<engine::Texture> filledStageSprite;
  std::vector<engine::Ref<engine::Image>> stages;
  engine::Ref<engine::TextLabel> currentLevelText;
  engine::Ref<engine::TextLabel> nextLevelText;
  int stageValue = 0;
};

}  // namespace game
