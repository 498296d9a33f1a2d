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
    // The simplifier costs in proportion to the vertices it is given, and
    // the layer count (from data) multiplies them without a byte more of
    // heights: a stack of layers is simplified only while it holds at most
    // this many vertices, what one layer of the largest tile holds (a tile
    // spans at most 128 points a side on a square map). A larger stack is
    // built unsimplified, with the grid's normals, and said once per
    // generator. One layer is always simplified: its cost follows the
    // height map's own size.
    static constexpr std::uint32_t MaxSimplifiedStack = 128 * 128;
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

private:
    // Set once a stack past MaxSimplifiedStack was said.
    bool m_bStackRefusalSaid = false;
};
