#pragma once

#include "Engine/Entities/Action/oCEntityGpnAttack.h"
#include "Engine/Entities/Action/oCEntityHitList.h"
#include "Engine/Entities/Perception/oIGpnTraverser.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"

#include <cstdint>

// The settings of a zone attack (class 0x0FE008CF, 1.7, "Gpn Zone Attack",
// filed under Attack; files naming the class
// "oCEntityCpntSwipeAttackSettings" are read as this class): the component
// started for every target hit, the one started when the check made at
// activation hit nothing, whether a target is hit once per activation (true)
// or each time it enters the zone, and the target sources in order (owned).
//
// Stored form (no member names), after the base part: (1.3 only: a bool,
// the auto-deactivate flag) the hit picker; from 1.5 the miss picker; from
// 1.7 the hit-once flag; from 1.6 the sources. Files of 1.2 to 1.5 store a
// single source instead: a damage picker then a traverser picker, which
// become one source. Files before 1.2 hold, after the hit picker, an obsolete
// array (its elements' layout is not known: a file whose array is not empty
// is refused), then a source of a damage picker alone (1.0: then a float),
// and end with a flag, a value picker, four floats and two node-component
// locators; all but the damage picker are dropped.
class oCEntityCpntZoneAttackSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntZoneAttackSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FE008CF;
    static constexpr std::uint16_t VersionMinor = 7;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntZoneAttackSettings();
    oCEntityCpntZoneAttackSettings(const oCEntityCpntZoneAttackSettings&) = delete;
    oCEntityCpntZoneAttackSettings& operator=(const oCEntityCpntZoneAttackSettings&) = delete;
    ~oCEntityCpntZoneAttackSettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    // A new source, owned.
    oCEntityGpnAttackSettings* AddGpnAttack();

    oCEntityCpntPicker m_oActivateOnHitCpnt;
    oCEntityCpntPicker m_oActivateOnMissCpnt;
    bool m_bHitOnce = true;
    oCTVector<oCEntityGpnAttackSettings*> m_vpGpnAttacks;

private:
    void SetPickerOwners();
    void DeleteGpnAttacks();
    // The parts of files before 1.2 that are read past.
    bool ReadObsoleteArray(oISerializer& a_rSerializer);
    bool ReadObsoleteTail(oISerializer& a_rSerializer);
};

// The runtime (class 0x0FE008CB). At activation, then every step (order 50)
// unless it deactivates by itself, each source in order (up to the first
// without traverser or damage) traverses; for each node found whose owner is
// a component of an entity not hit yet, the hit is at the node's circle
// facing the traverser's origin (hitPosition, hitDirection published, then
// the hit component started and the hit delivered), the origin transform the
// attacker's; a source that found a node starts its target component. With
// hit-once off, an entity is hit again after a check that did not see it.
// The miss component starts when the activation's check found nothing.
class oCEntityCpntZoneAttack : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntZoneAttack);

public:
    static constexpr std::uint32_t ClassId = 0x0FE008CB;
    static constexpr std::uint32_t HitPositionOutputId = 0x0FF0DBEC;
    static constexpr std::uint32_t HitDirectionOutputId = 0x0FF0DBE9;
    static constexpr std::int32_t StepOrder = 50;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntZoneAttack(const oCEntityCpntZoneAttackSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // With the settings' draw switch or either option: each source's
    // traverser draws its regions in red. (The per-world debug flag of an
    // active zone is not consulted.)
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;
    void OnStepUpdate(const oSTime& a_rTime) override;
    // False when a hit or a started component destroyed this component.
    [[nodiscard]] bool Check(bool a_bAtActivation);
    const oCEntityHitList& GetHitList() const { return m_oHitList; }

    oCEntityCpntOutput m_oHitPositionOutput;
    oCEntityCpntOutput m_oHitDirectionOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntZoneAttackSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntZoneAttackSettings*>(m_pSettings);
    }
    // The targets' hit handlers, the receivers and the components started
    // may destroy this component, the damage component, other targets or
    // their nodes: a dead node is skipped, a dead damage component ends the
    // walk, and false says this component died (the caller returns at once).
    [[nodiscard]] bool HitTargets(const oCGpnNodeArray& a_rvpNodes, oCEntityCpntBasicDamage& a_rDamage,
                                  const oCMatrix4& a_rm4Origin,
                    oCEntityHitList* a_pSeen);

    oIEntityCpnt* m_pOnHit = nullptr;
    oIEntityCpnt* m_pOnMiss = nullptr;
    oCTVector<oCEntityGpnAttack> m_vAttacks;
    oCEntityHitList m_oHitList;
};
