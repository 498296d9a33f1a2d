// Height-map input layers: samplers, grid frames, stored forms and their
// damaged files, images, raw data, dirty regions and smoothing.

#include "oHmTestOwner.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Terrain/RgbaImage.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerColor.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/Terrain/oHmSampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The tests below edit this text to imitate older or altered files, so it has to be the same form
// that the text loader accepts.
std::string HmLayerText(oISerializable& a_rLayer)
{
    return oSaveText(&a_rLayer);
}
} // namespace

TEST(oHmSampling, BytesColoursAndHeightsReadTheFixedPointAndClampedValues)
{
    // 3 x 2 points, spacing 2.
    const oCVec2 v2Spacing(2.0f, 2.0f);
    // The points lie inside, on the edge, far outside and at NaN. The answer may not depend on the
    // point, because each grid holds a single value.
    struct oSCase
    {
        std::uint8_t m_u8Value;
        float m_fX, m_fZ;
        std::uint32_t m_uExpected;
    };
    const oSCase aCases[] = {
        {255, 1.0f, 1.0f, 255}, {0, 1.0f, 1.0f, 0}, {128, 2.0f, 0.0f, 128}, {128, 0.0f, 0.0f, 128},
        {200, -5.0f, 1e9f, 200}, {255, std::numeric_limits<float>::quiet_NaN(), 3.0f, 255},
    };
    for (const oSCase& r : aCases)
    {
        // With all six points equal, any set of weights that adds up to one must return the value
        // itself. A result of 254 for 255 would mean that part of the weight was lost in rounding.
        std::vector<std::uint8_t> v(6, r.m_u8Value);
        EXPECT_EQ(SampleBytes(1, v.data(), 3, 2, v2Spacing, oCVec2(r.m_fX, r.m_fZ)), r.m_uExpected)
            << int(r.m_u8Value) << " at " << r.m_fX << ", " << r.m_fZ;
    }
    // Past the far edge the last point is read exactly (fraction 1 in the
    // last cell), before the first the first point.
    const float afHeights[6] = {0.0f, 1.0f, 2.0f, 10.0f, 11.0f, 12.0f};
    EXPECT_EQ(SampleHeights(afHeights, 3, 2, v2Spacing, oCVec2(100.0f, 100.0f)), 12.0f);
    EXPECT_EQ(SampleHeights(afHeights, 3, 2, v2Spacing, oCVec2(-1.0f, -1.0f)), 0.0f);
    // Position 1 at spacing 2 is fraction 0.5 on both axes of the first cell, so the result is (0
    // + 1 + 10 + 11) / 4 = 5.5.
    EXPECT_FLOAT_EQ(SampleHeights(afHeights, 3, 2, v2Spacing, oCVec2(1.0f, 1.0f)), 5.5f);
    const std::uint32_t auColors[4] = {0xFF000000u, 0xFF0000FFu, 0xFF000000u, 0xFF0000FFu};
    // Both rows are alike, so only X matters: halfway between red 0 and red 255 is 127.5, which is
    // cut to 127 and not rounded up. Alpha is 255 at every point and must survive the mixing
    // unchanged.
    const std::uint32_t uMid = SampleColor(auColors, 2, 2, v2Spacing, oCVec2(1.0f, 0.5f));
    EXPECT_EQ(uMid >> 24, 255u);
    EXPECT_EQ(uMid & 0xFF, 127u);
    EXPECT_EQ(SampleColor(auColors, 2, 2, v2Spacing, oCVec2(9.0f, 0.0f)), 0xFF0000FFu);
}

TEST(oHmSampling, GridsOfFewerThanTwoPointsReadThatPointOrZero)
{
    // One point along both axes, one along one, none: the edge clamp must
    // not select the cell before the first.
    const float fOne = 7.0f;
    const std::uint8_t u8One = 200;
    const std::uint32_t uOne = 0x11223344u;
    // The positions are on the point, past it and before it, since a lone point has no cell to
    // interpolate in and must answer for all of them.
    for (const oCVec2& v2 : {oCVec2(0.0f, 0.0f), oCVec2(50.0f, 50.0f), oCVec2(-3.0f, 2.0f)})
    {
        EXPECT_EQ(SampleHeights(&fOne, 1, 1, oCVec2(4.0f, 4.0f), v2), 7.0f);
        EXPECT_EQ(SampleBytes(1, &u8One, 1, 1, oCVec2(4.0f, 4.0f), v2), 200u);
        EXPECT_EQ(SampleColor(&uOne, 1, 1, oCVec2(4.0f, 4.0f), v2), 0x11223344u);
        // The pointer is valid here, so it is the zero count alone that gives 0. The point behind
        // the pointer must not be read.
        EXPECT_EQ(SampleHeights(&fOne, 0, 1, oCVec2(4.0f, 4.0f), v2), 0.0f);
        EXPECT_EQ(SampleBytes(1, &u8One, 1, 0, oCVec2(4.0f, 4.0f), v2), 0u);
    }
    const float afRow[2] = {1.0f, 3.0f};
    // X still interpolates along the two points, (1 + 3) / 2 = 2, while Z = 9 lies past the only
    // row and is held to it.
    EXPECT_EQ(SampleHeights(afRow, 2, 1, oCVec2(2.0f, 2.0f), oCVec2(1.0f, 9.0f)), 2.0f);
}

TEST(oHmSampling, GridFrameIsFlatOnTheBorderAndFollowsTheSlopeInside)
{
    // Steep data: h = 10 x column.
    std::vector<float> vf(16);
    // The slope runs along X only, so a mix-up of the two axes would show as a tilt in the Z
    // tangent.
    for (std::uint32_t j = 0; j < 4; ++j)
        for (std::uint32_t i = 0; i < 4; ++i)
            vf[i + j * 4] = 10.0f * float(i);
    // Row 1 is an inner row, so the column alone decides: 0 and 3 are the borders and 7 is outside
    // the grid. All must give the upright frame although the data is steep.
    for (std::uint32_t uColumn : {0u, 3u, 7u})
    {
        const oSHmGridFrame o = GetGridFrame(vf.data(), 4, 4, oCVec2(1.0f, 1.0f), uColumn, 1);
        EXPECT_EQ(o.m_v3Normal.m_fY, 1.0f) << uColumn;
        EXPECT_EQ(o.m_v3TangentX.m_fX, 1.0f) << uColumn;
        EXPECT_EQ(o.m_v3TangentZ.m_fZ, 1.0f) << uColumn;
    }
    const oSHmGridFrame o = GetGridFrame(vf.data(), 4, 4, oCVec2(1.0f, 1.0f), 1, 1);
    // Tangent along X: normalise(2, 20, 0); along Z: (0, 0, 1).
    EXPECT_NEAR(o.m_v3TangentX.m_fY, 20.0f / std::sqrt(404.0f), 1e-6f);
    EXPECT_NEAR(o.m_v3TangentZ.m_fZ, 1.0f, 1e-6f);
    // The normal is perpendicular to the X tangent: (2, 20) and (-20, 2) have the dot product -40
    // + 40 = 0. It leans towards negative X because the ground rises with X.
    EXPECT_NEAR(o.m_v3Normal.m_fX, -20.0f / std::sqrt(404.0f), 1e-6f);
    EXPECT_NEAR(o.m_v3Normal.m_fY, 2.0f / std::sqrt(404.0f), 1e-6f);
    // Grids too small for a centre point are flat everywhere.
    EXPECT_EQ(GetGridFrame(vf.data(), 2, 2, oCVec2(1.0f, 1.0f), 1, 1).m_v3Normal.m_fY, 1.0f);
}

TEST(oCHmInputLayerHeight, StoredVersionsKeepOrRecomputeTheRangeAndReadBack)
{
    oCHmInputLayerHeight oLayer;
    // Rows are three points long, so the two entries edited below, 4 and 5, are the points (1, 1)
    // and (2, 1). The other four keep the fill height 1.
    ASSERT_TRUE(oLayer.Reset(3, 2, 1.0f));
    oLayer.EditHeights()[4] = -2.0f;
    oLayer.EditHeights()[5] = 6.0f;
    oLayer.SetDisplayName(oCString("Ground"));
    const std::string s11 = HmLayerText(oLayer);
    oCHmInputLayerHeight oBack;
    ASSERT_TRUE(oLoadTextBothForms(s11, &oBack)) << s11;
    // A clean range after loading shows that it came from the file. Asking for the range first
    // would hide this, since the query computes a dirty one.
    EXPECT_FALSE(oBack.IsRangeDirty());
    EXPECT_EQ(oBack.GetHeightRange().m_fX, -2.0f);
    EXPECT_EQ(oBack.GetHeights().Count(), 6u);
    EXPECT_EQ(oBack.GetHeights()[5], 6.0f);
    EXPECT_STREQ(oBack.GetDisplayName().c_str(), "Ground");
    // A stored range is taken as it was stored; a 1.0 layer has none and
    // recomputes it when first asked; a 1.0 base part has no name.
    std::string s = oReplaceFirst(s11, "oCHmInputLayerHeight[284662227](1.1)", "oCHmInputLayerHeight[284662227](1.0)");
    // The layer class and its base part carry separate versions, so each is lowered on its own and
    // loses only the entries that belong to it.
    s = oReplaceFirst(s, "oIHmInputLayer[284661730](1.1)", "oIHmInputLayer[284661730](1.0)");
    s = oReplaceFirst(s, "s|(null)=Ground\n", "");
    // These two entries are the stored range, lowest then highest. They must go together with the
    // version change, or the loader would meet values that a 1.0 layer does not have.
    s = oReplaceFirst(s, "f|(null)=-2\n", "");
    s = oReplaceFirst(s, "f|(null)=6\n", "");
    oCHmInputLayerHeight oOld;
    ASSERT_TRUE(oLoadTextBothForms(s, &oOld)) << s;
    // The flag is checked before the range is asked for, because the next call is what computes it
    // from the heights.
    EXPECT_TRUE(oOld.IsRangeDirty());
    EXPECT_EQ(oOld.GetHeightRange().m_fY, 6.0f);
    EXPECT_EQ(oOld.GetDisplayName().Length(), 0u);
}

TEST(oCHmInputLayerHeight, CountsPastThirtyTwoBitsAndBlocksOfAnotherSizeFailTheLoadAndKeepTheLayer)
{
    oCHmInputLayerHeight oLayer;
    ASSERT_TRUE(oLayer.Reset(2, 2, 5.0f));
    const std::vector<std::uint8_t> vGood = oSaveBinary(&oLayer);
    ASSERT_FALSE(vGood.empty());
    // The stored counts are the first two words after the class table: find
    // the pair (2, 2) and rewrite it.
    const auto Damaged = [&](std::uint32_t a_uX, std::uint32_t a_uZ)
    {
        std::vector<std::uint8_t> v = vGood;
        // The pair may start at any byte, so every offset is tried and the words are copied with
        // memcpy, not read through a cast pointer. Writing the limit as i + 8 <= size avoids an
        // unsigned wrap for a buffer shorter than eight bytes.
        for (std::size_t i = 0; i + 8 <= v.size(); ++i)
        {
            std::uint32_t au[2];
            std::memcpy(au, &v[i], 8);
            if (au[0] == 2 && au[1] == 2)
            {
                au[0] = a_uX;
                au[1] = a_uZ;
                std::memcpy(&v[i], au, 8);
                return v;
            }
        }
        // Without this a changed file layout would return the good bytes, and the failing load
        // checks would not say why.
        ADD_FAILURE() << "no counts found";
        return v;
    };
    // The third pair below, 0x10000001 x 16, is 0x100000010 and wraps to 16, which is the byte
    // size of the four stored heights. A check made on a wrapped product could therefore match the
    // block in bytes as well as in points.
    struct oSCase
    {
        std::uint32_t m_uX, m_uZ;
    };
    // 65536 x 65536 wraps to 0 in 32 bits, 2 x 0x80000002 to the stored 4;
    // 3 x 2 disagrees with the block of four heights; 1 x 1 too.
    for (const oSCase& r : {oSCase{65536, 65536}, oSCase{2, 0x80000002u}, oSCase{0x10000001u, 16}, oSCase{3, 2},
                            oSCase{1, 1}})
    {
        // The target differs from the file in both size and height, so a load that changed
        // anything before it failed would be seen in the checks below.
        oCHmInputLayerHeight oTarget;
        ASSERT_TRUE(oTarget.Reset(1, 1, 9.0f));
        EXPECT_FALSE(oLoadBinary(Damaged(r.m_uX, r.m_uZ), &oTarget)) << r.m_uX << " x " << r.m_uZ;
        EXPECT_EQ(oTarget.GetPointCount().m_uX, 1u);
        ASSERT_EQ(oTarget.GetHeights().Count(), 1u);
        EXPECT_EQ(oTarget.GetHeights()[0], 9.0f);
    }
    // The same bytes without damage load, which ties the failures above to the rewritten counts.
    oCHmInputLayerHeight oTarget;
    ASSERT_TRUE(oLoadBinary(vGood, &oTarget));
    EXPECT_EQ(oTarget.GetHeights()[3], 5.0f);
}

TEST(oCHmInputLayerHeight, NonFiniteHeightsAreRefused)
{
    oCHmInputLayerHeight oLayer;
    ASSERT_TRUE(oLayer.Reset(2, 1, 1.0f));
    // EditHeights hands out the array itself, so the infinity gets into the layer and into the
    // saved bytes. The refusal is the loader's part.
    oLayer.EditHeights()[1] = std::numeric_limits<float>::infinity();
    const std::vector<std::uint8_t> v = oSaveBinary(&oLayer);
    oCHmInputLayerHeight oBack;
    EXPECT_FALSE(oLoadBinary(v, &oBack));
    const float afBad[2] = {0.0f, std::numeric_limits<float>::quiet_NaN()};
    oCHmInputLayerHeight oTarget;
    ASSERT_TRUE(oTarget.Reset(2, 1, 3.0f));
    // Eight bytes is the right size for two floats, so only the NaN can cause the refusal. The
    // good first value does not make the call accept a part.
    EXPECT_FALSE(oTarget.SetRawData(afBad, 8));
    EXPECT_EQ(oTarget.GetHeights()[1], 3.0f);
}

TEST(oHmInputLayers, SetRawDataTakesOnlyTheDataSizeAndMarksTheWholeLayer)
{
    oCHmTestOwner oOwner;
    auto& rHeight = oOwner.Add<oCHmInputLayerHeight>();
    auto& rColor = oOwner.Add<oCHmInputLayerColor>();
    auto& rBytes = oOwner.Add<oCHmInputLayerByteColorChannel>();
    ASSERT_TRUE(rHeight.Reset(4, 2));
    ASSERT_TRUE(rColor.Reset(4, 2));
    ASSERT_TRUE(rBytes.Reset(4, 2));
    // The buffer is longer than any size used below. Read as floats its bytes are finite, so the
    // height layer cannot refuse them for their values.
    const std::uint8_t au8[64] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct oSCase
    {
        // All three layers have 4 x 2 = 8 points. Heights and colours take four bytes each, 32 in
        // all, and the byte layer takes 8, so a size that is right for one layer is wrong for
        // another.
        oIHmInputLayer* m_pLayer;
        std::uint32_t m_uSize;
        bool m_bTaken;
    };
    const oSCase aCases[] = {
        {&rHeight, 32, true}, {&rHeight, 31, false}, {&rHeight, 0, false},
        {&rColor, 32, true},  {&rColor, 8, false},   {&rBytes, 8, true},
        {&rBytes, 32, false},
    };
    for (const oSCase& r : aCases)
    {
        // Resizing and earlier cases leave marks behind. They are cleared so that the region seen
        // afterwards belongs to this call alone.
        r.m_pLayer->ClearDirty();
        const std::vector<std::uint8_t> vBefore = r.m_pLayer->GetRawData();
        EXPECT_EQ(r.m_pLayer->SetRawData(au8, r.m_uSize), r.m_bTaken) << r.m_uSize;
        if (r.m_bTaken)
        {
            EXPECT_EQ(r.m_pLayer->GetDirtyRegion(), (oSHmPointRect{0, 0, 4, 2}));
            EXPECT_EQ(std::memcmp(r.m_pLayer->GetRawData().data(), au8, r.m_uSize), 0);
        }
        else
        {
            // A refused call must leave no trace: neither a dirty mark, which would cause needless
            // rebuilding, nor changed bytes.
            EXPECT_EQ(r.m_pLayer->GetDirtyRegion(), oSHmPointRect::Empty());
            EXPECT_EQ(r.m_pLayer->GetRawData(), vBefore);
        }
    }
    EXPECT_TRUE(oCHmInputLayerHeight().GetRawData().empty());
}

TEST(oHmInputLayers, DirtyRegionsMeetAreasWidenedByOnePoint)
{
    oCHmTestOwner oOwner;
    oOwner.m_v2Size = oCVec2(64.0f, 64.0f);
    auto& rLayer = oOwner.Add<oCHmInputLayerHeight>();
    ASSERT_TRUE(rLayer.Reset(64, 64)); // spacing 1
    rLayer.ClearDirty();
    EXPECT_FALSE(rLayer.IsDirtyInArea(0.0f, 0.0f, 64.0f, 64.0f));
    // A clean layer has to answer no even for a rectangle at the limits of 32-bit integers.
    EXPECT_FALSE(rLayer.IsDirtyInPointRect({INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}));
    rLayer.MarkAllDirty();
    EXPECT_TRUE(rLayer.IsDirtyInArea(10.0f, 10.0f, 1.0f, 1.0f));
    // A painted point at (20, 20): an area ending one point before it meets
    // it through the margin, one ending two points before does not.
    rLayer.ClearDirty();
    rLayer.MarkDirtyPoints({20, 20, 1, 1});
    EXPECT_TRUE(rLayer.IsDirtyInArea(0.0f, 0.0f, 20.0f, 20.0f));
    EXPECT_FALSE(rLayer.IsDirtyInArea(0.0f, 0.0f, 19.0f, 19.0f));
    // Widened by one, an area from 21 starts at 20 and meets the point. The next one, from 22,
    // starts at 21 and misses it.
    EXPECT_TRUE(rLayer.IsDirtyInArea(21.0f, 21.0f, 5.0f, 5.0f));
    EXPECT_FALSE(rLayer.IsDirtyInArea(22.0f, 0.0f, 5.0f, 64.0f));
    rLayer.MarkDirtyPoints({30, 30, 2, 2});
    // Marks are merged into one bounding rectangle: from 20 to 30 + 2 = 32 is 12 points on each
    // axis, including points between the two marks that were never touched.
    EXPECT_EQ(rLayer.GetDirtyRegion(), (oSHmPointRect{20, 20, 12, 12}));
    // Neither 1e30 nor NaN fits an integer point index, so such areas must be answered without
    // relying on a plain conversion.
    EXPECT_FALSE(rLayer.IsDirtyInArea(1e30f, 0.0f, 1e30f, 1.0f));
    EXPECT_FALSE(rLayer.IsDirtyInArea(std::nanf(""), 0.0f, 1.0f, 1.0f));
    // Without an owner there is no spacing to convert with.
    oCHmInputLayerHeight oLoose;
    ASSERT_TRUE(oLoose.Reset(4, 4));
    EXPECT_FALSE(oLoose.IsDirtyInArea(0.0f, 0.0f, 4.0f, 4.0f));
    // Reset has left all 4 x 4 points dirty. Rectangles given in points need no spacing and get no
    // margin: column 4 borders on the last dirty column 3 and still does not count.
    EXPECT_TRUE(oLoose.IsDirtyInPointRect({3, 3, 1, 1}));
    EXPECT_FALSE(oLoose.IsDirtyInPointRect({4, 0, 1, 1}));
}

TEST(oCHmInputLayerHeight, SmoothReadsReplacedPointsAndRangeFollowsEdits)
{
    oCHmInputLayerHeight oLayer;
    ASSERT_TRUE(oLayer.Reset(2, 2, 0.0f));
    oCTVector<float>& rv = oLayer.EditHeights();
    rv[0] = 4.0f; // (0, 0)
    // Smoothing works in place, so the order of the points is part of the result. From an
    // untouched copy, (0, 1) and (1, 0) would both become 4 / 4 = 1 and (1, 1) would stay 0.
    oLayer.Smooth();
    // (0,0): left and up are itself (4), right (1,0)=0, down (0,1)=0 -> 2.
    // (0,1): left itself 0, right (1,1)=0, up (0,0)=2 (new), down itself -> 0.5.
    // (1,0): left (0,0)=2, right itself 0, up itself 0, down (1,1)=0 -> 0.5.
    // (1,1): left (0,1)=0.5, right itself 0, up (1,0)=0.5, down itself -> 0.25.
    EXPECT_EQ(oLayer.GetHeights()[0], 2.0f);
    // Rows are two points long, so index 2 is (0, 1) and index 1 is (1, 0).
    EXPECT_EQ(oLayer.GetHeights()[2], 0.5f);
    EXPECT_EQ(oLayer.GetHeights()[1], 0.5f);
    EXPECT_EQ(oLayer.GetHeights()[3], 0.25f);
    EXPECT_EQ(oLayer.GetHeightRange().m_fY, 2.0f);
    // The range was computed just above, so this new call to EditHeights has to make it stale
    // again for the 9 to be found.
    oLayer.EditHeights()[3] = 9.0f;
    EXPECT_EQ(oLayer.GetHeightRange().m_fY, 9.0f);
    // With no heights there is nothing to lower the minimum from its starting value, the largest
    // float.
    EXPECT_EQ(oCHmInputLayerHeight().GetHeightRange().m_fX, 3.4028235e38f);
}

TEST(oCHmInputLayerColor, ChannelsNamesAndStoredVersions)
{
    oCHmInputLayerColor oLayer;
    EXPECT_EQ(oLayer.GetChannelCount(), 5u);
    EXPECT_STREQ(oLayer.GetChannelName(0).c_str(), "Red");
    EXPECT_STREQ(oLayer.GetChannelName(3).c_str(), "Alpha");
    // Channel 4 exists but has no name, and 9 does not exist. Both give an empty name and no
    // failure.
    EXPECT_EQ(oLayer.GetChannelName(4).Length(), 0u);
    EXPECT_EQ(oLayer.GetChannelName(9).Length(), 0u);
    oLayer.m_bFourChannelsOnly = true;
    EXPECT_EQ(oLayer.GetChannelCount(), 4u);
    EXPECT_EQ(oLayer.GetChannelName(4).Length(), 0u);
    ASSERT_TRUE(oLayer.Reset(2, 1, 0x04030201u));
    // Renaming a channel that has a default name lets the loop below tell a stored name from the
    // default one.
    oLayer.SetChannelName(1, oCString("Grass"));
    const std::string s13 = HmLayerText(oLayer);
    for (std::uint32_t uMinor : {0u, 1u, 2u, 3u})
    {
        // Each round starts again from the full 1.3 text. Version 1.2 changes only its number, 1.1
        // also loses the names and 1.0 loses the flag as well.
        std::string s = s13;
        if (uMinor != 3)
            s = oReplaceFirst(s, "oCHmInputLayerColor[284732034](1.3)",
                              "oCHmInputLayerColor[284732034](1." + std::to_string(uMinor) + ")");
        // The names came with 1.2, the flag with 1.1.
        if (uMinor < 2)
            s.erase(s.find("u|Array.Length"), s.rfind("}") - s.find("u|Array.Length"));
        if (uMinor < 1)
            s = oReplaceFirst(s, "b|(null)=1\n", "");
        oCHmInputLayerColor oBack;
        ASSERT_TRUE(oLoadTextBothForms(s, &oBack)) << uMinor << "\n" << s;
        EXPECT_EQ(oBack.GetColors()[1], 0x04030201u);
        // Where the file has no flag, the new layer keeps its own default, false.
        EXPECT_EQ(oBack.m_bFourChannelsOnly, uMinor >= 1) << uMinor;
        EXPECT_STREQ(oBack.GetChannelName(1).c_str(), uMinor >= 2 ? "Grass" : "Green") << uMinor;
    }
}

TEST(oHmByteLayers, ImagesSamplingViewsAndTheChannelPastTheBytes)
{
    oCHmTestOwner oOwner;
    oOwner.m_v2Size = oCVec2(4.0f, 2.0f);
    auto& rColor = oOwner.Add<oCHmInputLayerColor>();
    auto& rBytes = oOwner.Add<oCHmInputLayerByteColorChannel>();
    RgbaImage oImage;
    ASSERT_TRUE(oImage.Resize(2, 1));
    const std::uint8_t au8[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    std::memcpy(oImage.m_vPixels.data(), au8, 8);
    ASSERT_TRUE(rColor.SetImage(oImage));
    ASSERT_TRUE(rBytes.SetImage(oImage));
    ASSERT_EQ(oOwner.m_vpChanged.size(), 2u);
    EXPECT_EQ(rBytes.GetPointCount().m_uX, 2u);
    // The byte layer keeps the first byte of each RGBA pixel, so the second point is 50.
    EXPECT_EQ(rBytes.GetBytes()[1], 50u);
    EXPECT_EQ(rColor.GetDirtyRegion(), (oSHmPointRect{0, 0, 2, 1}));
    RgbaImage oGrey;
    ASSERT_TRUE(rBytes.GetImage(oGrey));
    // The one byte is repeated in red, green and blue and alpha is set to 255. The image's other
    // channels, 40 and 80 among them, are not kept.
    EXPECT_EQ(oGrey.m_vPixels, (std::vector<std::uint8_t>{10, 10, 10, 255, 50, 50, 50, 255}));
    RgbaImage oBack;
    ASSERT_TRUE(rColor.GetImage(oBack));
    EXPECT_EQ(oBack.m_vPixels, oImage.m_vPixels);
    // The spacing comes from the owner: 4 / 2 and 2 / 1.
    const oSHmByteSamplingView oView = rColor.GetSamplingView(2);
    EXPECT_EQ(oView.m_uStride, 4u);
    EXPECT_EQ(oView.m_fSpacingX, 2.0f);
    // X = 9 is past the edge, so the last pixel is read, and its channel 2 is 70.
    EXPECT_EQ(SampleBytes(oView, oCVec2(9.0f, 0.0f)), 70u);
    EXPECT_EQ(SampleBytes(rBytes.GetSamplingView(0), oCVec2(0.0f, 0.0f)), 10u);
    // A channel at or past the bytes per point reads nothing.
    for (std::uint32_t uChannel : {4u, 5u, 1000u})
        EXPECT_EQ(SampleBytes(rColor.GetSamplingView(uChannel), oCVec2(0.0f, 0.0f)), 0u) << uChannel;
    EXPECT_EQ(SampleBytes(rBytes.GetSamplingView(1), oCVec2(0.0f, 0.0f)), 0u);
    // An image whose pixels disagree with its size is refused.
    oImage.m_vPixels.pop_back();
    // Seven bytes are left where 2 x 1 pixels need eight.
    EXPECT_FALSE(rColor.SetImage(oImage));
    EXPECT_FALSE(rBytes.SetImage(oImage));
    // The count is still the two from the accepted images, so a refused image does not notify the
    // owner.
    EXPECT_EQ(oOwner.m_vpChanged.size(), 2u);
}

TEST(oHmByteLayers, OldFilesWithoutTheByteLayerClassLoad)
{
    oCHmInputLayerByteColorChannel oLayer;
    ASSERT_TRUE(oLayer.Reset(2, 2, 9));
    oLayer.SetDisplayName(oCString("Rocks"));
    std::string s = HmLayerText(oLayer);
    // The chain as written before the byte layer class stood in it.
    s = oReplaceFirst(s, "*Classes=4", "*Classes=3");
    // The first match is the entry of the class that derives directly from the byte layer class.
    // It is pointed at that class's own parent before the entry in between is removed, so the
    // chain has no gap.
    s = oReplaceFirst(s, "(1.0)<[288143928]", "(1.0)<[284661730]");
    s = oReplaceFirst(s, "*Class3=oIHmColorByteInputLayer[288143928](1.0)<[284661730]\n", "");
    oCHmInputLayerByteColorChannel oBack;
    ASSERT_TRUE(oLoadText(s, &oBack)) << s;
    EXPECT_EQ(oBack.GetBytes().Count(), 4u);
    EXPECT_EQ(oBack.GetBytes()[3], 9u);
    EXPECT_STREQ(oBack.GetDisplayName().c_str(), "Rocks");
    // A channel of this layer is named after the layer itself: the display name, a dash and the
    // channel number.
    EXPECT_STREQ(oBack.GetChannelName(2).c_str(), "Rocks-2");
}
