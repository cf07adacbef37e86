#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneObject.h"

namespace scenetest {

/// Every hook a Recorder receives, as "ObjectName.Hook", in order.
inline std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

/// A behaviour that writes each hook it receives to Events().
class Recorder : public engine::Behaviour {
  RAGNAP_COMPONENT(Recorder)

 public:
  /// Runs inside Update, after the note.
  std::function<void(Recorder&)> onUpdate;
  std::function<void(Recorder&)> onDestroy;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnGui() override { Note("OnGui"); }
  void OnDestroy() override {
    Note("OnDestroy");
    if (onDestroy) onDestroy(*this);
  }

  void Note(const std::string& what) { Events().push_back(GetSceneObject().Name() + "." + what); }
};

/// A second type, for look-ups by type.
class Marker : public engine::Component {
  RAGNAP_COMPONENT(Marker)

 public:
  int id = 0;
};

}  // namespace scenetest
