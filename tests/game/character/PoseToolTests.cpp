#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "tests/support/TempFolder.h"
#include "engine/content/Assets.h"
#include "engine/platform/Log.h"
#include "game/character/PoseData.h"
#include "game/tools/PoseTool.h"

namespace game {
namespace {

TEST(PoseTool, WritesTheLevelCharactersPoseParentsFirst) {
  engine::Log::SetConsole(false);
  TempFolder out;
  std::ostringstream err;
  ASSERT_EQ(WritePose(RAGNAP_SOURCE_DIR "/content", "levels/futon.json", (out / "pose.json").string(), 0.5f, err), 0)
      << err.str();
  engine::Assets assets(out.Path());
  std::string error;
  auto pose = assets.Load<PoseData>("pose.json", error);
  ASSERT_TRUE(pose) << error;
  ASSERT_EQ(pose->data.size(), 15u) << "every bone of the sleeper";
  EXPECT_EQ(pose->data.front().jointName, "Hips");
  EXPECT_EQ(pose->data[1].jointName, "Spine");
}

TEST(PoseTool, SaysWhatIsWrong) {
  engine::Log::SetConsole(false);
  TempFolder out;
  std::ostringstream err;
  EXPECT_EQ(WritePose(RAGNAP_SOURCE_DIR "/content", "levels/none.json", (out / "p.json").string(), 0.0f, err), 1);
  EXPECT_EQ(err.str(), "pose: levels/none.json: file not found\n");
  err.str("");
  EXPECT_EQ(WritePose(RAGNAP_SOURCE_DIR "/content", "templates/bubble.json", (out / "p.json").string(), 0.0f, err), 1);
  EXPECT_EQ(err.str(), "pose: templates/bubble.json: no character (no PoseDataCreator or PoseHandler) in the level\n");
}

TEST(PoseTool, ASettleTimeOutOfRangeIsRefusedAtOnce) {
  engine::Log::SetConsole(false);
  TempFolder out;
  for (const float settle : {1e9f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                             -5.0f, 60.5f}) {
    SCOPED_TRACE(settle);
    std::ostringstream err;
    EXPECT_EQ(WritePose(RAGNAP_SOURCE_DIR "/content", "levels/futon.json", (out / "p.json").string(), settle, err), 2);
    EXPECT_EQ(err.str().rfind("pose: --settle: expected seconds from 0 to 60, not ", 0), 0u) << err.str();
    EXPECT_FALSE(std::filesystem::exists(out / "p.json"));
  }
}

TEST(PoseData, APoseThePhysicsCannotHoldIsAnErrorNamingTheBone) {
  TempFolder content;
  std::filesystem::create_directories(content / "poses");
  std::ofstream(content / "poses/far.json")
      << R"({ "data": [ { "jointName": "Hips", "jointPosition": [0, 0.3, 0] },
                        { "jointName": "Spine", "jointPosition": [1e38, 0, 0] },
                        { "jointName": "Head", "jointEulerAngles": [0, -3e5, 0] } ] })";
  engine::Assets assets(content.Path());
  std::string error;
  EXPECT_EQ(assets.Load<PoseData>("poses/far.json", error), nullptr);
  EXPECT_EQ(error,
            "poses/far.json: PoseData: data[1].jointPosition: each must be within +-100000, got [1e+38, 0, 0]\n"
            "poses/far.json: PoseData: data[2].jointEulerAngles: each must be within +-100000, got [0, -300000, 0]");
}

}  // namespace
}  // namespace game
