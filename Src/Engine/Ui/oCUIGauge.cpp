/*
 * Draws a horizontal or vertical bar from up to three textured layers. Draw finds the client
 * rectangle and effective alpha, DrawBar puts the layers in order, and DrawFraction turns a value
 * into a rectangle through GetFilledPart. It then either squeezes the picture into that rectangle
 * or cuts it with a temporary clip. GetClientRect and DrawBar are protected, so a derived gauge
 * can reuse them and draw more over the same rectangle.
 */
#include "Engine/Ui/oCUIGauge.h"

#include <algorithm>
#include <cmath>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCUIGauge, oCUIGauge::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
// Lengths past the 32-bit range stop at its end.
int32_t GaugeClamp(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}

// trunc(length x f) for f in (0, 1].
int32_t GaugeSpan(int32_t a_iLength, float a_fFraction)
{
    // Relies on the caller having limited the fraction. Partial pixels are dropped: a length of
    // 101 at 0.5 gives 50.
    return int32_t(std::trunc(double(float(a_iLength) * a_fFraction)));
}
} // namespace

oCUIGauge::oCUIGauge()
{
    m_aiSpacings[SideLeft] = m_aiSpacings[SideTop] = m_aiSpacings[SideRight] = m_aiSpacings[SideBottom] = 0;
}

void oCUIGauge::SetPicture(uint32_t a_uIndex, void* a_pTexture)
{
    if (a_uIndex < kuPictures)
        m_apPictures[a_uIndex] = a_pTexture;
}

void oCUIGauge::SetPictureColor(uint32_t a_uIndex, const oCColor& a_rColor)
{
    if (a_uIndex < kuPictures)
        m_aoColors[a_uIndex] = a_rColor;
}

void oCUIGauge::GetFilledPart(const int32_t a_aiClient[4], int32_t a_iDirection, float a_fFraction,
                              int32_t a_aiOut[4])
{
    // The whole rectangle is copied first, so each direction below changes only the axis it fills.
    std::memcpy(a_aiOut, a_aiClient, 4 * sizeof(int32_t));
    const float fFraction = a_fFraction > 1.0f ? 1.0f : a_fFraction;
    // The negated comparison also catches not-a-number, which passes the limit above unchanged.
    if (!(fFraction > 0.0f))
    {
        a_aiOut[2] = a_aiOut[3] = 0;
        return;
    }
    const int32_t iX = a_aiClient[0], iY = a_aiClient[1], iW = a_aiClient[2], iH = a_aiClient[3];
    switch (a_iDirection)
    {
    case DirectionRightToLeft:
        a_aiOut[2] = GaugeSpan(iW, fFraction);
        // Uses the truncated width, so the right edge stays fixed: x = 10, width 200 and fraction
        // 0.25 give width 50 at x = 160. The bottom-up case does the same with the height.
        a_aiOut[0] = GaugeClamp(int64_t(iX) + iW - a_aiOut[2]);
        break;
    case DirectionTopToBottom:
        a_aiOut[3] = GaugeSpan(iH, fFraction);
        break;
    case DirectionBottomToTop:
        a_aiOut[3] = GaugeSpan(iH, fFraction);
        a_aiOut[1] = GaugeClamp(int64_t(iY) + iH - a_aiOut[3]);
        break;
    default:
        a_aiOut[2] = GaugeSpan(iW, fFraction);
        break;
    }
}

// Meaningful only during drawing, because the position comes from the drawer's current state.
void oCUIGauge::GetClientRect(const oIUIDrawer& a_rDrawer, int32_t a_aiOut[4]) const
{
    a_aiOut[0] = a_rDrawer.m_aiClientOrigin[0];
    a_aiOut[1] = a_rDrawer.m_aiClientOrigin[1];
    a_aiOut[2] = GetInnerWidth();
    a_aiOut[3] = GetInnerHeight();
}

// The picture index must be below kuPictures, as it goes straight into both arrays.
void oCUIGauge::DrawFraction(oIUIDrawer& a_rDrawer, const int32_t a_aiClient[4], uint32_t a_uPicture,
                             float a_fFraction, float a_fAlpha)
{
    void* pTexture = m_apPictures[a_uPicture];
    if (!pTexture)
        return;
    const oCColor& rColor = m_aoColors[a_uPicture];
    const oCColor cTint(rColor.m_fR, rColor.m_fG, rColor.m_fB, a_fAlpha);
    int32_t aiPart[4];
    GetFilledPart(a_aiClient, m_iDirection, a_fFraction, aiPart);
    if (aiPart[2] <= 0 || aiPart[3] <= 0)
        return;
    if (!m_bClipFill)
    {
        a_rDrawer.DrawTexture(pTexture, aiPart[0], aiPart[1], aiPart[2], aiPart[3], cTint);
        return;
    }
    // The filled part cuts the clip the tree gave; the picture keeps the
    // scale of the whole client area.
    int32_t aiSaved[4];
    std::memcpy(aiSaved, a_rDrawer.m_aiClipRect, sizeof(aiSaved));
    // Intersects the two rectangles by their edges, in 64 bits because position plus size can pass
    // the 32-bit range. A clip from 0 to 100 and a filled part from 60 to 160 leave 60 to 100.
    const int64_t iLeft = std::max<int64_t>(aiSaved[0], aiPart[0]);
    const int64_t iTop = std::max<int64_t>(aiSaved[1], aiPart[1]);
    const int64_t iRight = std::min<int64_t>(int64_t(aiSaved[0]) + aiSaved[2], int64_t(aiPart[0]) + aiPart[2]);
    const int64_t iBottom = std::min<int64_t>(int64_t(aiSaved[1]) + aiSaved[3], int64_t(aiPart[1]) + aiPart[3]);
    // Leaving here needs no restore, since the drawer's clip has not been touched yet.
    if (iRight <= iLeft || iBottom <= iTop)
        return;
    a_rDrawer.m_aiClipRect[0] = int32_t(iLeft);
    a_rDrawer.m_aiClipRect[1] = int32_t(iTop);
    a_rDrawer.m_aiClipRect[2] = GaugeClamp(iRight - iLeft);
    a_rDrawer.m_aiClipRect[3] = GaugeClamp(iBottom - iTop);
    a_rDrawer.ApplyClip();
    a_rDrawer.DrawTexture(pTexture, a_aiClient[0], a_aiClient[1], a_aiClient[2], a_aiClient[3], cTint);
    // The saved clip has to be put back and applied again, or whatever is drawn next would be cut
    // to the filled part.
    std::memcpy(a_rDrawer.m_aiClipRect, aiSaved, sizeof(aiSaved));
    a_rDrawer.ApplyClip();
}

void oCUIGauge::DrawBar(oIUIDrawer& a_rDrawer, const int32_t a_aiClient[4], float a_fAlpha)
{
    if (void* pBackground = m_apPictures[PictureBackground])
    {
        const oCColor& rColor = m_aoColors[PictureBackground];
        a_rDrawer.DrawTexture(pBackground, a_aiClient[0], a_aiClient[1], a_aiClient[2], a_aiClient[3],
                              oCColor(rColor.m_fR, rColor.m_fG, rColor.m_fB, a_fAlpha));
    }
    // Drawn before the main fill, which then covers the shared part: with 0.4 and 0.7 the trailing
    // fill shows from 0.4 to 0.7.
    if (m_fSecondValue > 0.0f && m_fSecondValue > m_fValue)
        DrawFraction(a_rDrawer, a_aiClient, PictureSecondFill, m_fSecondValue, a_fAlpha);
    if (m_fValue > 0.0f)
        DrawFraction(a_rDrawer, a_aiClient, PictureFill, m_fValue, a_fAlpha);
}

void oCUIGauge::Draw(oIUIDrawer& a_rDrawer)
{
    int32_t aiClient[4];
    GetClientRect(a_rDrawer, aiClient);
    DrawBar(a_rDrawer, aiClient, GetEffectiveAlpha());
}
