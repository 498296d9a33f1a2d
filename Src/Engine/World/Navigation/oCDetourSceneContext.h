#pragma once

#include "Engine/Navigation/oCDetourCrowd.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oCDetourRequest.h"
#include "Engine/Navigation/oIDetourMeshTileTriangleBuilder.h"
#include "Engine/Navigation/oIDetourTileTriangleSource.h"
#include "Engine/Navigation/oIPathFindingWorld.h"
#include "Engine/Navigation/oSDetourAreaMark.h"
#include "Engine/Scheduling/oCCallScheduleStep.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>
#include <memory>

class oCDetourCrowdAgentSettings;
class oCDetourMeshTile;
class oCDetourNavMesh;
class oCRebuildTaskSet;
class oIDebugDrawer;
struct oSCheckReport;
class oSScheduler;
struct oSTaskScheduler;

// A call on a user object when a tiled mesh joins or leaves the world, or
// (with a null mesh) when a rebuild pass ends.
struct oSDetourWorldListener
{
    void* m_pUser = nullptr;
    void (*m_pfnCall)(void* a_pUser, oCDetourNavMeshByTiles* a_pMesh) = nullptr;

    bool operator==(const oSDetourWorldListener& a_rOther) const
    {
        return m_pUser == a_rOther.m_pUser && m_pfnCall == a_rOther.m_pfnCall;
    }
};

// The path-finding world of a scene: its tiled navigation meshes, the tiles
// waiting for a rebuild (each at most once), the rebuild pass in progress
// and the listeners of meshes and rebuild passes. Meshes are walked in list
// order, the latest added first. Address-bound inside its scene context;
// main thread only (only a pass's tile builds run on scheduler workers). The
// world neither owns nor frees meshes and tiles: their game objects do, and
// remove them from the world before they go.
//
// Rebuild passes: StartRebuild gathers the queued tiles' triangles here and
// builds them here (synchronous) or on the task scheduler (asynchronous);
// the results reach the tiles only in PollRebuild, FinishRebuild (which
// wait for the pass by running its chunks on this thread) or never
// (CancelRebuild). At most one pass runs at a time; every change of a
// registered mesh finishes it first.
//
// Reflected (no members; construct and destroy registered, never copied).
class oCDetourWorld : public oIPathFindingWorld, public oIDetourMeshHost, public oIDetourCrowdHost
{
    oMETA_CLASS_DECLARE(oCDetourWorld);

public:
    static constexpr std::uint32_t ClassId = 0x015FA332;
    oMETA_CLASS_VIRTUALS()

    oCDetourWorld();
    oCDetourWorld(const oCDetourWorld&) = delete;
    oCDetourWorld& operator=(const oCDetourWorld&) = delete;
    // Waits for a running pass and drops it untold; meshes lose their world;
    // the crowds still in the list are destroyed.
    ~oCDetourWorld() override;

    // A detached request (NotAvailable) that knows this world.
    oCDetourRequest* CreateRequest() override;
    // Takes the request off its mesh, clears its world and frees it; null
    // is ignored. Only requests this world created may come back.
    void DestroyRequest(oIPathFindingRequest* a_pRequest) override;

    // The single-tile mesh of the scene's first single-mesh object (not
    // owned; null for none): crowds are made on it and their move requests
    // query it.
    oCDetourNavMesh* GetMainNavMesh() const override { return m_pMainNavMesh; }
    void SetMainNavMesh(oCDetourNavMesh* a_pMesh) { m_pMainNavMesh = a_pMesh; }
    // A new crowd of this world, initialised with the settings (kept, not
    // owned: they must outlive the crowd) and appended to the crowd list.
    // Its DetourCrowd queries the main mesh's Detour mesh as it was then:
    // the crowd goes before that mesh goes or is loaded anew.
    oCDetourCrowd* CreateCrowd(const oCDetourCrowdAgentSettings* a_pSettings);
    // Unlinks, clears and frees the crowd; null and crowds of another
    // world are ignored.
    void DestroyCrowd(oCDetourCrowd* a_pCrowd);
    const oCTNodeList<oCDetourCrowd, 0>& GetCrowds() const { return m_lCrowds; }

    // Appends the mesh (refused when null or already in), points it at this
    // world, then tells the mesh-added listeners in registration order.
    void AddNavMeshByTiles(oCDetourNavMeshByTiles* a_pMesh);
    // Finishes a running pass, takes the mesh and its queued tiles out,
    // detaches its requests (each NotAvailable), clears its world, then
    // tells the mesh-removed listeners.
    void RemoveNavMeshByTiles(oCDetourNavMeshByTiles* a_pMesh);
    // The meshes in list order (index 0 is the latest added).
    std::uint32_t GetNavMeshCount() const { return m_vpMeshes.Count(); }
    oCDetourNavMeshByTiles* GetNavMesh(std::uint32_t a_uListIndex) const;

    // Queues the tile unless it is queued already; true when it was added.
    bool QueueTile(oCDetourMeshTile* a_pTile);
    // Queues every tile of every mesh that the box, grown on all three axes
    // by that mesh's walkable radius, touches; answers how many were new.
    std::uint32_t QueueTilesInBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max);
    // The same for the point alone, and only on the meshes whose tiles
    // follow changes (rebuild enabled): the tiles within a mesh's walkable
    // radius of the point are queued to be built again, so a change there
    // reaches every tile whose eroded walkable area it can alter. Answers
    // how many were new.
    std::uint32_t RefreshTilesAt(const oCVec3& a_v3Point);
    const oCTVector<oCDetourMeshTile*>& GetPendingTiles() const { return m_vpPendingTiles; }

    // Nothing without queued tiles. A running pass makes an asynchronous
    // start wait (the tiles stay queued) and is cancelled by a synchronous
    // one. Otherwise a pass over the queued tiles (in queue order) collects
    // their sources with the triangle builder, then is pushed to the task
    // scheduler (asynchronous; run here when the scheduler refuses it) or
    // run here at once and the rebuild listeners are told. The queue is
    // emptied; the results wait for the next poll.
    void StartRebuild(bool a_bAsynchronous);
    // A complete pass is committed and dropped, then the rebuild listeners
    // are told.
    void PollRebuild();
    // --- oIDetourMeshHost ---------------------------------------------------
    // Waits for the running pass (running its chunks here), commits it,
    // drops it and tells the rebuild listeners.
    void FinishRebuild() override;
    // Finishes the running pass, then takes the tile out of the queue.
    void RemovePendingTile(oCDetourMeshTile* a_pTile) override;
    oIDetourMeshTileTriangleBuilder* GetTriangleBuilder() const override { return m_pTriangleBuilder; }
    // As FinishRebuild without the commit: the results are freed and the
    // tiles are not queued again.
    void CancelRebuild();
    bool IsRebuilding() const { return m_pRebuild != nullptr; }

    // The builder that gathers tiles' triangles (not owned; null: the
    // shared null builder).
    void SetTriangleBuilder(oIDetourMeshTileTriangleBuilder* a_pBuilder) { m_pTriangleBuilder = a_pBuilder; }
    static oIDetourMeshTileTriangleBuilder& GetDefaultTriangleBuilder();
    // The scheduler asynchronous passes go to: the long-term one unless set
    // (not owned; it must outlive every pass pushed to it).
    void SetTaskScheduler(oSTaskScheduler* a_pScheduler) { m_pScheduler = a_pScheduler; }
    // Identity raised by 0.2; kept for the tools, read by no operation.
    const oCMatrix4& GetTransform() const { return m_m4Transform; }

    // Every enabled mesh whose walkable radius is at most a_fAgentRadius,
    // appended in list order.
    void CollectNavMeshesForRadius(float a_fAgentRadius, oCTVector<oCDetourNavMeshByTiles*>& a_rvOut) const;
    // Among the enabled meshes whose world bounds overlap the box a_v3Centre
    // +/- a_v3HalfExtents and whose walkable radius is at least
    // a_fAgentRadius, the one with the smallest radius (the first in list
    // order on a tie); null when none.
    oCDetourNavMeshByTiles* FindNavMeshForAgent(float a_fAgentRadius, const oCVec3& a_v3HalfExtents,
                                                const oCVec3& a_v3Centre) const;
    // The first mesh in list order whose world bounds overlap the box
    // a_v3Point +/- a_v3HalfExtents and that has a polygon there gives the
    // nearest point; true when its horizontal distance to the point is at
    // most a_fMaxHorizontal and its height difference at most
    // a_fMaxHeight (0: that mesh's walkable climb). False without a mesh.
    bool IsPointOnNavMesh(const oCVec3& a_v3Point, const oCVec3& a_v3HalfExtents, float a_fMaxHeight,
                          float a_fMaxHorizontal) const;
    // The first mesh in list order whose world bounds overlap the box and
    // that has a polygon there: its reference, area code and nearest point.
    // False (outputs untouched) when none answers.
    bool GetAreaAt(const oCVec3& a_v3Point, const oCVec3& a_v3HalfExtents, std::uint32_t& a_ruRef,
                   oCDetourFlagSet& a_rFlags, oCVec3& a_rv3Nearest) const;
    // Highlights the polygons in the box a_v3Centre +/- a_v3HalfExtents:
    // DrawPolysInBox of every mesh whose world bounds overlap it.
    void DrawPolysInBox(const oCVec3& a_v3Centre, const oCVec3& a_v3HalfExtents, oIDebugDrawer& a_rDrawer) const;
    // True when the tile grid of any mesh holds the tile.
    bool HasTile(const oCDetourMeshTile* a_pTile) const;

    // Area marks, kept in ascending priority: a new mark goes before the
    // first one when its priority is lower, else before the first later
    // mark of an equal or higher priority (so right after the first mark
    // when that one has the same priority). Not owned; a mark is added once.
    void AddAreaMark(oSDetourAreaMark* a_pMark);
    void RemoveAreaMark(oSDetourAreaMark* a_pMark);
    // The marks in list order (index 0 has the lowest priority).
    const oCTVector<oSDetourAreaMark*>& GetAreaMarks() const { return m_vpMarks; }

    // For each mesh in list order that is enabled (or every one when the
    // parameters include disabled meshes), unless the value and mask change
    // nothing: the polygons the box selects get value under mask, and the
    // mesh's requests are invalidated.
    void ApplyFlagsInBox(const oCBox3& a_rBox, const oSDetourFlagApplyParams& a_rParams);
    // The same for a box in the frame a_rTransform places; a mesh whose
    // selection failed is left alone (its requests too).
    void ApplyFlagsInOrientedBox(const oCMatrix4& a_rTransform, const oCBox3& a_rLocalBox,
                                 const oSDetourFlagApplyParams& a_rParams);
    // The polygons the same selections find, summed over the meshes; true
    // when any mesh answered.
    bool CountPolysInBox(const oCBox3& a_rBox, const oSDetourFlagApplyParams& a_rParams, std::uint32_t& a_ruCount) const;
    bool CountPolysInOrientedBox(const oCMatrix4& a_rTransform, const oCBox3& a_rLocalBox,
                                 const oSDetourFlagApplyParams& a_rParams, std::uint32_t& a_ruCount) const;
    // Check pass 0 only: every pair of marks (marks that change nothing
    // left out) whose world boxes, grown by the largest walkable radius plus
    // cell size of the meshes on x and z and the largest cell size on y,
    // overlap gives an error entry naming both (the outer first; its owner
    // as the entry's object).
    virtual void CheckMarkAreas(std::uint32_t a_uPass, oSCheckReport& a_rReport) const;

    // Listener lists: a pair is added once and removed by the same pair. A
    // rebuild listener is called with a null mesh whenever a pass ends. A
    // listener called may remove or add listeners: one removed before its
    // turn is not called, one added (also one removed and added again) is
    // called from the next call on.
    void AddMeshAddedListener(const oSDetourWorldListener& a_rListener) { AddOnce(m_vMeshAdded, a_rListener); }
    void RemoveMeshAddedListener(const oSDetourWorldListener& a_rListener) { m_vMeshAdded.Remove(a_rListener); }
    void AddMeshRemovedListener(const oSDetourWorldListener& a_rListener) { AddOnce(m_vMeshRemoved, a_rListener); }
    void RemoveMeshRemovedListener(const oSDetourWorldListener& a_rListener) { m_vMeshRemoved.Remove(a_rListener); }
    void AddRebuildListener(const oSDetourWorldListener& a_rListener) { AddOnce(m_vRebuilt, a_rListener); }
    void RemoveRebuildListener(const oSDetourWorldListener& a_rListener) { m_vRebuilt.Remove(a_rListener); }

private:
    std::uint32_t QueueTilesNear(const oCVec3& a_v3Min, const oCVec3& a_v3Max, bool a_bRebuildEnabledOnly);
    static void AddOnce(oCTReentrantList<oSDetourWorldListener>& a_rlListeners, const oSDetourWorldListener& a_rListener)
    {
        if (!a_rlListeners.Contains(a_rListener))
            a_rlListeners.Add(a_rListener);
    }
    // A listener may not destroy the world: several callers go on after it.
    static void CallListeners(oCTReentrantList<oSDetourWorldListener>& a_rlListeners, oCDetourNavMeshByTiles* a_pMesh);
    // Runs the pass's chunks here until it is complete, then commits it
    // (when asked), drops it and tells the rebuild listeners (when asked).
    void EndRebuild(bool a_bCommit, bool a_bTell);

    std::unique_ptr<oCRebuildTaskSet> m_pRebuild;
    oIDetourMeshTileTriangleBuilder* m_pTriangleBuilder = nullptr;
    oSTaskScheduler* m_pScheduler = nullptr;
    oCMatrix4 m_m4Transform;
    oCDetourNavMesh* m_pMainNavMesh = nullptr;
    oCTNodeList<oCDetourCrowd, 0> m_lCrowds;

    // Appended at the end: the last element is the head of list order.
    oCTVector<oCDetourNavMeshByTiles*> m_vpMeshes;
    oCTVector<oCDetourMeshTile*> m_vpPendingTiles;
    oCTReentrantList<oSDetourWorldListener> m_vMeshAdded;
    oCTReentrantList<oSDetourWorldListener> m_vMeshRemoved;
    oCTReentrantList<oSDetourWorldListener> m_vRebuilt;
    oCTVector<oSDetourAreaMark*> m_vpMarks;
};

// The navigation context of a scene: its path-finding world and a step at
// -4800 on the scene's main scheduler that runs the world's frame update.
// Attached, it registers the debug-draw switches "Path finding environment"
// and "Path finders" (unless named switches of their identifiers exist).
// Built through its meta class like every context; never copied.
class oCDetourSceneContext : public oIGameSceneContext
{
    oMETA_CLASS_DECLARE(oCDetourSceneContext);

public:
    static constexpr std::uint32_t ClassId = 0x15FA33C;
    static constexpr std::int32_t StepPriority = -4800;
    static constexpr std::uint32_t EnvironmentDrawFlagId = 0x015FA33C;
    static constexpr std::uint32_t PathFindersDrawFlagId = 0x10441E57;

    // Registers nothing; the construct entry is ConstructInPlace.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    oCDetourSceneContext() = default;
    oCDetourSceneContext(const oCDetourSceneContext&) = delete;
    oCDetourSceneContext& operator=(const oCDetourSceneContext&) = delete;
    ~oCDetourSceneContext() override;

    // A context built at a_pMemory exactly as the constructor builds one;
    // nothing for null. Answers a_pMemory.
    static void* ConstructInPlace(void* a_pMemory);

    // The world's check of its area marks.
    void CheckData(std::uint32_t a_uPass, oSCheckReport& a_rReport) override { m_oWorld.CheckMarkAreas(a_uPass, a_rReport); }
    void OnAttach(oIGameScene* a_pScene) override;
    void OnDetach(oIGameScene* a_pScene) override;
    // Both make the next rebuild pass run on the calling thread; stopping
    // also cancels the pass in progress.
    void OnSceneStarting() override { m_bRebuildAsync = false; }
    void OnSceneStopping() override
    {
        m_bRebuildAsync = false;
        m_oWorld.CancelRebuild();
    }

    // What makes the builder a context installs on its world when it
    // attaches to a scene (when the world has no builder of its own): the
    // library of the game-object sources sets it at start-up. Null (the
    // default): the world keeps the shared null builder.
    using oFnMakeTriangleBuilder = std::unique_ptr<oIDetourMeshTileTriangleBuilder> (*)(oIGameScene* a_pScene);
    static void SetTriangleBuilderMaker(oFnMakeTriangleBuilder a_pfnMake);
    static oFnMakeTriangleBuilder GetTriangleBuilderMaker();
    // The builder made at attachment (null when none was made).
    oIDetourMeshTileTriangleBuilder* GetOwnTriangleBuilder() const { return m_pOwnBuilder.get(); }

    // The extra tile sources of the scene (height-map generators join it
    // while their height map is in the scene), newest first. The sources
    // still in it when the context goes are let out.
    oIDetourTileTriangleSource::oCList& GetHeightMapGenerators() { return m_lHmGenerators; }
    const oIDetourTileTriangleSource::oCList& GetHeightMapGenerators() const { return m_lHmGenerators; }

    // A path query between two points of the navigation meshes: the state a
    // path request of the default profile reaches on the narrowest enabled
    // mesh around the start (PathFound or PathFoundNearEndNode when a path,
    // whole or partial, was found); NotAvailable without such a mesh.
    virtual oEDetourRequestState QueryPath(const oCVec3& a_v3From, const oCVec3& a_v3To);

    oCDetourWorld& GetWorld() { return m_oWorld; }
    const oCCallScheduleStep& GetStep() const { return m_oStep; }
    bool IsStepScheduled() const { return m_pStepScheduler != nullptr; }
    bool IsRebuildAsync() const { return m_bRebuildAsync; }

private:
    // The step: commits a finished pass, starts the next (on this thread the
    // first time after attaching or a scene start or stop, on the long-term
    // scheduler after that).
    void FrameUpdate(const oSTime& a_rTime);

    void DropOwnTriangleBuilder();

    oCDetourWorld m_oWorld;
    std::unique_ptr<oIDetourMeshTileTriangleBuilder> m_pOwnBuilder;
    oIDetourTileTriangleSource::oCList m_lHmGenerators;
    bool m_bRebuildAsync = false;
    oCCallScheduleStep m_oStep;
    oSScheduler* m_pStepScheduler = nullptr;
};
