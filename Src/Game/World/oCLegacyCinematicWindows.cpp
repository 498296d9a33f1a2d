#include "Game/World/oCLegacyCinematicWindows.h"

#include "Common/Kernel/Math/oCColor.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/UiToolkit/oCUIColorCtrl.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cmath>

namespace
{
// A window's colour: a colour control's own colour, else the colour the
// window draws its text with.
void ColourWindow(oCUIWindow* a_pWindow, float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha)
{
    const oCColor oColour{a_fRed, a_fGreen, a_fBlue, a_fAlpha};
    if (auto* pControl = dynamic_cast<oCUIColorCtrl*>(a_pWindow))
        pControl->SetColor(oColour);
    else
        a_pWindow->SetTextColor(oColour);
}
} // namespace

void oCLegacyCinematicWindows::SetScreenSize(std::uint32_t a_uWidth, std::uint32_t a_uHeight)
{
    m_uScreenWidth = a_uWidth;
    m_uScreenHeight = a_uHeight;
}

void oCLegacyCinematicWindows::ScreenSize(float& a_rfWidth, float& a_rfHeight) const
{
    std::uint32_t uWidth = m_uScreenWidth, uHeight = m_uScreenHeight;
    if ((uWidth == 0 || uHeight == 0) && oGetEngine())
    {
        uWidth = oGetEngine()->m_uWindowWidth;
        uHeight = oGetEngine()->m_uWindowHeight;
    }
    a_rfWidth = float(uWidth);
    a_rfHeight = float(uHeight);
}

std::int32_t oCLegacyCinematicWindows::Pixel(float a_fValue)
{
    if (!std::isfinite(a_fValue))
        return 0;
    // Clamped first: a screen fraction far outside the screen stays a
    // representable pixel.
    const double dValue = a_fValue < -1.0e9f ? -1.0e9 : a_fValue > 1.0e9f ? 1.0e9 : double(a_fValue);
    const double dWhole = std::trunc(dValue);
    return std::int32_t(dValue - dWhole > 0.5 ? dWhole + 1.0 : std::floor(dValue));
}

void oCLegacyCinematicWindows::SetBarsSize(float a_fWidthFactor, float a_fOpening)
{
    if (!m_pTopBar || !m_pBottomBar)
        return;
    m_fBarOpening = a_fOpening;
    float fWidth = 0.0f, fHeight = 0.0f;
    ScreenSize(fWidth, fHeight);
    const std::int32_t iWidth = Pixel(fWidth * a_fWidthFactor), iHeight = Pixel(m_fBarThickness * fHeight);
    m_pTopBar->SetSize(iWidth, iHeight);
    m_pBottomBar->SetSize(iWidth, iHeight);
}

void oCLegacyCinematicWindows::SetBarsColour(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha)
{
    if (!m_pTopBar || !m_pBottomBar)
        return;
    ColourWindow(m_pTopBar, a_fRed, a_fGreen, a_fBlue, a_fAlpha);
    ColourWindow(m_pBottomBar, a_fRed, a_fGreen, a_fBlue, a_fAlpha);
}

void oCLegacyCinematicWindows::SetPictureColour(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha)
{
    if (m_pPicture)
        ColourWindow(m_pPicture, a_fRed, a_fGreen, a_fBlue, a_fAlpha);
}

void oCLegacyCinematicWindows::PlaceBars(float a_fCentreX, float a_fCentreY)
{
    if (!m_pTopBar || !m_pBottomBar)
        return;
    float fWidth = 0.0f, fHeight = 0.0f;
    ScreenSize(fWidth, fHeight);
    const float fOpening = m_fBarOpening, fThickness = m_fBarThickness;
    const float fEdge = a_fCentreY - (fOpening - fThickness) * 0.5f;
    // Both bars are sized alike: the top bar's width places both.
    const std::int32_t iX = Pixel(fWidth * a_fCentreX - float(m_pTopBar->GetRect().m_iWidth) * 0.5f);
    m_pTopBar->SetPosition(iX, Pixel((fEdge - fThickness * 0.5f) * fHeight));
    m_pBottomBar->SetPosition(iX, Pixel((1.0f - fEdge - fThickness * 0.5f) * fHeight) + 1);
}

void oCLegacyCinematicWindows::SetRequest(std::uint32_t a_uRequest, bool a_bSet)
{
    m_uRequests = a_bSet ? m_uRequests | a_uRequest : m_uRequests & ~a_uRequest;
    for (oCUIWindow* pBar : {m_pTopBar, m_pBottomBar})
        if (pBar)
            pBar->SetVisibleNow(m_uRequests != 0);
}
