/*
 * Presses a button in a small UI scene and checks that the press sound is heard only when the
 * operation named on the button ran. Each table row gets its own Audio, scene and button, and a
 * sink collects the names of the sounds played. The action registry, press sound and current Audio
 * are static state, so each round sets them and clears them again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ui/UiTestScene.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiActions.h"

namespace engine {
namespace {

class Pressed final : public Behaviour {
  RAGNAP_COMPONENT(Pressed)
 public:
  void Go() { ++count; }
  int count = 0;
};

TEST(ButtonSound, PlaysWhenTheButtonsOperationRanOnly) {
  struct Case {
    const char* name;
    const char* method;
    bool interactable;
    bool heard;
  };
  const Case cases[] = {
      {"pressed", "Go", true, true},
      {"not interactable", "Go", false, false},
      {"an operation nobody registered", "Missing", true, false},
  };
  Log::SetConsole(false);
  for (const Case& c : cases) {
    UiActions::Clear();
    UiActions::Register<Pressed>("Go", &Pressed::Go);
    Audio audio;
    audio.SetContentFolder(RAGNAP_SOURCE_DIR "/content");
    std::vector<std::string> heard;
    audio.AddSink([&](const SoundPlay& p) { heard.push_back(p.name); });
    Audio::SetCurrent(&audio);
    Button::SetPressSound("button");
    {
      // This inner block ends the scene before the current Audio is cleared and `audio` itself
      // goes.
      test::UiTestScene s;
      SceneObject& main = s.scene.CreateObject("Main");
      main.AddComponent<Pressed>();
      SceneObject& object = s.Rect("Button", {400, 800}, {280, 120});
      Button& button = object.AddComponent<Button>();
      button.target = &main;
      button.component = "Pressed";
      button.method = c.method;
      button.SetInteractable(c.interactable);
      // The middle of the button: 400 + 280 / 2 = 540 and 800 + 120 / 2 = 860.
      s.PressAt({540, 860});
      s.Frame();
    }
    Button::SetPressSound("");
    Audio::SetCurrent(nullptr);
    UiActions::Clear();
    EXPECT_EQ(heard, c.heard ? std::vector<std::string>{"button"} : std::vector<std::string>{}) << c.name;
  }
}

}  // namespace
}  // namespace engine
