#pragma once

#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Object data (kind 0) of the water hooks: the water surface (2, 173), the
// water fall (2, 185) and the water-effects pool (2, 180), each after its
// hook record. Their lives (3, 115; 3, 125; 3, 120) are plain hook-life
// records (oLegacyHookLifeData). Textures are by name ("" for none).

struct oSLegacyWaterAnimatorRecord
{
    std::uint8_t m_uFlags = 1; // bit 0: disabled (then no node is written)
    std::uint32_t m_uNode = oLegacyNoRef;
    std::uint32_t m_uAux = oLegacyNoRef;
    std::string m_sTexture;
    float m_fSpeed = 0.0f;
    float m_fSecond = 0.0f;
};

struct oSLegacyWaterRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint32_t m_uSurfaceNode = oLegacyNoRef;
    std::uint32_t m_uAux = oLegacyNoRef;
    float m_fParam0 = 0.0f, m_fParam1 = 0.0f;
    float m_fLayerASpeed = 0.0f, m_fLayerBSpeed = 0.0f;
    std::uint8_t m_uScrollDirection = 0, m_uNoFresnel = 0, m_uLayerAMode = 0, m_uLayerBMode = 0;
    std::string m_sTextureA, m_sTextureB;
    float m_fLayerBRatio = 0.0f, m_fParam2 = 0.0f;
    std::uint8_t m_uFollowHeight = 0;
    float m_fParam3 = 0.0f, m_fParam4 = 0.0f, m_fParam5 = 0.0f;
    std::uint8_t m_uReserved = 0, m_uAlphaMin = 0, m_uAlphaMax = 255;
    std::uint8_t m_uLayerACols = 1, m_uLayerARows = 1, m_uLayerBCols = 1, m_uLayerBRows = 1;
    std::vector<std::uint32_t> m_vGrounds;
    std::uint32_t m_uSectorMask = 0xFFFFFFFFu;
    std::uint8_t m_uBindLayers = 0;
    oSLegacyWaterAnimatorRecord m_oAnimA, m_oAnimB;
};
std::vector<std::uint8_t> oLegacyWaterData(const oSLegacyWaterRecord& a_rWater);

std::vector<std::uint8_t> oLegacyWaterFallData(const oSLegacyHookRecord& a_rHook, std::uint32_t a_uFallNode,
                                               float a_fLayerASpeed, float a_fLayerBSpeed);

// One particle kind of the wakes: lifetime, jitter, start and end scale,
// fade start, position jitter, stretch, shift.
using oLegacyWaterParticleKind = std::array<float, 8>;

struct oSLegacyWaterFxRecord
{
    oSLegacyHookRecord m_oHook;
    std::uint8_t m_uWakeCount = 0, m_uWakeParticles = 0, m_uSplashCount = 0, m_uSplashRings = 0;
    std::uint32_t m_uAuxNode = oLegacyNoRef;
    std::uint32_t m_uParticleNode = oLegacyNoRef;
    std::string m_sTexture;
    // One column node per splash (m_uSplashCount of them).
    std::vector<std::uint32_t> m_vColumnNodes;
    std::uint32_t m_uSplashFxA = oLegacyNoRef, m_uSplashFxB = oLegacyNoRef;
    // Duration, ring interval and its jitter, ring lifetime and its jitter,
    // ring start and end scale, ring fade start, ring jitter, column
    // lifetime, start and end height, rise and sink widening, rise fraction.
    std::array<float, 15> m_afSplash{};
    // Per wake kind: interval, jitter, speed factor.
    std::array<std::array<float, 3>, 10> m_afKinds{};
    oLegacyWaterParticleKind m_afTrail{};
    std::uint32_t m_uTrailColour = 0, m_uKeptColour = 0, m_uKind8Colour = 0, m_uKind9Colour = 0;
    oLegacyWaterParticleKind m_afKind8{};
    std::uint32_t m_uLaunchFx = oLegacyNoRef;
    oLegacyWaterParticleKind m_afKind9{};
};
std::vector<std::uint8_t> oLegacyWaterFxData(const oSLegacyWaterFxRecord& a_rFx);
