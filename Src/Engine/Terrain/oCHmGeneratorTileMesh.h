#pragma once

#include "Engine/Terrain/oIHmGeneratorTiledGeometry.h"

#include <cstdint>

// "Tiled height mesh" (0x10F721ED, version 1, revision 0): one render mesh
// per tile of about 64 x 64 points, in m_uMeshLayers stacked copies
// m_fMeshLayerSpacing apart (layer l red 1, alpha l / (layers - 1)), normal,
// "tangent" and "binormal" by central differences, optionally simplified.
// A step s keeps every s-th point of the tile (a step of 0 reads as 1); a
// tile left with fewer than two points along an axis is empty. The
// triangle list is refilled only when its size changes, or when tile
// triangles are not kept on the processor.
//
// Stored form, after the tiled geometry's: Bool simplify, UInt32 layers,
// Float layer spacing, UInt32 step.
class oCHmGeneratorTileMesh : public oIHmGeneratorTiledGeometry
{
    oMETA_CLASS_DECLARE(oCHmGeneratorTileMesh);

public:
    static constexpr std::uint32_t ClassId = 0x10F721ED;
    static constexpr std::uint32_t PointsPerTile = 64;
    // Stacked layers beyond this are not built (the count may come from
    // data).
    static constexpr std::uint32_t MaxMeshLayers = 64;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Its material names the levels' test terrain material.
    oCHmGeneratorTileMesh();
    oCHmGeneratorTileMesh(const oCHmGeneratorTileMesh& a_rOther) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    void BuildTile(oSHmGeneratorTile& a_rTile, oSTriangleMesh& a_rMesh) override;
    // max(points X, points Z) / 64, at least 1.
    std::uint32_t GetTilesPerSide() const override;

    std::uint32_t m_uStep = 1;
    bool m_bSimplifyMesh = false;
    std::uint32_t m_uMeshLayers = 1;
    float m_fMeshLayerSpacing = 0.05f;
};
