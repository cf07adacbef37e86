// The game's own costs, headless: a 60 Hz frame of every catalogue level
// while a hand is dragged and once everything rests (time and heap
// allocations per frame), preparing a level, and start-up to the first frame.
// Then a crowd of twenty sleepers (bench/fixtures/crowd.json, played as the
// only level of a copy of the content): all awake, one dragged, all asleep,
// beside the same bodies and joints built straight in a bare Bullet world,
// and beside twenty plain 11-capsule ragdolls: the game's ragdoll per body
// per step against that yardstick, with the solver's rows, contact points
// and iterations counted for each.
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
// The runtime's own ragdoll constraint, so the bare crowd solves what the game solves.
#include "engine/physics/detail/RagdollConstraint.h"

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
