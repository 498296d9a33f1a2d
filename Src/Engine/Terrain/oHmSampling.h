#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

// Reading height-map grids at a position of the map's local X-Z plane (world
// units from the map's corner). Point (i, j) of a grid of count X x count Z
// points sits at (i x spacing X, j x spacing Z); data is row by row, X
// fastest. Positions before the first point read the first, positions past
// the last point read the last; non-finite positions read the first point.
// A grid of one point along an axis reads that point along it; a grid
// without points reads 0. The caller hands data of count X x count Z points.

// One byte channel of a byte layer: the first point's byte of the channel,
// the distance between two points' bytes, the counts and the spacing.
struct oSHmByteSamplingView
{
    const std::uint8_t* m_pData = nullptr;
    std::uint32_t m_uStride = 0;
    std::uint32_t m_uCountX = 0;
    std::uint32_t m_uCountZ = 0;
    float m_fSpacingX = 0.0f;
    float m_fSpacingZ = 0.0f;
};

// The normal and the two unit tangents of a height grid at a point.
struct oSHmGridFrame
{
    oCVec3 m_v3Normal{0.0f, 1.0f, 0.0f};
    oCVec3 m_v3TangentZ{0.0f, 0.0f, 1.0f};
    oCVec3 m_v3TangentX{1.0f, 0.0f, 0.0f};
};

// Bilinear height.
float SampleHeights(const float* a_pfHeights, std::uint32_t a_uCountX, std::uint32_t a_uCountZ,
                    const oCVec2& a_v2Spacing, const oCVec2& a_v2Position);
// Bilinear byte in fixed point (weights of 0..255, truncated): the sum divided
// by 255 x 255, so a byte read at its point, or a uniform layer anywhere, gives
// that byte back (255 reads 255: a density of 255 keeps every attempt).
std::uint32_t SampleBytes(std::uint32_t a_uStride, const std::uint8_t* a_pData, std::uint32_t a_uCountX,
                          std::uint32_t a_uCountZ, const oCVec2& a_v2Spacing, const oCVec2& a_v2Position);
std::uint32_t SampleBytes(const oSHmByteSamplingView& a_rView, const oCVec2& a_v2Position);
// Bilinear colour of packed RGBA words (byte 0 red .. byte 3 alpha), each
// channel truncated.
std::uint32_t SampleColor(const std::uint32_t* a_puColors, std::uint32_t a_uCountX, std::uint32_t a_uCountZ,
                          const oCVec2& a_v2Spacing, const oCVec2& a_v2Position);
// Central differences at (column, row); the flat frame on the border (and on
// grids of fewer than three points along an axis). The normal is the cross
// product of the unit tangents, not renormalised.
oSHmGridFrame GetGridFrame(const float* a_pfHeights, std::uint32_t a_uCountX, std::uint32_t a_uCountZ,
                           const oCVec2& a_v2Spacing, std::uint32_t a_uColumn, std::uint32_t a_uRow);
