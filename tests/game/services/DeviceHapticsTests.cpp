#include "game/services/DeviceHaptics.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/support/TempFolder.h"
#include "../../engine/render/TestWindow.h"
#include "engine/platform/Log.h"
#include "engine/platform/SettingsStore.h"
#include "game/GameRuntime.h"
#include "game/ui/HapticManager.h"

namespace game {
namespace {

TEST(DeviceHaptics, WithoutAMotorPulsesAreNotFeltAndNothingFails) {
  DeviceHaptics haptics(nullptr);
  EXPECT_FALSE(haptics.HasDevice());
  haptics.Play(Haptics::Pattern::Success);
  haptics.SetEnabled(false);
  haptics.Play(Haptics::Pattern::Success);
  EXPECT_EQ(haptics.PlayedCount(), 1) << "the switch silences the second";
  EXPECT_EQ(haptics.FeltCount(), 0);
}

TEST(DeviceHaptics, OpeningFindsAMotorOrNoneWithoutFailing) {
  // CI machines have no motor; a machine with one must take a pulse. SDL's
  // haptic start-up leaks inside libdbus once, like the GL driver's.
  std::optional<DriverStartup> startup(std::in_place);
  // The guard spans the construction alone, since that is where the driver starts up; it ends
  // before the pulse is played.
  DeviceHaptics haptics;
  startup.reset();
  haptics.Play(Haptics::Pattern::Success);
  EXPECT_EQ(haptics.PlayedCount(), 1);
  EXPECT_EQ(haptics.FeltCount(), haptics.HasDevice() ? 1 : 0);
}

TEST(DeviceHaptics, TheGameInstallsItAndTheSwitchStillPersists) {
  engine::Log::SetConsole(false);
  TempFolder data;
  const auto boot = [&] {
    GameOptions options;
    options.contentDir = RAGNAP_SOURCE_DIR "/content";
    options.dataDir = data.Path();
    options.haptics = std::make_unique<DeviceHaptics>(nullptr);
    std::string error;
    auto runtime = GameRuntime::Create(std::move(options), error);
    EXPECT_TRUE(runtime) << error;
    return runtime;
  };
  {
    auto runtime = boot();
    ASSERT_TRUE(runtime);
    runtime->Frame(1.0f / 60.0f);
    auto* device = dynamic_cast<DeviceHaptics*>(&Haptics::Current());
    ASSERT_NE(device, nullptr) << "the device facility is the one the game plays on";
    ASSERT_NE(HapticManager::instance, nullptr);
    HapticManager::instance->Haptic();
    EXPECT_EQ(device->PlayedCount(), 1);
    EXPECT_EQ(runtime->Haptics().PulseCount(), 0) << "the recorder is not in the way";
    HapticManager::instance->SetActiveStatus(false);
    HapticManager::instance->Haptic();
    EXPECT_EQ(device->PlayedCount(), 1);
    EXPECT_FALSE(device->IsEnabled());
  }
  engine::SettingsStore stored(data.Path() / "settings.json");
  stored.Load();
  EXPECT_EQ(stored.GetInt("Haptic"), 0);
  auto again = boot();
  ASSERT_TRUE(again);
  again->Frame(1.0f / 60.0f);
  EXPECT_FALSE(Haptics::Current().IsEnabled()) << "the stored choice is applied to the device facility";
}

}  // namespace
}  // namespace game
