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
