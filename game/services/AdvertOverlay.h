#pragma once

#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {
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
