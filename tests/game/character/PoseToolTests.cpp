#include <gtest/gtest.h>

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

}  // namespace
}  // namespace game
