#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Entities/oCEntityModifiersHolder.h"

#include <cstdint>

// A new zero vector modifier on the heap, owned by the caller (freed with
// delete).
oCEntityVec3Modifier* oNewEntityVec3Modifier();

// The settings of a dynamic body (class 0x107E298A, "Basic Dynamic", filed
// under Physic). No members or stored form beyond the base part yet.
class oCEntityCpntBasicDynamicSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicDynamicSettings);

public:
    static constexpr std::uint32_t ClassId = 0x107E298A;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
};

// The dynamic body (class 0x107E298D): its forces are modifiers of a
// holder named "Force" when the component spawns, counted down in the step
// phase at 0. Members in their fixed order, all zero or empty when built;
// the meta class builds a default body in place and copies one (the copy
// takes the modifiers' vectors and the listeners; its holder starts
// empty).
//
// A timed impulse is a new zero modifier (oNewEntityVec3Modifier) given
// the impulse and laid on the forces as a temporary modifier; the body
// owns it and frees it once the holder let it go (or when the body goes).
// An impulse without a duration adds to the impulses applied at once.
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

    // A duration above 0 makes a timed impulse; else it is accumulated.
    void AddImpulse(const oCVec3& a_v3Impulse, float a_fDuration);
    std::uint32_t GetTimedImpulseCount() const { return m_vpTimedImpulses.Count(); }

    oCEntityModifiersHolder& GetForces() { return m_oForces; }
    const oCEntityVec3Modifier& GetInstantImpulses() const { return m_oInstantImpulses; }

    // 1. The forces.
    oCEntityModifiersHolder m_oForces;
    // 2.
    oCEntityVec3Modifier m_oGravity;
    oCEntityVec3Modifier m_oFriction;
    // 3, 4.
    oCEntityCpntValueListener m_oForceApplied;
    std::uint32_t m_au32ForceAppliedState[2] = {};
    // 5, 6.
    oCEntityCpntValueListener m_oForceRatio;
    std::uint32_t m_au32ForceRatioState[2] = {};
    // 7. The second accumulates the impulses applied without a duration.
    oCEntityVec3Modifier m_oAppliedForce;
    oCEntityVec3Modifier m_oInstantImpulses;
    // 8.
    bool m_bGrounded = false;
    std::uint32_t m_au32GroundState[2] = {};
    // 9, 10.
    oCEntityCpntValueListener m_oHitPushResist;
    std::uint32_t m_au32HitPushState[2] = {};
    // 11.
    oCEntityCpntOutput m_aOutputs[OutputCount];

protected:
    // The forces named "Force" in the entity's step scheduler.
    void _OnSpawn(oCEntity& a_rEntity) override;

private:
    static void OnForcesChanged(void* a_pThis, oCEntityModifiersHolder& a_rHolder);
    void FreeTimedImpulses(bool a_bAll);

    oCTVector<oCEntityVec3Modifier*> m_vpTimedImpulses;
};
