/*
 * Checks the two things a FadeGroup contributes to the objects below it: an alpha kept within 0 to
 * 1 and multiplied down the tree, and a say in whether interaction is allowed. Each level is
 * combined with those above it, so the tests build small chains and ask at the lower end.
 */
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/ui/FadeGroup.h"

namespace engine {
namespace {

TEST(FadeGroup, AlphaIsStoredAsTheNearestBound) {
  struct Case {
    float written;
    float stored;
  };
  // Compared exactly, without tolerance: an out-of-range value is replaced by the bound itself.
  const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.0001f, 1.0f}, {7.0f, 1.0f}};
  Scene scene;
  FadeGroup& group = scene.CreateObject("Panel").AddComponent<FadeGroup>();
  for (const Case& c : cases) {
    group.SetAlpha(c.written);
    EXPECT_EQ(group.Alpha(), c.stored) << "written " << c.written;
  }
}

TEST(FadeGroup, StepsThatOvershootLandExactlyOnTheBounds) {
  Scene scene;
  FadeGroup& group = scene.CreateObject("Panel").AddComponent<FadeGroup>();
  group.SetAlpha(1.0f);
  int steps = 0;
  // Fading down goes 1, 0.4, then -0.2 stored as 0; fading up goes 0.6, then 1.2 stored as 1. The
  // exact comparison ends the loop only because of that clamping, and the cap of 100 stops it from
  // running forever otherwise.
  while (group.Alpha() != 0.0f && steps < 100) {
    group.SetAlpha(group.Alpha() - 2.0f * 0.3f);
    ++steps;
  }
  EXPECT_EQ(steps, 2);
  while (group.Alpha() != 1.0f && steps < 100) {
    group.SetAlpha(group.Alpha() + 2.0f * 0.3f);
    ++steps;
  }
  EXPECT_EQ(steps, 4);
}

TEST(FadeGroup, ContentAlphaOutsideTheRangeReadsClamped) {
  Scene scene;
  FadeGroup& group = scene.CreateObject("Panel").AddComponent<FadeGroup>();
  // Writing the field directly goes round SetAlpha, so the reading has to clamp as well.
  group.alpha = 3.0f;  // as a content file might hold it
  EXPECT_EQ(group.Alpha(), 1.0f);
}

TEST(FadeGroup, AlphaMultipliesDownTheTree) {
  Scene scene;
  SceneObject& root = scene.CreateObject("Root");
  SceneObject& middle = scene.CreateObject("Middle", &root.GetTransform());
  SceneObject& plain = scene.CreateObject("Plain", &middle.GetTransform());
  SceneObject& leaf = scene.CreateObject("Leaf", &plain.GetTransform());
  FadeGroup& a = root.AddComponent<FadeGroup>();
  FadeGroup& b = middle.AddComponent<FadeGroup>();
  FadeGroup& c = leaf.AddComponent<FadeGroup>();
  a.SetAlpha(0.5f);
  b.SetAlpha(0.5f);
  c.SetAlpha(0.8f);
  EXPECT_FLOAT_EQ(a.EffectiveAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(b.EffectiveAlpha(), 0.25f);
  // Plain has no group and passes on what is above it: 0.5 * 0.5 = 0.25. The leaf's 0.8 then gives
  // 0.2.
  EXPECT_FLOAT_EQ(FadeGroup::ChainAlpha(plain), 0.25f);
  EXPECT_FLOAT_EQ(c.EffectiveAlpha(), 0.2f);

  // A disabled group takes no part.
  b.SetEnabled(false);
  // Without the middle group, 0.5 * 0.8 = 0.4 remains.
  EXPECT_FLOAT_EQ(c.EffectiveAlpha(), 0.4f);
  // Two groups on one object both count.
  leaf.AddComponent<FadeGroup>().SetAlpha(0.5f);
  // The second group on the leaf halves that again, even when asked through the first.
  EXPECT_FLOAT_EQ(c.EffectiveAlpha(), 0.2f);
}

TEST(FadeGroup, InteractionNeedsEveryGroupAbove) {
  struct Case {
    const char* name;
    bool rootInteractable, rootBlocks, leafInteractable, leafBlocks;
    bool allowed;
  };
  // Each row after the first turns off a single flag, showing that any one of the four is enough
  // to refuse.
  const Case cases[] = {
      {"all on", true, true, true, true, true},
      {"root not interactable", false, true, true, true, false},
      {"root lets rays through", true, false, true, true, false},
      {"leaf not interactable", true, true, false, true, false},
      {"leaf lets rays through", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    Scene scene;
    SceneObject& root = scene.CreateObject("Root");
    SceneObject& leaf = scene.CreateObject("Leaf", &root.GetTransform());
    FadeGroup& r = root.AddComponent<FadeGroup>();
    FadeGroup& l = leaf.AddComponent<FadeGroup>();
    r.SetInteractable(c.rootInteractable);
    r.SetBlocksRaycasts(c.rootBlocks);
    l.SetInteractable(c.leafInteractable);
    l.SetBlocksRaycasts(c.leafBlocks);
    EXPECT_EQ(FadeGroup::ChainAllowsInteraction(leaf), c.allowed) << c.name;
  }
}

}  // namespace
}  // namespace engine
