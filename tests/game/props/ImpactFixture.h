#pragma once

#include <string>

#include "../GameFixture.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"

namespace game::testing {

/// The real game with a running stage, and props built by hand inside the
/// level so they go with it. Contacts are handed to a prop directly, from a
/// body that is or is not a bone, moving as the test says.
class ImpactFixture : public GameFixture {
 protected:
  void SetUp() override {
    Boot();
    StartStage();
  }

  engine::Scene& World() { return runtime->Scene(); }
  engine::SceneObject& Make(const std::string& name, engine::SceneObject* parent = nullptr) {
    return World().CreateObject(name, &(parent ? *parent : *Level()).GetTransform());
  }
  /// A free-floating body (no gravity), tagged "Bone" or not.
  engine::RigidBody& Body(const std::string& name, bool bone) {
    engine::SceneObject& o = Make(name);
    if (bone) o.SetTag("Bone");
    auto& rb = o.AddComponent<engine::RigidBody>();
    rb.SetUseGravity(false);
    return rb;
  }
  static engine::Contact From(engine::RigidBody& other) {
    engine::Contact c;
    c.otherBody = &other;
    c.otherObject = &other.GetSceneObject();
    return c;
  }
  bool Failed() { return Ui().stageFailed->GetSceneObject().ActiveSelf(); }
  bool Completed() { return Ui().stageCompleted->GetSceneObject().ActiveSelf(); }
};

}  // namespace game::testing
