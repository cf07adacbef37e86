#include "game/headless/Script.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using nlohmann::json;

const char* const kWaitConditions[] = {"outcome", "completed", "failed", "ready", "level", "panel", "rest"};
const char* const kKeys[] = {"Escape", "Space", "Enter", "Back"};

bool Number(const json& v, float& out) {
  if (!v.is_number() || !std::isfinite(v.get<double>())) return false;
  out = v.get<float>();
  return true;
}

bool Target(const json& v, PointerTarget& out, std::string& why) {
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

bool Step(const json& s, ScriptStep& step, std::string& why) {
  if (!s.is_object() || s.empty()) {
    why = "a step is an object such as { \"wait\": 1.0 }";
    return false;
  }
  auto only = [&](std::initializer_list<const char*> allowed) {
    for (const auto& [key, value] : s.items()) {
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
    if (!s["frames"].is_number_integer() || s["frames"].get<int64_t>() < 0 || s["frames"].get<int64_t>() > 10000000)
      return why = "frames: expected a whole number >= 0", false;
    step.frames = s["frames"].get<int>();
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
  if (s.contains("key")) {
    step.kind = ScriptStep::Kind::Key;
    if (!only({"key"})) return false;
    if (!s["key"].is_string() ||
        std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return s["key"] == k; }))
      return why = "key: expected Escape, Space, Enter or Back", false;
    step.text = s["key"].get<std::string>();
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
      const bool number = key == "alpha" || key == "below";
      if (key == "object") {
        if (!value.is_string()) return why = "expect: object: expected an object path", false;
      } else if (flag) {
        if (!value.is_boolean()) return why = "expect: " + key + ": expected true or false", false;
      } else if (number) {
        float ignored = 0.0f;
        if (!Number(value, ignored)) return why = "expect: " + key + ": expected a number", false;
      } else {
        return why = "expect: unknown key \"" + key + "\" (object, active, alpha, below, holding)", false;
      }
    }
    if ((e.contains("active") || e.contains("alpha") || e.contains("below")) && !e.contains("object"))
      return why = "expect: active, alpha and below need an object", false;
    step.expect = e;
    return true;
  }
  why = "unknown step \"" + s.begin().key() + "\"";
  return false;
}

}  // namespace

bool Script::Parse(const json& j, Script& out, std::string& error) {
  Script script;
  if (!j.is_object()) {
    error = "script: expected an object with \"steps\"";
    return false;
  }
  for (const auto& [key, value] : j.items()) {
    if (key != "frameTime" && key != "settings" && key != "level" && key != "remoteConfig" && key != "adverts" && key != "steps") {
      error = "script: unknown key \"" + key + "\"";
      return false;
    }
  }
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
      if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX) {
        error = "script: settings: " + key + ": expected a whole 32-bit number";
        return false;
      }
      script.settings[key] = value.get<int>();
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
    script.remoteConfig = j["remoteConfig"];
  }
  if (j.contains("adverts")) {
    AdvertFill checked;
    std::string why;
    if (!AdvertFill::Parse(j["adverts"], AdvertFill{}, checked, why)) {
      error = "script: adverts: " + why;
      return false;
    }
    script.adverts = j["adverts"];
  }
  if (!j.contains("steps") || !j["steps"].is_array()) {
    error = "script: steps: expected a list of steps";
    return false;
  }
  for (size_t i = 0; i < j["steps"].size(); ++i) {
    ScriptStep step;
    std::string why;
    if (!Step(j["steps"][i], step, why)) {
      error = "script: step " + std::to_string(i + 1) + ": " + why;
      return false;
    }
    script.steps.push_back(std::move(step));
  }
  out = std::move(script);
  return true;
}

}  // namespace game
