// The game's own costs, headless: a 60 Hz frame of every catalogue level
// while a hand is dragged and once everything rests (time and heap
// allocations per frame), preparing a level, and start-up to the first frame.
// Then a crowd of twenty sleepers (bench/fixtures/crowd.json, played as the
// only level of a copy of the content): all awake, one dragged, all asleep,
// beside the same bodies and joints built straight in a bare Bullet world.
//
//   GameBench [--benchmark_filter=Resting] [--benchmark_repetitions=5]

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <cmath>
#include <map>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/SphereCollider.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/LevelDriver.h"
#include "engine/platform/Log.h"
#include "game/GameRuntime.h"
#include "game/core/GameManager.h"
#include "game/effects/DrawWithMovement.h"

namespace {

using game::testing::LevelDriver;

const char* const kContent = RAGNAP_SOURCE_DIR "/content";

/// Time per frame from the timed loop; allocations per frame from `frame`
/// run 300 more times outside it (the benchmark library allocates a little
/// of its own around the loop).
template <class F>
void Report(benchmark::State& state, long frames, F&& frame) {
  constexpr int kCounted = 300;
  const long before = alloc_count::Count();
  for (int i = 0; i < kCounted; ++i) frame();
  const long allocations = alloc_count::Count() - before;
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / kCounted);
  state.counters["s/frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// Frames with the level's hand dragged round a circle.
void Dragging(benchmark::State& state, const std::string& prefab) {
  std::string error;
  auto driver = LevelDriver::Create(kContent, error);
  if (!driver || !driver->StartLevel(prefab, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!driver->GrabHand(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 60; ++i) driver->DragFrame();
  long frames = 0;
  for (auto _ : state) {
    driver->DragFrame();
    ++frames;
  }
  Report(state, frames, [&] { driver->DragFrame(); });
}

/// Frames once the whole level sleeps.
void Resting(benchmark::State& state, const std::string& prefab) {
  std::string error;
  auto driver = LevelDriver::Create(kContent, error);
  if (!driver || !driver->StartLevel(prefab, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  if (!driver->WaitAsleep(20.0f)) {
    state.SkipWithError("the level does not fall asleep in 20 s");
    return;
  }
  driver->Frames(60);
  long frames = 0;
  for (auto _ : state) {
    driver->Frame();
    ++frames;
  }
  Report(state, frames, [&] { driver->Frame(); });
}
/// The snow level's probe painting one trail mark (its raycast and the two
/// full-map passes as issued; the null renderer draws nothing), on its own.
/// "allocs" counts heap allocations per mark: it must stay 0.
void SnowTrailMark(benchmark::State& state) {
  std::string error;
  auto driver = LevelDriver::Create(kContent, error);
  if (!driver || !driver->StartLevel("levels/snow.json", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  driver->Frames(60);
  auto* painter = driver->Runtime().Scene().FindObjectOfType<game::DrawWithMovement>();
  if (!painter) {
    state.SkipWithError("levels/snow.json has no DrawWithMovement");
    return;
  }
  const long before = alloc_count::Count();
  for (auto _ : state) painter->Update();
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(alloc_count::Count() - before), benchmark::Counter::kAvgIterations);
  state.SetLabel(game::GameManager::instance->CurrentScenePrefab()->Name());
}
BENCHMARK(SnowTrailMark)->Unit(benchmark::kMicrosecond);

// --- the crowd -------------------------------------------------------------

/// The shipped content with the crowd fixture as its one level: links to
/// everything in content/ but the catalogue and the levels folder.
struct CrowdContent {
  std::filesystem::path dir;
  CrowdContent() {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "ragnap-crowd-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir = pattern;
    for (const auto& entry : fs::directory_iterator(kContent)) {
      const std::string name = entry.path().filename().string();
      if (name == "catalogue.json" || name == "levels") continue;
      fs::create_symlink(entry.path(), dir / name);
    }
    fs::create_directory(dir / "levels");
    fs::create_symlink(RAGNAP_SOURCE_DIR "/bench/fixtures/crowd.json", dir / "levels" / "crowd.json");
    std::ofstream(dir / "catalogue.json")
        << R"({"sets": [{"setName": "Bench", "Levels": [{"levelPrefab": "levels/crowd.json"}]}], "specialLevels": []})";
  }
  ~CrowdContent() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);  // the links, not what they point at
  }
};

std::unique_ptr<LevelDriver> StartCrowd(const CrowdContent& content, std::string& error) {
  auto driver = LevelDriver::Create(content.dir, error);
  if (driver && !driver->StartLevel("levels/crowd.json", error)) driver.reset();
  return driver;
}

std::vector<engine::RigidBody*> DynamicBodies(engine::SceneObject& level) {
  std::vector<engine::RigidBody*> out;
  for (engine::RigidBody* body : level.GetComponentsInChildren<engine::RigidBody>()) {
    if (!body->IsKinematic()) out.push_back(body);
  }
  return out;
}

/// Every body kept awake (woken before each frame), lying as they start.
void CrowdAllAwake(benchmark::State& state) {
  CrowdContent content;
  std::string error;
  auto driver = StartCrowd(content, error);
  if (!driver) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto bodies = DynamicBodies(*driver->Level());
  auto frame = [&] {
    for (engine::RigidBody* body : bodies) body->WakeUp();
    driver->Frame();
  };
  for (int i = 0; i < 60; ++i) frame();
  long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  Report(state, frames, frame);
  state.counters["bodies"] = static_cast<double>(bodies.size());
}
BENCHMARK(CrowdAllAwake)->Unit(benchmark::kMicrosecond);

/// The first sleeper's hand dragged round a circle, the others left to sleep.
void CrowdOneDragged(benchmark::State& state) {
  CrowdContent content;
  std::string error;
  auto driver = StartCrowd(content, error);
  if (!driver || !driver->WaitAsleep(20.0f) || !driver->GrabHand(error)) {
    state.SkipWithError(error.empty() ? "the crowd does not fall asleep" : error.c_str());
    return;
  }
  for (int i = 0; i < 120; ++i) driver->DragFrame();
  long frames = 0;
  for (auto _ : state) {
    driver->DragFrame();
    ++frames;
  }
  Report(state, frames, [&] { driver->DragFrame(); });
}
BENCHMARK(CrowdOneDragged)->Unit(benchmark::kMicrosecond);

void CrowdAllAsleep(benchmark::State& state) {
  CrowdContent content;
  std::string error;
  auto driver = StartCrowd(content, error);
  if (!driver || !driver->WaitAsleep(20.0f)) {
    state.SkipWithError(error.empty() ? "the crowd does not fall asleep" : error.c_str());
    return;
  }
  driver->Frames(60);
  long frames = 0;
  for (auto _ : state) {
    driver->Frame();
    ++frames;
  }
  Report(state, frames, [&] { driver->Frame(); });
}
BENCHMARK(CrowdAllAsleep)->Unit(benchmark::kMicrosecond);

btVector3 Bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
btTransform Bt(glm::vec3 p, glm::quat q) { return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(p)); }

/// The runtime's joint friction: a zero-speed motor with a small torque on each angular axis.
void ConfigureBareJoint(btGeneric6DofSpring2Constraint& c) {
  for (int axis = 3; axis < 6; ++axis) {
    c.enableMotor(axis, true);
    c.setTargetVelocity(axis, 0.0f);
    c.setMaxMotorForce(axis, 0.1f);
  }
}

/// The runtime's ragdoll joint frame: x along the twist axis, y along the swing axis.
btMatrix3x3 JointBasis(const engine::RagdollJoint& joint) {
  glm::vec3 x = glm::normalize(joint.Axis());
  glm::vec3 y = joint.SwingAxis() - x * glm::dot(x, joint.SwingAxis());
  y = glm::normalize(y);
  const glm::vec3 z = glm::cross(x, y);
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

/// The crowd's bodies, shapes and joints as the runtime builds them (same
/// poses, masses, limits, joint friction, solver settings, sleep
/// thresholds, drag as Bullet damping), straight in a bare Bullet world:
/// what Bullet alone costs for the same scene.
struct BareCrowd {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;

  explicit BareCrowd(engine::SceneObject& level) {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 20;
    world.getSolverInfo().m_solverMode &= ~SOLVER_RANDMIZE_ORDER;
    world.setForceUpdateAllAabbs(false);
    std::map<const engine::RigidBody*, btRigidBody*> built;
    level.VisitSubtree(false, [&](const engine::SceneObject& o) {
      const engine::Transform& t = o.GetTransform();
      std::unique_ptr<btCollisionShape> shape;
      if (const auto* box = o.GetComponent<engine::BoxCollider>(); box && !box->IsTrigger()) {
        const glm::vec3 half = 0.5f * box->Size() * t.LossyScale();
        auto b = std::make_unique<btBoxShape>(Bt(half));
        b->setMargin(std::min(0.04f, 0.2f * std::min({half.x, half.y, half.z})));
        shape = std::move(b);
      } else if (const auto* sphere = o.GetComponent<engine::SphereCollider>(); sphere && !sphere->IsTrigger()) {
        shape = std::make_unique<btSphereShape>(sphere->Radius() * t.LossyScale().x);
      }
      if (!shape) return true;
      const engine::RigidBody* body = o.GetComponent<engine::RigidBody>();
      if (!body) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(Bt(t.Position(), t.Rotation()));
        world.addCollisionObject(object.get(), 1, 2);
        // Asleep, as Bullet's own static bodies are, so a sleeping crowd costs little.
        object->setActivationState(ISLAND_SLEEPING);
        statics.push_back(std::move(object));
      } else {
        btVector3 inertia;
        shape->calculateLocalInertia(body->Mass(), inertia);
        btRigidBody::btRigidBodyConstructionInfo info(body->Mass(), nullptr, shape.get(), inertia);
        info.m_linearSleepingThreshold = 0.15f;
        info.m_angularSleepingThreshold = 1.0f;
        info.m_startWorldTransform = Bt(t.Position(), t.Rotation());
        auto rb = std::make_unique<btRigidBody>(info);
        // Bullet's damping v (1 - d)^dt matching our v / (1 + drag dt) at 50 Hz.
        auto damping = [](float drag) { return 1.0f - std::pow(1.0f / (1.0f + drag * 0.02f), 50.0f); };
        rb->setDamping(damping(body->Drag()), damping(body->AngularDrag()));
        world.addRigidBody(rb.get(), 2, 1 | 2);
        built[body] = rb.get();
        bodies.push_back(std::move(rb));
      }
      shapes.push_back(std::move(shape));
      return true;
    });
    for (const engine::RagdollJoint* joint : level.GetComponentsInChildren<engine::RagdollJoint>()) {
      btRigidBody* a = built[joint->GetSceneObject().GetComponent<engine::RigidBody>()];
      btRigidBody* b = built[joint->ConnectedBody()];
      if (!a || !b) continue;
      const glm::vec3 anchor = joint->GetTransform().TransformPoint(joint->Anchor());
      const btTransform frameA(JointBasis(*joint), a->getWorldTransform().inverse() * Bt(anchor));
      const btTransform frameB =
          b->getWorldTransform().inverse() * btTransform(a->getWorldTransform().getBasis() * frameA.getBasis(), Bt(anchor));
      auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, frameA, frameB, RO_XYZ);
      c->setLinearLowerLimit(btVector3(0, 0, 0));
      c->setLinearUpperLimit(btVector3(0, 0, 0));
      for (int axis = 0; axis < 3; ++axis) c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
      constexpr float kDegrees = 3.14159265f / 180.0f;
      const float low = std::min(joint->LowTwistLimit(), joint->HighTwistLimit()) * kDegrees;
      const float high = std::max(joint->LowTwistLimit(), joint->HighTwistLimit()) * kDegrees;
      c->setAngularLowerLimit(btVector3(low, -joint->Swing1Limit() * kDegrees, -joint->Swing2Limit() * kDegrees));
      c->setAngularUpperLimit(btVector3(high, joint->Swing1Limit() * kDegrees, joint->Swing2Limit() * kDegrees));
      ConfigureBareJoint(*c);
      world.addConstraint(c.get(), true);
      joints.push_back(std::move(c));
    }
  }
  ~BareCrowd() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    for (auto& o : statics) world.removeCollisionObject(o.get());
  }
  void Step() { world.stepSimulation(0.02f, 0, 0.02f); }
};

void CrowdBareBullet(benchmark::State& state, bool awake) {
  CrowdContent content;
  std::string error;
  auto driver = StartCrowd(content, error);
  if (!driver) {
    state.SkipWithError(error.c_str());
    return;
  }
  BareCrowd bare(*driver->Level());
  driver.reset();
  auto step = [&] {
    if (awake) {
      for (auto& b : bare.bodies) b->activate(true);
    }
    bare.Step();
  };
  for (int i = 0; i < (awake ? 60 : 600); ++i) step();
  int asleep = 0;
  for (auto& b : bare.bodies) asleep += b->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
  long steps = 0;
  for (auto _ : state) {
    step();
    ++steps;
  }
  state.counters["asleep"] = asleep;
  state.counters["bodies"] = static_cast<double>(bare.bodies.size());
  state.counters["s/step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(CrowdBareBullet, AllAwake, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CrowdBareBullet, AllAsleep, false)->Unit(benchmark::kMicrosecond);

/// Replacing the level: destroy the old instance, build the new one, first frame.
void LevelPreparation(benchmark::State& state) {
  std::string error;
  auto driver = LevelDriver::Create(kContent, error);
  if (!driver) {
    state.SkipWithError(error.c_str());
    return;
  }
  driver->Frame();
  for (auto _ : state) {
    game::GameManager::instance->FailRestartLevel();
    driver->Frame();
  }
}
BENCHMARK(LevelPreparation)->Unit(benchmark::kMicrosecond);

/// Content loaded, main scene built, first level prepared and one frame run.
void StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    std::string error;
    auto driver = LevelDriver::Create(kContent, error);
    if (!driver) {
      state.SkipWithError(error.c_str());
      break;
    }
    driver->Frame();
    benchmark::DoNotOptimize(driver.get());
  }
}
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (const std::string& prefab : LevelDriver::CatalogueLevels(kContent)) {
    const std::string stem = LevelDriver::Stem(prefab);
    benchmark::RegisterBenchmark(("Dragging/" + stem).c_str(), Dragging, prefab)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Resting/" + stem).c_str(), Resting, prefab)->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
