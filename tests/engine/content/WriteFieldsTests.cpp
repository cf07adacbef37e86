/*
 * Writes a component to JSON with WriteFields, checks how chosen fields are encoded, then fills a
 * second component from that JSON with ReadFields and compares the two. Object and component
 * references are checked only in their written form, since they are removed before the read.
 */
#include "engine/content/JsonReader.h"
#include "engine/scene/Scene.h"
#include "tests/engine/content/ContentTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using contenttest::Holder;
using contenttest::SpeedData;
using nlohmann::json;

TEST(WriteFields, WritesContentThatReadsBackTheSame) {
  contenttest::RegisterTestComponents();
  engine::Assets assets(contenttest::FixtureRoot());
  engine::Scene scene;
  engine::SceneObject& root = scene.CreateObject("Root");
  engine::SceneObject& child = scene.CreateObject("Child", &root.GetTransform());
  Holder& h = root.AddComponent<Holder>();
  std::string error;
  h.data = engine::AssetRef<SpeedData>(assets.Load<SpeedData>("data/speed.json", error), "data/speed.json");
  h.flag = true;
  h.count = 7;
  h.label = "lamp";
  h.offset = {1, 2, 3};
  // 359 degrees must come back as about 359, not as the equal turn of -1.
  h.turn = engine::EulerToQuat({0, 359, 0});
  h.mode = Holder::Mode::Run;
  h.target = child;
  h.peer = h;
  h.pins.resize(1);
  h.pins[0].bone = "Hand";
  h.pins[0].steps = {4, 5};

  const json written = engine::WriteFields(h);
  EXPECT_EQ(written["count"], 7);
  EXPECT_EQ(written["mode"], "Run");
  EXPECT_EQ(written["data"], "data/speed.json");
  EXPECT_EQ(written["target"], (json{{"ref", "Root/Child"}}));
  EXPECT_EQ(written["peer"], (json{{"ref", "Root"}, {"component", "Holder"}}));
  // anchor was not set above, and an unset reference is written as null.
  EXPECT_EQ(written["anchor"], nullptr);
  EXPECT_EQ(written["pins"][0]["bone"], "Hand");
  EXPECT_NEAR(written["turn"][1].get<float>(), 359.0f, 1e-3f);

  // Read back (references aside: their paths are from the scene root).
  json plain = written;
  for (const char* ref : {"target", "peer", "anchor"}) plain.erase(ref);
  // This key sits inside the pin, so the loop over top-level names does not reach it.
  plain["pins"][0].erase("at");
  Holder& copy = scene.CreateObject("Copy").AddComponent<Holder>();
  engine::ReadContext context(assets, "(written)");
  engine::ReadFields(plain, copy, context);
  EXPECT_EQ(context.errors, std::vector<std::string>{});
  EXPECT_TRUE(copy.flag);
  EXPECT_EQ(copy.count, 7);
  EXPECT_EQ(copy.label, "lamp");
  EXPECT_EQ(copy.offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(copy.mode, Holder::Mode::Run);
  EXPECT_EQ(copy.data.Get(), h.data.Get());
  ASSERT_EQ(copy.pins.size(), 1u);
  EXPECT_EQ(copy.pins[0].steps, (std::vector<int>{4, 5}));
  // A quaternion and its negation are the same rotation, so the dot product may be 1 or -1.
  EXPECT_NEAR(std::abs(glm::dot(copy.turn, h.turn)), 1.0f, 1e-6f);
}

}  // namespace
