#pragma once

#include "Engine/Scene/oCBasicQuadTree2.h"
#include "Engine/Scheduling/oCCallScheduleStep.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cstdint>

// The occluder tree of a scene's line of sight: a basic quad tree (depth
// 12, split above 8 segments) of 2D occluder segments.
class oCLineOfSightOccluderNodeTree : public oCBasicQuadTree2
{
};

// The line of sight of one game scene: the occluder tree, its bounds
// (-1000, -1000, 1000, 1000 by default) and, while attached, a step at
// scheduler priority 9900 that rebalances the tree once a frame (segments
// count, traversers never). Attaching registers the "Line Of Sight"
// debug-draw switch when no switch of its identifier exists. Occluders
// register their shapes in the tree and queries attach their traversers to
// it (oCLosRayCastTraverser, oCLosSegmentInRangeTraverser). Not stored.
// Main thread only.
//
// Its debug drawing, with "Line Of Sight" on: every occluder segment of the
// tree as a line on the ground plane (orange), gathered before the first is
// drawn (a drawer may change the tree or end the context).
class oCLosSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCLosSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0xFB6E56A;
    static constexpr std::uint32_t DebugDrawFlagId = 0xFB6E56A;
    static constexpr std::int32_t RebalancePriority = 9900;

    oCLosSceneContext();
    ~oCLosSceneContext() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }
    void OnAttach(oIGameScene* a_pScene) override;
    void OnDetach(oIGameScene* a_pScene) override;
    // a_pDrawer: an oIDebugDrawer.
    void DebugDraw(void* a_pDrawer, std::uint32_t a_uFlags) override;

    // The tree's root bounds and the stored copy.
    void SetBounds(const oSQuadBox2& a_rBounds);
    const oSQuadBox2& GetBounds() const { return m_oBounds; }
    oCLineOfSightOccluderNodeTree& GetTree() { return m_oTree; }
    bool IsRebalanceScheduled() const { return m_pScheduler != nullptr; }
    void Rebalance(const oSTime& a_rTime);

private:
    oCLineOfSightOccluderNodeTree m_oTree;
    oSQuadBox2 m_oBounds{-1000.0f, -1000.0f, 1000.0f, 1000.0f};
    oCCallScheduleStep m_oStep;
    oSScheduler* m_pScheduler = nullptr;
};
