// The HUD never covers the play: on every shipped level, in every screen
// shape, no rectangle the HUD layout places overlaps what the camera shows
// of the level's props, the sleeper's start pose or its goal.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../GameFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "game/ui/SafeFrame.h"

namespace game::testing {
namespace {

bool Overlap(glm::vec4 a, glm::vec4 b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

std::string Show(glm::vec4 r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
         std::to_string(static_cast<int>(r.z)) + " x " + std::to_string(static_cast<int>(r.w)) + ")";
}

constexpr glm::vec2 kScreens[] = {{1080.0f, 1920.0f}, {1920.0f, 1080.0f}, {1080.0f, 2340.0f},
                                  {2520.0f, 1080.0f}, {1536.0f, 2048.0f}, {2048.0f, 1536.0f}};

class SafeFrameTest : public GameFixture {
 protected:
  /// Window rectangle of the local box [lo, hi] under `to world` as the main
  /// camera sees it, cut to the screen; empty (w or h 0) when not in view.
  glm::vec4 Seen(const glm::mat4& toWorld, glm::vec3 lo, glm::vec3 hi) {
    engine::Camera* camera = engine::Camera::Main(runtime->Scene());
    glm::vec2 a(1e9f), b(-1e9f);
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 local{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
      const glm::vec3 s = camera->WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(local, 1.0f)));
      if (s.z <= 0.0f) continue;
      a = glm::min(a, glm::vec2(s));
      b = glm::max(b, glm::vec2(s));
    }
    const glm::vec2 screen = Input().ScreenSize();
    a = glm::clamp(a, glm::vec2(0.0f), screen);
    b = glm::clamp(b, glm::vec2(0.0f), screen);
    return {a.x, a.y, std::max(0.0f, b.x - a.x), std::max(0.0f, b.y - a.y)};
  }

  struct Thing {
    std::string name;
    glm::vec4 rect;
  };

  /// What the player must see: every drawn part of a body (the sleeper's
  /// bones, the props) and every trigger (the goals), in window pixels.
  std::vector<Thing> Play() {
    std::vector<Thing> out;
    engine::SceneObject* level = Level();
    if (!level) return out;
    for (engine::MeshRenderer* mesh : level->GetComponentsInChildren<engine::MeshRenderer>()) {
      if (!mesh->GetSceneObject().ActiveInHierarchy()) continue;
      if (!mesh->GetSceneObject().GetComponentInParent<engine::RigidBody>()) continue;
      const engine::MeshData& shape = mesh->Mesh();
      // Something as wide as the play area is the room's (a flood's water), not a prop.
      const glm::vec3 size =
          glm::vec3(mesh->GetTransform().LocalToWorld() * glm::vec4(shape.BoundsMax() - shape.BoundsMin(), 0.0f));
      if (std::abs(size.x) >= JointController::kPlayAreaMaxX - JointController::kPlayAreaMinX) continue;
      const glm::vec4 r = Seen(mesh->GetTransform().LocalToWorld(), shape.BoundsMin(), shape.BoundsMax());
      if (r.z > 0.0f && r.w > 0.0f) out.push_back({mesh->GetSceneObject().Name(), r});
    }
    for (engine::Collider* collider : level->GetComponentsInChildren<engine::Collider>()) {
      if (!collider->IsTrigger() || !collider->GetSceneObject().ActiveInHierarchy()) continue;
      const glm::vec3 c = collider->GetTransform().Position();
      // A goal is checked where it sits; its reach is the prop's own business.
      const glm::vec4 r = Seen(glm::mat4(1.0f), c - glm::vec3(0.05f), c + glm::vec3(0.05f));
      if (r.z > 0.0f && r.w > 0.0f) out.push_back({collider->GetSceneObject().Name() + " (goal)", r});
    }
    return out;
  }

  /// Boots every shipped level on every screen shape in turn and, once the
  /// HUD is laid out (the settings panel collapsed), calls `check(screen,
  /// where)`, `where` naming the shape and the level for a failure.
  template <class F>
  void ForEveryLevelOnEveryScreen(F&& check) {
    Boot();
    const int levels = static_cast<int>(Game().LevelList().size() * Game().gameData->sets.size());
    ASSERT_GT(levels, 0);
    for (const glm::vec2 screen : kScreens) {
      for (int index = 0; index < levels; ++index) {
        Reset();
        BootOptions options;
        options.settings = {{"Level", index}};
        options.beforeFirstFrame = [screen](GameRuntime& game) { game.Scene().GetInput().SetScreenSize(screen); };
        Boot(options);
        Seconds(0.5f);
        check(screen, std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)) +
                          " " + Level()->Name());
      }
    }
  }

  /// Every rectangle a HUD layout places, shown now, in window pixels.
  std::vector<Thing> Hud() {
    std::vector<Thing> out;
    for (HudLayout* layout : runtime->Scene().FindObjectsOfType<HudLayout>()) {
      for (const HudPlacement& p : layout->items) {
        const engine::UiRect* rect = p.item.Get();
        if (!rect || !rect->GetSceneObject().ActiveInHierarchy()) continue;
        if (const auto r = runtime->Ui().ScreenRect(rect->GetSceneObject())) {
          out.push_back({rect->GetSceneObject().Name(), *r});
        }
      }
    }
    return out;
  }
};


TEST_F(SafeFrameTest, NoHudRectangleCoversThePlayOnAnyLevel) {
  ForEveryLevelOnEveryScreen([&](glm::vec2, const std::string& where) {
    const auto hud = Hud();
    ASSERT_GE(hud.size(), 8u) << where << ": the HUD's items are not laid out";
    for (const Thing& item : hud) {
      for (const Thing& thing : Play()) {
        EXPECT_FALSE(Overlap(item.rect, thing.rect))
            << where << ": " << item.name << " " << Show(item.rect) << " covers " << thing.name << " "
            << Show(thing.rect);
      }
    }
  });
}

// The HUD's own items never sit on one another either: a level's countdown
// card or bar shares its band with the corner buttons, on every level and in
// every screen shape.
TEST_F(SafeFrameTest, NoHudRectangleCoversAnotherOnAnyLevel) {
  ForEveryLevelOnEveryScreen([&](glm::vec2 screen, const std::string& where) {
    // On the play card, then once the stage runs (the skip button, a
    // countdown or a bar shown).
    for (const bool running : {false, true}) {
      if (running) {
        Tap(screen * glm::vec2(0.5f, 0.75f));
        for (int i = 0; i < 120 && !Joints().ready; ++i) Frame();
        ASSERT_TRUE(Joints().ready) << where << ": the stage did not start";
        Seconds(1.0f);
      }
      const auto hud = Hud();
      ASSERT_GE(hud.size(), 8u) << where << ": the HUD's items are not laid out";
      for (size_t a = 0; a < hud.size(); ++a) {
        for (size_t b = a + 1; b < hud.size(); ++b) {
          EXPECT_FALSE(Overlap(hud[a].rect, hud[b].rect))
              << where << (running ? " (running)" : "") << ": " << hud[a].name << " " << Show(hud[a].rect)
              << " covers " << hud[b].name << " " << Show(hud[b].rect);
        }
      }
    }
  });
}

// A full chest's bonus pops up while the completed card is up: on the card,
// so it hides nothing of the won scene the card does not already hide (it
// popped up over the sleeper and his bubble).
TEST_F(SafeFrameTest, TheChestBonusPopsUpOnTheCompletedCard) {
  Boot();
  const int levels = static_cast<int>(Game().LevelList().size() * Game().gameData->sets.size());
  ASSERT_GT(levels, 3);
  for (const glm::vec2 screen : kScreens) {
    // The third win of a chest fills it.
    for (int index = 2; index < levels; index += 3 * 5) {
      Reset();
      BootOptions options;
      options.settings = {{"Level", index}};
      options.remote = {{"interstitial_start_level", "99"}};
      options.beforeFirstFrame = [screen](GameRuntime& game) { game.Scene().GetInput().SetScreenSize(screen); };
      Boot(options);
      StartStage();
      Ui().OnLevelCompleted();
      Seconds(0.5f);
      const std::string where = std::to_string(static_cast<int>(screen.x)) + "x" +
                                std::to_string(static_cast<int>(screen.y)) + " " + Level()->Name();
      engine::SceneObject* bonus = &runtime->Main().GetTransform().Find("Canvas/Bonus")->GetSceneObject();
      ASSERT_TRUE(bonus->ActiveInHierarchy()) << where << ": no bonus on the chest's third win";
      const auto shown = runtime->Ui().ScreenRect(*bonus);
      const auto card = runtime->Ui().ScreenRect(runtime->Main().GetTransform().Find("Canvas/StageCompleted/Card")->GetSceneObject());
      ASSERT_TRUE(shown && card) << where;
      EXPECT_TRUE(shown->x >= card->x && shown->y >= card->y && shown->x + shown->z <= card->x + card->z &&
                  shown->y + shown->w <= card->y + card->w)
          << where << ": the bonus " << Show(*shown) << " is not on the card " << Show(*card);
    }
  }
}

// Every text of the result cards (the title, the button, the meter and the
// item it gives) is laid out on its card, in every screen shape: a caption
// that ran past the card's edge read as a fault.
TEST_F(SafeFrameTest, TheResultCardsTextsLieOnTheirCard) {
  for (const bool won : {true, false}) {
    for (const glm::vec2 screen : kScreens) {
      Reset();
      BootOptions options;
      options.settings = {{"Level", 3}};
      options.remote = {{"interstitial_start_level", "99"}};
      options.beforeFirstFrame = [screen](GameRuntime& game) { game.Scene().GetInput().SetScreenSize(screen); };
      Boot(options);
      StartStage();
      if (won) {
        Ui().OnLevelCompleted();
      } else {
        Ui().OnLevelFailed();
      }
      Seconds(1.0f);
      const std::string where = std::string(won ? "completed " : "failed ") +
                                std::to_string(static_cast<int>(screen.x)) + "x" +
                                std::to_string(static_cast<int>(screen.y));
      engine::Transform* panel =
          runtime->Main().GetTransform().Find(won ? "Canvas/StageCompleted" : "Canvas/StageFailed");
      ASSERT_NE(panel, nullptr);
      const auto card = runtime->Ui().ScreenRect(panel->Find("Card")->GetSceneObject());
      ASSERT_TRUE(card) << where;
      int texts = 0;
      for (engine::TextLabel* label : panel->GetSceneObject().GetComponentsInChildren<engine::TextLabel>()) {
        if (label->text.empty()) continue;
        const auto r = runtime->Ui().ScreenRect(label->GetSceneObject());
        ASSERT_TRUE(r) << where << " " << label->GetSceneObject().Name();
        ++texts;
        EXPECT_TRUE(r->x >= card->x && r->y >= card->y && r->x + r->z <= card->x + card->z &&
                    r->y + r->w <= card->y + card->w)
            << where << ": \"" << label->text << "\" at " << Show(*r) << " is not on the card " << Show(*card);
      }
      EXPECT_GE(texts, won ? 3 : 2) << where << ": the title and the button, and on a win the meter";
    }
  }
}

// A panel carried toward the camera (the saucer lifting him to it) is kept
// back along its line of sight: seen, it never grows past its cap, where it
// filled most of the failed screen.
TEST_F(SafeFrameTest, APanelNearTheCameraIsSeenNoBiggerThanItsCap) {
  BootOptions options;
  options.beforeFirstFrame = [](GameRuntime& game) { game.Scene().GetInput().SetScreenSize({1920.0f, 1080.0f}); };
  Boot(options);
  engine::Camera* camera = engine::Camera::Main(runtime->Scene());
  ASSERT_NE(camera, nullptr);
  engine::SceneObject& panel = runtime->Scene().CreateObject("Panel");
  KeepInPlayRect& keep = panel.AddComponent<KeepInPlayRect>();
  const engine::Transform& eye = camera->GetTransform();
  panel.GetTransform().SetPosition(eye.Position() + eye.Forward() * 0.3f);
  Frame();
  const glm::vec3 at = panel.GetTransform().Position();
  const float perUnit = std::abs(camera->WorldToScreenPoint(at + eye.Right()).x - camera->WorldToScreenPoint(at).x);
  EXPECT_LE(keep.halfSize.x * perUnit, KeepInPlayRect::kLargestHalf * 1080.0f + 1.0f)
      << "half the panel is seen " << keep.halfSize.x * perUnit << " px wide";
  EXPECT_GT(glm::distance(at, eye.Position()), 0.3f) << "it went back along its line of sight";
}

}  // namespace
}  // namespace game::testing
