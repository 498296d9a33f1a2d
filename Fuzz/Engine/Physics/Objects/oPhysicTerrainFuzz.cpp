// Fuzzes terrain collision as levels read it: arbitrary bytes through the
// binary object-file loader into a "Terrain Col" object, which is registered
// in a scene with a physics context (its component builds the height field),
// enabled, crossed by rays, asked for its triangles and stepped beside a
// falling character. Seeds (KORVEL_FUZZ_SEED_FOLDER): a 4 x 3 grid at the
// current version and at version 1 (no grid, so no object).
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Physics/Objects/oCPhysicTerrainGo.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/oCBulletPhysicTerrain.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void TerrainFuzzWriteSeed(const char* a_pFolder, const char* a_pName, oCPhysicTerrainGo& a_rTerrain)
{
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    if (!oSaver.WriteHeader(oStream) || !oSaver.Process(&a_rTerrain, "Object"))
        __builtin_trap();
    if (FILE* pFile = std::fopen((std::string(a_pFolder) + "/" + a_pName).c_str(), "wb"))
    {
        std::fwrite(oStream.Bytes.Data(), 1, oStream.Bytes.Count(), pFile);
        std::fclose(pFile);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        oCPhysicTerrainGo oTerrain;
        oCTVector<float> vfHeights;
        for (int i = 0; i < 12; ++i)
            vfHeights.Add(static_cast<float>(i % 5) * 0.5f);
        oTerrain.GetTerrainCpt().SetGrid(4, 3, vfHeights);
        oTerrain.GetTerrainCpt().SetLocalBounds(oCBox3(oCVec3(-3, 0, -2), oCVec3(3, 2, 2)));
        oTerrain.GetTerrainCpt().m_fCellX = 2.0f;
        oTerrain.GetTerrainCpt().m_fCellZ = 2.0f;
        oTerrain.SetPosition(oCVec3(1, 0, 1));
        TerrainFuzzWriteSeed(pFolder, "grid", oTerrain);
        oCPhysicTerrainGo oEmpty;
        TerrainFuzzWriteSeed(pFolder, "empty", oEmpty);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > (1u << 16))
        return 0;
    oCPhysicTerrainGo oTerrain;
    oCMemoryBinaryStream oStream;
    oStream.Write(a_pData, uint32_t(a_uSize));
    oStream.Rewind();
    oCBinaryLoader oLoader;
    if (!oLoader.ReadHeader(oStream) || !oLoader.Process(&oTerrain, "Object"))
        return 0;
    oCGameScene oScene;
    oCBulletSceneContext oContext(1.0f / 60.0f);
    oScene.AddContext(&oContext);
    oCBulletWorld& rWorld = oContext.GetBulletWorld();
    oTerrain.SetScene(&oScene);
    oTerrain.GameRegister();
    if (oIPhysicTerrain* pObject = oTerrain.GetTerrainCpt().GetTerrain())
    {
        pObject->SetEnabled(true);
        const oCBox3& rBounds = oTerrain.GetTerrainCpt().GetWorldBounds();
        const oCVec3 v3Centre = rBounds.GetCenter();
        oIPhysicCharacter* pCharacter = rWorld.CreateCharacter(oPhysicFilterAll, 0.4f, 1.8f, 0.3f);
        pCharacter->SetPosition(oCVec3(v3Centre.m_fX, rBounds.m_v3Max.m_fY + 1.0f, v3Centre.m_fZ));
        for (int i = 0; i < 4; ++i)
        {
            pCharacter->SetVelocityForTimeInterval(oCVec3(1.0f, 0.0f, 0.5f), 1.0f / 60.0f);
            rWorld.Step(1.0f / 60.0f);
        }
        oCVec3 v3Hit;
        rWorld.RayTestClosest(oPhysicFilterAll, oCVec3(v3Centre.m_fX, rBounds.m_v3Max.m_fY + 10.0f, v3Centre.m_fZ),
                              oCVec3(v3Centre.m_fX, rBounds.m_v3Min.m_fY - 10.0f, v3Centre.m_fZ), &v3Hit, nullptr,
                              nullptr);
        // A slanted ray of a length a level's queries have.
        rWorld.RayTestClosest(oPhysicFilterAll, v3Centre + oCVec3(-100.0f, 50.0f, -60.0f),
                              v3Centre + oCVec3(100.0f, -50.0f, 60.0f), &v3Hit, nullptr, nullptr);
        oSTriangleMesh oTriangles;
        pObject->GetTriangles(oCBox3(oCVec3(-2, -2, -2), oCVec3(2, 2, 2)), oTriangles);
        rWorld.DestroyCharacter(pCharacter);
    }
    oTerrain.GameUnregister();
    oScene.RemoveContext(&oContext);
    return 0;
}
