#pragma once

#include "Engine/Entities/Action/oCEntityHitList.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Physics/oCPhysicFilter.h"

#include <cstdint>

class oCBasicDamage;
class oCEntityCpntBasicDamage;

// The settings of a projectile (class 0x0FEA3B37, 1.2, "Projectile -
// Obsolete", hidden from class lists, filed under Attack): the component
// started on an entity hit, the damage dealt on every hit (when named), the
// gravity (9.8), the damping (1 per second), the time it stays stuck in the
// ground (3 s; 0 or less: it deactivates at once), its flight time (3 s; 0
// or less: no limit), the filters of the rays that find entities and the
// ground, the component started when it sticks, and the offsets along its
// own z axis added to the end (Float -0.1) and the start (Float 0.1) of
// each tested move.
//
// Stored form (no member names), after the base part: the hit and damage
// pickers, gravity, damping, stuck duration, life time, the entity and
// ground filters; from 1.1 the ground picker; from 1.2 the forward and
// backward offset pickers.
class oCEntityCpntProjectileSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntProjectileSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FEA3B37;
    static constexpr std::uint16_t VersionMinor = 2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntProjectileSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;

    oCEntityCpntPicker m_oActivateOnHitCpnt;
    oCEntityCpntPicker m_oDamageSettingsCpnt;
    float m_fGravity = 9.8f;
    float m_fDamping = 1.0f;
    float m_fStuckInGroundDuration = 3.0f;
    float m_fMaxLifeTime = 3.0f;
    oCPhysicFilter m_oChekColliderFilter;
    oCPhysicFilter m_oGroundColliderFilter;
    oCEntityCpntPicker m_oActivateOnHitGroundCpnt;
    oCEntityCpntValuePicker m_oCollisionForwardOffset;
    oCEntityCpntValuePicker m_oCollisionBackwardOffset;

private:
    void SetPickerOwners();
};

// The runtime (class 0x0FEA3B3A). While active it owns its entity's
// velocity (a velocity modifier, impulses added to it): each step (order
// 50) damping and gravity act on it and the entity faces along it; each
// move of the entity is tested by a ray against entities (hit, not
// stopped: the move ends at the hit point) and then against the ground (the
// projectile sticks there). The launcher's damage record, when handed
// over, is dealt on every hit besides the damage component's. The spared
// entity is never hit; it is forgotten when it despawns.
class oCEntityCpntProjectile : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntProjectile);

public:
    static constexpr std::uint32_t ClassId = 0x0FEA3B3A;
    static constexpr std::int32_t StepOrder = 50;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntProjectile(const oCEntityCpntProjectileSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntProjectile() override;

    virtual void DeliverHeldDamage(oCEntity* a_pTarget, const oCVec3& a_v3Position, const oCVec3& a_v3Normal);
    virtual void DeliverDamage(oCEntity* a_pTarget, const oCVec3& a_v3Position, const oCVec3& a_v3Normal);
    // The position a move from a_v3From to a_v3To ends at: the hit point of
    // an entity found on the way, else a_v3To.
    virtual oCVec3 CheckHit(const oCVec3& a_v3From, const oCVec3& a_v3To);
    // The entity's first projectile component, active or not; null for none
    // or a null entity.
    static oCEntityCpntProjectile* FindProjectileCpnt(const oCEntity* a_pEntity);
    // The launcher's record, owned from now on (the previous one goes).
    void SetDamage(oCBasicDamage* a_pDamage);
    void SetIgnoredEntity(oCEntity* a_pEntity);
    oCEntity* GetIgnoredEntity() const { return m_oIgnored.Count() != 0 ? m_oIgnored[0] : nullptr; }
    const oCVec3& GetVelocity() const { return m_oVelocity.m_v3Value; }
    bool IsStuck() const { return m_bStuck; }
    void OnStepUpdate(const oSTime& a_rTime) override;

protected:
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntProjectileSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntProjectileSettings*>(m_pSettings);
    }
    static void OnImpulse(void* a_pThis, const oCVec3& a_rImpulse, const oCVec3& a_rOrigin);
    static void OnMoved(void* a_pThis, const oCVec3& a_rFrom, const oCVec3& a_rTo);
    void Leave();
    // The ray of a move from a_v3From to a_v3To, widened by the offsets.
    void TestedSegment(const oCVec3& a_v3From, const oCVec3& a_v3To, oCVec3& a_rv3A, oCVec3& a_rv3B) const;
    // The entity's rotation with its position.
    oCMatrix4 AttackerTransform() const;

    oCEntityHitList m_oIgnored;
    oCEntityCpntBasicDamage* m_pDamage = nullptr;
    oCBasicDamage* m_pHeldDamage = nullptr;
    oIEntityCpnt* m_pOnHit = nullptr;
    oIEntityCpnt* m_pOnHitGround = nullptr;
    oCEntityVec3Modifier m_oVelocity;
    oCEntityCpntValueListener m_oForward;
    oCEntityCpntValueListener m_oBackward;
    oCEntity* m_pHolder = nullptr;
    float m_fStuckTimer = 0.0f;
    float m_fLifeTime = 0.0f;
    bool m_bStuck = false;
    bool m_bInMove = false;
};
