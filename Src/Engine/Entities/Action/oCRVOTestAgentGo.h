#pragma once

#include "Engine/Entities/Perception/oSGpnNode.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include "Kernel/Math/oCVec3.h"

#include <cstdint>
#include <memory>

class oCGameScene;
class oCRVOResult;
class oCRVOTestSceneGo;

// One agent of an RVO test scene (oCRVOTestSceneGo, found among the
// agent's synchronisation parents at game start): it heads for its target
// and avoids every other agent of the scene. Its motion state is its own
// (the placed position is where it starts from).
//
// A started agent is in two steps of its game scene's scheduler, shared by
// all agents and run serially in registration order: at priority 10 each
// solves and moves (AvoidanceUpdate), at priority 5 each publishes its
// position and velocity in its node (Publish), so every agent of a frame
// solves against the others' positions of the frame before. Without a test
// scene among its parents a started agent does nothing.
class oCRVOTestAgentGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCRVOTestAgentGo);

public:
    static constexpr std::uint32_t ClassId = 0x0CBBCC3A;
    static constexpr std::uint16_t VersionMinor = 0;
    static constexpr std::int32_t AvoidancePriority = 10;
    static constexpr std::int32_t PublishPriority = 5;

    oMETA_CLASS_VIRTUALS()
    // "RVO Test Agent": the target ("Target").
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCRVOTestAgentGo();
    oCRVOTestAgentGo(const oCRVOTestAgentGo&) = delete;
    oCRVOTestAgentGo& operator=(const oCRVOTestAgentGo&) = delete;
    ~oCRVOTestAgentGo() override;

    // The placed object's part, then the target.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Enters the scene's tree with the scene's radius, makes the solver on
    // the scene's settings and joins both steps.
    void GameStart() override;
    // Leaves both steps, deletes the solver and leaves the tree.
    void GameStop() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // The avoidance step's work: desired velocity toward the target (full
    // speed beyond the target steering's radius, slowing inside it), the
    // solver's choice against the scene's nodes, the acceleration toward it
    // times the steering weight, then velocity and position integrated over
    // the frame; stopped when the horizontal speed is at most the scene's
    // speed to stop.
    void AvoidanceUpdate(const oSTime& a_rTime);
    // The publish step's work: the node's reciprocal flag and velocity
    // (cleared when stopped), its position.
    void Publish(const oSTime& a_rTime);

    oCRVOTestSceneGo* GetTestScene() const { return m_pTestScene; }
    const oSGpnNode& GetNode() const { return m_oNode; }
    const oCRVOResult* GetSolver() const { return m_pSolver.get(); }
    bool IsStopped() const { return m_bStopped; }
    const oCVec3& GetAgentPosition() const { return m_v3AgentPosition; }
    const oCVec3& GetVelocity() const { return m_v3Velocity; }

    oCVec3 m_v3Target;

private:
    void Leave();

    oCRVOTestSceneGo* m_pTestScene = nullptr;
    oSGpnNode m_oNode;
    std::unique_ptr<oCRVOResult> m_pSolver;
    bool m_bStopped = true;
    oCVec3 m_v3AgentPosition;
    oCVec3 m_v3Velocity;
    oCVec3 m_v3IntegratedVelocity;
    oCVec3 m_v3DesiredVelocity;
    oCVec3 m_v3Acceleration;
    oCGameScene* m_pStepScene = nullptr;
};
