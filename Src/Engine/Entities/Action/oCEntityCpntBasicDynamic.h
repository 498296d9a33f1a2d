#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Entities/oCEntityModifiersHolder.h"
#include "Engine/Physics/oCPhysicFilter.h"

#include <cstdint>

class oCEntityCpntHittable;

// A new zero vector modifier on the heap, owned by the caller (freed with
// delete).
oCEntityVec3Modifier* oNewEntityVec3Modifier();

// The motion outputs a moving component publishes from its own velocity:
// velocity, direction (the entity's forward axis while still), horizontal
// direction and speed, sent in that order.
struct oSEntityMotionOutputs
{
    static constexpr std::uint32_t VelocityOutputId = 0x13324D47;
    static constexpr std::uint32_t DirectionOutputId = 0x13324D4A;
    static constexpr std::uint32_t HorizontalDirectionOutputId = 0x13324D4D;
    static constexpr std::uint32_t SpeedOutputId = 0x13324D50;

    // The list of one of the four identifiers; null for any other.
    oCEntityCpntOutput* Find(std::uint32_t a_uId);
    // False when a receiver destroyed the outputs (their component): the
    // caller returns at once.
    [[nodiscard]] bool Emit(const oCVec3& a_v3Velocity, const oCEntity* a_pEntity);

    oCEntityCpntOutput m_oVelocity;
    oCEntityCpntOutput m_oDirection;
    oCEntityCpntOutput m_oHorizontalDirection;
    oCEntityCpntOutput m_oSpeed;
};

// The settings of a dynamic body (class 0x107E298A, 1.4, "Basic Dynamic",
// filed under Physic): a point mass under gravity, drag, ground friction and
// an applied force, pushed by hits, whose moves are tested against the
// physics world.
//
// Stored form (no member names), after the base part, each member gated by
// the stored version: weight, gravity, air friction, ground friction,
// bounce (3), minimum and maximum speed (1), test collision and vertical
// ground only (3), the filter, the ground-state and hittable pickers, the
// push resistance (2), the applied force and its ratio (4). A member not
// stored keeps its default.
class oCEntityCpntBasicDynamicSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicDynamicSettings);

public:
    static constexpr std::uint32_t ClassId = 0x107E298A;
    static constexpr std::uint16_t VersionMinor = 4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntBasicDynamicSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    float m_fWeight = 100.0f;
    float m_fGravity = -10.0f;
    float m_fAirFriction = 0.1f;
    float m_fGroundFriction = 0.1f;
    float m_fBounceFactor = 0.0f;
    float m_fMinimumSpeed = 0.01f;
    float m_fMaximumSpeed = 100.0f;
    oCEntityCpntValuePicker m_oForceApplied;
    oCEntityCpntValuePicker m_oForceRatio;
    bool m_bTestCollision = true;
    bool m_bTestVerticalGroundOnly = true;
    oCPhysicFilter m_oColliderFilter;
    oCEntityCpntPicker m_oLinkToGroundState;
    oCEntityCpntPicker m_oHittableCpnt;
    oCEntityCpntValuePicker m_oHitPushResistPicker;
};

// The dynamic body (class 0x107E298D). Its forces are modifiers of a holder
// named "Force" (counted down in the step phase at 0); each step (700) it
// sums them into its velocity, which it lays in the entity's velocity
// holder. While active it takes the entity's impulses and, when its
// settings test collisions, probes every move of the entity in the scene's
// physics world: a hit stops the entity there, bounces the velocity and
// makes it grounded (gravity leaves the forces, the ground-state component
// starts); no hit makes it airborne. Hits of its hittable push it.
//
// A timed push is a new zero modifier (oNewEntityVec3Modifier) laid on the
// forces as a temporary modifier; the body owns it and frees it once the
// holder let it go (or when the body goes). The velocity and the grounded
// flag survive a deactivation.
class oCEntityCpntBasicDynamic : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicDynamic);

public:
    static constexpr std::uint32_t ClassId = 0x107E298D;
    static constexpr std::uint32_t OutputCount = 4;
    oMETA_CLASS_VIRTUALS()

    oCEntityCpntBasicDynamic() = default;
    explicit oCEntityCpntBasicDynamic(const oCEntityCpntBasicDynamicSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    oCEntityCpntBasicDynamic(const oCEntityCpntBasicDynamic& a_rOther);
    ~oCEntityCpntBasicDynamic() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void OnStepUpdate(const oSTime& a_rTime) override;
    // A push of the hit's ejection (nothing for a force of 0).
    virtual void OnHit(const oSEntityHit& a_rHit);
    // Adds the impulse to the velocity (the position is not used).
    void ApplyImpulse(const oCVec3& a_v3Impulse, const oCVec3& a_v3Position);
    // Probes the move (from, to); returns the destination, where the entity
    // now stands.
    oCVec3 OnEntityMove(const oCVec3& a_v3From, const oCVec3& a_v3To);
    void SetGrounded(bool a_bGrounded);

    // A duration above 0 makes a timed force; else the velocity takes it.
    void AddImpulse(const oCVec3& a_v3Impulse, float a_fDuration);
    std::uint32_t GetTimedImpulseCount() const { return m_vpTimedImpulses.Count(); }

    oCEntityModifiersHolder& GetForces() { return m_oForces; }
    const oCEntityVec3Modifier& GetVelocity() const { return m_oVelocity; }

    oCEntityModifiersHolder m_oForces;
    oCEntityVec3Modifier m_oGravity;
    oCEntityVec3Modifier m_oFriction;
    oCEntityCpntValueListener m_oForceApplied;
    std::uint32_t m_au32ForceAppliedState[2] = {};
    oCEntityCpntValueListener m_oForceRatio;
    std::uint32_t m_au32ForceRatioState[2] = {};
    oCEntityVec3Modifier m_oAppliedForce;
    oCEntityVec3Modifier m_oVelocity;
    bool m_bGrounded = false;
    std::uint32_t m_au32GroundState[2] = {};
    oCEntityCpntValueListener m_oHitPushResist;
    std::uint32_t m_au32HitPushState[2] = {};
    oSEntityMotionOutputs m_oOutputs;

protected:
    // The forces named "Force" in the entity's step scheduler.
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntBasicDynamicSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntBasicDynamicSettings*>(m_pSettings);
    }
    static void OnForcesChanged(void* a_pThis, oCEntityModifiersHolder& a_rHolder);
    static void OnImpulse(void* a_pThis, const oCVec3& a_rImpulse, const oCVec3& a_rPosition);
    static void OnMoved(void* a_pThis, const oCVec3& a_rOld, const oCVec3& a_rNew);
    static void OnHittableHit(void* a_pThis, const oSEntityHit& a_rHit);
    void UpdateFriction(float a_fDelta);
    bool EmitMotionOutputs() { return m_oOutputs.Emit(m_oVelocity.m_v3Value, m_pEntity); }
    void FreeTimedImpulses(bool a_bAll);

    oCTVector<oCEntityVec3Modifier*> m_vpTimedImpulses;
    oIEntityCpnt* m_pGroundState = nullptr;
    oCEntityCpntHittable* m_pHittable = nullptr;
    oCEntityCpntHittable* m_pListenedHittable = nullptr;
    oCEntity* m_pListened = nullptr;
    bool m_bMoveListened = false;
    bool m_bProbing = false;
};
