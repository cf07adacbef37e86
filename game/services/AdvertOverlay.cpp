#include "game/services/AdvertOverlay.h"

#include <cassert>
#include <cmath>
#include <string>

#include "engine/content/FieldVisitor.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiActions.h"
#include "game/services/TQAdvertisementManager.h"

namespace game {

void AdvertOverlay::Reflect(engine::FieldVisitor& v) {
  v.Visit("panel", panel);
  v.Visit("countdownText", countdownText);
  v.Visit("closeButton", closeButton);
  v.Visit("background", background);
  v.Visit("titleText", titleText);
  v.Visit("interstitialColor", interstitialColor);
  v.Visit("rewardedColor", rewardedColor);
  v.Visit("interstitialTitle", interstitialTitle);
  v.Visit("rewardedTitle", rewardedTitle);
}

void AdvertOverlay::Start() {
  // The overlay would stop its own clock if it lived inside the panel it hides.
  assert(!panel || !GetTransform().IsChildOf(panel->GetTransform()));
  Show();
}

void AdvertOverlay::Update() {
  // Time advances before Show, so the panel and countdown reflect this frame rather than the last.
  TQAdvertisementManager::Instance().Update(GetScene().GetTime().deltaTime);
  Show();
}

void AdvertOverlay::Close() {
  TQAdvertisementManager::Instance().Close();
  Show();
}

void AdvertOverlay::Show() {
  const TQAdvertisementManager& manager = TQAdvertisementManager::Instance();
  const bool open = manager.IsShowing();
  if (panel && panel->ActiveSelf() != open) panel->SetActive(open);
  if (countdownText) {
    const int seconds = static_cast<int>(std::ceil(manager.SecondsLeft()));
    countdownText->SetText(open && seconds > 0 ? std::to_string(seconds) : std::string());
  }
  if (open) {
    const bool rewarded = manager.ShowingFormat() == AdvertFormat::Rewarded;
    if (background) background->SetColor(rewarded ? rewardedColor : interstitialColor);
    const std::string& title = rewarded ? rewardedTitle : interstitialTitle;
    if (titleText && !title.empty() && titleText->Text() != title) titleText->SetText(title);
  }
  const bool closable = manager.CloseButtonShown();
  if (closeButton && closeButton->ActiveSelf() != closable) closeButton->SetActive(closable);
}

void AdvertOverlay::Register() {
  engine::TypeRegistry::Global().Register<AdvertOverlay>();
  engine::UiActions::Register<AdvertOverlay>("Close", &AdvertOverlay::Close);
}

}  // namespace game
