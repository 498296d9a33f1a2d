#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Scene/oCTGraphNodeRef.h"

#include <cstdint>
#include <memory>
#include <vector>

class oCBasic3dGraphNode;
class oCGameObject;
class oCSceneGraph;
class oIDebugDrawer;
class oCScheduledVfx;
class oIScheduledVfxSettings;
class oCScheduledVfxSettings;

// What a spawned instance is placed and started with: a plain record,
// copied as a whole.
struct oCScheduledVfxParam
{
    oMETA_CLASS_DECLARE(oCScheduledVfxParam);

    static constexpr std::uint32_t ClassId = 0x123FAB2E;

    oCVec3 m_v3Position;
    oCVec3 m_v3Target;
    oCQuaternion m_qRotation{0.0f, 0.0f, 0.0f, 1.0f};
    oCVec3 m_v3Scale{1.0f, 1.0f, 1.0f};
    // An object the instance plays on (may be null).
    oCGameObject* m_pAttachment = nullptr;
    // 0 never loops, 1 always loops, 2 loops as the description says.
    std::int32_t m_iStartMode = 2;
};

// The playing instances of one effect description, each on a scene node of
// its own below the pool's parent node. Instances are reused, never freed,
// while the pool lives: a spawn takes the first instance that no longer
// plays and whose runtimes show nothing, else makes a new one. Clear stops
// every instance at once and frees them all.
//
// Handlers: starting an instance (Spawn) and stopping them (Clear) call out
// (end callbacks, the timeline's blocs and event receivers). What they call
// may spawn, clear, or destroy the pool (or its owner):
// - A Clear asked for while the pool calls out is deferred: the pool is
//   cleared once the outermost Spawn or Clear returns (a Spawn whose
//   instance that clear freed answers null).
// - An instance spawned while Clear stops the others is new, never one of
//   those being freed, and is kept.
// - Destroying the pool frees at once what it holds; a Clear under way
//   still frees the instances it took, and a Spawn under way answers null.
// - The parent node may go meanwhile: the instances' nodes go with it and
//   the pool no longer touches them.
class oCScheduledVfxPool
{
    oMETA_CLASS_DECLARE(oCScheduledVfxPool);

public:
    static constexpr std::uint32_t ClassId = 0x310ABA3;

    oCScheduledVfxPool() = default;
    oCScheduledVfxPool(const oCScheduledVfxPool&) = delete;
    oCScheduledVfxPool& operator=(const oCScheduledVfxPool&) = delete;
    // Frees every instance now (nothing is deferred past the pool's end).
    virtual ~oCScheduledVfxPool();
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }

    // Everything the pool spawns from at once: the description the copies
    // are made from, the node new copies' nodes hang below, the object whose
    // level and scene the copies belong to, and the graph they play in
    // (Bind and SetSettings in one; both stay for callers that change one).
    void Init(const oIScheduledVfxSettings* a_pSettings, oCBasic3dGraphNode* a_pParent, oCGameObject* a_pOwner,
              oCSceneGraph* a_pGraph);
    // The object the instances belong to (their scene), the node new
    // instance nodes hang below (null: none) and the graph they play in.
    void Bind(oCGameObject* a_pOwner, oCBasic3dGraphNode* a_pParent, oCSceneGraph* a_pGraph);
    // The description instances are made from (not owned; null: instances
    // have no runtime).
    void SetSettings(const oIScheduledVfxSettings* a_pSettings) { m_pSettings = a_pSettings; }
    // The description new copies play (not owned; null: none). A new copy
    // applies it with the spawn's loop mode and plays its timeline; a reused
    // one keeps what it applied at its creation.
    void SetSchedule(const oCScheduledVfxSettings* a_pSchedule) { m_pSchedule = a_pSchedule; }

    // An instance placed as asked and started; null only when what its
    // start called cleared or destroyed the pool (the instance is gone), or
    // when a handler destroyed the parent or the graph as its node joined.
    [[nodiscard]] oCScheduledVfx* Spawn(const oCScheduledVfxParam& a_rSpawn);
    // Every instance stopped immediately (their end callbacks run), then
    // freed with their nodes. Deferred while the pool calls out (see above).
    void Clear();
    // Stops every copy (StopAllWithTag: those whose tag is a_uTag): its
    // timeline and its effects, at once or letting particles die. The copies
    // stay in the pool for later spawns. Handlers may spawn (a copy spawned
    // meanwhile is not stopped by this call), clear (deferred to the end of
    // the call) or destroy the pool (the walk ends).
    void StopAll(bool a_bImmediate);
    void StopAllWithTag(std::uintptr_t a_uTag, bool a_bImmediate);
    // Every copy's DebugDraw, in pool order. A drawer may spawn (a copy
    // spawned meanwhile waits for the next drawing), clear (deferred to the
    // end of the call) or destroy the pool (the drawing ends).
    void DebugDraw(oIDebugDrawer& a_rDrawer, std::uint32_t a_uFlags);
    // Clear, then the pool forgets its description, parent node, owner and
    // graph (as a new pool).
    void Reset();

    std::uint32_t GetInstanceCount() const { return std::uint32_t(m_vEntries.size()); }
    oCScheduledVfx* GetInstance(std::uint32_t a_uIndex) const { return m_vEntries[a_uIndex].m_pInstance; }

private:
    struct oSEntry
    {
        oCTGraphNodeRef<oCBasic3dGraphNode> m_oNode;
        oCScheduledVfx* m_pInstance = nullptr;
    };
    // Counts a call out; the outermost one runs a deferred Clear.
    struct oSCallOut;
    // The instances, in pool order, for a walk that calls out.
    std::vector<oCScheduledVfx*> Copies() const;
    // a_fnVisit(copy) on each copy of now still in its play, as a call out;
    // false when the pool died meanwhile (nothing of it is touched then).
    template <class F>
    [[nodiscard]] bool WalkCopies(F&& a_fnVisit);
    // Stops and frees the instances now; false when the pool died meanwhile.
    bool ClearNow();
    // StopAll's walk; a_bAll ignores the tag.
    void Stop(bool a_bAll, std::uintptr_t a_uTag, bool a_bImmediate);
    static void Free(std::vector<oSEntry>& a_rvEntries);

    // Not an oCTVector: the node references link themselves to their nodes
    // and must be copied, never moved as bytes. Walked by no call out: Clear
    // takes the entries out first.
    std::vector<oSEntry> m_vEntries;
    std::uint32_t m_uCallDepth = 0;
    bool m_bClearDeferred = false;
    oCGameObject* m_pOwner = nullptr;
    oCTGraphNodeRef<oCBasic3dGraphNode> m_oParent;
    oCSceneGraph* m_pGraph = nullptr;
    const oIScheduledVfxSettings* m_pSettings = nullptr;
    const oCScheduledVfxSettings* m_pSchedule = nullptr;
    oCLifeAnchor m_oLife;
};
