#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../GameFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/character/Emoji.h"

namespace game::testing {

/// The real game with its first level running (the sleeper in it), and small
/// props built in code inside that level. Trigger callbacks are called
/// directly with the sleeper's own bone colliders, so each case shows one
/// entry at a time; the level scripts play the same props through physics.
class HeldItemFixture : public GameFixture {
 protected:
  void SetUp() override {
    Boot();
    StartStage();
  }

 public:

  engine::Scene& World() { return runtime->Scene(); }
  engine::Transform& LevelRoot() { return Level()->GetTransform(); }
  engine::Transform& Bone(const std::string& path) {
    engine::SceneObject* bone = Level("Character/" + path);
    EXPECT_NE(bone, nullptr) << path;
    return bone->GetTransform();
  }
  engine::Transform& RightHand() { return Bone("Hips/Spine/UpperArm.R/LowerArm.R/Hand"); }
  engine::Transform& LeftHand() { return Bone("Hips/Spine/UpperArm.L/LowerArm.L/Hand"); }
  engine::Transform& Head() { return Bone("Hips/Spine/Head"); }
  engine::Collider& ColliderOf(engine::Transform& t) { return *t.GetSceneObject().GetComponent<engine::Collider>(); }
  Emoji& Bubble() { return *Level("Character")->GetComponent<Emoji>(); }
  /// The prop (or the outcome) chose the sleeping face; what the bubble
  /// shows may differ once an outcome is on screen.
  bool Sleeping() { return Bubble().ChosenFace() == Emoji::Face::Sleep; }

  /// An empty object inside the level.
  engine::SceneObject& Make(const std::string& name, glm::vec3 position = glm::vec3(0.0f),
                            engine::Transform* parent = nullptr) {
    engine::SceneObject& o = World().CreateObject(name, parent ? parent : &LevelRoot());
    o.GetTransform().SetPosition(position);
    return o;
  }
  /// A marker with a distinctive local pose under a stand-in parent.
  engine::Transform& Marker(const std::string& name, glm::vec3 localPosition, glm::vec3 localEuler) {
    engine::SceneObject& holder = Make(name + " Holder", {3.0f, 1.0f, 3.0f});
    holder.GetTransform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    engine::Transform& marker = Make(name, {}, &holder.GetTransform()).GetTransform();
    marker.SetLocalPosition(localPosition);
    marker.SetLocalEulerAngles(localEuler);
    return marker;
  }
  /// A static collider far below the play area, named and tagged as a goal.
  engine::Collider& Goal(const std::string& name, const std::string& tag = "Untagged") {
    engine::SceneObject& o = Make(name, {0.0f, -40.0f, 0.0f});
    o.SetTag(tag);
    return o.AddComponent<engine::BoxCollider>();
  }
  /// A first touch from `object`'s collider, as the physics reports it.
  engine::Contact ContactFrom(engine::SceneObject& object) {
    engine::Contact contact;
    contact.otherCollider = object.GetComponent<engine::Collider>();
    contact.otherObject = &object;
    return contact;
  }
  int Completions() { return CountAnalytics("level_completed", 1); }
  /// Every object in the scene named `name`, at any depth.
  int CountNamed(const std::string& name) {
    int n = 0;
    for (engine::Transform* root : World().Roots()) {
      root->GetSceneObject().VisitSubtree(true, [&](const engine::SceneObject& o) {
        n += o.Name() == name && !o.IsDestroyed();
        return true;
      });
    }
    return n;
  }
  int CountNamedAtRoot(const std::string& name) {
    int n = 0;
    for (engine::Transform* root : World().Roots()) n += root->GetSceneObject().Name() == name;
    return n;
  }
};

inline void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}
/// Same rotation (q and -q are one rotation).
inline void ExpectSameRotation(glm::quat a, glm::quat b, float tolerance = 1e-4f) {
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, tolerance);
}

}  // namespace game::testing
