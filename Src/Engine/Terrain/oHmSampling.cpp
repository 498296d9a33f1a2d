/*
 * Turns a position in map units into two neighbouring points and a weight per axis, then blends
 * the four surrounding grid values as heights, bytes or packed colours. The samplers share
 * HmAxisCell, called once for X and once for Z, and HmIndex for the offset into the data.
 * GetGridFrame works at a grid point instead of between points, so it needs HmIndex alone. Nothing
 * is kept between calls, and null or empty grids are turned away before the first read.
 */
#include "Engine/Terrain/oHmSampling.h"

#include <cmath>

namespace
{
// The two points around a position along one axis and the weight of the
// second.
struct oSHmAxisCell
{
    std::uint32_t m_uFirst = 0;
    std::uint32_t m_uSecond = 0;
    float m_fFraction = 0.0f;
};

// Clamps to the grid, so the samplers need no bounds test of their own. With 5 points 2 units
// apart, position 3 gives points 1 and 2 at weight 0.5, and position 8 or more gives points 3 and
// 4 at weight 1.
oSHmAxisCell HmAxisCell(std::uint32_t a_uCount, float a_fSpacing, float a_fPosition)
{
    oSHmAxisCell oCell;
    if (a_uCount < 2)
        return oCell; // one point: both corners are it
    const std::uint32_t uLastCell = a_uCount - 2;
    // Written as negated comparisons so that NaN, which fails every comparison, lands here too; a
    // zero spacing also stops here, before the division below.
    if (!(a_fPosition > 0.0f) || !(a_fSpacing > 0.0f))
        return {0, 1, 0.0f};
    // The last point is returned as the end of the last cell, not the start of a new one, because
    // a second index of a_uCount would lie outside the grid.
    if (double(a_fPosition) >= double(a_fSpacing) * double(a_uCount) - double(a_fSpacing))
        return {uLastCell, uLastCell + 1, 1.0f};
    const double t = double(a_fPosition) / double(a_fSpacing);
    double dCell = std::floor(t);
    // Should the quotient round up to the last point, the cell stays the last one and the fraction
    // becomes 1, which reads the same point.
    if (dCell > double(uLastCell))
        dCell = double(uLastCell);
    const auto uCell = static_cast<std::uint32_t>(dCell);
    float f = static_cast<float>(t - dCell);
    if (f > 1.0f)
        f = 1.0f;
    return {uCell, uCell + 1, f};
}

std::uint64_t HmIndex(std::uint32_t a_uX, std::uint32_t a_uZ, std::uint32_t a_uCountX)
{
    // Widened before the multiplication: the offsets of a 70000 x 70000 grid pass the 32-bit
    // range.
    return std::uint64_t(a_uX) + std::uint64_t(a_uZ) * a_uCountX;
}
} // namespace

float SampleHeights(const float* a_pfHeights, std::uint32_t a_uCountX, std::uint32_t a_uCountZ,
                    const oCVec2& a_v2Spacing, const oCVec2& a_v2Position)
{
    if (!a_pfHeights || a_uCountX == 0 || a_uCountZ == 0)
        return 0.0f;
    const oSHmAxisCell x = HmAxisCell(a_uCountX, a_v2Spacing.m_fX, a_v2Position.m_fX);
    const oSHmAxisCell z = HmAxisCell(a_uCountZ, a_v2Spacing.m_fY, a_v2Position.m_fY);
    const float h00 = a_pfHeights[HmIndex(x.m_uFirst, z.m_uFirst, a_uCountX)];
    const float h10 = a_pfHeights[HmIndex(x.m_uSecond, z.m_uFirst, a_uCountX)];
    const float h01 = a_pfHeights[HmIndex(x.m_uFirst, z.m_uSecond, a_uCountX)];
    const float h11 = a_pfHeights[HmIndex(x.m_uSecond, z.m_uSecond, a_uCountX)];
    const float fx = x.m_fFraction, fz = z.m_fFraction;
    // Blends along X in both rows, then between the rows. Heights 0 and 10 above 20 and 30 with fx
    // 0.5 and fz 0.25 give 5 and 25, then 10.
    return (h00 * (1.0f - fx) + h10 * fx) * (1.0f - fz) + (h01 * (1.0f - fx) + h11 * fx) * fz;
}

std::uint32_t SampleBytes(std::uint32_t a_uStride, const std::uint8_t* a_pData, std::uint32_t a_uCountX,
                          std::uint32_t a_uCountZ, const oCVec2& a_v2Spacing, const oCVec2& a_v2Position)
{
    if (!a_pData || a_uCountX == 0 || a_uCountZ == 0)
        return 0;
    const oSHmAxisCell x = HmAxisCell(a_uCountX, a_v2Spacing.m_fX, a_v2Position.m_fX);
    const oSHmAxisCell z = HmAxisCell(a_uCountZ, a_v2Spacing.m_fY, a_v2Position.m_fY);
    // a_pData already points at the wanted channel, so whole strides stay on that channel.
    const auto Byte = [&](std::uint32_t a_uX, std::uint32_t a_uZ)
    { return std::uint32_t(a_pData[HmIndex(a_uX, a_uZ, a_uCountX) * a_uStride]); };
    // Each weight and its complement add up to exactly 255, whatever was truncated: 0.5 becomes
    // 127 against 128. The largest sum, 255 x 255 x 255, fits 32 bits. Halfway between bytes 0 and
    // 100 on one row the result is 49.
    const auto wx = static_cast<std::uint32_t>(x.m_fFraction * 255.0f);
    const auto wz = static_cast<std::uint32_t>(z.m_fFraction * 255.0f);
    const std::uint32_t uTop = Byte(x.m_uFirst, z.m_uFirst) * (255 - wx) + Byte(x.m_uSecond, z.m_uFirst) * wx;
    const std::uint32_t uBottom = Byte(x.m_uFirst, z.m_uSecond) * (255 - wx) + Byte(x.m_uSecond, z.m_uSecond) * wx;
    // The weights of the two axes multiply to 255 x 255, so the sum is divided
    // by that, not shifted by 16 bits: a shift reads a uniform 255 as 253 and
    // a density of 255 would then lose an attempt in 85.
    return (uTop * (255 - wz) + uBottom * wz) / (255u * 255u);
}

std::uint32_t SampleBytes(const oSHmByteSamplingView& a_rView, const oCVec2& a_v2Position)
{
    return SampleBytes(a_rView.m_uStride, a_rView.m_pData, a_rView.m_uCountX, a_rView.m_uCountZ,
                       oCVec2(a_rView.m_fSpacingX, a_rView.m_fSpacingZ), a_v2Position);
}

std::uint32_t SampleColor(const std::uint32_t* a_puColors, std::uint32_t a_uCountX, std::uint32_t a_uCountZ,
                          const oCVec2& a_v2Spacing, const oCVec2& a_v2Position)
{
    if (!a_puColors || a_uCountX == 0 || a_uCountZ == 0)
        return 0;
    const oSHmAxisCell x = HmAxisCell(a_uCountX, a_v2Spacing.m_fX, a_v2Position.m_fX);
    const oSHmAxisCell z = HmAxisCell(a_uCountZ, a_v2Spacing.m_fY, a_v2Position.m_fY);
    const std::uint32_t c00 = a_puColors[HmIndex(x.m_uFirst, z.m_uFirst, a_uCountX)];
    const std::uint32_t c10 = a_puColors[HmIndex(x.m_uSecond, z.m_uFirst, a_uCountX)];
    const std::uint32_t c01 = a_puColors[HmIndex(x.m_uFirst, z.m_uSecond, a_uCountX)];
    const std::uint32_t c11 = a_puColors[HmIndex(x.m_uSecond, z.m_uSecond, a_uCountX)];
    const float fx = x.m_fFraction, fz = z.m_fFraction;
    const float fInv = 1.0f / 255.0f;
    std::uint32_t uOut = 0;
    for (std::uint32_t k = 0; k < 4; ++k)
    {
        // Shifts by 8 x k, so each byte is blended apart from its neighbours and no carry can
        // cross channels.
        const auto Channel = [k, fInv](std::uint32_t a_uColor) { return float((a_uColor >> (8 * k)) & 0xFF) * fInv; };
        const float v = (Channel(c01) * (1.0f - fx) + Channel(c11) * fx) * fz +
                        (Channel(c00) * (1.0f - fx) + Channel(c10) * fx) * (1.0f - fz);
        float fByte = 255.0f * v;
        // Float rounding may leave the blend slightly outside 0..255; without the clamp, the mask
        // below could wrap a 256 to 0.
        fByte = fByte < 0.0f ? 0.0f : fByte > 255.0f ? 255.0f : fByte;
        uOut |= (static_cast<std::uint32_t>(fByte) & 0xFF) << (8 * k);
    }
    return uOut;
}

oSHmGridFrame GetGridFrame(const float* a_pfHeights, std::uint32_t a_uCountX, std::uint32_t a_uCountZ,
                           const oCVec2& a_v2Spacing, std::uint32_t a_uColumn, std::uint32_t a_uRow)
{
    oSHmGridFrame oFrame;
    // The counts are tested first, so the unsigned subtractions cannot wrap; past this test all
    // four neighbours exist.
    if (!a_pfHeights || a_uCountX < 3 || a_uCountZ < 3 || a_uColumn == 0 || a_uRow == 0 ||
        a_uColumn >= a_uCountX - 1 || a_uRow >= a_uCountZ - 1)
        return oFrame;
    const auto H = [&](std::uint32_t a_uX, std::uint32_t a_uZ) { return a_pfHeights[HmIndex(a_uX, a_uZ, a_uCountX)]; };
    // The neighbours are two spacings apart, hence the factor 2. With spacing 1 and heights 1 and
    // 3 on either side, the tangent is (2, 2, 0) before normalising.
    oCVec3 v3X(2.0f * a_v2Spacing.m_fX, H(a_uColumn + 1, a_uRow) - H(a_uColumn - 1, a_uRow), 0.0f);
    oCVec3 v3Z(0.0f, H(a_uColumn, a_uRow + 1) - H(a_uColumn, a_uRow - 1), 2.0f * a_v2Spacing.m_fY);
    v3X.Normalize();
    v3Z.Normalize();
    oFrame.m_v3TangentX = v3X;
    oFrame.m_v3TangentZ = v3Z;
    // Z cross X points up; the other order would turn the normal downwards.
    oFrame.m_v3Normal = oCVec3::Cross(v3Z, v3X);
    return oFrame;
}
