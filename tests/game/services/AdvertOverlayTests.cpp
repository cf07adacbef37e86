/*
 * Runs the advert panel and the advert manager together in a small scene, stepping frames of a
 * quarter second. A show request goes to the manager, the overlay's Update opens the panel and
 * counts down, and the result reaches the callback in a frame after the one that caused it. The
 * order of updates matters, so one helper component runs before the overlay and another after it.
 * The manager is a single shared instance and is reset around each test.
 */
#include "game/services/AdvertOverlay.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/frame/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiActions.h"
#include "game/services/TQAdvertisementManager.h"
#include "tests/game/services/AdvertTestUnits.h"

namespace {

using game::AdvertFill;
using game::AdvertOverlay;
using game::TQAdvertisementManager;
using game::TQRewardedAdResult;

/// Runs a callback in its Update.
class Player : public engine::Behaviour {
  RAGNAP_COMPONENT(Player)

 public:
  std::function<void(int64_t frame)> onUpdate;
  void Update() override {
    // Passes the frame number, so a test can act in one exact frame and from a known place in the
    // update order.
    if (onUpdate) onUpdate(GetScene().GetTime().frameCount);
  }
};

/// A main scene's overlay: panel with countdown label and close button, and
/// the manager with the test units. 0.25 s frames keep the countdown exact.
class AdvertOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager and the UI actions outlive a single test, so both are cleared here and again in
    // TearDown. Register() has to follow Clear(), or its action would be wiped.
    ads().Reset();
    engine::UiActions::Clear();
    AdvertOverlay::Register();
    // Created before the main object so that it updates first. The other helper is added after the
    // overlay, on the same object, so it updates last. Changing this order would change what the
    // timing tests prove.
    early = &scene.CreateObject("Early").AddComponent<Player>();
    engine::SceneObject& main = scene.CreateObject("Main");
    engine::SceneObject& panelObject = scene.CreateObject("AdvertPanel");
    engine::SceneObject& label = scene.CreateObject("Countdown", &panelObject.GetTransform());
    engine::SceneObject& close = scene.CreateObject("Close", &panelObject.GetTransform());
    overlay = &main.AddComponent<AdvertOverlay>();
    overlay->panel = &panelObject;
    overlay->countdownText = &label.AddComponent<engine::TextLabel>();
    overlay->closeButton = &close;
    button = &close.AddComponent<engine::Button>();
    button->target = &main;
    // The button finds its action by these two names, so they must match what
    // AdvertOverlay::Register() has registered.
    button->component = "AdvertOverlay";
    button->method = "Close";
    player = &main.AddComponent<Player>();
    ads().init(kRewardedUnits, kBannerUnits, kInterstitialUnits);
    // Notes the frame beside each result, so that a test can tell a delivery in the same frame
    // from one in a later frame.
    ads().rewardedAdResultCallback = [this](TQRewardedAdResult r) {
      results.push_back(r);
      resultFrames.push_back(scene.GetTime().frameCount);
    };
  }
  void TearDown() override {
    ads().Reset();
    engine::UiActions::Clear();
  }
  static TQAdvertisementManager& ads() { return TQAdvertisementManager::Instance(); }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) loop.RunFrame(0.25f);
  }
  bool PanelShown() const { return overlay->panel->ActiveSelf(); }
  bool CloseShown() const { return overlay->closeButton->ActiveSelf(); }

  // Must be declared before the loop, which is constructed from it.
  engine::Scene scene;
  engine::FrameLoop loop{scene};
  AdvertOverlay* overlay = nullptr;
  Player* player = nullptr;  // updates after the overlay
  Player* early = nullptr;   // updates before it
  engine::Button* button = nullptr;
  std::vector<TQRewardedAdResult> results;
  std::vector<int64_t> resultFrames;
};

TEST_F(AdvertOverlayTest, PanelCountsDownThenOffersCloseAndTheResultComesNextFrame) {
  ads().SetFill(AdvertFill{});
  int64_t shownFrame = 0;
  player->onUpdate = [&](int64_t frame) {
    if (frame == 3) {
      ads().showRewardedVideo();
      shownFrame = frame;
    }
  };
  Frames(2);
  EXPECT_FALSE(PanelShown()) << "hidden before any advert";
  EXPECT_FALSE(CloseShown());
  Frames(1);  // frame 3: opened after the overlay's Update of this frame
  Frames(1);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(overlay->countdownText->Text(), "5");
  EXPECT_FALSE(CloseShown());
  EXPECT_FALSE(button->Click()) << "the close button is hidden during the countdown";
  // Frame 4 already counts, so frames 4 to 23 are 20 frames, and 20 x 0.25 s = 5 s, the default
  // countdown.
  Frames(19);  // 20 frames of 0.25 s since the frame after it opened
  EXPECT_TRUE(CloseShown());
  EXPECT_EQ(overlay->countdownText->Text(), "");
  // The click falls between two frames: the advert stops showing at once, but the result is held
  // back until a frame after the one noted below.
  ASSERT_TRUE(button->Click());
  EXPECT_FALSE(ads().IsShowing());
  EXPECT_TRUE(results.empty()) << "delivered in the frame of the close";
  const int64_t closedFrame = scene.GetTime().frameCount;
  Frames(3);
  EXPECT_FALSE(PanelShown());
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], TQRewardedAdResult::Finished);
  EXPECT_GT(resultFrames[0], closedFrame);
  EXPECT_GT(closedFrame, shownFrame);
}

/// The headless runner's simulated viewer, once per configured result.
class AdvertOverlayViewerTest : public AdvertOverlayTest, public ::testing::WithParamInterface<TQRewardedAdResult> {};

TEST_P(AdvertOverlayViewerTest, ResultArrivesInALaterFrameExactlyOnce) {
  AdvertFill fill;
  fill.autoClose = true;
  fill.rewardedResult = GetParam();
  ads().SetFill(fill);
  int64_t shownFrame = 0;
  player->onUpdate = [&](int64_t frame) {
    if (frame == 2) {
      shownFrame = frame;
      ads().showRewardedVideo();
    }
  };
  // 40 frames are 10 s, twice the default countdown, which leaves time for a second delivery to
  // show up if there were one.
  Frames(40);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], GetParam());
  EXPECT_GT(resultFrames[0], shownFrame);
  EXPECT_FALSE(PanelShown());
  EXPECT_FALSE(ads().IsShowing());
}

// The last argument names each test after its result, and such names may hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Results, AdvertOverlayViewerTest,
                         ::testing::Values(TQRewardedAdResult::Finished, TQRewardedAdResult::Skipped,
                                           TQRewardedAdResult::Failed),
                         [](const ::testing::TestParamInfo<TQRewardedAdResult>& p) { return std::string(game::RewardedResultName(p.param)); });

TEST_F(AdvertOverlayTest, FailureFromAnEarlierComponentStillWaitsForTheNextFrame) {
  AdvertFill fill;
  fill.rewardedResult = TQRewardedAdResult::Failed;
  ads().SetFill(fill);
  // The request comes before the overlay's Update of frame 2, which could therefore deliver in
  // that same frame. The result must still wait for frame 3.
  early->onUpdate = [&](int64_t frame) {
    if (frame == 2) ads().showRewardedVideo();
  };
  Frames(2);
  EXPECT_TRUE(results.empty()) << "delivered in the frame of the show";
  Frames(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(resultFrames[0], 3);
}

TEST_F(AdvertOverlayTest, ShownWithoutAnyReferencesItStillKeepsTime) {
  overlay->panel = nullptr;
  overlay->countdownText = nullptr;
  overlay->closeButton = nullptr;
  AdvertFill fill;
  fill.autoClose = true;
  fill.countdownSeconds = 1.0f;
  ads().SetFill(fill);
  ads().showInterstitial();
  // The request is made between frames, so the first frame counts in full: three make 0.75 s,
  // short of the 1 s countdown, and the fourth reaches it and closes the advert.
  Frames(3);
  EXPECT_TRUE(ads().IsShowing());
  Frames(1);
  EXPECT_FALSE(ads().IsShowing());
}

}  // namespace
