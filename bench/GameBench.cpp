// The game's own costs, headless: a 60 Hz frame of every catalogue level
// while a hand is dragged and once everything rests (time and heap
// allocations per frame), preparing a level, and start-up to the first frame.
// Headless the game collects nothing to draw; the ...WithDraws frames
// collect the 3D scene and the UI's draw list as a device does (the visual
// feedback that only runs where something is drawn runs too), handing them
// to the null backend: a device's CPU frame but for the GL calls.
// Then a crowd of twenty sleepers (bench/fixtures/crowd.json, played as the
// only level of a copy of the content): all awake, one dragged, all asleep,
// beside the same bodies and joints built straight in a bare Bullet world,
// and beside twenty plain 11-capsule ragdolls: the game's ragdoll per body
// per step against that yardstick, with the solver's rows, contact points
// and iterations counted for each.
// Drawn frames (WindowedFrames: the snow level painting, an empty room) need
// a display. The run ends with a summary: each prop family's worst level,
// the snow level's trail painting, drawn snow as a ratio to the empty room.
//
//   GameBench [--benchmark_filter=Resting] [--benchmark_repetitions=5]
//   taskset -c 1 xvfb-run -a -s "-screen 0 1280x1024x24" GameBench --benchmark_repetitions=5

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
// The runtime's own ragdoll constraint, so the bare crowd solves what the game solves.
#include "engine/physics/detail/RagdollConstraint.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/LevelDriver.h"
#include "engine/platform/Log.h"
#include "engine/platform/SdlApp.h"
#include "engine/render/GlesBackend.h"
#include "game/GameRuntime.h"
#include "game/core/GameManager.h"
#include "game/effects/DrawWithMovement.h"

namespace {

using game::testing::LevelDriver;

const char* const kContent = RAGNAP_SOURCE_DIR "/content";

/// Time per frame from the timed loop; allocations per frame from `frame`
/// run 300 more times outside it (the benchmark library allocates a little
/// of its own around the loop), unless `countAllocations` is false.
template <class F>
void TimeFrames(benchmark::State& state, F&& frame, bool countAllocations = true) {
  long frames = 0;
  for (auto _ : state) {
    frame();
    ++frames;
  }
  state.counters["s/frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  if (!countAllocations) return;
  constexpr int kCounted = 300;
  const long before = alloc_count::Count();
  for (int i = 0; i < kCounted; ++i) frame();
  const long allocations = alloc_count::Count() - before;
  state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / kCounted);
}

/// The shipped content with one fixture (bench/fixtures/<name>) as its only
/// level, "levels/<name>": links to everything in content/ but the catalogue
/// and the levels folder.
struct FixtureContent {
  std::filesystem::path dir;
  std::string prefab;
  explicit FixtureContent(const std::string& name) : prefab("levels/" + name) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "ragnap-fixture-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return;
    dir = pattern;
    for (const auto& entry : fs::directory_iterator(kContent)) {
      const std::string file = entry.path().filename().string();
      if (file == "catalogue.json" || file == "levels") continue;
      fs::create_symlink(entry.path(), dir / file);
    }
    fs::create_directory(dir / "levels");
    fs::create_symlink(fs::path(RAGNAP_SOURCE_DIR "/bench/fixtures") / name, dir / prefab);
    std::ofstream(dir / "catalogue.json") << R"({"sets": [{"setName": "Bench", "Levels": [{"levelPrefab": ")"
                                          << prefab << R"("}]}], "specialLevels": []})";
  }
  ~FixtureContent() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);  // the links, not what they point at
  }
  FixtureContent(const FixtureContent&) = delete;
  FixtureContent& operator=(const FixtureContent&) = delete;
};

/// How far a level is played before its frames are timed.
enum class Phase {
  Started,          ///< ready to grab, nothing touched
  Dragging,         ///< a hand grabbed and dragged round its circle for a second
  Resting,          ///< asleep (or 20 s on, for a level that never sleeps), then a second more
  AsleepThenGrabbed ///< asleep, then a hand grabbed and dragged for two seconds
};

/// A game on `content` drawing through `backend` (null: nothing is drawn),
/// or null once the benchmark has been told why not.
std::unique_ptr<LevelDriver> Open(benchmark::State& state, const std::filesystem::path& content,
                                  std::unique_ptr<engine::RenderBackend> backend = nullptr) {
  std::string error;
  auto driver = LevelDriver::Create(content, error, std::move(backend));
  if (!driver) state.SkipWithError(error.c_str());
  return driver;
}

/// Plays `prefab` up to `phase`; false once the benchmark has been told why not.
bool PlayTo(benchmark::State& state, LevelDriver& driver, const std::string& prefab, Phase phase) {
  std::string error;
  bool ok = driver.StartLevel(prefab, error);
  if (ok && phase == Phase::AsleepThenGrabbed && !driver.WaitAsleep(20.0f)) {
    error = prefab + " does not fall asleep in 20 s";
    ok = false;
  }
  if (ok && (phase == Phase::Dragging || phase == Phase::AsleepThenGrabbed)) ok = driver.GrabHand(error);
  if (!ok) {
    state.SkipWithError(error.c_str());
    return false;
  }
  switch (phase) {
    case Phase::Started:
      break;
    case Phase::Dragging:
      for (int i = 0; i < 60; ++i) driver.DragFrame();
      break;
    case Phase::Resting:
      if (!driver.WaitAsleep(20.0f)) state.SetLabel("awake 20 s on");
      driver.Frames(60);
      break;
    case Phase::AsleepThenGrabbed:
      for (int i = 0; i < 120; ++i) driver.DragFrame();
      break;
  }
  return true;
}

/// Open, then PlayTo: null once the benchmark has been told why not.
/// `withDraws`: collect the scene and the UI for drawing every frame, as a
/// device does, though nothing is drawn.
std::unique_ptr<LevelDriver> Prepare(benchmark::State& state, const std::filesystem::path& content,
                                     const std::string& prefab, Phase phase, bool withDraws = false) {
  auto driver = Open(state, content);
  if (driver && withDraws) driver->Runtime().CollectDrawsWithoutPixels();
  if (driver && !PlayTo(state, *driver, prefab, phase)) driver.reset();
  return driver;
}

/// Frames with the level's hand dragged round a circle.
void Dragging(benchmark::State& state, const std::string& prefab, bool withDraws) {
  if (auto driver = Prepare(state, kContent, prefab, Phase::Dragging, withDraws)) {
    TimeFrames(state, [&] { driver->DragFrame(); });
  }
}

/// Frames once the whole level sleeps. The timed frames run on for minutes
/// of game time: a level whose countdown ends in them (a car or a train
/// coming, a lift's doors) wakes again, and its figure is then the cost of
/// what follows, not of a resting frame; the label says so.
void Resting(benchmark::State& state, const std::string& prefab, bool withDraws) {
  if (auto driver = Prepare(state, kContent, prefab, Phase::Resting, withDraws)) {
    const bool restedAtStart = driver->LevelAsleep();
    TimeFrames(state, [&] { driver->Frame(); });
    if (restedAtStart && !driver->LevelAsleep()) {
      int awake = 0;
      int bodies = 0;
      for (engine::RigidBody* body : driver->Level()->GetComponentsInChildren<engine::RigidBody>()) {
        if (body->IsKinematic()) continue;
        ++bodies;
        awake += body->IsSleeping() ? 0 : 1;
      }
      state.SetLabel("woke while timed: " + std::to_string(awake) + " of " + std::to_string(bodies) +
                     " bodies awake at the end");
    }
  }
}

/// The snow level's probe painting one trail mark (its raycast and the two
/// full-map passes as issued; the null renderer draws nothing), on its own.
/// "allocs" counts heap allocations per mark: it must stay 0. (Dragging/snow
/// is the whole frame with both painters marking every frame.)
void SnowTrailMark(benchmark::State& state) {
  auto driver = Prepare(state, kContent, "levels/snow.json", Phase::Started);
  if (!driver) return;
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

// --- drawn frames (a window; under Xvfb, Mesa's software GL) ----------------

/// Whole frames drawn into a window and presented, wall time: the GPU's part
/// shows as the difference to the same level headless. `dragging` drags the
/// hand round its circle (on the snow level: both painters mark every frame).
/// Compare a level with WindowedFrames/empty_room, a room with nothing in it.
void WindowedFrames(benchmark::State& state, const std::filesystem::path& content, const std::string& prefab,
                    bool dragging) {
  engine::SdlAppOptions options;
  options.pauseWhenInactive = false;
  options.vsync = false;
  std::string error;
  auto app = engine::SdlApp::Open(options, error);
  auto backend = app ? engine::GlesBackend::Create(kContent, error) : nullptr;
  if (!backend) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  auto driver = Open(state, content, std::move(backend));
  if (!driver) return;
  driver->Runtime().Renderer().SetFramebufferSize(app->DrawableSize());
  if (!PlayTo(state, *driver, prefab, dragging ? Phase::Dragging : Phase::Started)) return;
  auto frame = [&] {
    if (dragging) {
      driver->DragFrame();
    } else {
      driver->Frame();
    }
    app->Present();
  };
  for (int i = 0; i < 10; ++i) frame();
  // Drawn in software under Xvfb a frame takes tens of milliseconds: the
  // allocations are the headless benchmarks' business.
  TimeFrames(state, frame, false);
  state.SetLabel(app->VideoDriver());
}

void WindowedSnowDragging(benchmark::State& state) { WindowedFrames(state, kContent, "levels/snow.json", true); }
BENCHMARK(WindowedSnowDragging)->Name("WindowedFrames/snow_dragging")->Unit(benchmark::kMicrosecond)->UseRealTime();

void WindowedEmptyRoom(benchmark::State& state) {
  FixtureContent content("empty_room.json");
  WindowedFrames(state, content.dir, content.prefab, false);
}
BENCHMARK(WindowedEmptyRoom)->Name("WindowedFrames/empty_room")->Unit(benchmark::kMicrosecond)->UseRealTime();

// --- the crowd -------------------------------------------------------------

std::vector<engine::RigidBody*> DynamicBodies(engine::SceneObject& level) {
  std::vector<engine::RigidBody*> out;
  for (engine::RigidBody* body : level.GetComponentsInChildren<engine::RigidBody>()) {
    if (!body->IsKinematic()) out.push_back(body);
  }
  return out;
}

/// Every body kept awake (woken before each frame), lying as they start.
void CrowdAllAwake(benchmark::State& state) {
  FixtureContent content("crowd.json");
  auto driver = Prepare(state, content.dir, content.prefab, Phase::Started);
  if (!driver) return;
  const auto bodies = DynamicBodies(*driver->Level());
  auto frame = [&] {
    for (engine::RigidBody* body : bodies) body->WakeUp();
    driver->Frame();
  };
  for (int i = 0; i < 60; ++i) frame();
  TimeFrames(state, frame);
  state.counters["bodies"] = static_cast<double>(bodies.size());
}
BENCHMARK(CrowdAllAwake)->Unit(benchmark::kMicrosecond);

/// The first sleeper's hand dragged round a circle, the others left to sleep.
void CrowdOneDragged(benchmark::State& state) {
  FixtureContent content("crowd.json");
  if (auto driver = Prepare(state, content.dir, content.prefab, Phase::AsleepThenGrabbed)) {
    TimeFrames(state, [&] { driver->DragFrame(); });
  }
}
BENCHMARK(CrowdOneDragged)->Unit(benchmark::kMicrosecond);

void CrowdAllAsleep(benchmark::State& state) {
  FixtureContent content("crowd.json");
  if (auto driver = Prepare(state, content.dir, content.prefab, Phase::Resting)) {
    TimeFrames(state, [&] { driver->Frame(); });
  }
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
    world.getSolverInfo().m_numIterations = 10;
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
      auto c = std::make_unique<engine::physics_detail::RagdollConstraint>(*a, *b, frameA, frameB, world.getSolverInfo());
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

/// What the solver is given in one step: joint rows (from each constraint's
/// own count, limits and motors as they stand) and contact points, all and
/// those of box shapes only (a lying box keeps four on the floor, where a
/// capsule keeps two and a sphere one).
struct SolverLoad {
  int jointRows = 0;
  int contacts = 0;
  int boxContacts = 0;
  /// Rows times the iterations each gets: the solver's work per step.
  long rowIterations = 0;
};

SolverLoad CountLoad(btDiscreteDynamicsWorld& world) {
  SolverLoad load;
  const btContactSolverInfo& info = world.getSolverInfo();
  for (int i = 0; i < world.getNumConstraints(); ++i) {
    btTypedConstraint* c = world.getConstraint(i);
    btTypedConstraint::btConstraintInfo1 rows;
    c->getInfo1(&rows);
    load.jointRows += rows.m_numConstraintRows;
    const int own = c->getOverrideNumSolverIterations();
    load.rowIterations += static_cast<long>(rows.m_numConstraintRows) * (own > 0 ? own : info.m_numIterations);
  }
  // A normal row and one friction row per point (two with Bullet's
  // two-direction friction mode).
  const int rowsPerContact = (info.m_solverMode & SOLVER_USE_2_FRICTION_DIRECTIONS) ? 3 : 2;
  btDispatcher& dispatcher = *world.getDispatcher();
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
    const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    int points = 0;
    for (int p = 0; p < m.getNumContacts(); ++p) points += m.getContactPoint(p).getDistance() < m.getContactProcessingThreshold();
    load.contacts += points;
    const bool box = m.getBody0()->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                     !m.getBody0()->isStaticObject();
    const bool box1 = m.getBody1()->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                      !m.getBody1()->isStaticObject();
    if (box || box1) load.boxContacts += points;
    load.rowIterations += static_cast<long>(points) * rowsPerContact * info.m_numIterations;
  }
  return load;
}

void ReportLoad(benchmark::State& state, btDiscreteDynamicsWorld& world, long steps, size_t bodies) {
  const SolverLoad load = CountLoad(world);
  state.counters["bodies"] = static_cast<double>(bodies);
  state.counters["jointRows"] = load.jointRows;
  state.counters["contacts"] = load.contacts;
  state.counters["boxContacts"] = load.boxContacts;
  state.counters["iterations"] = world.getSolverInfo().m_numIterations;
  state.counters["rowIterations"] = static_cast<double>(load.rowIterations);
  state.counters["s/step"] =
      benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // The figure to compare between ragdolls of different sizes.
  state.counters["s/body/step"] = benchmark::Counter(static_cast<double>(steps) * static_cast<double>(bodies),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void CrowdBareBullet(benchmark::State& state, bool awake) {
  FixtureContent content("crowd.json");
  auto driver = Prepare(state, content.dir, content.prefab, Phase::Started);
  if (!driver) return;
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
  ReportLoad(state, bare.world, steps, bare.bodies.size());
}
BENCHMARK_CAPTURE(CrowdBareBullet, AllAwake, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CrowdBareBullet, AllAsleep, false)->Unit(benchmark::kMicrosecond);

/// The yardstick: twenty plain 11-capsule ragdolls as Bullet's own ragdoll
/// sample builds them (capsules, cone-twist shoulders, hips and neck, hinge
/// spine, elbows and knees, Bullet's default 10 iterations), lying on their
/// backs in the crowd's grid, with the sleeper's masses (hands and feet
/// counted into the forearms and shins). The game's ragdoll per body per
/// step against this is the figure the solver settings answer to.
struct CapsuleCrowd {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  btCollisionObject floor;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;

  enum Part { Pelvis, Spine, Head, UpperLegL, LowerLegL, UpperLegR, LowerLegR, UpperArmL, LowerArmL, UpperArmR, LowerArmR, Count };

  CapsuleCrowd() {
    world.setGravity(btVector3(0, -9.81f, 0));
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(6, 0.1f, 7)));
    floor.setCollisionShape(shapes.back().get());
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.1f, 0)));
    world.addCollisionObject(&floor, 1, 2);
    floor.setActivationState(ISLAND_SLEEPING);
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 5; ++column) AddRagdoll(btVector3(column - 2.0f, 0.0f, -3.3f + 1.9f * row));
    }
  }

  void AddRagdoll(const btVector3& at) {
    struct Capsule {
      float radius, height, mass;
      btVector3 position;
      float roll;  // about z, for the arms
    };
    constexpr float kHalfPi = 1.5707963f;
    const Capsule parts[Count] = {
        {0.15f, 0.20f, 0.7f, {0, 1.0f, 0}, 0},          {0.15f, 0.28f, 0.7f, {0, 1.2f, 0}, 0},
        {0.10f, 0.05f, 0.4f, {0, 1.6f, 0}, 0},          {0.07f, 0.45f, 0.45f, {-0.18f, 0.65f, 0}, 0},
        {0.05f, 0.37f, 0.55f, {-0.18f, 0.2f, 0}, 0},    {0.07f, 0.45f, 0.45f, {0.18f, 0.65f, 0}, 0},
        {0.05f, 0.37f, 0.55f, {0.18f, 0.2f, 0}, 0},     {0.05f, 0.33f, 0.3f, {-0.35f, 1.45f, 0}, kHalfPi},
        {0.04f, 0.25f, 0.45f, {-0.7f, 1.45f, 0}, kHalfPi}, {0.05f, 0.33f, 0.3f, {0.35f, 1.45f, 0}, -kHalfPi},
        {0.04f, 0.25f, 0.45f, {0.7f, 1.45f, 0}, -kHalfPi},
    };
    // Standing with the pelvis at 1 m, then laid on its back with the pelvis
    // resting on the floor.
    const btTransform lying(btQuaternion(btVector3(1, 0, 0), -kHalfPi), at + btVector3(0, 0.151f, 0));
    const btTransform standing(btQuaternion::getIdentity(), btVector3(0, -1.0f, 0));
    btRigidBody* rb[Count];
    for (int i = 0; i < Count; ++i) {
      const Capsule& c = parts[i];
      shapes.push_back(std::make_unique<btCapsuleShape>(c.radius, c.height));
      btVector3 inertia;
      shapes.back()->calculateLocalInertia(c.mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(c.mass, nullptr, shapes.back().get(), inertia);
      info.m_startWorldTransform =
          lying * standing * btTransform(btQuaternion(btVector3(0, 0, 1), c.roll), c.position);
      bodies.push_back(std::make_unique<btRigidBody>(info));
      rb[i] = bodies.back().get();
      rb[i]->setDamping(0.05f, 0.85f);
      world.addRigidBody(rb[i], 2, 1 | 2);
    }
    auto frame = [](float yaw, float roll, btVector3 origin) {
      btQuaternion q;
      q.setEulerZYX(roll, yaw, 0);
      return btTransform(q, origin);
    };
    constexpr float kQuarterPi = 0.78539816f, kPi = 3.14159265f;
    auto hinge = [&](int a, int b, btVector3 atA, btVector3 atB, float low, float high) {
      auto j = std::make_unique<btHingeConstraint>(*rb[a], *rb[b], frame(kHalfPi, 0, atA), frame(kHalfPi, 0, atB));
      j->setLimit(low, high);
      world.addConstraint(j.get(), true);
      joints.push_back(std::move(j));
    };
    auto cone = [&](int a, int b, btTransform atA, btTransform atB, float swing1, float swing2, float twist) {
      auto j = std::make_unique<btConeTwistConstraint>(*rb[a], *rb[b], atA, atB);
      j->setLimit(swing1, swing2, twist);
      world.addConstraint(j.get(), true);
      joints.push_back(std::move(j));
    };
    hinge(Pelvis, Spine, {0, 0.15f, 0}, {0, -0.15f, 0}, -kQuarterPi, kHalfPi);
    cone(Spine, Head, frame(0, kHalfPi, {0, 0.30f, 0}), frame(0, kHalfPi, {0, -0.14f, 0}), kQuarterPi, kQuarterPi,
         kHalfPi);
    cone(Pelvis, UpperLegL, frame(0, -5 * kQuarterPi, {-0.18f, -0.10f, 0}), frame(0, -5 * kQuarterPi, {0, 0.225f, 0}),
         kQuarterPi, kQuarterPi, 0);
    hinge(UpperLegL, LowerLegL, {0, -0.225f, 0}, {0, 0.185f, 0}, 0, kHalfPi);
    cone(Pelvis, UpperLegR, frame(0, kQuarterPi, {0.18f, -0.10f, 0}), frame(0, kQuarterPi, {0, 0.225f, 0}), kQuarterPi,
         kQuarterPi, 0);
    hinge(UpperLegR, LowerLegR, {0, -0.225f, 0}, {0, 0.185f, 0}, 0, kHalfPi);
    cone(Spine, UpperArmL, frame(0, kPi, {-0.2f, 0.15f, 0}), frame(0, kHalfPi, {0, -0.18f, 0}), kHalfPi, kHalfPi, 0);
    hinge(UpperArmL, LowerArmL, {0, 0.18f, 0}, {0, -0.14f, 0}, 0, kHalfPi);
    cone(Spine, UpperArmR, frame(0, 0, {0.2f, 0.15f, 0}), frame(0, kHalfPi, {0, -0.18f, 0}), kHalfPi, kHalfPi, 0);
    hinge(UpperArmR, LowerArmR, {0, 0.18f, 0}, {0, -0.14f, 0}, 0, kHalfPi);
  }
  ~CapsuleCrowd() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }
};

/// Every capsule ragdoll kept awake, timed after they have settled on the floor.
void CrowdPlainCapsules(benchmark::State& state) {
  CapsuleCrowd crowd;
  auto step = [&] {
    for (auto& b : crowd.bodies) b->activate(true);
    crowd.world.stepSimulation(0.02f, 0, 0.02f);
  };
  for (int i = 0; i < 300; ++i) step();
  long steps = 0;
  for (auto _ : state) {
    step();
    ++steps;
  }
  ReportLoad(state, crowd.world, steps, crowd.bodies.size());
}
BENCHMARK(CrowdPlainCapsules)->Unit(benchmark::kMicrosecond);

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

/// How far the held part trails the finger: on level 2 (the sleeper free on
/// the floor) grab the part, hold still for a second, sweep the finger 1 m
/// sideways in 0.2 s and count the seconds, from the finger stopping, until
/// the touched point is within 10 cm of the finger across the lift plane
/// (counter lag_s; -1 when it has not come that close within 2 s) and the
/// nearest it came in those 2 s (closest_m). Simulated time, not wall time:
/// the figure the drag's tunables (spring, damper, drag) are set against.
void DragLag(benchmark::State& state, const char* part) {
  double lag = -1.0, closest = 1e9;
  for (auto _ : state) {
    std::string error;
    auto driver = LevelDriver::Create(kContent, error);
    if (!driver || !driver->StartLevel("levels/pillow.json", error) || !driver->Grab(part, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    driver->Frames(60);
    game::GameRuntime& game = driver->Runtime();
    game::JointController* joints = driver->Controller();
    engine::Camera* camera = engine::Camera::Main(game.Scene());
    engine::RigidBody* body = joints->GrabbedRigidbody();
    const glm::vec3 anchor = joints->DragSpring()->GetTransform().Position();
    const glm::vec3 target = anchor + glm::vec3(anchor.x > 0.0f ? -1.0f : 1.0f, 0.0f, 0.0f);
    const glm::vec2 from = game.Scene().GetInput().PointerPosition();
    const glm::vec2 to(camera->WorldToScreenPoint(target));
    auto gap = [&] {
      const glm::vec3 touched = body->GetTransform().TransformPoint(joints->DragSpring()->ConnectedAnchor());
      const glm::vec3 finger = joints->DragSpring()->GetTransform().Position();
      return glm::length(glm::vec2(touched.x - finger.x, touched.z - finger.z));
    };
    for (int i = 1; i <= 12; ++i) {
      game.Scene().GetInput().Move(from + (to - from) * (static_cast<float>(i) / 12.0f));
      driver->Frame();
    }
    lag = -1.0;
    closest = 1e9;
    for (int i = 0; i <= 120; ++i) {
      closest = std::min(closest, static_cast<double>(gap()));
      if (lag < 0.0 && gap() < 0.1f) lag = i * LevelDriver::kFrame;
      driver->Frame();
    }
  }
  state.counters["lag_s"] = lag;
  state.counters["closest_m"] = closest;
}
BENCHMARK_CAPTURE(DragLag, hand, "Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(DragLag, head, "Character/Hips/Spine/Head")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(DragLag, hips, "Character/Hips")->Unit(benchmark::kMillisecond)->Iterations(1);

// --- the summary --------------------------------------------------------

/// The prop families, each with its levels; the summary gives each family's
/// worst level.
struct Family {
  const char* name;
  std::vector<std::string> levels;
};
const Family kFamilies[] = {
    {"hand-held items and receivers",
     {"glasses", "fire", "pizza", "handcuff", "knife", "tape", "glass", "collar", "jail", "pot", "safe"}},
    {"household disturbances, clothes, drawers",
     {"alarm", "phone", "lamp", "shade", "cushion", "button", "vacuum", "doll", "metro", "scissors", "tv", "laundry"}},
    {"breakables, driving, snow", {"vase", "bottle", "driving", "apple", "chairs", "snow", "football"}},
};

/// A level's frame should cost at most this much CPU, headless.
constexpr double kFrameBudgetUs = 250.0;

double Microseconds(double value, benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return value / 1e3;
    case benchmark::kMicrosecond:
      return value;
    case benchmark::kMillisecond:
      return value * 1e3;
    case benchmark::kSecond:
      return value * 1e6;
  }
  return value;
}

/// The console's usual table, then, from the same runs, each family's worst
/// level (CPU per frame, lowest and median over the repetitions, and the
/// allocations per frame), the snow level's trail painting and the drawn
/// frames as a ratio to an empty room.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  struct Samples {
    std::vector<double> cpuUs;
    std::vector<double> realUs;
    double allocsPerFrame = 0.0;
    bool failed = false;
    std::string why;
    double Lowest(const std::vector<double>& v) const { return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end()); }
    double Median(std::vector<double> v) const {
      if (v.empty()) return 0.0;
      std::sort(v.begin(), v.end());
      const size_t n = v.size();
      return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }
  };

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      Samples& s = samples_[run.run_name.function_name];
      if (run.error_occurred) {
        s.failed = true;
        s.why = run.error_message;
        continue;
      }
      s.cpuUs.push_back(Microseconds(run.GetAdjustedCPUTime(), run.time_unit));
      s.realUs.push_back(Microseconds(run.GetAdjustedRealTime(), run.time_unit));
      for (const char* counter : {"allocs/frame", "allocs"}) {
        if (auto it = run.counters.find(counter); it != run.counters.end()) {
          s.allocsPerFrame = std::max(s.allocsPerFrame, it->second.value);
        }
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    out << "\nWorst level of each family, CPU per headless frame (lowest / median of the repetitions), "
           "allocations per frame (the most of any repetition):\n";
    bool any = false;
    for (const Family& family : kFamilies) {
      for (const char* phase : {"Dragging", "Resting", "DraggingWithDraws", "RestingWithDraws"}) {
        any |= PrintWorst(out, family, phase);
      }
    }
    if (!any) out << "  (no level of a family was run)\n";
    if (const Samples* snow = Find("Dragging/snow")) {
      out << "\nSnow, painting a trail every frame (a finger and the probe): " << Figures(*snow) << "\n";
    }
    if (const Samples* mark = Find("SnowTrailMark")) {
      out << "Snow, one trail mark of the probe alone: " << Figures(*mark) << "\n";
    }
    const Samples* snowDrawn = Find("WindowedFrames/snow_dragging");
    const Samples* emptyDrawn = Find("WindowedFrames/empty_room");
    if (snowDrawn && emptyDrawn && !snowDrawn->failed && !emptyDrawn->failed) {
      const double snow = snowDrawn->Median(snowDrawn->realUs);
      const double empty = emptyDrawn->Median(emptyDrawn->realUs);
      out << "Snow drawn in a window, wall time per frame: " << snow << " us against " << empty
          << " us for an empty room, " << snow / empty << "x\n";
    } else if (snowDrawn || emptyDrawn) {
      const Samples* failed = snowDrawn && snowDrawn->failed ? snowDrawn : emptyDrawn;
      out << "Drawn frames: no ratio, run both WindowedFrames (" << (failed && failed->failed ? failed->why : "")
          << ")\n";
    }
  }

 private:
  const Samples* Find(const std::string& name) const {
    auto it = samples_.find(name);
    return it == samples_.end() ? nullptr : &it->second;
  }

  static std::string Figures(const Samples& s) {
    if (s.failed) return "failed: " + s.why;
    char text[160];
    std::snprintf(text, sizeof text, "%.1f / %.1f us CPU, %g allocations", s.Lowest(s.cpuUs), s.Median(s.cpuUs),
                  s.allocsPerFrame);
    return text;
  }

  /// One line: the family's slowest level in `phase` by median CPU time; false if none ran.
  bool PrintWorst(std::ostream& out, const Family& family, const std::string& phase) const {
    const Samples* worst = nullptr;
    std::string worstLevel;
    double mostAllocs = 0.0;
    int ran = 0;
    int over = 0;
    std::string failed;
    for (const std::string& level : family.levels) {
      const Samples* s = Find(phase + "/" + level);
      if (!s) continue;
      ++ran;
      if (s->failed) {
        failed += " " + level;
        continue;
      }
      mostAllocs = std::max(mostAllocs, s->allocsPerFrame);
      if (s->Median(s->cpuUs) > kFrameBudgetUs) ++over;
      if (!worst || s->Median(s->cpuUs) > worst->Median(worst->cpuUs)) {
        worst = s;
        worstLevel = level;
      }
    }
    if (ran == 0) return false;
    char text[320];
    if (worst) {
      std::snprintf(text, sizeof text,
                    "  %-42s %-17s worst %-9s %7.1f / %7.1f us; %d of %d levels over %.0f us; "
                    "most allocations per frame %g",
                    family.name, phase.c_str(), worstLevel.c_str(), worst->Lowest(worst->cpuUs),
                    worst->Median(worst->cpuUs), over, ran, kFrameBudgetUs, mostAllocs);
    } else {
      std::snprintf(text, sizeof text, "  %-42s %-17s no level measured", family.name, phase.c_str());
    }
    out << text;
    if (!failed.empty()) out << "; not measured:" << failed;
    out << "\n";
    return true;
  }

  std::map<std::string, Samples> samples_;
};

}  // namespace

int main(int argc, char** argv) {
  for (const std::string& prefab : LevelDriver::CatalogueLevels(kContent)) {
    const std::string stem = LevelDriver::Stem(prefab);
    benchmark::RegisterBenchmark(("Dragging/" + stem).c_str(), Dragging, prefab, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("Resting/" + stem).c_str(), Resting, prefab, false)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("DraggingWithDraws/" + stem).c_str(), Dragging, prefab, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("RestingWithDraws/" + stem).c_str(), Resting, prefab, true)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
