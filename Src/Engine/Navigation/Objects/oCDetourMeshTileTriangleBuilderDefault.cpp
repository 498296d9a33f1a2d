/*
 * Gathers what a navigation tile is built from: triangle meshes with an area number, and marks
 * that change the area of a box. CollectTileSources walks the scene in three stages, the world's
 * area marks, the components of the game objects and the height-map generators, while
 * AddPhysicsObjects serves the physics world in separate passes. Both grow the tile by the
 * walkable radius and a cell, and test most candidates against that wider box. AddShape is shared
 * by the two paths and turns one collision shape into a mesh. Results go into the caller's
 * oSDetourTileSources, which takes over the meshes made here but only borrows those of geometries
 * and mesh shapes.
 */
#include "Engine/Navigation/Objects/oCDetourMeshTileTriangleBuilderDefault.h"

#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/Physics/Objects/oCGoCptStaticShapeList.h"
#include "Engine/Physics/oCBulletPhysicTerrain.h"
#include "Engine/Physics/oCBulletStaticSharedShapeList.h"
#include "Engine/Physics/oCCollisionMesh.h"
#include "Engine/Physics/oI3dShape.h"
#include "Engine/Physics/oIPhysicObject.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Kernel/Math/oCColor.h"
#include "Kernel/Threads/oSInitHook.h"

#include <algorithm>
#include <cstring>

namespace
{
// Touching counts.
bool DetourBoxesOverlap(const oCBox3& a_rA, const oCBox3& a_rB)
{
    // All three axes must overlap. A box ending at x = 10 and one starting there count as
    // overlapping, so geometry lying exactly on a tile's side is kept.
    return a_rA.m_v3Max.m_fX >= a_rB.m_v3Min.m_fX && a_rB.m_v3Max.m_fX >= a_rA.m_v3Min.m_fX &&
           a_rA.m_v3Max.m_fY >= a_rB.m_v3Min.m_fY && a_rB.m_v3Max.m_fY >= a_rA.m_v3Min.m_fY &&
           a_rA.m_v3Max.m_fZ >= a_rB.m_v3Min.m_fZ && a_rB.m_v3Max.m_fZ >= a_rA.m_v3Min.m_fZ;
}

oCBox3 DetourWorldBox(const oCBox3& a_rLocal, const oCMatrix4& a_rTransform)
{
    // Growing from an empty box gives the bounds of the transformed box alone. They are aligned to
    // the axes, so a turned box gets larger bounds than its own size.
    oCBox3 b3World = oCBox3::Empty();
    b3World.GrowByTransformedBox(a_rLocal, a_rTransform);
    return b3World;
}

oSDetourAreaMark DetourCarvingMark(const oCBox3& a_rWorldBox)
{
    oSDetourAreaMark oMark;
    // Only the box is filled in. Callers rely on the default values of the other fields to make it
    // a carving mark.
    oMark.m_oBox = a_rWorldBox;
    return oMark;
}

// The collision mesh of the list, when loaded and not excluded.
oCCollisionMesh* DetourLoadedCollisionMesh(const oCGoCptStaticShapeList& a_rList)
{
    oCCollisionMesh* pMesh = a_rList.GetCollisionMesh().GetResource();
    if (!pMesh || pMesh->m_uLoaded == 0 || pMesh->m_bLoadCancelled)
        return nullptr;
    return pMesh;
}

bool DetourNameIs(const oCString& a_rsName, const char* a_pText)
{
    // The lengths are compared first, so memcmp stays within both texts. The whole name has to
    // match, case included: "CollisionSolid" is not "CollisionSol".
    const std::size_t uLength = std::strlen(a_pText);
    return a_rsName.Length() == uLength && std::memcmp(a_rsName.GetText(), a_pText, uLength) == 0;
}

void DetourBuilderHook(bool a_bStart)
{
    // Scene contexts get this builder through the maker set here; the stop call takes the pointer
    // away again.
    oCDetourSceneContext::SetTriangleBuilderMaker(a_bStart ? &oCDetourMeshTileTriangleBuilderDefault::Make : nullptr);
}
oSInitHook s_oDetourBuilderHook(&DetourBuilderHook, 1000);
} // namespace

std::unique_ptr<oIDetourMeshTileTriangleBuilder> oCDetourMeshTileTriangleBuilderDefault::Make(oIGameScene* a_pScene)
{
    return std::make_unique<oCDetourMeshTileTriangleBuilderDefault>(a_pScene);
}

std::uint32_t oCDetourMeshTileTriangleBuilderDefault::CylinderSides(float a_fRadius)
{
    const float f = 2.0f * a_fRadius;
    // The diameter is used as the number of sides, kept within 8..50: radius 3 gives 8, radius 10
    // gives 20 and radius 40 gives 50. The negated test sends NaN to 8 before it can reach the
    // integer conversion.
    return !(f >= 8.0f) ? 8u : f >= 50.0f ? 50u : static_cast<std::uint32_t>(f);
}

std::uint32_t oCDetourMeshTileTriangleBuilderDefault::SphereRings(float a_fRadius)
{
    const float f = 2.0f * a_fRadius;
    // The same rule with a lower ceiling, as the number is used for both directions of the sphere
    // and the triangles grow with its square: radius 10 gives 20, radius 20 gives 25.
    return !(f >= 8.0f) ? 8u : f >= 25.0f ? 25u : static_cast<std::uint32_t>(f);
}

void oCDetourMeshTileTriangleBuilderDefault::CollectTileSources(const oSDetourTileBuildInput& a_rInput,
                                                                 oSDetourTileSources& a_rSources)
{
    // The object list belongs to oCGameScene, so a scene of another type, or none, contributes
    // nothing at all.
    auto* pScene = dynamic_cast<oCGameScene*>(m_pScene);
    if (!pScene || !a_rInput.m_pNavMesh)
        return;
    const float* pf = a_rInput.m_afTileBounds;
    const oCBox3 b3Tile(oCVec3(pf[0], pf[1], pf[2]), oCVec3(pf[3], pf[4], pf[5]));
    const oCDetourNavMeshConfig& rConfig = a_rInput.m_pNavMesh->GetConfig();
    // What stands just outside the tile still limits where an agent fits inside it, so sources are
    // taken from a wider box: a radius of 0.5 and a cell of 0.25 add 0.75 on every side.
    const float fGrow = rConfig.GetWalkableRadius() + rConfig.GetRecastConfig().cs;
    const oCBox3 b3Wide(b3Tile.m_v3Min - oCVec3(fGrow, fGrow, fGrow), b3Tile.m_v3Max + oCVec3(fGrow, fGrow, fGrow));

    // The world's marks over the tile, but those that change nothing (run
    // time skips them too).
    const _oCTKindOfTypeTester<oCDetourSceneContext, oIGameSceneContext> oTester;
    auto* pContext = static_cast<oCDetourSceneContext*>(pScene->FindContext(oTester));
    // These marks are tested against the tile itself, not the grown box, and copies are handed
    // over, so the build does not depend on the world's marks afterwards.
    if (pContext)
        for (const oSDetourAreaMark* pMark : pContext->GetWorld().GetAreaMarks())
            if (pMark && pMark->m_pTransform && !pMark->ChangesNothing() &&
                DetourBoxesOverlap(pMark->GetWorldBox(), b3Tile))
                a_rSources.AddMarkCopy(*pMark);

    // The mesh chooses between two sets of sources. With collision on, every static shape list
    // counts and visible geometry is ignored; with it off, geometry is chosen by its object's
    // name, and shape lists count only on objects named "CollisionSol" or "CollisionHole".
    const bool bUseCollision = a_rInput.m_pNavMesh->m_bUseCollision;
    for (oCGameObject* pObject : pScene->GetObjects())
    {
        if (!pObject)
            continue;
        const oCString& rsName = pObject->GetName();
        const bool bSolid = DetourNameIs(rsName, "CollisionSol");
        const bool bHole = DetourNameIs(rsName, "CollisionHole");
        for (oCGoComponent* pComponent : pObject->GetComponents())
        {
            if (!pComponent)
                continue;
            // The exact class id is compared, so a component of a derived class with its own id is
            // passed over. The match is also what makes the static casts below valid.
            const std::uint32_t uClass = pComponent->GetClassId();
            if (uClass == oCGoCptGeometry::ClassId && !bUseCollision)
            {
                std::uint8_t u8Area = 0xFF;
                if (!MatchGeometryName(rsName.GetText(), u8Area))
                    continue;
                auto& rGeometry = static_cast<oCGoCptGeometry&>(*pComponent);
                // Area 0 means the geometry is not walked on: its world bounds become a carving
                // mark and none of its triangles are added. Any other area adds the triangles with
                // that number.
                if (u8Area != 0)
                    AddGeometry(a_rInput, b3Wide, rGeometry, u8Area, a_rSources);
                else
                    a_rSources.AddMarkCopy(DetourCarvingMark(rGeometry.GetGraphicObject() ? rGeometry.GetWorldBounds()
                                                                                 : oCBox3::Empty()));
            }
            else if (uClass == oCGoCptStaticShapeList::ClassId && (bUseCollision || bSolid || bHole))
                AddShapeList(a_rInput, b3Wide, *pObject, static_cast<oCGoCptStaticShapeList&>(*pComponent), bHole,
                             a_rSources);
        }
    }

    // The terrain of the enabled height-map generators, newest first.
    if (pContext)
        for (const oIDetourTileTriangleSource* pSource : pContext->GetHeightMapGenerators())
            if (pSource->IsSourceEnabled())
                pSource->AddTileTriangles(a_rInput, a_rSources);
}

void oCDetourMeshTileTriangleBuilderDefault::AddGeometry(const oSDetourTileBuildInput&, const oCBox3& a_rWide,
                                                          oCGoCptGeometry& a_rGeometry, std::uint8_t a_u8Area,
                                                          oSDetourTileSources& a_rSources) const
{
    oCGeometry* pGeometry = a_rGeometry.m_rGeometry.GetResource();
    // The cheap test of the whole geometry comes first; the loop then repeats it for each mesh, so
    // a large geometry adds only the parts near the tile.
    if (!pGeometry || !a_rGeometry.GetNode() || !a_rGeometry.GetGraphicObject() ||
        !DetourBoxesOverlap(a_rGeometry.GetWorldBounds(), a_rWide))
        return;
    const oCMatrix4& rWorld = a_rGeometry.GetNode()->GetWorldTransform();
    for (const auto& rpMesh : pGeometry->m_vpMeshes)
    {
        oCMesh* pMesh = rpMesh.Get();
        oCMeshBuffer* pBuffer = pMesh ? pMesh->UiGetMeshBuffer() : nullptr;
        oSTriangleMesh* pTriangles = pBuffer ? pBuffer->GetMesh() : nullptr;
        if (!pTriangles || !DetourBoxesOverlap(DetourWorldBox(pTriangles->ComputeBounds(), rWorld), a_rWide))
            continue;
        // The geometry keeps its meshes and its node while the pass runs:
        // a change of either finishes the pass first.
        a_rSources.AddMesh(pTriangles, &rWorld, a_u8Area, false, false);
    }
}

void oCDetourMeshTileTriangleBuilderDefault::AddShapeList(const oSDetourTileBuildInput&, const oCBox3& a_rWide,
                                                           oCGameObject& a_rObject, oCGoCptStaticShapeList& a_rList,
                                                           bool a_bHole, oSDetourTileSources& a_rSources) const
{
    oCMatrix4 m4Owner;
    // The scale comes from the list and the place from its object, so bounds and shapes in the
    // list's frame need only this one matrix.
    m4Owner.Compose(a_rObject.GetWorldPosition(), a_rObject.GetWorldRotation(), a_rList.GetScale());
    // Naming a mesh and having it loaded are kept apart. A list whose mesh is not loaded yet adds
    // nothing, rather than falling back to its box and giving the tile a wrong form.
    const bool bNamesMesh = !a_rList.GetCollisionMesh().IsEmpty();
    oCCollisionMesh* pMesh = bNamesMesh ? DetourLoadedCollisionMesh(a_rList) : nullptr;
    if (a_bHole)
    {
        // A hole adds no triangles, only marks: one for the list's own box, or one for each shape
        // of its collision mesh, so that the gaps between the shapes are not carved.
        if (!bNamesMesh)
        {
            const oCBox3 b3World = DetourWorldBox(a_rList.GetBounds(), m4Owner);
            if (DetourBoxesOverlap(b3World, a_rWide))
                a_rSources.AddMarkCopy(DetourCarvingMark(b3World));
            return;
        }
        if (!pMesh)
            return;
        for (const oI3dShape* pShape : pMesh->GetShapes())
        {
            oCBox3 b3Local = oCBox3::Empty();
            pShape->ExtendBounds(b3Local);
            const oCBox3 b3World = DetourWorldBox(b3Local, m4Owner);
            if (DetourBoxesOverlap(b3World, a_rWide))
                a_rSources.AddMarkCopy(DetourCarvingMark(b3World));
        }
        return;
    }
    if (bNamesMesh)
    {
        if (pMesh)
            for (const oI3dShape* pShape : pMesh->GetShapes())
                AddShape(a_rWide, *pShape, m4Owner, a_rSources);
        return;
    }
    const oCBox3& rBox = a_rList.GetBounds();
    // An empty box, with its low x above its high x, is rejected before any triangles are made;
    // the negation catches NaN as well.
    if (!(rBox.m_v3Min.m_fX <= rBox.m_v3Max.m_fX) || !DetourBoxesOverlap(DetourWorldBox(rBox, m4Owner), a_rWide))
        return;
    auto pBox = std::make_unique<oSTriangleMesh>();
    pBox->AddBox(rBox.m_v3Min, rBox.m_v3Max, oCColor());
    // release() hands the mesh over together with the owned argument, so nothing here may touch or
    // free it afterwards.
    a_rSources.AddMesh(pBox.release(), &m4Owner, 4, true, true);
}

void oCDetourMeshTileTriangleBuilderDefault::AddShape(const oCBox3& a_rWide, const oI3dShape& a_rShape,
                                                       const oCMatrix4& a_rOwner, oSDetourTileSources& a_rSources,
                                                       std::uint8_t a_u8Area) const
{
    oCBox3 b3Local = oCBox3::Empty();
    a_rShape.ExtendBounds(b3Local);
    // Culled by its bounds before a mesh is built, as the tessellation below is the costly part.
    // Callers can therefore pass every shape of a list without testing it.
    if (!DetourBoxesOverlap(DetourWorldBox(b3Local, a_rOwner), a_rWide))
        return;
    oCMatrix4 m4Transform;
    // A point goes from the shape's frame to the owner's and then to the world, so the owner is
    // the left factor.
    m4Transform.Multiply(a_rOwner, a_rShape.m_m4Transform);
    switch (a_rShape.m_uTypeId)
    {
    case oI3dShape::MeshId:
        // The shape's own triangles are lent, not copied, hence not owned. The const_cast is there
        // only for AddMesh's parameter type, and the shape has to outlive the use of the sources.
        a_rSources.AddMesh(const_cast<oSTriangleMesh*>(&static_cast<const oCMesh3dShape&>(a_rShape).m_oMesh),
                           &m4Transform, a_u8Area, false, true);
        return;
    case oI3dShape::BoxId:
    {
        // The box where it lies in its frame (a box off its centre stays
        // where it is).
        const oCBox3& rBox = static_cast<const oCBox3dShape&>(a_rShape).m_b3Box;
        auto pMesh = std::make_unique<oSTriangleMesh>();
        pMesh->AddBox(rBox.m_v3Min, rBox.m_v3Max, oCColor());
        a_rSources.AddMesh(pMesh.release(), &m4Transform, a_u8Area, true, true);
        return;
    }
    case oI3dShape::CylinderId:
    {
        const auto& rCylinder = static_cast<const oCCylinder3dShape&>(a_rShape);
        auto pMesh = std::make_unique<oSTriangleMesh>();
        // AddCylinder takes a half height and builds around the origin, so the middle is restored
        // by m4Place. A bottom of 2 and a top of 6 give a half height of 2 and a centre at y = 4.
        pMesh->AddCylinder(rCylinder.m_fRadius, (rCylinder.m_fTop - rCylinder.m_fBottom) * 0.5f,
                           CylinderSides(rCylinder.m_fRadius), oCColor());
        oCMatrix4 m4Place;
        m4Place.SetTranslation(oCVec3(rCylinder.m_v3Centre.m_fX, (rCylinder.m_fTop + rCylinder.m_fBottom) * 0.5f,
                                      rCylinder.m_v3Centre.m_fZ));
        oCMatrix4 m4Full;
        // The placement is the right factor, so the offset is applied in the shape's frame and is
        // turned and scaled along with it.
        m4Full.Multiply(m4Transform, m4Place);
        a_rSources.AddMesh(pMesh.release(), &m4Full, a_u8Area, true, true);
        return;
    }
    default:
    {
        // Every id not handled above is read as a sphere, so a new kind of shape needs its own
        // case before this one.
        const auto& rSphere = static_cast<const oCSphere3dShape&>(a_rShape);
        const std::uint32_t uRings = SphereRings(rSphere.m_fRadius);
        auto pMesh = std::make_unique<oSTriangleMesh>();
        pMesh->AddSphere(rSphere.m_fRadius, uRings, uRings);
        oCMatrix4 m4Place;
        m4Place.SetTranslation(rSphere.m_v3Centre);
        oCMatrix4 m4Full;
        m4Full.Multiply(m4Transform, m4Place);
        a_rSources.AddMesh(pMesh.release(), &m4Full, a_u8Area, true, true);
        return;
    }
    }
}

namespace
{
struct oSDetourFoundObjects
{
    // Filled through a plain function pointer, with this struct passed as the context. Objects are
    // only collected during the query and handled after it, so no mesh is built inside the physics
    // world's callback.
    std::vector<oIPhysicObject*> m_vpObjects;
    static void OnObject(oIPhysicObject* a_pObject, void* a_pContext)
    {
        if (a_pObject)
            static_cast<oSDetourFoundObjects*>(a_pContext)->m_vpObjects.push_back(a_pObject);
    }
};

// The box a_rWorld covers in the frame of a rigid a_rTransform.
oCBox3 DetourLocalBox(const oCBox3& a_rWorld, const oCMatrix4& a_rTransform)
{
    oCBox3 b3Local = oCBox3::Empty();
    // The three bits of i choose low or high on each axis: i = 5 is high x, low y, high z. All
    // eight corners are needed, since after a rotation any of them can be the outermost. The
    // inverse used holds only for a transform without scale.
    for (int i = 0; i < 8; ++i)
    {
        const oCVec3 v3Corner((i & 1) ? a_rWorld.m_v3Max.m_fX : a_rWorld.m_v3Min.m_fX,
                              (i & 2) ? a_rWorld.m_v3Max.m_fY : a_rWorld.m_v3Min.m_fY,
                              (i & 4) ? a_rWorld.m_v3Max.m_fZ : a_rWorld.m_v3Min.m_fZ);
        b3Local.Grow(a_rTransform.InverseTransformPointOrthonormal(v3Corner));
    }
    return b3Local;
}
} // namespace

void oCDetourMeshTileTriangleBuilderDefault::AddPhysicsObjects(const oSDetourTileBuildInput& a_rInput,
                                                                oIPhysicWorld& a_rWorld,
                                                                const oSDetourPhysicsPass& a_rPass,
                                                                oSDetourTileSources& a_rSources) const
{
    if (!a_rInput.m_pNavMesh)
        return;
    const float* pf = a_rInput.m_afTileBounds;
    const oCDetourNavMeshConfig& rConfig = a_rInput.m_pNavMesh->GetConfig();
    const float fGrow = rConfig.GetWalkableRadius() + rConfig.GetRecastConfig().cs;
    const oCBox3 b3Wide(oCVec3(pf[0] - fGrow, pf[1] - fGrow, pf[2] - fGrow),
                        oCVec3(pf[3] + fGrow, pf[4] + fGrow, pf[5] + fGrow));
    oSDetourFoundObjects oFound;
    a_rWorld.AabbQuery(oPhysicFilterAll, b3Wide.m_v3Min, b3Wide.m_v3Max, &oSDetourFoundObjects::OnObject, &oFound);
    for (oIPhysicObject* pObject : oFound.m_vpObjects)
    {
        const std::uint32_t uFlags = pObject->m_uUserWord;
        // Skipped before the object is entered in the set, so a later pass with another exclude
        // mask can still take it.
        if (uFlags & a_rPass.m_u16Exclude)
            continue;
        auto& rvpSet = a_rSources.m_vpObjects;
        // m_vpObjects is kept sorted by address, which the binary search depends on, so new
        // entries go in at the found place. It lives in the sources and not in this call: an
        // object met in several passes is added once, with the area of the first pass that accepts
        // it.
        const oIPhysicObject** ppAt = std::lower_bound(rvpSet.begin(), rvpSet.end(), pObject);
        if (ppAt != rvpSet.end() && *ppAt == pObject)
            continue;
        rvpSet.Insert(static_cast<std::uint32_t>(ppAt - rvpSet.begin()), pObject);
        // A hole bit wins over an include bit. With include 2 and hole 4, a word of 2 gets the
        // pass's area, while 6 gets 0, and so does 1, which has neither. Objects with area 0 are
        // still added, so they can block the ground without being walkable.
        const bool bWalks = !(uFlags & a_rPass.m_u16Hole) && (uFlags & a_rPass.m_u16Include);
        AddPhysicsObject(b3Wide, *pObject, bWalks ? a_rPass.m_u8Area : std::uint8_t(0), a_rSources);
    }
}

void oCDetourMeshTileTriangleBuilderDefault::AddPhysicsObject(const oCBox3& a_rWide, oIPhysicObject& a_rObject,
                                                               std::uint8_t a_u8Area,
                                                               oSDetourTileSources& a_rSources) const
{
    // An object that is not rigid has no transform to place a mesh by. It is already in the set by
    // now, so later passes do not try it again.
    auto* pRigid = dynamic_cast<oIRigidObject*>(&a_rObject);
    if (!pRigid)
        return;
    oCMatrix4 m4Transform;
    pRigid->GetScaledTransform(m4Transform);
    std::unique_ptr<oSTriangleMesh> pMesh;
    // The kind picks the case and the dynamic cast confirms the interface; if the two disagree,
    // pMesh stays null and nothing is added. Box, cylinder and sphere leave the switch to share
    // the AddMesh at the end, while the other cases return.
    switch (a_rObject.GetKind())
    {
    case oSPhysicObjectKind::StaticBox:
        if (auto* pBox = dynamic_cast<oIStaticBox*>(pRigid))
        {
            oCVec3 v3Half;
            pBox->GetHalfSize(v3Half);
            pMesh = std::make_unique<oSTriangleMesh>();
            pMesh->AddBox(-v3Half, v3Half, oCColor());
        }
        break;
    case oSPhysicObjectKind::StaticCylinder:
        if (auto* pCylinder = dynamic_cast<oIStaticCylinder*>(pRigid))
        {
            pMesh = std::make_unique<oSTriangleMesh>();
            pMesh->AddCylinder(pCylinder->GetRadius(), pCylinder->GetHalfHeight(),
                               CylinderSides(pCylinder->GetRadius()), oCColor());
        }
        break;
    case oSPhysicObjectKind::StaticSphere:
        if (auto* pSphere = dynamic_cast<oIStaticSphere*>(pRigid))
        {
            const std::uint32_t uRings = SphereRings(pSphere->GetRadius());
            pMesh = std::make_unique<oSTriangleMesh>();
            pMesh->AddSphere(pSphere->GetRadius(), uRings, uRings);
        }
        break;
    case oSPhysicObjectKind::StaticShapeList:
        // The shapes are placed by the object's scaled transform and tested one by one in
        // AddShape. A list without a source adds nothing.
        if (auto* pList = dynamic_cast<oIStaticSharedShapeList*>(pRigid))
            if (const oSBulletShapeList* pShapes = pList->GetShapeList(); pShapes && pShapes->m_pSource)
                for (const oI3dShape* pShape : *pShapes->m_pSource)
                    AddShape(a_rWide, *pShape, m4Transform, a_rSources, a_u8Area);
        return;
    case oSPhysicObjectKind::Terrain:
        if (auto* pTerrain = dynamic_cast<oIPhysicTerrain*>(pRigid))
        {
            // The terrain answers in its own frame: ask for the grown tile
            // there, and place what it gives by its transform.
            oCMatrix4 m4Terrain;
            // The unscaled transform is used because DetourLocalBox can invert only a rigid one;
            // the same matrix then has to place the triangles.
            pTerrain->GetTransform(m4Terrain);
            auto pTriangles = std::make_unique<oSTriangleMesh>();
            pTerrain->GetTriangles(DetourLocalBox(a_rWide, m4Terrain), *pTriangles);
            // A terrain with no triangles in the box adds no entry, and the unique_ptr frees the
            // unused mesh.
            if (pTriangles->m_vTriangles.Count() != 0)
                a_rSources.AddMesh(pTriangles.release(), &m4Terrain, a_u8Area, true, true);
        }
        return;
    // Kinds without a case, whatever their flags, take no part in the tile.
    default:
        return;
    }
    if (pMesh)
        a_rSources.AddMesh(pMesh.release(), &m4Transform, a_u8Area, true, true);
}
