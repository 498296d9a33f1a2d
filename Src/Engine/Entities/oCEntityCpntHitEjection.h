#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

class oCEntityCpntEntitySpawner;

// The settings of a hit ejection (class 0x12215DF6, 1.1, "Hit Ejection
// Computer", filed under Attack): the entities the named spawners spawn
// are pushed along the axis and away from the centre of the located
// transform (its translation and third axis), both pushes fading to 0 at
// the radius and scaled by the factor.
//
// Stored form (no member names), after the base part: the locator; the
// axial force picker (Float 100); from 1.1 the radial force picker (Float
// 100); the radius picker (Float 1); the factor; from 1.1 the spawner
// pickers (a vector). A 1.0 file holds another locator before the locator
// and a Float after the factor, read and dropped.
class oCEntityCpntHitEjectionSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntHitEjectionSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12215DF6;
    static constexpr std::uint16_t VersionMinor = 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntHitEjectionSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    oCEntity3dLocatorSettings m_oLocator;
    oCEntityCpntValuePicker m_oAxialForce;
    oCEntityCpntValuePicker m_oRadialForce;
    oCEntityCpntValuePicker m_oRadius;
    float m_fForceFactor = 1.0f;
    oCTVector<oCEntityCpntPicker> m_voEntitySpawners;
};

// The runtime (class 0x12215DFA). While active, each entity a resolved
// spawner spawns gets, at every impulse receiver, the force
//   A x (1 - min(1, sin(angle) d / R)) x axial x factor
//   + dir x (1 - min(1, d / R)) x radial x factor
// from the centre C (the origin handed on): d the distance from C, dir the
// unit direction from C (the axis A within sqrt(3e-6) of C), angle the one
// between A and dir. A radius not above 1e-7 gives no call at all.
class oCEntityCpntHitEjection : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntHitEjection);

public:
    static constexpr std::uint32_t ClassId = 0x12215DFA;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntHitEjection(const oCEntityCpntHitEjectionSettings* a_pSettings) : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntHitEjection() override;

    // The force for an entity at a_v3Position from the centre and axis of
    // a_rm4Located; false (no force) for a radius not above 1e-7.
    static bool ComputeForce(const oCVec3& a_v3Position, const oCMatrix4& a_rm4Located, float a_fAxial,
                             float a_fRadial, float a_fRadius, float a_fFactor, oCVec3& a_rv3Force);
    // The spawn handler: pushes a_rEntity.
    void Eject(oCEntity& a_rEntity);
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    const oCTVector<oCEntityCpntEntitySpawner*>& GetSpawners() const { return m_vpSpawners; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntHitEjectionSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntHitEjectionSettings*>(m_pSettings);
    }
    static void OnSpawned(void* a_pThis, oCEntity& a_rEntity);
    void LeaveSpawners();

    oCEntity3dLocator m_oLocator;
    oCEntityCpntValueListener m_oAxialForce;
    oCEntityCpntValueListener m_oRadialForce;
    oCEntityCpntValueListener m_oRadius;
    // One entry per picker; null where a picker found nothing.
    oCTVector<oCEntityCpntEntitySpawner*> m_vpSpawners;
    bool m_bListening = false;
};
