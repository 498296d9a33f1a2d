/*
 * Maps a position from 0 to 1 to a thumb rectangle and maps mouse drags back to a position.
 * GetThumbRect is the shared geometry: DispatchMouse tests the mouse against it and Draw places
 * the thumb picture with it. A press on the thumb records the mouse point and the position, and
 * the following steps work from that record until the left button is released. Drags and ScrollBy
 * clamp the position before raising the command, while Setup and direct writes are stored as given
 * and clamped when the geometry is computed.
 */
#include "Engine/UiToolkit/oCUIScrollBar.h"

#include "Engine/UiToolkit/oCUISplitPicture.h"

#include <cmath>

namespace
{
// Written as a negated test so that a NaN gives 0 instead of passing through.
double ScrollBarUnit(float a_fValue)
{
    return !(a_fValue > 0.0f) ? 0.0 : a_fValue >= 1.0f ? 1.0 : double(a_fValue);
}

// A coordinate past the 32-bit range stops at its end.
int32_t ScrollBarCoordinate(int64_t a_iValue)
{
    return a_iValue < INT32_MIN ? INT32_MIN : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}

int32_t ScrollBarSpan(int64_t a_iValue)
{
    return a_iValue < 0 ? 0 : a_iValue > INT32_MAX ? INT32_MAX : int32_t(a_iValue);
}

void ScrollBarSetCapture(oCUIWindow* a_pWindow)
{
    const oSUIWindowInputState& rState = oGetUIWindowInputState();
    if (rState.m_ppCapture)
        *rState.m_ppCapture = a_pWindow;
}
} // namespace

oCUIScrollBar::oCUIScrollBar()
{
    m_aiSpacings[SideLeft] = m_aiSpacings[SideTop] = m_aiSpacings[SideRight] = m_aiSpacings[SideBottom] = 0;
}

int32_t oCUIScrollBar::GetTrackWidth() const
{
    // Subtracted in 64 bits, as extreme insets could overflow 32 bits before the clamp; insets
    // wider than the window leave a length of 0.
    return ScrollBarSpan(int64_t(m_iWidth) - m_aiSpacings[SideLeft] - m_aiSpacings[SideRight]);
}

int32_t oCUIScrollBar::GetTrackHeight() const
{
    return ScrollBarSpan(int64_t(m_iHeight) - m_aiSpacings[SideTop] - m_aiSpacings[SideBottom]);
}

void oCUIScrollBar::GetThumbRect(int32_t a_aiRect[4]) const
{
    const int32_t iWidth = GetTrackWidth(), iHeight = GetTrackHeight();
    const double fRatio = ScrollBarUnit(GetRatio());
    const double fPosition = ScrollBarUnit(m_fPosition);
    if (IsVertical())
    {
        const int32_t iLength = int32_t(double(iHeight) * fRatio);
        a_aiRect[0] = 0;
        // The thumb travels over the track minus its own length, so position 1 ends flush with the
        // track. A track of 200 with ratio 0.25 and position 0.5 gives length 50 and top 75.
        a_aiRect[1] = int32_t(double(iHeight - iLength) * fPosition);
        a_aiRect[2] = iWidth;
        a_aiRect[3] = iLength;
        return;
    }
    const int32_t iLength = int32_t(double(iWidth) * fRatio);
    a_aiRect[0] = int32_t(double(iWidth - iLength) * fPosition);
    a_aiRect[1] = 0;
    a_aiRect[2] = iLength;
    a_aiRect[3] = iHeight;
}

void oCUIScrollBar::DispatchMouse(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    oCUIWindowHold oHold(*this);
    oCUIWindow::DispatchMouse(a_iX, a_iY, a_rMouse);
    // The base dispatch can run handlers that destroy the bar; its members are read only if it
    // still stands.
    if (!oHold.Stands())
        return;
    const oSUIMouseButton& rLeft = a_rMouse.m_aButtons[oSUIMouseState::Left];
    int32_t aiThumb[4];
    GetThumbRect(aiThumb);
    const int64_t iX = a_iX, iY = a_iY;
    // Open on the leading edges, closed on the trailing ones.
    if (aiThumb[0] < iX && aiThumb[1] < iY && iX <= int64_t(aiThumb[0]) + aiThumb[2] &&
        iY <= int64_t(aiThumb[1]) + aiThumb[3])
    {
        m_bHover = true;
        if (rLeft.m_bPressed)
        {
            m_iDragStartX = a_iX;
            m_iDragStartY = a_iY;
            m_fDragStartPosition = m_fPosition;
            m_bDragging = true;
            ScrollBarSetCapture(this);
        }
    }
    else
        m_bHover = false;

    // Kept outside the thumb test because a drag often ends with the mouse off the thumb.
    if (rLeft.m_bReleased)
    {
        m_bDragging = false;
        ScrollBarSetCapture(nullptr);
    }
    if (!m_bDragging || !rLeft.m_bDown)
        return;
    // The mouse distance becomes a fraction of the thumb's free travel: with a track of 200, a
    // thumb of 50 and a start at 0.2, moving 30 pixels gives 0.2 + 30 / 150 = 0.4.
    const int64_t iDelta = IsVertical() ? iY - m_iDragStartY : iX - m_iDragStartX;
    const int64_t iTrack = IsVertical() ? GetTrackHeight() : GetTrackWidth();
    const int64_t iLength = IsVertical() ? aiThumb[3] : aiThumb[2];
    // A thumb as long as the track has no room to travel, and the division below needs a length
    // smaller than the track.
    if (iDelta == 0 || iLength >= iTrack)
        return;
    // From the drag's start each time: small moves add no error.
    const float fPosition = m_fDragStartPosition + float(double(iDelta) / double(iTrack - iLength));
    m_fPosition = float(ScrollBarUnit(fPosition));
    oSUICommandEvent oEvent{this, true};
    RaiseCommand(oEvent);
}

void oCUIScrollBar::OnMouseLeave()
{
    oCUIWindow::OnMouseLeave();
    // Only the hover ends here; a drag goes on while the mouse is outside, thanks to the capture.
    m_bHover = false;
}

void oCUIScrollBar::SetPicture(uint32_t a_uIndex, void* a_pTexture)
{
    if (a_uIndex < kuPictures)
        m_rPictures[a_uIndex] = a_pTexture;
}

void oCUIScrollBar::ScrollBy(float a_fDelta)
{
    m_fPosition = float(ScrollBarUnit(m_fPosition + a_fDelta));
    oSUICommandEvent oEvent{this, true};
    RaiseCommand(oEvent);
}

void oCUIScrollBar::Setup(uint32_t a_uOrientation, float a_fRatio, float a_fPosition)
{
    m_uOrientation = a_uOrientation;
    m_fThumbRatio = a_fRatio;
    m_fPosition = a_fPosition;
}

oSStringRef oCUIScrollBar::GetPictureName(uint32_t a_uIndex)
{
    static const char* const s_apNames[kuPictures] = {"Scroll Bkg", "Scroll Cursor", "Scroll Cursor Over"};
    return a_uIndex < kuPictures ? oSStringRef(s_apNames[a_uIndex]) : oSStringRef("");
}

oSStringRef oCUIScrollBar::GetOrientationName(uint32_t a_uIndex)
{
    static const char* const s_apNames[2] = {"Horizontal", "Vertical"};
    return a_uIndex < 2 ? oSStringRef(s_apNames[a_uIndex]) : oSStringRef("");
}

void oCUIScrollBar::DrawSplitPicture(uint32_t a_uIndex, oIUIDrawer& a_rDrawer, void* a_pTexture, int32_t a_iX,
                                     int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                                     const oCColor& a_rColor) const
{
    if (!a_pTexture || a_uIndex >= kuPictures)
        return;
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    int32_t iTextureWidth = 0, iTextureHeight = 0;
    if (!rCalls.m_pfnGetTextureSize || !rCalls.m_pfnGetTextureSize(a_pTexture, iTextureWidth, iTextureHeight))
        return;
    // The first index of the split table picks the array, the second the picture, the third the
    // half of the pair; this gathers left, top, right and bottom of the inner rectangle.
    const int32_t aiInner[4] = {m_oSplit[0][a_uIndex][0], m_oSplit[0][a_uIndex][1], m_oSplit[1][a_uIndex][0],
                                m_oSplit[1][a_uIndex][1]};
    // A negative count becomes 0, automatic; a plain cast would turn it into a huge tile count.
    const uint32_t uAcross = m_oSplit[3][a_uIndex][0] > 0 ? uint32_t(m_oSplit[3][a_uIndex][0]) : 0u;
    const uint32_t uDown = m_oSplit[3][a_uIndex][1] > 0 ? uint32_t(m_oSplit[3][a_uIndex][1]) : 0u;
    oCUISplitPicture::DrawSlices(a_rDrawer, a_pTexture, iTextureWidth, iTextureHeight, aiInner,
                                 m_oSplit[2][a_uIndex][0], m_oSplit[2][a_uIndex][1], uAcross, uDown, a_iX, a_iY,
                                 a_iWidth, a_iHeight, a_rColor);
}

void oCUIScrollBar::Draw(oIUIDrawer& a_rDrawer)
{
    // Nothing while the content fits.
    if (!(m_fThumbRatio < 1.0f) || (m_bDualRatio && !(m_fThumbRatio2 < 1.0f)))
        return;
    // The highlighted thumb also stays during a drag when the mouse has slid off it.
    const uint32_t uThumb = m_bHover || m_bDragging ? PictureThumbOver : PictureThumb;
    void* pTrack = m_rPictures[PictureTrack];
    void* pThumb = m_rPictures[uThumb];
    if (!pTrack && !pThumb)
        return;
    const float fAlpha = GetEffectiveAlpha();
    int32_t aiThumb[4];
    GetThumbRect(aiThumb);
    if (m_bSplit)
    {
        // The split track covers the whole window, insets included; the stretched one below covers
        // only the client area.
        const int32_t iLeft = a_rDrawer.m_aiOrigin[0], iTop = a_rDrawer.m_aiOrigin[1];
        const int32_t iThumbX = ScrollBarCoordinate(int64_t(iLeft) + aiThumb[0]);
        const int32_t iThumbY = ScrollBarCoordinate(int64_t(iTop) + aiThumb[1]);
        const oCColor& rTrack = m_oPictureColors[PictureTrack];
        DrawSplitPicture(PictureTrack, a_rDrawer, pTrack, iLeft, iTop, m_iWidth, m_iHeight,
                         oCColor(rTrack.m_fR, rTrack.m_fG, rTrack.m_fB, rTrack.m_fA * fAlpha));
        const oCColor& rThumb = m_oPictureColors[uThumb];
        DrawSplitPicture(uThumb, a_rDrawer, pThumb, iThumbX, iThumbY, aiThumb[2], aiThumb[3],
                         oCColor(rThumb.m_fR, rThumb.m_fG, rThumb.m_fB, rThumb.m_fA * fAlpha));
        return;
    }
    // Stretched pictures ignore the picture colours and take only the effective alpha.
    const oCColor oWhite(1.0f, 1.0f, 1.0f, fAlpha);
    const int32_t iLeft = a_rDrawer.m_aiClientOrigin[0], iTop = a_rDrawer.m_aiClientOrigin[1];
    const int32_t iWidth = GetTrackWidth(), iHeight = GetTrackHeight();
    const int32_t iThumbX = ScrollBarCoordinate(int64_t(iLeft) + aiThumb[0]);
    const int32_t iThumbY = ScrollBarCoordinate(int64_t(iTop) + aiThumb[1]);
    if (IsVertical())
    {
        if (pTrack)
            a_rDrawer.DrawTexture(pTrack, iLeft, iTop, iWidth, iHeight, oWhite);
        if (pThumb)
            a_rDrawer.DrawTexture(pThumb, iThumbX, iThumbY, aiThumb[2], aiThumb[3], oWhite);
        return;
    }
    // The texture turned a quarter round its centre: the picture's length
    // runs along the track.
    static const float s_afTurned[8] = {1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f};
    // The corners run top left, top right, bottom right, bottom left, so the picture's top edge
    // lands on the left end of the track and its bottom edge on the right end.
    if (pTrack)
        a_rDrawer.DrawTextureCorners(pTrack, s_afTurned, iLeft, iTop, iWidth, iHeight, oWhite);
    if (pThumb)
        a_rDrawer.DrawTextureCorners(pThumb, s_afTurned, iThumbX, iThumbY, aiThumb[2], aiThumb[3], oWhite);
}
