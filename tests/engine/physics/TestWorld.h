#pragma once

#include <string>
#include <vector>

#include "engine/frame/FrameLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"

namespace physics_test {

using namespace engine;

/// Fixed step of the game, seconds.
inline constexpr float kStep = 0.02f;

/// A scene with physics and a frame loop; every frame is exactly one fixed step.
struct TestWorld {
  Scene scene;
  PhysicsWorld physics{scene};
  FrameLoop loop{scene};

  /// A static 40 x 1 x 40 box whose top face is at `top`.
  SceneObject& CreateFloor(float top = 0.0f) {
    SceneObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, top - 0.5f, 0});
    floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    return floor;
  }
  SceneObject& AddBox(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1), float mass = 1.0f,
                      Transform* parent = nullptr) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.GetTransform().SetPosition(position);
    o.AddComponent<RigidBody>().SetMass(mass);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
  }
  SceneObject& AddSphere(const std::string& name, glm::vec3 position, float radius = 0.5f, float mass = 1.0f) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(position);
    o.AddComponent<RigidBody>().SetMass(mass);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    return o;
  }
  /// A collider without a body (static), optionally a trigger.
  SceneObject& AddStaticBox(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger = false) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) loop.RunFrame(kStep);
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
};

/// Writes down every physics event its object hears.
class EventLog final : public Component {
  RAGNAP_COMPONENT(EventLog)

 public:
  void OnTriggerEnter(Collider& other) override {
    ++enters;
    entered.push_back(&other);
  }
  void OnTriggerExit(Collider& other) override {
    ++exits;
    exited.push_back(&other);
  }
  void OnContactEnter(const Contact& contact) override { contacts.push_back(contact); }

  int enters = 0;
  int exits = 0;
  std::vector<Collider*> entered;
  std::vector<Collider*> exited;
  std::vector<Contact> contacts;
};

}  // namespace physics_test
