#pragma once

#include <cstdint>

// Light-map bake settings read by the light-map baker. Defaults are the ones
// a new light-map object starts with.
class oCLmSettings
{
public:
    bool m_bAmbientOc = false;
    bool m_bGlobalIllum = false;
    // Size of every light-map image the bake writes, in pixels.
    uint32_t m_uImageWidth = 1024;
    uint32_t m_uImageHeight = 1024;
    float m_fGiEmissiveFactor = 0.1f;
    float m_fGiDistanceMax = 15.0f;
    // World units per lumel as chosen by the user; the baker does not read it.
    float m_fLumelRatio = 1.0f;
    uint32_t m_uGiPassCount = 30;
    float m_fAoDistanceMax = 3.0f;
    float m_fAoContrast = 10.0f;
    uint32_t m_uAoRaysCount = 1000;
};
