// A session played with uneven frame times (as a window plays it), recorded
// and replayed headless, ends the same: same outcome, same final state.

#include "game/headless/SessionRecorder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "game/GameRuntime.h"
#include "game/core/GameManager.h"
#include "game/headless/HeadlessRunner.h"
#include "game/headless/TraceRecorder.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

using nlohmann::json;

// Pairs a runtime with the recorder started on it. Test code injects input through Input() and
// advances time only through Frame(), so the recorder hears of each frame the test plays.
class LiveSession {
 public:
  // The fixed seed makes the frame times come out in the same order on every run with a given
  // standard library, so a failure can be repeated.
  explicit LiveSession(const std::filesystem::path& data) : random_(7) {
    GameOptions options;
    options.contentDir = RAGNAP_SOURCE_DIR "/content";
    options.dataDir = data;
    std::string error;
    runtime_ = GameRuntime::Create(std::move(options), error);
    EXPECT_TRUE(runtime_) << error;
    // A window of its own size, not the reference resolution.
    Input().SetScreenSize({720.0f, 1280.0f});
    // Started before the first call of Frame(), so the recording covers the session from its first
    // frame.
    recorder_.Start(*runtime_);
  }

  engine::Input& Input() { return runtime_->Scene().GetInput(); }
  GameRuntime& Runtime() { return *runtime_; }
  SessionRecorder& Recorder() { return recorder_; }

  /// One frame of a jittery real clock: mostly about 1/60 s, now and then a stall.
  void Frame() {
    float seconds = std::uniform_real_distribution<float>(0.014f, 0.019f)(random_);
    // Both ends of the range count, so a stall comes up once in 41 frames on average, about 7
    // times in 300 frames. At 0.06 s it lasts as long as 3.6 frames of 1/60 s.
    if (std::uniform_int_distribution<int>(0, 40)(random_) == 0) seconds = 0.06f;
    // The recorder gets the very value the runtime is about to advance by. A time drawn separately
    // for each would make the replay drift from the live run.
    recorder_.BeforeFrame(seconds);
    runtime_->Frame(seconds);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The cast drops the depth and keeps the x and y that pointer input takes.
  glm::vec2 ScreenOf(const glm::vec3& world) {
    return glm::vec2(engine::Camera::Main(runtime_->Scene())->WorldToScreenPoint(world));
  }

 private:
  std::mt19937 random_;
  std::unique_ptr<GameRuntime> runtime_;
  // Declared after runtime_, so it is destroyed first, while the runtime it was started on still
  // exists.
  SessionRecorder recorder_;
};

TEST(RecordReplay, ARecordedSessionOfLevelOneReplaysToTheSameEnd) {
  engine::Log::SetConsole(false);
  TempFolder live, replay;
  const std::filesystem::path file = live / "session.json";
  json recordedFinal;
  {
    LiveSession session(live.Path());
    session.Frames(30);
    // Tap to play, then drag the sleeper's hand to the teddy (level 1's win).
    session.Input().Press({360, 1130});
    session.Frame();
    session.Input().Release({360, 1130});
    session.Frames(90);
    engine::SceneObject* level = GameManager::instance->CurrentScenePrefab();
    ASSERT_NE(level, nullptr);
    engine::Transform* hand = level->GetTransform().Find("Character/Hips/Spine/UpperArm.R/LowerArm.R/Hand");
    ASSERT_NE(hand, nullptr);
    const glm::vec2 from = session.ScreenOf(hand->Position());
    const glm::vec2 to = session.ScreenOf({-0.25f, 0.65f, 0.1f});
    session.Input().Press(from);
    session.Frame();
    for (int i = 1; i <= 60; ++i) {
      session.Input().Move(from + (to - from) * (static_cast<float>(i) / 60.0f));
      session.Frame();
    }
    session.Frames(30);
    session.Input().Release(to);
    session.Frames(300);
    EXPECT_EQ(GameManager::instance->currentLevelIndex, 1) << "the recorded session wins level 1";
    recordedFinal = TraceRecorder::FinalState(session.Runtime());
    std::string error;
    ASSERT_TRUE(session.Recorder().Finish(file, error)) << error;
  }

  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const json recorded = json::parse(text.str(), nullptr, false);
  ASSERT_FALSE(recorded.is_discarded()) << "the recording is one JSON script";
  EXPECT_EQ(recorded["expectFinal"], recordedFinal);
  Script script;
  std::string error;
  ASSERT_TRUE(Script::Parse(recorded, script, error)) << error;

  std::vector<json> trace;
  RunnerOptions options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  options.dataDir = replay.Path();
  options.captured = &trace;
  ASSERT_EQ(HeadlessRunner::Run(script, options, error), 0) << error;
  int completed = 0;
  for (const json& line : trace) completed += line["kind"] == "outcome" && line["result"] == "completed";
  EXPECT_EQ(completed, 1);
  json last = trace.back();
  EXPECT_EQ(last["kind"], "final");
  last.erase("kind");
  last.erase("frame");
  EXPECT_EQ(last, recordedFinal) << "the replay ends with the recording's final line";
}

TEST(RecordReplay, AReplayThatEndsOtherwiseFails) {
  engine::Log::SetConsole(false);
  Script script;
  std::string error;
  // Two short frames cannot bring the game to level index 5, so the expected state is certain to
  // differ from the one reached.
  ASSERT_TRUE(Script::Parse(json::parse(R"({"expectFinal": {"levelIndex": 5, "coins": 0, "ready": false, "settings": {}},
                                            "steps": [{"frame": 0.0166}, {"frame": 0.02}]})"),
                            script, error))
      << error;
  RunnerOptions options;
  options.contentDir = RAGNAP_SOURCE_DIR "/content";
  EXPECT_EQ(HeadlessRunner::Run(script, options, error), 1);
  EXPECT_TRUE(error.starts_with("replay: the final state differs from the recording")) << error;
}

}  // namespace
}  // namespace game
