#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"

namespace game {

/// The HUD: level and coin labels and a settings panel that a button
/// collapses to a third of its height and expands again, each change a
/// 0.25 s size tween.
class GameUI : public engine::Behaviour {
  RAGNAP_COMPONENT(GameUI)

 public:
  /// Seconds of each collapse or expand.
  static constexpr float kToggleSeconds = 0.25f;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;

  /// The first click shrinks the panel to a third of its height, the second restores it.
  void ToggleSettingsButtonClick();
  void SetLevelCountText(const std::string& levelText);
  void SetCoinText(const std::string& coinText);

  bool SettingsToggle() const { return settingsToggle; }
  /// The panel's full size, taken before the first frame.
  glm::vec2 SettingsSizeDelta() const { return settingsSizeDelta; }

 private:
  engine::Ref<engine::TextLabel> levelCountText;
  engine::Ref<engine::TextLabel> coinCountText;
  engine::Ref<engine::UiRect> settingsHolder;
  bool settingsToggle = false;
  glm::vec2 settingsSizeDelta{0.0f};
};

}  // namespace game
