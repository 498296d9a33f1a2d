/*
 * Pins down the conversions between Cartesian vectors and longitude, latitude and radius, and the
 * random helpers that carry their state in a caller-owned seed. Longitude runs from +Z toward +X
 * and is kept in the half-open range from -pi up to but not including pi, so several cases sit
 * right on that seam. The random tests fix the order and number of draws as well as the ranges,
 * because the same seed has to reproduce the same values. Each test builds its own objects and
 * seeds, so they can run in any order.
 */
#include "Kernel/Math/oCCylindrical.h"
#include "Kernel/Math/oCSpherical.h"
#include "Kernel/Math/oRandom.h"
#include "Kernel/Math/oScalar.h"
#include "Kernel/Math/oSeededRandom.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(oCSpherical, FromCartesianWorkedValues)
{
    oCSpherical s;
    // Straight back is where atan2(0, -1) gives +pi; the half-open range turns it into -pi.
    s.FromCartesian(oCVec3(0, 0, -1));
    EXPECT_FLOAT_EQ(s.m_fLongitude, -oPI);
    EXPECT_FLOAT_EQ(s.m_fLatitude, 0.0f);
    EXPECT_FLOAT_EQ(s.m_fRadius, 1.0f);
    s.FromCartesian(oCVec3(0, 5, 0));
    EXPECT_FLOAT_EQ(s.m_fLongitude, 0.0f);
    EXPECT_FLOAT_EQ(s.m_fLatitude, 1.5707964f);
    EXPECT_FLOAT_EQ(s.m_fRadius, 5.0f);
    // A length of 1e-7 counts as zero: the radius comes back as exactly 0, not 1e-7.
    s.FromCartesian(oCVec3(1e-7f, 0, 0));
    EXPECT_EQ(s.m_fLongitude, 0.0f);
    EXPECT_EQ(s.m_fRadius, 0.0f);
}

TEST(oCSpherical, CartesianRoundTripMatchesAtan2)
{
    const oCVec3 av3[] = {{1, 2, 3}, {-1, 0.5f, 2}, {2, -1, -3}, {-2, 1, -0.5f}, {3, 0, 0}, {-3, 1, 0}};
    for (const auto& v : av3)
    {
        oCSpherical s;
        s.FromCartesian(v);
        EXPECT_NEAR(s.m_fLongitude, std::atan2(v.m_fX, v.m_fZ), 1e-5f);
        const oCVec3 w = s.ToCartesian();
        EXPECT_NEAR(w.m_fX, v.m_fX, 1e-5f);
        EXPECT_NEAR(w.m_fY, v.m_fY, 1e-5f);
        EXPECT_NEAR(w.m_fZ, v.m_fZ, 1e-5f);
    }
}

TEST(oCSpherical, SetWrapsLongitudeAndClampsLatitude)
{
    oCSpherical s;
    s.Set(7.0f, 2.0f, 3.0f);
    // 7 lies past pi, so one full turn comes off: 7 - 6.2832 = 0.7168. Latitude 2 does not wrap
    // but stops at pi/2.
    EXPECT_NEAR(s.m_fLongitude, 7.0f - oTWO_PI, 1e-5f);
    EXPECT_FLOAT_EQ(s.m_fLatitude, 1.5707964f);
    s.Set(-20.0f, -2.0f, 1.0f);
    EXPECT_GE(s.m_fLongitude, -oPI);
    EXPECT_LT(s.m_fLongitude, oPI);
    // Three turns bring -20 to about -1.150. Comparing cosines checks that only whole turns were
    // added.
    EXPECT_NEAR(std::cos(s.m_fLongitude), std::cos(-20.0f), 1e-4f);
    s.Set(1e30f, 0, 1); // far off: still bounded
    EXPECT_GE(s.m_fLongitude, -oPI);
    EXPECT_LT(s.m_fLongitude, oPI);
}

TEST(oCSpherical, LerpGoesTheShortWayAcrossTheSeam)
{
    oCSpherical s;
    // Going directly from 3 to -3 spans 6 radians, across the seam only 0.283. Half of that lands
    // on pi, where rounding may pick either sign, hence the fabs.
    s.Lerp(oCSpherical(3.0f, 0.0f, 1.0f), oCSpherical(-3.0f, 0.0f, 3.0f), 0.5f);
    EXPECT_NEAR(std::fabs(s.m_fLongitude), oPI, 1e-6f);
    EXPECT_GE(s.m_fLongitude, -oPI);
    EXPECT_LT(s.m_fLongitude, oPI);
    EXPECT_FLOAT_EQ(s.m_fRadius, 2.0f);
}

TEST(oCSpherical, DirectionUpAndHorizontalAngles)
{
    const oCVec3 d = oSphericalDirection(oPI / 2, 0.0f);
    EXPECT_NEAR(d.m_fX, 1.0f, 1e-6f);
    const oCVec3 up = oSphericalUp(0.3f, 0.4f);
    EXPECT_NEAR(oCVec3::Dot(up, oSphericalDirection(0.3f, 0.4f)), 0.0f, 1e-6f);
    EXPECT_NEAR(up.Length(), 1.0f, 1e-6f);
    oCVec3 f, u;
    oSphericalViewAxes(0.3f, 0.4f, f, u);
    // A positive second angle tilts the forward axis downward, unlike a latitude.
    EXPECT_NEAR(f.m_fY, -std::sin(0.4f), 1e-6f);
    EXPECT_NEAR(oAngleBetweenXZ(oCVec3(0, 0, 1), oCVec3(1, 0, 0)), oPI / 2, 1e-6f);
    EXPECT_NEAR(oAngleBetweenXZ(oCVec3(1, 0, 0), oCVec3(0, 0, 1)), -oPI / 2, 1e-6f);
    EXPECT_NEAR(oAngleBetweenXZ(oCVec3(0, 0, 1), oCVec3(0, 0, -1)), -oPI, 1e-6f);
    const oCVec3 c = oCCylindrical(oPI / 2, 2.0f, 3.0f).ToCartesian();
    EXPECT_NEAR(c.m_fX, 3.0f, 1e-5f);
    EXPECT_EQ(c.m_fY, 2.0f);
}

TEST(oSeededRandom, SameSeedSameVectorAndThreeSteps)
{
    oSSeededRange a, b;
    a.Init(1234);
    b.Init(1234);
    const oCVec3 va = a.NextVec3();
    const oCVec3 vb = b.NextVec3();
    EXPECT_TRUE(va == vb);
    EXPECT_EQ(a.m_uSeed, b.m_uSeed);
    uint32_t uSeed = 1234;
    oRandomNext(uSeed);
    oRandomNext(uSeed);
    oRandomNext(uSeed);
    EXPECT_EQ(a.m_uSeed, uSeed);
    // Unsigned arithmetic wraps modulo 2^32, so three multiply-and-add steps fold into a single
    // one.
    EXPECT_EQ(uint32_t(1234u * 1170746341u - 755606699u), uSeed); // composed three-step constants
    // z is drawn first
    uint32_t uFirst = 1234;
    EXPECT_FLOAT_EQ(va.m_fZ, oRandomUnitFromDraw(oRandomDraw(uFirst)));
}

TEST(oSeededRandom, RangesAndUpperHemisphere)
{
    uint32_t uSeed = 99;
    for (int i = 0; i < 2000; ++i)
    {
        const oCSpherical up = oRandomUnitSphericalUpper(uSeed);
        ASSERT_GE(up.m_fLatitude, 0.0f);
        ASSERT_LE(up.m_fLatitude, oPI);
        const oCSpherical s = oRandomSpherical(uSeed, 4.0f);
        ASSERT_GE(s.m_fLongitude, -oPI);
        ASSERT_LE(s.m_fLongitude, oPI);
        ASSERT_LE(s.m_fRadius, 4.0f);
        // Equal z bounds leave no room for the draw, so z must come out as exactly 3.
        const oCVec3 p = oRandomPointInBox(uSeed, oCVec3(-1, 2, 3), oCVec3(1, 4, 3));
        ASSERT_GE(p.m_fX, -1.0f);
        ASSERT_LE(p.m_fY, 4.0f);
        ASSERT_EQ(p.m_fZ, 3.0f);
        const oCVec3 q = oRandomPointInSphereAround(uSeed, 2.0f);
        ASSERT_LE(q.Length(), 2.0f + 1e-5f);
        const oCQuaternion r = oRandomRotation(uSeed);
        ASSERT_NEAR(oCQuaternion::Dot(r, r), 1.0f, 1e-5f);
    }
}

TEST(oSeededRandom, BoxFormMatchesCornerForm)
{
    uint32_t uA = 77, uB = 77;
    const oCVec3 a = oRandomPointInBox(uA, oCBox3(oCVec3(-1, 0, 2), oCVec3(1, 3, 4)));
    const oCVec3 b = oRandomPointInBox(uB, oCVec3(-1, 0, 2), oCVec3(1, 3, 4));
    EXPECT_EQ(a.m_fX, b.m_fX);
    EXPECT_EQ(a.m_fZ, b.m_fZ);
    // Equal end seeds show that both forms consume the same number of draws.
    EXPECT_EQ(uA, uB);
}

TEST(oSeededRandom, DrawOfMaxGivesExactlyMax)
{
    // The upper end is inclusive, so callers must expect a full 1.
    EXPECT_EQ(oRandomUnitFromDraw(32767), 1.0f);
    oSSeededRange r;
    r.Set(2.0f, 5.0f);
    EXPECT_EQ(r.m_uSeed, 1u);
    const oCVec2 v = r.NextVec2();
    EXPECT_GE(v.m_fX, 2.0f);
    EXPECT_LE(v.m_fY, 5.0f);
}
