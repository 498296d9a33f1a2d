// The curve's sampling and its moves, the follow-path component's runs
// (once, looping, back and forth, degenerate paths) and the virtual stick's
// stored form and dead zone.

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/CopyRefusalTestHelpers.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/World/GameObjects/Standard/oCCurve3dGo.h"
#include "Engine/World/GameObjects/Standard/oCGoCptFollowPath.h"
#include "Engine/World/GameObjects/Standard/oCGoCptVirtualStick.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oCurveAndStickTest
{
void ExpectNear(const oCVec3& a_rv3Actual, const oCVec3& a_rv3Expected, float a_fTolerance = 1e-5f)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a_rv3Actual[i], a_rv3Expected[i], a_fTolerance) << "axis " << i;
}

oCCurve3dGo* NewCurve(std::initializer_list<oCVec3> a_lPoints, std::uint32_t a_uSubdivisions)
{
    auto* pCurve = static_cast<oCCurve3dGo*>(oCreateSerializable(oCCurve3dGo::GetStaticMetaClass()));
    pCurve->m_oControlPoints.Clear();
    for (const oCVec3& v3 : a_lPoints)
        pCurve->m_oControlPoints.AddPoint(v3);
    pCurve->m_uSubdivisions = a_uSubdivisions;
    pCurve->Rebuild();
    return pCurve;
}

TEST(oCCurve3dGo, SamplesThroughItsControlPoints)
{
    {
        oCCurve3dGo oDefault;
        EXPECT_EQ(oDefault.m_oCurve.GetNbPoints(), 10u);
        ExpectNear(oDefault.m_oCurve.GetPoint(0), oCVec3(1.0f, 0.0f, 0.0f));
    }
    // Four samples per segment, each window starting at its control point.
    oCCurve3dGo* pCurve = NewCurve({{0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {3.0f, 3.0f, 0.0f}}, 4);
    ASSERT_EQ(pCurve->m_oCurve.GetNbPoints(), 8u);
    ExpectNear(pCurve->m_oCurve.GetPoint(0), oCVec3(0.0f, 0.0f, 0.0f));
    ExpectNear(pCurve->m_oCurve.GetPoint(3), oCVec3(3.0f, 0.0f, 0.0f));
    ExpectNear(pCurve->m_oCurve.GetPoint(4), oCVec3(3.0f, 0.0f, 0.0f));
    ExpectNear(pCurve->m_oCurve.GetPoint(7), oCVec3(3.0f, 3.0f, 0.0f));
    EXPECT_GT(pCurve->m_oCurve.GetLength(), 6.0f);
    oDestroySerializable(pCurve);

    // One point: the curve is that point.
    pCurve = NewCurve({{1.0f, 2.0f, 3.0f}}, 10);
    ASSERT_EQ(pCurve->m_oCurve.GetNbPoints(), 1u);
    ExpectNear(pCurve->m_oCurve.GetPoint(0), oCVec3(1.0f, 2.0f, 3.0f));
    oDestroySerializable(pCurve);

    // Coincident ends: the phantom points fall back to 0.005 along -x before
    // and +x after, so the samples stay defined and on the x axis: with e
    // = (0.005, 0, 0), the sample at a third is p + e / 27.
    pCurve = NewCurve({{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}, 4);
    ASSERT_EQ(pCurve->m_oCurve.GetNbPoints(), 4u);
    ExpectNear(pCurve->m_oCurve.GetPoint(1), oCVec3(1.0f + 0.005f / 27.0f, 1.0f, 1.0f), 1e-7f);
    ExpectNear(pCurve->m_oCurve.GetPoint(3), oCVec3(1.0f, 1.0f, 1.0f));
    oDestroySerializable(pCurve);
}

TEST(oCCurve3dGo, MovesAndTurnsWithTheObject)
{
    oCCurve3dGo* pCurve = NewCurve({{0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 2.0f}}, 5);
    const oCLine3d oBefore = pCurve->m_oCurve;
    pCurve->SetPosition(oCVec3(1.0f, 0.0f, 0.0f));
    for (std::uint32_t i = 0; i < oBefore.GetNbPoints(); ++i)
        ExpectNear(pCurve->m_oCurve.GetPoint(i), oBefore.GetPoint(i) + oCVec3(1.0f, 0.0f, 0.0f));
    ExpectNear(pCurve->m_oControlPoints.GetPoint(0), oCVec3(1.0f, 0.0f, 0.0f));
    // A quarter about Y about the position (1, 0, 0): (3, 0, 0) goes to
    // (1, 0, -2); a second call with the same rotation turns nothing more.
    const float h = std::sqrt(0.5f);
    for (int i = 0; i < 2; ++i)
    {
        pCurve->SetRotation(oCQuaternion(0.0f, h, 0.0f, h));
        ExpectNear(pCurve->m_oControlPoints.GetPoint(1), oCVec3(1.0f, 0.0f, -2.0f));
    }
    for (std::uint32_t i = 0; i < oBefore.GetNbPoints(); ++i)
        EXPECT_NEAR((pCurve->m_oCurve.GetPoint(i) - oCVec3(1.0f, 0.0f, 0.0f)).Length(),
                    oBefore.GetPoint(i).Length(), 1e-5f);
    // Stored and read back as stored (not sampled again).
    pCurve->m_uSubdivisions = 99;
    oCString sText;
    ASSERT_TRUE(SaveToText(pCurve, sText));
    oCCurve3dGo oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_EQ(oRead.m_uSubdivisions, 99u);
    ASSERT_EQ(oRead.m_oCurve.GetNbPoints(), oBefore.GetNbPoints());
    ExpectNear(oRead.m_oCurve.GetPoint(2), pCurve->m_oCurve.GetPoint(2));
    ExpectNear(oRead.GetPosition(), oCVec3(1.0f, 0.0f, 0.0f));
    oDestroySerializable(pCurve);
}

// Runs on a straight path of length 3 at speed 2, in frames of 0.25 s.
TEST(oCGoCptFollowPath, RunsOnceLoopingOrBackAndForth)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bLoop;
        bool m_bPingPong;
        std::vector<float> m_vDistances; // after each frame
    };
    const oSCase aCases[] = {
        {"loop: wraps on reaching the end", true, false, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 0.0f, 0.5f, 1.0f}},
        {"ping-pong: clamped to the end, then back",
         true,
         true,
         {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 2.5f, 2.0f}},
        {"once: stops at the end", false, false, {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.0f, 3.0f}},
        {"ping-pong without loop changes nothing",
         false,
         true,
         {0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.0f, 3.0f}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCGoCptFollowPath oFollow;
        oFollow.m_oPath.Clear();
        oFollow.m_oPath.AddPoint(oCVec3(0.0f, 0.0f, 0.0f));
        oFollow.m_oPath.AddPoint(oCVec3(3.0f, 0.0f, 0.0f));
        oFollow.SetLoop(rCase.m_bLoop);
        oFollow.SetPingPong(rCase.m_bPingPong);
        oFollow.GameRegister();
        float fTime = 0.0f;
        for (float fExpected : rCase.m_vDistances)
        {
            fTime += 0.25f;
            oFollow.GameUpdate(oSTime{0.25f, fTime});
            EXPECT_NEAR(oFollow.GetDistance(), fExpected, 1e-5f) << "at " << fTime << " s";
            ExpectNear(oFollow.GetCurrentPoint(), oCVec3(fExpected, 0.0f, 0.0f));
        }
        oFollow.GameUnregister();
    }
}

// A path of one point keeps the point there; a path read from a file with
// no point leaves the current point alone (reading a point of an empty
// path read past its storage).
TEST(oCGoCptFollowPath, DegeneratePathsStayPut)
{
    oCGoCptFollowPath oOne;
    oOne.m_oPath.Clear();
    oOne.m_oPath.AddPoint(oCVec3(4.0f, 5.0f, 6.0f));
    oOne.GameRegister();
    oOne.GameUpdate(oSTime{0.5f, 0.5f});
    oOne.GameUpdate(oSTime{0.5f, 1.0f});
    ExpectNear(oOne.GetCurrentPoint(), oCVec3(4.0f, 5.0f, 6.0f));
    oOne.GameUnregister();

    oCGoCptFollowPath oSource;
    oSource.m_oPath.Clear();
    oSource.SetSpeed(3.0f);
    oSource.SetLoop(false);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    oCGoCptFollowPath oEmpty;
    ASSERT_TRUE(LoadFromText(sText, &oEmpty)) << sText.GetText();
    EXPECT_EQ(oEmpty.m_oPath.GetNbPoints(), 0u);
    EXPECT_EQ(oEmpty.GetSpeed(), 3.0f);
    EXPECT_FALSE(oEmpty.GetLoop());
    EXPECT_TRUE(oEmpty.GetPingPong());
    oEmpty.GameRegister();
    oEmpty.GameUpdate(oSTime{0.5f, 0.5f});
    ExpectNear(oEmpty.GetCurrentPoint(), oCVec3());
    oEmpty.GameUnregister();
}

TEST(oCGoCptVirtualStick, StoresItsKeysAndAppliesItsDeadZonePerAxis)
{
    oCGoCptVirtualStick oSource;
    oSource.m_fDeadZone = 0.25f;
    oSource.m_oStickKeys.m_auKeys[1] = 17;
    oSource.m_oStickKeys.m_bLeftStick = false;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    oCGoCptVirtualStick oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_EQ(oRead.m_fDeadZone, 0.25f);
    EXPECT_EQ(oRead.m_oStickKeys.m_auKeys[1], 17u);
    EXPECT_FALSE(oRead.m_oStickKeys.m_bLeftStick);

    oCGoCptVirtualStick oStick;
    EXPECT_EQ(oStick.m_fDeadZone, 0.4f);
    oStick.m_oStickKeys.m_bOverride = true;
    oStick.m_oStickKeys.m_afOverride[0] = 0.4f;
    oStick.m_oStickKeys.m_afOverride[1] = 0.41f;
    float fX = 1.0f, fY = 1.0f;
    oStick.GetValueInDeadZone(fX, fY);
    EXPECT_EQ(fX, 0.0f);
    EXPECT_EQ(fY, 0.41f);
}
TEST(oCCurve3dGo, CopiesAreRefusedBeforeAnythingIsBuilt)
{
    oExpectCopyRefused<oCCurve3dGo>("curve");
}
} // namespace oCurveAndStickTest
