#include <gtest/gtest.h>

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

}  // namespace
