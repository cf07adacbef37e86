#include "game/headless/Script.h"

#include <algorithm>
#include <cmath>

#include "engine/content/JsonReader.h"

namespace game {
namespace {

using nlohmann::json;

const char* const kWaitConditions[] = {"outcome", "completed", "failed", "ready", "level", "panel", "rest", "noAdvert"};
// Event casts an index into this list straight to engine::Key, so the order must follow that
// enum's values. SessionRecorder writes the same spellings when it records a key.
const char* const kKeys[] = {"Escape", "Space", "Enter", "Back"};

// A json value built in code can hold NaN or infinity although JSON text cannot, hence the finite
// test. On false, out keeps its old value.
bool Number(const json& v, float& out) {
  if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
  out = v.get<float>();
  return true;
}

[[nodiscard]] bool Target(const json& v, PointerTarget& out, std::string& why) {
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    out.kind = PointerTarget::Kind::Screen;
    out.screen = {v[0].get<float>(), v[1].get<float>()};
    return true;
  }
  if (v.is_object() && v.size() == 1 && v.contains("object") && v["object"].is_string()) {
    out.kind = PointerTarget::Kind::Object;
    out.object = v["object"].get<std::string>();
    return true;
  }
  if (v.is_object() && v.size() == 1 && v.contains("world") && v["world"].is_array() && v["world"].size() == 3 &&
      std::all_of(v["world"].begin(), v["world"].end(), [](const json& x) { return x.is_number(); })) {
    out.kind = PointerTarget::Kind::World;
    out.world = {v["world"][0].get<float>(), v["world"][1].get<float>(), v["world"][2].get<float>()};
    return true;
  }
  why = "expected [x, y] in reference pixels, { \"object\": \"path\" } or { \"world\": [x, y, z] }";
  return false;
}

// Reads [width, height], each from 1 to 100000, for both the script's window size and a recorded
// frame's.
bool Size(const json& v, glm::vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  const double w = v[0].get<double>(), h = v[1].get<double>();
  // Written as a negated range so that NaN, for which every comparison is false, is refused too.
  if (!(w >= 1 && w <= 100000 && h >= 1 && h <= 100000)) return false;
  out = {static_cast<float>(w), static_cast<float>(h)};
  return true;
}

/// ["press", x, y], ["move", x, y], ["release", x, y] or ["key", "Escape"].
bool Event(const json& v, engine::InputEvent& out) {
  // The order of the tests matters: v[0] is read only once the array is known to have an element,
  // because indexing a const json array past its end is undefined.
  if (!v.is_array() || v.empty() || !v[0].is_string()) return false;
  const std::string type = v[0].get<std::string>();
  if (type == "key") {
    if (v.size() != 2 || !v[1].is_string()) return false;
    for (size_t k = 0; k < std::size(kKeys); ++k) {
      if (v[1] == kKeys[k]) {
        out.type = engine::InputEvent::Type::Key;
        // "Enter" is found at index 2 and so becomes the key whose enum value is 2.
        out.key = static_cast<engine::Key>(k);
        return true;
      }
    }
    return false;
  }
  float x = 0, y = 0;
  if (v.size() != 3 || !Number(v[1], x) || !Number(v[2], y)) return false;
  // Set before the type name has been checked, so out may be half filled when false comes back;
  // Step then gives up on the whole step and its event with it.
  out.position = {x, y};
  if (type == "press") out.type = engine::InputEvent::Type::Press;
  else if (type == "move") out.type = engine::InputEvent::Type::Move;
  else if (type == "release") out.type = engine::InputEvent::Type::Release;
  else return false;
  return true;
}

[[nodiscard]] bool Step(const json& s, ScriptStep& step, std::string& why) {
  if (!s.is_object() || s.empty()) {
    why = "a step is an object such as { \"wait\": 1.0 }";
    return false;
  }
  auto only = [&](std::initializer_list<const char*> allowed) {
    for (const auto& item : s.items()) {
      const std::string& key = item.key();
      if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
        why = "unknown key \"" + key + "\"";
        return false;
      }
    }
    return true;
  };
  if (s.contains("wait")) {
    step.kind = ScriptStep::Kind::Wait;
    if (!only({"wait"})) return false;
    if (!Number(s["wait"], step.seconds) || step.seconds < 0) return why = "wait: expected seconds >= 0", false;
    return true;
  }
  if (s.contains("frames")) {
    step.kind = ScriptStep::Kind::Frames;
    if (!only({"frames"})) return false;
    const std::optional<int64_t> frames = engine::WholeNumber(s["frames"]);
    if (!frames || *frames < 0 || *frames > Script::kMaxFrames)
      return why = "frames: expected a whole number from 0 to " + std::to_string(Script::kMaxFrames), false;
    step.frames = static_cast<int>(*frames);
    return true;
  }
  if (s.contains("tap")) {
    step.kind = ScriptStep::Kind::Tap;
    return only({"tap"}) && Target(s["tap"], step.target, why) ? true : (why = "tap: " + why, false);
  }
  if (s.contains("press")) {
    step.kind = ScriptStep::Kind::Press;
    return only({"press"}) && Target(s["press"], step.target, why) ? true : (why = "press: " + why, false);
  }
  if (s.contains("moveTo")) {
    step.kind = ScriptStep::Kind::MoveTo;
    if (!only({"moveTo", "over"})) return false;
    if (!Target(s["moveTo"], step.target, why)) return why = "moveTo: " + why, false;
    step.seconds = 0.0f;
    if (s.contains("over") && (!Number(s["over"], step.seconds) || step.seconds < 0))
      return why = "over: expected seconds >= 0", false;
    return true;
  }
  if (s.contains("release")) {
    step.kind = ScriptStep::Kind::Release;
    if (!only({"release"})) return false;
    if (s["release"] != true) return why = "release: expected true", false;
    return true;
  }
  if (s.contains("click")) {
    step.kind = ScriptStep::Kind::Click;
    if (!only({"click"})) return false;
    if (!s["click"].is_string()) return why = "click: expected the button's object path", false;
    step.text = s["click"].get<std::string>();
    return true;
  }
  if (s.contains("waitFor")) {
    step.kind = ScriptStep::Kind::WaitFor;
    if (!only({"waitFor", "timeout"})) return false;
    if (!s["waitFor"].is_string() ||
        std::none_of(std::begin(kWaitConditions), std::end(kWaitConditions),
                     [&](const char* c) { return s["waitFor"] == c; })) {
      return why = "waitFor: expected one of outcome, completed, failed, ready, level, panel, rest", false;
    }
    step.text = s["waitFor"].get<std::string>();
    step.seconds = 30.0f;
    if (s.contains("timeout") && (!Number(s["timeout"], step.seconds) || step.seconds <= 0))
      return why = "timeout: expected seconds > 0", false;
    return true;
  }
  if (s.contains("dump")) {
    step.kind = ScriptStep::Kind::Dump;
    if (!only({"dump"})) return false;
    if (!s["dump"].is_string()) return why = "dump: expected an object path", false;
    step.text = s["dump"].get<std::string>();
    return true;
  }
  if (s.contains("look")) {
    step.kind = ScriptStep::Kind::Look;
    if (!only({"look"})) return false;
    if (!s["look"].is_string()) return why = "look: expected an object path", false;
    step.text = s["look"].get<std::string>();
    return true;
  }
  if (s.contains("key")) {
    step.kind = ScriptStep::Kind::Key;
    if (!only({"key"})) return false;
    if (!s["key"].is_string() ||
        std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return s["key"] == k; }))
      return why = "key: expected Escape, Space, Enter or Back", false;
    step.text = s["key"].get<std::string>();
    return true;
  }
  if (s.contains("frame")) {
    step.kind = ScriptStep::Kind::Frame;
    if (!only({"frame", "input", "screen"})) return false;
    // A real frame can take longer than a second (a stall, a window dragged);
    // the frame loop caps what the game sees, as it did while recording.
    if (!Number(s["frame"], step.seconds) || step.seconds < 0 || step.seconds > 3600)
      return why = "frame: expected its frame time, seconds in [0, 3600]", false;
    if (s.contains("input")) {
      if (!s["input"].is_array()) return why = "input: expected a list of events", false;
      for (const json& e : s["input"]) {
        engine::InputEvent event;
        if (!Event(e, event))
          return why = "input: expected [\"press\"|\"move\"|\"release\", x, y] or [\"key\", name]", false;
        step.input.push_back(event);
      }
    }
    if (s.contains("screen")) {
      glm::vec2 size;
      if (!Size(s["screen"], size)) return why = "screen: expected [width, height] in pixels", false;
      step.screen = size;
    }
    return true;
  }
  if (s.contains("screenshot")) {
    step.kind = ScriptStep::Kind::Screenshot;
    if (!only({"screenshot"})) return false;
    if (!s["screenshot"].is_string() || s["screenshot"].get<std::string>().empty())
      return why = "screenshot: expected a file name", false;
    step.text = s["screenshot"].get<std::string>();
    return true;
  }
  if (s.contains("expect")) {
    step.kind = ScriptStep::Kind::Expect;
    if (!only({"expect"})) return false;
    const json& e = s["expect"];
    if (!e.is_object() || e.empty()) return why = "expect: expected an object such as { \"holding\": true }", false;
    for (const auto& [key, value] : e.items()) {
      const bool flag = key == "active" || key == "holding";
      const bool number = key == "alpha" || key == "below" || key == "above";
      if (key == "object") {
        if (!value.is_string()) return why = "expect: object: expected an object path", false;
      } else if (flag) {
        if (!value.is_boolean()) return why = "expect: " + key + ": expected true or false", false;
      } else if (number) {
        float ignored = 0.0f;
        if (!Number(value, ignored)) return why = "expect: " + key + ": expected a number", false;
      } else if (key == "sounds") {
        const bool names = value.is_array() && std::all_of(value.begin(), value.end(), [](const json& n) {
          return n.is_string();
        });
        if (!names) return why = "expect: sounds: expected a list of sound names", false;
      } else if (key == "text") {
        if (!value.is_string()) return why = "expect: text: expected the label's text", false;
      } else if (key == "face") {
        if (value != "sleep" && value != "sad") return why = "expect: face: expected \"sleep\" or \"sad\"", false;
      } else if (key == "soundCount") {
        if (!value.is_number_integer() || value.get<long long>() < 0)
          return why = "expect: soundCount: expected a whole number >= 0", false;
      } else {
        return why = "expect: unknown key \"" + key +
                     "\" (object, active, alpha, below, above, text, face, holding, sounds, soundCount)", false;
      }
    }
    if ((e.contains("active") || e.contains("alpha") || e.contains("below") || e.contains("above") ||
         e.contains("text") || e.contains("face")) &&
        !e.contains("object"))
      return why = "expect: active, alpha, below, above, text and face need an object", false;
    step.expect = e;
    return true;
  }
  why = "unknown step \"" + s.begin().key() + "\"";
  return false;
}

}  // namespace

// On false, out is untouched and error tells the first fault found.
bool Script::Parse(const json& j, Script& out, std::string& error) {
  Script script;
  if (!j.is_object()) {
    error = "script: expected an object with \"steps\"";
    return false;
  }
  // Checked before any field is read, so a misspelt optional field is reported and does not
  // silently leave its default in force.
  for (const auto& [key, value] : j.items()) {
    if (key != "frameTime" && key != "settings" && key != "level" && key != "remoteConfig" && key != "adverts" &&
        key != "screen" && key != "expectFinal" && key != "steps") {
      error = "script: unknown key \"" + key + "\"";
      return false;
    }
  }
  // Has to be settled before the steps are read, because the frame limit applied to each step
  // divides by it; the lower bound also keeps that division away from zero.
  if (j.contains("frameTime")) {
    if (!Number(j["frameTime"], script.frameTime) || script.frameTime <= 0.0f || script.frameTime > 1.0f) {
      error = "script: frameTime: expected seconds in (0, 1]";
      return false;
    }
  }
  if (j.contains("settings")) {
    if (!j["settings"].is_object()) {
      error = "script: settings: expected an object of key to whole number";
      return false;
    }
    for (const auto& [key, value] : j["settings"].items()) {
      const std::optional<int64_t> whole = engine::WholeNumber(value);
      // Compared as 64-bit, so 2147483648 is refused here where the cast to int could not
      // represent it.
      if (!whole || *whole < INT32_MIN || *whole > INT32_MAX) {
        error = "script: settings: " + key + ": expected a whole 32-bit number";
        return false;
      }
      script.settings[key] = static_cast<int>(*whole);
    }
  }
  if (j.contains("level")) {
    if (!j["level"].is_string() || j["level"].get<std::string>().empty()) {
      error = "script: level: expected a catalogue template path such as \"levels/level1.json\"";
      return false;
    }
    script.level = j["level"].get<std::string>();
  }
  if (j.contains("remoteConfig")) {
    if (!j["remoteConfig"].is_object()) {
      error = "script: remoteConfig: expected an object of key to value";
      return false;
    }
    // Only the first level is kept as it is: nested values are ignored with a
    // warning when merged, and copying them whole would recurse through them.
    for (const auto& item : j["remoteConfig"].items()) {
      const json& value = item.value();
      // A nested value becomes an empty one of its own type: { "a": [1, 2] } is kept as { "a": []
      // }, which can still be told from a scalar.
      script.remoteConfig[item.key()] = value.is_array() ? json::array() : value.is_object() ? json::object() : value;
    }
  }
  if (j.contains("adverts")) {
    // Parsed only to find faults early. The result is dropped and the raw JSON is what the script
    // keeps.
    AdvertFill checked;
    std::string why;
    if (!AdvertFill::Parse(j["adverts"], AdvertFill{}, checked, why)) {
      error = "script: adverts: " + why;
      return false;
    }
    script.adverts = j["adverts"];
  }
  if (j.contains("screen")) {
    glm::vec2 size;
    if (!Size(j["screen"], size)) {
      error = "script: screen: expected [width, height] in pixels";
      return false;
    }
    script.screen = size;
  }
  if (j.contains("expectFinal")) {
    if (!j["expectFinal"].is_object()) {
      error = "script: expectFinal: expected the final state object";
      return false;
    }
    // Scalars, and objects of scalars (the settings): nothing deeper to copy.
    for (const auto& item : j["expectFinal"].items()) {
      const json& value = item.value();
      // null counts as a primitive. { "settings": { "a": 1 } } passes, while a list, or an object
      // inside "settings", does not.
      const bool flat = value.is_primitive() ||
                        (value.is_object() && std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_primitive(); }));
      if (!flat) {
        error = "script: expectFinal: " + item.key() + ": expected a value or an object of values";
        return false;
      }
    }
    script.expectFinal = j["expectFinal"];
  }
  if (!j.contains("steps") || !j["steps"].is_array()) {
    error = "script: steps: expected a list of steps";
    return false;
  }
  for (size_t i = 0; i < j["steps"].size(); ++i) {
    ScriptStep step;
    std::string why;
    if (!Step(j["steps"][i], step, why)) {
      // Steps are counted from 1 in messages, so index 0 is reported as step 1.
      error = "script: step " + std::to_string(i + 1) + ": " + why;
      return false;
    }
    // A wait longer than the frame counter can count would wrap to a
    // negative frame count and end at once while claiming the full time.
    if (step.seconds / script.frameTime > static_cast<float>(kMaxFrames)) {
      // The limit covers whatever the step keeps in seconds: a wait, an "over", a timeout or a
      // recorded frame time. At the default 1/60 s it lies near 166,667 seconds; at a frame time
      // of 1 s it is 10,000,000 seconds.
      error = "script: step " + std::to_string(i + 1) + ": " + nlohmann::json(step.seconds).dump() +
              " s is more than " + std::to_string(kMaxFrames) + " frames at this frame time";
      return false;
    }
    script.steps.push_back(std::move(step));
  }
  // The only write to out, made after every check has passed.
  out = std::move(script);
  return true;
}

}  // namespace game
