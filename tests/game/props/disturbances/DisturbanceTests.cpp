#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../NoisyProps.h"
#include "../PropsFixture.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/props/disturbances/Clock.h"
#include "game/effects/Emission.h"
#include "game/props/disturbances/LightHandler.h"
#include "game/props/disturbances/MobilePhone.h"
#include "game/props/disturbances/Plug.h"
#include "game/props/disturbances/VacuumCleaner.h"

namespace game::testing {
namespace {

constexpr const char* kLamp = R"({ "name": "Lamp", "position": [0.8, 0.3, 0.8],
  "children": [ { "name": "Glow", "components": [ { "type": "Light", "lightType": "Point", "intensity": 2 } ] } ],
  "components": [ { "type": "MeshRenderer", "mesh": "Sphere" },
                  { "type": "SphereCollider", "radius": 0.1 },
                  { "type": "LightHandler", "pointLight": { "ref": "Glow", "component": "Light" } } ] })";

/// One noisy prop: how it is made, set up, silenced and seen to be silent.
struct Disturbance {
  const char* name;
  const char* json;
  std::function<void(engine::SceneObject&, Emoji&)> wire;
  std::function<void(engine::SceneObject&)> silence;
  std::function<bool(engine::SceneObject&)> silent;
};

class DisturbanceTest : public PropsFixture {
 protected:
  std::vector<Disturbance> All() {
    auto bone = [this] { return &Toucher("Foot.R", "Bone"); };
    auto hand = [this](const char* tag) { return &Toucher("Hand", tag); };
    return {
        {"clock", kClock, [](engine::SceneObject& o, Emoji& e) { o.GetComponent<Clock>()->emoji = &e; },
         [bone](engine::SceneObject& o) { o.GetComponent<Clock>()->OnContactEnter(TouchBy(*bone())); },
         [](engine::SceneObject& o) {
           return !o.GetComponent<Clock>()->shaking && !o.GetTransform().Find("Ring")->GetSceneObject().ActiveSelf();
         }},
        {"phone", kPhone, [](engine::SceneObject& o, Emoji& e) { o.GetComponent<MobilePhone>()->emoji = &e; },
         [hand](engine::SceneObject& o) { o.GetComponent<MobilePhone>()->OnTriggerEnter(*hand("Bone")); },
         [](engine::SceneObject& o) {
           return !o.GetComponent<MobilePhone>()->shaking &&
                  !o.GetTransform().Find("Ring")->GetSceneObject().ActiveSelf();
         }},
        {"cleaner", kCleaner,
         [](engine::SceneObject& o, Emoji& e) { o.GetComponentInChildren<VacuumCleaner>()->emoji = &e; },
         [bone](engine::SceneObject& o) { o.GetComponentInChildren<VacuumCleaner>()->OnTriggerEnter(*bone()); },
         [](engine::SceneObject& o) {
           auto* cleaner = o.GetComponentInChildren<VacuumCleaner>();
           return !cleaner->shaking && !cleaner->rb->IsKinematic() && cleaner->rb->UseGravity();
         }},
        {"plug", kCleaner,
         [](engine::SceneObject& o, Emoji& e) { o.GetComponentInChildren<VacuumCleaner>()->emoji = &e; },
         [hand](engine::SceneObject& o) { o.GetComponentInChildren<Plug>()->OnTriggerEnter(*hand("Untagged")); },
         [](engine::SceneObject& o) {
           auto* plug = o.GetComponentInChildren<Plug>();
           return !o.GetComponentInChildren<VacuumCleaner>()->shaking && !plug->rb->IsKinematic();
         }},
        {"lamp", kLamp, [](engine::SceneObject& o, Emoji& e) { o.GetComponent<LightHandler>()->emoji = &e; },
         [bone](engine::SceneObject& o) { o.GetComponent<LightHandler>()->OnContactEnter(TouchBy(*bone())); },
         [](engine::SceneObject& o) {
           auto* lamp = o.GetComponent<LightHandler>();
           return lamp->pointLight->intensity == 0.0f && !Emission::IsOn(*lamp->lightMeshRenderer);
         }},
    };
  }

  engine::SceneObject& Place(const Disturbance& d) {
    engine::SceneObject& root = Spawn(d.json);
    d.wire(root, Bubble());
    Frame();  // set-up before the first frame: shaking starts, lights dim
    return root;
  }
};

// The gate keeps the first outcome; the prop's own silencing happens whatever
// the gate does with its report.
TEST_F(DisturbanceTest, SilencedInTheFrameTheLevelIsWonOrLost) {
  enum class First { Failure, Silencing, OtherWin };
  for (const Disturbance& d : All()) {
    for (First first : {First::Failure, First::Silencing, First::OtherWin}) {
      Reset();
      Boot();
      StartStage();
      engine::SceneObject& prop = Place(d);
      ASSERT_FALSE(d.silent(prop)) << d.name;
      if (first == First::Failure) Ui().OnLevelFailed();
      if (first == First::OtherWin) Ui().OnLevelCompleted();
      d.silence(prop);
      if (first == First::Silencing) Ui().OnLevelFailed();
      Frame();
      SCOPED_TRACE(d.name);
      EXPECT_TRUE(d.silent(prop));
      EXPECT_TRUE(Sleeping());
      EXPECT_EQ(FailedShown(), first == First::Failure);
      EXPECT_EQ(CompletedShown(), first != First::Failure);
      EXPECT_EQ(Completions(), first == First::Failure ? 0 : 1);
      EXPECT_EQ(Failures(), first == First::Failure ? 1 : 0);
    }
  }
}

TEST_F(DisturbanceTest, SilencedBeforeTheStageStaysSilentAndTheNextContactCompletes) {
  for (const Disturbance& d : All()) {
    Reset();
    Boot();
    engine::SceneObject& prop = Place(d);
    d.silence(prop);
    Frame();
    SCOPED_TRACE(d.name);
    EXPECT_TRUE(d.silent(prop));
    EXPECT_TRUE(Sleeping());
    EXPECT_FALSE(CompletedShown());
    StartStage();
    EXPECT_TRUE(d.silent(prop)) << "nothing starts it again";
    d.silence(prop);
    Frame();
    EXPECT_TRUE(CompletedShown());
    EXPECT_EQ(Completions(), 1);
  }
}

TEST_F(DisturbanceTest, NoisyPropsVisiblyShakeUntilSilenced) {
  struct Case {
    const char* name;
    float amplitude;
    bool dropsWhenSilenced;  // the cleaner is let go to the physics
  };
  const Case cases[] = {{"clock", Clock::kShakeAmplitude, false},
                        {"phone", MobilePhone::kShakeAmplitude, false},
                        {"cleaner", VacuumCleaner::kShakeAmplitude, true}};
  for (const Case& c : cases) {
    Reset();
    Boot();
    StartStage();
    Disturbance d;
    for (const Disturbance& each : All()) {
      if (std::string(each.name) == c.name) d = each;
    }
    engine::SceneObject& root = Place(d);
    // The clock jitters about its world position, the others about their local one.
    engine::Transform* shaken = nullptr;
    glm::vec3 start{0.0f};
    bool world = false;
    if (auto* x = root.GetComponentInChildren<Clock>()) shaken = &x->GetTransform(), start = x->startPos, world = true;
    if (auto* x = root.GetComponentInChildren<MobilePhone>()) shaken = &x->GetTransform(), start = x->startPos;
    if (auto* x = root.GetComponentInChildren<VacuumCleaner>()) shaken = &x->GetTransform(), start = x->startPos;
    ASSERT_NE(shaken, nullptr);
    auto position = [&] { return world ? shaken->Position() : shaken->LocalPosition(); };
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 30; ++i) {
      Frame();
      const glm::vec3 p = position();
      ASSERT_LE(std::abs(p.x - start.x), c.amplitude + 1e-6f) << c.name;
      ASSERT_EQ(p.y, start.y);
      ASSERT_EQ(p.z, start.z);
      lowest = std::min(lowest, p.x - start.x);
      highest = std::max(highest, p.x - start.x);
    }
    EXPECT_GT(highest - lowest, c.amplitude) << c.name << " hardly moves";
    d.silence(root);
    Frame();
    const glm::vec3 still = position();
    Frames(10);
    if (c.dropsWhenSilenced) {
      EXPECT_LT(position().y, still.y) << c.name << " falls";
      EXPECT_EQ(position().x, still.x) << c.name << " no longer jitters";
    } else {
      EXPECT_EQ(position(), still) << c.name << " stays where the last jitter left it";
    }
  }
}

TEST_F(DisturbanceTest, OnlyABoneNamedHandSilencesThePhone) {
  struct Case {
    const char* name;
    const char* tag;
    bool silences;
  };
  const Case cases[] = {{"Hand", "Bone", true}, {"Head", "Bone", false}, {"Foot.L", "Bone", false},
                        {"Hand", "Untagged", false}, {"hand", "Bone", false}};
  for (const Case& c : cases) {
    Reset();
    Boot();
    StartStage();
    auto& phone = SpawnWith<MobilePhone>(kPhone);
    phone.emoji = &Bubble();
    Frame();
    phone.OnTriggerEnter(Toucher(c.name, c.tag));
    Frame();
    EXPECT_EQ(!phone.shaking, c.silences) << c.name << " / " << c.tag;
    EXPECT_EQ(CompletedShown(), c.silences) << c.name << " / " << c.tag;
  }
}

TEST_F(DisturbanceTest, APhoneSilencedInTheDarkHalfEndsLit) {
  Boot();
  StartStage();
  auto& phone = SpawnWith<MobilePhone>(kPhone);
  phone.emoji = &Bubble();
  Frame();
  engine::MeshRenderer& screen = *phone.screen;
  EXPECT_FALSE(Emission::IsOn(screen)) << "the first dark half starts at once";
  Seconds(0.5f);
  phone.OnTriggerEnter(Toucher("Hand", "Bone"));
  EXPECT_FALSE(Emission::IsOn(screen));
  Seconds(0.6f);
  EXPECT_TRUE(Emission::IsOn(screen)) << "the lit half still comes";
  Seconds(3.0f);
  EXPECT_TRUE(Emission::IsOn(screen)) << "and then the blink ends";
}

TEST_F(DisturbanceTest, ACleanerWithoutABodyStillCompletes) {
  Boot();
  StartStage();
  auto& cleaner = SpawnWith<VacuumCleaner>(R"({ "name": "Cleaner", "children": [ { "name": "Noise" } ],
    "components": [ { "type": "BoxCollider", "isTrigger": true },
                    { "type": "VacuumCleaner", "canvas": { "ref": "Noise" } } ] })");
  cleaner.emoji = &Bubble();
  Frame();
  EXPECT_FALSE(cleaner.rb);
  cleaner.Shut();
  Frame();
  EXPECT_FALSE(cleaner.shaking);
  EXPECT_TRUE(CompletedShown());
}

TEST_F(DisturbanceTest, EveryPlugEntryShutsTheCleanerAgain) {
  Boot();
  engine::SceneObject& room = Spawn(kCleaner);
  auto& cleaner = *room.GetComponentInChildren<VacuumCleaner>();
  cleaner.emoji = &Bubble();
  Frame();
  auto& plug = *room.GetComponentInChildren<Plug>();
  plug.OnTriggerEnter(Toucher("Hand", "Untagged"));  // before the stage: silent, no report
  EXPECT_FALSE(cleaner.shaking);
  StartStage();
  plug.OnTriggerEnter(Toucher("Hand", "Untagged"));
  Frame();
  EXPECT_TRUE(CompletedShown());
}

}  // namespace
}  // namespace game::testing
