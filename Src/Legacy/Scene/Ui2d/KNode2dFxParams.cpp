/*
 * Advances a colour fade by one time step. The caller's struct carries everything between calls:
 * the current colour and the remainder of one step are the start of the next.
 */
#include "Legacy/Scene/Ui2d/KNode2dFxParams.h"

#include "Legacy/Core/KMath.h"

#include <cmath>
#include <cstdint>

void KStepColourFade(KColourFade& a_rFade, float a_fDt)
{
    GfxRGBA& c = a_rFade.m_oCurrent;
    const GfxRGBA& t = a_rFade.m_oTarget;
    if (c.m_uRed == t.m_uRed && c.m_uGreen == t.m_uGreen && c.m_uBlue == t.m_uBlue && c.m_uAlpha == t.m_uAlpha)
        return;
    const float fD = a_rFade.m_fSpeed * a_fDt * 255.0f + a_rFade.m_fRemainder;
    // A speed or step no integer holds (an owner's NaN or infinity) moves
    // nothing instead of an undefined conversion.
    if (!(std::fabs(fD) < 1.0e9f))
    {
        a_rFade.m_fRemainder = 0.0f;
        return;
    }
    const int iStep = int(fD);
    // With speed 0.5 and steps of 0.125 s, the first gives 15.9375, so 15 units move and 0.9375
    // stays; the next then moves 16.
    a_rFade.m_fRemainder = fD - float(iStep);
    const int aiDiff[4] = {int(t.m_uRed) - int(c.m_uRed), int(t.m_uGreen) - int(c.m_uGreen), int(t.m_uBlue) - int(c.m_uBlue),
                           int(t.m_uAlpha) - int(c.m_uAlpha)};
    int iDistance2 = 0;
    for (int iDiff : aiDiff)
        iDistance2 += iDiff * iDiff;
    // Comparing squares saves a root, and 64 bits are needed because a step near 1e9 squared
    // overflows an int.
    if (std::int64_t(iStep) * iStep > iDistance2)
    {
        c = t;
        return;
    }
    const float fK = float(iStep) / TableSqrt(float(iDistance2));
    std::uint8_t* apChannels[4] = {&c.m_uRed, &c.m_uGreen, &c.m_uBlue, &c.m_uAlpha};
    for (int i = 0; i < 4; ++i)
        *apChannels[i] = std::uint8_t(*apChannels[i] + int(float(aiDiff[i]) * fK));
}
