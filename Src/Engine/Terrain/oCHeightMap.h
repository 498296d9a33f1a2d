#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCUInt2.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oIDebugDrawer;

// Where a position falls on a height map: the cell, the fractions inside it
// (0..1) and the sample indices of its corners (ix, iz), (ix + 1, iz),
// (ix, iz + 1), (ix + 1, iz + 1).
struct oSHeightMapCell
{
    std::uint32_t m_uX = 0;
    std::uint32_t m_uZ = 0;
    float m_fFractionX = 0.0f;
    float m_fFractionZ = 0.0f;
    std::uint32_t m_u00 = 0;
    std::uint32_t m_u10 = 0;
    std::uint32_t m_u01 = 0;
    std::uint32_t m_u11 = 0;
};

// "Heightmap" (0x2442C8, version 1.1): a stand-alone grid of heights over
// a rectangle of the X-Z plane, placed by its first sample's corner, with
// tiles X x tiles Z tiles of a tile size, so (tiles X + 1) x (tiles Z + 1)
// samples row by row, X fastest; heights are relative to the corner's Y.
// Tile counts stay at least 1 and tile sizes at least 0.1. The extent (the
// size of the last Resize) bounds the cell lookup; a cell never passes the
// last tile, whatever extent a file stored.
//
// Stored form: Float corner X, Y, Z; Float extent X, Z; Float tile size X,
// Z; UInt32 tiles X, Z; the heights (from 1.1 a type comment, UInt32
// count and one "Bytes" block of count floats; in 1.0 the element-by-
// element vector form). A load whose height count disagrees with the tiles,
// or with a value that is not finite, fails and leaves the map as it was;
// tile counts whose samples would pass MaxSamples (counted without
// wrapping, before anything is claimed) fail too, said with the file's name.
class oCHeightMap : public oISerializable
{
    oMETA_CLASS_DECLARE(oCHeightMap);

public:
    static constexpr std::uint32_t ClassId = 0x2442C8;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr float MinTileSize = 0.1f;
    // Samples a loaded or resized map may hold.
    static constexpr std::uint32_t MaxSamples = 1u << 26;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // 4 x 4 tiles.
    oCHeightMap() : oCHeightMap(oCUInt2(4, 4)) {}
    // Corner 0, tile size (1, 1), the count (each at least 1), heights 0.
    explicit oCHeightMap(const oCUInt2& a_u2TilesCount);
    oCHeightMap(const oCHeightMap& a_rOther) = default;
    oCHeightMap& operator=(const oCHeightMap&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    virtual void CopyFrom(const oCHeightMap& a_rOther);
    // Tiles max(count, 1) per axis, extent = the asked count x tile size,
    // every sample set to the fill. False, nothing changed, past MaxSamples.
    virtual bool Resize(const oCUInt2& a_u2TilesCount, float a_fFill);

    const oCVec2& GetTileSize() const { return m_v2TileSize; }
    // Each component at least 0.1; extent and heights stay.
    void SetTileSize(const oCVec2& a_v2Size);
    const oCUInt2& GetTilesCount() const { return m_u2TilesCount; }
    void _UiSetTilesCount(const oCUInt2& a_u2Count) { Resize(a_u2Count, 0.0f); }
    const oCVec2& GetExtent() const { return m_v2Extent; }
    const oCTVector<float>& GetHeights() const { return m_vfHeights; }
    oCTVector<float>& EditHeights() { return m_vfHeights; }

    // The cell of a world (X, Z); true when clamped on an axis.
    bool LocateCell(const oCVec2& a_v2Position, oSHeightMapCell& a_rCell) const;
    // Bilinear, in world units (the corner's Y included).
    float GetHeight(const oSHeightMapCell& a_rCell) const;
    // (dH/dX, dH/dZ).
    oCVec2 GetSlope(const oSHeightMapCell& a_rCell) const;
    oCVec3 GetNormal(const oSHeightMapCell& a_rCell) const;
    // Unit tangents along X and along Z.
    void GetTangents(const oSHeightMapCell& a_rCell, oCVec3& a_rv3AlongX, oCVec3& a_rv3AlongZ) const;
    oCVec2 GetCellPosition(const oSHeightMapCell& a_rCell) const;
    oCVec2 GetGridPointPosition(std::uint32_t a_uX, std::uint32_t a_uZ) const;
    oCVec3 GetGridPointPosition3d(std::uint32_t a_uX, std::uint32_t a_uZ) const;
    oCVec3 GetSamplePosition(std::uint32_t a_uIndex) const;
    // From the corner over tiles x tile size, heights from lowest to highest.
    oCBox3 GetBounds() const;

    // --- editing: one sample, or the whole map
    // Adds the move's vertical part to the sample's height.
    void MoveSample(std::uint32_t a_uIndex, const oCVec3& a_v3Move);
    // The sample's world position +- a_fHalf on each axis (0.1 to pick it,
    // 0.2 to draw it).
    oCBox3 GetSampleBox(std::uint32_t a_uIndex, float a_fHalf) const;
    void Translate(const oCVec3& a_v3Move) { m_v3Corner += a_v3Move; }
    // A polyline per grid column (along Z), then per grid row (along X).
    void DrawGrid(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor) const;

    oCVec3 m_v3Corner;

private:
    float SampleAt(std::uint32_t a_uIndex) const
    {
        return a_uIndex < m_vfHeights.Count() ? m_vfHeights[a_uIndex] : 0.0f;
    }

    oCVec2 m_v2Extent;
    oCVec2 m_v2TileSize{1.0f, 1.0f};
    oCUInt2 m_u2TilesCount;
    oCTVector<float> m_vfHeights;
};
