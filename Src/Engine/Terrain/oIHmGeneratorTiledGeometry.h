#pragma once

#include "Engine/Terrain/oIHmGenerator.h"

#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

struct oSTriangleMesh;

// One tile of a tiled generator: the grid points it covers (neighbours share
// their border points; the last column and row reach the grid's last point),
// its rectangle in the height map's local space, its own node and graphic
// object (so tiles are culled, hidden and drawn one by one) and the counted
// dynamic resources it draws. The node and object are linked into the scene
// by address: tiles are built in place and never moved or copied.
struct alignas(16) oSHmGeneratorTile
{
    oSHmGeneratorTile() = default;
    oSHmGeneratorTile(const oSHmGeneratorTile&) = delete;
    oSHmGeneratorTile& operator=(const oSHmGeneratorTile&) = delete;
    // Leaves the scene (object off its node, node off its parent) before the
    // resources go.
    ~oSHmGeneratorTile();

    std::uint32_t m_uX0 = 0;
    std::uint32_t m_uZ0 = 0;
    std::uint32_t m_uCountX = 0;
    std::uint32_t m_uCountZ = 0;
    float m_fPosX = 0.0f;
    float m_fPosZ = 0.0f;
    float m_fSizeX = 0.0f;
    float m_fSizeZ = 0.0f;
    oCBasic3dGraphNode m_oNode{oCBasic3dGraphNode::Member};
    oCGraphic3dObject m_oObject;
    oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
    oCTResourcePtr<oCMesh> m_pMesh;
    oCTResourcePtr<oCGeometry> m_pGeometry;
    // Set by a generator for this tile alone; drawn instead of the chosen
    // material instance when set before the grid is built.
    oCTResourcePtr<oCMaterial> m_pMaterial;
};

// The base of the generators that draw a height map in tiles (0x10F746C5,
// version 1.3, abstract): it cuts the grid into GetTilesPerSide() squared
// tiles, rebuilds only those a changed input region meets (or all of them),
// hides those wholly inside a limiter box, and hands the height map's
// placement to dynamic copies of its two materials ("u_flooroffset",
// "u_floorscale", "u_mixmap"). A subclass fills one tile's triangle mesh in
// BuildTile. Tiles exist from the first Generate until Clear; material
// copies from the first Generate with bMaterials until Clear.
//
// The tiles per side drop until every tile spans two points on both axes
// (one tile for a grid of fewer), and stay at most MaxTilesPerSide.
//
// Stored form, after the generator's: the material reference; from 1.1
// Bool tile flag (data of 1.1 reads it and keeps false); from 1.3 the second
// material reference and Float split limits X, Z (the largest float: none).
class oIHmGeneratorTiledGeometry : public oIHmGenerator
{
    oMETA_CLASS_DECLARE(oIHmGeneratorTiledGeometry);

public:
    static constexpr std::uint32_t ClassId = 0x10F746C5;
    static constexpr std::uint16_t VersionMinor = 3;
    static constexpr std::uint32_t DefaultTilesPerSide = 8;
    static constexpr std::uint32_t MaxTilesPerSide = 256;
    static constexpr float NoSplitLimit = 3.4028235e38f;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIHmGeneratorTiledGeometry() = default;
    // The settings and references; no tiles and no material copies.
    oIHmGeneratorTiledGeometry(const oIHmGeneratorTiledGeometry& a_rOther);
    ~oIHmGeneratorTiledGeometry() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Loads both referenced materials (empty references stay empty).
    void OnGameRegister() override;
    void OnGameUnregister() override;
    // Tile nodes follow the height map's position; the material copies get
    // the new "u_flooroffset".
    void OnTransformChanged() override;
    void Generate(const oSHmGenerateFlags& a_rFlags) override;
    // Back to no tiles, no loaded materials and no material copies.
    void Clear() override;
    // Every tile's triangles as lines, with either debug byte set and the
    // "Mesh Wireframe" debug-draw flag on.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    void SetVisible(bool a_bVisible) override;
    // The nearest hit of the segment on the tiles' triangles: 1 with the hit
    // and the height map's whole box written, else 0.
    std::uint32_t RayTest(const oCVec3& a_rv3Start, const oCVec3& a_rv3End, oCVec3& a_rv3Hit,
                          oCBox3& a_rBounds) override;

    // Fills the tile's triangle mesh, in the height map's local space.
    virtual void BuildTile(oSHmGeneratorTile& a_rTile, oSTriangleMesh& a_rMesh) = 0;
    // "u_flooroffset" (-X, -Z of the position), "u_floorscale" (1 / size)
    // and "u_mixmap" (the height map's mix map, when it has one); missing
    // parameters are skipped.
    virtual void ApplyMaterialParams(oCMaterial* a_pMaterial);
    virtual std::uint32_t GetTilesPerSide() const { return DefaultTilesPerSide; }
    // A subclass adds its own parameters to the first material copy.
    virtual void AddMaterialParams() {}

    const oCTVector<oSHmGeneratorTile>& GetTiles() const { return m_vTiles; }
    oCTVector<oSHmGeneratorTile>& EditTiles() { return m_vTiles; }
    std::uint32_t GetBuiltTilesPerSide() const { return m_uBuiltTilesPerSide; }
    oCMaterial* GetMaterialInstance() const { return m_pMaterialInstance.Get(); }
    oCMaterial* GetSecondMaterialInstance() const { return m_pSecondMaterialInstance.Get(); }
    // The material copy a tile is drawn with by the split limits.
    oCMaterial* ChooseMaterialInstance(const oSHmGeneratorTile& a_rTile) const;
    // Tiles per side for a grid: the asked count, lowered until every tile
    // spans two points per axis; 1 for grids of fewer than two points.
    static std::uint32_t FitTilesPerSide(std::uint32_t a_uAsked, std::uint32_t a_uPointsX, std::uint32_t a_uPointsZ);

    oCTResourceRef<oCMaterial> m_rMaterial;
    oCTResourceRef<oCMaterial> m_rSecondMaterial;
    bool m_bTileFlag = false;
    float m_fSplitLimitX = NoSplitLimit;
    float m_fSplitLimitZ = NoSplitLimit;

private:
    void BuildGrid(std::uint32_t a_uTilesPerSide);
    void DestroyGrid();
    void RebuildTile(oSHmGeneratorTile& a_rTile);
    bool IsTileDirty(const oSHmGeneratorTile& a_rTile) const;
    void SetTileEnabled(oSHmGeneratorTile& a_rTile, bool a_bEnabled);
    void SetTileMeshMaterial(oSHmGeneratorTile& a_rTile);

    oCTResourcePtr<oCMaterial> m_pMaterialInstance;
    oCTResourcePtr<oCMaterial> m_pSecondMaterialInstance;
    oCTVector<oSHmGeneratorTile> m_vTiles;
    std::uint32_t m_uBuiltTilesPerSide = 0;
};
