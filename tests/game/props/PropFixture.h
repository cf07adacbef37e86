#pragma once

// The real game on its shipped main scene, with props built by hand inside
// the current level so they go with it and see the real UI gate.

#include <gtest/gtest.h>

#include <string>

#include "../GameFixture.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/TextLabel.h"

namespace game::testing {

class PropFixture : public GameFixture {
 protected:
  /// Two frames: the level is prepared in the first, its props set up in the second.
  void SetUp() override {
    Boot();
    Frame();
  }

  engine::Scene& Scene() { return runtime->Scene(); }

  /// An object inside the level (or under `parent`), far from the shipped
  /// level's own bodies so nothing touches it by accident.
  engine::SceneObject& Object(const std::string& name, const std::string& tag = "Untagged",
                              engine::SceneObject* parent = nullptr, bool active = true) {
    engine::SceneObject& o = Scene().CreateObject(name, &(parent ? *parent : *Level()).GetTransform());
    o.SetTag(tag);
    if (parent == nullptr) o.GetTransform().SetPosition({20.0f, 5.0f, 20.0f});
    if (!active) o.SetActive(false);
    return o;
  }

  /// A bone: tagged "Bone", with a small sphere collider and a kinematic body.
  engine::SceneObject& Bone(const std::string& name, engine::SceneObject* parent = nullptr) {
    engine::SceneObject& o = Object(name, "Bone", parent);
    o.AddComponent<engine::SphereCollider>();
    engine::RigidBody& body = o.AddComponent<engine::RigidBody>();
    body.SetKinematic(true);
    body.SetUseGravity(false);
    return o;
  }

  /// A countdown panel: a fade group with a text label on the same object.
  engine::TextLabel& CounterText() {
    engine::SceneObject& o = Object("Counter");
    o.AddComponent<engine::FadeGroup>().SetAlpha(0.0f);
    return o.AddComponent<engine::TextLabel>();
  }

  /// A first touch by `other`'s collider, as the physics reports it.
  static engine::Contact TouchBy(engine::SceneObject& other) {
    engine::Contact c;
    c.otherCollider = other.GetComponent<engine::Collider>();
    c.otherBody = other.GetComponent<engine::RigidBody>();
    c.otherObject = &other;
    return c;
  }

  int Completed() const { return CountAnalytics("level_completed", 1); }
  int Failed() const { return CountAnalytics("level_failed", 1); }
};

}  // namespace game::testing
