#pragma once

#include <cstdint>

// What the graphics device offers, as the render module reports it. The
// memory sizes are bytes in 64 bits: cards with 2 GB and more do not fit a
// 32-bit byte count.
struct oSDeviceInfo
{
    bool m_bAnisotropySupported = false;
    float m_fMaxAnisotropy = 1.0f;
    int32_t m_iMaxTextureSize = 8192;
    int32_t m_iMaxTextureCoords = -1;
    int32_t m_iMaxCombinedTextureUnits = -1;
    int32_t m_iMaxFragmentUniformComponents = -1;
    int32_t m_iMaxVertexUniformComponents = -1;
    int64_t m_iTotalVideoMemory = 0;
    int64_t m_iFreeVideoMemory = 0;
};
