/*
 * Checks the generated sample pictures pixel by pixel: the skin sheet, the slider background and
 * the editor icons. Pixels are compared as whole 32-bit values, with the top byte read as opacity.
 * The check-box test also feeds the sheet to the toolkit through callbacks that read one shared
 * pointer, so that pointer has to be set before a check box is built.
 */
#include "oSampleUiSkin.h"

#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oCUIPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
// Rows are packed without padding, four bytes a pixel: in the 196-wide skin, (60, 310) starts at
// byte (310 * 196 + 60) * 4 = 243280. Coordinates are not range-checked, so callers must stay
// inside the image.
std::uint32_t Texel(const oSCookImage& a_rImage, std::uint32_t a_uX, std::uint32_t a_uY)
{
    std::uint32_t u = 0;
    std::memcpy(&u, &a_rImage.m_vPixels[(std::size_t(a_uY) * a_rImage.m_uWidth + a_uX) * 4], 4);
    return u;
}

oSCookImage* s_pSkin = nullptr;
bool SkinSize(const void*, int32_t& a_riWidth, int32_t& a_riHeight)
{
    a_riWidth = int32_t(s_pSkin->m_uWidth);
    a_riHeight = int32_t(s_pSkin->m_uHeight);
    return true;
}
void* SkinHandle()
{
    return s_pSkin;
}
} // namespace

TEST(oSampleUiSkin, SevenFramesOf43PixelsAboveTheCheckBoxCells)
{
    oSCookImage oSkin = oSampleUiSkinImage();
    ASSERT_EQ(oSkin.m_uWidth, 196u);
    ASSERT_EQ(oSkin.m_uHeight, 326u);
    // The size assertions end the test early, before a wrong-sized image could be indexed out of
    // bounds.
    ASSERT_EQ(oSkin.m_vPixels.size(), 196u * 326u * 4u);
    // Frame 0, every plain window's, shows nothing (the letterbox bars of the
    // game's desktop are plain windows over the scene).
    for (std::uint32_t uY = 0; uY < 43; uY += 6)
        for (std::uint32_t uX = 0; uX < 196; uX += 5)
            EXPECT_EQ(Texel(oSkin, uX, uY) >> 24, 0u) << uX << "," << uY;
    for (std::uint32_t uFrame = 1; uFrame < 7; ++uFrame)
    {
        // Frame 1 starts at row 43 and frame 6 ends at row 300, so the check-box cells begin at
        // row 301.
        const std::uint32_t uTop = uFrame * 43;
        // Each frame is a nine-patch: a border along its edges (inside the
        // drawer's 6-pixel slices) and one fill inside; neighbours differ.
        const std::uint32_t uBorder = Texel(oSkin, 0, uTop), uFill = Texel(oSkin, 98, uTop + 21);
        EXPECT_NE(uBorder, uFill) << uFrame;
        EXPECT_EQ(Texel(oSkin, 195, uTop + 42), uBorder) << uFrame;
        // With 6-pixel slices the inside spans columns 6 to 189 and rows 6 to 36; these two checks
        // take its opposite corners.
        EXPECT_EQ(Texel(oSkin, 6, uTop + 6), uFill) << uFrame;
        EXPECT_EQ(Texel(oSkin, 189, uTop + 36), uFill) << uFrame;
        EXPECT_NE(uFill >> 24, 0u) << "frames are seen";
        // 22 rows above the top is the middle of the previous frame: for frame 1, row 21 of frame
        // 0.
        EXPECT_NE(uFill, Texel(oSkin, 98, uTop - 22)) << uFrame;
    }
    // Past the check-box cells nothing shows.
    EXPECT_EQ(Texel(oSkin, 60, 310) >> 24, 0u);
    EXPECT_EQ(Texel(oSkin, 195, 325) >> 24, 0u);
}

TEST(oSampleUiSkin, TheCheckBoxShowsItsUncheckedAndCheckedCells)
{
    oSCookImage oSkin = oSampleUiSkinImage();
    s_pSkin = &oSkin;
    oSUIWindowResourceCalls oCalls;
    oCalls.m_pfnGetTextureSize = &SkinSize;
    oCalls.m_pfnGetSkinTexture = &SkinHandle;
    oSetUIWindowResourceCalls(&oCalls);
    std::uint32_t auCentre[2] = {};
    for (int32_t iState = 0; iState < 2; ++iState)
    {
        oCUICheckBox oBox;
        oBox.SetState(iState);
        // Corners are fractions of the texture size, x before y; entries 0 and 1 are the top left,
        // 4 and 5 the opposite corner. Multiplying by 196 and 326 gives pixels.
        const float* pCorners = oBox.GetBox()->m_afCorners;
        // The middle of the cell the box's corners name.
        const float fX = (pCorners[0] + pCorners[4]) * 0.5f * 196.0f,
                    fY = (pCorners[1] + pCorners[5]) * 0.5f * 326.0f;
        EXPECT_FLOAT_EQ((pCorners[4] - pCorners[0]) * 196.0f, 25.0f);
        EXPECT_FLOAT_EQ(pCorners[1] * 326.0f, 301.0f);
        auCentre[iState] = Texel(oSkin, std::uint32_t(fX), std::uint32_t(fY));
        // The cell's corner is its border in both states.
        EXPECT_EQ(Texel(oSkin, std::uint32_t(pCorners[0] * 196.0f), 301), Texel(oSkin, 0, 301)) << iState;
    }
    oSetUIWindowResourceCalls(nullptr);
    // Column 5, row 305 lies inside the border of the cell starting at row 301, away from its
    // centre.
    EXPECT_EQ(auCentre[0], Texel(oSkin, 5, 305)) << "unchecked: the box's fill";
    EXPECT_NE(auCentre[1], auCentre[0]) << "checked: the mark";
    EXPECT_EQ(auCentre[1] >> 24, 255u);
}

TEST(oSampleUiSkin, EditorPicturesAre16By16)
{
    const oSCookImage oSlider = oSampleSliderBackgroundImage();
    EXPECT_EQ(oSlider.m_uWidth, 16u);
    EXPECT_EQ(oSlider.m_uHeight, 16u);
    EXPECT_NE(Texel(oSlider, 0, 0), Texel(oSlider, 8, 8));
    for (const char* pName : oSampleEditorIconNames)
    {
        const oSCookImage oIcon = oSampleEditorIconImage(pName);
        ASSERT_EQ(oIcon.m_uWidth, 16u) << pName;
        ASSERT_EQ(oIcon.m_uHeight, 16u) << pName;
        // Counts the opaque white pixels, as each true comparison adds 1.
        std::uint32_t uShown = 0;
        for (std::uint32_t uY = 0; uY < 16; ++uY)
            for (std::uint32_t uX = 0; uX < 16; ++uX)
                uShown += Texel(oIcon, uX, uY) == 0xFFFFFFFFu;
        EXPECT_GT(uShown, 0u) << pName;
        // Each condition applies to one kind of icon: the white one must fill all 16 * 16 = 256
        // pixels, the others fewer than half.
        EXPECT_TRUE(std::strcmp(pName, "16-white.png") != 0 || uShown == 256u);
        EXPECT_TRUE(std::strcmp(pName, "16-white.png") == 0 || uShown < 128u) << pName;
    }
    // The right arrow points right: its column 11 holds only the apex.
    const oSCookImage oRight = oSampleEditorIconImage("16-arrow-right.png");
    EXPECT_EQ(Texel(oRight, 11, 8), 0xFFFFFFFFu);
    EXPECT_EQ(Texel(oRight, 11, 7), 0u);
    EXPECT_EQ(Texel(oRight, 5, 2), 0xFFFFFFFFu);
    // An unknown name yields an image of zero width.
    EXPECT_EQ(oSampleEditorIconImage("other.png").m_uWidth, 0u);
}
