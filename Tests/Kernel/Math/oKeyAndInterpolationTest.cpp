#include "Kernel/Math/oCControlPoint.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oFindKeyIndex.h"
#include "Kernel/Math/oSBoneTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace
{
oCTVector<float> KeyTimes(std::initializer_list<float> a_Times)
{
    oCTVector<float> v;
    for (float f : a_Times)
        v.Add(f);
    return v;
}

oCControlPoint KeyAt(float a_fX, float a_fY, oSControlPointControl::EType a_eControl)
{
    oCControlPoint oKey(oCVec2(a_fX, a_fY));
    oKey.m_eControl = a_eControl;
    return oKey;
}
} // namespace

TEST(oFindKeyIndex, SegmentHoldingTheTime)
{
    struct Case
    {
        std::initializer_list<float> m_Times;
        float m_fX;
        uint32_t m_uExpected;
    };
    const Case aCases[] = {
        {{0, 1, 2, 3}, 1.5f, 1},  {{0, 1, 2, 3}, 1.0f, 1},   {{0, 1, 2, 3}, -5.0f, 0}, {{0, 1, 2, 3}, 10.0f, 3},
        {{0, 1, 2, 3}, 3.0f, 3},  {{0, 1, 2, 3}, 2.99f, 2},  {{0, 1, 2, 3}, 0.0f, 0},  {{7}, -100.0f, 0},
        {{7}, 100.0f, 0},         {{0, 1}, 0.5f, 0},         {{0, 1}, 1.0f, 1},        {{0, 1, 2, 3}, NAN, 3},
        {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 6.5f, 6}, {{0, 0.5f, 0.5f, 2}, 0.5f, 2},
    };
    for (const Case& c : aCases)
    {
        const oCTVector<float> vTimes = KeyTimes(c.m_Times);
        EXPECT_EQ(oFindKeyIndex(vTimes, c.m_fX), c.m_uExpected) << "x " << c.m_fX << " count " << vTimes.Count();
    }
}

TEST(oFindKeyIndex, InsideTheRangeBracketsTheTimeForEveryKeyCount)
{
    for (uint32_t uCount = 2; uCount < 40; ++uCount)
    {
        oCTVector<float> vTimes;
        for (uint32_t i = 0; i < uCount; ++i)
            vTimes.Add(float(i * i));
        for (float fX = 0.0f; fX < float((uCount - 1) * (uCount - 1)); fX += 0.37f)
        {
            const uint32_t i = oFindKeyIndex(vTimes, fX);
            ASSERT_LT(i + 1, uCount);
            EXPECT_LE(vTimes[i], fX);
            EXPECT_GT(vTimes[i + 1], fX);
        }
    }
}

TEST(oCControlPoint, InterpolateByControl)
{
    struct Case
    {
        oSControlPointControl::EType m_eControl;
        oCVec2 m_v2A, m_v2B;
        float m_fT;
        oCVec2 m_v2Expected;
    };
    const Case aCases[] = {
        {oSControlPointControl::Linear, {0, 0}, {2, 4}, 0.25f, {0.5f, 1.0f}},
        {oSControlPointControl::Linear, {0, 0}, {2, 4}, 1.0f, {2.0f, 4.0f}},
        {oSControlPointControl::Constant, {0, 3}, {2, 7}, 0.5f, {1.0f, 3.0f}},
        {oSControlPointControl::Constant, {0, 3}, {2, 7}, 1.0f, {2.0f, 3.0f}},
        {oSControlPointControl::EType(7), {0, 3}, {2, 7}, 0.5f, {1.0f, 3.0f}},
    };
    for (const Case& c : aCases)
    {
        const oCControlPoint oA = KeyAt(c.m_v2A.m_fX, c.m_v2A.m_fY, c.m_eControl);
        const oCControlPoint oB = KeyAt(c.m_v2B.m_fX, c.m_v2B.m_fY, oSControlPointControl::Manual);
        const oCControlPoint oR = oCControlPoint::Interpolate(oA, oB, c.m_fT);
        EXPECT_FLOAT_EQ(oR.m_fX, c.m_v2Expected.m_fX) << int(c.m_eControl);
        EXPECT_FLOAT_EQ(oR.m_fY, c.m_v2Expected.m_fY) << int(c.m_eControl);
        EXPECT_EQ(oR.m_eControl, c.m_eControl);
    }
}

TEST(oCControlPoint, InterpolatedKeyHasDefaultHandlesAndNoCurve)
{
    oCControlPoint oA = KeyAt(0, 0, oSControlPointControl::Linear);
    oA.m_v2OutHandle.Set(5.0f, 5.0f);
    oA.m_bLinked = false;
    oA.m_vSegmentCache.Add(oCVec2(1, 1));
    const oCControlPoint oB = KeyAt(2, 4, oSControlPointControl::Manual);
    const oCControlPoint oR = oCControlPoint::Interpolate(oA, oB, 0.5f);
    EXPECT_EQ(oR.m_v2InHandle, oCVec2(-0.1f, 0.0f));
    EXPECT_EQ(oR.m_v2OutHandle, oCVec2(0.1f, 0.0f));
    EXPECT_TRUE(oR.m_bLinked);
    EXPECT_EQ(oR.m_vSegmentCache.Count(), 0u);
    EXPECT_EQ(oR.m_pCurve, nullptr);
}

TEST(oCControlPoint, ManualSegmentWithHandlesOnTheChordIsLinear)
{
    oCControlPoint oA = KeyAt(1, 2, oSControlPointControl::Manual);
    oCControlPoint oB = KeyAt(4, 8, oSControlPointControl::Manual);
    oA.m_v2OutHandle.Set(2, 4);
    oB.m_v2InHandle.Set(3, 6);
    oCControlPoint oLinearA = oA;
    oLinearA.m_eControl = oSControlPointControl::Linear;
    for (float fT : {0.0f, 0.1f, 0.3f, 0.5f, 0.77f, 1.0f})
    {
        const oCControlPoint oManual = oCControlPoint::Interpolate(oA, oB, fT);
        const oCControlPoint oLinear = oCControlPoint::Interpolate(oLinearA, oB, fT);
        EXPECT_NEAR(oManual.m_fX, oLinear.m_fX, 1e-4f) << fT;
        EXPECT_NEAR(oManual.m_fY, oLinear.m_fY, 1e-4f) << fT;
    }
}

TEST(oCControlPoint, ManualSegmentFollowsTheBezierOfTheHandles)
{
    // Handles at x 1/3 and 2/3 make x(s) = s, so the point at t is B(t).
    oCControlPoint oA = KeyAt(0, 0, oSControlPointControl::Manual);
    oCControlPoint oB = KeyAt(1, 0, oSControlPointControl::Manual);
    oA.m_v2OutHandle.Set(1.0f / 3.0f, 1.0f);
    oB.m_v2InHandle.Set(2.0f / 3.0f, 1.0f);
    const oCControlPoint oR = oCControlPoint::Interpolate(oA, oB, 0.5f);
    EXPECT_NEAR(oR.m_fX, 0.5f, 1e-5f);
    EXPECT_NEAR(oR.m_fY, 0.75f, 1e-5f); // 3 s (1 - s)^2 + 3 s^2 (1 - s) at s = 0.5
}

TEST(oCMatrix4, UncheckedAxisNormalisationKeepsTranslationAndW)
{
    oCMatrix4 m4;
    m4.SetRotationScale(oCQuaternion(), oCVec3(2, 3, 4));
    m4.SetTranslation(oCVec3(5, 6, 7));
    m4.At(0, 3) = 0.5f;
    m4.NormalizeAxes();
    EXPECT_FLOAT_EQ(m4.At(0, 0), 1.0f);
    EXPECT_FLOAT_EQ(m4.At(1, 1), 1.0f);
    EXPECT_FLOAT_EQ(m4.At(2, 2), 1.0f);
    EXPECT_EQ(m4.At(0, 1), 0.0f);
    EXPECT_EQ(m4.At(0, 3), 0.5f);
    EXPECT_EQ(m4.GetTranslation(), oCVec3(5, 6, 7));

    oCMatrix4 m4Flat;
    m4Flat.SetRotationScale(oCQuaternion(), oCVec3(1, 0, 1));
    m4Flat.NormalizeAxes();
    for (int c = 0; c < 3; ++c)
        EXPECT_TRUE(std::isnan(m4Flat.At(1, c))) << c;
    EXPECT_FLOAT_EQ(m4Flat.At(0, 0), 1.0f);
}

TEST(oSBoneTransform, KeysStartAtTheIdentityAndCopyAllSevenFloatsInOrder)
{
    const oSBoneTransform oDefault;
    const float afIdentity[7] = {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_EQ(std::memcmp(&oDefault, afIdentity, sizeof(afIdentity)), 0);

    // Keys held in a growing array move bytewise and keep every float.
    oCTVector<oSBoneTransform> vKeys;
    for (int i = 0; i < 20; ++i)
        vKeys.Add({oCQuaternion(0.1f * i, 0.2f, 0.3f, 0.9f), oCVec3(1.0f, 2.0f, float(i))});
    oSBoneTransform oCopy;
    oCopy = vKeys[13];
    const float afExpected[7] = {1.3f, 0.2f, 0.3f, 0.9f, 1.0f, 2.0f, 13.0f};
    const float* pfCopy = &oCopy.m_qRotation.m_fX;
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(pfCopy[i], afExpected[i]) << i;
}
