#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Physics/oCPhysicFilter.h"

#include <cstdint>

class oIPhysicWorld;

// The physics world of the entity's scene; null without one.
oIPhysicWorld* oEntityPhysicWorld(const oCEntity* a_pEntity);

// The settings of a collision ray cast (class 0x129E6951, 1.1, "Collision
// Raycast", filed under Physic): the located start and end of the ray, the
// collision filter (custom profile, no flags) and the component activated
// on a hit.
//
// Stored form (no member names), after the base part: the start and end
// locators, the filter, the target picker.
class oCEntityCpntCollisionRaycastSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionRaycastSettings);

public:
    static constexpr std::uint32_t ClassId = 0x129E6951;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntCollisionRaycastSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCEntity3dLocatorSettings m_oStart;
    oCEntity3dLocatorSettings m_oEnd;
    oCPhysicFilter m_oFilter;
    oCEntityCpntPicker m_oTarget;
};

// The runtime (class 0x129E6954). Each cast (every step at order 50 while
// active, or once at activation for an auto-deactivating settings) tests
// the ray from the start's to the end's translation in the scene's physics
// world and publishes the hit position (0x0FD28686; the end without a hit),
// the unit normal (0x0FD28688; start - end without a hit, (0, 0, 1) when
// degenerate) and whether it hit (0x0FD28685), then starts the target on a
// hit. Without a physics world nothing is hit.
class oCEntityCpntCollisionRaycast : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntCollisionRaycast);

public:
    static constexpr std::uint32_t ClassId = 0x129E6954;
    static constexpr std::uint32_t HitOutputId = 0x0FD28685;
    static constexpr std::uint32_t HitPositionOutputId = 0x0FD28686;
    static constexpr std::uint32_t HitNormalOutputId = 0x0FD28688;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntCollisionRaycast(const oCEntityCpntCollisionRaycastSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void CastRay();
    void OnStepUpdate(const oSTime& a_rTime) override;

    oCEntityCpntOutput m_oHitOutput;
    oCEntityCpntOutput m_oHitPositionOutput;
    oCEntityCpntOutput m_oHitNormalOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntCollisionRaycastSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntCollisionRaycastSettings*>(m_pSettings);
    }

    oCEntity3dLocator m_oStart;
    oCEntity3dLocator m_oEnd;
    oIEntityCpnt* m_pTarget = nullptr;
};
