#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <string>

#include <glm/vec4.hpp>

namespace engine {
class Image;
class TextLabel;
}  // namespace engine

namespace game {

/// The full-screen advert panel over the game, and the advert manager's clock:
/// every frame it advances TQAdvertisementManager by the frame time (so the
/// countdown runs in game time and rewarded results arrive here, on the main
/// thread, in a later frame), then shows the open advert: `panel` active while
/// one is open, `countdownText` with the whole seconds left, `closeButton`
/// active once the countdown has run out. The scene wires the close button to
/// "AdvertOverlay.Close". Every reference is optional: without them it only
/// keeps the manager's time. One per main scene.
class AdvertOverlay : public engine::Behaviour {
  RAGNAP_COMPONENT(AdvertOverlay)

 public:
  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::TextLabel> countdownText;
  engine::Ref<engine::SceneObject> closeButton;
  /// What sets a rewarded advert apart from an interstitial, so the player
  /// knows which one they are watching and what it gives: the panel's
  /// background colour and the title, one pair per format. Optional; an empty
  /// title leaves the label as the scene wrote it.
  engine::Ref<engine::Image> background;
  engine::Ref<engine::TextLabel> titleText;
  glm::vec4 interstitialColor{0.12f, 0.1f, 0.18f, 0.96f};
  glm::vec4 rewardedColor{0.1f, 0.3f, 0.22f, 0.96f};
  std::string interstitialTitle;
  std::string rewardedTitle;

  void Reflect(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  /// The close button: closes the open advert (see TQAdvertisementManager::Close).
  void Close();

  /// Registers the component type and its "Close" operation; call at start-up
  /// beside the other game registrations.
  static void Register();

 private:
  void Show();
};

}  // namespace game
