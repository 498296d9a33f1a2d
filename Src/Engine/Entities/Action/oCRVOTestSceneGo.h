#pragma once

#include "Engine/Entities/Action/oCRVOSettings.h"
#include "Engine/Entities/Action/oCSteeringDef.h"
#include "Engine/Entities/Perception/oCGlobalPositioningNodeRoot.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// The scene of RVO test agents (oCRVOTestAgentGo): the agents that have it
// among their parents enter its quad tree, solve with its settings and
// move with its agent parameters. It does no per-frame work of its own and
// draws nothing. Destroying it empties its tree first (the agents' nodes
// are left unfiled).
class oCRVOTestSceneGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCRVOTestSceneGo);

public:
    static constexpr std::uint32_t ClassId = 0x0CBBCC3E;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    // "RVO Test Scene", version 1.3: the settings, then the target steering
    // and the agent parameters under "Agent Settings".
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCRVOTestSceneGo();
    oCRVOTestSceneGo(const oCRVOTestSceneGo&) = delete;
    oCRVOTestSceneGo& operator=(const oCRVOTestSceneGo&) = delete;

    // The placed object's part, the settings, the target steering; from
    // minor 1 the radius and the maximum speed, from minor 2 the two
    // thresholds to move, from minor 3 the two thresholds to stop (older
    // files keep the defaults of the later ones).
    bool Serialize(oISerializer& a_rSerializer) override;
    void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, const oSDebugDrawContext& /*a_rOptions*/) override {}

    oCGlobalPositioningNodeRoot& GetGpnRoot() { return m_oGpnRoot; }

private:
    oCGlobalPositioningNodeRoot m_oGpnRoot;

public:
    oCRVOSettings m_oRVOSettings;
    oCSteeringDef m_oTargetSteering;
    float m_fRadius = 1.0f;
    float m_fVelocityMax = 5.0f;
    float m_fMinSteeringToMove = 1.0f;
    float m_fMinSpeedToMove = 1.0f;
    float m_fMaxSteeringToStop = 0.5f;
    float m_fMaxSpeedToStop = 0.1f;
};
