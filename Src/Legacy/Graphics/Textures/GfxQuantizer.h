#pragma once

#include "Legacy/Graphics/Core/GfxMemory.h"

#include <cstdint>

// The palette quantizer. Colours are filed into a 16-way tree, one bit of
// red, green, blue and alpha per level, B levels deep (B = GfxQuantizerGetBits,
// default 6); each node keeps weighted statistics in a space that scales red
// and blue against green and alpha. With more occupied leaves than palette
// entries, the colour space is cut into boxes, always splitting the box of
// largest error where the cut reduces it most. Box statistics come from the
// tree, so splitting costs depend on the occupied cells, not on the pixels.

struct GfxImage;

struct GfxQuantizerStats
{
    float m_fWeight;
    float m_afSums[4]; // weighted red, green, blue, alpha
    float m_fError;
};

struct GfxQuantizerNode
{
    GfxQuantizerStats m_oStats;
    std::uint32_t m_uIndex; // palette index of a leaf once assigned
    GfxQuantizerNode* m_apChildren[16];
};

struct GfxQuantizerBox
{
    std::int32_t m_aiLower[4]; // tree units, inclusive
    std::int32_t m_aiUpper[4]; // exclusive
    GfxQuantizerStats m_oStats;
    std::uint32_t m_uIndex;
    float m_fGain;
};

inline constexpr std::int32_t GfxQuantizerMaxBoxes = 256;

struct GfxQuantizer
{
    GfxQuantizerNode* m_pRoot;
    GfxFreeList* m_pNodes;
    GfxQuantizerBox m_aBoxes[GfxQuantizerMaxBoxes];
};

std::int32_t GfxQuantizerGetBits();
// 0 to 8; other values are refused (0).
int GfxQuantizerSetBits(std::int32_t a_iBits);
std::uint32_t GfxQuantizerColorKey(const std::uint8_t* a_pColour);

// 1, or 0 when memory fails.
int GfxQuantizerCreate(GfxQuantizer* a_pQuantizer);
// Adds every pixel (palette images through their palette); 0 when memory fails.
int GfxQuantizerAddImage(GfxQuantizer* a_pQuantizer, const GfxImage* a_pImage, float a_fWeight);
// Adds one colour below a_pNode (the root for a whole key walk); 0 when memory fails.
int GfxQuantizerAddColor(GfxQuantizer* a_pQuantizer, const std::uint8_t* a_pColour, float a_fWeight);
// Writes up to a_iCount entries (red, green, blue, alpha) and returns the
// number made; entries without a box stay 0. At most GfxQuantizerMaxBoxes.
std::int32_t GfxQuantizerBuildPalette(std::uint8_t* a_pPalette, std::int32_t a_iCount, GfxQuantizer* a_pQuantizer);
// One index byte per pixel; every pixel must have been added.
void GfxQuantizerMapImage(std::uint8_t* a_pRows, std::int32_t a_iStride, GfxQuantizer* a_pQuantizer,
                          const GfxImage* a_pImage);
void GfxQuantizerDestroy(GfxQuantizer* a_pQuantizer);
