/*
 * Holds the single call table, built with null entries on first use, and wraps two entries that
 * may be absent: the frame time then reads 0, and a beaten enemy is counted.
 */
#include "Legacy/Core/KLegacyGameLayer.h"

KLegacyGameLayer& KGetLegacyGameLayer()
{
    static KLegacyGameLayer s_oGameLayer;
    return s_oGameLayer;
}

float KLegacyFrameTime()
{
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    return rLayer.m_pfnFrameTime ? rLayer.m_pfnFrameTime() : 0.0f;
}

namespace
{
unsigned s_uUntoldEnemiesBeaten = 0;
}

void KLegacyEnemyBeaten(int a_iKind)
{
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    // The count is only a fallback and stops at its largest value instead of wrapping to 0.
    if (rLayer.m_pfnEnemyBeaten)
        rLayer.m_pfnEnemyBeaten(a_iKind);
    else if (s_uUntoldEnemiesBeaten < 0xFFFFFFFFu)
        ++s_uUntoldEnemiesBeaten;
}

unsigned KLegacyUntoldEnemiesBeaten() { return s_uUntoldEnemiesBeaten; }
