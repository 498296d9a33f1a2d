#pragma once

#include "Legacy/Graphics/Core/GfxValueTypes.h"

#include <cstdint>

struct GfxTexture;

// What the owner of a screen flash gives it (read at the start and at every
// update): the start width, also the width beyond which the flash fades;
// the start height; the growth (size units a second, added to both sides);
// the fade (alpha units a second); the texture (may be none); the colour;
// flags (bit 0: start from a size of 0.01 instead).
struct CSFlashFxParams
{
    static constexpr std::uint32_t FlagFromSmall = 0x1;

    float m_fSize = 0.0f;
    float m_fStartHeight = 0.0f;
    float m_fGrowth = 0.0f;
    float m_fFade = 0.0f;
    GfxTexture* m_pTexture = nullptr;
    GfxRGBA m_oColour{255, 255, 255, 255};
    std::uint32_t m_uFlags = 0;
};

// What the owner of a screen filter gives it at its start: the speed
// (fraction of the full colour range a second), the texture (may be none),
// the target colour and the start colour.
struct CSFilterFxParams
{
    float m_fSpeed = 0.0f;
    GfxTexture* m_pTexture = nullptr;
    GfxRGBA m_oTarget{0, 0, 0, 0};
    GfxRGBA m_oStart{0, 0, 0, 0};
};

// A colour moving towards a target along a straight line in RGBA space, at
// about speed x 255 units a second; the fraction of a step left over is
// carried to the next.
struct KColourFade
{
    GfxRGBA m_oTarget{0, 0, 0, 0};
    GfxRGBA m_oCurrent{0, 0, 0, 0};
    float m_fSpeed = 0.0f;
    float m_fRemainder = 0.0f;
};

// One step of a_fDt seconds: d = speed x dt x 255 + remainder, the step s
// is d truncated (the remainder keeps d - s); when s reaches the distance
// the colour lands on the target, else each channel moves by its share of
// s, truncated. Nothing when the colour is at the target.
void KStepColourFade(KColourFade& a_rFade, float a_fDt);
