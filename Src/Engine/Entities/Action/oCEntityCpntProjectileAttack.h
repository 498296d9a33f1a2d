#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCEntitySettingsGoPtr.h"

#include <cstdint>

class oCEntityCpntBasicDamage;

// The settings of a projectile launcher (class 0x0FEAA7D3, 1.4, "Projectile
// Attack - Obsolete", hidden from class lists, filed under Attack): the
// entity template spawned, the launch point and default direction (the
// located third axis), the damage handed to the projectile (when named),
// the launch direction (Vec3, used only while linked to an output), whether
// the projectile may hit the launcher (true) and the launch speed (Float
// 10). Files whose base part is older than 1.6 deactivate by themselves.
//
// Stored form (no member names), after the base part: the template's path;
// the locator (before 1.4 a 3D-node locator settings object, converted);
// the old speed (a float, the speed's default in files before 1.3, written
// as the speed's default and otherwise ignored); the damage picker; from
// 1.1 the direction picker; from 1.2 the can-hit-owner flag; from 1.3 the
// speed picker.
class oCEntityCpntProjectileAttackSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntProjectileAttackSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FEAA7D3;
    static constexpr std::uint16_t VersionMinor = 4;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntProjectileAttackSettings();
    oCEntityCpntProjectileAttackSettings(const oCEntityCpntProjectileAttackSettings&) = delete;
    oCEntityCpntProjectileAttackSettings& operator=(const oCEntityCpntProjectileAttackSettings&) = delete;
    ~oCEntityCpntProjectileAttackSettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The template pointer is looked up, and dropped again at ClearOwner.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    // A template not found when the owner was set (made later) is looked up.
    void ResolveOwnerLinks(oCEntitySettings* a_pOwner) override;
    bool GetDefaultAutoDeactivate() const override { return true; }

    oCEntitySettingsGoPtr m_pProjectileTemplate;
    oCEntity3dLocatorSettings m_oLocator;
    oCEntityCpntPicker m_oDamageSettingsCpnt;
    oCEntityCpntValuePicker m_oDirection;
    bool m_bCanHitOwner = true;
    oCEntityCpntValuePicker m_oSpeed;

private:
    void SetPickerOwners();
};

// The runtime (class 0x0FEAA7C7). Each activation fires: an entity of the
// template is spawned in the launcher's scene at the located point, facing
// the launch direction (the direction output when linked, else the located
// third axis; a zero direction falls back to that axis, then to (0, 0, 1)),
// its impulse receivers get direction x speed, and its first projectile
// component gets the damage record and, unless the owner may be hit, the
// launcher's entity to spare. Nothing without a template.
class oCEntityCpntProjectileAttack : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntProjectileAttack);

public:
    static constexpr std::uint32_t ClassId = 0x0FEAA7C7;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntProjectileAttack(const oCEntityCpntProjectileAttackSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    // With the settings' draw switch: a red line from the launch point along
    // direction x speed.
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;
    virtual float GetSpeed() const { return m_oSpeed.GetFloat(); }
    virtual oCEntitySettings* GetProjectileTemplate() const;
    // The spawned entity, or null.
    virtual oCEntity* Fire();
    // The launch point and direction Fire uses.
    void GetLaunch(oCVec3& a_rv3Position, oCVec3& a_rv3Direction) const;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override { Fire(); }

private:
    const oCEntityCpntProjectileAttackSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntProjectileAttackSettings*>(m_pSettings);
    }

    oCEntityCpntBasicDamage* m_pDamage = nullptr;
    oCEntity3dLocator m_oLocator;
    oCEntityCpntValueListener m_oDirection;
    oCEntityCpntValueListener m_oSpeed;
};
