#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"

#include <cstdint>

class oCEntityCpntBasicDamage;
class oCEntityCpntGpnTargetComputer;

// The settings of a GPN target attack (class 0x125A3631, 1.0, "Gpn Target
// Attack", filed under Attack): the target computer whose selected targets
// are hit and the basic damage dealt (each the entity's first of its kind
// when no name is given), and the component started for every target hit.
// Files whose base part is older than 1.6 deactivate by themselves.
//
// Stored form (no member names), after the base part: the computer, damage
// and hit pickers.
class oCEntityCpntGpnTargetAttackSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpnTargetAttackSettings);

public:
    static constexpr std::uint32_t ClassId = 0x125A3631;
    static constexpr std::uint16_t VersionMinor = 0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntGpnTargetAttackSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    bool GetDefaultAutoDeactivate() const override { return true; }

    oCEntityCpntPicker m_oGpnTargetComputerCpnt;
    oCEntityCpntPicker m_oDamageSettingsCpnt;
    oCEntityCpntPicker m_oActivateOnHitCpnt;

private:
    void SetPickerOwners();
};

// The runtime (class 0x125A362E). Each activation hits every target the
// computer has selected, best first, without recomputing them: the hit is
// at the target's circle facing the attacker (hitPosition, hitDirection
// published, the hit component started, then the hit delivered), the
// attacker's rotation and position its transform. Nothing without the
// computer or the damage.
class oCEntityCpntGpnTargetAttack : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntGpnTargetAttack);

public:
    static constexpr std::uint32_t ClassId = 0x125A362E;
    static constexpr std::uint32_t HitPositionOutputId = 0x0FF0DBEC;
    static constexpr std::uint32_t HitDirectionOutputId = 0x0FF0DBE9;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGpnTargetAttack(const oCEntityCpntGpnTargetAttackSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void DebugDraw(oIDebugDrawer&, bool, bool) override {}
    void Attack();

    oCEntityCpntOutput m_oHitPositionOutput;
    oCEntityCpntOutput m_oHitDirectionOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override { Attack(); }

private:
    const oCEntityCpntGpnTargetAttackSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntGpnTargetAttackSettings*>(m_pSettings);
    }

    oCEntityCpntGpnTargetComputer* m_pComputer = nullptr;
    oCEntityCpntBasicDamage* m_pDamage = nullptr;
    oIEntityCpnt* m_pOnHit = nullptr;
};
