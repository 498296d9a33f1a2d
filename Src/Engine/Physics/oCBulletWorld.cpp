/*
 * Runs the Bullet simulation behind the engine's physics interface and keeps the list of objects
 * that live in it. A typical creator checks its sizes or mesh with the physics guard, builds the
 * object and passes it to Adopt, which records world, kind and filter, lists the object and
 * attaches it. DestroyObject undoes this for the typed destroy methods, and the destructor
 * detaches whatever is still listed. Step advances the simulation, while DebugDraw lends Bullet a
 * drawer for a single pass. These paths share the object list, the collision groups owned by the
 * world and the flag that a refused query has been reported.
 */
#include "Engine/Physics/oCBulletWorld.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Engine/Physics/oCBulletPhysicCharacter.h"
#include "Engine/Physics/oCBulletPhysicTerrain.h"
#include "Engine/Physics/oCBulletSoftRope.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Physics/oPhysicGuard.h"
#include "Engine/Physics/oPhysicLimits.h"
#include "Engine/Scene/oSVolumeShape.h"

#include <cstdio>
#include <new>

oMETA_CLASS_DEFINE_ABSTRACT(oIPhysicWorld, oIPhysicWorld::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBulletWorld, oCBulletWorld::ClassId, oIPhysicWorld, oEMetaRoute::Virtual)

void oIPhysicWorld::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Physic world"));
}

namespace
{
// The null pools make Bullet's configuration allocate its own two, with room for 4096 contact
// manifolds and 4096 collision algorithms, and free them when it is destroyed.
btDefaultCollisionConstructionInfo PhysicConstructionInfo()
{
    btDefaultCollisionConstructionInfo oInfo;
    oInfo.m_persistentManifoldPool = nullptr;
    oInfo.m_collisionAlgorithmPool = nullptr;
    oInfo.m_defaultMaxPersistentManifoldPoolSize = 4096;
    oInfo.m_defaultMaxCollisionAlgorithmPoolSize = 4096;
    // With 0 here, Bullet sizes the pool's elements by the largest of its own algorithms; a larger
    // custom algorithm would need its size given.
    oInfo.m_customCollisionAlgorithmMaxElementSize = 0;
    oInfo.m_useEpaPenetrationAlgorithm = 1;
    return oInfo;
}

void PhysicWarning(const char* a_pText)
{
    std::string sLine = "Warning: ";
    sLine += a_pText;
    sLine += '\n';
    oConsolePrint(sLine.c_str());
}
} // namespace

// Bullet's parts take each other's addresses, so the declaration order of the members matters:
// configuration, dispatcher, broadphase and solver stand before the dynamics world and, since
// members die in reverse order, outlive it. Moving one of them below it would hand Bullet a part
// that is not built yet or already gone.
oCBulletWorld::oCBulletWorld(float a_fFixedStep, std::int32_t a_iMaxSubSteps, bool a_bStretchSteps)
    : m_oConfiguration(PhysicConstructionInfo()), m_oDispatcher(&m_oConfiguration),
      m_oDynamicsWorld(&m_oDispatcher, &m_oBroadphase, &m_oSolver, &m_oConfiguration), m_fFixedStep(a_fFixedStep),
      m_iMaxSubSteps(a_iMaxSubSteps), m_bStretchSteps(a_bStretchSteps)
{
    // Ghost objects learn their overlaps through the pair cache's callback.
    m_oBroadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&m_oGhostPairCallback);
    // Makes Bullet agree with the member's initial value: with true, the bounds of sleeping and
    // static objects are refreshed in a step too, not just those of active ones.
    m_oDynamicsWorld.setForceUpdateAllAabbs(m_bForceUpdateAllBounds);
}

oCBulletWorld::~oCBulletWorld()
{
    // Owners destroy their objects through the world before it goes; one left
    // behind must at least not stay in Bullet's lists, which die below.
    if (m_vpObjects.Count() != 0)
    {
        char acText[128];
        std::snprintf(acText, sizeof(acText), "physics world destroyed with %u object(s) left; they are taken out",
                      m_vpObjects.Count());
        PhysicWarning(acText);
        // Takes from the end until the list is empty, dropping the entry before the object's own
        // code runs. The objects are not deleted here, as their owners may still hold them; the
        // cleared world pointer tells that they have left.
        while (m_vpObjects.Count() != 0)
        {
            oIPhysicObject* pObject = m_vpObjects[m_vpObjects.Count() - 1];
            m_vpObjects.RemoveAt(m_vpObjects.Count() - 1);
            if (pObject->m_bEnabled)
                pObject->SetEnabled(false);
            pObject->DetachFromWorld();
            pObject->m_pWorld = nullptr;
        }
    }
    // The pointers handed out by NewCollisionGroup end here, so no caller may use a group after
    // its world.
    for (std::uint32_t i = 0; i < m_vpGroups.Count(); ++i)
        delete m_vpGroups[i];
    m_vpGroups.Clear();
    // m_oDebugDrawer is declared last and therefore dies before the dynamics world, which must not
    // be left pointing at it.
    m_oDynamicsWorld.setDebugDrawer(nullptr);
}

void oCBulletWorld::Step(float a_fDelta)
{
    // A step that is not finite or beyond the bound would carry every body
    // there.
    if (!m_bEnabled || !oSPhysicGuard::Query(m_bQueryRefusalSaid, "a step", &a_fDelta, 1))
        return;
    // Stretching trades step size for keeping up with time. With a fixed step of 1/60, 4 sub-steps
    // and a delta of 0.1, the sub-steps cover only 0.067, so Bullet gets 0.1 / 4 = 0.025 as its
    // step. Without stretching, Bullet would run 4 steps of 1/60 and drop the rest. The test for
    // more than 0 sub-steps also prevents a division by zero.
    if (m_bStretchSteps && m_iMaxSubSteps > 0 && a_fDelta > m_fFixedStep * static_cast<float>(m_iMaxSubSteps))
        m_oDynamicsWorld.stepSimulation(a_fDelta, m_iMaxSubSteps, a_fDelta / static_cast<float>(m_iMaxSubSteps));
    else
        m_oDynamicsWorld.stepSimulation(a_fDelta, m_iMaxSubSteps, m_fFixedStep);
}

// A refused vector leaves the former gravity in force, as the check comes before Bullet is
// touched.
void oCBulletWorld::SetGravity(const oCVec3& a_v3Gravity)
{
    const float afGravity[3] = {a_v3Gravity.m_fX, a_v3Gravity.m_fY, a_v3Gravity.m_fZ};
    if (!oSPhysicGuard::Query(m_bQueryRefusalSaid, "the world's gravity", afGravity, 3))
        return;
    m_oDynamicsWorld.setGravity(btVector3(a_v3Gravity.m_fX, a_v3Gravity.m_fY, a_v3Gravity.m_fZ));
}

oCVec3 oCBulletWorld::GetGravity() const
{
    const btVector3 v3Gravity = m_oDynamicsWorld.getGravity();
    return oCVec3(v3Gravity.x(), v3Gravity.y(), v3Gravity.z());
}

// Drops the list entry alone, without detaching or deleting the object. One that is not listed is
// passed over.
void oCBulletWorld::Forget(oIPhysicObject* a_pObject)
{
    uint32_t uIndex = 0;
    if (m_vpObjects.Find(a_pObject, &uIndex))
        m_vpObjects.RemoveAt(uIndex);
}

// The sizes go through a local array because the guard may replace a refused one in place; the
// shape must be built from the array, not from the arguments. The call's result is ignored, so an
// object is made in either case. The other sized creators work the same way.
oIStaticBox* oCBulletWorld::CreateStaticBox(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3HalfExtents,
                                            const oSStaticOptions* a_pOptions)
{
    float afHalf[3] = {a_v3HalfExtents.m_fX, a_v3HalfExtents.m_fY, a_v3HalfExtents.m_fZ};
    (void)oSPhysicGuard::Sizes("Static box", afHalf, 3);
    return Adopt(new oCBulletStaticBox(btVector3(afHalf[0], afHalf[1], afHalf[2]), a_pOptions), a_rFilter);
}

oIStaticSphere* oCBulletWorld::CreateStaticSphere(const oCPhysicFilter& a_rFilter, float a_fRadius,
                                                  const oSStaticOptions* a_pOptions)
{
    float afSize[1] = {a_fRadius};
    (void)oSPhysicGuard::Sizes("Static sphere", afSize, 1);
    return Adopt(new oCBulletStaticSphere(afSize[0], a_pOptions), a_rFilter);
}

oIStaticCylinder* oCBulletWorld::CreateStaticCylinder(const oCPhysicFilter& a_rFilter, float a_fRadius,
                                                      float a_fHalfHeight, const oSStaticOptions* a_pOptions)
{
    float afSize[2] = {a_fRadius, a_fHalfHeight};
    (void)oSPhysicGuard::Sizes("Static cylinder", afSize, 2);
    return Adopt(new oCBulletStaticCylinder(afSize[0], afSize[1], a_pOptions), a_rFilter);
}

// The height is passed on as given, whereas the cylinder takes half of its height; the two must
// not be swapped.
oIStaticCapsule* oCBulletWorld::CreateStaticCapsule(const oCPhysicFilter& a_rFilter, float a_fRadius, float a_fHeight,
                                                    const oSStaticOptions* a_pOptions)
{
    float afSize[2] = {a_fRadius, a_fHeight};
    (void)oSPhysicGuard::Sizes("Static capsule", afSize, 2);
    return Adopt(new oCBulletStaticCapsule(afSize[0], afSize[1], a_pOptions), a_rFilter);
}

// Picks the creator by the shape's kind and reads just the fields that belong to it. The guard's
// check happens in the creator called, not here.
oIRigidObject* oCBulletWorld::CreateStatic(const oCPhysicFilter& a_rFilter, const oSVolumeShape& a_rShape,
                                           const oSStaticOptions* a_pOptions)
{
    switch (a_rShape.m_iKind)
    {
    case oSVolumeShape::Box:
        return CreateStaticBox(a_rFilter, a_rShape.m_v3BoxHalfExtents, a_pOptions);
    case oSVolumeShape::Sphere:
        return CreateStaticSphere(a_rFilter, a_rShape.m_fSphereRadius, a_pOptions);
    case oSVolumeShape::Capsule:
        return CreateStaticCapsule(a_rFilter, a_rShape.m_fCapsuleRadius, a_rShape.m_fCapsuleHeight, a_pOptions);
    case oSVolumeShape::Cylinder:
        break;
    default:
    {
        // A cone has no static kind of its own, nor has a kind from damaged
        // data: the caller still gets an object, the closest solid.
        char acText[96];
        std::snprintf(acText, sizeof(acText), "volume shape kind %d has no static physic kind; a cylinder is made",
                      static_cast<int>(a_rShape.m_iKind));
        PhysicWarning(acText);
        break;
    }
    }
    // Reached by a cylinder and, after the warning, by an unknown kind; both take their sizes from
    // the cylinder fields.
    return CreateStaticCylinder(a_rFilter, a_rShape.m_fCylinderRadius, a_rShape.m_fCylinderHalfHeight, a_pOptions);
}

oIStaticConvex* oCBulletWorld::CreateStaticConvex(const oCPhysicFilter& a_rFilter, const oSTriangleMesh& a_rMesh,
                                                  const oSStaticOptions* a_pOptions)
{
    // The hull leaves a refused point out; the guard says it.
    (void)oSPhysicGuard::Mesh("a static convex", a_rMesh);
    return Adopt(new oCBulletStaticConvex(a_rMesh, a_pOptions), a_rFilter);
}

oIStaticTriangleMesh* oCBulletWorld::CreateStaticTriangleMesh(const oCPhysicFilter& a_rFilter,
                                                              const oSTriangleMesh& a_rMesh,
                                                              const oSStaticOptions* a_pOptions)
{
    // The shape leaves out every triangle on a refused vertex; the guard says
    // it.
    (void)oSPhysicGuard::Mesh("a static triangle mesh", a_rMesh);
    return Adopt(new oCBulletStaticTriangleMesh(a_rMesh, a_pOptions), a_rFilter);
}

oIStaticSharedShapeList* oCBulletWorld::CreateStaticSharedShapeList(const oCPhysicFilter& a_rFilter,
                                                                    oSBulletShapeList* a_pShapeList,
                                                                    const oSStaticOptions* a_pOptions)
{
    // The list gets the world's own shape cache, the one ghost lists use too, and its shapes
    // before Adopt, so both are in place when AttachToWorld runs.
    oCBulletStaticSharedShapeList* pList = new oCBulletStaticSharedShapeList(a_pOptions);
    pList->SetCache(&m_oSharedShapeCache);
    pList->SetShapeList(a_pShapeList);
    return Adopt(pList, a_rFilter);
}

// Like the other typed destroy methods, this one adds nothing to DestroyObject, which also accepts
// null.
void oCBulletWorld::DestroyStaticConvex(oIStaticConvex* a_pObject)
{
    DestroyObject(a_pObject);
}

void oCBulletWorld::DestroyStaticTriangleMesh(oIStaticTriangleMesh* a_pObject)
{
    DestroyObject(a_pObject);
}

void oCBulletWorld::DestroyStaticSharedShapeList(oIStaticSharedShapeList* a_pObject)
{
    DestroyObject(a_pObject);
}

void oCBulletWorld::DestroyObject(oIPhysicObject* a_pObject)
{
    if (!a_pObject)
        return;
    // A joint left on a body that goes would reach freed memory at the next
    // step.
    if (oIRigidObject* pRigid = m_bMadeRopes ? dynamic_cast<oIRigidObject*>(a_pObject) : nullptr)
        if (const btCollisionObject* pBody = pRigid->GetCollisionObject())
            for (oIPhysicObject* pOther : m_vpObjects)
                if (oCBulletSoftRope* pRope = dynamic_cast<oCBulletSoftRope*>(pOther))
                    pRope->OnBodyDestroyed(pBody);
    // Disabling and detaching come while the object still knows its world. Forget must come before
    // the delete: the rope search above casts every listed pointer and would read freed memory
    // through a stale entry.
    if (a_pObject->m_bEnabled)
        a_pObject->SetEnabled(false);
    a_pObject->DetachFromWorld();
    Forget(a_pObject);
    a_pObject->m_pWorld = nullptr;
    delete a_pObject;
}

void oCBulletWorld::DestroyStaticBox(oIStaticBox* a_pObject)
{
    DestroyObject(a_pObject);
}

void oCBulletWorld::DestroyStaticSphere(oIStaticSphere* a_pObject)
{
    DestroyObject(a_pObject);
}

void oCBulletWorld::DestroyStaticCylinder(oIStaticCylinder* a_pObject)
{
    DestroyObject(a_pObject);
}

void oCBulletWorld::DestroyStaticCapsule(oIStaticCapsule* a_pObject)
{
    DestroyObject(a_pObject);
}

void oCBulletWorld::DestroyStatic(oIRigidObject* a_pObject)
{
    DestroyObject(a_pObject);
}

oIPhysicCharacter* oCBulletWorld::CreateCharacter(const oCPhysicFilter& a_rFilter, float a_fRadius,
                                                  float a_fTotalHeight, float a_fStepHeight)
{
    float afSize[3] = {a_fRadius, a_fTotalHeight, a_fStepHeight};
    (void)oSPhysicGuard::Sizes("a character", afSize, 3);
    return Adopt(new oCBulletPhysicCharacter(afSize[0], afSize[1], afSize[2]), a_rFilter);
}

void oCBulletWorld::DestroyCharacter(oIPhysicCharacter* a_pObject)
{
    DestroyObject(a_pObject);
}

oISoftRope* oCBulletWorld::CreateSoftRope(const oCPhysicFilter& a_rFilter, std::uint32_t a_uSegments, float a_fMass,
                                          float a_fRadius, float a_fLength)
{
    // Set once and never cleared, so a later destroy searches for ropes even when the last one is
    // gone.
    m_bMadeRopes = true;
    float afSize[3] = {a_fMass, a_fRadius, a_fLength};
    (void)oSPhysicGuard::Sizes("a soft rope", afSize, 3);
    return Adopt(new oCBulletSoftRope(a_uSegments, afSize[0], afSize[1], afSize[2]), a_rFilter);
}

void oCBulletWorld::DestroySoftRope(oISoftRope* a_pObject)
{
    DestroyObject(a_pObject);
}

// Unlike the other creators, this one returns null when it refuses its input, so the caller has to
// test the result. The heights, width times length of them, are checked here once and then read in
// place: the array must outlive the terrain, and later changes to it are not checked.
oIPhysicTerrain* oCBulletWorld::CreateTerrain(const oCPhysicFilter& a_rFilter, const float* a_pfHeights,
                                              std::uint32_t a_uWidth, std::uint32_t a_uLength, float a_fMinimum,
                                              float a_fMaximum, const oSStaticOptions* a_pOptions)
{
    // Bullet indexes the grid with ints and needs a quad at least.
    constexpr std::uint32_t MaxSide = 0x7FFFFFFFu;
    // The product is formed in 64 bits, since 65536 x 65536 would wrap to 0 in 32 bits and pass. A
    // square grid of 46340 a side (2147395600 heights) is accepted, one of 46341 is not.
    if (!a_pfHeights || a_uWidth < 2 || a_uLength < 2 || a_uWidth > MaxSide || a_uLength > MaxSide ||
        static_cast<std::uint64_t>(a_uWidth) * a_uLength > MaxSide)
        return nullptr;
    // Bullet reads the heights in place and bounds the grid by the range: a
    // height or bound that is not finite or beyond the physics bound would
    // spoil the broadphase for every body.
    const float afRange[2] = {a_fMinimum, a_fMaximum};
    // Cannot overflow, as the test above has bounded the product.
    const std::uint32_t uCount = a_uWidth * a_uLength;
    // Written as a negated comparison so that a NaN bound fails it too. Equal bounds are accepted,
    // as for flat ground. The range comes first, which spares a scan of all heights when it is
    // already bad.
    if (!oSPhysicGuard::Accepts(afRange, 2) || !(a_fMinimum <= a_fMaximum) ||
        !oSPhysicGuard::Accepts(a_pfHeights, uCount))
    {
        PhysicWarning("terrain refused: a height or its range is not finite, beyond 1e7 or inverted");
        return nullptr;
    }
    return Adopt(new oCBulletPhysicTerrain(a_pfHeights, static_cast<std::int32_t>(a_uWidth),
                                           static_cast<std::int32_t>(a_uLength), a_fMinimum, a_fMaximum, a_pOptions),
                 a_rFilter);
}

void oCBulletWorld::DestroyTerrain(oIPhysicTerrain* a_pObject)
{
    DestroyObject(a_pObject);
}

// Takes in an object made elsewhere and, unlike Adopt, leaves its filter as it is. An object
// already listed keeps its single entry, but AttachToWorld is called again.
void oCBulletWorld::AddObject(oIPhysicObject* a_pObject)
{
    if (!a_pObject)
        return;
    a_pObject->m_pWorld = this;
    a_pObject->m_iKind = static_cast<std::int32_t>(a_pObject->GetKind());
    if (!m_vpObjects.Find(a_pObject))
        m_vpObjects.Add(a_pObject);
    a_pObject->AttachToWorld(this);
}

// Hands the object back without deleting it, so the caller has to free it or add it again.
void oCBulletWorld::RemoveObject(oIPhysicObject* a_pObject)
{
    if (!a_pObject)
        return;
    a_pObject->DetachFromWorld();
    Forget(a_pObject);
    a_pObject->m_pWorld = nullptr;
}

// The group stays the world's property. Group 0 gets bit 1 and group 5 gets bit 32; the remainder
// keeps the shift below 32, where it is defined, so group 32 has the same bit as group 0 and only
// the index tells them apart.
oSPhysicCollisionGroup* oCBulletWorld::NewCollisionGroup()
{
    oSPhysicCollisionGroup* pGroup = new oSPhysicCollisionGroup();
    pGroup->m_iIndex = static_cast<std::int32_t>(m_vpGroups.Count());
    pGroup->m_uBit = 1u << (m_vpGroups.Count() % 32u);
    m_vpGroups.Add(pGroup);
    return pGroup;
}

// Member and Bullet's own setting are changed together, so that the two never disagree.
void oCBulletWorld::SetForceUpdateAllBounds(bool a_bForce)
{
    m_bForceUpdateAllBounds = a_bForce;
    m_oDynamicsWorld.setForceUpdateAllAabbs(a_bForce);
}

void oCBulletWorld::DebugDraw(oIDebugDrawer& a_rDrawer, const oSPhysicDrawParams& a_rParams)
{
    if (!m_bDebugDraw)
        return;
    // Options and target must be set before Bullet draws. The drawer is attached for this pass
    // alone, because a_rDrawer belongs to the caller and may be gone afterwards.
    m_oDebugDrawer.SetOptions(m_bDebugOptionA, m_bDebugOptionB, m_bDebugOptionC);
    m_oDebugDrawer.Begin(&a_rDrawer, a_rParams);
    m_oDynamicsWorld.setDebugDrawer(&m_oDebugDrawer);
    m_oDynamicsWorld.debugDrawWorld();
    m_oDynamicsWorld.setDebugDrawer(nullptr);
    m_oDebugDrawer.End();
}

// Gives null for a null world and for one that is not built on Bullet. The result points into the
// world and must not be deleted or kept beyond it.
btDiscreteDynamicsWorld* oBulletDynamicsWorldOf(oIPhysicWorld* a_pWorld)
{
    oCBulletWorld* pWorld = dynamic_cast<oCBulletWorld*>(a_pWorld);
    return pWorld ? &pWorld->GetDynamicsWorld() : nullptr;
}
