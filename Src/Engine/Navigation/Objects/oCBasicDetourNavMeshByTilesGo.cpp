/*
 * Owns a tiled navigation mesh and puts it into the scene's Detour world for as long as the object
 * is registered. It also holds the helpers shared with the other Detour objects: finding the
 * scene's context, getting from a mesh to its world, and reading or writing an owned mesh. The
 * object uses m_pNavMesh without null tests, so the constructor creates a mesh and the read helper
 * puts a new one in place when it cannot take one from the stream. Tiles placed as their own
 * objects reach this mesh through GetNavMesh.
 */
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Navigation/Objects/oCZvNavMeshGoState.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBasicDetourNavMeshByTilesGo, oCBasicDetourNavMeshByTilesGo::ClassId, oCGameObject,
                            oEMetaRoute::Virtual)

const oCMetaClassCategory& oGetDetourGoMetaClassCategory()
{
    // Built on the first call and shared afterwards, so the reference stays valid for the classes
    // that register with it.
    static const oCMetaClassCategory s_oCategory(oSStringRef("Detour"),
                                                 oSStringRef("Editor\\Icon\\icon_pathfind_64.png"));
    return s_oCategory;
}

oCDetourSceneContext* oFindDetourSceneContext(const oCGameObject& a_rObject)
{
    oCGameScene* pScene = a_rObject.GetScene();
    if (pScene == nullptr)
        return nullptr;
    const _oCTKindOfTypeTester<oCDetourSceneContext, oIGameSceneContext> oTester;
    // The tester lets through only contexts of this kind, which is what makes the static_cast
    // valid; a null result stays null.
    return static_cast<oCDetourSceneContext*>(pScene->FindContext(oTester));
}

oCDetourWorld* oGetDetourWorldOf(const oCDetourNavMeshByTiles& a_rMesh)
{
    // Gives null for a mesh without a host as well as for a host that is not an oCDetourWorld, so
    // callers test the result before use.
    return dynamic_cast<oCDetourWorld*>(a_rMesh.GetHost());
}

bool oSerializeOwnedNavMeshByTiles(oISerializer& a_rSerializer, oCDetourNavMeshByTiles*& a_rpMesh)
{
    if (a_rSerializer.IsWriting())
    {
        // The serializer works on a base class pointer, so a local one is passed and a_rpMesh
        // stays as it is.
        oISerializable* pMesh = a_rpMesh;
        return a_rSerializer.SerializeReference(&pMesh, nullptr);
    }
    // A mesh still in a world leaves it before it goes.
    if (a_rpMesh)
        if (oCDetourWorld* pWorld = oGetDetourWorldOf(*a_rpMesh))
            pWorld->RemoveNavMeshByTiles(a_rpMesh);
    oDestroySerializable(a_rpMesh);
    // Cleared because the old mesh is gone; each way out below sets the pointer again.
    a_rpMesh = nullptr;
    oISerializable* pRead = nullptr;
    const bool bRead = a_rSerializer.SerializeReference(&pRead, nullptr);
    auto* pMesh = dynamic_cast<oCDetourNavMeshByTiles*>(pRead);
    // An object of another type counts as a failed read. Whatever was read goes back to the
    // serializer, since this object has not taken it over.
    if (!bRead || (pRead && !pMesh))
    {
        if (pRead)
            a_rSerializer.ReturnReference(pRead);
        a_rpMesh = oTCreateSerializable<oCDetourNavMeshByTiles>();
        return false;
    }
    // The mesh belongs to this object only once TakeReference has accepted it; on refusal a new
    // mesh is used and the load fails.
    if (pMesh && !a_rSerializer.TakeReference(pMesh))
    {
        a_rpMesh = oTCreateSerializable<oCDetourNavMeshByTiles>();
        return false;
    }
    // A null reference is a valid read and gives a new mesh.
    a_rpMesh = pMesh ? pMesh : oTCreateSerializable<oCDetourNavMeshByTiles>();
    return true;
}

void oDrawDetourMeshBounds(oIDebugDrawer& a_rDrawer, const oCBox3& a_rBox)
{
    // Needs a real extent on all three axes: a box whose minimum and maximum height are both 2 is
    // flat and is not drawn.
    if (a_rBox.m_v3Min.m_fX < a_rBox.m_v3Max.m_fX && a_rBox.m_v3Min.m_fY < a_rBox.m_v3Max.m_fY &&
        a_rBox.m_v3Min.m_fZ < a_rBox.m_v3Max.m_fZ)
        a_rDrawer.DrawAlignedBox(a_rBox, oCColor(1, 1, 1, 1), 1.0f);
}

void oCBasicDetourNavMeshByTilesGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetDetourGoMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Detour nav mesh"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCBasicDetourNavMeshByTilesGo::oCBasicDetourNavMeshByTilesGo() : m_pNavMesh(oTCreateSerializable<oCDetourNavMeshByTiles>()) {}

oCBasicDetourNavMeshByTilesGo::~oCBasicDetourNavMeshByTilesGo()
{
    // Covers an object destroyed while its mesh is still in a world, which must not keep a pointer
    // to a freed mesh.
    if (oCDetourWorld* pWorld = oGetDetourWorldOf(*m_pNavMesh))
        pWorld->RemoveNavMeshByTiles(m_pNavMesh);
    oDestroySerializable(m_pNavMesh);
}

bool oCBasicDetourNavMeshByTilesGo::Serialize(oISerializer& a_rSerializer)
{
    return oCGameObject::Serialize(a_rSerializer) && oSerializeOwnedNavMeshByTiles(a_rSerializer, m_pNavMesh) &&
           oSerializeVec3(a_rSerializer, m_v3Offset);
}

void oCBasicDetourNavMeshByTilesGo::GameRegister()
{
    oCGameObject::GameRegister();
    oCDetourSceneContext* pContext = oFindDetourSceneContext(*this);
    if (pContext == nullptr)
        return;
    pContext->GetWorld().AddNavMeshByTiles(m_pNavMesh);
    // Initialised only after the world has taken the mesh, and placed at the stored offset.
    m_pNavMesh->Initialise(m_v3Offset);
}

void oCBasicDetourNavMeshByTilesGo::GameUnregister()
{
    // The mesh leaves its world before the base class unregisters the object.
    if (oCDetourWorld* pWorld = oGetDetourWorldOf(*m_pNavMesh))
        pWorld->RemoveNavMeshByTiles(m_pNavMesh);
    oCGameObject::GameUnregister();
}

void oCBasicDetourNavMeshByTilesGo::GetBounds(oCBox3& a_rOut) const
{
    const oCBox3& rLocal = m_pNavMesh->GetLocalBounds();
    // Local bounds are shifted, not rotated: a local minimum of (-10, 0, -10) at position (100, 0,
    // 50) becomes (90, 0, 40).
    a_rOut = oCBox3(rLocal.m_v3Min + m_pNavMesh->GetPosition(), rLocal.m_v3Max + m_pNavMesh->GetPosition());
}

void oCBasicDetourNavMeshByTilesGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    if (!oCDebugDrawFlagsMgr::IsFlagEnabled(oCDetourSceneContext::EnvironmentDrawFlagId))
        return;
    oCGameObject::DebugDraw(a_rDrawer, a_rOptions);
    oCBox3 b3Bounds;
    GetBounds(b3Bounds);
    oDrawDetourMeshBounds(a_rDrawer, b3Bounds);
}

oIMetaClass* oCBasicDetourNavMeshByTilesGo::GetSaveStateClass() const
{
    return oCZvNavMeshGoState::GetStaticMetaClass();
}

void oCBasicDetourNavMeshByTilesGo::SaveState(oIGoState* a_pState)
{
    // Only the enabled flag is saved; the cast relies on the state class named by
    // GetSaveStateClass.
    static_cast<oCZvNavMeshGoState*>(a_pState)->m_bIsEnabled = m_pNavMesh->m_bEnabled;
}

void oCBasicDetourNavMeshByTilesGo::LoadState(oIGoState* a_pState)
{
    // Sets the flag on the current mesh, so reading the object again afterwards replaces that mesh
    // and the flag with it.
    m_pNavMesh->m_bEnabled = static_cast<const oCZvNavMeshGoState*>(a_pState)->m_bIsEnabled;
}
