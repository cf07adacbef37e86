// A 15-body ragdoll dropped on a floor, stepped 1,000 fixed steps (20 s of
// game time), built twice: directly in a bare Bullet world, and through the
// runtime (Scene, PhysicsWorld, RigidBody/collider/RagdollJoint components,
// the frame loop). Same shapes, masses, limits and solver settings; the gap
// is the runtime's own cost (pose sync, drag, events). Sleeping is switched
// off for both: the two damping models (Bullet's against our drag) let the
// ragdolls fall asleep at different moments, and a sleeping ragdoll costs
// next to nothing, so with sleep on the pair would time luck, not work.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/frame/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
// The runtime's own ragdoll constraint: the same rows for the same joint.
#include "engine/physics/detail/RagdollConstraint.h"
#include "engine/scene/Scene.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kSteps = 1000;
constexpr float kDegrees = 3.14159265f / 180.0f;

enum class Shape { Box, Sphere, CapsuleX, CapsuleY };

struct Bone {
  const char* name;
  int parent;  // index into kBones, -1 for the root
  glm::vec3 position;  // world, standing pose
  Shape shape;
  glm::vec3 size;  // box: extents; sphere: x = radius; capsule: x = radius, y = height
  float mass;
  glm::vec3 anchor;  // joint anchor in the bone's own space (at the parent end)
  glm::vec3 axis;    // twist axis in the bone's own space
};

// Standing 1.8 units tall, arms out; dropped from 1 unit above the floor.
const Bone kBones[] = {
    {"Hips", -1, {0, 1.0f, 0}, Shape::Box, {0.35f, 0.2f, 0.2f}, 8, {0, 0, 0}, {0, 1, 0}},
    {"Spine", 0, {0, 1.2f, 0}, Shape::Box, {0.32f, 0.2f, 0.18f}, 6, {0, -0.1f, 0}, {0, 1, 0}},
    {"Chest", 1, {0, 1.42f, 0}, Shape::Box, {0.38f, 0.24f, 0.2f}, 8, {0, -0.12f, 0}, {0, 1, 0}},
    {"Neck", 2, {0, 1.6f, 0}, Shape::CapsuleY, {0.05f, 0.12f, 0}, 1, {0, -0.06f, 0}, {0, 1, 0}},
    {"Head", 3, {0, 1.75f, 0}, Shape::Sphere, {0.11f, 0, 0}, 4, {0, -0.11f, 0}, {0, 1, 0}},
    {"UpperArm.L", 2, {-0.35f, 1.48f, 0}, Shape::CapsuleX, {0.05f, 0.3f, 0}, 2, {0.15f, 0, 0}, {1, 0, 0}},
    {"ForeArm.L", 5, {-0.63f, 1.48f, 0}, Shape::CapsuleX, {0.045f, 0.26f, 0}, 1.5f, {0.13f, 0, 0}, {1, 0, 0}},
    {"Hand.L", 6, {-0.83f, 1.48f, 0}, Shape::Box, {0.12f, 0.04f, 0.08f}, 0.5f, {0.06f, 0, 0}, {1, 0, 0}},
    {"UpperArm.R", 2, {0.35f, 1.48f, 0}, Shape::CapsuleX, {0.05f, 0.3f, 0}, 2, {-0.15f, 0, 0}, {-1, 0, 0}},
    {"ForeArm.R", 8, {0.63f, 1.48f, 0}, Shape::CapsuleX, {0.045f, 0.26f, 0}, 1.5f, {-0.13f, 0, 0}, {-1, 0, 0}},
    {"Hand.R", 9, {0.83f, 1.48f, 0}, Shape::Box, {0.12f, 0.04f, 0.08f}, 0.5f, {-0.06f, 0, 0}, {-1, 0, 0}},
    {"Thigh.L", 0, {-0.1f, 0.7f, 0}, Shape::CapsuleY, {0.07f, 0.42f, 0}, 5, {0, 0.21f, 0}, {0, -1, 0}},
    {"Shin.L", 11, {-0.1f, 0.3f, 0}, Shape::CapsuleY, {0.06f, 0.4f, 0}, 3, {0, 0.2f, 0}, {0, -1, 0}},
    {"Thigh.R", 0, {0.1f, 0.7f, 0}, Shape::CapsuleY, {0.07f, 0.42f, 0}, 5, {0, 0.21f, 0}, {0, -1, 0}},
    {"Shin.R", 13, {0.1f, 0.3f, 0}, Shape::CapsuleY, {0.06f, 0.4f, 0}, 3, {0, 0.2f, 0}, {0, -1, 0}},
};
constexpr int kBoneCount = sizeof(kBones) / sizeof(kBones[0]);
static_assert(kBoneCount == 15);
constexpr glm::vec3 kDrop{0, 1.0f, 0};
// Twist, swing 1, swing 2 limits in degrees, the runtime's RagdollJoint defaults.
constexpr float kLowTwist = -20, kHighTwist = 70, kSwing1 = 40, kSwing2 = 40;

/// The same frame the runtime builds: x along the twist axis, y along a swing
/// axis perpendicular to it.
btMatrix3x3 JointBasis(glm::vec3 x) {
  x = glm::normalize(x);
  glm::vec3 y = std::abs(x.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  y = glm::normalize(y - x * glm::dot(x, y));
  const glm::vec3 z = glm::cross(x, y);
  return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

glm::vec3 SwingAxisFor(glm::vec3 x) { return std::abs(glm::normalize(x).y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0); }

std::unique_ptr<btCollisionShape> MakeShape(const Bone& b) {
  switch (b.shape) {
    case Shape::Box: {
      // Bullet's 0.04 margin would swallow a 4 cm hand; keep it inside the box.
      auto box = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
      box->setMargin(std::min(0.04f, 0.1f * std::min({b.size.x, b.size.y, b.size.z})));
      return box;
    }
    case Shape::Sphere: return std::make_unique<btSphereShape>(b.size.x);
    case Shape::CapsuleX: return std::make_unique<btCapsuleShapeX>(b.size.x, b.size.y - 2 * b.size.x);
    case Shape::CapsuleY: return std::make_unique<btCapsuleShape>(b.size.x, b.size.y - 2 * b.size.x);
  }
  return nullptr;
}

/// The ragdoll straight in Bullet, the way a careful hand would write it.
struct BareWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btTypedConstraint>> joints;
  btCollisionObject floor;

  BareWorld() {
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = 10;
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)));
    floor.setCollisionShape(shapes.back().get());
    floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world.addCollisionObject(&floor, 1, 2);
    for (const Bone& b : kBones) {
      shapes.push_back(MakeShape(b));
      btVector3 inertia;
      shapes.back()->calculateLocalInertia(b.mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(b.mass, nullptr, shapes.back().get(), inertia);
      info.m_linearSleepingThreshold = 0.15f;
      info.m_angularSleepingThreshold = 0.5f;
      info.m_startWorldTransform.setOrigin(btVector3(b.position.x, b.position.y, b.position.z) +
                                           btVector3(kDrop.x, kDrop.y, kDrop.z));
      bodies.push_back(std::make_unique<btRigidBody>(info));
      bodies.back()->setDamping(0.0f, 0.05f);
      world.addRigidBody(bodies.back().get(), 2, 1 | 2);
    }
    for (int i = 0; i < kBoneCount; ++i) {
      const Bone& b = kBones[i];
      if (b.parent < 0) continue;
      btRigidBody& own = *bodies[static_cast<size_t>(i)];
      btRigidBody& parent = *bodies[static_cast<size_t>(b.parent)];
      const btTransform frameA(JointBasis(b.axis), btVector3(b.anchor.x, b.anchor.y, b.anchor.z));
      const btTransform frameB = parent.getWorldTransform().inverse() * own.getWorldTransform() * frameA;
      auto joint = std::make_unique<engine::physics_detail::RagdollConstraint>(own, parent, frameA, frameB, world.getSolverInfo());
      joint->setLinearLowerLimit(btVector3(0, 0, 0));
      joint->setLinearUpperLimit(btVector3(0, 0, 0));
      for (int axis = 0; axis < 3; ++axis) joint->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
      joint->setAngularLowerLimit(btVector3(kLowTwist, -kSwing1, -kSwing2) * kDegrees);
      joint->setAngularUpperLimit(btVector3(kHighTwist, kSwing1, kSwing2) * kDegrees);
      // The runtime's ragdoll joints carry a little friction (a zero-speed motor).
      for (int axis = 3; axis < 6; ++axis) {
        joint->enableMotor(axis, true);
        joint->setTargetVelocity(axis, 0.0f);
        joint->setMaxMotorForce(axis, 0.1f);
      }
      world.addConstraint(joint.get(), true);
      joints.push_back(std::move(joint));
    }
  }
  ~BareWorld() {
    for (auto& j : joints) world.removeConstraint(j.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&floor);
  }
};

/// The same ragdoll as content would make it: nested bone objects with
/// components, and the frame loop stepping it.
struct RuntimeWorld {
  engine::Scene scene;
  engine::PhysicsWorld physics{scene};
  engine::FrameLoop loop{scene};
  std::vector<engine::SceneObject*> bones;

  RuntimeWorld() {
    engine::SceneObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>().SetSize({40, 1, 40});
    engine::SceneObject& root = scene.CreateObject("Character");
    for (const Bone& b : kBones) {
      engine::Transform* parent = b.parent < 0 ? &root.GetTransform() : &bones[static_cast<size_t>(b.parent)]->GetTransform();
      engine::SceneObject& bone = scene.CreateObject(b.name, parent);
      bone.SetTag("Bone");
      bone.GetTransform().SetPosition(b.position + kDrop);
      bone.AddComponent<engine::RigidBody>().SetMass(b.mass);
      switch (b.shape) {
        case Shape::Box: bone.AddComponent<engine::BoxCollider>().SetSize(b.size); break;
        case Shape::Sphere: bone.AddComponent<engine::SphereCollider>().SetRadius(b.size.x); break;
        case Shape::CapsuleX:
        case Shape::CapsuleY: {
          auto& capsule = bone.AddComponent<engine::CapsuleCollider>();
          capsule.SetRadius(b.size.x);
          capsule.SetHeight(b.size.y);
          capsule.SetDirection(b.shape == Shape::CapsuleX ? 0 : 1);
          break;
        }
      }
      bones.push_back(&bone);
    }
    for (int i = 0; i < kBoneCount; ++i) {
      const Bone& b = kBones[i];
      if (b.parent < 0) continue;
      auto& joint = bones[static_cast<size_t>(i)]->AddComponent<engine::RagdollJoint>();
      joint.SetAnchor(b.anchor);
      joint.SetAxis(b.axis);
      joint.SetSwingAxis(SwingAxisFor(b.axis));
      joint.SetConnectedBody(bones[static_cast<size_t>(b.parent)]->GetComponent<engine::RigidBody>());
    }
  }
};

void RagdollStepBareBullet(benchmark::State& state) {
  gDisableDeactivation = true;
  float lastY = 0.0f;
  int asleep = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<BareWorld>();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) world->world.stepSimulation(kStep, 0, kStep);
    lastY = world->bodies[4]->getWorldTransform().getOrigin().y();
    state.PauseTiming();
    asleep = 0;
    for (auto& body : world->bodies) asleep += body->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
    world.reset();
    state.ResumeTiming();
  }
  gDisableDeactivation = false;
  state.counters["headY"] = lastY;
  state.counters["asleepAtEnd"] = asleep;
  state.counters["secPerStep"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSteps,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void RagdollStepRuntime(benchmark::State& state) {
  gDisableDeactivation = true;
  float lastY = 0.0f;
  int asleep = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<RuntimeWorld>();
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) world->loop.RunFrame(kStep);
    lastY = world->bones[4]->GetTransform().Position().y;
    state.PauseTiming();
    asleep = 0;
    for (engine::SceneObject* bone : world->bones) asleep += bone->GetComponent<engine::RigidBody>()->IsSleeping() ? 1 : 0;
    world.reset();
    state.ResumeTiming();
  }
  gDisableDeactivation = false;
  state.counters["headY"] = lastY;
  state.counters["asleepAtEnd"] = asleep;
  state.counters["secPerStep"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSteps,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(RagdollStepBareBullet)->Unit(benchmark::kMillisecond);
BENCHMARK(RagdollStepRuntime)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
