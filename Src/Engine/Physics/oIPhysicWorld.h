#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/Physics/oPhysicQueries.h"

#include <cstdint>

class oIDebugDrawer;
class oIPhysicObject;
class oIStaticBox;
class oIStaticSphere;
class oIStaticCylinder;
class oIStaticCapsule;
class oIRigidObject;
class oIDynamicBody;
class oIDynamicBox;
class oIDynamicSphere;
class oIDynamicCylinder;
class oIDynamicCapsule;
class oIDynamicConvex;
class oIPhysicCharacter;
class oIPhysicTerrain;
class oISoftRope;
class oCMatrix4;
class oIStaticConvex;
class oIStaticTriangleMesh;
class oIStaticSharedShapeList;
struct oSBulletShapeList;
struct oSStaticOptions;
struct oSTriangleMesh;
struct oSVolumeShape;

// A collision group made by a world: its index and its bit (1 << index mod 32).
struct oSPhysicCollisionGroup
{
    std::int32_t m_iIndex = 0;
    std::uint32_t m_uBit = 0;
};

// The physics world of one game scene: it steps the simulation once a frame
// and is the only factory of physic objects. Every object it makes stays out
// of the simulation until its owner enables it; owners destroy their objects
// through the world that made them. Main thread only.
//
// Everything handed to Bullet passes the physics guard (oPhysicGuard.h)
// first: a size that is not finite or beyond oPhysicPositionLimit makes the
// object empty (every size 0, said); a mesh position beyond it is said and
// left out by the shape; a query with such a point finds nothing (said once
// a world); an object's setters leave it as it was (said once an object).
class oIPhysicWorld
{
    oMETA_CLASS_DECLARE(oIPhysicWorld);

public:
    static constexpr std::uint32_t ClassId = 0x0142F628;
    // The display name "Physic world".
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIPhysicWorld() = default;
    oIPhysicWorld(const oIPhysicWorld&) = delete;
    oIPhysicWorld& operator=(const oIPhysicWorld&) = delete;
    virtual ~oIPhysicWorld() = default;

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return ClassId; }
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, const oSPhysicDrawParams& /*a_rParams*/) {}
    virtual void SetDebugDrawEnabled(bool /*a_bEnabled*/) {}
    virtual void SetDebugDrawOption(bool /*a_bOption*/) {}
    virtual void OnSceneStart() {}
    virtual void OnSceneStop() {}
    // Advances the simulation by the frame's delta (seconds).
    virtual void Step(float /*a_fDelta*/) {}
    virtual void SetGravity(const oCVec3& a_v3Gravity) = 0;
    virtual oCVec3 GetGravity() const = 0;

    virtual oIStaticBox* CreateStaticBox(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3HalfExtents,
                                         const oSStaticOptions* a_pOptions) = 0;
    virtual void DestroyStaticBox(oIStaticBox* a_pObject) = 0;
    virtual oIStaticSphere* CreateStaticSphere(const oCPhysicFilter& a_rFilter, float a_fRadius,
                                               const oSStaticOptions* a_pOptions) = 0;
    virtual void DestroyStaticSphere(oIStaticSphere* a_pObject) = 0;
    virtual oIStaticCylinder* CreateStaticCylinder(const oCPhysicFilter& a_rFilter, float a_fRadius,
                                                   float a_fHalfHeight, const oSStaticOptions* a_pOptions) = 0;
    virtual void DestroyStaticCylinder(oIStaticCylinder* a_pObject) = 0;
    virtual oIStaticCapsule* CreateStaticCapsule(const oCPhysicFilter& a_rFilter, float a_fRadius, float a_fHeight,
                                                 const oSStaticOptions* a_pOptions) = 0;
    virtual void DestroyStaticCapsule(oIStaticCapsule* a_pObject) = 0;
    // A static box, sphere, cylinder or capsule from a description. A cone or
    // an unknown kind is made as a cylinder of the description's cylinder
    // sizes, with a warning.
    virtual oIRigidObject* CreateStatic(const oCPhysicFilter& a_rFilter, const oSVolumeShape& a_rShape,
                                        const oSStaticOptions* a_pOptions) = 0;
    virtual void DestroyStatic(oIRigidObject* a_pObject) = 0;
    // The convex hull of the mesh's vertices.
    virtual oIStaticConvex* CreateStaticConvex(const oCPhysicFilter& a_rFilter, const oSTriangleMesh& a_rMesh,
                                               const oSStaticOptions* a_pOptions) = 0;
    virtual void DestroyStaticConvex(oIStaticConvex* a_pObject) = 0;
    // A triangle-mesh object with its own copy of the mesh's triangles.
    virtual oIStaticTriangleMesh* CreateStaticTriangleMesh(const oCPhysicFilter& a_rFilter,
                                                           const oSTriangleMesh& a_rMesh,
                                                           const oSStaticOptions* a_pOptions) = 0;
    virtual void DestroyStaticTriangleMesh(oIStaticTriangleMesh* a_pObject) = 0;
    // One collision object per shape of a collision mesh's handle.
    virtual oIStaticSharedShapeList* CreateStaticSharedShapeList(const oCPhysicFilter& a_rFilter,
                                                                 oSBulletShapeList* a_pShapeList,
                                                                 const oSStaticOptions* a_pOptions) = 0;
    virtual void DestroyStaticSharedShapeList(oIStaticSharedShapeList* a_pObject) = 0;

    // Dynamic bodies: the infinite mass makes a static body; the convex one
    // starts with mass 1 whatever it is given.
    virtual oIDynamicBox* CreateDynamicBox(const oCPhysicFilter& a_rFilter, float a_fMass,
                                           const oCVec3& a_v3HalfExtents) = 0;
    virtual void DestroyDynamicBox(oIDynamicBox* a_pObject) = 0;
    virtual oIDynamicSphere* CreateDynamicSphere(const oCPhysicFilter& a_rFilter, float a_fMass, float a_fRadius) = 0;
    virtual void DestroyDynamicSphere(oIDynamicSphere* a_pObject) = 0;
    virtual oIDynamicCylinder* CreateDynamicCylinder(const oCPhysicFilter& a_rFilter, float a_fMass, float a_fRadius,
                                                     float a_fHalfHeight) = 0;
    virtual void DestroyDynamicCylinder(oIDynamicCylinder* a_pObject) = 0;
    virtual oIDynamicCapsule* CreateDynamicCapsule(const oCPhysicFilter& a_rFilter, float a_fMass, float a_fRadius,
                                                   float a_fHeight) = 0;
    virtual void DestroyDynamicCapsule(oIDynamicCapsule* a_pObject) = 0;
    // A character in the simulation from its creation on (ghost and
    // controller); the capsule's radius and total height, feet at the origin
    // until it is placed.
    virtual oIPhysicCharacter* CreateCharacter(const oCPhysicFilter& a_rFilter, float a_fRadius, float a_fTotalHeight,
                                               float a_fStepHeight) = 0;
    virtual void DestroyCharacter(oIPhysicCharacter* a_pObject) = 0;
    virtual oIDynamicConvex* CreateDynamicConvex(const oCPhysicFilter& a_rFilter, float a_fMass,
                                                 const oSTriangleMesh& a_rMesh) = 0;
    virtual void DestroyDynamicConvex(oIDynamicConvex* a_pObject) = 0;
    // As CreateStatic: a cone or an unknown kind is made as a cylinder.
    virtual oIDynamicBody* CreateDynamic(const oCPhysicFilter& a_rFilter, float a_fMass,
                                         const oSVolumeShape& a_rShape) = 0;
    virtual void DestroyDynamic(oIDynamicBody* a_pObject) = 0;

    // A rope of a_uSegments capsule segments (radius, straight length, each
    // of the mass), in the simulation from its creation on with every
    // segment at the origin until it is laid out; a count of 0 makes one.
    virtual oISoftRope* CreateSoftRope(const oCPhysicFilter& a_rFilter, std::uint32_t a_uSegments, float a_fMass,
                                       float a_fRadius, float a_fLength) = 0;
    virtual void DestroySoftRope(oISoftRope* a_pObject) = 0;
    // A height-field terrain over the caller's a_uWidth x a_uLength heights
    // (row after row, a row along x), which must outlive it; static, or
    // kinematic when the options say so. Null for a grid of fewer than two
    // samples either way, one too large for Bullet or no heights, and (with
    // a warning) for a height or range bound that is not finite or beyond
    // oPhysicPositionLimit, or a minimum above the maximum.
    virtual oIPhysicTerrain* CreateTerrain(const oCPhysicFilter& a_rFilter, const float* a_pfHeights,
                                           std::uint32_t a_uWidth, std::uint32_t a_uLength, float a_fMinimum,
                                           float a_fMaximum, const oSStaticOptions* a_pOptions) = 0;
    virtual void DestroyTerrain(oIPhysicTerrain* a_pObject) = 0;

    // Queries. Every hit along the path is reported, in Bullet's order; an
    // object is tested when its group meets the filter's mask and its mask
    // the filter's group. Objects that carry no physic object are skipped.
    virtual void RayTest(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3From, const oCVec3& a_v3To,
                         oFnPhysicRayHit a_pfnHit, void* a_pContext, bool a_bFilterBackFaces) = 0;
    virtual void RayTestWithMask(const oSPhysicMaskFilter& a_rFilter, const oCVec3& a_v3From, const oCVec3& a_v3To,
                                 oFnPhysicRayHit a_pfnHit, void* a_pContext, bool a_bFilterBackFaces) = 0;
    virtual void BoxTest(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3HalfExtents, const oCMatrix4& a_m4Start,
                         const oCMatrix4& a_m4End, oFnPhysicRayHit a_pfnHit, void* a_pContext) = 0;
    // Broadphase boxes only: no exact shape test.
    virtual void AabbQuery(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3Min, const oCVec3& a_v3Max,
                           oFnPhysicAabbHit a_pfnHit, void* a_pContext) = 0;
    // Sweeps the convex shape of a ghost (it is not moved); nothing for one
    // without a convex shape.
    virtual void SweepTest(const oCPhysicFilter& a_rFilter, oIPhysicObject* a_pGhost, const oCMatrix4& a_m4Start,
                           const oCMatrix4& a_m4End, oFnPhysicSweepHit a_pfnHit, void* a_pContext) = 0;
    // Contacts of one object; nothing for one without a single collision
    // object (a shape list).
    virtual void ContactTest(const oCPhysicFilter& a_rFilter, oIPhysicObject* a_pObject, oFnPhysicContact a_pfnHit,
                             void* a_pContext) = 0;

    // Adopts an object built elsewhere (by its meta class): the world is
    // stored in it and it is attached; its simulation state is not touched.
    virtual void AddObject(oIPhysicObject* a_pObject) = 0;
    // Releases an adopted object: detached, world cleared.
    virtual void RemoveObject(oIPhysicObject* a_pObject) = 0;

    virtual oSPhysicCollisionGroup* NewCollisionGroup() = 0;

    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool a_bEnabled) { m_bEnabled = a_bEnabled; }
    // Holds that keep the world from stepping (a cinematic's sleep): the
    // first clears the stepping flag, the last one released sets it again,
    // whatever it was before, so overlapping holds resume at the last.
    void HoldStepping()
    {
        ++m_uStepHolds;
        m_bEnabled = false;
    }
    void ReleaseStepping()
    {
        if (m_uStepHolds == 0)
            return;
        if (--m_uStepHolds == 0)
            m_bEnabled = true;
    }
    std::uint32_t GetSteppingHolds() const { return m_uStepHolds; }

protected:
    bool m_bEnabled = true;
    std::uint32_t m_uStepHolds = 0;
};
