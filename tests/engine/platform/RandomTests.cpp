#include <gtest/gtest.h>

#include <random>
#include <set>

#include "engine/platform/Random.h"

namespace {

using engine::Random;

TEST(Random, WholeNumbersStayBelowTheUpperEndAndReachEveryValue) {
  struct Case {
    int min, max;
  };
  for (const Case c : {Case{5, 12}, Case{0, 4}, Case{-3, 2}}) {
    Random::Seed(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    // The asserts above keep values in range, so the count matches only if each one was drawn: 5
    // to 12 needs the seven values 5 to 11.
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
  }
  EXPECT_EQ(Random::Range(3, 3), 3) << "an empty range gives its lower end";
}

TEST(Random, FloatsStayInsideBothEnds) {
  Random::Seed(11);
  float low = 1.0f, high = -1.0f;
  for (int i = 0; i < 5000; ++i) {
    const float v = Random::Range(-0.02f, 0.02f);
    ASSERT_GE(v, -0.02f);
    ASSERT_LE(v, 0.02f);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_LT(low, -0.019f);
  EXPECT_GT(high, 0.019f);
}

TEST(Random, TheSameSeedReplaysTheSameDraws) {
  Random::Seed(42);
  const float a = Random::Value();
  const int b = Random::Range(0, 100);
  Random::Seed(42);
  EXPECT_EQ(Random::Value(), a);
  EXPECT_EQ(Random::Range(0, 100), b);
}

// The golden traces hold what these streams drew (the jitter, the flicker,
// the water drops), so their first draws are pinned: a change to a bit
// source or a mapping moves every trace, and shows here first.
TEST(RandomStream, BothGameStreamsKeepTheirDraws) {
  Random::Seed(1);
  EXPECT_EQ(Random::Value(), 6.29501883e-05f);
  EXPECT_EQ(Random::Value(), 0.0157474279f);
  EXPECT_EQ(Random::Value(), 0.616404116f);
  EXPECT_EQ(Random::Range(5, 12), 9);
  EXPECT_EQ(Random::Range(5, 12), 8);
  EXPECT_EQ(Random::Range(5, 12), 10);
  EXPECT_EQ(Random::Range(-0.02f, 0.02f), -0.0141099859f);
  EXPECT_EQ(Random::Range(-0.02f, 0.02f), -0.0159417037f);

  // The copies' stream (water drops): std::mt19937 under the same mapping.
  engine::RandomStream<std::mt19937> drops(20261224u);
  for (const float expected : {-0.179300129f, -0.105923414f, 0.310294747f}) {
    EXPECT_EQ(-0.5f + (0.5f - -0.5f) * drops.Value(), expected);
  }
}

}  // namespace
