/*
 * Draws a colour as a swatch that also shows brightness above 1, transparency and an inactive
 * window. SplitHdr separates a colour into a displayable part and a multiplier, and DrawSwatch
 * turns both into fills and outlines. Both are static, so other windows can use them with a colour
 * of their own.
 */
#include "Engine/UiToolkit/oCUIColorZoneWindow.h"

#include "Engine/UiToolkit/oIUIDrawer.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCUIColorZoneWindow, oCUIColorZoneWindow::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
// Holds a 64-bit sum at the nearest int32_t limit, so an edge far off the screen does not wrap to
// the other side.
int32_t ColorZoneClamp(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : static_cast<int32_t>(a_iValue);
}

void ColorZoneOutline(oIUIDrawer& a_rDrawer, int32_t a_iX, int32_t a_iY, int32_t a_iW, int32_t a_iH,
                      const oCColor& a_rColor)
{
    const int32_t iRight = ColorZoneClamp(int64_t(a_iX) + a_iW), iBottom = ColorZoneClamp(int64_t(a_iY) + a_iH);
    a_rDrawer.DrawLineSegment(a_iX, a_iY, iRight, a_iY, 1.0f, a_rColor);
    a_rDrawer.DrawLineSegment(iRight, a_iY, iRight, iBottom, 1.0f, a_rColor);
    a_rDrawer.DrawLineSegment(iRight, iBottom, a_iX, iBottom, 1.0f, a_rColor);
    a_rDrawer.DrawLineSegment(a_iX, iBottom, a_iX, a_iY, 1.0f, a_rColor);
}
} // namespace

oCUIColorZoneWindow::oCUIColorZoneWindow()
{
    for (int32_t& riSpacing : m_aiSpacings)
        riSpacing = 0;
    m_uFlags &= ~FlagClipChildren;
}

float oCUIColorZoneWindow::SplitHdr(const oCColor& a_rColor, oCColor& a_rOut)
{
    // Alpha takes no part in the maximum: (4, 2, 1, 0.5) gives (1, 0.5, 0.25, 0.5) and the
    // multiplier 4. Dividing only above 1 also rules out a division by 0.
    const float fMax = std::max(a_rColor.m_fR, std::max(a_rColor.m_fG, a_rColor.m_fB));
    if (fMax > 1.0f)
    {
        a_rOut = oCColor(a_rColor.m_fR / fMax, a_rColor.m_fG / fMax, a_rColor.m_fB / fMax, a_rColor.m_fA);
        return fMax;
    }
    a_rOut = a_rColor;
    return 1.0f;
}

void oCUIColorZoneWindow::DrawSwatch(const oCUIWindow& a_rWindow, const oCColor& a_rColor, oIUIDrawer& a_rDrawer)
{
    oCColor oShown;
    const float fMultiplier = SplitHdr(a_rColor, oShown);
    const int32_t iX = a_rDrawer.m_aiClientOrigin[0], iY = a_rDrawer.m_aiClientOrigin[1];
    const int32_t iW = a_rWindow.GetInnerWidth(), iH = a_rWindow.GetInnerHeight();
    const oCColor oBlack(0.0f, 0.0f, 0.0f, 1.0f), oWhite(1.0f, 1.0f, 1.0f, 1.0f);
    if (oShown.m_fA < 1.0f)
    {
        a_rDrawer.FillRectangle(iX, iY, iW, iH, oWhite);
        const int32_t iHalfW = iW / 2, iHalfH = iH / 2;
        a_rDrawer.FillRectangle(iX, iY, iHalfW, iHalfH, oBlack);
        // The lower right cell takes the odd pixel: a width of 15 splits into 7 and 8, so the
        // checker reaches the edge.
        a_rDrawer.FillRectangle(ColorZoneClamp(int64_t(iX) + iHalfW), ColorZoneClamp(int64_t(iY) + iHalfH),
                                iW - iHalfW, iH - iHalfH, oBlack);
    }
    // Drawn after the checker, so that a translucent colour lets it show through.
    a_rDrawer.FillRectangle(iX, iY, iW, iH, oShown);
    const bool bActive = a_rWindow.IsEnabled() && !a_rWindow.m_bBlocked;
    const oCColor oGrey(0.5f, 0.5f, 0.5f, 1.0f);
    ColorZoneOutline(a_rDrawer, iX, iY, iW, iH, bActive ? oBlack : oGrey);
    // A white inner outline marks a colour above 1. An inactive window gets a grey one whatever
    // its colour, so its brightness is not marked. The lower limit of 0 keeps a swatch narrower
    // than 2 pixels from getting a negative size.
    if (!bActive || fMultiplier > 1.0f)
        ColorZoneOutline(a_rDrawer, ColorZoneClamp(int64_t(iX) + 1), ColorZoneClamp(int64_t(iY) + 1),
                         std::max(iW - 2, 0), std::max(iH - 2, 0), bActive ? oWhite : oGrey);
}

void oCUIColorZoneWindow::Draw(oIUIDrawer& a_rDrawer)
{
    DrawSwatch(*this, m_oColor, a_rDrawer);
}
