#pragma once

#include <cstdint>

// The process-wide render-quality values the lights read: the shadow level
// (a light casts shadows only when its own switch is on and this level is
// at least the light's minimum level), the shadows switch and the quality
// byte that stands for a light's shadow depth setting 2.
struct oSRenderQuality
{
    static constexpr std::uint32_t UnsetShadowLevel = 0xFFFFFFFFu;

    static std::uint32_t GetShadowLevel() { return s_uShadowLevel; }
    static void SetShadowLevel(std::uint32_t a_uLevel) { s_uShadowLevel = a_uLevel; }

    static inline std::uint32_t s_uShadowLevel = UnsetShadowLevel;
    static inline bool s_bShadowsEnabled = true;
    static inline std::uint8_t s_u8Quality = 2;
};
