#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/Navigation/oCDetourRequest.h"

#include <cstdint>

class oCDetourNavMeshByTiles;
class oCEntityCpntPathfindingProfile;

// The settings of an attack position computer (class 0x103C338B, 1.4,
// "Attack Pos Computer", filed under Move, sort priority 0): where an
// attacker should stand, at a preferred distance from the edge of a target
// whose position and radius other components give.
//
// Stored form (no member names), after the base part: a component picker
// nothing reads; from 1.2 the target position (Vec3 0) and radius (Float 0)
// pickers; from 1.4 the stay-when-in-range picker (Bool false); the
// minimum, preferred and maximum distances; from 1.1 the path-finding
// profile picker (optional). A member not stored keeps its default.
class oCEntityCpntAttackPosComputerSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntAttackPosComputerSettings);

public:
    static constexpr std::uint32_t ClassId = 0x103C338B;
    static constexpr std::uint16_t VersionMinor = 4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntAttackPosComputerSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 0; }

    oCEntityCpntPicker m_oLegacyTargetCpnt;
    oCEntityCpntValuePicker m_oTargetPosition;
    oCEntityCpntValuePicker m_oTargetRadius;
    oCEntityCpntValuePicker m_oStayWhenInRange;
    float m_fMinDistance = 0.0f;
    float m_fPreferredDistance = 1.0f;
    float m_fMaxDistance = 2.0f;
    oCEntityCpntPicker m_oPathfindingProfileCpnt;
};

// The runtime (class 0x103C338C). At activation and each step (100) it
// publishes the attack position (0x103C344C: on the horizontal line from
// the target to the entity, the preferred distance beyond the target's
// radius; the entity's own position when it stays in range), whether the
// entity's distance from the target's edge lies in the band (0x103C3450)
// and whether the profile's mesh has a path from the entity to the attack
// position (0x10AAF076; true without a mesh).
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
    ~oCEntityCpntAttackPosComputer() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void OnStepUpdate(const oSTime&) override { (void)Compute(); } // nothing follows
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    // False when a receiver destroyed the component.
    [[nodiscard]] bool Compute();
    // A path from a_v3From to a_v3To on the attached mesh that reaches the
    // end or ends near it; true without a mesh.
    bool IsReachable(const oCVec3& a_v3From, const oCVec3& a_v3To);

    const oCVec3& GetAttackPosition() const { return m_v3AttackPosition; }
    bool IsInRange() const { return m_bInRange; }
    bool IsReachable() const { return m_bReachable; }
    const oCDetourRequest& GetRequest() const { return m_oRequest; }

    oCEntityCpntOutput m_oAttackPositionOutput;
    oCEntityCpntOutput m_oInRangeOutput;
    oCEntityCpntOutput m_oReachableOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntAttackPosComputerSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntAttackPosComputerSettings*>(m_pSettings);
    }
    static void OnNavMeshChanged(void* a_pThis, oCDetourNavMeshByTiles* a_pMesh);
    void StopListening();

    oCEntityCpntValueListener m_oTargetPosition;
    oCEntityCpntValueListener m_oTargetRadius;
    oCEntityCpntValueListener m_oStayWhenInRange;
    oCEntityCpntPathfindingProfile* m_pProfile = nullptr;
    oCDetourRequest m_oRequest;
    bool m_bListening = false;
    oCVec3 m_v3AttackPosition;
    bool m_bInRange = false;
    bool m_bReachable = true;
};
