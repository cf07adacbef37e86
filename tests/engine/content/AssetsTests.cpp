#include "engine/content/Assets.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

/// An asset whose loader throws on its first call only.
struct Flaky {
  static int& Calls() {
    static int calls = 0;
    return calls;
  }
};

}  // namespace

template <>
struct engine::AssetLoader<Flaky> {
  static std::shared_ptr<Flaky> Load(engine::Assets&, const std::string&, std::string&) {
    if (++Flaky::Calls() == 1) throw std::runtime_error("boom");
    return std::make_shared<Flaky>();
  }
};

namespace {

TEST(Assets, ALoaderThatThrowsLeavesTheNextLoadOfThatFileUnharmed) {
  engine::Assets assets(".");
  std::string error;
  EXPECT_THROW(assets.Load<Flaky>("flaky.json", error), std::runtime_error);
  EXPECT_NE(assets.Load<Flaky>("flaky.json", error), nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(Flaky::Calls(), 2);
}

}  // namespace
