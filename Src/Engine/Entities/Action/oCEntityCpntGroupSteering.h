#pragma once

#include "Engine/Entities/Action/oCSteeringDef.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

#include <cstdint>

class oCEntityCpntGpn;
class oCEntityCpntGpnTraverser;
struct oSGpnNode;

// The classic steering behaviours a group steering computes, by stored
// value. The first four act on the first neighbour found, the others on
// all of them.
enum class oSEntityGroupSteeringBehaviour : std::int32_t
{
    Flee = 0,
    Seek = 1,
    Arrival = 2,
    ArrivalAtSpeed = 3,
    Evade = 4,
    Separation = 5,
    Cohesion = 6,
    Alignment = 7,
};

// The settings of a group steering (class 0x1045395D, 1.1, "Group
// Steering", filed under Move, sort priority 1000): one behaviour of its
// entity against the nodes a GPN traverser component finds, its own state
// read from its GPN component's node.
//
// Stored form (no member names), after the base part: the traverser and
// GPN pickers (both mandatory: with nothing named, the first of the
// entity's), the behaviour (signed 32-bit; a value outside 0-7 acts as
// "Flee"), the steering definition, then from 1.1 the maximum speed (Float
// 0) and the target velocity (Vec3 0) pickers. A 1.0 file holds a float
// and a vector in their place, read and dropped.
class oCEntityCpntGroupSteeringSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGroupSteeringSettings);

public:
    static constexpr std::uint32_t ClassId = 0x1045395D;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr std::int32_t SortPriority = 1000;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntGroupSteeringSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return SortPriority; }

    // The name the editor shows for a stored value ("Flee" for any value
    // outside 0-7).
    static const char* GetBehaviourName(std::int32_t a_iBehaviour);

    oCEntityCpntPicker m_oTraverserPicker;
    oCEntityCpntPicker m_oGpnPicker;
    std::int32_t m_iBehaviour = 0;
    oCSteeringDef m_oSteeringDef;
    oCEntityCpntValuePicker m_oSpeedPicker;
    oCEntityCpntValuePicker m_oArrivalSpeedPicker;
};

// The runtime (class 0x10453960). Each step (1000) it asks its traverser
// component, when active, for the nodes around and publishes the steering
// force of its behaviour on 0x10453B67: (0, 0, 0) without a neighbour or
// without its GPN component. Deactivation publishes (0, 0, 0).
class oCEntityCpntGroupSteering : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntGroupSteering);

public:
    static constexpr std::uint32_t ClassId = 0x10453960;
    static constexpr std::uint32_t SteeringOutputId = 0x10453B67;
    static constexpr std::int32_t StepPriority = 1000;
    // Squared distances at or below this give no direction.
    static constexpr float DegenerateSquaredLength = 0.000003f;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGroupSteering(const oCEntityCpntGroupSteeringSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }
    ~oCEntityCpntGroupSteering() override;

    // The vector from a_v3From toward a_v3To of length a_fLength; (0, 0,
    // a_fLength) when the two are within the degenerate distance.
    static oCVec3 Steer(const oCVec3& a_v3From, const oCVec3& a_v3To, float a_fLength);
    // The force of a behaviour (a value outside 0-7 acts as "Flee") for the
    // agent's node against the neighbours (at least one), at the maximum
    // speed, with the target velocity of "Arrival At Speed"; weighted and
    // bounded by the definition.
    static oCVec3 ComputeSteering(std::int32_t a_iBehaviour, const oCSteeringDef& a_rDef, const oSGpnNode& a_rAgent,
                                  const oSGpnNode* const* a_ppNeighbours, std::uint32_t a_uCount, float a_fSpeed,
                                  const oCVec3& a_v3TargetVelocity);

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void OnStepUpdate(const oSTime& a_rTime) override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB) override;

    const oCVec3& GetSteering() const { return m_v3Steering; }
    oCEntityCpntGpnTraverser* GetTraverserCpnt() const { return m_pTraverser; }
    oCEntityCpntGpn* GetGpnCpnt() const { return m_pGpn; }

    oCEntityCpntOutput m_oSteeringOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntGroupSteeringSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntGroupSteeringSettings*>(m_pSettings);
    }

    oCEntityCpntGpnTraverser* m_pTraverser = nullptr;
    oCEntityCpntGpn* m_pGpn = nullptr;
    oCEntityCpntValueListener m_oSpeed;
    oCEntityCpntValueListener m_oTargetVelocity;
    oCVec3 m_v3Steering;
};
