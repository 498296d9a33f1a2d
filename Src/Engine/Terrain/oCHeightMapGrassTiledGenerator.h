#pragma once

#include "Engine/Terrain/oCGrassFieldSettings.h"
#include "Engine/Terrain/oCHmInputLayerSelector.h"
#include "Engine/Terrain/oIHmGeneratorTiledGeometry.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCCamera;
class oCRenderPipeline;
class oCWeatherSceneContext;
class oIRenderLayer;
struct oSHmByteSamplingView;

// "Grass tiled generator" (0x1119BC79, version 1.1): covers its height map
// with grass points, one point per blade, that a grass material's shader
// turns into blades. Each tile makes about AttemptsPerTile attempts: the
// tile's area times the
// embedded settings' density (only density and seed are used), the seed
// restarted per tile so equal tiles with equal densities get equal
// patterns; all tiles together make at most MaxAttempts. An attempt is kept when a draw modulo 255 is below the density
// byte there (the second input: a byte layer's channel; without one the
// tile stays empty). Kept points stand on the height grid with upward
// normals and texture coordinates across their tile.
//
// The first material copy gets the grass parameters (AddMaterialParams):
// blade shape from the fields, the height map's placement and floor colour
// when asked, and every frame (Update) the scene's wind, the "Top View
// Layer" target and view-projection (the collision map the blades bend
// away from) and the "Base Layer" camera.
//
// Stored form, after the tiled geometry's: Object density selector, Object
// grass settings, Float grass height, Float width ratio, Float height noise
// ratio, UInt32 quads per blade, Bool camera oriented; from 1.1 the
// floor-scale parameter name, the floor-texture parameter name and Bool use
// floor colour. A non-finite blade value fails the read.
class oCHeightMapGrassTiledGenerator : public oIHmGeneratorTiledGeometry
{
    oMETA_CLASS_DECLARE(oCHeightMapGrassTiledGenerator);

public:
    static constexpr std::uint32_t ClassId = 0x1119BC79;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr float AttemptsPerTile = 32000.0f;
    // Whatever the density asks (the tiles per side are capped, so a huge
    // density would grow the tiles' points without end).
    static constexpr std::uint32_t MaxAttempts = 2000000;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCHeightMapGrassTiledGenerator() = default;
    oCHeightMapGrassTiledGenerator(const oCHeightMapGrassTiledGenerator& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    void AttachToHeightMap(oCBasicHeightMapGo* a_pHeightMap) override;
    // √(size X × size Z × density ÷ AttemptsPerTile), truncated, at least 1.
    std::uint32_t GetTilesPerSide() const override;
    void BuildTile(oSHmGeneratorTile& a_rTile, oSTriangleMesh& a_rMesh) override;
    void AddMaterialParams() override;
    void ApplyMaterialParams(oCMaterial* a_pMaterial) override;
    // Wind, collision map and cameras into the first material copy.
    void Update(const oSTime& a_rTime) override;

    // The steps of Update, for callers that hold their own context and
    // pipeline.
    void ApplyWind(const oCWeatherSceneContext* a_pWeather);
    void ApplyLayers(const oCRenderPipeline* a_pPipeline);

    // The attempts one of a_uTiles tiles of that extent makes at a density:
    // 0 for a non-positive extent or a non-positive or non-finite product,
    // at most MaxAttempts / a_uTiles.
    static std::uint32_t CountAttempts(float a_fWidth, float a_fDepth, float a_fDensity, std::uint32_t a_uTiles);

    oCHmInputLayerSelector& GetDensitySelector() { return m_oDensity; }

    oCGrassFieldSettings m_oSettings;
    oCString m_sFloorScaleParam;
    oCString m_sFloorTextureParam;
    bool m_bUseFloorColor = false;
    float m_fGrassHeight = 1.0f;
    float m_fWidthRatio = 0.1f;
    float m_fHeightNoiseRatio = 1.0f;
    std::uint32_t m_uQuadsPerBlade = 1;
    bool m_bCameraOriented = false;

private:
    oCHmInputLayerSelector m_oDensity;
};

// The view-projection of a layer camera as grass reads it: the camera's
// projection for the layer target's aspect when its own is 0 (1 without a
// target) times its view.
oCMatrix4 oGrassLayerViewProjection(const oCCamera& a_rCamera, const oIRenderLayer& a_rLayer);
