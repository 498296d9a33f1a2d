#pragma once

#include "Engine/Entities/Action/oCEntityHitList.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"

#include <cstdint>

class oCEntityCpntBasicDamage;
class oCEntityCpntCollisionVolume;

// The settings of a collision attack (class 0x10D8D07E, 1.3, "Collision
// Attack", filed under Attack): the component started for every target at
// the moment it is hit, the basic damage dealt and the collision volume
// whose contacts are tested (each the entity's first of its kind when no
// name is given), whether the attack stops for the rest of its activation
// at the first hit a hittable accepted, and the component started when a
// hittable accepted a hit.
//
// Stored form (no member names), after the base part: the contact, damage
// and volume pickers (a 1.0 file then has one bool, the auto-deactivate
// flag); from 1.2 the stop flag; from 1.3 the hit picker.
class oCEntityCpntCollisionAttackSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionAttackSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10D8D07E;
    static constexpr std::uint16_t VersionMinor = 3;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntCollisionAttackSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;

    oCEntityCpntPicker m_oActivateOnContactCpnt;
    oCEntityCpntPicker m_oDamageSettingsCpnt;
    oCEntityCpntPicker m_oCollisionVolumeCpnt;
    bool m_bStopAtFirstHit = false;
    oCEntityCpntPicker m_oActivateOnHitCpnt;

private:
    void SetPickerOwners();
};

// The runtime (class 0x10D8D082). At activation, then every step (order
// 50) unless it deactivates by itself, it refreshes its volume's contacts
// and hits once per activation each entity whose component owns touched
// objects: the average of that owner's contact points and normals is the
// hit's position and normal (published on contactPosition and
// contactNormal before the hit, the entity on hitEntity after it), the
// volume's located transform the attacker's. Nothing without the damage or
// the volume, or while the volume is inactive.
class oCEntityCpntCollisionAttack : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionAttack);

public:
    static constexpr std::uint32_t ClassId = 0x10D8D082;
    static constexpr std::uint32_t ContactPositionOutputId = 0x10D8D49C;
    static constexpr std::uint32_t ContactNormalOutputId = 0x10D8D49D;
    static constexpr std::uint32_t HitEntityOutputId = 0x10D8D49E;
    static constexpr std::int32_t StepOrder = 50;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntCollisionAttack(const oCEntityCpntCollisionAttackSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void OnStepUpdate(const oSTime& a_rTime) override;
    // Hits the targets touched now; false when a handler destroyed this
    // component.
    [[nodiscard]] bool Check();
    const oCEntityHitList& GetHitList() const { return m_oHitList; }
    bool IsDone() const { return m_bDone; }

    oCEntityCpntOutput m_oContactPositionOutput;
    oCEntityCpntOutput m_oContactNormalOutput;
    oCEntityCpntOutput m_oHitEntityOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntCollisionAttackSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntCollisionAttackSettings*>(m_pSettings);
    }

    oIEntityCpnt* m_pOnContact = nullptr;
    oCEntityCpntBasicDamage* m_pDamage = nullptr;
    oCEntityCpntCollisionVolume* m_pVolume = nullptr;
    oIEntityCpnt* m_pOnHit = nullptr;
    oCEntityHitList m_oHitList;
    bool m_bDone = false;
};
