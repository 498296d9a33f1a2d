#pragma once

#include <cstdint>

// The engine-wide render switches that passes and layers read, one record
// for the process (debug tools change them; main thread).
struct oSRenderSwitches
{
    // Linear fog in the variants of materials that accept it.
    bool m_bFog = true;
    // The shadow depth mode of lights whose own setting is neither 0 nor 1.
    std::uint32_t m_uDefaultShadowDepthMode = 0;
    // Every lit item is drawn with the "no lights" variant (lights 7).
    bool m_bLightsOff = false;
    // A fifth light touching an item ends its light assignment (lights 5);
    // off, the fifth and later lights are skipped.
    bool m_bEndAtFifthLight = true;
    bool m_bShadows = true;
    // 0 to 3; larger values are taken as 3 (the variants have no define
    // for more).
    std::uint32_t m_uShadowQuality = 1;

    std::uint32_t GetShadowQuality() const { return m_uShadowQuality < 3 ? m_uShadowQuality : 3; }
};

// The process's record (constant-initialised: read without a call).
inline oSRenderSwitches& oGetRenderSwitches()
{
    static oSRenderSwitches s_oSwitches;
    return s_oSwitches;
}
