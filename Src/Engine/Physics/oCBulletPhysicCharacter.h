#pragma once

#include "Engine/Physics/oIPhysicObject.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>

#include <cstdint>

// Bullet's kinematic controller with its internal values opened to the
// character. Bullet's own accessors do not fit: its gravity is a vector that
// also turns the up axis, there is no reader of the jump height (and Bullet
// never gives it a value), and jump() reads the jump speed kept by
// setJumpSpeed, not the one the last jump used.
class oCBulletKinematicCharacterController : public btKinematicCharacterController
{
public:
    // Up is +Y (Bullet's default is +X). The maximum jump height starts at 0.
    oCBulletKinematicCharacterController(btPairCachingGhostObject* a_pGhost, btConvexShape* a_pShape,
                                         float a_fStepHeight);
    ~oCBulletKinematicCharacterController() override = default;

    float GetVerticalVelocity() const { return m_verticalVelocity; }
    float GetFallSpeedValue() const { return m_fallSpeed; }
    void SetFallSpeedValue(float a_fSpeed) { m_fallSpeed = a_fSpeed; }
    float GetJumpSpeedValue() const { return m_SetjumpSpeed; }
    void SetJumpSpeedValue(float a_fSpeed) { setJumpSpeed(a_fSpeed); }
    float GetGravityValue() const { return m_gravity; }
    void SetGravityValue(float a_fGravity) { m_gravity = a_fGravity; }
    float GetMaxSlopeValue() const { return m_maxSlopeRadians; }
    float GetMaxSlopeCosine() const { return m_maxSlopeCosine; }
    float GetMaxJumpHeightValue() const { return m_maxJumpHeight; }
    void SetMaxJumpHeightValue(float a_fHeight) { m_maxJumpHeight = a_fHeight; }
    float GetAddedMargin() const { return m_addedMargin; }
    float GetVelocityTimeInterval() const { return m_velocityTimeInterval; }
    bool IsJumping() const { return m_wasJumping; }
    // What jump() does off the ground too: the jump speed upwards again.
    void RestartJumpInAir()
    {
        m_verticalVelocity = m_SetjumpSpeed;
        m_wasJumping = true;
        m_jumpAxis = m_up;
    }
};

// The character on Bullet: a pair-caching ghost (kinematic and character
// flags, 18) with a Y capsule, moved by the controller that the dynamics
// world runs as an action. Ghost, capsule and controller live inside the
// object (one allocation, 16-byte aligned). Kind: Other.
//
// The overlapping-pair callback base is kept for callers that install the
// character as a pair callback; the world's own ghost callback already
// keeps the ghost's overlaps, and nothing installs it.
class alignas(16) oCBulletPhysicCharacter : public oIPhysicCharacter, public btOverlappingPairCallback
{
    oMETA_CLASS_DECLARE(oCBulletPhysicCharacter);

public:
    static constexpr std::uint32_t ClassId = 0x0148C28F;
    static constexpr int CharacterFlags =
        btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_CHARACTER_OBJECT;
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Radius 0.5, total height 2, step height 0.2.
    oCBulletPhysicCharacter() : oCBulletPhysicCharacter(0.5f, 2.0f, 0.2f) {}
    // A total height below twice the radius leaves no straight part.
    oCBulletPhysicCharacter(float a_fRadius, float a_fTotalHeight, float a_fStepHeight);
    // Does not leave the dynamics world: the world detaches first.
    ~oCBulletPhysicCharacter() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return ClassId; }
    oSPhysicObjectKind GetKind() const override { return oSPhysicObjectKind::Other; }
    // Ghost with the filter's group and mask, then the controller action.
    void AttachToWorld(oIPhysicWorld* a_pWorld) override;
    // Action, then ghost.
    void DetachFromWorld() override;
    // Wakes the ghost (force = a_bEnabled); it stays in the world either way.
    void SetEnabled(bool a_bEnabled) override;

    float GetFallSpeed() const override { return m_oController.GetFallSpeedValue(); }
    void SetFallSpeed(float a_fSpeed) override
    {
        if (oSPhysicGuard::Value(*this, "a fall speed", a_fSpeed))
            m_oController.SetFallSpeedValue(a_fSpeed);
    }
    float GetMaxJumpHeight() const override { return m_oController.GetMaxJumpHeightValue(); }
    void SetMaxJumpHeight(float a_fHeight) override
    {
        if (oSPhysicGuard::Value(*this, "a jump height", a_fHeight))
            m_oController.SetMaxJumpHeightValue(a_fHeight);
    }
    void SetJumpSpeed(float a_fSpeed) override
    {
        if (oSPhysicGuard::Value(*this, "a jump speed", a_fSpeed))
            m_oController.SetJumpSpeedValue(a_fSpeed);
    }
    float GetGravity() const override { return m_oController.GetGravityValue(); }
    void SetGravity(float a_fGravity) override
    {
        if (oSPhysicGuard::Value(*this, "a gravity", a_fGravity))
            m_oController.SetGravityValue(a_fGravity);
    }
    float GetHalfHeight() const override { return m_fHalfHeight; }
    float GetMaxSlope() const override { return m_oController.GetMaxSlopeValue(); }
    void SetMaxSlope(float a_fRadians) override
    {
        if (oSPhysicGuard::Value(*this, "a slope", a_fRadians))
            m_oController.setMaxSlope(a_fRadians);
    }
    void SetPosition(const oCVec3& a_v3Feet) override;
    void GetPosition(oCVec3& a_rv3Feet) const override;
    void SetRotation(const oCQuaternion& a_qRotation) override;
    void SetTransform(const oCMatrix4& a_m4Transform) override;
    void SetVelocityForTimeInterval(const oCVec3& a_v3Velocity, float a_fSeconds) override;
    void Jump() override;
    bool IsOnGround() const override { return m_oController.onGround(); }

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a_pProxy0, btBroadphaseProxy* a_pProxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* a_pProxy0, btBroadphaseProxy* a_pProxy1,
                                btDispatcher* a_pDispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* /*a_pProxy*/, btDispatcher* /*a_pDispatcher*/) override
    {
    }

    btPairCachingGhostObject& GetGhost() { return m_oGhost; }
    const btPairCachingGhostObject& GetGhost() const { return m_oGhost; }
    const btCapsuleShape& GetCapsule() const { return m_oCapsule; }
    oCBulletKinematicCharacterController& GetController() { return m_oController; }
    const oCBulletKinematicCharacterController& GetController() const { return m_oController; }

    void* operator new(std::size_t a_uSize) { return btAlignedAlloc(a_uSize, 16); }
    void operator delete(void* a_p) { btAlignedFree(a_p); }

private:
    btPairCachingGhostObject m_oGhost;
    btCapsuleShape m_oCapsule;
    oCBulletKinematicCharacterController m_oController;
    btOverlappingPairCallback* m_pChainedCallback = nullptr;
    float m_fHalfHeight;
};
