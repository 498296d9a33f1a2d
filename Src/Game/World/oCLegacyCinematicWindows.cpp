#include "Game/World/oCLegacyCinematicWindows.h"

#include "Kernel/Math/oCColor.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/UiToolkit/oCUIColorCtrl.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Legacy/Core/KLegacyGameLayer.h"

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
oCLegacyCinematicWindows* s_pInstalledWindows = nullptr;

// The call table's entries: each reaches the installed set.
bool InstalledBarsExist()
{
    return s_pInstalledWindows && s_pInstalledWindows->m_pTopBar && s_pInstalledWindows->m_pBottomBar;
}

void InstalledBarsColour(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha)
{
    if (s_pInstalledWindows)
        s_pInstalledWindows->SetBarsColour(a_fRed, a_fGreen, a_fBlue, a_fAlpha);
}

void InstalledBarsSize(float a_fWidthFactor, float a_fOpening)
{
    if (s_pInstalledWindows)
        s_pInstalledWindows->SetBarsSize(a_fWidthFactor, a_fOpening);
}

void InstalledBarsPlace(float a_fCentreX, float a_fCentreY)
{
    if (s_pInstalledWindows)
        s_pInstalledWindows->PlaceBars(a_fCentreX, a_fCentreY);
}

void InstalledBarsRequest(bool a_bShown)
{
    if (s_pInstalledWindows)
        s_pInstalledWindows->SetRequest(oCLegacyCinematicWindows::RequestLegacyCinematic, a_bShown);
}

void InstalledPictureColour(float a_fRed, float a_fGreen, float a_fBlue, float a_fAlpha)
{
    if (s_pInstalledWindows)
        s_pInstalledWindows->SetPictureColour(a_fRed, a_fGreen, a_fBlue, a_fAlpha);
}

void InstalledPictureShown(bool a_bShown)
{
    if (s_pInstalledWindows)
        s_pInstalledWindows->ShowPicture(a_bShown);
}
} // namespace

oCLegacyCinematicWindows::~oCLegacyCinematicWindows()
{
    Uninstall();
}

void oCLegacyCinematicWindows::Install()
{
    s_pInstalledWindows = this;
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    rLayer.m_pfnCinematicBarsExist = &InstalledBarsExist;
    rLayer.m_pfnCinematicBarsColour = &InstalledBarsColour;
    rLayer.m_pfnCinematicBarsSize = &InstalledBarsSize;
    rLayer.m_pfnCinematicBarsPlace = &InstalledBarsPlace;
    rLayer.m_pfnCinematicBarsRequest = &InstalledBarsRequest;
    rLayer.m_pfnCinematicPictureColour = &InstalledPictureColour;
    rLayer.m_pfnCinematicPictureShown = &InstalledPictureShown;
}

void oCLegacyCinematicWindows::Uninstall()
{
    if (s_pInstalledWindows != this)
        return;
    s_pInstalledWindows = nullptr;
    KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    // Entries another owner set since are left to it.
    if (rLayer.m_pfnCinematicBarsExist == &InstalledBarsExist)
        rLayer.m_pfnCinematicBarsExist = nullptr;
    if (rLayer.m_pfnCinematicBarsColour == &InstalledBarsColour)
        rLayer.m_pfnCinematicBarsColour = nullptr;
    if (rLayer.m_pfnCinematicBarsSize == &InstalledBarsSize)
        rLayer.m_pfnCinematicBarsSize = nullptr;
    if (rLayer.m_pfnCinematicBarsPlace == &InstalledBarsPlace)
        rLayer.m_pfnCinematicBarsPlace = nullptr;
    if (rLayer.m_pfnCinematicBarsRequest == &InstalledBarsRequest)
        rLayer.m_pfnCinematicBarsRequest = nullptr;
    if (rLayer.m_pfnCinematicPictureColour == &InstalledPictureColour)
        rLayer.m_pfnCinematicPictureColour = nullptr;
    if (rLayer.m_pfnCinematicPictureShown == &InstalledPictureShown)
        rLayer.m_pfnCinematicPictureShown = nullptr;
}

oCLegacyCinematicWindows* oCLegacyCinematicWindows::GetInstalled()
{
    return s_pInstalledWindows;
}

void oCLegacyCinematicWindows::ShowPicture(bool a_bShown)
{
    if (m_pPicture)
        m_pPicture->SetVisibleNow(a_bShown);
}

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
