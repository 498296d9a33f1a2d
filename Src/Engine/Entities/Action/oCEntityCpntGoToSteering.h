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

// The settings of a go-to steering (class 0x10185282, 1.2, "Move To
// Steering", filed under Move, sort priority 350): a steering toward a
// target position, along the corners of a navigation-mesh path when a
// path-finding profile is named, in a straight line otherwise.
//
// Stored form (no member names), after the base part: the profile picker
// (optional), the maximum speed (Float 5), the slowing radius, the target
// (Vec3 0), the arrival tolerance; from 1.1 the deactivate-on-arrival
// switch; from 1.2 the use-target switch (true). A member not stored keeps
// its default.
class oCEntityCpntGoToSteeringSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGoToSteeringSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10185282;
    static constexpr std::uint16_t VersionMinor = 2;
    static constexpr std::int32_t SortPriority = 350;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntGoToSteeringSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    oCEntityCpntPicker m_oPathfindingProfilePicker;
    oCEntityCpntValuePicker m_oSpeedPicker;
    float m_fSlowDownDistance = 0.0f;
    oCEntityCpntValuePicker m_oTargetPicker;
    float m_fArrivalTolerance = 0.2f;
    bool m_bDeactivateOnArrival = false;
    bool m_bStraightLineWithoutPath = true;
};

// The runtime (class 0x10185285). While active: each pre-update (1000),
// with a profile, the path from the entity to the target is asked again on
// the profile's mesh (a failed ask lets the profile look again around the
// entity); each step (1000) the desired velocity toward the next corner (or
// the target) at the maximum speed, slowed linearly within the slowing
// radius on the last leg, gives the steering (desired - entity velocity) /
// speed (not divided for a speed below 1e-7) on 0x10184F70, and whether the
// entity lies within the tolerance of the target on 0x10184F71. Arrival
// asks its own deactivation when the settings say so.
class oCEntityCpntGoToSteering : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntGoToSteering);

public:
    static constexpr std::uint32_t ClassId = 0x10185285;
    static constexpr std::uint32_t SteeringOutputId = 0x10184F70;
    static constexpr std::uint32_t ArrivedOutputId = 0x10184F71;
    static constexpr std::int32_t PhasePriority = 1000;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGoToSteering(const oCEntityCpntGoToSteeringSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntGoToSteering() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void OnPreUpdate(const oSTime& a_rTime) override;
    void OnStepUpdate(const oSTime& a_rTime) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    // The next corner of the path (the second point), else the target when
    // the settings use it; false (the entity's position) without either.
    bool GetTarget(oCVec3& a_rv3Target) const;
    const oCVec3& GetSteering() const { return m_v3Steering; }
    bool HasArrived() const { return m_bArrived; }
    const oCDetourRequest& GetRequest() const { return m_oRequest; }
    oCEntityCpntPathfindingProfile* GetProfileCpnt() const { return m_pProfile; }

    oCEntityCpntOutput m_oSteeringOutput;
    oCEntityCpntOutput m_oArrivedOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntGoToSteeringSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntGoToSteeringSettings*>(m_pSettings);
    }
    static void OnNavMeshChanged(void* a_pThis, oCDetourNavMeshByTiles* a_pMesh);
    // False when a receiver destroyed the component.
    [[nodiscard]] bool Publish();

    oCEntityCpntPathfindingProfile* m_pProfile = nullptr;
    oCEntityCpntValueListener m_oSpeed;
    oCEntityCpntValueListener m_oTarget;
    oCDetourRequest m_oRequest;
    bool m_bListening = false;
    oCVec3 m_v3Steering;
    bool m_bArrived = false;
};
