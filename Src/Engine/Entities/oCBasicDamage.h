#pragma once

#include "Kernel/Math/oCQuaternion.h"

#include <cstdint>

// What a hit is: the hit points it removes (a negative amount heals), the
// push it gives, three free values handed to the target's outputs and the
// orientation that turns the attack direction into the published one.
// Attackers make one per hit or per check; receivers that keep it clone it.
// Class 0x0FE53DC1, never saved.
class oCBasicDamage
{
public:
    static constexpr std::uint32_t ClassId = 0x0FE53DC1;

    oCBasicDamage() = default;
    oCBasicDamage(const oCBasicDamage&) = default;
    oCBasicDamage& operator=(const oCBasicDamage&) = default;
    virtual ~oCBasicDamage() = default;

    virtual std::uint32_t GetClassId() const { return ClassId; }

    // A new record of the same class with every field copied, owned by the
    // caller (freed with delete).
    virtual oCBasicDamage* Clone() const { return new oCBasicDamage(*this); }

    float m_fDamage = 0.0f;
    float m_fEjectionForce = 0.0f;
    float m_fEjectionDuration = 0.1f;
    float m_fEjectionAxisBlend = 0.0f;
    float m_fHitParam1 = 1.0f;
    float m_fHitParam2 = 1.0f;
    float m_fHitParam3 = 1.0f;
    oCQuaternion m_qOrientation;
};
