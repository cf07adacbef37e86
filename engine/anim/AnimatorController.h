#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/render/Texture.h"

namespace engine {

/// States with keyframed clips and trigger transitions; shared, read-only.
/// Content file (JSON):
///   { "defaultState": "Idle",
///     "states": [ { "name": "Idle", "clip": { "length": 1, "loop": true, "tracks": [
///         { "property": "rotation", "path": "", "keys": [ { "time": 0, "value": [0, 0, -5] }, ... ] },
///         { "property": "sprite", "keys": [ { "time": 0, "value": "sprites/sleep1.png" } ] } ] } } ],
///     "transitions": [ { "from": "Any", "trigger": "Shake", "to": "Shake" },
///                      { "from": "Shake", "to": "Idle" } ] }
/// Track properties and their values: "position" [x,y,z] (local; on an object
/// with a UiRect, anchoredPosition [x,y]), "rotation" [x,y,z] local Euler
/// degrees, "scale" [x,y,z] local, "sprite" a texture path (no blending),
/// "color" [r,g,b,a] (the Image, else the TextLabel), "alpha" a number (the
/// FadeGroup, else the Image's colour alpha). `path` (optional) names a child
/// ("Face/Eyes"); empty is the animator's own object. Numbers blend linearly
/// between keys and hold the first/last key outside them. A transition
/// without a trigger is taken when its `from` clip has played to its end.
struct AnimatorController {
  static constexpr std::string_view kAssetKind = "AnimatorController";

  enum class Property { Position, Rotation, Scale, Sprite, Color, Alpha };

  struct Key {
    float time = 0.0f;
    /// Numeric values (unused components 0).
    glm::vec4 value{0.0f};
    /// Sprite keys.
    AssetRef<Texture> sprite;
  };
  struct Track {
    Property property = Property::Position;
    std::string path;
    /// Sorted by time.
    std::vector<Key> keys;
  };
  struct Clip {
    /// Seconds.
    float length = 1.0f;
    bool loop = true;
    std::vector<Track> tracks;
  };
  struct State {
    std::string name;
    Clip clip;
  };
  struct Transition {
    /// A state name, or "Any".
    std::string from;
    /// Empty: at the end of `from`'s clip.
    std::string trigger;
    std::string to;
  };

  std::vector<State> states;
  int defaultState = 0;
  std::vector<Transition> transitions;

  /// Index of the state named `name`, or -1.
  int FindState(std::string_view name) const;

  /// Reads a controller; `assets` loads sprite keys (may be null when there
  /// are none). Errors ("file: AnimatorController: states[0].clip...: reason")
  /// are appended to `errors`; what is readable is kept, bad keys and tracks
  /// are left out.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json, Assets* assets,
                                                      const std::string& file, std::vector<std::string>& errors);
};

template <>
struct AssetLoader<AnimatorController> {
  static std::shared_ptr<AnimatorController> Load(Assets& assets, const std::string& path, std::string& error);
};

}  // namespace engine
