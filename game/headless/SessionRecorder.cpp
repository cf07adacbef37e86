/*
 * Gathers a played session in memory and writes it as a JSON script of the form Script::Parse
 * reads. Start takes a snapshot of the starting state and has the input system append its events
 * to pending_; each BeforeFrame call turns what has gathered there into one "frame" step; Finish
 * adds the final state and writes the file.
 */
#include "game/headless/SessionRecorder.h"

#include <fstream>

#include "game/GameRuntime.h"
#include "game/headless/TraceRecorder.h"
#include "game/services/RemoteConfig.h"

namespace game {

using nlohmann::json;

namespace {

// The names must match those the script parser accepts for key events.
const char* KeyName(engine::Key key) {
  switch (key) {
    case engine::Key::Escape: return "Escape";
    case engine::Key::Space: return "Space";
    case engine::Key::Enter: return "Enter";
    case engine::Key::Back: return "Back";
    case engine::Key::Count: break;
  }
  return "Escape";
}

}  // namespace

void SessionRecorder::Start(GameRuntime& runtime) {
  runtime_ = &runtime;
  json settings = json::object();
  for (const auto& [key, value] : runtime.Settings().Entries()) settings[key] = value;
  json remote = json::object();
  for (const auto& [key, value] : RemoteConfig::GetInstance().Values()) remote[key] = value;
  screen_ = runtime.Scene().GetInput().ScreenSize();
  head_ = {{"settings", settings},
           {"remoteConfig", remote},
           // The player closed any advert by hand; the replay must wait for the same click.
           {"adverts", {{"autoClose", false}}},
           {"screen", json::array({screen_.x, screen_.y})}};
  // The input system is given the address of pending_, so this recorder must stay in place until
  // Finish passes nullptr.
  runtime.Scene().GetInput().RecordInto(&pending_);
}

void SessionRecorder::BeforeFrame(float seconds) {
  if (!runtime_) return;
  json step{{"frame", seconds}};
  if (!pending_.empty()) {
    json input = json::array();
    for (const engine::InputEvent& e : pending_) {
      switch (e.type) {
        case engine::InputEvent::Type::Press: input.push_back({"press", e.position.x, e.position.y}); break;
        case engine::InputEvent::Type::Move: input.push_back({"move", e.position.x, e.position.y}); break;
        case engine::InputEvent::Type::Release: input.push_back({"release", e.position.x, e.position.y}); break;
        case engine::InputEvent::Type::Key: input.push_back({"key", KeyName(e.key)}); break;
      }
    }
    step["input"] = input;
    // Emptied so that the next step carries only the events that arrive after this one.
    pending_.clear();
  }
  const glm::vec2 screen = runtime_->Scene().GetInput().ScreenSize();
  // The size is written only when it differs from the last one noted, the first comparison being
  // with the size taken in Start.
  if (screen != screen_) {
    screen_ = screen;
    step["screen"] = json::array({screen.x, screen.y});
  }
  steps_.push_back(std::move(step));
}

json SessionRecorder::Script() const {
  json script = head_;
  script["steps"] = steps_;
  // final_ is null until Finish sets it, so a script taken earlier has no "expectFinal".
  if (!final_.is_null()) script["expectFinal"] = final_;
  return script;
}

bool SessionRecorder::Finish(const std::filesystem::path& path, std::string& error) {
  if (!runtime_) {
    error = "record: nothing was recorded";
    return false;
  }
  runtime_->Scene().GetInput().RecordInto(nullptr);
  // Read while runtime_ is still set, and before Script() below, which copies it into the output.
  final_ = TraceRecorder::FinalState(*runtime_);
  std::ofstream out(path, std::ios::trunc);
  // One step a line: a long session stays readable and diffable.
  json script = Script();
  out << "{";
  bool first = true;
  for (const auto& [key, value] : script.items()) {
    if (key == "steps") continue;
    // Setting names and remote values may hold bytes that are not valid UTF-8, on which a plain
    // dump would throw; they are replaced instead. Steps hold only numbers and fixed names, so
    // they need no such care.
    out << (first ? "" : ",") << "\n  " << json(key).dump() << ": " << value.dump(-1, ' ', false, json::error_handler_t::replace);
    first = false;
  }
  out << ",\n  \"steps\": [";
  for (size_t i = 0; i < steps_.size(); ++i) out << (i ? ",\n    " : "\n    ") << steps_[i].dump();
  out << "\n  ]\n}\n";
  runtime_ = nullptr;
  // A failed open shows up here as well, since writes to a failed stream do nothing and leave it
  // failed.
  if (!out) {
    error = "record: cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace game
