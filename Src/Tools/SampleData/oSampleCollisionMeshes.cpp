// The sample collision meshes: "crate" (a box and a sphere resting on it)
// and "arch" (two pillars, a lintel cylinder and a small ramp mesh), saved as
// text object files under "Collision".
#include "oSampleCollisionMeshes.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Physics/oCCollisionMesh.h"

namespace
{
bool SampleSaveCollisionMesh(oCCollisionMesh& a_rMesh, const std::string& a_sPath)
{
    return SaveObjectFile(&a_rMesh, oCString(oSStringRef(a_sPath)), false);
}
} // namespace

bool oSampleWriteCollisionMeshes(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Collision\\"), false))
        return false;
    oCCollisionMesh oCrate;
    oCrate.AddBox(oCBox3(oCVec3(-0.5f, 0.0f, -0.5f), oCVec3(0.5f, 1.0f, 0.5f)));
    oCSphere3dShape* pBall = oCrate.AddSphere();
    pBall->m_v3Centre = oCVec3(0.0f, 1.25f, 0.0f);
    pBall->m_fRadius = 0.25f;

    oCCollisionMesh oArch;
    oArch.AddBox(oCBox3(oCVec3(-2.0f, 0.0f, -0.5f), oCVec3(-1.0f, 3.0f, 0.5f)));
    oArch.AddBox(oCBox3(oCVec3(1.0f, 0.0f, -0.5f), oCVec3(2.0f, 3.0f, 0.5f)));
    // The lintel lies along X: its local Y axis is the world's X.
    oCCylinder3dShape* pLintel = oArch.AddCylinder();
    pLintel->m_fRadius = 0.5f;
    pLintel->m_fTop = 2.0f;
    pLintel->m_fBottom = -2.0f;
    float* pf = pLintel->m_m4Transform.m_afValues;
    pf[0] = 0.0f;
    pf[1] = -1.0f;
    pf[4] = 1.0f;
    pf[5] = 0.0f;
    pf[13] = 3.5f;
    oSTriangleMesh oRamp;
    oRamp.AddQuads(1);
    const oCVec3 av3Corners[4] = {oCVec3(-1, 0, 1), oCVec3(1, 0, 1), oCVec3(-1, 0.5f, 2), oCVec3(1, 0.5f, 2)};
    for (uint32_t i = 0; i < 4; ++i)
        oRamp.m_vVertices[i].m_v3Position = av3Corners[i];
    oArch.AddMesh(&oRamp);

    return SampleSaveCollisionMesh(oCrate, a_sRoot + "Collision\\crate.ot") &&
           SampleSaveCollisionMesh(oArch, a_sRoot + "Collision\\arch.ot");
}
