#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oCUIDesktop.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
int s_iFrame = 0;
// A 30 by 30 frame texture.
bool FrameSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    if (a_pTexture != &s_iFrame)
        return false;
    a_riWidth = 30;
    a_riHeight = 30;
    return true;
}

class oCSliceDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return m_fScale; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void*, const float a_afCorners[8], int32_t a_iX, int32_t a_iY, int32_t a_iWidth,
                            int32_t a_iHeight, const oCColor& a_rColor) override
    {
        char acLine[160];
        std::snprintf(acLine, sizeof(acLine), "%g,%g-%g,%g at %d,%d %dx%d", a_afCorners[0] * 30.0f,
                      a_afCorners[1] * 30.0f, a_afCorners[4] * 30.0f, a_afCorners[5] * 30.0f, a_iX, a_iY,
                      a_iWidth, a_iHeight);
        m_vLog.push_back(acLine);
        m_fAlpha = a_rColor.m_fA;
    }
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
    std::vector<std::string> m_vLog;
    float m_fScale = 1.0f;
    float m_fAlpha = -1.0f;
};

struct oSSliceFixture
{
    oSSliceFixture()
    {
        oSUIWindowResourceCalls oCalls;
        oCalls.m_pfnGetTextureSize = &FrameSize;
        oSetUIWindowResourceCalls(&oCalls);
        m_oDesktop.SetSize(400, 300);
        m_pPicture = m_oDesktop.CreateChild<oCUISplitPicture>();
        m_pPicture->m_pTexture = &s_iFrame;
        m_pPicture->m_iInnerLeft = m_pPicture->m_iInnerTop = 10;
        m_pPicture->m_iInnerRight = m_pPicture->m_iInnerBottom = 20;
        m_pPicture->m_iBorderWidth = m_pPicture->m_iBorderHeight = 20;
        m_pPicture->SetPosition(0, 0);
    }
    ~oSSliceFixture() { oSetUIWindowResourceCalls(nullptr); }
    std::vector<std::string> Draw(float a_fScale = 1.0f)
    {
        oCSliceDrawer oDrawer;
        oDrawer.m_fScale = a_fScale;
        oDrawer.m_aiClipRect[2] = 400;
        oDrawer.m_aiClipRect[3] = 300;
        m_pPicture->Render(oDrawer);
        m_fAlpha = oDrawer.m_fAlpha;
        return oDrawer.m_vLog;
    }
    oCUIDesktop m_oDesktop;
    oCUISplitPicture* m_pPicture = nullptr;
    float m_fAlpha = 0.0f;
};
} // namespace

TEST(oCUISplitPicture, DrawsCornersOnceAndEdgesAndCentreInTheirTiles)
{
    oSSliceFixture oFixture;
    // Slices of the same proportions on screen as in the texture: one tile.
    oFixture.m_pPicture->SetSize(60, 60);
    oFixture.m_pPicture->SetAlpha(0.5f);
    EXPECT_EQ(oFixture.Draw(),
              (std::vector<std::string>{
                  "0,0-10,10 at 0,0 20x20", "10,0-20,10 at 20,0 20x20", "20,0-30,10 at 40,0 20x20",
                  "0,10-10,20 at 0,20 20x20", "10,10-20,20 at 20,20 20x20", "20,10-30,20 at 40,20 20x20",
                  "0,20-10,30 at 0,40 20x20", "10,20-20,30 at 20,40 20x20", "20,20-30,30 at 40,40 20x20"}));
    EXPECT_EQ(oFixture.m_fAlpha, 0.5f);

    // Three times as wide inside: three tiles across for the top, bottom and
    // centre, the left and right edges once.
    oFixture.m_pPicture->SetSize(100, 60);
    const std::vector<std::string> vWide = oFixture.Draw();
    ASSERT_EQ(vWide.size(), 15u);
    EXPECT_EQ(vWide[1], "10,0-20,10 at 20,0 20x20");
    EXPECT_EQ(vWide[3], "10,0-20,10 at 60,0 20x20");
    EXPECT_EQ(vWide[4], "20,0-30,10 at 80,0 20x20");

    // Stored counts stand: two down, one across.
    oFixture.m_pPicture->m_uTilesAcross = 1;
    oFixture.m_pPicture->m_uTilesDown = 2;
    const std::vector<std::string> vStored = oFixture.Draw();
    ASSERT_EQ(vStored.size(), 4u + 2u + 2u * 2u + 2u);
    EXPECT_EQ(vStored[3], "0,10-10,20 at 0,20 20x10");

    // The borders are screen pixels: at scale 2 they take 10 unscaled ones.
    oFixture.m_pPicture->m_uTilesAcross = oFixture.m_pPicture->m_uTilesDown = 1;
    oFixture.m_pPicture->SetSize(60, 60);
    EXPECT_EQ(oFixture.Draw(2.0f)[0], "0,0-10,10 at 0,0 10x10");
}

TEST(oCUISplitPicture, AHugePictureDrawsOnlyTheTilesThatReachIntoTheClip)
{
    // Two billion pixels wide, 20-pixel tiles: a hundred million across, of
    // which about twenty reach into the 400-pixel clip in each tiled row.
    oSSliceFixture oFixture;
    oFixture.m_pPicture->SetSize(2000000000, 60);
    const std::vector<std::string> vDrawn = oFixture.Draw();
    EXPECT_LT(vDrawn.size(), 100u);
    ASSERT_GE(vDrawn.size(), 3u);
    EXPECT_EQ(vDrawn[0], "0,0-10,10 at 0,0 20x20");
    EXPECT_EQ(vDrawn[1], "10,0-20,10 at 20,0 20x20");
    EXPECT_EQ(vDrawn[2], "10,0-20,10 at 40,0 20x20");
}

TEST(oCUISplitPicture, AutomaticTileCountsKeepTheSlicesProportions)
{
    struct oSCase
    {
        uint32_t m_uStored;
        int64_t m_iScreenInner, m_iScreenBorder, m_iSourceInner, m_iSourceSlice;
        uint32_t m_uCount;
    };
    static const oSCase s_aCases[] = {
        {0, 60, 20, 10, 10, 3},            // three times the source proportion
        {0, 50, 20, 10, 10, 2},            // 2.5 rounds down
        {0, 70, 20, 10, 10, 3},            // 3.5: halves go down
        {0, 10, 20, 10, 10, 1},            // below one: one
        {0, 60, 0, 10, 10, 1},             // no border on screen
        {0, 60, 20, 0, 10, 1},             // no source inner
        {0, 60, 20, 10, 0, 1},             // no source slice
        {7, 60, 20, 10, 10, 7},            // a stored count stands
        {4000000000u, 60, 20, 10, 10, 60}, // but never more than the inner pixels
        {5, 0, 20, 10, 10, 1},             // an empty inner still one
    };
    for (const oSCase& rCase : s_aCases)
        EXPECT_EQ(oCUISplitPicture::GetTileCount(rCase.m_uStored, rCase.m_iScreenInner, rCase.m_iScreenBorder,
                                                 rCase.m_iSourceInner, rCase.m_iSourceSlice),
                  rCase.m_uCount)
            << rCase.m_uStored << " " << rCase.m_iScreenInner;
}

TEST(oCUISplitPicture, DrawsNothingWithoutATextureThatHasASize)
{
    oSSliceFixture oFixture;
    oFixture.m_pPicture->SetSize(60, 60);
    oFixture.m_pPicture->m_pTexture = nullptr;
    EXPECT_TRUE(oFixture.Draw().empty());
    oFixture.m_pPicture->m_pTexture = &oFixture; // not loaded: no size
    EXPECT_TRUE(oFixture.Draw().empty());
}
