// Fuzzes collision meshes as the resource system reads them: arbitrary bytes
// through the binary object-file loader into a collision mesh, which is then
// made into Bullet shapes; a shared shape list is built over them, placed,
// scaled, entered into a world and stepped. Seeds (KORVEL_FUZZ_SEED_FOLDER):
// a mesh of every shape kind, and one fitted to a box.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Physics/oCCollisionMesh.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
void CollisionFuzzFill(oCCollisionMesh& a_rMesh)
{
    a_rMesh.AddBox(oCBox3(oCVec3(-1, 0, -1), oCVec3(1, 2, 1)));
    oCSphere3dShape* pSphere = a_rMesh.AddSphere();
    pSphere->m_v3Centre = oCVec3(3, 1, 0);
    pSphere->m_fRadius = 0.5f;
    oCCylinder3dShape* pCylinder = a_rMesh.AddCylinder();
    pCylinder->m_fRadius = 0.25f;
    pCylinder->m_fTop = 1.5f;
    oSTriangleMesh oTriangles;
    oTriangles.AddFacetedBox(oCVec3(0, 0, 0), oCVec3(1, 1, 1), oCColor(1, 1, 1, 1), nullptr);
    oCMatrix4 m4Moved;
    m4Moved.m_afValues[12] = -4.0f;
    a_rMesh.AddMesh(&oTriangles, m4Moved);
}

void CollisionFuzzWriteSeed(const char* a_pFolder, const char* a_pName, oCCollisionMesh& a_rMesh)
{
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    if (!oSaver.WriteHeader(oStream) || !oSaver.Process(&a_rMesh, "Object"))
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
        oCCollisionMesh oMesh;
        CollisionFuzzFill(oMesh);
        CollisionFuzzWriteSeed(pFolder, "every-kind", oMesh);
        oCCollisionMesh oEmpty;
        CollisionFuzzWriteSeed(pFolder, "empty", oEmpty);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 16))
        return 0;
    oCCollisionMesh oMesh;
    // The first byte picks the box fit.
    if (a_pData[0] & 1)
        oMesh.m_uLoadFlags |= oCCollisionMesh::FitOneBoxFlag;
    oCMemoryBinaryStream oStream;
    if (a_uSize > 1)
        oStream.Write(a_pData + 1, uint32_t(a_uSize - 1));
    oStream.Rewind();
    oCBinaryLoader oLoader;
    if (!oLoader.ReadHeader(oStream) || !oLoader.Process(&oMesh, "Object"))
        return 0;
    oMesh.CreateApiObject();
    {
        oCBulletWorld oWorld;
        oIStaticSharedShapeList* pList = oWorld.CreateStaticSharedShapeList(oPhysicFilterAll, oMesh.GetShapeList(), nullptr);
        oIStaticBox* pProbe = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(0.5f, 0.5f, 0.5f), nullptr);
        pProbe->SetEnabled(true);
        pList->SetScale(oCVec3(2.0f, 0.5f, 1.0f));
        pList->SetPosition(oCVec3(0.25f, 0.0f, 0.0f));
        pList->SetEnabled(true);
        oWorld.Step(1.0f / 60.0f);
        // The device object goes before the lists built over it.
        oMesh.ReleaseApiObject();
        oWorld.DestroyStaticSharedShapeList(pList);
        oWorld.DestroyStaticBox(pProbe);
    }
    return 0;
}
