#include "engine/content/Assets.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

/// An asset whose file says "ok", "bad", or "->other" (it needs another file
/// of its kind, which must load).
struct Linked {};

/// An asset the backend has uploaded (it has a gpuHandle, as a texture does).
struct Uploaded {
  mutable uint32_t gpuHandle = 0;
};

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

template <>
struct engine::AssetLoader<Uploaded> {
  static std::shared_ptr<Uploaded> Load(engine::Assets&, const std::string&, std::string&) {
    return std::make_shared<Uploaded>();
  }
};

template <>
struct engine::AssetLoader<Linked> {
  static std::shared_ptr<Linked> Load(engine::Assets& assets, const std::string& path, std::string& error) {
    std::string text;
    if (!assets.ReadText(path, text, error)) return nullptr;
    if (text.starts_with("->")) {
      if (!assets.Load<Linked>(text.substr(2), error)) {
        error = path + ": " + error;
        return nullptr;
      }
    } else if (text != "ok") {
      error = path + ": bad";
      return nullptr;
    }
    return std::make_shared<Linked>();
  }
};

namespace {

void Write(const TempFolder& dir, const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }

TEST(Assets, ARememberedFailureIsNotReadAgainAndOneThatMetALoopIsNotRemembered) {
  for (const bool remember : {false, true}) {
    SCOPED_TRACE(remember ? "remembering" : "not remembering");
    TempFolder dir;
    engine::Assets assets(dir.Path());
    if (remember) assets.RememberFailures();
    std::string error;
    Write(dir, "a", "bad");
    EXPECT_EQ(assets.Load<Linked>("a", error), nullptr);
    EXPECT_EQ(error, "a: bad");
    Write(dir, "a", "ok");
    error.clear();
    EXPECT_EQ(assets.Load<Linked>("a", error) == nullptr, remember);
    EXPECT_EQ(error, remember ? "a: bad" : "");

    // x needs y, y needs x: each fails through the other, named from wherever the load began.
    Write(dir, "x", "->y");
    Write(dir, "y", "->x");
    EXPECT_EQ(assets.Load<Linked>("x", error), nullptr);
    EXPECT_EQ(error, "x: y: x: refers back to itself");
    EXPECT_EQ(assets.Load<Linked>("y", error), nullptr);
    EXPECT_EQ(error, "y: x: y: refers back to itself");
  }
}

TEST(Assets, ALoaderThatThrowsLeavesTheNextLoadOfThatFileUnharmed) {
  engine::Assets assets(".");
  std::string error;
  EXPECT_THROW(assets.Load<Flaky>("flaky.json", error), std::runtime_error);
  EXPECT_NE(assets.Load<Flaky>("flaky.json", error), nullptr) << error;
  EXPECT_EQ(error, "");
  EXPECT_EQ(Flaky::Calls(), 2);
}

TEST(Assets, LowMemoryDropsOnlyWhatNothingHoldsAndNothingUploaded) {
  TempFolder dir;
  engine::Assets assets(dir.Path());
  std::string error;
  Write(dir, "held", "ok");
  Write(dir, "loose", "ok");
  const auto held = assets.Load<Linked>("held", error);
  const Linked* loose = assets.Load<Linked>("loose", error).get();
  const Uploaded* uploaded = assets.Load<Uploaded>("mesh", error).get();
  ASSERT_TRUE(held && loose && uploaded) << error;

  EXPECT_EQ(assets.DropUnused(), 1) << "only the loose one goes";
  EXPECT_EQ(assets.Load<Linked>("held", error), held);
  EXPECT_EQ(assets.Load<Uploaded>("mesh", error).get(), uploaded) << "its GPU copy would be made twice";
  // The dropped one is read again when asked for: its file now says it is bad.
  Write(dir, "loose", "bad");
  EXPECT_EQ(assets.Load<Linked>("loose", error), nullptr);
  EXPECT_EQ(error, "loose: bad");
}

}  // namespace
