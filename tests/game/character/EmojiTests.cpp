/*
 * Exercises the character's face bubble: which sprite and animation controller the icon carries,
 * and how the group's alpha fades over several frames. Tests with the shipped character mostly go
 * through Bubble, which runs one frame so that set-up is done, then call the emoji and step the
 * world until no routine is left. Icon, face and controller are expected to change within the call
 * itself, while alpha needs frames to move. PlainBubble builds a minimal bubble in code to cover
 * an icon without an animator and a bubble without an image.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CharacterTestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "game/character/Emoji.h"

namespace game {
namespace {

using testing::CharacterWorld;

/// The real character with its bubble, set up (one frame run).
struct Bubble {
  // The references are bound out of world, so world must stay declared before them: members
  // initialise in declaration order, whatever this list says.
  explicit Bubble(const char* characterTemplate = "templates/sleeper.json")
      : character(world.Load(characterTemplate)), emoji(*character.GetComponent<Emoji>()) {
    world.Frame();
  }
  engine::FadeGroup& Group() const { return *emoji.canvasGroup; }
  float Alpha() const { return Group().Alpha(); }
  /// Frames until the bubble's fades have all ended (at most `limit`).
  int FramesUntilIdle(int limit = 300) {
    // Returns 0 when no fade is running. A fade that never ends gives up at the limit, 5 seconds
    // for 300 frames, so the caller's checks fail and the test does not hang.
    int frames = 0;
    while (emoji.RunningRoutines() > 0 && frames < limit) {
      world.Frame();
      ++frames;
    }
    return frames;
  }

  CharacterWorld world;
  engine::SceneObject& character;
  Emoji& emoji;
};

TEST(Emoji, SetUpFindsTheIconAndShowsTheSadFace) {
  // Built by hand and not with Bubble, because the sprite has to be changed before the first frame
  // runs set-up.
  CharacterWorld world;
  engine::SceneObject& character = world.Load("templates/sleeper.json");
  Emoji& emoji = *character.GetComponent<Emoji>();
  engine::Image* icon = emoji.canvasGroup->GetSceneObject().GetComponentInChildren<engine::Image>();
  ASSERT_NE(icon, nullptr);
  // Content may leave the sleeping face on the icon: set-up replaces it.
  icon->SetSprite(emoji.sleep);
  world.Frame();

  EXPECT_EQ(emoji.IconImage(), icon);
  EXPECT_EQ(emoji.EmojiIcon(), &icon->GetSceneObject());
  EXPECT_EQ(icon->Sprite().Get(), emoji.sad.Get());
  EXPECT_EQ(emoji.IconAnimator(), icon->GetSceneObject().GetComponent<engine::Animator>());
  // The frame counts expected by the fade tests rest on this speed: a full fade takes 1 / 2 = 0.5
  // s.
  EXPECT_EQ(emoji.fadeSpeed, 2.0f);
}

TEST(Emoji, SetUpNudgesTheLookAtRoll) {
  Bubble bubble;
  auto* look = bubble.Group().GetSceneObject().GetComponent<engine::LookAtConstraint>();
  ASSERT_NE(look, nullptr);
  EXPECT_FLOAT_EQ(look->Roll(), 0.01f);
}

TEST(Emoji, FadeAskedAtItsTargetEndsAtOnce) {
  struct Case {
    const char* name;
    float alpha;
    bool fadeIn;
  };
  for (const Case& c : {Case{"in at 1", 1.0f, true}, Case{"out at 0", 0.0f, false}}) {
    SCOPED_TRACE(c.name);
    Bubble bubble;
    bubble.Group().SetAlpha(c.alpha);
    if (c.fadeIn) bubble.emoji.Show();
    else bubble.emoji.FadeOut();
    // No frame has run since the request, so the fade must have ended inside the call.
    EXPECT_EQ(bubble.emoji.RunningRoutines(), 0);
    EXPECT_EQ(bubble.Alpha(), c.alpha);
    // The icon is still switched, even though the alpha has nothing to do.
    EXPECT_EQ(bubble.emoji.EmojiIcon()->ActiveSelf(), c.fadeIn);
  }
}

TEST(Emoji, FadeLandsExactlyOnTheEndAndStops) {
  struct Case {
    const char* name;
    float from;
    bool fadeIn;
  };
  for (const Case& c : {Case{"out from 1", 1.0f, false}, Case{"in from 0", 0.0f, true}}) {
    SCOPED_TRACE(c.name);
    Bubble bubble;
    bubble.Group().SetAlpha(c.from);
    if (c.fadeIn) bubble.emoji.FadeIn();
    else bubble.emoji.FadeOut();
    const int frames = bubble.FramesUntilIdle();
    // Compared exactly: thirty float steps of about 1/30 need not add up to 1, so the fade has to
    // set its end value and not just stop near it.
    EXPECT_EQ(bubble.Alpha(), c.fadeIn ? 1.0f : 0.0f);
    // 2 alpha per second at 60 frames per second: 30 steps, about half a second.
    EXPECT_GE(frames, 29);
    // One frame fewer and two more than the 30 steps are accepted, which leaves room for float
    // rounding and a frame that only ends the routine.
    EXPECT_LE(frames, 32);
  }
}

// Overlapping requests (a press and a release within half a second): the
// later one decides where the alpha ends, and it stays there.
TEST(Emoji, LaterOfOverlappingFadesWins) {
  struct Case {
    const char* name;
    float from;
    bool firstIn;
  };
  for (const Case& c : {Case{"out then in", 1.0f, false}, Case{"in then out", 0.0f, true}}) {
    SCOPED_TRACE(c.name);
    Bubble bubble;
    bubble.Group().SetAlpha(c.from);
    if (c.firstIn) bubble.emoji.Show();
    else bubble.emoji.FadeOut();
    // Six frames move the alpha by about 6 / 60 * 2 = 0.2, to roughly 0.8 or 0.2, so the second
    // request arrives while the first fade is still under way.
    bubble.world.Frames(6);
    const float midway = bubble.Alpha();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    if (c.firstIn) bubble.emoji.FadeOut();
    else bubble.emoji.Show();
    bubble.FramesUntilIdle();
    EXPECT_EQ(bubble.emoji.RunningRoutines(), 0);
    const float end = c.firstIn ? 0.0f : 1.0f;
    EXPECT_EQ(bubble.Alpha(), end);
    // If the overruled fade were still writing the alpha, these extra frames would show it
    // drifting from the end value.
    bubble.world.Frames(10);
    EXPECT_EQ(bubble.Alpha(), end);
    EXPECT_EQ(bubble.emoji.EmojiIcon()->ActiveSelf(), !c.firstIn);
  }
}

TEST(Emoji, SleptAndWokeUpSwitchFaceAndController) {
  Bubble bubble;
  Emoji& emoji = bubble.emoji;
  emoji.Slept();
  // Checked without running a frame: the sprite and the controller change together inside Slept.
  EXPECT_EQ(emoji.IconImage()->Sprite().Get(), emoji.sleep.Get());
  EXPECT_EQ(emoji.IconAnimator()->RuntimeController().Get(), emoji.sleepController.Get());
  emoji.WokeUp();
  EXPECT_EQ(emoji.IconImage()->Sprite().Get(), emoji.sad.Get());
  EXPECT_EQ(emoji.IconAnimator()->RuntimeController().Get(), emoji.sadController.Get());
  // The last call wins.
  emoji.Slept();
  bubble.FramesUntilIdle();
  EXPECT_EQ(emoji.IconImage()->Sprite().Get(), emoji.sleep.Get());
  EXPECT_EQ(bubble.Alpha(), 1.0f);
}

// Props call Slept on every qualifying contact (a snoring sleeper's bones,
// again and again): the face shown plays on; only a change of face restarts it.
TEST(Emoji, TheSameFaceAgainPlaysOnAndADifferentOneRestarts) {
  Bubble bubble;
  Emoji& emoji = bubble.emoji;
  emoji.Slept();
  bubble.world.Frames(20);
  const float played = emoji.IconAnimator()->StateTime();
  // The comparisons below need some played time; from zero, a restart could not be told from
  // playing on.
  ASSERT_GT(played, 0.0f);
  emoji.Slept();
  bubble.world.Frame();
  // A restart would leave about one frame of state time here, well below what the twenty frames
  // gave.
  EXPECT_GT(emoji.IconAnimator()->StateTime(), played) << "the sleeping face was restarted";
  EXPECT_EQ(emoji.IconImage()->Sprite().Get(), emoji.sleep.Get());
  emoji.WokeUp();
  bubble.world.Frame();
  EXPECT_LT(emoji.IconAnimator()->StateTime(), played) << "the sad face starts from its beginning";
  EXPECT_EQ(emoji.IconAnimator()->RuntimeController().Get(), emoji.sadController.Get());
}

TEST(Emoji, SleptAfterAFinishedFadeOutComesBackAtOnce) {
  Bubble bubble;
  bubble.emoji.FadeOut();
  bubble.FramesUntilIdle();
  // Both halves of the hidden state are required first, or the return tested below would start
  // from a bubble that is still partly shown.
  ASSERT_EQ(bubble.Alpha(), 0.0f);
  ASSERT_FALSE(bubble.emoji.EmojiIcon()->ActiveSelf());

  bubble.emoji.Slept();
  EXPECT_TRUE(bubble.emoji.EmojiIcon()->ActiveSelf());
  const int frames = bubble.FramesUntilIdle();
  EXPECT_EQ(bubble.Alpha(), 1.0f);
  // The tolerance of 0.05 s is three frames, so about 27 to 33 frames pass for a full fade from 0
  // to 1.
  EXPECT_NEAR(frames * CharacterWorld::kFrame, 0.5f, 0.05f);
}

TEST(Emoji, BarStandsInUntilTheOutcome) {
  Bubble bubble("templates/sleeper_bar.json");
  Emoji& emoji = bubble.emoji;
  ASSERT_TRUE(emoji.slider);
  // The icon is the bar's sibling at child index 1, left off by the content.
  engine::Transform* parent = emoji.slider->GetTransform().Parent();
  ASSERT_NE(parent, nullptr);
  // Child indices start at 0, so this is the second child. The icon is found although its object
  // is inactive.
  EXPECT_EQ(emoji.EmojiIcon(), &parent->Child(1)->GetSceneObject());
  EXPECT_TRUE(emoji.slider->ActiveSelf());
  EXPECT_FALSE(emoji.EmojiIcon()->ActiveSelf());

  // The outcome swaps the two objects within the call: the bar goes off and the icon comes on with
  // its face.
  emoji.WokeUp();
  EXPECT_FALSE(emoji.slider->ActiveSelf());
  EXPECT_TRUE(emoji.EmojiIcon()->ActiveSelf());
  EXPECT_EQ(emoji.IconImage()->Sprite().Get(), emoji.sad.Get());
}

/// A bubble built in code: a group with one icon image, and optionally an animator.
struct PlainBubble {
  explicit PlainBubble(bool withImage) {
    engine::SceneObject& root = world.scene.CreateObject("Character");
    engine::SceneObject& panel = world.scene.CreateObject("Bubble", &root.GetTransform());
    group = &panel.AddComponent<engine::FadeGroup>();
    if (withImage) {
      engine::SceneObject& icon = world.scene.CreateObject("Icon", &panel.GetTransform());
      image = &icon.AddComponent<engine::Image>();
    }
    // The component is added before its fields are filled. That works because set-up waits for the
    // frame at the end of this constructor; the fields must be assigned before it.
    emoji = &root.AddComponent<Emoji>();
    emoji->canvasGroup = group;
    std::string error;
    emoji->sad = engine::AssetRef<engine::Texture>(world.assets.Load<engine::Texture>("sprites/face_sad.png", error));
    emoji->sleep =
        engine::AssetRef<engine::Texture>(world.assets.Load<engine::Texture>("sprites/face_sleep.png", error));
    world.Frame();
  }
  CharacterWorld world;
  engine::FadeGroup* group = nullptr;
  engine::Image* image = nullptr;
  Emoji* emoji = nullptr;
};

TEST(Emoji, WithoutAnimatorTheFaceStaysSadButStillFades) {
  PlainBubble bubble(true);
  bubble.group->SetAlpha(0.0f);
  bubble.emoji->Slept();
  // Slept changes the face only together with an animator's controller, so without an animator the
  // sprite from set-up stays.
  EXPECT_EQ(bubble.image->Sprite().Get(), bubble.emoji->sad.Get());
  // 0.6 s is 36 frames, a little more than the 30 a full fade needs.
  bubble.world.RunFor(0.6f);
  EXPECT_EQ(bubble.group->Alpha(), 1.0f);
}

TEST(Emoji, WithoutIconNothingFades) {
  PlainBubble bubble(false);
  EXPECT_EQ(bubble.emoji->IconImage(), nullptr);
  bubble.emoji->FadeOut();
  bubble.emoji->Slept();
  // Neither call may start a routine without an icon. A fade out would have lowered the alpha by
  // about 0.17 in the five frames that follow.
  EXPECT_EQ(bubble.emoji->RunningRoutines(), 0);
  bubble.world.Frames(5);
  EXPECT_EQ(bubble.group->Alpha(), 1.0f);
}

}  // namespace
}  // namespace game
