#include <gtest/gtest.h>

#include <set>

#include "../PropsFixture.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "game/props/disturbances/LightHandler.h"
#include "game/props/disturbances/Remote.h"

namespace game::testing {
namespace {

// A television `distance` units behind the remote (its -z), both high above
// the level so nothing else is in the beam's way.
std::string Den(float distance) {
  return R"({ "name": "Den", "children": [
    { "name": "TV", "position": [0, 3, )" + std::to_string(-distance) + R"(],
      "components": [ { "type": "BoxCollider", "size": [1, 0.6, 0.1] } ],
      "children": [ { "name": "Screen", "components": [ { "type": "MeshRenderer",
                                                          "material": "materials/screen_glow.json" } ] } ] },
    { "name": "TV Light", "position": [0, 3, -3], "components": [ { "type": "Light", "lightType": "Point" } ] },
    { "name": "Marker", "position": [0.5, 3, 0] },
    { "name": "Remote", "position": [0, 3, 0], "layer": 2,
      "components": [ { "type": "BoxCollider", "isTrigger": true, "size": [0.06, 0.03, 0.16] },
                      { "type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]] },
                      { "type": "Remote", "remoteOnHand": { "ref": "Marker" },
                        "meshRenderer": { "ref": "TV/Screen", "component": "MeshRenderer" },
                        "dark": "materials/screen_off.json", "light": { "ref": "TV Light" },
                        "lineRenderer": { "ref": "Remote", "component": "LineRenderer" } } ] } ] })";
}

class DarkRoomTest : public PropsFixture {
 protected:
  Remote& PlaceRemote(float distance) {
    engine::SceneObject& den = Spawn(Den(distance));
    Remote& remote = *den.GetComponentInChildren<Remote>();
    remote.emoji = &Bubble();
    return remote;
  }
};

TEST_F(DarkRoomTest, TheBeamReachesTwoUnitsAndSwitchesTheTelevisionOff) {
  struct Case {
    float distance;
    bool switchedOff;
  };
  for (const Case c : {Case{1.5f, true}, Case{1.95f, true}, Case{2.5f, false}, Case{30.0f, false}}) {
    Reset();
    Boot();
    StartStage();
    Remote& remote = PlaceRemote(c.distance);
    Frames(3);
    SCOPED_TRACE(c.distance);
    EXPECT_EQ(!remote.light->ActiveSelf(), c.switchedOff);
    EXPECT_EQ(remote.meshRenderer->SharedMaterial() == remote.dark.Get(), c.switchedOff);
    EXPECT_EQ(remote.lineRenderer->Enabled(), !c.switchedOff);
    EXPECT_EQ(CompletedShown(), c.switchedOff);
    EXPECT_EQ(Sleeping(), c.switchedOff);
    const glm::vec3 origin = remote.GetTransform().Position();
    const float drawn = glm::length(remote.lineRenderer->GetPosition(1) - origin);
    if (c.switchedOff) {
      EXPECT_NEAR(drawn, c.distance - 0.05f, 1e-3f) << "the beam ends on the screen";
    } else {
      EXPECT_NEAR(drawn, Remote::kMissLength, 1e-3f) << "a miss draws the beam 20 units long";
    }
  }
}

TEST_F(DarkRoomTest, AHandPicksTheRemoteUpOntoItsMarker) {
  Boot();
  StartStage();
  Remote& remote = PlaceRemote(30.0f);
  Frame();
  remote.lineRenderer->SetEnabled(false);
  remote.OnTriggerEnter(Toucher("Hand", "Untagged"));
  EXPECT_TRUE(remote.lineRenderer->Enabled());
  EXPECT_EQ(remote.GetTransform().Parent(), remote.remoteOnHand.Get());
  EXPECT_EQ(remote.GetTransform().LocalPosition(), glm::vec3(0.0f));
  EXPECT_EQ(remote.lineRenderer->PositionCount(), 2);
}

TEST_F(DarkRoomTest, TheFlickerDrawsWholeRangesFromFiveToElevenAndStopsWithTheLight) {
  Boot();
  Remote& remote = PlaceRemote(30.0f);
  Frame();
  engine::Light& light = *remote.light->GetComponent<engine::Light>();
  std::set<float> ranges;
  std::set<float> reds;
  for (int i = 0; i < 60 * 60; ++i) {
    Frame();
    ASSERT_GE(light.range, 5.0f);
    ASSERT_LE(light.range, 11.0f);
    ASSERT_EQ(light.range, std::floor(light.range));
    ASSERT_EQ(light.color.w, 1.0f);
    ranges.insert(light.range);
    reds.insert(light.color.x);
  }
  EXPECT_EQ(ranges.size(), 7u) << "every range from 5 to 11 comes up within a minute";
  EXPECT_GT(reds.size(), 5u);
  remote.light->SetActive(false);
  const float rangeBefore = light.range;
  Seconds(5.0f);
  EXPECT_EQ(light.range, rangeBefore);
  EXPECT_EQ(remote.RunningRoutines(), 0);
}

// The lamp and the remote darken the room before their first frame; the next
// level, whichever way it is reached, starts in full light again.
TEST_F(DarkRoomTest, TheNextLevelIsFullyLitAgain) {
  enum class Prop { Lamp, Remote };
  enum class Leave { Next, Restart, Retry };
  struct Case {
    Prop prop;
    Leave leave;
    float directional;
    float ambient;
  };
  const Case cases[] = {{Prop::Lamp, Leave::Next, 0.0f, LightHandler::kDimAmbient},
                        {Prop::Lamp, Leave::Restart, 0.0f, LightHandler::kDimAmbient},
                        {Prop::Lamp, Leave::Retry, 0.0f, LightHandler::kDimAmbient},
                        {Prop::Remote, Leave::Next, 0.0f, 1.0f}};
  for (const Case& c : cases) {
    Reset();
    Boot();
    StartStage();
    if (c.prop == Prop::Lamp) {
      Spawn(R"({ "name": "Lamp", "components": [ { "type": "MeshRenderer", "material": "materials/bulb_glow.json" },
                 { "type": "SphereCollider", "radius": 0.1 }, { "type": "LightHandler" } ] })");
    } else {
      PlaceRemote(30.0f);
    }
    Frame();
    EXPECT_EQ(Game().directionalLight->intensity, c.directional);
    EXPECT_EQ(runtime->Renderer().ambientIntensity, c.ambient);
    switch (c.leave) {
      case Leave::Next:
        Ui().OnLevelCompleted();
        Game().NextLevel();
        break;
      case Leave::Restart:
        Game().RestartLevel();
        break;
      case Leave::Retry:
        Ui().OnLevelFailed();
        Game().FailRestartLevel();
        break;
    }
    Seconds(1.0f);
    EXPECT_EQ(Game().directionalLight->intensity, 1.0f);
    EXPECT_EQ(runtime->Renderer().ambientIntensity, 1.0f);
  }
}

TEST_F(DarkRoomTest, EveryBoneTouchSwitchesTheLampOffAgain) {
  Boot();
  StartStage();
  auto& lamp = SpawnWith<LightHandler>(R"({ "name": "Lamp",
    "children": [ { "name": "Glow", "components": [ { "type": "Light", "lightType": "Point", "intensity": 2 } ] } ],
    "components": [ { "type": "MeshRenderer", "material": "materials/bulb_glow.json" },
                    { "type": "SphereCollider", "radius": 0.1 },
                    { "type": "LightHandler", "pointLight": { "ref": "Glow", "component": "Light" } } ] })");
  lamp.emoji = &Bubble();
  Frame();
  EXPECT_EQ(lamp.directionalLight.Get(), Game().directionalLight.Get());
  lamp.OnContactEnter(TouchBy(Toucher("Teddy", "Untagged")));
  EXPECT_EQ(lamp.pointLight->intensity, 2.0f) << "only a bone switches it off";
  lamp.OnContactEnter(TouchBy(Toucher("Foot.L", "Bone")));
  EXPECT_EQ(lamp.pointLight->intensity, 0.0f);
  lamp.pointLight->intensity = 2.0f;
  lamp.OnContactEnter(TouchBy(Toucher("Foot.L", "Bone")));
  EXPECT_EQ(lamp.pointLight->intensity, 0.0f);
  Frame();
  EXPECT_EQ(Completions(), 1);
}

}  // namespace
}  // namespace game::testing
