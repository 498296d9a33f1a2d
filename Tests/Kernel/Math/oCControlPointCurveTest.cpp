#include "Kernel/Math/oCControlPointCurve.h"
#include "Kernel/Math/oSControlPointCurveSampler.h"
#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
void FillTape(oCTapeSerializer& a_rTape, const oCControlPointCurve& a_rCurve)
{
    oCControlPointCurve oCopy(a_rCurve);
    ASSERT_TRUE(oCopy.Serialize(a_rTape));
}
} // namespace

TEST(oCControlPointCurve, DefaultEvaluatesToZeroAndResetIsIdentity)
{
    const oCControlPointCurve oEmpty;
    EXPECT_TRUE(oEmpty.Evaluate(0.3f) == oCVec2(0, 0));
    oCControlPointCurve oCurve;
    oCurve.Reset();
    for (int i = 0; i <= 20; ++i)
    {
        const float x = i * 0.05f;
        EXPECT_NEAR(oCurve.Evaluate(x).m_fY, x, 1e-5f) << x;
    }
    EXPECT_TRUE(oCurve.Evaluate(-1.0f) == oCVec2(0, 0));
    EXPECT_TRUE(oCurve.Evaluate(1.0f) == oCVec2(1, 1));
    oCurve.ResetToOne();
    EXPECT_FLOAT_EQ(oCurve.Evaluate(0.4f).m_fY, 1.0f);
    oCurve.ResetToZero();
    EXPECT_FLOAT_EQ(oCurve.Evaluate(0.4f).m_fY, 0.0f);
}

TEST(oCControlPointCurve, UnitRangeBakesSixtyOneSamplesWithExactEnds)
{
    oCControlPointCurve oCurve;
    oCurve.Reset();
    const auto& v = oCurve.GetSamples();
    ASSERT_EQ(v.Count(), 61u);
    EXPECT_TRUE(v[0] == oCVec2(0, 0));
    EXPECT_TRUE(v[60] == oCVec2(1, 1));
    EXPECT_NEAR(v[30].m_fX, 0.5f, 1e-5f);
    EXPECT_NEAR(oCurve.Evaluate(v[30].m_fX).m_fY, v[30].m_fY, 1e-6f);
}

TEST(oCControlPointCurve, HalfRangeBakesThirtyOneSamples)
{
    oCControlPointCurve oCurve;
    oCurve.m_fLo = 0.5f;
    oCurve.Reset();
    ASSERT_EQ(oCurve.GetSamples().Count(), 31u);
    EXPECT_EQ(oCurve.GetSamples()[0].m_fX, 0.5f);
    for (int i = 0; i <= 100; ++i)
    {
        const float x = 0.5f + i * 0.005f;
        EXPECT_NEAR(oCurve.Evaluate(x).m_fY, (x - 0.5f) * 2.0f, 1e-4f) << x;
    }
}

TEST(oCControlPointCurve, ConstantAndLinearSegments)
{
    const oCVec2 av2[] = {{0, 2}, {0.5f, 4}, {1, 0}};
    oCControlPointCurve oCurve;
    oCurve.SetFromPoints(av2, 3);
    ASSERT_EQ(oCurve.GetKeyCount(), 3u);
    EXPECT_NEAR(oCurve.Evaluate(0.25f).m_fY, 3.0f, 1e-4f);
    EXPECT_NEAR(oCurve.Evaluate(0.75f).m_fY, 2.0f, 1e-4f);
    oCurve.GetKey(0).m_eControl = oSControlPointControl::Constant;
    oCurve.BakeSamples();
    EXPECT_NEAR(oCurve.Evaluate(0.25f).m_fY, 2.0f, 1e-4f);
}

TEST(oCControlPointCurve, ManualSegmentWithLongHandleStaysAFunctionOfX)
{
    oCControlPointCurve oCurve;
    oCurve.Reset();
    oCControlPoint& k0 = oCurve.GetKey(0);
    k0.m_eControl = oSControlPointControl::Manual;
    k0.m_bLinked = false;
    k0.m_v2OutHandle.Set(3.0f, 2.0f); // far past the next key
    oCurve.BakeSamples();
    const auto& v = oCurve.GetSamples();
    for (uint32_t i = 1; i < v.Count(); ++i)
    {
        ASSERT_GE(v[i].m_fX, v[i - 1].m_fX - 1e-5f) << i;
        ASSERT_TRUE(std::isfinite(v[i].m_fY)) << i;
    }
    EXPECT_NEAR(v[30].m_fX, 0.5f, 1e-3f);
}

TEST(oCControlPoint, LinkedKeyKeepsHandlesSymmetricUnlinkedKeepsOffsets)
{
    oCControlPoint oLinked(oCVec2(1, 1));
    oLinked.m_v2InHandle.Set(0.8f, 0.7f);
    oLinked.SetPosition(oCVec2(2, 3));
    EXPECT_FLOAT_EQ(oLinked.m_v2InHandle.m_fX, 1.8f);
    EXPECT_FLOAT_EQ(oLinked.m_v2InHandle.m_fY, 2.7f);
    EXPECT_FLOAT_EQ(oLinked.m_v2OutHandle.m_fX, 2.2f);
    EXPECT_FLOAT_EQ(oLinked.m_v2OutHandle.m_fY, 3.3f);
    oCControlPoint oFree(oCVec2(1, 1));
    oFree.m_bLinked = false;
    oFree.m_v2OutHandle.Set(1.5f, 0.0f);
    oFree.SetPosition(oCVec2(2, 2));
    EXPECT_FLOAT_EQ(oFree.m_v2OutHandle.m_fX, 2.5f);
    EXPECT_FLOAT_EQ(oFree.m_v2OutHandle.m_fY, 1.0f);
    EXPECT_FLOAT_EQ(oFree.m_v2InHandle.m_fX, 1.9f);
}

TEST(oCControlPoint, KeyInCurveIsClampedToItsRange)
{
    oCControlPointCurve oCurve;
    oCurve.Reset();
    oCurve.GetKey(1).SetPosition(oCVec2(5, 1));
    EXPECT_EQ(oCurve.GetKey(1).m_fX, 1.0f);
    const oCControlPoint oCopy = oCurve.GetKey(1);
    EXPECT_EQ(oCopy.m_pCurve, nullptr);
}

TEST(oCControlPointCurve, SetRangeScalesKeysAndTranslatesHandles)
{
    oCControlPointCurve oCurve;
    oCurve.Reset();
    const float fInOffset = oCurve.GetKey(1).m_v2InHandle.m_fX - oCurve.GetKey(1).m_fX;
    oCurve.SetRange(0.0f, 2.0f);
    EXPECT_EQ(oCurve.GetKey(0).m_fX, 0.0f);
    EXPECT_EQ(oCurve.GetKey(1).m_fX, 2.0f);
    EXPECT_FLOAT_EQ(oCurve.GetKey(1).m_v2InHandle.m_fX - oCurve.GetKey(1).m_fX, fInOffset);
    EXPECT_NEAR(oCurve.Evaluate(1.0f).m_fY, 0.5f, 1e-4f);
    EXPECT_EQ(oCurve.GetSamples().Count(), 121u);
}

TEST(oCBezierSolver, CasesOfTheCubic)
{
    EXPECT_EQ(oSolveBezierParameter(0.5f, 0.5f, 0.5f, 0.5f, 0.5f), -1.0f);
    // Linear in t: x = t.
    EXPECT_NEAR(oSolveBezierParameter(0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f, 0.25f), 0.25f, 1e-5f);
    // A monotonic curve: the solved t reproduces X.
    for (float fX : {0.05f, 0.3f, 0.5f, 0.77f, 0.99f})
    {
        const float t = oSolveBezierParameter(0.0f, 0.9f, 0.1f, 1.0f, fX);
        const float s = 1 - t;
        const float fBx = 3 * s * s * t * 0.9f + 3 * s * t * t * 0.1f + t * t * t;
        EXPECT_NEAR(fBx, fX, 1e-4f) << fX;
    }
    const float t = oSolveBezierParameter(0.0f, 0.0f, 1.0f, 1.0f, 2.0f);
    EXPECT_GE(t, 0.0f);
    EXPECT_LE(t, 1.0f);
}

TEST(oCControlPointCurve, SaveAndLoadRoundTrip)
{
    oCControlPointCurve oCurve;
    oCurve.SetRange(0.0f, 2.0f);
    oCurve.Reset();
    oCurve.m_fStep = 0.05f;
    oCurve.BakeSamples();
    oCTapeSerializer oTape;
    FillTape(oTape, oCurve);
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 2.0);
    oTape.StartReading();
    oCControlPointCurve oLoaded;
    ASSERT_TRUE(oLoaded.Serialize(oTape));
    EXPECT_EQ(oLoaded.GetHi(), 2.0f);
    EXPECT_EQ(oLoaded.GetStep(), 0.05f);
    EXPECT_EQ(oLoaded.GetKey(1).m_pCurve, &oLoaded);
    EXPECT_NEAR(oLoaded.Evaluate(1.0f).m_fY, 0.5f, 1e-4f);
}

TEST(oCControlPointCurve, OldFilesHaveNoFormatWordRangeOrStep)
{
    oCControlPointCurve oSource;
    oSource.Reset();
    oCTapeSerializer oTape;
    FillTape(oTape, oSource);
    // Drop the format word, the range and the step: the layout of old files.
    oTape.m_vTape.erase(oTape.m_vTape.begin());
    oTape.m_vTape.resize(oTape.m_vTape.size() - 3);
    oTape.m_oVersion = {1, 14};
    oTape.StartReading();
    oCControlPointCurve oLoaded;
    oLoaded.m_fHi = 1.0f;
    ASSERT_TRUE(oLoaded.Serialize(oTape));
    EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
    EXPECT_EQ(oLoaded.GetStep(), oCControlPointCurve::DefaultStep);
    EXPECT_NEAR(oLoaded.Evaluate(0.5f).m_fY, 0.5f, 1e-4f);
}

TEST(oCControlPointCurve, LoadRefusesBadControlAndBadStep)
{
    oCControlPointCurve oSource;
    oSource.Reset();
    oCTapeSerializer oTape;
    FillTape(oTape, oSource);
    // The control of the first key is the 10th item (format, count, 8 fields).
    ASSERT_EQ(oTape.m_vTape[9].m_eKind, oCTapeSerializer::Int32);
    oTape.m_vTape[9].m_dValue = 3;
    oTape.StartReading();
    oCControlPointCurve oLoaded;
    EXPECT_FALSE(oLoaded.Serialize(oTape));

    const float afBadSteps[] = {0.0f, -0.1f, NAN, INFINITY, 1e-12f};
    for (float fStep : afBadSteps)
    {
        oCTapeSerializer oStepTape;
        FillTape(oStepTape, oSource);
        oStepTape.m_vTape.back().m_dValue = double(fStep);
        oStepTape.StartReading();
        oCControlPointCurve oCurve;
        oCurve.Reset();
        EXPECT_FALSE(oCurve.Serialize(oStepTape)) << fStep;
        EXPECT_EQ(oCurve.GetStep(), oCControlPointCurve::DefaultStep) << fStep;
        (void)oCurve.Evaluate(0.5f);
    }
}

// A file whose key holds a coordinate that is not finite, or that another
// check refuses (control, step, range), fails to load, and the live curve
// (three keys, its own range, step, flags and samples) is left as it was.
TEST(oCControlPointCurve, ARefusedLoadLeavesTheLiveCurveAsItWas)
{
    oCControlPointCurve oSource;
    oSource.Reset();
    oCTapeSerializer oGood;
    FillTape(oGood, oSource);
    // Format, count, two keys of 8 items (x, y, in x, in y, out x, out y,
    // linked, control), clamp, link ends, lo, hi, step.
    ASSERT_EQ(oGood.m_vTape.size(), 23u);
    struct oSCase
    {
        uint32_t m_uItem;
        double m_dValue;
    };
    std::vector<oSCase> vCases;
    // Every coordinate of both keys, not a number and at either infinity.
    for (uint32_t uKey = 0; uKey < 2; ++uKey)
        for (uint32_t uField = 0; uField < 6; ++uField)
            for (double dBad : {double(NAN), double(INFINITY), -double(INFINITY)})
                vCases.push_back({2 + 8 * uKey + uField, dBad});
    vCases.push_back({9, 3.0});    // a control past the three kinds
    vCases.push_back({20, NAN});   // lo
    vCases.push_back({21, INFINITY}); // hi
    vCases.push_back({22, 0.0});   // step

    const oCVec2 av2Points[] = {{0.0f, 0.3f}, {0.7f, 0.9f}, {2.0f, 0.1f}};
    for (const oSCase& rCase : vCases)
    {
        SCOPED_TRACE(std::to_string(rCase.m_uItem) + " " + std::to_string(rCase.m_dValue));
        oCControlPointCurve oLive;
        oLive.m_fHi = 2.0f;
        oLive.m_fStep = 0.05f;
        oLive.m_bClampHandles = false;
        oLive.m_bLinkEnds = true;
        oLive.SetFromPoints(av2Points, 3);
        const std::vector<oCVec2> vSamples(oLive.GetSamples().Data(),
                                           oLive.GetSamples().Data() + oLive.GetSamples().Count());
        const float fAtHalf = oLive.Evaluate(0.5f).m_fY;

        oCTapeSerializer oTape = oGood;
        oTape.m_vTape[rCase.m_uItem].m_dValue = rCase.m_dValue;
        oTape.StartReading();
        EXPECT_FALSE(oLive.Serialize(oTape));

        ASSERT_EQ(oLive.GetKeyCount(), 3u);
        for (uint32_t i = 0; i < 3; ++i)
        {
            EXPECT_TRUE(oLive.GetKey(i).GetPosition() == av2Points[i]) << i;
            EXPECT_EQ(oLive.GetKey(i).m_pCurve, &oLive) << i;
        }
        EXPECT_EQ(oLive.GetLo(), 0.0f);
        EXPECT_EQ(oLive.GetHi(), 2.0f);
        EXPECT_EQ(oLive.GetStep(), 0.05f);
        EXPECT_FALSE(oLive.m_bClampHandles);
        EXPECT_TRUE(oLive.m_bLinkEnds);
        ASSERT_EQ(oLive.GetSamples().Count(), vSamples.size());
        for (uint32_t i = 0; i < vSamples.size(); ++i)
            EXPECT_TRUE(oLive.GetSamples()[i] == vSamples[i]) << i;
        EXPECT_EQ(oLive.Evaluate(0.5f).m_fY, fAtHalf);
    }
    // The good file loads into the same live curve.
    oCControlPointCurve oLive;
    oLive.SetFromPoints(av2Points, 3);
    oGood.StartReading();
    ASSERT_TRUE(oLive.Serialize(oGood));
    EXPECT_EQ(oLive.GetKeyCount(), 2u);
    EXPECT_EQ(oLive.GetKey(1).m_pCurve, &oLive);
    EXPECT_NEAR(oLive.Evaluate(0.5f).m_fY, 0.5f, 1e-4f);
}

TEST(oCControlPointCurve, EmptyingACurveLeavesNoSamplesOfTheOldOne)
{
    // A curve emptied by a file with no keys or by no points answers as a
    // freshly built empty curve: no samples, (0, 0) everywhere, and keys set
    // later without a bake read no table of the old curve.
    const oCVec2 av2Old[] = {{0.0f, 0.2f}, {0.5f, 0.9f}, {1.0f, 0.4f}};
    const oCVec2 av2Later[] = {{0.0f, 0.6f}, {1.0f, 0.1f}};
    oCControlPoint aoLater[2];
    for (uint32_t i = 0; i < 2; ++i)
    {
        aoLater[i].SetPosition(av2Later[i]);
        aoLater[i].m_eControl = oSControlPointControl::Linear;
    }
    oCTapeSerializer oNoKeys;
    FillTape(oNoKeys, oCControlPointCurve());

    struct oSCase
    {
        const char* m_pName;
        bool (*m_pfnEmpty)(oCControlPointCurve&, oCTapeSerializer&);
    };
    const oSCase aCases[] = {
        {"a file with no keys",
         [](oCControlPointCurve& a_rCurve, oCTapeSerializer& a_rTape)
         {
             a_rTape.StartReading();
             return a_rCurve.Serialize(a_rTape);
         }},
        {"no points",
         [](oCControlPointCurve& a_rCurve, oCTapeSerializer&)
         {
             a_rCurve.SetFromPoints(nullptr, 0);
             return true;
         }},
    };
    const float afAt[] = {-1.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCControlPointCurve oCurve;
        oCurve.SetFromPoints(av2Old, 3);
        ASSERT_GT(oCurve.GetSamples().Count(), 2u);
        ASSERT_TRUE(rCase.m_pfnEmpty(oCurve, oNoKeys));

        oCControlPointCurve oFresh;
        EXPECT_EQ(oCurve.GetKeyCount(), 0u);
        EXPECT_EQ(oCurve.GetSamples().Count(), oFresh.GetSamples().Count());
        for (float x : afAt)
            EXPECT_TRUE(oCurve.Evaluate(x) == oFresh.Evaluate(x)) << x;

        oCurve.SetKeys(aoLater, 2);
        oFresh.SetKeys(aoLater, 2);
        for (float x : afAt)
        {
            EXPECT_EQ(oCurve.Evaluate(x).m_fX, oFresh.Evaluate(x).m_fX) << x;
            EXPECT_EQ(oCurve.Evaluate(x).m_fY, oFresh.Evaluate(x).m_fY) << x;
        }
    }
}

TEST(oCControlPointCurve, BakeNeverWritesPastTheTable)
{
    // Steps whose accumulation falls short of hi many times, ranges whose
    // last key lies before hi, and a single key: all bake within the table.
    const float afSteps[] = {1.0f / 60.0f, 0.1f, 1.0f / 3.0f, 0.7f, 1e-3f};
    for (float fStep : afSteps)
    {
        oCControlPointCurve oCurve;
        oCurve.SetRange(0.0f, 10.0f);
        oCurve.Reset();
        oCurve.m_fStep = fStep;
        oCurve.GetKey(1).m_fX = 6.0f; // the last key before hi
        oCurve.BakeSamples();
        ASSERT_GE(oCurve.GetSamples().Count(), 2u);
        EXPECT_TRUE(std::isfinite(oCurve.Evaluate(8.0f).m_fY)) << fStep;
    }
    oCControlPointCurve oSingle;
    const oCVec2 v2(0.3f, 0.7f);
    oSingle.SetFromPoints(&v2, 1);
    EXPECT_FLOAT_EQ(oSingle.Evaluate(0.9f).m_fY, 0.7f);
    oSingle.m_fStep = -1.0f;
    oSingle.BakeSamples();
    (void)oSingle.Evaluate(0.5f);
}

TEST(oCControlPointCurve, CopyKeepsKeysButNotOwnerOrClampFlag)
{
    oCControlPointCurve oCurve;
    oCurve.m_bClampHandles = false;
    oCurve.Reset();
    const oCControlPointCurve oCopy(oCurve);
    EXPECT_TRUE(oCopy.m_bClampHandles);
    EXPECT_EQ(oCopy.GetKeyCount(), 2u);
    EXPECT_EQ(oCopy.GetKey(0).m_pCurve, nullptr);
    EXPECT_NEAR(oCopy.Evaluate(0.5f).m_fY, 0.5f, 1e-5f);
    oCControlPointCurve oAssigned;
    oAssigned.m_bClampHandles = false;
    oAssigned.Assign(oCurve);
    EXPECT_FALSE(oAssigned.m_bClampHandles);
    EXPECT_EQ(oAssigned.GetKeyCount(), 2u);
}

TEST(oCControlPointCurve, KeysFollowTheirCurveWhenAnEngineVectorMovesIt)
{
    oCTVector<oCControlPointCurve> vCurves;
    const auto ExpectKeysPointHome = [&vCurves]()
    {
        for (uint32_t i = 0; i < vCurves.Count(); ++i)
            for (uint32_t k = 0; k < vCurves[i].GetKeyCount(); ++k)
                ASSERT_EQ(vCurves[i].GetKey(k).m_pCurve, &vCurves[i]) << i << " " << k;
    };
    // Growth reallocates the block many times over.
    for (uint32_t i = 0; i < 40; ++i)
    {
        vCurves.InsertDefault(vCurves.Count(), 1);
        vCurves.Last().SetRange(0.0f, float(i + 1));
        vCurves.Last().Reset();
        ExpectKeysPointHome();
    }
    // Insertion and removal move the tail; swapping moves two curves.
    vCurves.InsertDefault(0, 1);
    ExpectKeysPointHome();
    vCurves.RemoveAt(0);
    vCurves.RemoveAt(3);
    ExpectKeysPointHome();
    vCurves.Swap(0, 5);
    ExpectKeysPointHome();
    // A key still clamps to the range of the curve that holds it now.
    vCurves[5].GetKey(1).SetPosition(oCVec2(100.0f, 0.5f));
    EXPECT_EQ(vCurves[5].GetKey(1).GetPosition().m_fX, vCurves[5].GetHi());
}

TEST(oCControlPointCurve, SetKeysCopiesAssignsAndShrinksTheKeys)
{
    oCControlPointCurve oSource;
    const oCVec2 av2Points[] = {{0.0f, 0.0f}, {0.25f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}};
    oSource.SetFromPoints(av2Points, 4);

    oCControlPointCurve oCurve;
    oCurve.SetFromPoints(av2Points, 2);
    oCurve.SetKeys(oSource.GetKeys());
    ASSERT_EQ(oCurve.GetKeyCount(), 4u);
    for (uint32_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(oCurve.GetKey(i).GetPosition() == av2Points[i]) << i;
        EXPECT_EQ(oCurve.GetKey(i).m_pCurve, &oCurve) << i;
    }
    // Fewer keys: the rest go.
    oCurve.SetKeys(oSource.GetKeys().Data(), 1);
    ASSERT_EQ(oCurve.GetKeyCount(), 1u);
    EXPECT_TRUE(oCurve.GetKey(0).GetPosition() == av2Points[0]);
    // None: an empty curve without storage.
    oCurve.SetKeys(nullptr, 0);
    EXPECT_EQ(oCurve.GetKeyCount(), 0u);
    EXPECT_EQ(oCurve.GetKeys().Capacity(), 0u);
    EXPECT_EQ(oCurve.GetKeys().Data(), nullptr);
    // Its own keys: nothing changes.
    oSource.SetKeys(oSource.GetKeys());
    EXPECT_EQ(oSource.GetKeyCount(), 4u);
}

// A key far past the range and out of order (as a damaged file can hold
// them) bakes samples of one x between the ends: evaluating between them
// gives a number, not 0 / 0.
TEST(oCControlPointCurve, SamplesOfOneXBetweenTheEndsEvaluateToANumber)
{
    oCControlPointCurve oCurve;
    const oCVec2 av2Points[2] = {oCVec2(6.2e22f, 1.8e25f), oCVec2(1.0f, 1.0f)};
    oCurve.SetFromPoints(av2Points, 2);
    for (float fX : {0.25f, 0.5f, 0.75f})
        EXPECT_FALSE(std::isnan(oCurve.Evaluate(fX).m_fY)) << fX;
}

TEST(oCControlPointCurve, KeysOfOneXPastTheRangeStartBakeNumbers)
{
    // A file's keys may all sit at one x inside the range: the samples
    // before them meet a segment of no width.
    struct oSCase
    {
        const char* m_pName;
        oCVec2 m_av2Points[3];
        uint32_t m_uCount;
        float m_fAtHalf;
    };
    const oSCase aCases[] = {{"two keys at the range end", {oCVec2(1.0f, 2.0f), oCVec2(1.0f, 2.0f)}, 2, 2.0f},
                             {"two keys of one x inside", {oCVec2(0.7f, 3.0f), oCVec2(0.7f, 5.0f)}, 2, 5.0f},
                             {"three keys of one x", {oCVec2(0.7f, 1.0f), oCVec2(0.7f, 4.0f), oCVec2(0.7f, 6.0f)}, 3,
                              4.0f}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCControlPointCurve oCurve;
        oCurve.SetFromPoints(rCase.m_av2Points, rCase.m_uCount);
        ASSERT_EQ(oCurve.GetSamples().Count(), 61u);
        for (const oCVec2& r : oCurve.GetSamples())
            ASSERT_TRUE(std::isfinite(r.m_fX) && std::isfinite(r.m_fY)) << r.m_fX << ", " << r.m_fY;
        EXPECT_FLOAT_EQ(oCurve.Evaluate(0.5f).m_fY, rCase.m_fAtHalf);
    }
}

namespace
{
// The blend of the two samples around x with the upper one found by
// std::ceil, held to them and the next sample on x's side when x lies outside
// the two, x not a number read as the start.
oCVec2 CeilingEvaluate(const oCControlPointCurve& a_rCurve, float a_fX)
{
    const oCTVector<oCVec2>& rvSamples = a_rCurve.GetSamples();
    const uint32_t uKeys = a_rCurve.GetKeyCount(), uSamples = rvSamples.Count();
    if (uKeys == 0)
        return {0.0f, 0.0f};
    if (!(a_fX > a_rCurve.m_fLo) || uKeys == 1)
        return a_rCurve.GetKey(0).GetPosition();
    if (a_fX >= a_rCurve.m_fHi)
        return a_rCurve.GetKey(uKeys - 1).GetPosition();
    if (uSamples < 2)
        return a_rCurve.GetKey(0).GetPosition();
    const double dIndex = double(std::ceil((a_fX - a_rCurve.m_fLo) / a_rCurve.m_fStep));
    const uint32_t d = !(dIndex >= 1.0) ? 1u : (dIndex >= double(uSamples - 1) ? uSamples - 1 : uint32_t(dIndex));
    const oCVec2& s0 = rvSamples[d - 1];
    const oCVec2& s1 = rvSamples[d];
    const float fSpan = s1.m_fX - s0.m_fX;
    const float t = fSpan > 0.0f ? (a_fX - s0.m_fX) / fSpan : 1.0f;
    oCVec2 v2{s0.m_fX * (1.0f - t) + s1.m_fX * t, s0.m_fY * (1.0f - t) + s1.m_fY * t};
    if (t < 0.0f || t > 1.0f)
    {
        const oCVec2& sFar = t > 1.0f ? rvSamples[std::min(d + 1, uSamples - 1)] : rvSamples[d >= 2 ? d - 2 : d - 1];
        v2.m_fX = std::clamp(v2.m_fX, std::min({s0.m_fX, s1.m_fX, sFar.m_fX}), std::max({s0.m_fX, s1.m_fX, sFar.m_fX}));
        v2.m_fY = std::clamp(v2.m_fY, std::min({s0.m_fY, s1.m_fY, sFar.m_fY}), std::max({s0.m_fY, s1.m_fY, sFar.m_fY}));
    }
    return v2;
}

bool SameBits(const oCVec2& a_v2A, const oCVec2& a_v2B)
{
    return std::memcmp(&a_v2A.m_fX, &a_v2B.m_fX, sizeof(float)) == 0 &&
           std::memcmp(&a_v2A.m_fY, &a_v2B.m_fY, sizeof(float)) == 0;
}
} // namespace

TEST(oCControlPointCurve, EvaluateAndItsSamplerGiveTheCeilingBlendBitForBit)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fLo, m_fHi, m_fBakeStep;
        // The step the curve holds when evaluated (it may change after the
        // bake).
        float m_fStep;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    const oSCase aCases[] = {{"unit range", 0.0f, 1.0f, 1.0f / 60.0f, 1.0f / 60.0f},
                             {"range of ten, step 0.7", 0.0f, 10.0f, 0.7f, 0.7f},
                             {"negative start, step a third", -3.0f, 5.0f, 1.0f / 3.0f, 1.0f / 3.0f},
                             {"fine step", 0.0f, 1.0f, 1e-3f, 1e-3f},
                             {"step grown since the bake", 0.0f, 1.0f, 1.0f / 60.0f, 0.25f},
                             {"step shrunk since the bake", 0.0f, 1.0f, 0.25f, 1e-6f},
                             {"step zero since the bake", 0.0f, 1.0f, 0.1f, 0.0f},
                             {"step negative since the bake", 0.0f, 1.0f, 0.1f, -0.1f},
                             {"step not a number since the bake", 0.0f, 1.0f, 0.1f, fNaN}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCControlPointCurve oCurve;
        oCurve.m_fStep = rCase.m_fBakeStep;
        oCurve.SetRange(rCase.m_fLo, rCase.m_fHi);
        const float fWidth = rCase.m_fHi - rCase.m_fLo;
        const oCVec2 av2Points[3] = {oCVec2(rCase.m_fLo, 0.5f), oCVec2(rCase.m_fLo + 0.3f * fWidth, 2.0f),
                                     oCVec2(rCase.m_fHi, -1.0f)};
        oCurve.SetFromPoints(av2Points, 3);
        ASSERT_GE(oCurve.GetSamples().Count(), 2u);
        oCurve.m_fStep = rCase.m_fStep;
        // Every sample's x and its float neighbours (where the ceiling turns),
        // an even spread, the ends and the values no particle should have.
        std::vector<float> vfX = {rCase.m_fLo, rCase.m_fHi, fNaN, fInf, -fInf, 0.0f, -0.0f};
        for (const oCVec2& r : oCurve.GetSamples())
            for (float f : {r.m_fX, std::nextafter(r.m_fX, -fInf), std::nextafter(r.m_fX, fInf)})
                vfX.push_back(f);
        for (int i = 0; i <= 1000; ++i)
            vfX.push_back(rCase.m_fLo + fWidth * float(i) / 1000.0f);
        const oSControlPointCurveSampler oSampler(oCurve);
        for (float fX : vfX)
        {
            const oCVec2 v2Expected = CeilingEvaluate(oCurve, fX);
            EXPECT_TRUE(SameBits(oCurve.Evaluate(fX), v2Expected)) << fX;
            EXPECT_TRUE(SameBits(oSampler.Evaluate(fX), v2Expected)) << fX;
        }
    }
}

TEST(oCControlPointCurve, EvaluationHoldsTheEndsAndStaysFinite)
{
    // Keys as a file may hold them: inside the range, of one x, out of order,
    // a short segment whose line drawn on would reach far past its keys, or
    // values no float holds. Every answer lies between the lowest and the
    // highest key value and is finite.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    const float fBig = std::numeric_limits<float>::max();
    struct oSCase
    {
        const char* m_pName;
        oCVec2 m_av2Points[3];
        uint32_t m_uCount;
        // The answer's y for x below the range, at 0.5, above it and not a
        // number (a blend past what a float holds gives the first key).
        float m_fBelow, m_fInside, m_fAbove, m_fNaN;
    };
    const oSCase aCases[] = {
        {"keys spanning the range", {oCVec2(0.0f, 1.0f), oCVec2(1.0f, 3.0f)}, 2, 1.0f, 2.0f, 3.0f, 1.0f},
        {"one key", {oCVec2(0.4f, 7.0f)}, 1, 7.0f, 7.0f, 7.0f, 7.0f},
        {"two keys of one x", {oCVec2(0.5f, 2.0f), oCVec2(0.5f, 4.0f)}, 2, 2.0f, 4.0f, 4.0f, 2.0f},
        {"keys inside the range", {oCVec2(0.6f, 2.0f), oCVec2(0.9f, 5.0f)}, 2, 2.0f, 2.0f, 5.0f, 2.0f},
        {"short segment inside the range", {oCVec2(0.6f, 2.0f), oCVec2(0.6001f, 5.0f)}, 2, 2.0f, 2.0f, 5.0f, 2.0f},
        {"keys out of order", {oCVec2(0.8f, 1.0f), oCVec2(0.6f, 4.0f), oCVec2(0.1f, 2.0f)}, 3, 1.0f, 2.0f, 2.0f,
         1.0f},
        {"key values past a float", {oCVec2(0.0f, fBig), oCVec2(0.5f, -fBig), oCVec2(1.0f, fBig)}, 3, fBig, fBig,
         fBig, fBig},
        {"keys not finite", {oCVec2(0.0f, fNaN), oCVec2(0.5f, fInf), oCVec2(1.0f, -fInf)}, 3, 0.0f, 0.0f, 0.0f, 0.0f}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCControlPointCurve oCurve;
        oCurve.SetFromPoints(rCase.m_av2Points, rCase.m_uCount);
        float fLow = fInf, fHigh = -fInf;
        for (uint32_t i = 0; i < rCase.m_uCount; ++i)
            if (std::isfinite(rCase.m_av2Points[i].m_fY))
            {
                fLow = std::min(fLow, rCase.m_av2Points[i].m_fY);
                fHigh = std::max(fHigh, rCase.m_av2Points[i].m_fY);
            }
        if (fLow > fHigh)
            fLow = fHigh = 0.0f;
        const oSControlPointCurveSampler oSampler(oCurve);
        EXPECT_FLOAT_EQ(oSampler.Evaluate(-5.0f).m_fY, rCase.m_fBelow);
        EXPECT_FLOAT_EQ(oSampler.Evaluate(0.5f).m_fY, rCase.m_fInside);
        EXPECT_FLOAT_EQ(oSampler.Evaluate(7.0f).m_fY, rCase.m_fAbove);
        EXPECT_FLOAT_EQ(oSampler.Evaluate(fNaN).m_fY, rCase.m_fNaN);
        // The whole range, with the step the curve was baked with and with
        // one changed since the bake (an x then lies outside its samples).
        for (float fStep : {oCurve.m_fStep, 0.25f, 0.0f})
        {
            oCControlPointCurve oChanged(oCurve);
            oChanged.m_fStep = fStep;
            const oSControlPointCurveSampler oStepped(oChanged);
            for (int i = 0; i <= 400; ++i)
            {
                const float fX = -0.5f + float(i) / 200.0f;
                const oCVec2 v2 = oStepped.Evaluate(fX);
                ASSERT_TRUE(std::isfinite(v2.m_fX) && std::isfinite(v2.m_fY)) << fX << " step " << fStep;
                ASSERT_GE(v2.m_fY, fLow) << fX << " step " << fStep;
                ASSERT_LE(v2.m_fY, fHigh) << fX << " step " << fStep;
                ASSERT_TRUE(SameBits(oChanged.Evaluate(fX), v2)) << fX;
            }
        }
    }
}
