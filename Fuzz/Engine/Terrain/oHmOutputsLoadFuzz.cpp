// Fuzzes the terrain's outputs through both object-file loaders: the first
// byte picks the binary loader (bit 0x80) or the text one, and by its low
// three bits the root: the stand-alone height map, or one of the tile mesh,
// tile geometry, physic terrain and tiled physic mesh generators. A height
// map that loads is asked for cells, heights, slopes, normals and bounds
// inside, on and past its edges and drawn; a generator that loads is put
// on a terrain of the sample's heights in a scene with a physics world and
// generated, painted and generated again, moved, hidden and cleared; bits 3
// to 6 of the first byte then paint a height, place and size the terrain
// with a value (not finite, huge or at the physics bound), after which no
// body in the world may stand or reach beyond the physics bound. Both are
// written again in both forms.
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Physics/oPhysicLimits.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCHeightMap.h"
#include "Engine/Terrain/oCHmGeneratorPhysicTerrain.h"
#include "Engine/Terrain/oCHmGeneratorTileGeom.h"
#include "Engine/Terrain/oCHmGeneratorTileMesh.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "../../Common/Files/oObjectBytesFuzz.h"
#include "oSampleTerrainLevel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace
{
struct oSHmOutFuzzDeleter
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};

class oCHmOutFuzzDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { ++m_uCalls; }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override { ++m_uCalls; }
    void DrawSphere(const oCVec3&, float, const oCColor&) override { ++m_uCalls; }
    std::uint32_t m_uCalls = 0;
};

const float s_afHmOutCoords[] = {0.0f, 0.5f, 3.99f, 4.0f, 100.0f, 1e30f, -7.0f};

void FuzzHeightMap(bool a_bBinary, const std::uint8_t* a_pData, std::size_t a_uSize)
{
    std::unique_ptr<oCHeightMap, oSHmOutFuzzDeleter> pMap(oTCreateSerializable<oCHeightMap>());
    if (!oFuzzLoadObject(a_bBinary, a_pData, a_uSize, *pMap))
        return;
    const oCUInt2& u2 = pMap->GetTilesCount();
    // Counted in double, apart from the map's own integer arithmetic: every
    // product of two 32-bit counts plus one is exact there, so a count that
    // wraps in the map cannot match it.
    const double dSamples = (double(u2.m_uX) + 1.0) * (double(u2.m_uY) + 1.0);
    if (u2.m_uX < 1 || u2.m_uY < 1 || pMap->GetHeights().Count() == 0 ||
        double(pMap->GetHeights().Count()) != dSamples || dSamples > double(oCHeightMap::MaxSamples))
        __builtin_trap();
    for (float fX : s_afHmOutCoords)
        for (float fZ : s_afHmOutCoords)
        {
            oSHeightMapCell c;
            (void)pMap->LocateCell(oCVec2(pMap->m_v3Corner.m_fX + fX, pMap->m_v3Corner.m_fZ + fZ), c);
            // A located cell always lies on the grid.
            if (c.m_uX >= u2.m_uX || c.m_uZ >= u2.m_uY || c.m_u11 >= pMap->GetHeights().Count())
                __builtin_trap();
            (void)pMap->GetHeight(c);
            (void)pMap->GetNormal(c);
            oCVec3 v3X, v3Z;
            pMap->GetTangents(c, v3X, v3Z);
            (void)pMap->GetCellPosition(c);
        }
    (void)pMap->GetBounds();
    (void)pMap->GetSamplePosition(pMap->GetHeights().Count() - 1);
    if (pMap->GetHeights().Count() <= 4096)
    {
        oCHmOutFuzzDrawer oDrawer;
        pMap->DrawGrid(oDrawer, oCColor());
    }
    pMap->MoveSample(0, oCVec3(0.0f, 1.0f, 0.0f));
    pMap->SetTileSize(oCVec2(0.01f, 3.0f));
    oFuzzSaveBothForms(*pMap);
}

// A one-part geometry of one triangle, for a scatterer whose reference
// names nothing it can load.
oCTResourcePtr<oCGeometry> FuzzRock()
{
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), oRESOURCE_CREATE_API_OBJECT);
    oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), oRESOURCE_CREATE_API_OBJECT);
    oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0x01);
    if (!pGeometry || !pMesh || !pBuffer)
        return pGeometry;
    oSTriangleMesh* pSource = pBuffer->GetMesh();
    pSource->AddTriangle(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(1.0f, 0.0f, 0.0f), oCVec3(0.0f, 1.0f, 0.0f));
    pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
    pGeometry->AddMesh(pMesh.Get());
    return pGeometry;
}

// What bits 3 to 6 of the first byte paint and place a generator's terrain
// with after its first runs (0: nothing).
const float s_afHmOutHostile[16] = {0.0f, std::numeric_limits<float>::quiet_NaN(),
                                    std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                                    1e30f, -3e38f, 2e7f, 3e38f, 1e7f, -1e7f, 5e6f, 1e-30f, -0.0f, 1e20f, 0.0f, 0.0f};

template<class T>
void FuzzGenerator(bool a_bBinary, const std::uint8_t* a_pData, std::size_t a_uSize, float a_fHostile)
{
    T* pGenerator = oTCreateSerializable<T>();
    if (!oFuzzLoadObject(a_bBinary, a_pData, a_uSize, *pGenerator))
    {
        oDestroySerializable(pGenerator);
        return;
    }
    oFuzzSaveBothForms(*pGenerator);
    oCTResourcePtr<oCGeometry> pRock;
    if constexpr (std::is_same_v<T, oCHmGeneratorTileGeom>)
    {
        pRock = FuzzRock();
        pGenerator->m_rGeometry = oCTResourceRef<oCGeometry>();
        pGenerator->m_rGeometry.HoldResource(pRock.Get());
    }
    if constexpr (std::is_base_of_v<oIHmGeneratorTiledGeometry, T>)
        // No material file is read here.
        pGenerator->m_rMaterial = oCTResourceRef<oCMaterial>();

    // The sample's terrain: 129 x 129 points of hills over 128 m, with its
    // density layer, in a scene whose world collides.
    constexpr std::uint32_t kuPoints = 129;
    oCBulletWorld oWorld;
    oCGameScene oScene;
    oScene.m_pPhysicWorld = &oWorld;
    auto pLevel = std::make_unique<oCGameLevel>();
    auto* pMap = oTCreateSerializable<oCBasicHeightMapGo>();
    pMap->SetSize(oCVec2(128.0f, 128.0f));
    pMap->SetPosition(oCVec3(-64.0f, 0.0f, -64.0f));
    auto* pHeights = oTCreateSerializable<oCHmInputLayerHeight>();
    auto* pDensity = oTCreateSerializable<oCHmInputLayerByteColorChannel>();
    pHeights->Reset(kuPoints, kuPoints);
    pDensity->Reset(kuPoints, kuPoints, 200);
    for (std::uint32_t j = 0; j < kuPoints; ++j)
        for (std::uint32_t i = 0; i < kuPoints; ++i)
            pHeights->EditHeights()[j * kuPoints + i] = oSampleTerrainHeight(i, j);
    pMap->AddInputLayer(pHeights);
    pMap->AddInputLayer(pDensity);
    pMap->AddGenerator(pGenerator);
    pLevel->AddObject(pMap);
    oScene.RegisterLevel(pLevel.get(), true);

    oSHmGenerateFlags oAll;
    oAll.bAllTiles = true;
    pGenerator->Generate(oAll);
    pHeights->MarkDirtyPoints({60, 60, 9, 9});
    pGenerator->Generate(oSHmGenerateFlags{});
    pMap->SetPosition(oCVec3(3.0f, -2.0f, 1.0f));
    if (!(a_fHostile == 0.0f))
    {
        // A painted height, a place and a size no body may be given.
        pHeights->EditHeights()[64 * kuPoints + 64] = a_fHostile;
        pHeights->MarkDirtyPoints({60, 60, 9, 9});
        pGenerator->Generate(oSHmGenerateFlags{});
        pMap->SetPosition(oCVec3(a_fHostile, -2.0f, 1.0f));
        (void)pMap->SetSize(oCVec2(a_fHostile, 128.0f));
        pGenerator->Generate(oAll);
        pMap->SetPosition(oCVec3(3.0f, a_fHostile, 1.0f));
    }
    // Whatever the file and the paint, Bullet holds only placements and
    // bounds within the physics bound.
    const btCollisionObjectArray& rObjects = oWorld.GetDynamicsWorld().getCollisionObjectArray();
    for (int i = 0; i < rObjects.size(); ++i)
    {
        const btVector3& v3 = rObjects[i]->getWorldTransform().getOrigin();
        btVector3 v3Min, v3Max;
        rObjects[i]->getCollisionShape()->getAabb(rObjects[i]->getWorldTransform(), v3Min, v3Max);
        if (!oIsPhysicPosition(v3.x(), v3.y(), v3.z()) || !std::isfinite(v3Min.x() + v3Min.y() + v3Min.z()) ||
            !std::isfinite(v3Max.x() + v3Max.y() + v3Max.z()))
            __builtin_trap();
    }
    pMap->SetVisible(false);
    oCHmOutFuzzDrawer oDrawer;
    pGenerator->DebugDraw(oDrawer, oSDebugDrawContext());
    if (!oScene.UnregisterLevel(pLevel.get()))
        __builtin_trap(); // nothing here ends the scene or the level
    pLevel.reset();
    oScene.m_pPhysicWorld = nullptr;
    pRock.Release();
    oSResourceManager::Get().ReleaseQueued(true);
}
} // namespace

// The meta classes exist before the first input, as in the engine.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // A crash must reach libFuzzer, which keeps the input.
    oCrashHandlerHook(false);
    oSResourceManager::Get().Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    const float fHostile = s_afHmOutHostile[(a_pData[0] >> 3) & 0x0F];
    switch (a_pData[0] & 0x07)
    {
    case 1:
        FuzzGenerator<oCHmGeneratorTileMesh>(bBinary, a_pData + 1, a_uSize - 1, fHostile);
        break;
    case 2:
        FuzzGenerator<oCHmGeneratorTileGeom>(bBinary, a_pData + 1, a_uSize - 1, fHostile);
        break;
    case 3:
        FuzzGenerator<oCHmGeneratorPhysicTerrain>(bBinary, a_pData + 1, a_uSize - 1, fHostile);
        break;
    case 4:
        FuzzGenerator<oCHmGeneratorTiledPhysicTerrainMesh>(bBinary, a_pData + 1, a_uSize - 1, fHostile);
        break;
    default:
        FuzzHeightMap(bBinary, a_pData + 1, a_uSize - 1);
        break;
    }
    return 0;
}
