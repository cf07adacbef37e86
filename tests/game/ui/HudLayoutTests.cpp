// The HUD's corners and the start card share the bottom of a portrait screen:
// whatever a player sees on first launch (the settings panel collapsed in
// portrait, open in landscape's side column) must leave the goal's text
// readable, in either orientation.

#include <gtest/gtest.h>

#include <string>

#include "../GameFixture.h"
#include "engine/ui/UiLayout.h"

namespace game::testing {
namespace {

class HudLayout : public GameFixture {
 protected:
  /// `path`'s bounds in canvas pixels (x, y, w, h).
  glm::vec4 Bounds(const char* path) {
    engine::Transform* found = runtime->Main().GetTransform().Find(path);
    engine::SceneObject* object = found ? &found->GetSceneObject() : nullptr;
    if (!object) {
      ADD_FAILURE() << path << ": no such object";
      return glm::vec4(0.0f);
    }
    const auto node = engine::UiLayout::Resolve(*object);
    if (!node) {
      ADD_FAILURE() << path << ": not under a canvas";
      return glm::vec4(0.0f);
    }
    return node->CanvasBounds(node->rect);
  }
};

bool Overlap(glm::vec4 a, glm::vec4 b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

std::string Show(glm::vec4 r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.z) + " x " +
         std::to_string(r.w) + ")";
}

TEST_F(HudLayout, NoCornerButtonOrPanelCoversTheStartCard) {
  for (const glm::vec2 screen : {glm::vec2(1080.0f, 1920.0f), glm::vec2(1920.0f, 1080.0f)}) {
    Reset();
    Boot();
    Input().SetScreenSize(screen);
    Seconds(0.5f);
    SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" + std::to_string(static_cast<int>(screen.y)));
    const glm::vec4 card = Bounds("Canvas/PlayButton");
    ASSERT_GT(card.z * card.w, 0.0f);
    for (const char* corner : {"Canvas/Settings", "Canvas/Restart", "Canvas/Coins", "Canvas/Chest", "Canvas/Skip"}) {
      const glm::vec4 r = Bounds(corner);
      EXPECT_FALSE(Overlap(r, card)) << corner << " " << Show(r) << " covers the start card " << Show(card);
    }
  }
}

}  // namespace
}  // namespace game::testing
