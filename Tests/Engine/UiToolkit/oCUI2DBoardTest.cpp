/*
 * Checks curve sampling and plotting on a board, and the drawing of a graph that shows a shared
 * texture. A curve takes samples into a ring, the board turns the ring into line segments, and a
 * recording drawer keeps those segments as text so that a test can compare whole drawings at once.
 * DrawBoard supplies fixed origins, so expected coordinates are the client origin plus the plotted
 * offsets. The graph test installs global resource calls before it makes a graph and clears them
 * before it makes the second one.
 */
#include "Engine/UiToolkit/oCUI2DBoard.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Records line segments and corner-textured draws and ignores the rest. Scale 1 and offset 0 keep
// the logged coordinates equal to what the widget passed in.
class oCBoardDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void* a_pTexture, const float*, int32_t, int32_t, int32_t, int32_t,
                            const oCColor&) override
    {
        // The pointer alone is kept, so a test can tell which texture was drawn but not where.
        m_vTextures.push_back(a_pTexture);
    }
    void DrawLineSegment(int32_t a_iX0, int32_t a_iY0, int32_t a_iX1, int32_t a_iY1, float a_fWidth,
                         const oCColor& a_rColor) override
    {
        // Four 32-bit integers and two %g numbers fit well within 96 characters. Of the colour
        // just the green part is logged, so a curve is told from another by its green value.
        char acLine[96];
        std::snprintf(acLine, sizeof(acLine), "%d,%d-%d,%d w%g g%g", a_iX0, a_iY0, a_iX1, a_iY1, a_fWidth,
                      a_rColor.m_fG);
        m_vLog.push_back(acLine);
    }
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
    std::vector<std::string> m_vLog;
    std::vector<void*> m_vTextures;
};

// Makes a new drawer per call, so the returned log holds the segments of one drawing and nothing
// from earlier ones.
std::vector<std::string> DrawBoard(oCUI2DBoard& a_rBoard)
{
    oCBoardDrawer oDrawer;
    oDrawer.m_aiClipRect[2] = 800;
    oDrawer.m_aiClipRect[3] = 600;
    // The board at (100, 50), its client area 5 further in.
    oDrawer.m_aiOrigin[0] = 100;
    oDrawer.m_aiOrigin[1] = 50;
    // Segments are expected relative to this point: a sample of 20 at the left edge lands at x
    // 105, y 55 + 20 = 75.
    oDrawer.m_aiClientOrigin[0] = 105;
    oDrawer.m_aiClientOrigin[1] = 55;
    a_rBoard.Draw(oDrawer);
    return oDrawer.m_vLog;
}

// Just the address matters: it stands in for a texture handle and the value is not read.
int s_iDynamic = 0;
void* DynamicTexture()
{
    return &s_iDynamic;
}

// Counts its living instances through a reference, so the counter must outlive the drawing.
struct oSCountedDrawing : oIUIGraphDrawing
{
    explicit oSCountedDrawing(int& a_riAlive) : m_riAlive(a_riAlive) { ++m_riAlive; }
    ~oSCountedDrawing() override { --m_riAlive; }
    int& m_riAlive;
};

bool DynamicTextureSize(const void*, int32_t& a_riWidth, int32_t& a_riHeight)
{
    a_riWidth = a_riHeight = 64;
    return true;
}
} // namespace

// Feeds a list of values to a new curve per case and compares the raw ring, in storage order and
// not in order of age.
TEST(oCUI2DBoard, CurvesKeepTheirLatestSamplesInARingOfDifferencesOrValues)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bDelta;
        uint32_t m_uLength;
        std::vector<int32_t> m_vValues;
        std::vector<int32_t> m_vSamples;
    };
    // With length 3, the values 4, 5, 6 fill the ring, then 7 overwrites slot 0 and 8 slot 1,
    // leaving 7, 8, 6. As differences, 4, 6, 6, 1 give 4 - 0, 6 - 4, 6 - 6 and 1 - 6. INT32_MAX -
    // INT32_MIN does not fit 32 bits, so the expected sample is held at INT32_MAX; wrapping would
    // give -1.
    const oSCase aCases[] = {
        {"values", false, 3, {4, 5, 6}, {4, 5, 6}},
        {"values wrap round", false, 3, {4, 5, 6, 7, 8}, {7, 8, 6}},
        {"differences, the first to 0", true, 5, {4, 6, 6, 1}, {4, 2, 0, -5}},
        {"a constant input is flat after the first", true, 4, {9, 9, 9, 9}, {9, 0, 0, 0}},
        {"differences do not overflow", true, 4, {INT32_MIN, INT32_MAX}, {INT32_MIN, INT32_MAX}},
        {"a length of 0 keeps one", false, 0, {1, 2, 3}, {3}},
    };
    for (const oSCase& rCase : aCases)
    {
        oCUI2DBoard oBoard;
        oSUI2DBoardCurve& rCurve = oBoard.AddCurve(oCColor(0.0f, 1.0f, 0.0f, 1.0f), rCase.m_bDelta, rCase.m_uLength);
        for (int32_t iValue : rCase.m_vValues)
            rCurve.AddSample(iValue);
        std::vector<int32_t> vSamples(rCurve.m_vSamples.begin(), rCurve.m_vSamples.end());
        EXPECT_EQ(vSamples, rCase.m_vSamples) << rCase.m_pName;
        // The count goes on past the ring's length: 5 in the wrapping case, though 3 samples are
        // held.
        EXPECT_EQ(rCurve.m_uSamplesWritten, rCase.m_vValues.size()) << rCase.m_pName;
        // The raw input is remembered, not the stored difference, and also for curves that store
        // plain values.
        EXPECT_EQ(rCurve.m_iPreviousValue, rCase.m_vValues.back()) << rCase.m_pName;
    }
    oCUI2DBoard oBoard;
    const oSUI2DBoardCurve& rDefault = oBoard.AddCurve(oCColor(1.0f, 1.0f, 1.0f, 1.0f), true, 50);
    EXPECT_TRUE(rDefault.m_vSamples.IsEmpty());
    EXPECT_EQ(oBoard.GetClassId(), 5757u);
}

TEST(oCUI2DBoard, DrawsEachCurveFromItsOldestSampleAcrossTheClientWidth)
{
    oCUI2DBoard oBoard;
    oBoard.SetSize(110, 60); // client 100 wide
    // Nothing for a curve of fewer than two samples.
    oSUI2DBoardCurve& rEmpty = oBoard.AddCurve(oCColor(1.0f, 0.25f, 1.0f, 1.0f), false, 4);
    EXPECT_TRUE(DrawBoard(oBoard).empty());
    rEmpty.AddSample(3);
    EXPECT_TRUE(DrawBoard(oBoard).empty());
    // Steps of 100 / 3 pixels (integer division of j w by h).
    oBoard.m_vCurves.Clear();
    oSUI2DBoardCurve& rCurve = oBoard.AddCurve(oCColor(1.0f, 0.5f, 1.0f, 1.0f), false, 3);
    for (int32_t iValue : {10, 20, 30, 40})
        rCurve.AddSample(iValue); // the ring: 40, 20, 30, oldest at 1
    // Oldest first the samples are 20, 30, 40. Their x offsets are 0, 100 / 3 = 33 and 200 / 3 =
    // 66, and y grows downwards with the value: 75, 85, 95 from the client top of 55. Three points
    // make two segments.
    const std::vector<std::string> vDrawn = {"105,75-138,85 w1 g0.5", "138,85-171,95 w1 g0.5"};
    EXPECT_EQ(DrawBoard(oBoard), vDrawn);
    // History 50, 60 samples: the plot starts at the 11th.
    oBoard.m_vCurves.Clear();
    oSUI2DBoardCurve& rLong = oBoard.AddCurve(oCColor(1.0f, 1.0f, 1.0f, 1.0f), false, 50);
    for (int32_t i = 1; i <= 60; ++i)
        rLong.AddSample(i);
    const std::vector<std::string> vLong = DrawBoard(oBoard);
    // Fifty points make 49 segments, 100 / 50 = 2 pixels apart. The first joins samples 11 and 12
    // (y 55 + 11 = 66), the last 59 and 60 at x 105 + 48 x 2 = 201. The assertion stops the test
    // before front and back could be called on an empty vector.
    ASSERT_EQ(vLong.size(), 49u);
    EXPECT_EQ(vLong.front(), "105,66-107,67 w1 g1");
    EXPECT_EQ(vLong.back(), "201,114-203,115 w1 g1");
    // A length of 0 plots like a length of 1: one sample, nothing drawn.
    oBoard.m_vCurves.Clear();
    oSUI2DBoardCurve& rNone = oBoard.AddCurve(oCColor(1.0f, 1.0f, 1.0f, 1.0f), false, 0);
    rNone.AddSample(1);
    rNone.AddSample(2);
    EXPECT_TRUE(DrawBoard(oBoard).empty());
}

// Draws one graph first without and then with a drawing object, and watches both the texture log
// and the changed flag.
TEST(oCUIGraph, ShowsTheSharedDynamicTextureOnlyWhileItHasADrawing)
{
    oSUIWindowResourceCalls oCalls;
    oCalls.m_pfnGetDynamicTexture = &DynamicTexture;
    oCalls.m_pfnGetTextureSize = &DynamicTextureSize;
    oSetUIWindowResourceCalls(&oCalls);
    // Declared outside the block because the drawing's destructor still writes to it when the
    // graph ends.
    int iAlive = 0;
    {
        oCUIGraph oGraph;
        EXPECT_EQ(oGraph.GetTexture(), &s_iDynamic);
        EXPECT_STREQ(oGraph.GetMetaClass()->GetNameText(), "oCUIGraph");
        oCBoardDrawer oDrawer;
        oGraph.m_bChanged = true;
        oGraph.Draw(oDrawer);
        EXPECT_TRUE(oDrawer.m_vTextures.empty()) << "no drawing object";
        // A draw that shows nothing must leave the flag set, so that the change is still pending
        // once a drawing arrives.
        EXPECT_TRUE(oGraph.m_bChanged);
        // The graph owns the drawing from here on; the test must not delete it.
        oGraph.m_pDrawing.reset(new oSCountedDrawing(iAlive));
        oGraph.Draw(oDrawer);
        // Exactly one entry, since the same drawer also saw the earlier draw, which added none.
        EXPECT_EQ(oDrawer.m_vTextures, std::vector<void*>{&s_iDynamic});
        EXPECT_FALSE(oGraph.m_bChanged);
        EXPECT_EQ(iAlive, 1);
    }
    EXPECT_EQ(iAlive, 0) << "the graph deletes its drawing";
    // The calls are global, so they are cleared for later tests; a graph made without them has no
    // texture.
    oSetUIWindowResourceCalls(nullptr);
    oCUIGraph oWithout;
    EXPECT_EQ(oWithout.GetTexture(), nullptr);
}
