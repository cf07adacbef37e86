/*
 * Checks how pointer and key calls become per-frame state. Press, Move, Release and PressKey are
 * fed between frames, and BeginFrame turns what has arrived into what the getters report. Down, up
 * and key presses last one frame, while the held state and the position carry over. The last test
 * records such calls and feeds them to a second Input, which must report the same frames.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/platform/Input.h"

namespace {

TEST(Input, PressMoveAndReleaseAcrossFrames) {
  engine::Input input;
  input.Press({10, 20});
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_TRUE(input.GetPointer());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(10, 20));
  input.Move({30, 40});
  input.BeginFrame();
  EXPECT_FALSE(input.GetPointerDown());
  EXPECT_TRUE(input.GetPointer());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(30, 40));
  input.Release({30, 40});
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerUp());
  EXPECT_FALSE(input.GetPointer());
  input.BeginFrame();
  EXPECT_FALSE(input.GetPointerUp());
}

TEST(Input, TapWithinOneFrameIsPressedHeldAndReleasedThatFrame) {
  engine::Input input;
  input.Press({1, 1});
  input.Release({1, 1});
  // Both calls arrive before the frame begins, so the frame must report the pointer as held
  // although it is already up again. Looking only at the final state would lose a quick tap.
  input.BeginFrame();
  EXPECT_TRUE(input.GetPointerDown());
  EXPECT_TRUE(input.GetPointer());
  EXPECT_TRUE(input.GetPointerUp());
  input.BeginFrame();
  EXPECT_FALSE(input.GetPointer());
}

TEST(Input, SecondPressWhileDownIsNotNew) {
  engine::Input input;
  input.Press({1, 1});
  input.BeginFrame();
  // With no release in between, the press updates the position to (2, 2) but starts no new down.
  input.Press({2, 2});
  input.BeginFrame();
  EXPECT_FALSE(input.GetPointerDown());
  EXPECT_EQ(input.PointerPosition(), glm::vec2(2, 2));
}

TEST(Input, CapturedPointerIsHiddenFromTheGameButNotFromOverlays) {
  engine::Input input;
  input.SetCaptured(true);
  input.Press({5, 5});
  input.BeginFrame();
  EXPECT_FALSE(input.GetPointerDown());
  EXPECT_FALSE(input.GetPointer());
  EXPECT_TRUE(input.GetPointerDownIgnoringCapture());
  // There is no BeginFrame after this, so capture is applied when a getter is asked: the same
  // frame's press becomes visible at once.
  input.SetCaptured(false);
  EXPECT_TRUE(input.GetPointer()) << "the finger is still down once the overlay goes";
  EXPECT_TRUE(input.GetPointerDown());
}

TEST(Input, KeysCountForOneFrame) {
  engine::Input input;
  input.PressKey(engine::Key::Escape);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(engine::Key::Escape));
  EXPECT_FALSE(input.GetKeyDown(engine::Key::Back));
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(engine::Key::Escape));
}

// A recording fed back call for call gives every frame the same pointer and
// keys, including a release and a new press within one frame.
TEST(Input, RecordedCallsFedAgainGiveTheSameFrames) {
  using Feed = void (*)(engine::Input&);
  const Feed frames[] = {
      [](engine::Input& i) { i.Press({10, 20}); },
      [](engine::Input& i) { i.Move({15, 25}); i.Move({18, 30}); },
      [](engine::Input& i) { i.Release({20, 30}); i.Press({40, 50}); },
      [](engine::Input& i) { i.Release({41, 51}); i.PressKey(engine::Key::Escape); },
      [](engine::Input& i) { i.Press({1, 2}); i.Release({3, 4}); },
      [](engine::Input&) {},
  };
  // Gathers what a game can ask of one frame into a tuple, so two frames compare with a single ==.
  auto state = [](const engine::Input& i) {
    return std::tuple(i.GetPointerDown(), i.GetPointer(), i.GetPointerUp(), i.PointerPosition().x,
                      i.PointerPosition().y, i.GetKeyDown(engine::Key::Escape));
  };
  engine::Input live;
  std::vector<std::vector<engine::InputEvent>> recorded;
  std::vector<decltype(state(live))> seen;
  for (const Feed& feed : frames) {
    std::vector<engine::InputEvent> log;
    live.RecordInto(&log);
    feed(live);
    // Recording is detached before the log, local to this pass of the loop, goes out of scope.
    live.RecordInto(nullptr);
    live.BeginFrame();
    recorded.push_back(log);
    seen.push_back(state(live));
  }
  // Frame 1 moves twice, and both moves are kept rather than merged into the last.
  EXPECT_EQ(recorded[1].size(), 2u);
  engine::Input replayed;
  for (size_t f = 0; f < recorded.size(); ++f) {
    for (const engine::InputEvent& e : recorded[f]) {
      switch (e.type) {
        case engine::InputEvent::Type::Press: replayed.Press(e.position); break;
        case engine::InputEvent::Type::Move: replayed.Move(e.position); break;
        case engine::InputEvent::Type::Release: replayed.Release(e.position); break;
        case engine::InputEvent::Type::Key: replayed.PressKey(e.key); break;
      }
    }
    // Needed even for the last frame, which has no events: it is what ends the up state left by
    // the tap before it.
    replayed.BeginFrame();
    EXPECT_EQ(state(replayed), seen[f]) << "frame " << f;
  }
}

}  // namespace
