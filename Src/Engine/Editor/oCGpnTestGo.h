#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Entities/Perception/oCGlobalPositioningNodeRoot.h"
#include "Engine/Entities/Perception/oSGpnNode.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"

#include <cstdint>

// The editor's position-network finder test ("Gpn Finder Test"): at game
// start it scatters nodes around itself in a quad tree of its own; each frame
// it runs the around, cone or line query its test type names from where it
// stands, along its forward axis, and the drawing shows the query's shape and
// what it found. The tree and the nodes belong to the object (destroying it
// empties the tree first). Not copyable.
class oCGpnTestGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCGpnTestGo);

public:
    static constexpr std::uint32_t ClassId = 212918515;
    // Spawned nodes at most: a stored count drives an allocation, so a larger
    // one spawns this many (with a warning on the console).
    static constexpr std::uint32_t MaxGpnCount = 1000;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGpnTestGo();
    oCGpnTestGo(const oCGpnTestGo&) = delete;
    oCGpnTestGo& operator=(const oCGpnTestGo&) = delete;
    ~oCGpnTestGo() override;

    // The placed object's part, then count, radius, spawn radius, query
    // type, the ignore-radius switch, the around radii, the cone angle and
    // the line length.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Spawns the nodes: per node a random angle and distance (three digits of
    // the engine's generator each), the node's radius; then one rebalance.
    void GameStart() override;
    // Empties the found nodes, rebalances, runs the query of the test type
    // (3, 4 and any other value: none).
    void GameUpdate(const oSTime& a_rTime) override;
    // Forgets the found nodes and frees the spawned ones.
    void GameStop() override;
    // In red: the query's shape, then a circle per found node.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    const oCGlobalPositioningNodeRoot& GetGpnRoot() const { return m_oGpnRoot; }
    const oCTVector<oSGpnNode*>& GetSpawnedNodes() const { return m_vpSpawnedNodes; }
    const oCGpnNodeArray& GetFoundNodes() const { return m_vpFoundNodes; }

    // 0 "GpnAround", 1 "GpnInCone", 2 "GpnInLine", 3 "GpnInOBox",
    // 4 "GpnGetClosest".
    std::int32_t m_iGpnTestId = 0;
    float m_fGpnRadius = 0.5f;
    std::uint32_t m_uGpnCount = 5;
    float m_fGpnSpawnRadius = 10.0f;
    bool m_bIgnoreGpnRadius = false;
    float m_fAroundRadiusMin = 1.0f;
    float m_fAroundRadiusMax = 5.0f;
    float m_fConeAngle = 1.5707964f;
    float m_fLineLength = 10.0f;

private:
    void FreeSpawnedNodes();

    oCGlobalPositioningNodeRoot m_oGpnRoot;
    oCTVector<oSGpnNode*> m_vpSpawnedNodes;
    oCGpnNodeArray m_vpFoundNodes; // not owned
};
