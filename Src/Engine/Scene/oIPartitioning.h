#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"

#include <cstdint>

class oIDebugDrawer;
class oIPartitioningAgent;
class oIPartitioningTraverser;

// A spatial partition of agents: each agent has a box and a layer and can be
// enabled or disabled; traversers report the enabled agents of chosen layers
// overlapping a given agent. One thread at a time.
class oIPartitioning
{
public:
    virtual ~oIPartitioning() = default;
    virtual uint32_t GetAgentCount() const = 0;
    // A new disabled agent of that layer: beside the near agent (in its cell,
    // with its box) when one is given, else unplaced until it gets a box.
    // Null for a layer the partition does not have.
    virtual oIPartitioningAgent* CreateAgent(uint32_t a_uLayer, oIPartitioningAgent* a_pNear) = 0;
    virtual void DestroyAgent(oIPartitioningAgent* a_pAgent) = 0;
    virtual oIPartitioningTraverser* CreateTraverser() = 0;
    virtual void DestroyTraverser(oIPartitioningTraverser* a_pTraverser) = 0;
    // One split-and-merge pass; returns the number of agents in cells.
    virtual uint32_t Rebalance() = 0;
    // The cells and the agents, for debugging.
    virtual void DebugDraw(oIDebugDrawer& a_rDrawer) = 0;
};

class oIPartitioningAgent
{
public:
    virtual ~oIPartitioningAgent() = default;
    virtual void SetBox(const oCBox3& a_rBox) = 0;
    // The axis-aligned box of the local box carried through the transform.
    virtual void SetTransformedBox(const oCBox3& a_rLocal, const oCMatrix4& a_m4Transform) = 0;
    virtual void SetSphere(const oCVec3& a_v3Centre, float a_fRadius) = 0;
    virtual void DebugDraw(oIDebugDrawer& a_rDrawer) = 0;
    virtual void Enable() = 0;
    virtual void Disable() = 0;

    uint32_t m_uUnused = 0;
    uint32_t m_uLayer = 0;
    oCColor m_cDebugColor{1.0f, 1.0f, 1.0f, 1.0f};
};

class oIPartitioningTraverser
{
public:
    using Callback = void (*)(oIPartitioningTraverser& a_rTraverser, oIPartitioningAgent& a_rAgent);

    virtual ~oIPartitioningTraverser() = default;
    // Calls the callback for every enabled agent of the filtered layers,
    // other than the given (placed) agent, whose box overlaps the agent's.
    // The callback may disable or destroy the agent it is handed.
    virtual void TraverseAround(Callback a_pCallback, oIPartitioningAgent* a_pAgent, uint32_t a_uUserValue) = 0;

    // Layers to report, in this order; empty: every layer in index order.
    oCTVector<uint32_t> m_vLayerFilter;
    // For the callback to read.
    uint32_t m_uUserValue = 0;
    Callback m_pCallback = nullptr;
};
