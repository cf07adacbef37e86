#pragma once

// The real game with props dropped into the level being played: build a
// small tree from JSON under the level, then call the props' callbacks
// directly (the same frame as an outcome when a test needs it) or let the
// physics do it.

#include <gtest/gtest.h>

#include <string>

#include "../GameFixture.h"
#include "engine/content/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/character/Emoji.h"

namespace game::testing {

class PropsFixture : public GameFixture {
 protected:
  /// A tree under the current level, built from JSON (references are relative
  /// to the tree's root). Start has not run yet: call Frame() for that.
  engine::SceneObject& Spawn(const std::string& json) {
    engine::TemplateAsset asset;
    asset.path = "test/props.json";
    asset.root = nlohmann::json::parse(json);
    engine::BuildReport report;
    engine::SceneObject& root =
        engine::Instantiate(runtime->Scene(), runtime->Assets(), asset, &Level()->GetTransform(), &report);
    for (const std::string& e : report.errors) ADD_FAILURE() << e;
    return root;
  }
  template <class T>
  T& SpawnWith(const std::string& json) {
    T* found = Spawn(json).GetComponentInChildren<T>(true);
    EXPECT_NE(found, nullptr);
    return *found;
  }

  /// A bare collider object with a name and tag (a stand-in for a bone).
  engine::Collider& Toucher(const std::string& name, const std::string& tag) {
    engine::SceneObject& o = runtime->Scene().CreateObject(name, &Level()->GetTransform());
    o.SetTag(tag);
    o.GetTransform().SetPosition({0.0f, 5.0f, 5.0f});
    return o.AddComponent<engine::BoxCollider>();
  }
  static engine::Contact TouchBy(engine::Collider& other) {
    engine::Contact c;
    c.otherCollider = &other;
    c.otherObject = &other.GetSceneObject();
    return c;
  }

  Emoji& Bubble() { return *Level("Character")->GetComponent<Emoji>(); }
  /// The prop (or the outcome) chose the sleeping face; what the bubble
  /// shows may differ once an outcome is on screen.
  bool Sleeping() { return Bubble().ChosenFace() == Emoji::Face::Sleep; }
  bool CompletedShown() { return Ui().stageCompleted->GetSceneObject().ActiveSelf(); }
  bool FailedShown() { return Ui().stageFailed->GetSceneObject().ActiveSelf(); }
  int Completions() const { return CountAnalytics("level_completed", 1); }
  int Failures() const { return CountAnalytics("level_failed", 1); }
};

}  // namespace game::testing
