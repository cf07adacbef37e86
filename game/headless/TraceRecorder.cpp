#include "game/headless/TraceRecorder.h"

#include <cerrno>
#include <system_error>

#include "engine/platform/Log.h"
#include "engine/platform/Utf8.h"
#include "engine/ui/FadeGroup.h"
#include "game/GameRuntime.h"
#include "game/core/Coin.h"
#include "game/core/GameManager.h"
#include "game/input/JointController.h"
#include "game/services/Kestrum.h"
#include "game/services/TQAdvertisementManager.h"
#include "game/ui/UIHandler.h"

namespace game {

using nlohmann::json;

namespace {

// The controller is looked up on the game manager's own object; the result is null while there is
// no manager.
JointController* Joints() {
  GameManager* game = GameManager::instance;
  return game ? game->GetSceneObject().GetComponent<JointController>() : nullptr;
}

}  // namespace

// The log sink is removed separately because it does not depend on a runtime and may have been
// added without one. Its lambda holds this, so it must not outlast the recorder.
TraceRecorder::~TraceRecorder() {
  Detach();
  if (logSink_ >= 0) engine::Log::RemoveSink(logSink_);
}

bool TraceRecorder::Open(const std::filesystem::path& path, std::vector<json>* captured, std::string& error) {
  captured_ = captured;
  if (path.empty()) return true;
  path_ = path.string();
  file_.open(path, std::ios::trunc);
  if (!file_) {
    error = "trace: cannot write " + path.string();
    return false;
  }
  return true;
}

void TraceRecorder::ListenToLog() {
  logSink_ = engine::Log::AddSink([this](engine::Log::Level level, std::string_view line) {
    // Indexed by the level's numeric value, so the order must follow engine::Log::Level.
    static constexpr const char* kLevels[] = {"debug", "warning", "error"};
    // Warnings quote outside input, which may hold any byte (a damaged settings file).
    Emit({{"kind", "log"}, {"level", kLevels[static_cast<int>(level)]}, {"text", engine::ValidUtf8(line)}});
  });
}

// Every lambda here captures this, and the returned ids are kept so that Detach can take each sink
// out again.
void TraceRecorder::Attach(GameRuntime& runtime) {
  runtime_ = &runtime;
  analyticsSink_ = Kestrum::AddSink([this](const AnalyticsEvent& e) {
    json line = e.ToJson();
    line["kind"] = "analytics";
    Emit(line);
  });
  advertSink_ = TQAdvertisementManager::Instance().AddSink([this](const AdvertEvent& e) {
    json line = e.ToJson();
    line["kind"] = "advert";
    Emit(line);
  });
  hapticSink_ = runtime.Haptics().AddSink([this](const HapticPulse& p) {
    Emit({{"kind", "haptic"}, {"pattern", std::string(Haptics::PatternName(p.pattern))}});
  });
  soundSink_ = runtime.Audio().AddSink([this](const engine::SoundPlay& s) {
    json line{{"kind", "sound"}, {"name", s.name}};
    if (s.loop) line["loop"] = true;
    // Kept apart from the emitted line so that Sounds() can give the names in order even when
    // nothing is captured.
    sounds_.push_back(s.name);
    Emit(line);
  });
  attributionSink_ = runtime.Attribution().AddSink(
      [this](const AttributionEvent& e) { Emit({{"kind", "attribution"}, {"token", e.Token()}}); });
}

void TraceRecorder::Detach() {
  // Makes a second call, such as the destructor's after an explicit Detach, do nothing.
  if (!runtime_) return;
  Kestrum::RemoveSink(analyticsSink_);
  TQAdvertisementManager::Instance().RemoveSink(advertSink_);
  runtime_->Haptics().RemoveSink(hapticSink_);
  runtime_->Attribution().RemoveSink(attributionSink_);
  runtime_->Audio().RemoveSink(soundSink_);
  runtime_ = nullptr;
}

void TraceRecorder::Emit(json line) {
  json out{{"frame", runtime_ ? runtime_->Scene().GetTime().frameCount : 0}};
  out.update(line);
  // `replace` is the last guard against a stray byte in a name: a trace line
  // never throws. Each line is flushed as it is written, so the trace of a run
  // that crashes or is killed still shows what led up to it.
  if (file_.is_open() && writeError_.empty()) {
    errno = 0;
    file_ << out.dump(-1, ' ', false, json::error_handler_t::replace) << std::endl;
    if (!file_) {
      const int error = errno;
      writeError_ = "trace: cannot write " + path_ + (error != 0 ? ": " + std::generic_category().message(error) : "") +
                    "; the trace is incomplete";
    }
  }
  if (captured_) captured_->push_back(std::move(out));
}

// Works on changes: a panel is reported when it is shown now but was not at the previous call. It
// therefore has to run after each frame, or a panel that opens and closes between two calls goes
// unnoticed.
void TraceRecorder::Observe() {
  UIHandler* ui = UIHandler::instance;
  GameManager* game = GameManager::instance;
  const JointController* joints = Joints();
  const bool ready = joints && joints->ready;
  auto shown = [](engine::FadeGroup* panel) { return panel && panel->GetSceneObject().ActiveSelf(); };
  const bool completed = ui && shown(ui->stageCompleted.Get());
  const bool failed = ui && shown(ui->stageFailed.Get());
  // An accepted outcome clears `ready` and shows its panel in the same call.
  if (completed && !completedShown_) {
    Emit({{"kind", "panel"}, {"name", ui->stageCompleted->GetSceneObject().Name()}});
    ++panels_;
    // The panel alone is not enough: ready must also have gone from true to false since the last
    // call. A panel that appears otherwise gives a "panel" line and no outcome.
    if (wasReady_ && !ready) Outcome("completed");
  }
  if (failed && !failedShown_) {
    Emit({{"kind", "panel"}, {"name", ui->stageFailed->GetSceneObject().Name()}});
    ++panels_;
    if (wasReady_ && !ready) Outcome("failed");
  }
  // Updated only after the comparisons above, which need the previous values.
  completedShown_ = completed;
  failedShown_ = failed;
  wasReady_ = ready;

  // A new instance, even at a freed one's address: the old Ref reads empty.
  engine::SceneObject* level = game ? game->CurrentScenePrefab() : nullptr;
  if (level && level != lastLevel_.Get()) {
    lastLevel_ = level;
    ++levels_;
    // The position may lie outside the level list, in which case "entry" is written as -1 and the
    // list is not indexed.
    const int position = game->CalculatedLevelNewIndex();
    const auto& order = game->LevelList();
    Emit({{"kind", "level"},
          {"index", game->currentLevelIndex},
          {"number", game->currentLevelIndex + 1},
          {"set", game->CalculatedSetIndex()},
          {"position", position},
          {"entry", position >= 0 && position < static_cast<int>(order.size()) ? order[size_t(position)] : -1},
          {"name", level->Name()}});
  }
}

// The reported number counts from 1 and is the same either way: for the level at index 4, a
// failure leaves the index at 4 and adds 1, while a completion has moved it to 5 and adds nothing,
// so both give 5.
void TraceRecorder::Outcome(const char* result) {
  ++outcomes_;
  lastOutcome_ = result;
  // A completion has already advanced the index to the completed level's number.
  const int number = GameManager::instance->currentLevelIndex + (lastOutcome_ == "completed" ? 0 : 1);
  Emit({{"kind", "outcome"}, {"result", result}, {"number", number}});
}

// Static so that SessionRecorder can store the same object as "expectFinal". It must stay flat,
// with scalars or one level of object, or Script::Parse would refuse the recorded script.
json TraceRecorder::FinalState(GameRuntime& runtime) {
  GameManager* game = GameManager::instance;
  const JointController* joints = Joints();
  json settings = json::object();
  for (const auto& [key, value] : runtime.Settings().Entries()) settings[key] = value;
  return {{"levelIndex", game ? game->currentLevelIndex : -1},
          {"coins", Coin::Get(runtime.Settings())},
          {"ready", joints && joints->ready},
          {"settings", settings}};
}

// Dereferences runtime_, so it must be called between Attach and Detach.
void TraceRecorder::Final() {
  json line = FinalState(*runtime_);
  line["kind"] = "final";
  Emit(line);
}

}  // namespace game
