// Fuzzes the shapes and bodies built from vertex data: the bytes are a list
// of objects, each a kind byte, counts and raw floats (so NaN, infinities,
// huge values and empty meshes come straight from the input) and triangle
// indices (in range or not). Each becomes a static triangle mesh, a static
// or dynamic convex hull, a shared shape list of primitives and a mesh, or a
// terrain, placed by fuzzed floats. A box rests on a ground at the origin;
// the world is stepped. The box's position must stay finite, and when no
// fuzzed object's bounds come near it, it must still rest where it was.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Physics/oCBulletDynamicBodies.h"
#include "Engine/Physics/oCBulletPhysicTerrain.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Physics/oCBulletStaticSharedShapeList.h"
#include "Engine/Physics/oCBulletWorld.h"
#include "Engine/Physics/oI3dShape.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// A cursor over the input; reads past the end give zeros.
struct oSPhysicFuzzBytes
{
    const std::uint8_t* m_pData;
    std::size_t m_uSize;
    std::size_t m_uAt = 0;

    bool Done() const { return m_uAt >= m_uSize; }
    std::uint8_t Byte() { return m_uAt < m_uSize ? m_pData[m_uAt++] : 0; }
    std::uint32_t U32()
    {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i)
            u |= std::uint32_t(Byte()) << (8 * i);
        return u;
    }
    float Float()
    {
        const std::uint32_t u = U32();
        float f = 0.0f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    oCVec3 Vec() { return oCVec3(Float(), Float(), Float()); }
};

void PhysicFuzzMesh(oSPhysicFuzzBytes& a_rIn, oSTriangleMesh& a_rMesh)
{
    const std::uint32_t uVertices = a_rIn.Byte() % 17;
    const std::uint32_t uTriangles = a_rIn.Byte() % 17;
    a_rMesh.AppendVertices(uVertices);
    for (std::uint32_t i = 0; i < uVertices; ++i)
        a_rMesh.m_vVertices[i].m_v3Position = a_rIn.Vec();
    for (std::uint32_t i = 0; i < uTriangles; ++i)
    {
        // Mostly in range; a high bit asks for any index.
        oSTriangle oTriangle;
        for (int k = 0; k < 3; ++k)
        {
            const std::uint8_t u = a_rIn.Byte();
            oTriangle.m_au32[k] = (u & 0x80) ? a_rIn.U32() : (uVertices ? u % uVertices : u);
        }
        a_rMesh.m_vTriangles.Add(oTriangle);
    }
}

void PhysicFuzzShapes(oSPhysicFuzzBytes& a_rIn, oC3dShapeList& a_rList)
{
    const std::uint32_t uShapes = a_rIn.Byte() % 5;
    for (std::uint32_t i = 0; i < uShapes; ++i)
    {
        oCMatrix4 m4Local;
        if (a_rIn.Byte() & 1)
            for (float& f : m4Local.m_afValues)
                f = a_rIn.Float();
        oI3dShape* pShape = nullptr;
        switch (a_rIn.Byte() % 4)
        {
        case 0:
        {
            const oCVec3 v3A = a_rIn.Vec(), v3B = a_rIn.Vec();
            pShape = new oCBox3dShape(oCBox3(v3A, v3B), m4Local);
            break;
        }
        case 1:
        {
            const oCVec3 v3Centre = a_rIn.Vec();
            pShape = new oCSphere3dShape(v3Centre, a_rIn.Float(), m4Local);
            break;
        }
        case 2:
        {
            const oCVec3 v3Centre = a_rIn.Vec();
            const float fRadius = a_rIn.Float(), fTop = a_rIn.Float();
            pShape = new oCCylinder3dShape(v3Centre, fRadius, fTop, a_rIn.Float(), m4Local);
            break;
        }
        default:
        {
            oSTriangleMesh oMesh;
            PhysicFuzzMesh(a_rIn, oMesh);
            pShape = new oCMesh3dShape(oMesh, m4Local);
            break;
        }
        }
        oPushListNodeFront(a_rList, pShape);
    }
}

struct oSPhysicFuzzTerrain
{
    std::vector<float> m_vfHeights;
};

bool PhysicFuzzNear(const btCollisionObject& a_rObject, const btVector3& a_v3Min, const btVector3& a_v3Max)
{
    btVector3 v3Min, v3Max;
    a_rObject.getCollisionShape()->getAabb(a_rObject.getWorldTransform(), v3Min, v3Max);
    // A bound that is not a number may be near anything.
    for (int i = 0; i < 3; ++i)
        if (!(v3Min[i] <= a_v3Max[i]) || !(v3Max[i] >= a_v3Min[i]))
            if (std::isfinite(v3Min[i]) && std::isfinite(v3Max[i]))
                return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    oSPhysicFuzzBytes oIn{a_pData, a_uSize};
    oCBulletWorld oWorld;
    oIStaticBox* pGround = oWorld.CreateStaticBox(oPhysicFilterAll, oCVec3(5.0f, 0.5f, 5.0f), nullptr);
    pGround->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
    pGround->SetEnabled(true);
    oIDynamicBox* pBox = oWorld.CreateDynamicBox(oPhysicFilterAll, 1.0f, oCVec3(0.5f, 0.5f, 0.5f));
    pBox->SetPosition(oCVec3(0.0f, 0.5f, 0.0f));
    pBox->SetEnabled(true);

    std::vector<oIRigidObject*> vpObjects;
    std::vector<oSBulletShapeList*> vpHandles;
    std::vector<oC3dShapeList*> vpSources;
    std::vector<std::vector<float>*> vpHeights;
    for (int iObject = 0; iObject < 6 && !oIn.Done(); ++iObject)
    {
        const std::uint8_t uKind = oIn.Byte();
        oIRigidObject* pObject = nullptr;
        switch (uKind % 5)
        {
        case 0:
        {
            oSTriangleMesh oMesh;
            PhysicFuzzMesh(oIn, oMesh);
            pObject = oWorld.CreateStaticTriangleMesh(oPhysicFilterAll, oMesh, nullptr);
            break;
        }
        case 1:
        {
            oSTriangleMesh oMesh;
            PhysicFuzzMesh(oIn, oMesh);
            pObject = oWorld.CreateStaticConvex(oPhysicFilterAll, oMesh, nullptr);
            break;
        }
        case 2:
        {
            oSTriangleMesh oMesh;
            PhysicFuzzMesh(oIn, oMesh);
            pObject = oWorld.CreateDynamicConvex(oPhysicFilterAll, 1.0f, oMesh);
            break;
        }
        case 3:
        {
            auto* pSource = new oC3dShapeList();
            PhysicFuzzShapes(oIn, *pSource);
            oSBulletShapeList* pHandle = oBuildBulletShapeList(*pSource);
            vpSources.push_back(pSource);
            vpHandles.push_back(pHandle);
            pObject = oWorld.CreateStaticSharedShapeList(oPhysicFilterAll, pHandle, nullptr);
            break;
        }
        default:
        {
            const std::uint32_t uWidth = 2 + oIn.Byte() % 4, uLength = 2 + oIn.Byte() % 4;
            auto* pHeights = new std::vector<float>(uWidth * uLength);
            for (float& f : *pHeights)
                f = oIn.Float();
            vpHeights.push_back(pHeights);
            const float fMinimum = oIn.Float();
            pObject = oWorld.CreateTerrain(oPhysicFilterAll, pHeights->data(), uWidth, uLength, fMinimum,
                                           oIn.Float(), nullptr);
            break;
        }
        }
        if (!pObject)
            continue;
        // Placed where the input says, or well away from the box.
        if (uKind & 0x80)
            pObject->SetPosition(oIn.Vec());
        else
            pObject->SetPosition(oCVec3(40.0f + 10.0f * float(iObject), 0.0f, 40.0f));
        pObject->SetEnabled(true);
        vpObjects.push_back(pObject);
    }

    // Whether any fuzzed object could touch the box or its ground.
    const btVector3 v3Min(-6.0f, -2.0f, -6.0f), v3Max(6.0f, 3.0f, 6.0f);
    bool bAlone = true;
    const btCollisionObject* pBoxObject = pBox->GetCollisionObject();
    const btCollisionObject* pGroundObject = pGround->GetCollisionObject();
    for (int i = 0; i <= 120; ++i)
    {
        // Every Bullet object of the world (a shape list has several).
        const btCollisionObjectArray& rObjects = oWorld.GetDynamicsWorld().getCollisionObjectArray();
        for (int j = 0; j < rObjects.size(); ++j)
            if (rObjects[j] != pBoxObject && rObjects[j] != pGroundObject)
                bAlone = bAlone && !PhysicFuzzNear(*rObjects[j], v3Min, v3Max);
        if (i < 120)
            oWorld.Step(1.0f / 60.0f);
    }
    const oCVec3 v3At = pBox->GetPosition();
    if (!std::isfinite(v3At.m_fX) || !std::isfinite(v3At.m_fY) || !std::isfinite(v3At.m_fZ))
        __builtin_trap();
    // Nothing came near: the box still rests on its ground.
    if (bAlone && !(std::fabs(v3At.m_fY - 0.5f) < 0.05f))
        __builtin_trap();

    for (oIRigidObject* pObject : vpObjects)
        oWorld.DestroyObject(pObject);
    oWorld.DestroyObject(pBox);
    oWorld.DestroyObject(pGround);
    for (oSBulletShapeList* pHandle : vpHandles)
        oReleaseBulletShapeList(pHandle);
    for (oC3dShapeList* pSource : vpSources)
    {
        oClearShapeList(*pSource);
        delete pSource;
    }
    for (std::vector<float>* pHeights : vpHeights)
        delete pHeights;
    return 0;
}
