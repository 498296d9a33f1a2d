#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Physics/oCBulletDebugDrawer.h"
#include "Engine/Physics/oCBulletStaticSharedShapeList.h"
#include "Engine/Physics/oIPhysicWorld.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>

// The physics world on Bullet. Every Bullet object of the simulation lives
// inside it, so it is allocated on a 16-byte boundary. Stepping: one Bullet
// step of the frame's delta by default (no sub-steps); in stretch mode with
// sub-steps, a delta longer than the sub-steps cover is cut into that many
// equal steps. Bullet's gravity stays (0, -10, 0) until SetGravity.
//
// The world keeps the objects it made or adopted: one still there when the
// world goes is taken out of Bullet first and reported.
class alignas(16) oCBulletWorld : public oIPhysicWorld
{
    oMETA_CLASS_DECLARE(oCBulletWorld);

public:
    static constexpr std::uint32_t ClassId = 0x0142F629;
    static constexpr float DefaultFixedStep = 1.0f / 60.0f;

    explicit oCBulletWorld(float a_fFixedStep = DefaultFixedStep, std::int32_t a_iMaxSubSteps = 0,
                           bool a_bStretchSteps = false);
    ~oCBulletWorld() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSPhysicDrawParams& a_rParams) override;
    void SetDebugDrawEnabled(bool a_bEnabled) override { m_bDebugDraw = a_bEnabled; }
    void SetDebugDrawOption(bool a_bOption) override { m_bDebugOptionA = a_bOption; }
    void Step(float a_fDelta) override;
    void SetGravity(const oCVec3& a_v3Gravity) override;
    oCVec3 GetGravity() const override;

    oIStaticBox* CreateStaticBox(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3HalfExtents,
                                 const oSStaticOptions* a_pOptions) override;
    void DestroyStaticBox(oIStaticBox* a_pObject) override;
    oIStaticSphere* CreateStaticSphere(const oCPhysicFilter& a_rFilter, float a_fRadius,
                                       const oSStaticOptions* a_pOptions) override;
    void DestroyStaticSphere(oIStaticSphere* a_pObject) override;
    oIStaticCylinder* CreateStaticCylinder(const oCPhysicFilter& a_rFilter, float a_fRadius, float a_fHalfHeight,
                                           const oSStaticOptions* a_pOptions) override;
    void DestroyStaticCylinder(oIStaticCylinder* a_pObject) override;
    oIStaticCapsule* CreateStaticCapsule(const oCPhysicFilter& a_rFilter, float a_fRadius, float a_fHeight,
                                         const oSStaticOptions* a_pOptions) override;
    void DestroyStaticCapsule(oIStaticCapsule* a_pObject) override;
    oIRigidObject* CreateStatic(const oCPhysicFilter& a_rFilter, const oSVolumeShape& a_rShape,
                                const oSStaticOptions* a_pOptions) override;
    void DestroyStatic(oIRigidObject* a_pObject) override;
    oIStaticConvex* CreateStaticConvex(const oCPhysicFilter& a_rFilter, const oSTriangleMesh& a_rMesh,
                                       const oSStaticOptions* a_pOptions) override;
    void DestroyStaticConvex(oIStaticConvex* a_pObject) override;
    oIStaticTriangleMesh* CreateStaticTriangleMesh(const oCPhysicFilter& a_rFilter, const oSTriangleMesh& a_rMesh,
                                                   const oSStaticOptions* a_pOptions) override;
    void DestroyStaticTriangleMesh(oIStaticTriangleMesh* a_pObject) override;
    oIStaticSharedShapeList* CreateStaticSharedShapeList(const oCPhysicFilter& a_rFilter,
                                                         oSBulletShapeList* a_pShapeList,
                                                         const oSStaticOptions* a_pOptions) override;
    void DestroyStaticSharedShapeList(oIStaticSharedShapeList* a_pObject) override;
    oIDynamicBox* CreateDynamicBox(const oCPhysicFilter& a_rFilter, float a_fMass,
                                   const oCVec3& a_v3HalfExtents) override;
    void DestroyDynamicBox(oIDynamicBox* a_pObject) override;
    oIDynamicSphere* CreateDynamicSphere(const oCPhysicFilter& a_rFilter, float a_fMass, float a_fRadius) override;
    void DestroyDynamicSphere(oIDynamicSphere* a_pObject) override;
    oIDynamicCylinder* CreateDynamicCylinder(const oCPhysicFilter& a_rFilter, float a_fMass, float a_fRadius,
                                             float a_fHalfHeight) override;
    void DestroyDynamicCylinder(oIDynamicCylinder* a_pObject) override;
    oIDynamicCapsule* CreateDynamicCapsule(const oCPhysicFilter& a_rFilter, float a_fMass, float a_fRadius,
                                           float a_fHeight) override;
    void DestroyDynamicCapsule(oIDynamicCapsule* a_pObject) override;
    oIPhysicCharacter* CreateCharacter(const oCPhysicFilter& a_rFilter, float a_fRadius, float a_fTotalHeight,
                                       float a_fStepHeight) override;
    void DestroyCharacter(oIPhysicCharacter* a_pObject) override;
    oIDynamicConvex* CreateDynamicConvex(const oCPhysicFilter& a_rFilter, float a_fMass,
                                         const oSTriangleMesh& a_rMesh) override;
    void DestroyDynamicConvex(oIDynamicConvex* a_pObject) override;
    oIDynamicBody* CreateDynamic(const oCPhysicFilter& a_rFilter, float a_fMass,
                                 const oSVolumeShape& a_rShape) override;
    void DestroyDynamic(oIDynamicBody* a_pObject) override;

    oISoftRope* CreateSoftRope(const oCPhysicFilter& a_rFilter, std::uint32_t a_uSegments, float a_fMass,
                               float a_fRadius, float a_fLength) override;
    void DestroySoftRope(oISoftRope* a_pObject) override;
    oIPhysicTerrain* CreateTerrain(const oCPhysicFilter& a_rFilter, const float* a_pfHeights, std::uint32_t a_uWidth,
                                   std::uint32_t a_uLength, float a_fMinimum, float a_fMaximum,
                                   const oSStaticOptions* a_pOptions) override;
    void DestroyTerrain(oIPhysicTerrain* a_pObject) override;

    void RayTest(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3From, const oCVec3& a_v3To,
                 oFnPhysicRayHit a_pfnHit, void* a_pContext, bool a_bFilterBackFaces) override;
    void RayTestWithMask(const oSPhysicMaskFilter& a_rFilter, const oCVec3& a_v3From, const oCVec3& a_v3To,
                         oFnPhysicRayHit a_pfnHit, void* a_pContext, bool a_bFilterBackFaces) override;
    void BoxTest(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3HalfExtents, const oCMatrix4& a_m4Start,
                 const oCMatrix4& a_m4End, oFnPhysicRayHit a_pfnHit, void* a_pContext) override;
    void AabbQuery(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3Min, const oCVec3& a_v3Max,
                   oFnPhysicAabbHit a_pfnHit, void* a_pContext) override;
    void SweepTest(const oCPhysicFilter& a_rFilter, oIPhysicObject* a_pGhost, const oCMatrix4& a_m4Start,
                   const oCMatrix4& a_m4End, oFnPhysicSweepHit a_pfnHit, void* a_pContext) override;
    void ContactTest(const oCPhysicFilter& a_rFilter, oIPhysicObject* a_pObject, oFnPhysicContact a_pfnHit,
                     void* a_pContext) override;

    // The nearest hit of a query; false (outputs untouched) when nothing was
    // hit. Every output may be null.
    bool RayTestClosest(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3From, const oCVec3& a_v3To,
                        oCVec3* a_pv3Point, oCVec3* a_pv3Normal, oIPhysicObject** a_ppObject);
    bool RayTestWithMaskClosest(const oSPhysicMaskFilter& a_rFilter, const oCVec3& a_v3From, const oCVec3& a_v3To,
                                bool a_bFilterBackFaces, oCVec3* a_pv3Point, oCVec3* a_pv3Normal,
                                oIPhysicObject** a_ppObject);
    bool RayTestWithMaskClosestIgnoring(const oSPhysicMaskFilter& a_rFilter, const oCVec3& a_v3From,
                                        const oCVec3& a_v3To, const oCTVector<oIPhysicObject*>& a_rvIgnored,
                                        oCVec3* a_pv3Point, oCVec3* a_pv3Normal, oIPhysicObject** a_ppObject);
    bool RayTestClosestIgnoring(const oCVec3& a_v3From, const oCVec3& a_v3To,
                                const oCTVector<oIPhysicObject*>& a_rvIgnored, oCVec3* a_pv3Point);
    bool SweepTestClosest(const oCPhysicFilter& a_rFilter, oIPhysicObject* a_pGhost, const oCMatrix4& a_m4Start,
                          const oCMatrix4& a_m4End, float* a_pfFraction, oCVec3* a_pv3Normal,
                          oIPhysicObject** a_ppObject, oCVec3* a_pv3Point);
    // As RayTestClosest, the normal turned by the hit rigid object's rotation.
    bool RayTestClosestWorldNormal(const oCPhysicFilter& a_rFilter, const oCVec3& a_v3From, const oCVec3& a_v3To,
                                   float* a_pfFraction, oCVec3* a_pv3Normal, oIPhysicObject** a_ppObject);

    // A ghost box, sphere, cylinder or capsule from a description (a cone or
    // an unknown kind: a cylinder, with a warning).
    oIRigidObject* CreateGhost(const oCPhysicFilter& a_rFilter, const oSVolumeShape& a_rShape,
                               const oSStaticOptions* a_pOptions);
    oIRigidObject* CreateGhostShapeList(const oCPhysicFilter& a_rFilter, oSBulletShapeList* a_pShapeList,
                                        const oSStaticOptions* a_pOptions);

    void AddObject(oIPhysicObject* a_pObject) override;
    void RemoveObject(oIPhysicObject* a_pObject) override;
    oSPhysicCollisionGroup* NewCollisionGroup() override;

    // Disables the object when it is in the simulation, detaches it, clears
    // its world and deletes it: the destroy of every kind. Rope ends
    // fastened to it are freed first.
    void DestroyObject(oIPhysicObject* a_pObject);
    void SetForceUpdateAllBounds(bool a_bForce);
    void SetDebugOptions(bool a_bB, bool a_bC)
    {
        m_bDebugOptionB = a_bB;
        m_bDebugOptionC = a_bC;
    }

    btDiscreteDynamicsWorld& GetDynamicsWorld() { return m_oDynamicsWorld; }
    btBroadphaseInterface& GetBroadphase() { return m_oBroadphase; }
    oCBulletDebugDrawer& GetDebugDrawer() { return m_oDebugDrawer; }
    oSSharedShapeCache& GetSharedShapeCache() { return m_oSharedShapeCache; }
    float GetFixedStep() const { return m_fFixedStep; }
    std::int32_t GetMaxSubSteps() const { return m_iMaxSubSteps; }
    bool IsStretchingSteps() const { return m_bStretchSteps; }
    bool IsDebugDrawEnabled() const { return m_bDebugDraw; }
    // The objects made or adopted and not yet destroyed or released.
    const oCTVector<oIPhysicObject*>& GetObjects() const { return m_vpObjects; }

private:
    // Stores the world, the kind and the filter, attaches, and keeps the object.
    template <class T>
    T* Adopt(T* a_pObject, const oCPhysicFilter& a_rFilter)
    {
        a_pObject->m_pWorld = this;
        a_pObject->m_iKind = static_cast<std::int32_t>(a_pObject->GetKind());
        a_pObject->m_oFilter = a_rFilter;
        m_vpObjects.Add(a_pObject);
        a_pObject->AttachToWorld(this);
        return a_pObject;
    }
    void Forget(oIPhysicObject* a_pObject);
    // The physics guard's check of a ray's two ends.
    bool QueryRayAccepted(const oCVec3& a_v3From, const oCVec3& a_v3To);

    btDefaultCollisionConfiguration m_oConfiguration;
    btCollisionDispatcher m_oDispatcher;
    btGhostPairCallback m_oGhostPairCallback;
    btDbvtBroadphase m_oBroadphase;
    btSequentialImpulseConstraintSolver m_oSolver;
    btDiscreteDynamicsWorld m_oDynamicsWorld;
    float m_fFixedStep;
    std::int32_t m_iMaxSubSteps;
    bool m_bStretchSteps;
    bool m_bForceUpdateAllBounds = true;
    oSSharedShapeCache m_oSharedShapeCache;
    oCTVector<oSPhysicCollisionGroup*> m_vpGroups;
    oCTVector<oIPhysicObject*> m_vpObjects;
    // Only a world that made ropes looks for joints on a body that goes.
    bool m_bMadeRopes = false;
    // Set when the physics guard has said a refused query of this world.
    bool m_bQueryRefusalSaid = false;
    bool m_bDebugDraw = false;
    bool m_bDebugOptionA = false;
    bool m_bDebugOptionB = false;
    bool m_bDebugOptionC = false;
    oCBulletDebugDrawer m_oDebugDrawer;
};
