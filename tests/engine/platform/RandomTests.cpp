/*
 * Checks the seeded generator behind Random. Whole-number ranges leave out the upper end, while
 * float ranges are only required to stay within both ends. Seeding first makes each run
 * repeatable.
 */
#include <gtest/gtest.h>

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

}  // namespace
