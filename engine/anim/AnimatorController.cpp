/*
 * Turns controller JSON into states, clips and transitions, and looks states up by name. FromJson
 * walks the document with a Reader that collects errors instead of stopping, so one pass can
 * report many mistakes while the readable parts are kept. States are read first because the
 * default state and the transitions are checked against them by name. The loader on top is strict
 * and returns null if FromJson reported anything. Playback depends on what is enforced here: clip
 * lengths above zero, tracks with at least one key in time order, and transitions whose target
 * exists.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

int AnimatorController::FindState(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

namespace {

using json = nlohmann::json;
using Property = AnimatorController::Property;

// Holds references to the caller's file name and error list, so it must not outlive the FromJson
// call that makes it. assets may be null; then it is the sprite keys that fail.
struct Reader {
  Assets* assets;
  const std::string& file;
  std::vector<std::string>& errors;

  void Error(const std::string& where, const std::string& reason) {
    errors.push_back(file + ": AnimatorController: " + where + ": " + reason);
  }

  // Unknown keys are reported so that a misspelt field never silently does nothing.
  void CheckKeys(const json& object, const std::string& where, std::initializer_list<const char*> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; })) {
        Error(where + "." + it.key(), "unknown field");
      }
    }
  }

  bool ReadProperty(const json& value, Property& out) {
    static const std::pair<const char*, Property> kNames[] = {
        {"position", Property::Position}, {"rotation", Property::Rotation}, {"scale", Property::Scale},
        {"sprite", Property::Sprite},     {"color", Property::Color},       {"alpha", Property::Alpha}};
    if (!value.is_string()) return false;
    for (const auto& [name, property] : kNames) {
      if (value.get<std::string>() == name) {
        out = property;
        return true;
      }
    }
    return false;
  }

  // Accepts an array of minCount to maxCount numbers, or a bare number where one is enough, so an
  // alpha may be 0.5 or [0.5]. Missing components become 0: [3, 4] as a position gives (3, 4, 0,
  // 0).
  bool ReadNumbers(const json& value, size_t minCount, size_t maxCount, glm::vec4& out) {
    if (value.is_number() && minCount <= 1) {
      out = glm::vec4(value.get<float>(), 0.0f, 0.0f, 0.0f);
      return true;
    }
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return false;
    glm::vec4 v(0.0f);
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return false;
      v[static_cast<int>(i)] = value[i].get<float>();
    }
    // Colours given as RGB are opaque.
    if (value.size() == 3 && maxCount == 4) v.w = 1.0f;
    out = v;
    return true;
  }

  // On false the error has been recorded and the caller drops the key; out may be half filled by
  // then, for example with its time.
  bool ReadKey(const json& key, Property property, const std::string& where, AnimatorController::Key& out) {
    if (!key.is_object()) {
      Error(where, "expected an object { \"time\", \"value\" }");
      return false;
    }
    CheckKeys(key, where, {"time", "value"});
    // The order of the tests matters: operator[] on a const json object needs an existing key, and
    // get<float> throws on a string.
    if (!key.contains("time") || !key["time"].is_number() || key["time"].get<float>() < 0.0f) {
      Error(where + ".time", "expected a number of seconds, 0 or more");
      return false;
    }
    out.time = key["time"].get<float>();
    if (!key.contains("value")) {
      Error(where + ".value", "missing");
      return false;
    }
    const json& value = key["value"];
    switch (property) {
      case Property::Position:
      case Property::Rotation:
      case Property::Scale:
        if (!ReadNumbers(value, 2, 3, out.value)) {
          Error(where + ".value", "expected [x, y, z]");
          return false;
        }
        return true;
      case Property::Color:
        if (!ReadNumbers(value, 3, 4, out.value)) {
          Error(where + ".value", "expected [r, g, b, a]");
          return false;
        }
        return true;
      case Property::Alpha:
        if (!ReadNumbers(value, 1, 1, out.value)) {
          Error(where + ".value", "expected a number");
          return false;
        }
        return true;
      // Sprites are loaded while parsing, so a texture that fails to load shows up as an error of
      // this very key.
      case Property::Sprite: {
        if (!value.is_string()) {
          Error(where + ".value", "expected a texture path");
          return false;
        }
        if (!assets) {
          Error(where + ".value", "no content to load sprites from");
          return false;
        }
        std::string error;
        if (!out.sprite.Load(*assets, value.get<std::string>(), error)) {
          Error(where + ".value", error);
          return false;
        }
        return true;
      }
    }
    return false;
  }

  // Reads straight into out, whose defaults (length 1, looping) stay for a field that is absent or
  // refused. A bad track or key is dropped on its own; its neighbours are still read.
  void ReadClip(const json& clip, const std::string& where, AnimatorController::Clip& out) {
    if (!clip.is_object()) {
      Error(where, "expected an object");
      return;
    }
    CheckKeys(clip, where, {"length", "loop", "tracks"});
    if (clip.contains("length")) {
      // ApplyPose wraps time with fmod by this length, so zero must not get through: fmod(x, 0) is
      // NaN.
      if (clip["length"].is_number() && clip["length"].get<float>() > 0.0f) {
        out.length = clip["length"].get<float>();
      } else {
        Error(where + ".length", "expected a number of seconds above 0; using 1");
      }
    }
    if (clip.contains("loop")) {
      if (clip["loop"].is_boolean()) {
        out.loop = clip["loop"].get<bool>();
      } else {
        Error(where + ".loop", "expected true or false");
      }
    }
    if (!clip.contains("tracks")) return;
    const json& tracks = clip["tracks"];
    if (!tracks.is_array()) {
      Error(where + ".tracks", "expected a list");
      return;
    }
    for (size_t t = 0; t < tracks.size(); ++t) {
      const std::string at = where + ".tracks[" + std::to_string(t) + "]";
      const json& track = tracks[t];
      if (!track.is_object()) {
        Error(at, "expected an object");
        continue;
      }
      CheckKeys(track, at, {"property", "path", "keys"});
      AnimatorController::Track parsed;
      if (!track.contains("property") || !ReadProperty(track["property"], parsed.property)) {
        Error(at + ".property", "expected one of position, rotation, scale, sprite, color, alpha");
        continue;
      }
      if (track.contains("path")) {
        if (track["path"].is_string()) {
          parsed.path = track["path"].get<std::string>();
        } else {
          Error(at + ".path", "expected a child path");
          continue;
        }
      }
      if (!track.contains("keys") || !track["keys"].is_array() || track["keys"].empty()) {
        Error(at + ".keys", "expected a list of at least one key");
        continue;
      }
      const json& keys = track["keys"];
      for (size_t k = 0; k < keys.size(); ++k) {
        AnimatorController::Key key;
        if (ReadKey(keys[k], parsed.property, at + ".keys[" + std::to_string(k) + "]", key)) {
          parsed.keys.push_back(std::move(key));
        }
      }
      // All keys may have been refused above, and the samplers read keys.front() unchecked.
      if (parsed.keys.empty()) continue;
      // Sample expects ascending times. Stability keeps keys with equal times in file order, which
      // gives a hard cut: with A at 0, B at 1 and C at 1, time 0.5 blends A and B, and time 1
      // holds C.
      std::stable_sort(parsed.keys.begin(), parsed.keys.end(),
                       [](const auto& a, const auto& b) { return a.time < b.time; });
      out.tracks.push_back(std::move(parsed));
    }
  }
};

}  // namespace

// Never returns null, even for a root that is not an object; the caller has to look at errors to
// learn whether the result is complete.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& root, Assets* assets,
                                                                 const std::string& file,
                                                                 std::vector<std::string>& errors) {
  auto controller = std::make_shared<AnimatorController>();
  Reader reader{assets, file, errors};
  if (!root.is_object()) {
    reader.Error("(file)", "expected an object");
    return controller;
  }
  reader.CheckKeys(root, "(file)", {"states", "defaultState", "transitions"});
  if (!root.contains("states") || !root["states"].is_array()) {
    reader.Error("states", "expected a list of states");
  } else {
    const json& states = root["states"];
    for (size_t i = 0; i < states.size(); ++i) {
      const std::string at = "states[" + std::to_string(i) + "]";
      const json& state = states[i];
      if (!state.is_object() || !state.contains("name") || !state["name"].is_string() ||
          state["name"].get<std::string>().empty()) {
        reader.Error(at + ".name", "expected a state name");
        continue;
      }
      reader.CheckKeys(state, at, {"name", "clip"});
      State parsed;
      parsed.name = state["name"].get<std::string>();
      // Names are the keys for transitions, Play and the default state, so the first state of a
      // name wins and later ones are dropped.
      if (controller->FindState(parsed.name) >= 0) {
        reader.Error(at + ".name", "a second state named \"" + parsed.name + "\"");
        continue;
      }
      if (state.contains("clip")) reader.ReadClip(state["clip"], at + ".clip", parsed.clip);
      controller->states.push_back(std::move(parsed));
    }
  }
  if (root.contains("defaultState")) {
    const json& name = root["defaultState"];
    // The index counts kept states, not file entries: if entry 0 was refused, the state from entry
    // 1 has index 0.
    const int index = name.is_string() ? controller->FindState(name.get<std::string>()) : -1;
    if (index < 0) {
      reader.Error("defaultState", "names no state; using the first");
    } else {
      controller->defaultState = index;
    }
  }
  if (root.contains("transitions")) {
    const json& transitions = root["transitions"];
    if (!transitions.is_array()) {
      reader.Error("transitions", "expected a list");
    } else {
      for (size_t i = 0; i < transitions.size(); ++i) {
        const std::string at = "transitions[" + std::to_string(i) + "]";
        const json& t = transitions[i];
        if (!t.is_object()) {
          reader.Error(at, "expected an object { \"from\", \"trigger\", \"to\" }");
          continue;
        }
        reader.CheckKeys(t, at, {"from", "trigger", "to"});
        Transition parsed;
        // An absent field becomes an empty string. For from and to that fails the lookup below, as
        // no kept state has an empty name; for trigger it means the end of the clip.
        const auto text = [&](const char* key) {
          return t.contains(key) && t[key].is_string() ? t[key].get<std::string>() : std::string();
        };
        parsed.from = text("from");
        parsed.trigger = text("trigger");
        parsed.to = text("to");
        if (parsed.from != "Any" && controller->FindState(parsed.from) < 0) {
          reader.Error(at + ".from", "expected \"Any\" or a state name");
          continue;
        }
        if (controller->FindState(parsed.to) < 0) {
          reader.Error(at + ".to", "expected a state name");
          continue;
        }
        // Advance compares the from of a trigger-less transition with the current state's name, so
        // "Any" would not act as a wildcard there.
        if (parsed.from == "Any" && parsed.trigger.empty()) {
          reader.Error(at + ".trigger", "a transition from \"Any\" needs a trigger");
          continue;
        }
        controller->transitions.push_back(std::move(parsed));
      }
    }
  }
  return controller;
}

std::shared_ptr<AnimatorController> AssetLoader<AnimatorController>::Load(Assets& assets, const std::string& path,
                                                                          std::string& error) {
  nlohmann::json json;
  if (!assets.ReadJson(path, json, error)) return nullptr;
  std::vector<std::string> errors;
  auto controller = AnimatorController::FromJson(json, &assets, path, errors);
  // Unlike with FromJson, nothing partial gets out: one error fails the whole asset, and the
  // messages are joined, one per line.
  if (!errors.empty()) {
    error = errors.front();
    for (size_t i = 1; i < errors.size(); ++i) error += "\n" + errors[i];
    return nullptr;
  }
  // An empty "states" list passes FromJson without an error, so it is caught here.
  if (controller->states.empty()) {
    error = path + ": AnimatorController: states: no states";
    return nullptr;
  }
  return controller;
}

}  // namespace engine
