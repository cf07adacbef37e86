// Costs of the runtime core: building and destroying template copies, and the
// frame loop with behaviours and routines. Also counts heap allocations, since
// a steady-state frame should make none (a phone's allocator is slow, and
// allocation in the frame loop shows up as jitter).
//
//   CoreBench [--benchmark_filter=Frames]

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/Assets.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/frame/FrameLoop.h"
#include "engine/frame/Routine.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

#include "tests/support/AllocationCounter.h"

namespace {

using engine::Routine;
using nlohmann::json;

/// A typical prop's share of fields: numbers, a vector, a name and references.
class BenchProp : public engine::Behaviour {
  RAGNAP_COMPONENT(BenchProp)

 public:
  float speed = 1.0f;
  int count = 0;
  glm::vec3 offset{0.0f};
  std::string label;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::Transform> anchor;

  void Reflect(engine::FieldVisitor& v) override {
    v.Visit("speed", speed);
    v.Visit("count", count);
    v.Visit("offset", offset);
    v.Visit("label", label);
    v.Visit("target", target);
    v.Visit("anchor", anchor);
  }
  void Update() override {
    // A little work that touches the transform, like a prop that bobs.
    angle += speed * GetScene().GetTime().deltaTime;
    GetTransform().SetLocalPosition(offset + glm::vec3(0.0f, 0.01f * angle, 0.0f));
    ++count;
    // A blinking part, switched on and off every few frames.
    if (blink && count % 5 == 0) blink->SetActive(!blink->ActiveSelf());
  }
  /// Asks for itself again, like a prop blinking on a delayed call.
  void Ping() {
    ++pings;
    CallLater(0.05f, &BenchProp::Ping);
  }
  float angle = 0.0f;
  int pings = 0;
  engine::Ref<engine::SceneObject> blink;
};

/// A template of `objects` objects: a root, groups of ten under it, each
/// group's members referring to the group and to the previous group.
engine::TemplateAsset MakeTemplate(int objects) {
  engine::TemplateAsset asset;
  asset.path = "(bench)";
  json root{{"name", "Level"}, {"children", json::array()}};
  int made = 1;
  for (int g = 0; made < objects; ++g) {
    const std::string group = "G" + std::to_string(g);
    json groupNode{{"name", group},
                   {"position", {g * 0.5, 0, 0}},
                   {"components", json::array({{{"type", "BenchProp"}, {"label", group}, {"speed", 0.5}}})},
                   {"children", json::array()}};
    ++made;
    for (int m = 0; m < 9 && made < objects; ++m, ++made) {
      json component{{"type", "BenchProp"},
                     {"label", group + "/M" + std::to_string(m)},
                     {"offset", {0, m * 0.1, 0}},
                     {"target", {{"ref", group}}}};
      if (g > 0) component["anchor"] = {{"ref", "G" + std::to_string(g - 1)}};
      groupNode["children"].push_back({{"name", "M" + std::to_string(m)},
                                       {"euler", {0, m * 10, 0}},
                                       {"components", json::array({component})}});
    }
    root["children"].push_back(std::move(groupNode));
  }
  asset.root = std::move(root);
  return asset;
}

void InstantiateAndDestroy200(benchmark::State& state) {
  engine::TypeRegistry::Global().Register<BenchProp>();
  engine::Assets assets(".");
  engine::Scene scene;
  const engine::TemplateAsset asset = MakeTemplate(200);
  long allocations = 0;
  for (auto _ : state) {
    const long before = alloc_count::Count();
    engine::BuildReport report;
    engine::SceneObject& copy = engine::Instantiate(scene, assets, asset, nullptr, &report);
    if (!report.Ok()) state.SkipWithError(report.errors.front().c_str());
    scene.Destroy(copy);
    scene.FlushDestroyed();
    allocations += alloc_count::Count() - before;
  }
  state.counters["allocs/copy"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(InstantiateAndDestroy200)->Unit(benchmark::kMicrosecond);

void CloneAndDestroy200(benchmark::State& state) {
  engine::TypeRegistry::Global().Register<BenchProp>();
  engine::Assets assets(".");
  engine::Scene scene;
  const engine::TemplateAsset asset = MakeTemplate(200);
  engine::SceneObject& source = engine::Instantiate(scene, assets, asset);
  for (auto _ : state) {
    engine::SceneObject& copy = engine::Clone(source, nullptr);
    scene.Destroy(copy);
    scene.FlushDestroyed();
  }
}
BENCHMARK(CloneAndDestroy200)->Unit(benchmark::kMicrosecond);

// Four kinds of wait, a quarter of the routines each.
Routine Waiter(engine::Behaviour* host, int kind, float* sink) {
  for (;;) {
    *sink += 1.0f;
    switch (kind) {
      case 0: co_await engine::NextFrame{}; break;
      case 1: co_await engine::EndOfFrame{}; break;
      case 2: co_await engine::WaitSeconds{0.05f}; break;
      default: co_await engine::NextFixedStep{}; break;
    }
    (void)host;
  }
}

// 100 behaviours with an Update and a routine each; a tenth of them also keep
// a delayed call going, another tenth blink a child (with its own behaviour)
// on and off.
void Frames(benchmark::State& state) {
  constexpr int kObjects = 100;
  constexpr int kFrames = 10000;
  engine::Scene scene;
  engine::FrameLoop loop(scene);
  float sink = 0.0f;
  for (int i = 0; i < kObjects; ++i) {
    engine::SceneObject& object = scene.CreateObject("Prop" + std::to_string(i));
    BenchProp& prop = object.AddComponent<BenchProp>();
    prop.speed = 0.1f * static_cast<float>(i);
    prop.StartRoutine(Waiter(&prop, i % 4, &sink));
    if (i % 10 == 0) prop.CallLater(0.05f, &BenchProp::Ping);
    if (i % 10 == 5) {
      engine::SceneObject& lamp = scene.CreateObject("Lamp", &object.GetTransform());
      lamp.AddComponent<BenchProp>();
      prop.blink = lamp;
    }
  }
  // Warm up: Start has run, queues and batches have their capacity.
  for (int i = 0; i < 100; ++i) loop.RunFrame(1.0f / 60.0f);

  long allocations = 0;
  long frames = 0;
  for (auto _ : state) {
    const long before = alloc_count::Count();
    for (int f = 0; f < kFrames; ++f) loop.RunFrame(1.0f / 60.0f);
    allocations += alloc_count::Count() - before;
    frames += kFrames;
  }
  benchmark::DoNotOptimize(sink);
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
  // Seconds per frame (printed with an SI prefix, e.g. 12.3u).
  state.counters["s/frame"] = benchmark::Counter(static_cast<double>(frames),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Frames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
