#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundLoop.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "../render/TestWindow.h"

namespace engine {
namespace {

// The macro has to be a string literal, as it is joined to the next one at compile time.
const std::filesystem::path kContent = RAGNAP_SOURCE_DIR "/content";

/// An Audio without a device over the shipped content, with what it was heard to play.
struct Recorded {
  Audio audio;
  std::vector<SoundPlay> heard;
  Recorded() {
    audio.SetContentFolder(kContent);
    audio.AddSink([this](const SoundPlay& p) { heard.push_back(p); });
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const SoundPlay& p : heard) names.push_back(p.name);
    return names;
  }
};

// Collects each log line above debug level while the call runs. The sink writes into a local list,
// so it has to be removed before the function returns.
std::vector<std::string> WarningsDuring(const std::function<void()>& run) {
  std::vector<std::string> lines;
  Log::SetConsole(false);
  const int sink = Log::AddSink([&](Log::Level level, std::string_view line) {
    if (level != Log::Level::Debug) lines.emplace_back(line);
  });
  run();
  Log::RemoveSink(sink);
  return lines;
}

TEST(Audio, APreloadedSoundIsNotHeardAndAMissingOneIsSaidOnce) {
  Recorded r;
  std::vector<std::string> warnings = WarningsDuring([&] {
    EXPECT_TRUE(r.audio.Preload("thump"));
    EXPECT_FALSE(r.audio.Preload("no_such_sound"));
    EXPECT_FALSE(r.audio.Preload("no_such_sound"));
  });
  EXPECT_TRUE(r.heard.empty()) << "a preload plays nothing";
  EXPECT_EQ(r.audio.PlayedCount(), 0);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no_such_sound"), std::string::npos) << warnings[0];
  r.audio.Play("thump");
  EXPECT_EQ(r.Names(), std::vector<std::string>{"thump"});
}

// Loops count as plays too, hence three. A volume of 2 is cut to 1, and stopping the same loop
// twice does no harm.
TEST(Audio, WithoutADeviceRecordsWhatWouldBeHeardAndNeverFails) {
  Recorded r;
  EXPECT_FALSE(r.audio.HasDevice());
  r.audio.Play("grab");
  const int ring = r.audio.StartLoop("ring", 0.5f);
  r.audio.Play("thump", 2.0f);
  EXPECT_EQ(r.Names(), (std::vector<std::string>{"grab", "ring", "thump"}));
  EXPECT_TRUE(r.heard[1].loop);
  EXPECT_FLOAT_EQ(r.heard[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(r.heard[2].volume, 1.0f) << "volumes are kept within 0..1";
  EXPECT_TRUE(r.audio.IsLooping(ring));
  EXPECT_EQ(r.audio.Loops(), std::vector<std::string>{"ring"});
  r.audio.StopLoop(ring);
  r.audio.StopLoop(ring);
  EXPECT_FALSE(r.audio.IsLooping(ring));
  EXPECT_TRUE(r.audio.Loops().empty());
  EXPECT_EQ(r.audio.PlayedCount(), 3);
}

// The four cases are all the combinations of the two switches, and only enabled without suspended
// is heard. Otherwise both the single sound and the loop are counted as silenced, yet the loop
// stays listed so that it can begin later.
TEST(Audio, EitherSwitchSilencesEverything) {
  struct Case {
    bool enabled, suspended, heard;
  };
  for (const Case c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false},
                       Case{false, true, false}}) {
    Recorded r;
    r.audio.SetEnabled(c.enabled);
    r.audio.SetSuspended(c.suspended);
    r.audio.Play("coin");
    r.audio.StartLoop("music");
    EXPECT_EQ(r.heard.size(), c.heard ? 2u : 0u) << "enabled " << c.enabled << ", suspended " << c.suspended;
    EXPECT_EQ(r.audio.SilencedCount(), c.heard ? 0 : 2);
    EXPECT_EQ(r.audio.Loops().size(), 1u) << "a silenced loop is still wanted";
  }
}

// The loop is reported when it first becomes audible, not when it is asked for. Later silences
// only pause it, so the count stays at 1.
TEST(Audio, ALoopStartedWhileSilentIsHeardOnceTheSwitchesComeBack) {
  Recorded r;
  r.audio.SetSuspended(true);
  r.audio.StartLoop("music");
  EXPECT_TRUE(r.heard.empty());
  r.audio.SetSuspended(false);
  EXPECT_EQ(r.Names(), std::vector<std::string>{"music"});
  // Going silent and back resumes it: not a new sound.
  r.audio.SetEnabled(false);
  r.audio.SetEnabled(true);
  r.audio.SetSuspended(true);
  r.audio.SetSuspended(false);
  EXPECT_EQ(r.heard.size(), 1u);
  r.audio.Play("win");
  EXPECT_EQ(r.Names(), (std::vector<std::string>{"music", "win"}));
}

// Three requests, by both ways of playing, share a single warning, so a missing sound can't flood
// the log.
TEST(Audio, ASoundTheContentLacksIsSaidOnceAndNotRecorded) {
  Recorded r;
  const auto warnings = WarningsDuring([&] {
    r.audio.Play("no_such_sound");
    r.audio.Play("no_such_sound");
    r.audio.StartLoop("no_such_sound");
  });
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no_such_sound"), std::string::npos) << warnings[0];
  EXPECT_TRUE(r.heard.empty());
}

TEST(Audio, ALoopHandleStopsItsLoopWhenItGoes) {
  Recorded r;
  // A SoundLoop plays through the current Audio, so the recorder has to be installed before Start.
  Audio::SetCurrent(&r.audio);
  {
    SoundLoop hum;
    hum.Start("hum");
    EXPECT_TRUE(hum.IsRunning());
    // Moving hands over the loop and leaves the source empty. At the end of the block both handles
    // go, but only the new one has a loop to stop.
    SoundLoop moved = std::move(hum);
    EXPECT_FALSE(hum.IsRunning());
    EXPECT_TRUE(moved.IsRunning());
    EXPECT_EQ(r.audio.Loops(), std::vector<std::string>{"hum"});
  }
  EXPECT_TRUE(r.audio.Loops().empty());
  // Uninstalled before the recorder is destroyed. Current still returns a reference afterwards, to
  // some other Audio.
  Audio::SetCurrent(nullptr);
  EXPECT_NE(&Audio::Current(), &r.audio);
}

/// SDL's own silent output, so the mixer path runs on a machine with no sound.
class DummyOutput : public ::testing::Test {
 protected:
  // Set before a test opens the device, because SDL reads the variable when its audio starts.
  void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
  /// What SDL's audio start-up allocates for good is not ours (as the GL driver's).
  static std::unique_ptr<AudioDevice> Open() {
    [[maybe_unused]] DriverStartup notOurs;
    return AudioDevice::Open();
  }
};

TEST_F(DummyOutput, NoOutputOpensToNullAndIsSaidAtMostOnce) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  int said = 0;
  Log::SetConsole(false);
  const int sink = Log::AddSink([&](Log::Level, std::string_view line) {
    said += line.find("no audio device") != std::string_view::npos;
  });
  EXPECT_EQ(Open(), nullptr);
  EXPECT_EQ(Open(), nullptr);
  Log::RemoveSink(sink);
  // Zero is accepted too, so the check holds even if an earlier open in the same process has
  // already said it.
  EXPECT_LE(said, 1);
  // And the game's audio over no device records and plays on.
  Audio audio(Open());
  audio.SetContentFolder(kContent);
  int heard = 0;
  audio.AddSink([&](const SoundPlay&) { ++heard; });
  audio.Play("grab");
  EXPECT_FALSE(audio.HasDevice());
  EXPECT_EQ(heard, 1);
}

// Goes straight to the device, below Audio: bytes are loaded under a name, and Play returns a
// channel, or -1 for a name that was not loaded.
TEST_F(DummyOutput, DecodesShippedSoundsReadThroughTheFileSystemAndPlaysThem) {
  auto device = Open();
  if (!device) GTEST_SKIP() << "SDL's dummy audio driver did not open";
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(FileSystem::ReadBytes(kContent / "sounds" / "ring.wav", bytes, error)) << error;
  ASSERT_TRUE(device->Load("ring", bytes, error)) << error;
  const int channel = device->Play("ring", 0.5f, true);
  ASSERT_GE(channel, 0);
  EXPECT_TRUE(device->IsPlaying(channel));
  device->Stop(channel);
  EXPECT_FALSE(device->IsPlaying(channel));
  EXPECT_EQ(device->Play("unloaded", 1.0f, false), -1);
  // Begins like a WAV file but ends inside the four-byte size field, so decoding has to fail and
  // give a reason.
  const std::vector<uint8_t> garbage{'R', 'I', 'F', 'F', 1, 2, 3};
  EXPECT_FALSE(device->Load("broken", garbage, error));
  EXPECT_FALSE(error.empty());
}

TEST_F(DummyOutput, PausedAudioHoldsItsLoopsAndGoesOnWithThem) {
  auto device = Open();
  if (!device) GTEST_SKIP() << "SDL's dummy audio driver did not open";
  AudioDevice& mixer = *device;
  Audio audio(std::move(device));
  audio.SetContentFolder(kContent);
  audio.StartLoop("music");
  const int channel = 0;  // the first loop takes the first free channel
  ASSERT_TRUE(mixer.IsPlaying(channel));
  audio.SetPaused(true);
  EXPECT_TRUE(audio.IsPaused());
  EXPECT_TRUE(mixer.IsPaused(channel));
  EXPECT_TRUE(mixer.IsPlaying(channel)) << "held, not stopped";
  audio.SetPaused(false);
  EXPECT_FALSE(mixer.IsPaused(channel));
  EXPECT_TRUE(mixer.IsPlaying(channel));
}

TEST_F(DummyOutput, AudioOnADeviceLoadsOnFirstPlayAndSaysAMissingSoundOnce) {
  auto device = Open();
  if (!device) GTEST_SKIP() << "SDL's dummy audio driver did not open";
  Audio audio(std::move(device));
  audio.SetContentFolder(kContent);
  std::vector<std::string> heard;
  audio.AddSink([&](const SoundPlay& p) { heard.push_back(p.name); });
  // Nothing was loaded beforehand: the first play fetches the sound from the content folder
  // itself.
  audio.Play("button");
  const int music = audio.StartLoop("music");
  // Off and on again resumes the running music on the device, so it appears once in the list and
  // not twice.
  audio.SetEnabled(false);
  audio.SetEnabled(true);
  audio.StopLoop(music);
  EXPECT_EQ(heard, (std::vector<std::string>{"button", "music"}));
  const auto warnings = WarningsDuring([&] { audio.Play("no_such_sound"); });
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
}  // namespace engine
