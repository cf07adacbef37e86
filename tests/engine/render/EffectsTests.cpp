#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/content/TypeRegistry.h"
#include "engine/EngineComponents.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleEffect.h"

namespace {

using engine::LineRenderer;
using engine::ParticleEffect;

TEST(LineRenderer, PositionsSetOneByOneBecomeStripSegments) {
  RenderTestScene world;
  LineRenderer& line = world.scene.CreateObject("Wire").AddComponent<LineRenderer>();
  // The count comes first, because it makes the slots that SetPosition then fills by index.
  line.SetPositionCount(3);
  line.SetPosition(0, {0, 0, 0});
  line.SetPosition(1, {1, 0, 0});
  line.SetPosition(2, {1, 1, 0});
  EXPECT_EQ(line.PositionCount(), 3);
  EXPECT_EQ(line.GetPosition(2), glm::vec3(1, 1, 0));
  line.width = 0.2f;
  line.color = {1, 0, 0, 1};
  world.Frame();
  const auto& triangles = world.backend->LastFrame().effectTriangles;
  // Three points give two segments, and two triangles of three vertices each make 6 per segment,
  // 12 in all.
  ASSERT_EQ(triangles.size(), 12u) << "two segments, two triangles each";
  for (const auto& v : triangles) EXPECT_EQ(v.color, glm::vec4(1, 0, 0, 1));
  // The first segment runs along +X, so its strip spreads 0.1 either side of it.
  float maxOffset = 0.0f;
  // The first six vertices belong to the segment along X. Its offset is measured in Y and Z
  // together, because the strip may be turned about its own axis.
  for (int i = 0; i < 6; ++i) maxOffset = std::max(maxOffset, glm::length(glm::vec2(triangles[i].position.y, triangles[i].position.z)));
  EXPECT_NEAR(maxOffset, 0.1f, 1e-5f);

  // A single point has no segment, so nothing may be drawn, not even what the last frame held.
  line.SetPositionCount(1);
  world.Frame();
  EXPECT_TRUE(world.backend->LastFrame().effectTriangles.empty());
}

// Returns a burst that is already playing. Two calls with the same seed and loop flag differ in
// nothing else.
ParticleEffect& MakeBurst(RenderTestScene& world, int seed, bool loop) {
  engine::SceneObject& object = world.scene.CreateObject("Puff");
  object.SetActive(false);  // set the fields before Awake plays it
  ParticleEffect& effect = object.AddComponent<ParticleEffect>();
  effect.count = 12;
  effect.lifetime = 0.5f;
  effect.speed = 3.0f;
  effect.gravityModifier = 1.0f;
  effect.seed = seed;
  effect.loop = loop;
  object.SetActive(true);
  return effect;
}

// The third burst differs only in its seed, so a generator that ignored the seed would fail the
// second check.
TEST(ParticleEffect, SameSeedSameParticles) {
  RenderTestScene world;
  ParticleEffect& a = MakeBurst(world, 7, false);
  ParticleEffect& b = MakeBurst(world, 7, false);
  ParticleEffect& c = MakeBurst(world, 8, false);
  for (int i = 0; i < 5; ++i) world.Frame();
  // The sizes are checked first because the loop below indexes the lists together.
  ASSERT_EQ(a.Particles().size(), 12u);
  ASSERT_EQ(b.Particles().size(), 12u);
  bool allSame = true, anyDifferent = false;
  for (size_t i = 0; i < a.Particles().size(); ++i) {
    allSame = allSame && a.Particles()[i].position == b.Particles()[i].position;
    anyDifferent = anyDifferent || a.Particles()[i].position != c.Particles()[i].position;
  }
  EXPECT_TRUE(allSame);
  EXPECT_TRUE(anyDifferent);
  // Three bursts of 12 particles, each a square of six vertices: 216.
  EXPECT_EQ(world.backend->LastFrame().effectTriangles.size(), 3u * 12u * 6u);
}

TEST(ParticleEffect, BurstEndsAfterItsLifetimeUnlessLooping) {
  RenderTestScene world;
  ParticleEffect& once = MakeBurst(world, 1, false);
  ParticleEffect& looping = MakeBurst(world, 1, true);
  EXPECT_TRUE(once.IsPlaying());
  // Just short of the lifetime of 0.5, so the burst must still be alive; the 0.02 that follows
  // brings it to 0.51 and ends it.
  once.Simulate(0.49f);
  EXPECT_TRUE(once.IsPlaying());
  EXPECT_LT(once.Particles()[0].velocity.y, 3.0f) << "gravity pulls";
  once.Simulate(0.02f);
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_TRUE(once.Particles().empty());
  // One step past the end: the old particles die and the new burst is there within the same call.
  looping.Simulate(0.51f);
  EXPECT_TRUE(looping.IsPlaying());
  EXPECT_EQ(looping.Particles().size(), 12u) << "a new burst";
  looping.Stop();
  EXPECT_FALSE(looping.IsPlaying());
  // Stop drops the living particles at once instead of letting them run out.
  EXPECT_TRUE(looping.Particles().empty());
  // A burst that ended by itself can be started again.
  once.Play();
  EXPECT_TRUE(once.IsPlaying());
}

// A burst first played mid-game (dust where a dragged bone lands) must not
// grow its particle store then: room for its count is made when it wakes.
TEST(ParticleEffect, AnEffectNotPlayedOnAwakeHasRoomForItsBurst) {
  RenderTestScene world;
  engine::SceneObject& object = world.scene.CreateObject("Dust");
  object.SetActive(false);
  ParticleEffect& effect = object.AddComponent<ParticleEffect>();
  effect.count = 20;
  effect.playOnAwake = false;
  object.SetActive(true);
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_GE(effect.Particles().capacity(), 20u);
  const ParticleEffect::Particle* store = effect.Particles().data();
  effect.Play();
  EXPECT_EQ(effect.Particles().size(), 20u);
  EXPECT_EQ(effect.Particles().data(), store) << "the burst went where room was made";
}

TEST(RenderComponents, KnownToContentByName) {
  // Must run before the lookups, because it is what enters the names in the global registry.
  engine::RegisterRenderComponents();
  for (const char* name : {"Camera", "Light", "MeshRenderer", "LineRenderer", "ParticleEffect"}) {
    EXPECT_TRUE(engine::TypeRegistry::Global().Has(name)) << name;
  }
}

}  // namespace
