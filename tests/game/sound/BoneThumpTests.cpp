/*
 * Feeds hand-made contacts to the BoneThump on a hand bone and checks which of them play "thump",
 * and how loudly. Boot prepares the level and its bones, a sink on the audio collects the volumes,
 * and OnContactEnter is called directly, so no simulated fall has to reach an exact speed.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "../GameFixture.h"
#include "engine/audio/Audio.h"
#include "engine/physics/Contact.h"
#include "game/sound/BoneThump.h"

namespace game::testing {
namespace {

class BoneThumpTest : public GameFixture {
 protected:
  // The normal points up, so speed is the part of the velocity running into the surface. The
  // sideways 0.3 must not count: at speed 1.2 the whole vector is about 1.237 long and would give
  // another volume.
  engine::Contact Landing(engine::SceneObject& on, float speed) {
    engine::Contact c;
    c.otherObject = &on;
    c.normal = {0.0f, 1.0f, 0.0f};
    c.relativeVelocity = {0.3f, -speed, 0.0f};
    return c;
  }
};

TEST_F(BoneThumpTest, EveryBoneOfALevelThumpsOnTheFloorLouderTheHarderItLands) {
  Boot();
  Frame();
  engine::SceneObject* hand = Level("Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand");
  engine::SceneObject* floor = Level("Floor");
  ASSERT_TRUE(hand && floor);
  ASSERT_TRUE(floor->CompareTag("Ground"));
  BoneThump* thump = hand->GetComponent<BoneThump>();
  ASSERT_NE(thump, nullptr) << "the level's bones are given their thump as it is prepared";
  EXPECT_NE(Level("Character/Hips")->GetComponent<BoneThump>(), nullptr);
  engine::SceneObject& table = runtime->Scene().CreateObject("Table", &Level()->GetTransform());

  struct Case {
    const char* name;
    engine::SceneObject* on;
    float speed;
    std::optional<float> volume;
  };
  // 0.575 is midway between 0.15 and 1.0, so the 3.1 row pins the ramp between its ends.
  const Case cases[] = {
      {"a touch", floor, 0.5f, std::nullopt},
      {"just hard enough", floor, 1.2f, 0.15f},
      {"halfway", floor, 3.1f, 0.575f},
      {"a drop from high", floor, 9.0f, 1.0f},
      {"on something not the floor", &table, 6.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    std::vector<float> volumes;
    // The sink writes to this pass's volumes by reference, so it is removed before they go.
    const int listening = runtime->Audio().AddSink([&](const engine::SoundPlay& p) {
      if (p.name == "thump") volumes.push_back(p.volume);
    });
    Seconds(0.5f);  // past the last thump's interval
    thump->OnContactEnter(Landing(*c.on, c.speed));
    thump->OnContactEnter(Landing(*c.on, c.speed));  // a bounce at once: heard once
    runtime->Audio().RemoveSink(listening);
    ASSERT_EQ(volumes.size(), c.volume ? 1u : 0u) << c.name;
    if (c.volume) {
      EXPECT_NEAR(volumes[0], *c.volume, 1e-4f) << c.name;
    }
  }
}

}  // namespace
}  // namespace game::testing
