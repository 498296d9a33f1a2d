#pragma once

#include "Engine/Terrain/oIHmGenerator.h"

#include "Engine/Physics/oCPhysicFilter.h"

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

class oIPhysicTerrain;
class oIPhysicWorld;
class oIStaticTriangleMesh;
struct oSTriangleMesh;

// "Physic terrain" (0x10F68002, version 1, revision 1): the height grid,
// down-sampled by a step (0 reads as 1), as one height field of the
// scene's physics world, centred under the points it holds. With "use
// maximum" a down-sampled height is the largest of its whole step x step
// block, so peaks never sink into the collision. The body holds its own
// copy of the heights. Every Generate rebuilds it; Clear destroys it.
//
// Stored form, after the generator's: the collision filter, UInt32 step,
// Bool use maximum; from revision 1 the user flags.
class oCHmGeneratorPhysicTerrain : public oIHmGenerator
{
    oMETA_CLASS_DECLARE(oCHmGeneratorPhysicTerrain);

public:
    static constexpr std::uint32_t ClassId = 0x10F68002;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCHmGeneratorPhysicTerrain() = default;
    // The settings; no body.
    oCHmGeneratorPhysicTerrain(const oCHmGeneratorPhysicTerrain& a_rOther);
    ~oCHmGeneratorPhysicTerrain() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void OnTransformChanged() override;
    void Generate(const oSHmGenerateFlags& a_rFlags) override;
    void Clear() override;
    // With the debug switch on and the "Physic" debug-draw flag enabled.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    oIPhysicTerrain* GetTerrain() const { return m_pTerrain; }
    const oCTVector<float>& GetBodyHeights() const { return m_vfHeights; }
    // The body's point counts (0 without body).
    std::uint32_t GetBodyCountX() const { return m_uBodyX; }
    std::uint32_t GetBodyCountZ() const { return m_uBodyZ; }

    oCPhysicFilter m_oFilter;
    oCPhysicFlagSet m_oUserFlags;
    std::uint32_t m_uStep = 1;
    bool m_bUseMaximum = true;
    bool m_bDebugDraw = false;

private:
    void PlaceTerrain();

    oIPhysicTerrain* m_pTerrain = nullptr;
    oCTVector<float> m_vfHeights;
    std::uint32_t m_uBodyX = 0;
    std::uint32_t m_uBodyZ = 0;
    float m_fLowest = 0.0f;
    float m_fHighest = 0.0f;
};

// "Tiled physic terrain mesh" (0x1152C0D8, version 1, revision 1): tiles of
// about 64 points a side (at most 256 tiles a side, each of two points at
// least), each a static triangle-mesh body of the scene's physics world in
// the height map's local space, placed at its position: a flat tile (every
// height within 0.01 of its first) as two triangles, others as the grid,
// simplified unless told not to. Neighbouring tiles share their border
// points and the last reach the grid's last point. Only tiles whose inputs
// changed are rebuilt; tiles inside a limiter box have no body.
//
// Stored form, after the generator's: the collision filter, the user flags;
// from revision 1 Bool simplify.
class oCHmGeneratorTiledPhysicTerrainMesh : public oIHmGenerator
{
    oMETA_CLASS_DECLARE(oCHmGeneratorTiledPhysicTerrainMesh);

public:
    static constexpr std::uint32_t ClassId = 0x1152C0D8;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr std::uint32_t PointsPerTile = 64;
    static constexpr std::uint32_t MaxTilesPerSide = 256;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCHmGeneratorTiledPhysicTerrainMesh() = default;
    oCHmGeneratorTiledPhysicTerrainMesh(const oCHmGeneratorTiledPhysicTerrainMesh& a_rOther);
    ~oCHmGeneratorTiledPhysicTerrainMesh() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void OnTransformChanged() override;
    void Generate(const oSHmGenerateFlags& a_rFlags) override;
    void Clear() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // Tiles per side for a grid: max(points) / 64, at least 1, lowered
    // until every tile spans two points per axis, at most 256.
    static std::uint32_t TilesPerSide(std::uint32_t a_uPointsX, std::uint32_t a_uPointsZ);
    // The first point and point count of tile i of n along an axis.
    static void TileSpan(std::uint32_t a_uPoints, std::uint32_t a_uN, std::uint32_t a_uI, std::uint32_t& a_ruFirst,
                         std::uint32_t& a_ruCount);
    // Tile (i, j)'s mesh in local space; false for a tile without cells.
    bool BuildTileMesh(std::uint32_t a_uI, std::uint32_t a_uJ, std::uint32_t a_uN, oSTriangleMesh& a_rMesh) const;

    const oCTVector<oIStaticTriangleMesh*>& GetBodies() const { return m_vpBodies; }
    std::uint32_t GetTilesPerSideBuilt() const { return m_uTilesPerSide; }

    oCPhysicFilter m_oFilter;
    oCPhysicFlagSet m_oUserFlags;
    bool m_bSimplify = true;

private:
    void DestroyBody(std::uint32_t a_uSlot);
    void PlaceBodies();

    oCTVector<oIStaticTriangleMesh*> m_vpBodies;
    std::uint32_t m_uTilesPerSide = 0;
};
