#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTNodeList.h"

#include <recastnavigation/DetourCrowd.h>

#include <cstdint>

// The parameters DetourCrowd moves an agent with (radius, height, limits of
// acceleration and speed, the ranges of its collision and path-optimisation
// queries, separation weight, update flags, avoidance preset, filter type).
// Reflected ("Detour crowd agent settings", version 0) with the six floats
// the editor sets, each with its reflection constraint; the setters store
// the value as given. Copies are new, unlinked records.
class oCDetourCrowdAgentSettings : public oISerializable, public oCTNodeListNode<oCDetourCrowdAgentSettings, 0>
{
    oMETA_CLASS_DECLARE(oCDetourCrowdAgentSettings);

public:
    static constexpr std::uint32_t ClassId = 0x17B4;
    static constexpr std::uint16_t VersionMinor = 0;
    // DetourCrowd's neighbour search walks every cell of its grid (cells
    // of three times the crowd's largest radius) within this range of each
    // agent at every update: stored ranges are held below this one, and
    // crowds give DetourCrowd no larger one.
    static constexpr float MaxCollisionQueryRange = 100.0f;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Radius 1, height 2, acceleration 8, speed 3.5, collision range 5,
    // optimisation range 30, separation 2, no update flag, preset 3,
    // filter 0, no user data.
    oCDetourCrowdAgentSettings();
    oCDetourCrowdAgentSettings(const oCDetourCrowdAgentSettings& a_rOther);
    oCDetourCrowdAgentSettings& operator=(const oCDetourCrowdAgentSettings& a_rOther);

    float GetAccelerationMax() const { return m_oParams.maxAcceleration; }
    void SetAccelerationMax(float a_f) { m_oParams.maxAcceleration = a_f; }
    float GetSpeedMax() const { return m_oParams.maxSpeed; }
    void SetSpeedMax(float a_f) { m_oParams.maxSpeed = a_f; }
    float GetRadius() const { return m_oParams.radius; }
    void SetRadius(float a_f) { m_oParams.radius = a_f; }
    float GetCollisionQueryRange() const { return m_oParams.collisionQueryRange; }
    void SetCollisionQueryRange(float a_f) { m_oParams.collisionQueryRange = a_f; }
    float GetPathOptimizationRange() const { return m_oParams.pathOptimizationRange; }
    void SetPathOptimizationRange(float a_f) { m_oParams.pathOptimizationRange = a_f; }
    float GetSeparationWeight() const { return m_oParams.separationWeight; }
    void SetSeparationWeight(float a_f) { m_oParams.separationWeight = a_f; }

    const dtCrowdAgentParams& GetParams() const { return m_oParams; }
    dtCrowdAgentParams& GetParams() { return m_oParams; }

    // Radius, height, acceleration, speed, collision range, optimisation
    // range, separation weight (floats), update flags, avoidance preset
    // (bytes); filter type and user data are not stored. A read fails on
    // the first element that fails, on a value that is not finite and on
    // a preset past DetourCrowd's eight (it indexes DetourCrowd's table);
    // the six edited floats are brought into their members' ranges, the
    // collision range also below MaxCollisionQueryRange. A read that fails
    // changes nothing.
    bool Serialize(oISerializer& a_rSerializer) override;

private:
    dtCrowdAgentParams m_oParams;
};
