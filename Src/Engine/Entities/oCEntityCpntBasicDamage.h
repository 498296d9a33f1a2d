#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"

#include <cstdint>
#include <optional>

class oCBasicDamage;
class oCBasicDamageFeedback;

// The settings of one kind of damage (class 0x0FE53DBE, 1.9, "Basic
// Damage", filed under Attack): the hit points a hit removes (a negative
// amount heals), the push it gives (factor x force, its duration and the
// blend of its direction toward the attacker's third axis), three free
// values, the Euler angles (radians) of the orientation a hittable turns
// the attack direction by, and the components started when a hit dealt
// damage or killed. The kind auto-deactivates.
//
// Stored form (no member names), after the base part: m_fDamage; from 4
// m_fEjectionForce; from 3 m_fEjectionFactor and m_fEjectionDuration;
// from 5 m_fEjectionAxisBlend; from 8 m_fHitParam2; from 9 m_fHitParam3
// (older files copy m_fHitParam2); from 8 m_fHitParam1; from 9 the angles;
// from 2 the damage and kill pickers; a 1.6 file holds one more picker,
// read and dropped. Base parts older than 1.6 take the kind's
// auto-deactivate (true), also where a 1.5 base stored the flag.
class oCEntityCpntBasicDamageSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicDamageSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FE53DBE;
    static constexpr std::uint16_t VersionMinor = 9;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntBasicDamageSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    bool GetDefaultAutoDeactivate() const override { return true; }
    bool GetKindFlag() const override { return true; }

    float m_fDamage = 0.0f;
    float m_fEjectionForce = 100.0f;
    float m_fEjectionFactor = 0.0f;
    float m_fEjectionDuration = 0.0f;
    float m_fEjectionAxisBlend = 0.0f;
    float m_fHitParam2 = 10.0f;
    float m_fHitParam3 = 10.0f;
    float m_fHitParam1 = 5.0f;
    oCVec3 m_v3OrientationAngles{0.0f, 0.0f, 0.0f};
    oCEntityCpntPicker m_oActivateOnDamageCpnt;
    oCEntityCpntPicker m_oActivateOnKillCpnt;
};

// The runtime (class 0x0FE53DBD). Attack components name it as their
// damage: they make a damage record (CreateDamage) per hit or per check and
// a feedback record (CreateFeedback) per target, deliver the hit, hand the
// filled feedback to OnHitFeedback and free the records. Each activation
// deals its damage once to its own entity: position the entity's, normal
// (0, 1, 0), identity attacker transform; a hit sent while the entity's
// hits are being delivered is dropped.
class oCEntityCpntBasicDamage : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntBasicDamage);

public:
    static constexpr std::uint32_t ClassId = 0x0FE53DBD;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntBasicDamage(const oCEntityCpntBasicDamageSettings* a_pSettings) : oIEntityCpnt(a_pSettings)
    {
    }

    // New records owned by the caller (freed by the two Destroy calls or
    // by delete).
    virtual oCBasicDamage* CreateDamage() const;
    virtual oCBasicDamageFeedback* CreateFeedback() const;
    virtual void DestroyDamage(oCBasicDamage* a_pDamage) const;
    virtual void DestroyFeedback(oCBasicDamageFeedback* a_pFeedback) const;
    // A hit with feedback that dealt damage starts the damage component,
    // then, when it killed, the kill component. The target is null when it
    // was destroyed while its hit was delivered or told.
    virtual void OnHitFeedback(oCEntity* a_pTarget, const oSEntityHit& a_rHit);

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;

private:
    const oCEntityCpntBasicDamageSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntBasicDamageSettings*>(m_pSettings);
    }

    oIEntityCpnt* m_pOnDamageCpnt = nullptr;
    oIEntityCpnt* m_pOnKillCpnt = nullptr;
};

// One attack's damage record, made by its damage component, for a delivery
// loop whose hit handlers may destroy that component (a target's death
// that despawns the attacker's entity at once). The record stays valid for
// the whole attack; it and the feedback records are freed by the component
// while it lives, by delete once it died. Without a component: no record,
// no feedback.
class oCEntityDamageRecord
{
public:
    explicit oCEntityDamageRecord(oCEntityCpntBasicDamage* a_pCpnt);
    oCEntityDamageRecord(const oCEntityDamageRecord&) = delete;
    oCEntityDamageRecord& operator=(const oCEntityDamageRecord&) = delete;
    ~oCEntityDamageRecord();

    oCBasicDamage* Get() const { return m_pDamage; }
    // The damage component; null once it died (or without one).
    oCEntityCpntBasicDamage* Cpnt() const { return m_oAlive && m_oAlive->IsAlive() ? m_pCpnt : nullptr; }
    // A new feedback record (null once the component died).
    oCBasicDamageFeedback* CreateFeedback() const;
    void DestroyFeedback(oCBasicDamageFeedback* a_pFeedback) const;
    // One hit of a_pAttacker with the record's damage and a new feedback
    // record emitted on a_pTarget; the damage component (when it still
    // lives) is given the filled feedback, which is then freed. The target's
    // handlers may destroy the attacker or the damage component: the caller
    // checks its own guards after. They may destroy the target: the feedback
    // is then given with no target.
    void DeliverHit(oCEntity* a_pTarget, oIEntityCpnt* a_pAttacker, const oCVec3& a_v3Position,
                    const oCVec3& a_v3Normal, const oCMatrix4& a_rm4Attacker) const;

private:
    oCEntityCpntBasicDamage* m_pCpnt;
    std::optional<oCLifeGuard> m_oAlive;
    oCBasicDamage* m_pDamage = nullptr;
};
