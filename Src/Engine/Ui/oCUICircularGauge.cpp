/*
 * Draws a ring gauge from two half-ring textures by changing texture corners, while the target
 * rectangle stays the same. Draw lays down the whole background first, then the turned fill, then
 * one more half that depends on whether the value is past 0.5. That order matters, because the
 * last half has to cover part of what was drawn before it.
 */
#include "Engine/Ui/oCUICircularGauge.h"

#include <cmath>
#include <numbers>

oMETA_CLASS_DEFINE_CONCRETE(oCUICircularGauge, oCUICircularGauge::kuClassId, oCUIWindow, oEMetaRoute::Virtual)

namespace
{
constexpr float s_afUpright[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
// Drawn from the bottom-right corner to the top-left one: half a turn.
constexpr float s_afHalfTurn[8] = {1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f};
} // namespace

oCUICircularGauge::oCUICircularGauge()
{
    m_aiSpacings[SideLeft] = m_aiSpacings[SideTop] = m_aiSpacings[SideRight] = m_aiSpacings[SideBottom] = 0;
    // Both ends of the ramp are white, so the fill is not tinted until other keys are set.
    m_oRamp.SetKey(0.0f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_oRamp.SetKey(1.0f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

void oCUICircularGauge::SetPicture(uint32_t a_uIndex, void* a_pTexture)
{
    if (a_uIndex < kuPictures)
        m_apPictures[a_uIndex] = a_pTexture;
}

void oCUICircularGauge::GetTurnedCorners(float a_fAngle, float a_afOut[8])
{
    // Each corner is turned about the centre (0.5, 0.5). At a quarter turn the corner (0, 0)
    // becomes (1, 0), and at half a turn it becomes (1, 1), as in s_afHalfTurn.
    const float fCos = std::cos(a_fAngle), fSin = std::sin(a_fAngle);
    for (int i = 0; i < 4; ++i)
    {
        const float fX = s_afUpright[2 * i] - 0.5f, fY = s_afUpright[2 * i + 1] - 0.5f;
        a_afOut[2 * i] = 0.5f + fX * fCos - fY * fSin;
        a_afOut[2 * i + 1] = 0.5f + fX * fSin + fY * fCos;
    }
}

void oCUICircularGauge::Draw(oIUIDrawer& a_rDrawer)
{
    const float fAlpha = GetEffectiveAlpha();
    const float fValue = m_fValue;
    // Written so that a value that is not a number ends at 0; the test before the fill turns it
    // away too.
    const float fRampAt = fValue > 1.0f ? 1.0f : fValue > 0.0f ? fValue : 0.0f;
    const oCColor cRamp = m_oRamp.Evaluate(fRampAt);
    const oCColor cFill(cRamp.m_fR * fAlpha, cRamp.m_fG * fAlpha, cRamp.m_fB * fAlpha, fAlpha);
    const oCColor cWhite(1.0f, 1.0f, 1.0f, fAlpha);
    const int32_t iX = a_rDrawer.m_aiClientOrigin[0], iY = a_rDrawer.m_aiClientOrigin[1];
    const int32_t iW = GetInnerWidth(), iH = GetInnerHeight();
    void* pBackground = m_apPictures[PictureBackground];
    void* pFill = m_apPictures[PictureFill];
    if (pBackground)
    {
        a_rDrawer.DrawTextureCorners(pBackground, s_afUpright, iX, iY, iW, iH, cWhite);
        a_rDrawer.DrawTextureCorners(pBackground, s_afHalfTurn, iX, iY, iW, iH, cWhite);
    }
    if (!(fValue > 0.0f))
        return;
    const float fSweep = fValue * 2.0f * std::numbers::pi_v<float>;
    float afTurned[8];
    // Clockwise at 0.25 the sweep is pi/2 and so is the angle; at 0.5 the angle is 0, and at 1 it
    // is -pi, which is half a turn.
    GetTurnedCorners(m_bClockwise ? std::numbers::pi_v<float> - fSweep : fSweep, afTurned);
    if (pFill)
        a_rDrawer.DrawTextureCorners(pFill, afTurned, iX, iY, iW, iH, cFill);
    if (fValue > 0.5f)
    {
        if (pFill)
            a_rDrawer.DrawTextureCorners(pFill, m_bClockwise ? s_afUpright : s_afHalfTurn, iX, iY, iW, iH, cFill);
    }
    else if (pBackground)
        a_rDrawer.DrawTextureCorners(pBackground, m_bClockwise ? s_afHalfTurn : s_afUpright, iX, iY, iW, iH, cWhite);
}
