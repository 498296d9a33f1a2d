#pragma once

#include "Engine/Terrain/oCHmInputLayerSelector.h"
#include "Engine/Terrain/oIHmGeneratorTiledGeometry.h"

#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Resources/oCResourceRef.h"

#include "Kernel/Math/oCMatrix4.h"

#include <cstdint>

// "Tiled geometry" (0x110478C0, version 1, revision 2): scatters copies of
// one single-part geometry over the height map, density attempts per square
// unit, each kept with the probability of a byte channel (255 always, 0
// never), at a random scale and yaw drawn over the whole of their intervals,
// merged into one mesh per tile. Every tile draws from a seed of 0, so
// tiles of equal size and density content repeat. Tiles per side are sized
// for about 16,000 source vertices each.
//
// Stored form, after the tiled geometry's: the geometry reference, Float
// density, the density selector (an object); from revision 1 the scale
// interval (two Float), from revision 2 the yaw interval (two Float).
class oCHmGeneratorTileGeom : public oIHmGeneratorTiledGeometry
{
    oMETA_CLASS_DECLARE(oCHmGeneratorTileGeom);

public:
    static constexpr std::uint32_t ClassId = 0x110478C0;
    static constexpr std::uint16_t VersionMinor = 2;
    static constexpr std::uint32_t SourceVerticesPerTile = 16000;
    // Attempts and copied vertices over the whole map, shared evenly by the
    // tiles, stop here (density, sizes and the geometry come from data).
    static constexpr std::uint32_t MaxAttemptsPerMap = 1u << 20;
    static constexpr std::uint32_t MaxMapVertices = 1u << 22;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCHmGeneratorTileGeom() = default;
    oCHmGeneratorTileGeom(const oCHmGeneratorTileGeom& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    // The base's inputs, then the density selector (byte layers only).
    void AttachToHeightMap(oCBasicHeightMapGo* a_pHeightMap) override;
    void OnGameRegister() override;
    void OnGameUnregister() override;
    // The display name, then " - " and the geometry's path when it has one.
    void AppendLabel(oCString& a_rOut) const override;
    void BuildTile(oSHmGeneratorTile& a_rTile, oSTriangleMesh& a_rMesh) override;
    std::uint32_t GetTilesPerSide() const override;

    // The geometry when it is loaded without fault and has one part.
    oCGeometry* GetUsableGeometry() const;
    // The placements of one tile's copies, in draw order.
    void ComputePlacements(const oSHmGeneratorTile& a_rTile, oCTVector<oCMatrix4>& a_rvOut) const;
    oCHmInputLayerSelector& GetDensitySelector() { return m_oDensitySelector; }

    oCTResourceRef<oCGeometry> m_rGeometry;
    float m_fDensity = 10.0f;
    float m_fScaleMin = 0.9f;
    float m_fScaleMax = 1.1f;
    float m_fYawMin = 0.0f;
    float m_fYawMax = 0.0f;

private:
    oCHmInputLayerSelector m_oDensitySelector;
};
