#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace contenttest {

/// The fixtures folder the content tests read, as their content root.
inline std::string FixtureRoot() { return std::string(RAGNAP_SOURCE_DIR) + "/tests/fixtures/content"; }

/// A small shared asset read through its fields.
struct SpeedData : engine::Reflectable {
  static constexpr std::string_view kAssetKind = "SpeedData";
  float speed = 0.0f;
  int count = 0;
  void Reflect(engine::FieldVisitor& v) override {
    v.Visit("speed", speed);
    v.Visit("count", count);
  }
};

/// A struct in a list, with a reference inside (like a pin entry naming a bone).
struct Pin : engine::Reflectable {
  std::string bone;
  float strength = 0.0f;
  engine::Ref<engine::Transform> at;
  std::vector<int> steps;
  void Reflect(engine::FieldVisitor& v) override {
    v.Visit("bone", bone);
    v.Visit("strength", strength);
    v.Visit("at", at);
    v.Visit("steps", steps);
  }
};

/// One field of every kind content can set.
class Holder : public engine::Behaviour {
  RAGNAP_COMPONENT(Holder)

 public:
  enum class Mode { Idle, Run };

  bool flag = false;
  int count = 0;
  float speed = 1.0f;
  std::string label;
  glm::vec3 offset{0.0f};
  glm::vec4 colour{1.0f};
  glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  Mode mode = Mode::Idle;
  engine::AssetRef<SpeedData> data;
  engine::Ref<engine::SceneObject> target;
  engine::Ref<engine::Transform> anchor;
  engine::Ref<Holder> peer;
  std::vector<engine::Ref<engine::SceneObject>> items;
  std::vector<Pin> pins;
  std::vector<std::string> words;

  void Reflect(engine::FieldVisitor& v) override {
    v.Visit("flag", flag);
    v.Visit("count", count);
    v.Visit("speed", speed);
    v.Visit("label", label);
    v.Visit("offset", offset);
    v.Visit("colour", colour);
    v.Visit("turn", turn);
    v.Visit("mode", mode, {"Idle", "Run"});
    v.Visit("data", data);
    v.Visit("target", target);
    v.Visit("anchor", anchor);
    v.Visit("peer", peer);
    v.Visit("items", items);
    v.Visit("pins", pins);
    v.Visit("words", words);
  }
};

/// Notes the order of Awake and what it could see at that moment.
class Sleeper : public engine::Behaviour {
  RAGNAP_COMPONENT(Sleeper)

 public:
  struct Seen {
    std::string name;
    bool palSet;
    bool treeWhole;  // the last child of the root ("D") already existed
    glm::vec3 position;  // world position at Awake
  };
  static std::vector<Seen>& Awoken() {
    static std::vector<Seen> seen;
    return seen;
  }
  /// How many were ever made (copies built from templates included).
  static int& Made() {
    static int made = 0;
    return made;
  }

  Sleeper() { ++Made(); }

  engine::Ref<engine::SceneObject> pal;

  void Reflect(engine::FieldVisitor& v) override { v.Visit("pal", pal); }
  void Awake() override {
    Awoken().push_back({GetSceneObject().Name(), static_cast<bool>(pal),
                        GetTransform().Root().Find("D") != nullptr, GetTransform().Position()});
  }
};

inline void RegisterTestComponents() {
  engine::TypeRegistry::Global().Register<Holder>();
  engine::TypeRegistry::Global().Register<Sleeper>();
}

}  // namespace contenttest
