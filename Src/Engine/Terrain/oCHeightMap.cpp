/*
 * Stores a grid of heights and answers questions about height, slope and direction on it. Samples
 * lie row by row along X, one more per axis than tiles, with heights relative to the corner's Y.
 * LocateCell turns a position into a cell, four sample indices and two fractions, and the height,
 * slope, normal and tangent queries work from that cell. Resize and Serialize keep the sample
 * count matched to the tile counts, on which the indexing depends.
 */
#include "Engine/Terrain/oCHeightMap.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oEMetaItemFlag.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCHeightMap, oCHeightMap::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
bool HeightMapFinite(float a_f)
{
    return std::isfinite(a_f);
}

// The samples of a grid of tiles (one more per axis than tiles), 0 when
// there would be none or more than oCHeightMap::MaxSamples: each axis is
// bounded first, so the product cannot wrap.
std::uint32_t HeightMapSampleCount(std::uint32_t a_uTilesX, std::uint32_t a_uTilesZ)
{
    // No usable grid is lost here: an axis with that many tiles already needs more samples than
    // the limit. A grid of 2 by 3 tiles has 3 x 4 = 12 samples.
    if (a_uTilesX >= oCHeightMap::MaxSamples || a_uTilesZ >= oCHeightMap::MaxSamples)
        return 0;
    const std::uint64_t uSamples = (std::uint64_t(a_uTilesX) + 1) * (std::uint64_t(a_uTilesZ) + 1);
    return uSamples <= oCHeightMap::MaxSamples ? static_cast<std::uint32_t>(uSamples) : 0;
}

void HeightMapRefused(const oISerializer& a_rSerializer, const char* a_pWhy, const oCUInt2& a_u2Count)
{
    // A long stream name is cut to fit, as snprintf stays within the buffer and ends the text.
    char acText[320];
    std::snprintf(acText, sizeof(acText), "Warning: height map refused in \"%s\": %s (%u x %u tiles)\n",
                  a_rSerializer.GetStreamName().GetText(), a_pWhy, a_u2Count.m_uX, a_u2Count.m_uY);
    oConsolePrint(acText);
}

// One axis of the cell lookup: the cell and the fraction; true when the
// position lies outside (before the corner, at or past the extent, or past
// the last tile whatever the extent says).
bool HeightMapAxis(float a_fD, float a_fExtent, float a_fTile, std::uint32_t a_uTiles, std::uint32_t& a_ruCell,
                   float& a_rfFraction)
{
    // Written as a negation so that a NaN also lands here, in the first cell.
    if (!(a_fD >= 0.0f))
    {
        a_ruCell = 0;
        a_rfFraction = 0.0f;
        return true;
    }
    const float t = a_fD / a_fTile;
    // The extent is stored apart from tile size and count, so both limits are tested. The last
    // cell with fraction 1 lands on the final sample instead of past it. The tile count has to be
    // at least 1, or the subtraction would wrap.
    if (a_fD >= a_fExtent || !(t < float(a_uTiles)))
    {
        a_ruCell = a_uTiles - 1;
        a_rfFraction = 1.0f;
        return true;
    }
    // With 4 tiles of size 2 and an extent of 8, a distance of 5 gives t = 2.5, so cell 2 and
    // fraction 0.5; a distance of 8 was already answered above with cell 3 and fraction 1.
    const float fFloor = std::floor(t);
    // t < tiles, so the floor fits and stays below the tile count.
    a_ruCell = std::min(static_cast<std::uint32_t>(fFloor), a_uTiles - 1);
    a_rfFraction = t - fFloor;
    return false;
}
} // namespace

void oCHeightMap::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCHeightMap;
    a_pClass->SetLabel(oSStringRef("Heightmap"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCVec3, C>(0x02442C81, oSStringRef("m_v3Corner"), oMETA_OFFSETOF(C, m_v3Corner));
    // Sizes change through the clamping setter and Resize only.
    oCreateMetaAttribute<oCVec2, C>(0x02442C82, oSStringRef("m_v2TileSize"), oMETA_OFFSETOF(C, m_v2TileSize))
        ->SetFlag(oEMetaItemFlag::ReadOnlyForEditing, true);
    oCreateMetaAttribute<oCUInt2, C>(0x02442C83, oSStringRef("m_u2TilesCount"), oMETA_OFFSETOF(C, m_u2TilesCount))
        ->SetFlag(oEMetaItemFlag::ReadOnlyForEditing, true);
    oCreateMetaProperty<C>(0x02442C85, oSStringRef("GetTileSize/SetTileSize"), &C::GetTileSize, &C::SetTileSize)
        ->SetLabel("Tile size");
    oCreateMetaProperty<C>(0x02442C86, oSStringRef("GetTilesCount/_UiSetTilesCount"), &C::GetTilesCount,
                           &C::_UiSetTilesCount)
        ->SetLabel("Tiles count");
}

oCHeightMap::oCHeightMap(const oCUInt2& a_u2TilesCount)
{
    // If Resize refuses the count, the map keeps its default members.
    Resize(a_u2TilesCount, 0.0f);
}

void oCHeightMap::CopyFrom(const oCHeightMap& a_rOther)
{
    m_v3Corner = a_rOther.m_v3Corner;
    m_v2Extent = a_rOther.m_v2Extent;
    m_v2TileSize = a_rOther.m_v2TileSize;
    m_u2TilesCount = a_rOther.m_u2TilesCount;
    m_vfHeights = a_rOther.m_vfHeights;
}

bool oCHeightMap::Resize(const oCUInt2& a_u2TilesCount, float a_fFill)
{
    // A count of 0 is raised to 1, so there is at least one tile with four samples.
    const std::uint32_t uX = std::max(a_u2TilesCount.m_uX, 1u);
    const std::uint32_t uZ = std::max(a_u2TilesCount.m_uY, 1u);
    const std::uint32_t uSamples = HeightMapSampleCount(uX, uZ);
    // Refused before any member changes, so the old grid stays usable.
    if (uSamples == 0)
        return false;
    m_u2TilesCount = oCUInt2(uX, uZ);
    m_v2Extent = oCVec2(float(a_u2TilesCount.m_uX) * m_v2TileSize.m_fX, float(a_u2TilesCount.m_uY) * m_v2TileSize.m_fY);
    // Old heights are not carried over; each sample takes the fill value.
    m_vfHeights.Resize(uSamples);
    for (float& f : m_vfHeights)
        f = a_fFill;
    return true;
}

void oCHeightMap::SetTileSize(const oCVec2& a_v2Size)
{
    // Not finite: the minimum (a NaN would pass every comparison).
    m_v2TileSize.m_fX = a_v2Size.m_fX >= MinTileSize && std::isfinite(a_v2Size.m_fX) ? a_v2Size.m_fX : MinTileSize;
    m_v2TileSize.m_fY = a_v2Size.m_fY >= MinTileSize && std::isfinite(a_v2Size.m_fY) ? a_v2Size.m_fY : MinTileSize;
}

bool oCHeightMap::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Everything passes through locals, so a refused read leaves the map as it was.
    oCVec3 v3Corner = m_v3Corner;
    oCVec2 v2Extent = m_v2Extent, v2Tile = m_v2TileSize;
    oCUInt2 u2Count = m_u2TilesCount;
    if (!a_rSerializer.SerializeFloat(&v3Corner.m_fX, nullptr) || !a_rSerializer.SerializeFloat(&v3Corner.m_fY, nullptr) ||
        !a_rSerializer.SerializeFloat(&v3Corner.m_fZ, nullptr) || !a_rSerializer.SerializeFloat(&v2Extent.m_fX, nullptr) ||
        !a_rSerializer.SerializeFloat(&v2Extent.m_fY, nullptr) || !a_rSerializer.SerializeFloat(&v2Tile.m_fX, nullptr) ||
        !a_rSerializer.SerializeFloat(&v2Tile.m_fY, nullptr) || !a_rSerializer.SerializeUInt32(&u2Count.m_uX, nullptr) ||
        !a_rSerializer.SerializeUInt32(&u2Count.m_uY, nullptr))
        return false;
    if (bWriting)
    {
        a_rSerializer.Comment("typeof(oCTVector<t_Object>)");
        // Written as a count followed by the raw floats, 4 bytes each; the sample limit keeps the
        // byte count within 32 bits.
        std::uint32_t uCount = m_vfHeights.Count();
        return a_rSerializer.SerializeUInt32(&uCount, nullptr) &&
               a_rSerializer.SerializeBytes(m_vfHeights.Data(), uCount * 4u, "Bytes");
    }
    // Checked before anything is kept: the sizes, then the heights.
    if (!HeightMapFinite(v3Corner.m_fX) || !HeightMapFinite(v3Corner.m_fY) || !HeightMapFinite(v3Corner.m_fZ) ||
        !HeightMapFinite(v2Extent.m_fX) || !HeightMapFinite(v2Extent.m_fY) || !HeightMapFinite(v2Tile.m_fX) ||
        !HeightMapFinite(v2Tile.m_fY) || v2Tile.m_fX < MinTileSize || v2Tile.m_fY < MinTileSize ||
        u2Count.m_uX < 1 || u2Count.m_uY < 1)
        return false;
    // Before anything is claimed: a grid of no samples, or of more than
    // MaxSamples, is refused (and said, it is the file's fault).
    const std::uint32_t uSamples = HeightMapSampleCount(u2Count.m_uX, u2Count.m_uY);
    if (uSamples == 0)
    {
        HeightMapRefused(a_rSerializer, "the tile counts give no samples or more than 67108864", u2Count);
        return false;
    }
    oCTVector<float> vfHeights;
    // Streams above minor version 0 hold the heights as one raw block; version 0 goes through the
    // vector serializer. Either way the count has to match the grid.
    if (a_rSerializer.GetClassVersion(ClassId).m_uMinor > 0)
    {
        std::uint32_t uCount = 0;
        // The count is checked against the grid and the bytes left before memory is claimed for
        // it.
        if (!a_rSerializer.SerializeUInt32(&uCount, nullptr) || uCount != uSamples ||
            std::uint64_t(uCount) * 4u > a_rSerializer.GetBytesLeft())
            return false;
        vfHeights.Resize(uCount);
        // A block of another length is refused, even if the call itself succeeded.
        if (!a_rSerializer.SerializeBytes(vfHeights.Data(), uCount * 4u, "Bytes") ||
            a_rSerializer.GetByteBlockRead() != uCount * 4u)
            return false;
    }
    else if (!oTSerializeVector(a_rSerializer, vfHeights, nullptr) || vfHeights.Count() != uSamples)
        return false;
    // One NaN or infinite height would spread into the interpolated heights and normals, so it
    // refuses the whole map.
    for (float f : vfHeights)
        if (!HeightMapFinite(f))
            return false;
    // Nothing can fail from here on, so the members change together.
    m_v3Corner = v3Corner;
    m_v2Extent = v2Extent;
    m_v2TileSize = v2Tile;
    m_u2TilesCount = u2Count;
    m_vfHeights = std::move(vfHeights);
    return true;
}

bool oCHeightMap::LocateCell(const oCVec2& a_v2Position, oSHeightMapCell& a_rCell) const
{
    // The second component of the position is world Z. Each axis is clamped by itself, so the cell
    // is filled in completely even for a position outside.
    const bool bX = HeightMapAxis(a_v2Position.m_fX - m_v3Corner.m_fX, m_v2Extent.m_fX, m_v2TileSize.m_fX,
                                  m_u2TilesCount.m_uX, a_rCell.m_uX, a_rCell.m_fFractionX);
    const bool bZ = HeightMapAxis(a_v2Position.m_fY - m_v3Corner.m_fZ, m_v2Extent.m_fY, m_v2TileSize.m_fY,
                                  m_u2TilesCount.m_uY, a_rCell.m_uZ, a_rCell.m_fFractionZ);
    // A row holds one sample more than it has tiles. With 4 tiles along X, cell (2, 1) starts at 2
    // + 1 x 5 = 7, and its other corners are 8, 12 and 13.
    a_rCell.m_u00 = a_rCell.m_uX + a_rCell.m_uZ * (m_u2TilesCount.m_uX + 1);
    a_rCell.m_u10 = a_rCell.m_u00 + 1;
    a_rCell.m_u01 = a_rCell.m_u00 + m_u2TilesCount.m_uX + 1;
    a_rCell.m_u11 = a_rCell.m_u01 + 1;
    // True means outside on at least one axis; the cell then describes the clamped place.
    return bX || bZ;
}

float oCHeightMap::GetHeight(const oSHeightMapCell& a_rCell) const
{
    const float fx = a_rCell.m_fFractionX, fz = a_rCell.m_fFractionZ;
    // Blends along X on both rows, then along Z. With heights 0 and 4 on the near row, 8 and 12 on
    // the far row, and fractions 0.5 and 0.25, the rows give 2 and 10 and the result is 0.75 x 2 +
    // 0.25 x 10 = 4, plus the corner's Y.
    return (1.0f - fz) * ((1.0f - fx) * SampleAt(a_rCell.m_u00) + fx * SampleAt(a_rCell.m_u10)) +
           fz * ((1.0f - fx) * SampleAt(a_rCell.m_u01) + fx * SampleAt(a_rCell.m_u11)) + m_v3Corner.m_fY;
}

oCVec2 oCHeightMap::GetSlope(const oSHeightMapCell& a_rCell) const
{
    const float fx = a_rCell.m_fFractionX, fz = a_rCell.m_fFractionZ;
    const float h00 = SampleAt(a_rCell.m_u00), h10 = SampleAt(a_rCell.m_u10);
    const float h01 = SampleAt(a_rCell.m_u01), h11 = SampleAt(a_rCell.m_u11);
    // The rise per unit along X and Z, each blended by the other axis's fraction. A rise of 4 on
    // both rows over a tile of size 2 gives 2. The corner's Y would cancel out, so it is not
    // needed.
    return oCVec2(((1.0f - fz) * (h10 - h00) + fz * (h11 - h01)) / m_v2TileSize.m_fX,
                  ((1.0f - fx) * (h01 - h00) + fx * (h11 - h10)) / m_v2TileSize.m_fY);
}

oCVec3 oCHeightMap::GetNormal(const oSHeightMapCell& a_rCell) const
{
    const oCVec2 v2 = GetSlope(a_rCell);
    // The upward perpendicular of a surface y = h(x, z). Its Y of 1 before normalizing keeps the
    // length from being zero.
    oCVec3 v3(-v2.m_fX, 1.0f, -v2.m_fY);
    v3.Normalize();
    return v3;
}

void oCHeightMap::GetTangents(const oSHeightMapCell& a_rCell, oCVec3& a_rv3AlongX, oCVec3& a_rv3AlongZ) const
{
    const oCVec2 v2 = GetSlope(a_rCell);
    // One unit along the axis and the slope upwards, which is perpendicular to what GetNormal
    // returns for the same cell.
    a_rv3AlongX = oCVec3(1.0f, v2.m_fX, 0.0f);
    a_rv3AlongX.Normalize();
    a_rv3AlongZ = oCVec3(0.0f, v2.m_fY, 1.0f);
    a_rv3AlongZ.Normalize();
}

oCVec2 oCHeightMap::GetCellPosition(const oSHeightMapCell& a_rCell) const
{
    // The reverse of LocateCell; for a position that was clamped it gives the grid's edge on that
    // axis.
    return oCVec2((float(a_rCell.m_uX) + a_rCell.m_fFractionX) * m_v2TileSize.m_fX + m_v3Corner.m_fX,
                  (float(a_rCell.m_uZ) + a_rCell.m_fFractionZ) * m_v2TileSize.m_fY + m_v3Corner.m_fZ);
}

oCVec2 oCHeightMap::GetGridPointPosition(std::uint32_t a_uX, std::uint32_t a_uZ) const
{
    return oCVec2(m_v3Corner.m_fX + float(a_uX) * m_v2TileSize.m_fX, m_v3Corner.m_fZ + float(a_uZ) * m_v2TileSize.m_fY);
}

oCVec3 oCHeightMap::GetGridPointPosition3d(std::uint32_t a_uX, std::uint32_t a_uZ) const
{
    const oCVec2 v2 = GetGridPointPosition(a_uX, a_uZ);
    // Computed in 64 bits so a large row number cannot wrap back into the valid range.
    const std::uint64_t uIndex = a_uX + std::uint64_t(a_uZ) * (m_u2TilesCount.m_uX + 1);
    // X is tested by itself, because one past the row's end would read the first sample of the
    // next row. A point off the grid gets height 0, which is the corner's Y.
    const float fHeight = a_uX <= m_u2TilesCount.m_uX && uIndex < m_vfHeights.Count() ? m_vfHeights[uIndex] : 0.0f;
    return oCVec3(v2.m_fX, m_v3Corner.m_fY + fHeight, v2.m_fY);
}

oCVec3 oCHeightMap::GetSamplePosition(std::uint32_t a_uIndex) const
{
    const std::uint32_t uRow = m_u2TilesCount.m_uX + 1;
    // Undoes the row-by-row numbering: with rows of 5, index 13 is x = 3, z = 2.
    return GetGridPointPosition3d(a_uIndex % uRow, a_uIndex / uRow);
}

oCBox3 oCHeightMap::GetBounds() const
{
    // Starts from a real sample rather than 0, so a map lying wholly above or below 0 still gets a
    // tight box. Without samples the box is flat at the corner's Y.
    float fMin = m_vfHeights.IsEmpty() ? 0.0f : m_vfHeights[0];
    float fMax = fMin;
    for (float f : m_vfHeights)
    {
        fMin = std::min(fMin, f);
        fMax = std::max(fMax, f);
    }
    // The sides follow from tile count and size, not from the stored extent.
    return oCBox3(oCVec3(m_v3Corner.m_fX, m_v3Corner.m_fY + fMin, m_v3Corner.m_fZ),
                  oCVec3(m_v3Corner.m_fX + float(m_u2TilesCount.m_uX) * m_v2TileSize.m_fX, m_v3Corner.m_fY + fMax,
                         m_v3Corner.m_fZ + float(m_u2TilesCount.m_uY) * m_v2TileSize.m_fY));
}

void oCHeightMap::MoveSample(std::uint32_t a_uIndex, const oCVec3& a_v3Move)
{
    // Only the Y part is applied, as samples are fixed to their grid points in X and Z; an index
    // past the end is ignored.
    if (a_uIndex < m_vfHeights.Count())
        m_vfHeights[a_uIndex] += a_v3Move.m_fY;
}

oCBox3 oCHeightMap::GetSampleBox(std::uint32_t a_uIndex, float a_fHalf) const
{
    const oCVec3 v3 = GetSamplePosition(a_uIndex);
    const oCVec3 v3Half(a_fHalf, a_fHalf, a_fHalf);
    return oCBox3(v3 - v3Half, v3 + v3Half);
}

void oCHeightMap::DrawGrid(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor) const
{
    const std::uint32_t uX = m_u2TilesCount.m_uX, uZ = m_u2TilesCount.m_uY;
    std::vector<oCVec3> vLine;
    // Runs up to and including the tile count, since there is one more line than tiles. A grid of
    // 4 by 3 tiles gives 5 strips of 4 points here and 4 strips of 5 points below.
    for (std::uint32_t x = 0; x <= uX; ++x)
    {
        vLine.clear();
        for (std::uint32_t z = 0; z <= uZ; ++z)
            vLine.push_back(GetGridPointPosition3d(x, z));
        a_rDrawer.DrawLineStrip(vLine.data(), static_cast<std::uint32_t>(vLine.size()), a_cColor, 1.0f);
    }
    for (std::uint32_t z = 0; z <= uZ; ++z)
    {
        vLine.clear();
        for (std::uint32_t x = 0; x <= uX; ++x)
            vLine.push_back(GetGridPointPosition3d(x, z));
        a_rDrawer.DrawLineStrip(vLine.data(), static_cast<std::uint32_t>(vLine.size()), a_cColor, 1.0f);
    }
}
