#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Vfx/oIVisualEffect.h"

#include <cstdint>
#include <memory>
#include <vector>

class oCColor;
class oCGameScene;
class oI3dGraphNode;
class oIDebugDrawer;

// The effects one effect use plays together (class 136134221, "Visual
// effect"): an ordered list of owned, named effect settings, stored as the
// settings group stores its list. A pool applied from it holds one runtime
// per setting, in the same order (oCVisualEffectRtPool).
class oCVisualEffectSettings : public oCTRsSettingsGroup<oIVisualEffectSetting>
{
    oMETA_CLASS_DECLARE(oCVisualEffectSettings);

public:
    static constexpr std::uint32_t ClassId = 136134221;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIVisualEffectSetting* Get(std::uint32_t a_uIndex) const
    {
        return static_cast<oIVisualEffectSetting*>(m_vpSettings[a_uIndex]);
    }
    // The index of the first setting named exactly so; -1 when none is.
    std::int32_t FindByName(const oCString& a_rsName) const;

    // One setting: its own record, transform included. Otherwise the
    // settings' boxes, each filled under an identity transform and carried
    // through the transform its setting left, merged (a merged box still all
    // zero is replaced by the next), with an identity transform; no setting
    // gives the empty box.
    void ComputeBounds(const oCMatrix4& a_rm4Transform, oSVfxBounds& a_rBounds) const;
    // Every setting's gizmos in order.
    void DebugDraw(const oCMatrix4& a_rm4Transform, oIDebugDrawer& a_rDrawer, std::uint32_t a_uFlags) const;
};

// The runtimes of a list, owned, in the list's order (apply the list with
// oIRsSettingsGroup::UpdateRuntimePool). Runtimes the pool makes are
// attached to its node and given its scene as they come; every operation
// walks them in order.
//
// Users: construct, set the node and the scene (or attach later), apply the
// list, then SetTarget, Start, SetPaused and Stop as needed; on release
// Stop(true), DetachFromNode, Clear. A runtime may change the pool or
// destroy its owner while a walk calls it: the walk passes over runtimes
// taken out meanwhile, leaves runtimes added meanwhile for the next walk,
// and ends at once when the pool was destroyed.
class oCVisualEffectRtPool : public oCTRsRuntimePool<oIVisualEffect>
{
public:
    oCVisualEffectRtPool() = default;
    // Clear.
    ~oCVisualEffectRtPool() override;

    // Attached to the pool's node and given its scene, when set.
    void OnRuntimeAdded(oIRsRuntime* a_pRuntime) override;
    // Detached when the pool has a node.
    void OnRuntimeRemoved(oIRsRuntime* a_pRuntime) override;

    // Stores the node, then attaches every runtime to it.
    void AttachToNode(oI3dGraphNode* a_pNode);
    // Detaches every runtime, then forgets the node.
    void DetachFromNode();
    void SetScene(oCGameScene* a_pScene);
    void SetContext(oIVisualEffectContext* a_pContext);
    void Start(const oSTime& a_rTime);
    void SetPaused(bool a_bPaused);
    void Stop(bool a_bImmediate);
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor);
    void SetTarget(const oCVec3& a_rTarget);
    // False at the first runtime whose Traverse answers false; true when all
    // answered true (and for an empty pool).
    bool Traverse(oIRsRuntimeTraverser& a_rTraverser);
    // Whether any runtime is alive; false for an empty pool.
    bool IsAlive() const;
    // The first runtime whose settings are named exactly so (same length,
    // byte for byte); null for an empty name or when none is.
    oIVisualEffect* FindByName(const oCString& a_rsName) const;
    // Every runtime reported removed, its settings cleared and destroyed, in
    // order.
    void Clear();

    oIVisualEffect* Get(std::uint32_t a_uIndex) const { return static_cast<oIVisualEffect*>(m_vpRuntimes[a_uIndex]); }
    // Null once the node was deleted (the node is not owned).
    oI3dGraphNode* GetNode() const { return m_oNode.Get(); }
    oCGameScene* GetScene() const { return m_pScene; }

private:
    // A runtime held: its place in the pool ends when it is taken out (or
    // the pool cleared), so that a runtime added later at the address of
    // one destroyed is another entry.
    struct oSHeldRuntime
    {
        explicit oSHeldRuntime(oIRsRuntime* a_pRuntime) : m_pRuntime(a_pRuntime) {}
        oIRsRuntime* m_pRuntime;
        oCLifeAnchor m_oPlace;
    };

    // Calls a_fnVisit for each runtime held when the walk begins and still
    // held (the same addition) when its turn comes; false from the visit
    // ends the walk. Answers whether the pool still lives.
    template<class F>
    [[nodiscard]] bool Walk(F&& a_fnVisit);
    // The record of a runtime held now; null for one not held.
    const oSHeldRuntime* FindHeld(const oIRsRuntime* a_pRuntime) const;

    oCGraphNodeRef m_oNode;
    oCGameScene* m_pScene = nullptr;
    oIVisualEffectContext* m_pContext = nullptr;
    std::vector<std::unique_ptr<oSHeldRuntime>> m_vpHeld;
    oCLifeAnchor m_oLife;
};
