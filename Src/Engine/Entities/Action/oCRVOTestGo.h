#pragma once

#include "Engine/Entities/Action/oCRVOResult.h"
#include "Engine/Entities/Action/oCRVOSettings.h"
#include "Engine/Entities/Perception/oCGlobalPositioningNodeRoot.h"
#include "Engine/Entities/Perception/oSGpnNode.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// A self-contained avoidance test: at game start it scatters moving
// positioning nodes around itself in its own quad tree, and each frame one
// solver, standing where the object stands and facing its forward axis,
// picks the velocity that avoids them. The drawing shows the solver.
//
// The tree and the nodes belong to the object; destroying it empties the
// tree first.
class oCRVOTestGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCRVOTestGo);

public:
    static constexpr std::uint32_t ClassId = 0x0CB8D299;
    static constexpr std::uint16_t VersionMinor = 0;
    // Spawned nodes at most: a stored count above it spawns this many.
    static constexpr std::uint32_t MaxGpnCount = 1000;

    oMETA_CLASS_VIRTUALS()
    // "RVO Test": the spawn counts, radii and speeds, the test speeds and
    // the solver settings.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCRVOTestGo();
    oCRVOTestGo(const oCRVOTestGo&) = delete;
    oCRVOTestGo& operator=(const oCRVOTestGo&) = delete;
    ~oCRVOTestGo() override;

    // The placed object's part, the seven spawn and test values in member
    // order, then the settings. A count above MaxGpnCount reads as it.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Spawns the nodes (random angle and distance, radius, a velocity of the
    // node speed in another random direction, reciprocal) and files them
    // with the object's own node.
    void GameStart() override;
    // The own node and the solver at the object, facing its forward axis;
    // then the grids are reset, the tree rebalanced, every node collected
    // and the solver run.
    void GameUpdate(const oSTime& a_rTime) override;
    // Frees the spawned nodes, takes the own node out.
    void GameStop() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    const oCGlobalPositioningNodeRoot& GetGpnRoot() const { return m_oGpnRoot; }
    const oSGpnNode& GetNode() const { return m_oNode; }
    const oCTVector<oSGpnNode*>& GetSpawnedNodes() const { return m_vpSpawnedNodes; }
    const oCRVOResult& GetResult() const { return m_oResult; }

private:
    void FreeSpawnedNodes();

    oCGlobalPositioningNodeRoot m_oGpnRoot;
    oSGpnNode m_oNode;
    oCTVector<oSGpnNode*> m_vpSpawnedNodes;

public:
    std::uint32_t m_uGpnCount = 0;
    float m_fGpnRadius = 1.0f;
    float m_fGpnSpawnRadius = 10.0f;
    float m_fGpnSpeed = 5.0f;
    float m_fTestMaxSpeed = 5.0f;
    float m_fTestTargetSpeed = 2.5f;
    float m_fTestCurSpeed = 1.0f;
    oCRVOSettings m_oRVOSettings;

private:
    oCRVOResult m_oResult;
};
