#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Navigation/oCDetourRequest.h"

#include <cstdint>

class oCDetourSceneContext;

// The settings of an attack position computer (class 0x103C338B, "Attack
// Pos Computer", filed under Move): the target's position and radius, the
// switch that keeps an entity already in range where it stands, the band
// of distances from the target's edge that counts as in range with the
// preferred distance in it, and whether the attack position must be
// reachable on the navigation meshes. No stored form beyond the base part
// yet.
class oCEntityCpntAttackPosComputerSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntAttackPosComputerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x103C338B;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntAttackPosComputerSettings();

    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;

    // Vec3 (0, 0, 0), Float 0, Bool false.
    oCEntityCpntValuePicker m_oTargetPosition;
    oCEntityCpntValuePicker m_oTargetRadius;
    oCEntityCpntValuePicker m_oStayWhenInRange;
    float m_fMinDistance = 0.0f;
    float m_fPreferredDistance = 1.0f;
    float m_fMaxDistance = 2.0f;
    // Reachable asks the scene's navigation context for a path.
    bool m_bCheckNavigation = false;
};

// The runtime (class 0x103C338C): at activation and at each step
// (priority 100) it finds where to stand to attack the target. With the
// horizontal offset to the target, its length L and direction u (zero when
// L² is 0.000003 or less) and the distance left t = max(0, L - radius): in
// range when the minimum <= t <= the maximum; the attack position is the
// entity's own position when it stays in range and is, else the target
// less u x (preferred + radius) on x and z, at the target's height;
// reachable, with the navigation check, when the navigation context's path
// query from the entity to the attack position finds a path, whole or
// partial (true without the check or without a navigation context).
// Publishes the attack position
// (0x103C344C), in range (0x103C3450) and reachable (0x10AAF076).
class oCEntityCpntAttackPosComputer : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntAttackPosComputer);

public:
    static constexpr std::uint32_t ClassId = 0x103C338C;
    static constexpr std::uint32_t AttackPositionOutputId = 0x103C344C;
    static constexpr std::uint32_t InRangeOutputId = 0x103C3450;
    static constexpr std::uint32_t ReachableOutputId = 0x10AAF076;
    static constexpr std::int32_t StepPriority = 100;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntAttackPosComputer(const oCEntityCpntAttackPosComputerSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void Compute();

    const oCVec3& GetAttackPosition() const { return m_v3AttackPosition; }
    bool IsInRange() const { return m_bInRange; }
    bool IsReachable() const { return m_bReachable; }
    // The answer of the last path query (NotAvailable before one).
    oEDetourRequestState GetQueryResult() const { return m_eQueryResult; }

    oCEntityCpntOutput m_oAttackPositionOutput;
    oCEntityCpntOutput m_oInRangeOutput;
    oCEntityCpntOutput m_oReachableOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override { _UnregisterStepUpdate(); }
    void OnStepUpdate(const oSTime&) override { Compute(); }

private:
    const oCEntityCpntAttackPosComputerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntAttackPosComputerSettings*>(m_pSettings);
    }
    oCDetourSceneContext* FindNavigationContext() const;

    oCEntityCpntValueListener m_oTargetPosition;
    oCEntityCpntValueListener m_oTargetRadius;
    oCEntityCpntValueListener m_oStayWhenInRange;
    oCVec3 m_v3AttackPosition;
    bool m_bInRange = false;
    bool m_bReachable = true;
    oEDetourRequestState m_eQueryResult = oEDetourRequestState::NotAvailable;
};
