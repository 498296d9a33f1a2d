#pragma once

#include "Kernel/Memory/oCLifeGuard.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

class CGeometry;
class CNode;
class CSGBranch;
class CSGLeaf;

// What the apply step hands on, on the main thread, one call per queued
// change.
class oIQ1LegacySceneChangeSink
{
public:
    virtual ~oIQ1LegacySceneChangeSink() = default;
    virtual void OnGeometryLoaded(CGeometry* a_pGeometry) = 0;
    virtual void OnAnimatedCloneLoaded(CNode* a_pClone) = 0;
    virtual void OnCloneLoaded(CNode* a_pClone) = 0;
    virtual void OnChildRemoved(CSGBranch* a_pParent, CSGLeaf* a_pChild) = 0;
    virtual void OnChildAdded(CSGBranch* a_pParent, CSGLeaf* a_pChild, std::uint8_t a_uBone) = 0;
    virtual void OnGeometryReleased(CGeometry* a_pGeometry) = 0;
};

// The legacy scene changes that the sector loader thread makes and the main
// thread applies once a frame: model loads of three kinds, links, unlinks
// and geometry releases.
//
// One mutex guards every queue and the batch being applied; it is held only
// to append, search or move entries, never while the sink runs, so the
// loader thread never waits for a whole apply step and never polls. The
// apply step moves what it runs this frame into its batch under the lock;
// a node or geometry destroyed meanwhile (on either thread) is struck from
// the queues and from the batch, so nothing queued reaches the sink after
// its object is gone.
class oCQ1LegacySceneChanges
{
public:
    enum oELoadKind : int
    {
        Geometry = 0,
        AnimatedClone = 1,
        Clone = 2,
        LoadKindCount = 3,
    };
    // Loads run per kind and frame, taken from the end of each queue.
    static constexpr std::size_t LoadsPerFrame = 20;

    // The thread that applies (the constructing thread unless set).
    void SetMainThread(std::thread::id a_Id);
    bool IsMainThread() const { return std::this_thread::get_id() == m_MainThread; }

    // Queued once: a second load of the same object is dropped.
    void QueueLoad(oELoadKind a_eKind, void* a_pObject);
    void QueueAddition(CSGBranch* a_pParent, CSGLeaf* a_pChild, std::uint8_t a_uBone);
    void QueueRemoval(CSGBranch* a_pParent, CSGLeaf* a_pChild);
    void QueueGeometryRelease(CGeometry* a_pGeometry);
    // Drops a still-queued addition of this parent and child (the first
    // from the end); true when one was dropped. An unlink calls this first:
    // a link cancelled before it ran never reaches the engine graph.
    bool CancelAddition(CSGBranch* a_pParent, CSGLeaf* a_pChild);

    // A legacy node (leaf, branch, clone) goes: every queued entry naming it
    // (as child or parent, as a clone load) is dropped.
    void PurgeNode(const void* a_pNode);
    // A legacy geometry goes: its queued load is dropped (its release stays).
    void PurgeGeometryLoad(const CGeometry* a_pGeometry);

    bool HasPending() const;
    std::size_t GetLoadCount(oELoadKind a_eKind) const;
    std::size_t GetAdditionCount() const;

    // Main thread, once a frame: up to LoadsPerFrame loads of each kind (from
    // the end), every removal, then every addition when no load is left
    // queued, then every release; each in its queue's order. What the sink
    // calls may strike entries of the running step (PurgeNode,
    // PurgeGeometryLoad, CancelAddition, Clear, ClearCloneLoads: passed
    // over), queue changes (they wait for the next Apply), apply again (the
    // nested call does nothing) or destroy these changes, also building
    // others in their storage (the step ends at once, nothing of them is
    // touched).
    void Apply(oIQ1LegacySceneChangeSink& a_rSink);
    // Empties every queue.
    void Clear();
    // Empties the clone and animated-clone load queues, in the running apply
    // step too (the legacy level is unloaded). Geometry loads stay: a
    // geometry that goes with the level drops its own (PurgeGeometryLoad),
    // and links of nodes that outlive the level still reach the engine graph.
    void ClearCloneLoads();

private:
    struct oSLink
    {
        CSGBranch* m_pParent;
        CSGLeaf* m_pChild;
        std::uint8_t m_uBone;
    };
    enum class oEStep : std::uint8_t
    {
        Load,
        Removal,
        Addition,
        Release,
    };
    // One change of the batch; a struck entry has a null object.
    struct oSBatchEntry
    {
        oEStep m_eStep;
        int m_iKind;
        void* m_pObject;
        oSLink m_oLink;
    };

    mutable std::mutex m_oMutex;
    std::thread::id m_MainThread = std::this_thread::get_id();
    std::vector<void*> m_avLoads[LoadKindCount];
    std::vector<oSLink> m_vRemovals;
    std::vector<oSLink> m_vAdditions;
    std::vector<CGeometry*> m_vReleases;
    // The changes the running apply step still has to hand on.
    std::vector<oSBatchEntry> m_vBatch;
    std::size_t m_uBatchNext = 0;
    bool m_bApplying = false;
    // Ends with the changes: the apply step learns through it, on the main
    // thread, that the sink destroyed them.
    oCLifeAnchor m_oLife;
};
