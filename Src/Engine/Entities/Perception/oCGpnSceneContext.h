#pragma once

#include "Kernel/Containers/oCTMap.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Entities/Perception/oCGlobalPositioningNodeRoot.h"
#include "Engine/Scheduling/oCCallScheduleStep.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cstdint>
#include <vector>

class oCColor;
class oIDebugDrawer;

// A declared GPN world: its Id, its name and how many custom flag bits its
// nodes carry (the GPN component sizes its flag pickers by it).
struct oSGpnWorldEntry
{
    std::int32_t m_iGpnId = 0;
    oCString m_sName;
    std::uint32_t m_uCustomFlagBitCount = 0;
};

// The GPN worlds of one game scene, one quad tree per GPN Id, kept in
// ascending Id order; the world table lists the declared ones in creation
// order. Made with world 0 "Default" (no custom flag bits) and the bounds
// (-1000, -1000, 1000, 1000), after the "GPN Quad-tree" debug-draw switch;
// each declared world has a switch "GPN - <name>" whose identifier is its
// GPN Id (a switch of that identifier that already carries a label is
// left alone). Attached, it is the scene's GPN context and rebalances
// every world with non-empty bounds once a frame at scheduler priority
// 10000. Not stored. Main thread only.
//
// Its debug drawing: with "GPN Quad-tree" on, every cell of every world as
// its outline on the ground plane (yellow); for each declared world whose
// switch is on, every node of it as a circle of its radius about the
// vertical (green). What is drawn is gathered first: a drawer may change
// the worlds or end the context.
class oCGpnSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCGpnSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x0FB6D509;
    static constexpr std::int32_t RebalancePriority = 10000;
    static constexpr std::uint32_t QuadTreeDebugFlagId = 0x0FF10A4D;

    oCGpnSceneContext();
    ~oCGpnSceneContext() override;

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }
    void OnAttach(oIGameScene* a_pScene) override;
    void OnDetach(oIGameScene* a_pScene) override;
    // a_pDrawer: an oIDebugDrawer.
    void DebugDraw(void* a_pDrawer, std::uint32_t a_uFlags) override;

    // Declares a world (table entry and debug-draw switch) and finds or
    // makes it; a new world gets the default bounds.
    oCGlobalPositioningNodeRoot* AddWorld(std::int32_t a_iGpnId, const oSStringRef& a_sName,
                                          std::uint32_t a_uCustomFlagBitCount);
    // Null for an Id that has no world.
    oCGlobalPositioningNodeRoot* GetWorld(std::int32_t a_iGpnId) const;
    // Files the node in its world, made on demand (with the default bounds
    // and no table entry).
    void AddNode(std::int32_t a_iGpnId, oSGpnNode* a_pNode);
    // The default bounds, also written into every world's root cell (the
    // nodes are not re-filed; the next rebalance works from the new bounds).
    void SetWorldBounds(float a_fMinX, float a_fMinZ, float a_fMaxX, float a_fMaxZ);
    // The table entry of a declared world, or null.
    const oSGpnWorldEntry* FindWorldEntry(std::int32_t a_iGpnId) const;

    const oCTVector<oSGpnWorldEntry>& GetWorldTable() const { return m_vWorldTable; }
    const oCTMap<std::int32_t, oCGlobalPositioningNodeRoot*>& GetWorlds() const { return m_mWorlds; }
    const oSQuadBox2& GetDefaultBounds() const { return m_oDefaultBounds; }
    const oCCallScheduleStep& GetRebalanceStep() const { return m_oRebalanceStep; }
    bool IsRebalanceScheduled() const { return m_pScheduler != nullptr; }
    // The rebalance pass of every world with non-empty bounds.
    void Rebalance(const oSTime& a_rTime);

private:
    oCGlobalPositioningNodeRoot* FindOrMakeWorld(std::int32_t a_iGpnId);

    oCCallScheduleStep m_oRebalanceStep;
    oSScheduler* m_pScheduler = nullptr;
    oCTMap<std::int32_t, oCGlobalPositioningNodeRoot*> m_mWorlds;
    oSQuadBox2 m_oDefaultBounds{-1000.0f, -1000.0f, 1000.0f, 1000.0f};
    oCTVector<oSGpnWorldEntry> m_vWorldTable;
};

// Registers the debug-draw switch unless one of that identifier already
// carries a label; the label is kept for the life of the process.
void oRegisterGpnDebugDrawFlag(std::uint32_t a_uId, const oSStringRef& a_sLabel);

// Each box as its closed outline on the ground plane (y = 0).
void oDrawQuadOutlines(oIDebugDrawer& a_rDrawer, const std::vector<oSQuadBox2>& a_rvBoxes, const oCColor& a_cColor);
