#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

// Small value types shared by geometry, materials, cameras and the
// immediate interface.

struct GfxRGBA
{
    std::uint8_t m_uRed;
    std::uint8_t m_uGreen;
    std::uint8_t m_uBlue;
    std::uint8_t m_uAlpha;
};
static_assert(sizeof(GfxRGBA) == 4);

struct GfxRGBAReal
{
    float m_fRed;
    float m_fGreen;
    float m_fBlue;
    float m_fAlpha;
};

struct GfxTexCoords
{
    float m_fU;
    float m_fV;
};

struct GfxSphere
{
    GfxVector3 m_vCentre;
    float m_fRadius;
};
static_assert(sizeof(GfxSphere) == 16);

// An axis-aligned box: upper corner, then lower corner.
struct GfxBBox
{
    GfxVector3 m_vUpper;
    GfxVector3 m_vLower;
};

GfxBBox* GfxBBoxInitialize(GfxBBox* a_pBox, const GfxVector3* a_pPoint);
GfxBBox* GfxBBoxAddPoint(GfxBBox* a_pBox, const GfxVector3* a_pPoint);
// Null for no points.
GfxBBox* GfxBBoxCalculate(GfxBBox* a_pBox, const GfxVector3* a_pPoints, std::int32_t a_iCount);
std::int32_t GfxBBoxContainsPoint(const GfxBBox* a_pBox, const GfxVector3* a_pPoint);
