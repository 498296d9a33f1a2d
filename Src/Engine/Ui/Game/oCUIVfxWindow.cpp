/*
 * Runs a visual effect inside a user interface window and paints its particles with the
 * two-dimensional drawer. SetVfxSettings chooses the effect, Play starts it in the window's own
 * scene graph and joins the desktop's update list, and UpdateVfx then advances it by the frame
 * time until Stop. Visibility, closing and desktop changes all lead to Play or Stop, so the effect
 * and the registration are started and ended together. Draw changes no state: it reads the live
 * particles and turns each into a rectangle or a textured quad.
 */
#include "Engine/Ui/Game/oCUIVfxWindow.h"

#include "Kernel/Threads/oSCallback.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/Vfx/Effects/oCVfxParticleRendererRuntime.h"
#include "Engine/Vfx/Effects/oCVfxParticleRuntime.h"

#include <cmath>
#include <cstdint>

oMETA_CLASS_DEFINE_CONCRETE(oCUIVfxWindow, oCUIVfxWindow::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
// A drawing coordinate from a float: none for a value that is not a number
// or does not fit.
bool ToCoordinate(double a_dValue, int32_t& a_riOut)
{
    // The test is written as a negated range so that a NaN, for which both comparisons are false,
    // is refused too. It has to come before the cast, because converting an unrepresentable double
    // to an integer is undefined behaviour.
    if (!(a_dValue > -2147483648.0 && a_dValue < 2147483647.0))
        return false;
    a_riOut = static_cast<int32_t>(a_dValue);
    return true;
}
} // namespace

oCUIVfxWindow::oCUIVfxWindow()
{
    SetInsets(0, 0);
    m_uFlags &= ~FlagClipChildren;
}

// The registered callback holds a bare pointer to this window, so it must leave the desktop's list
// before the members go.
oCUIVfxWindow::~oCUIVfxWindow()
{
    m_pVfxSettings = nullptr;
    m_oVfx.SetSettings(nullptr);
    Unregister();
}

void oCUIVfxWindow::SetVfxSettings(const oIScheduledVfxSettings* a_pSettings)
{
    // This runs in full even for the pointer already held, and it only stops: the caller has to
    // call Play to see the new effect.
    m_pVfxSettings = a_pSettings;
    // New settings may sit where the old ones were: the pool is made again.
    m_oVfx.InvalidatePool();
    Stop();
}

void oCUIVfxWindow::Play()
{
    if (!m_pVfxSettings || m_oVfx.IsPlaying())
        return;
    if (m_oVfx.GetSettings() != m_pVfxSettings)
        m_oVfx.SetSettings(m_pVfxSettings);
    // A runtime that destroyed the effect destroyed this window with it.
    if (!m_oVfx.SyncPool() || !m_oVfx.Play(&m_oSceneGraph))
        return;
    if (!m_pVfxUpdateList && m_pDesktop)
    {
        m_pDesktop->Register(oSCallback::Bind<&oCUIVfxWindow::UpdateVfx>(this));
        // The desktop joined is remembered apart from m_pDesktop, which may already name another
        // one when the registration has to be undone.
        m_pVfxUpdateList = m_pDesktop;
    }
}

void oCUIVfxWindow::Stop()
{
    if (m_oVfx.IsPlaying())
    {
        // As in Play, a failed call may mean that this window is gone, so no member is touched
        // after it.
        if (!m_oVfx.Stop(true))
            return;
        m_oSceneGraph.ProcessPending();
    }
    Unregister();
}

void oCUIVfxWindow::Unregister()
{
    if (!m_pVfxUpdateList)
        return;
    m_pVfxUpdateList->Unregister(oSCallback::Bind<&oCUIVfxWindow::UpdateVfx>(this));
    m_pVfxUpdateList = nullptr;
}

void oCUIVfxWindow::UpdateVfx(const oSTime& a_rTime)
{
    // The effect is a member: a runtime that destroyed it closed this.
    if (!m_oVfx.Update(a_rTime.m_fDelta))
        return;
    m_oSceneGraph.RunOwned(a_rTime);
}

void oCUIVfxWindow::OnClose()
{
    Stop();
    oCUIWindow::OnClose();
}

void oCUIVfxWindow::OnVisibilityChanged()
{
    if (IsVisible() && (!m_pParent || m_pParent->IsShownInTree()))
        Play();
    else
        Stop();
}

void oCUIVfxWindow::OnDesktopChanged(oCUIDesktop* a_pPrevious)
{
    if (m_pVfxUpdateList && m_pVfxUpdateList != m_pDesktop)
        Stop();
    oCUIWindow::OnDesktopChanged(a_pPrevious);
}

void oCUIVfxWindow::Draw(oIUIDrawer& a_rDrawer)
{
    const auto* pParticles = static_cast<const oCVfxParticleRuntime*>(
        m_oVfx.FindRuntimeByType(oCVfxParticleRuntime::GetStaticMetaClass()));
    if (!pParticles)
        return;
    const auto* pRenderer = static_cast<const oCVfxParticleRendererRuntime*>(
        m_oVfx.FindRuntimeByType(oCVfxParticleRendererRuntime::GetStaticMetaClass()));
    // Without a renderer runtime or its material the texture stays null, and the particles become
    // plain rectangles further down.
    void* pTexture = pRenderer && pRenderer->m_pMaterial ? pRenderer->m_pDiffuseTexture : nullptr;
    // An atlas without columns or rows is one cell: the whole texture.
    uint32_t uCellColumns = pRenderer ? pRenderer->m_uAtlasColumns : 1;
    uint32_t uRows = pRenderer ? pRenderer->m_uAtlasRows : 1;
    if (uCellColumns == 0 || uRows == 0)
        uCellColumns = uRows = 1;
    // Texels of the texture; a texture of unknown size is taken as one unit
    // square (its coordinates are then fractions).
    double dTexWidth = 1.0, dTexHeight = 1.0;
    if (pTexture)
    {
        int32_t iTexWidth = 0, iTexHeight = 0;
        const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
        if (rCalls.m_pfnGetTextureSize && rCalls.m_pfnGetTextureSize(pTexture, iTexWidth, iTexHeight) &&
            iTexWidth > 0 && iTexHeight > 0)
        {
            dTexWidth = iTexWidth;
            dTexHeight = iTexHeight;
        }
    }
    const double dCellWidth = dTexWidth / uCellColumns, dCellHeight = dTexHeight / uRows;
    // Half the cell's diagonal, the distance from its centre to a corner. A 256 by 128 texture
    // with 4 columns and 2 rows has cells of 64 by 64 and a radius of about 45.25.
    const double dRadius = std::sqrt(dCellWidth * dCellWidth + dCellHeight * dCellHeight) / 2.0;
    // Widened before multiplying, so that large column and row counts can't wrap.
    const uint64_t uCells = uint64_t(uCellColumns) * uRows;

    const double dW = GetInnerWidth(), dH = GetInnerHeight();
    const double dX = a_rDrawer.m_aiClientOrigin[0], dY = a_rDrawer.m_aiClientOrigin[1];
    for (const oSParticle& rParticle : pParticles->GetParticles())
    {
        if (!(rParticle.m_fLife > 0.0f))
            continue;
        // In a window 200 wide, a size factor of 1 gives a width of 100. With position x 0.25 the
        // centre lies at 100 + 50 = 150, so the left edge is at 100 from the client origin.
        const double dSx = dW / 2.0 * rParticle.m_v2SizeFactor.m_fX;
        const double dSy = dH / 2.0 * rParticle.m_v2SizeFactor.m_fY;
        int32_t iX = 0, iY = 0, iSx = 0, iSy = 0;
        if (!ToCoordinate(dX + dW / 2.0 + dW * rParticle.m_v3Position.m_fX - dSx / 2.0, iX) ||
            !ToCoordinate(dY + dH / 2.0 + dH * rParticle.m_v3Position.m_fY - dSy / 2.0, iY) ||
            !ToCoordinate(dSx, iSx) || !ToCoordinate(dSy, iSy))
            continue;
        if (!pTexture)
        {
            a_rDrawer.FillRectangle(iX, iY, iSx, iSy, rParticle.m_oColor);
            continue;
        }
        uint64_t uIndex = 0;
        const double dFrame = rParticle.m_fSubImage;
        // Zero, negative and non-finite frames show cell 0. Others wrap round while still doubles,
        // so a huge frame is reduced before the integer cast: with 8 cells, 5.7 gives cell 5 and
        // 9.2 gives cell 1.
        if (dFrame > 0.0 && std::isfinite(dFrame))
            uIndex = uint64_t(std::fmod(std::floor(dFrame), double(uCells)));
        const double dCentreX = (double(uIndex % uCellColumns) + 0.5) * dCellWidth;
        const double dCentreY = (double(uIndex / uCellColumns) + 0.5) * dCellHeight;
        float afCorners[8];
        const double dPi = 3.14159265358979323846;
        // Minus 135 degrees points from the centre to the corner with the smallest coordinates,
        // and each quarter turn moves on to the next. For cell 5 of the 4 by 2 atlas above, the
        // centre is (96, 96) and the first corner (64, 64), stored as 0.25 and 0.5. The particle's
        // angle turns these texture coordinates only; the target rectangle stays upright.
        double dAngle = double(rParticle.m_fAngle) - 3.0 * dPi / 4.0;
        if (!std::isfinite(dAngle))
            dAngle = -3.0 * dPi / 4.0;
        for (int i = 0; i < 4; ++i, dAngle += dPi / 2.0)
        {
            afCorners[2 * i] = float((dCentreX + dRadius * std::cos(dAngle)) / dTexWidth);
            afCorners[2 * i + 1] = float((dCentreY + dRadius * std::sin(dAngle)) / dTexHeight);
        }
        a_rDrawer.DrawTextureCorners(pTexture, afCorners, iX, iY, iSx, iSy, rParticle.m_oColor);
    }
}
