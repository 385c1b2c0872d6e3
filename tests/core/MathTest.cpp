/*
 * Pins down the numeric conventions of the engine's math helpers with small inputs whose answers
 * can be worked out by hand. Rotations come first, then scalar helpers, vectors, the random
 * generator and integer parsing. The tests share no fixture, but the generator's state is global,
 * so the random test seeds it before drawing.
 */
#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"

using namespace engine;

TEST(Math, EulerOrderAndConventions) {
    // Positive yaw turns forward toward +X; positive pitch tips forward down.
    EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
    // Z is applied first, then X, then Y.
    Quaternion q = Quaternion::Euler(30, 60, 45);
    Quaternion manual = Quaternion::AngleAxis(60, Vector3::up()) *
                        Quaternion::AngleAxis(30, Vector3::right()) *
                        Quaternion::AngleAxis(45, Vector3::forward());
    EXPECT_TRUE(q == manual);
    // Read back in [0, 360).
    struct Case {
        Vector3 in, out;
    };
    // Negative angles come back a full turn higher: -20 reads as 340, -90 as 270 and -5 as 355.
    for (Case c : {Case{{30, 60, 45}, {30, 60, 45}}, Case{{-20, 0, 0}, {340, 0, 0}},
                   Case{{0, -90, 0}, {0, 270, 0}}, Case{{10, 200, -5}, {10, 200, 355}}}) {
        Vector3 e = Quaternion::Euler(c.in).eulerAngles();
        EXPECT_NEAR(e.x, c.out.x, 1e-2);
        EXPECT_NEAR(e.y, c.out.y, 1e-2);
        EXPECT_NEAR(e.z, c.out.z, 1e-2);
    }
}

TEST(Math, LookRotationAndAngles) {
    // The direction has length sqrt(2), so it need not be normalised; equal X and Z parts give a
    // yaw of 45.
    Quaternion q = Quaternion::LookRotation({1, 0, 1});
    EXPECT_NEAR(q.eulerAngles().y, 45.0f, 1e-3);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 30, 0)), 30.0f, 1e-3);
    // The 200 degree step exceeds the 90 degrees left, so it must stop at the target instead of
    // overshooting.
    Quaternion r = Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 200.0f);
    EXPECT_TRUE(r == Quaternion::Euler(0, 90, 0));
}

TEST(Math, ScalarHelpers) {
    // The short way from 350 to 10 is +20, so halfway is 360, left unwrapped; a plain lerp would
    // give 180.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
    // The factor 2 is clamped to 1, otherwise this would be 20.
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 1, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.9f, 1, 0.3f), 1.0f);
    float v = 0;
    EXPECT_FLOAT_EQ(Mathf::SmoothDamp(0, 10, v, 0.3f, 0.0f), 0.0f) << "no motion at dt 0";
    float x = Mathf::SmoothDamp(0, 10, v, 0.0f, 0.02f);
    EXPECT_TRUE(std::isfinite(x));
    EXPECT_LE(x, 10.0f);
    // The true sum, 2147484600, is past the int maximum, so the result sticks at the limit.
    EXPECT_EQ(Mathf::SaturatingAdd(2147483600, 1000), 2147483647);
    EXPECT_EQ(Mathf::SaturatingAdd(-2147483600, -1000), -2147483647 - 1);
    EXPECT_EQ(Mathf::TruncToInt(-1.9), -1);
}

TEST(Math, VectorEqualityAndMoveTowardsLandsExactly) {
    Vector3 a{1, 2, 3};
    EXPECT_TRUE(a == (Vector3{1, 2, 3.000001f}));
    EXPECT_FALSE(a == (Vector3{1, 2, 3.001f}));
    Vector3 p{0, 0, 0};
    // The distance is sqrt(14), about 3.74, so about 54 steps suffice and 100 only bounds the
    // loop. The short last step must land on the target itself, as the checks below compare floats
    // exactly.
    for (int i = 0; i < 100 && p != a; ++i) p = Vector3::MoveTowards(p, a, 0.07f);
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.z, 3.0f);
}

TEST(Math, RandomRangesAndReplay) {
    Random::InitState(7);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i) first.push_back(Random::Range(45, 80));
    EXPECT_EQ(*std::min_element(first.begin(), first.end()), 45);
    EXPECT_EQ(*std::max_element(first.begin(), first.end()), 79) << "int ranges are half-open";
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range yields its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    Random::InitState(7);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(Random::Range(45, 80), first[i]);
    for (int i = 0; i < 1000; ++i) {
        float f = Random::Range(0.5f, 2.0f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 2.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
    }
}

TEST(Math, ParseIntAcceptsOnlyWholeDecimals) {
    EXPECT_EQ(ParseInt("12"), 12);
    EXPECT_EQ(ParseInt(" -7 "), -7);
    // The last entry is all digits but too large for an int.
    for (const char* bad : {"", "x", "1.5", "12a", "99999999999"})
        EXPECT_THROW(ParseInt(bad), FormatException) << bad;
}
