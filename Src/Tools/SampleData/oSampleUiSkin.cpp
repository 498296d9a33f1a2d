/*
 * Paints small RGBA8 pictures pixel by pixel into memory and returns them by value, with no file
 * access. Each starts as a fully transparent image, over which filled and framed rectangles or,
 * for the icons, a test for each pixel write opaque or half-clear colours. Pixels lie row by row
 * from the top, four bytes each, without padding between rows.
 */
#include "oSampleUiSkin.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
struct oSSkinColour
{
    // In the order of the pixel's bytes, red, green, blue, alpha, since it is copied into the
    // image as it stands.
    std::uint8_t m_au[4];
};

// Cuts the rectangle off at the right and bottom edges of the image. Pixels are replaced, not
// blended, alpha included.
void FillRect(oSCookImage& a_rImage, std::uint32_t a_uX, std::uint32_t a_uY, std::uint32_t a_uWidth,
              std::uint32_t a_uHeight, const oSSkinColour& a_rColour)
{
    for (std::uint32_t uY = a_uY; uY < a_uY + a_uHeight && uY < a_rImage.m_uHeight; ++uY)
        for (std::uint32_t uX = a_uX; uX < a_uX + a_uWidth && uX < a_rImage.m_uWidth; ++uX)
            std::memcpy(&a_rImage.m_vPixels[(std::size_t(uY) * a_rImage.m_uWidth + uX) * 4], a_rColour.m_au,
                        4);
}

// A box of the border colour with the fill inside, a_uBorder pixels in.
void FillFramedRect(oSCookImage& a_rImage, std::uint32_t a_uX, std::uint32_t a_uY, std::uint32_t a_uWidth,
                    std::uint32_t a_uHeight, std::uint32_t a_uBorder, const oSSkinColour& a_rBorder,
                    const oSSkinColour& a_rFill)
{
    FillRect(a_rImage, a_uX, a_uY, a_uWidth, a_uHeight, a_rBorder);
    // Both sizes must be at least twice the border, because the subtraction is unsigned. A skin
    // frame of 196 x 43 with border 2 gets a fill of 192 x 39.
    FillRect(a_rImage, a_uX + a_uBorder, a_uY + a_uBorder, a_uWidth - 2 * a_uBorder,
             a_uHeight - 2 * a_uBorder, a_rFill);
}

oSCookImage BlankImage(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    oSCookImage oImage;
    oImage.m_uWidth = a_uWidth;
    oImage.m_uHeight = a_uHeight;
    oImage.m_vPixels.assign(std::size_t(a_uWidth) * a_uHeight * 4, 0);
    return oImage;
}
} // namespace

oSCookImage oSampleUiSkinImage()
{
    // Seven frames of 43 rows end at 301, and the 25 rows of check box cells below bring the
    // height to 326.
    oSCookImage oSkin = BlankImage(196, 326);
    // Border and fill of the seven frames, top to bottom.
    static constexpr oSSkinColour s_aFrames[7][2] = {
        {{{0, 0, 0, 0}}, {{0, 0, 0, 0}}},
        {{{100, 106, 120, 255}}, {{52, 58, 70, 235}}},
        {{{110, 116, 130, 255}}, {{64, 70, 84, 235}}},
        {{{150, 170, 210, 255}}, {{96, 120, 168, 255}}},
        {{{120, 134, 160, 255}}, {{70, 82, 110, 255}}},
        {{{90, 140, 220, 255}}, {{250, 250, 250, 255}}},
        {{{140, 140, 140, 255}}, {{235, 235, 235, 255}}},
    };
    for (std::uint32_t uFrame = 0; uFrame < 7; ++uFrame)
        FillFramedRect(oSkin, 0, uFrame * 43, 196, 43, 2, s_aFrames[uFrame][0], s_aFrames[uFrame][1]);
    const oSSkinColour oBoxBorder{{110, 110, 110, 255}}, oBoxFill{{240, 240, 240, 255}},
        oMark{{30, 30, 30, 255}};
    FillFramedRect(oSkin, 0, 301, 25, 25, 2, oBoxBorder, oBoxFill);
    FillFramedRect(oSkin, 25, 301, 25, 25, 2, oBoxBorder, oBoxFill);
    // The 11-pixel mark in a cell of 25 leaves 7 pixels on each side, so it covers x 32 to 42 and
    // y 308 to 318.
    FillRect(oSkin, 25 + 7, 301 + 7, 11, 11, oMark);
    return oSkin;
}

oSCookImage oSampleSliderBackgroundImage()
{
    oSCookImage oImage = BlankImage(16, 16);
    FillFramedRect(oImage, 0, 0, 16, 16, 1, oSSkinColour{{64, 64, 64, 255}},
                   oSSkinColour{{128, 128, 128, 255}});
    return oImage;
}

oSCookImage oSampleEditorIconImage(const char* a_pName)
{
    // The kind is the name's index in oSampleEditorIconNames, and the switch below relies on that
    // order. The name must not be null, as strcmp reads it.
    int iKind = -1;
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(a_pName, oSampleEditorIconNames[i]) == 0)
            iKind = i;
    if (iKind < 0)
        return oSCookImage();
    oSCookImage oIcon = BlankImage(16, 16);
    const oSSkinColour oWhite{{255, 255, 255, 255}};
    for (std::uint32_t uY = 0; uY < 16; ++uY)
        for (std::uint32_t uX = 0; uX < 16; ++uX)
        {
            // Signed, so that the differences below can go negative before std::abs.
            const int iX = int(uX), iY = int(uY);
            bool bSet = false;
            switch (iKind)
            {
            case 0:
                bSet = true;
                break;
            // Apex at (11, 8), base on x = 5 from y 2 to 14.
            case 1:
                // At x = 5 the distance from row 8 may be up to 6, giving y 2 to 14; at x = 11
                // only y = 8 is left.
                bSet = iX >= 5 && iX <= 11 && std::abs(iY - 8) <= 11 - iX;
                break;
            // Apex at (8, 11), base on y = 5 from x 2 to 14.
            case 2:
                bSet = iY >= 5 && iY <= 11 && std::abs(iX - 8) <= 11 - iY;
                break;
            // Two diagonals, 2 pixels thick, 3 pixels in from the sides.
            default:
                // The second diagonal uses 15 because x and its mirror 15 - x add up to it. In
                // column 3 this sets y 3 and 4 for one stroke and 11 and 12 for the other.
                bSet = iX >= 3 && iX <= 12 && iY >= 3 && iY <= 12 &&
                       (std::abs(iX - iY) <= 1 || std::abs(iX + iY - 15) <= 1);
                break;
            }
            if (bSet)
                std::memcpy(&oIcon.m_vPixels[(uY * 16 + uX) * 4], oWhite.m_au, 4);
        }
    return oIcon;
}
