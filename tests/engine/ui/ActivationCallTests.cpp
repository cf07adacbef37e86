/*
 * Checks that an ActivationCall runs its named operation each time its object becomes active in
 * the scene, whether by its own switch or a parent's, and stays quiet between. CallScene registers
 * Bell's operation, and Add wires the component to it and shows the panel, which makes the first
 * call.
 */
#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/platform/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/ActivationCall.h"
#include "engine/ui/UiActions.h"

namespace engine {
namespace {

class Bell final : public Behaviour {
  RAGNAP_COMPONENT(Bell)
 public:
  void Ring() { ++rings; }
  int rings = 0;
};

struct CallScene : test::UiTestScene {
  CallScene() {
    // The registry is shared by the whole process, so it is emptied before and after each scene to
    // keep registrations from reaching other tests.
    UiActions::Clear();
    UiActions::Register<Bell>("Ring", &Bell::Ring);
  }
  ~CallScene() { UiActions::Clear(); }
  SceneObject& main = scene.CreateObject("Main");
  Bell& bell = main.AddComponent<Bell>();
  SceneObject& panel = Rect("Panel", {0, 0}, {100, 100});
  /// Wired while the panel is off, as content is, then shown.
  ActivationCall& Add(std::string method = "Ring") {
    // On an active panel the component could fire before its target and method are filled in.
    panel.SetActive(false);
    ActivationCall& call = panel.AddComponent<ActivationCall>();
    call.target = &main;
    call.component = "Bell";
    call.method = std::move(method);
    panel.SetActive(true);
    return call;
  }
};

TEST(ActivationCall, CallsOnEveryActivationNotWhileActive) {
  CallScene s;
  s.Add();
  EXPECT_EQ(s.bell.rings, 1) << "shown once";
  s.Frame();
  s.Frame();
  EXPECT_EQ(s.bell.rings, 1);
  s.panel.SetActive(false);
  EXPECT_EQ(s.bell.rings, 1);
  s.panel.SetActive(true);
  EXPECT_EQ(s.bell.rings, 2);
  s.canvasObject.SetActive(false);
  // The panel's own flag never changes here.
  s.canvasObject.SetActive(true);
  EXPECT_EQ(s.bell.rings, 3) << "a parent's activation counts too";
}

TEST(ActivationCall, UnknownOperationWarnsAndCallsNothing) {
  LogCapture log;
  CallScene s;
  s.Add("Fly");
  EXPECT_EQ(s.bell.rings, 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("ActivationCall Canvas/Panel: method: no operation Bell.Fly"), std::string::npos)
      << log.Lines()[0];
}

}  // namespace
}  // namespace engine
