/*
 * Keeps a scene's navigation meshes, crowds and area marks, and rebuilds mesh tiles in passes that
 * may run on worker threads. Tiles are queued as pending; StartRebuild collects their triangle
 * sources on the calling thread and hands the pass to a scheduler, and EndRebuild waits for it,
 * commits or discards the results and tells the listeners. The scene context owns one such world
 * and drives it from a step on the scene's main scheduler, polling for a finished pass before
 * starting the next. Because a pass refers to tiles and collected sources, it has to be ended
 * before a mesh, a tile or the triangle builder goes away.
 */
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCRebuildTaskSet.h"
#include "Engine/Navigation/oIDetourMeshTileTriangleBuilder.h"
#include "Engine/Scheduling/oSTaskScheduler.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oIGameScene.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"

#include <new>

oMETA_CLASS_DEFINE_CONCRETE(oCDetourWorld, oCDetourWorld::ClassId, oIPathFindingWorld, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCDetourSceneContext, oCDetourSceneContext::ClassId, oIGameSceneContext,
                            oEMetaRoute::Virtual)

// --- oCDetourWorld ----------------------------------------------------------

oCDetourWorld::oCDetourWorld()
{
    m_m4Transform.At(3, 1) = 0.2f;
}

oCDetourWorld::~oCDetourWorld()
{
    // No worker may still read a mesh or a source record; the listeners
    // (whose owners may be gone with the scene) are not told.
    if (m_pRebuild)
        EndRebuild(false, false);
    // Meshes are not deleted here. The back pointer is cleared only where it still names this
    // world, so a mesh that has since been given another host keeps it.
    for (oCDetourNavMeshByTiles* pMesh : m_vpMeshes)
        if (pMesh->GetHost() == this)
            pMesh->SetHost(nullptr);
    // DestroyCrowd unlinks the crowd it is given, so the list shrinks with each turn and the loop
    // ends.
    while (!m_lCrowds.IsEmpty())
        DestroyCrowd(m_lCrowds.GetFirst());
}

// The world owns the crowd: it lives until DestroyCrowd or the world's destructor, and is linked
// only after Init has run.
oCDetourCrowd* oCDetourWorld::CreateCrowd(const oCDetourCrowdAgentSettings* a_pSettings)
{
    oCDetourCrowd* pCrowd = new oCDetourCrowd(this);
    pCrowd->Init(a_pSettings);
    oPushListNodeBack(m_lCrowds, pCrowd);
    return pCrowd;
}

void oCDetourWorld::DestroyCrowd(oCDetourCrowd* a_pCrowd)
{
    // A crowd linked in another world's list is left alone, as is null.
    if (!a_pCrowd || a_pCrowd->GetList() != &m_lCrowds)
        return;
    oUnlinkListNode(m_lCrowds, a_pCrowd);
    a_pCrowd->Clear();
    delete a_pCrowd;
}

// Shared by the mesh-added, mesh-removed and rebuilt lists; the rebuilt calls pass a null mesh, so
// those listeners must not expect one.
void oCDetourWorld::CallListeners(oCTReentrantList<oSDetourWorldListener>& a_rlListeners,
                                  oCDetourNavMeshByTiles* a_pMesh)
{
    // A listener may remove itself (or another) or add one while it is told
    // (see the header); the list lives as long as the world.
    (void)a_rlListeners.ForEach([a_pMesh](const oSDetourWorldListener& a_rListener) {
        // Called through a local copy, so the function and its user pointer stay valid even if the
        // call removes this very entry.
        const oSDetourWorldListener oListener = a_rListener;
        if (oListener.m_pfnCall)
            oListener.m_pfnCall(oListener.m_pUser, a_pMesh);
    });
}

// The world keeps no record of the request, so its destructor does not free it; the caller gives
// it back through DestroyRequest.
oCDetourRequest* oCDetourWorld::CreateRequest()
{
    oCDetourRequest* pRequest = new oCDetourRequest();
    pRequest->SetWorld(this);
    return pRequest;
}

void oCDetourWorld::DestroyRequest(oIPathFindingRequest* a_pRequest)
{
    // The cast is unchecked: the request must really be an oCDetourRequest, as those from
    // CreateRequest are.
    oCDetourRequest* pRequest = static_cast<oCDetourRequest*>(a_pRequest);
    if (!pRequest)
        return;
    // A request freed while its mesh still lists it would leave the mesh a
    // dangling pointer: it leaves first, whatever its caller did.
    pRequest->Detach();
    pRequest->SetWorld(nullptr);
    delete pRequest;
}

// Null and meshes already held are ignored, so listeners hear of a mesh once per addition. The
// host is set before they are called and they can already use it.
void oCDetourWorld::AddNavMeshByTiles(oCDetourNavMeshByTiles* a_pMesh)
{
    if (!a_pMesh || m_vpMeshes.Find(a_pMesh))
        return;
    m_vpMeshes.Add(a_pMesh);
    a_pMesh->SetHost(this);
    CallListeners(m_vMeshAdded, a_pMesh);
}

void oCDetourWorld::RemoveNavMeshByTiles(oCDetourNavMeshByTiles* a_pMesh)
{
    if (!a_pMesh || !m_vpMeshes.Find(a_pMesh))
        return;
    // The running pass may hold tiles of this mesh, so it is waited for and committed while the
    // mesh is still in the list. This can block, and it also commits the other meshes' tiles of
    // that pass.
    FinishRebuild();
    m_vpMeshes.Remove(a_pMesh);
    // The pending list holds bare tile pointers, so those of the leaving mesh must go too. Walking
    // backwards keeps the indices still to be visited valid after RemoveAt.
    for (std::uint32_t i = m_vpPendingTiles.Count(); i-- > 0;)
        if (m_vpPendingTiles[i]->GetOwner() == a_pMesh)
            m_vpPendingTiles.RemoveAt(i);
    a_pMesh->DetachRequests();
    a_pMesh->SetHost(nullptr);
    // Told last: a listener finds the mesh out of the list, without requests and without a host.
    CallListeners(m_vMeshRemoved, a_pMesh);
}

// List indices run from the newest mesh to the oldest: with three meshes, index 0 gives element 2
// and index 2 gives element 0. Past the end the answer is null. The walks built on this therefore
// prefer the mesh added last.
oCDetourNavMeshByTiles* oCDetourWorld::GetNavMesh(std::uint32_t a_uListIndex) const
{
    return a_uListIndex < m_vpMeshes.Count() ? m_vpMeshes[m_vpMeshes.Count() - 1 - a_uListIndex] : nullptr;
}

bool oCDetourWorld::QueueTile(oCDetourMeshTile* a_pTile)
{
    // Only the pending list is searched. A tile whose build is already running can be queued
    // again, and is then built once more in a later pass.
    if (!a_pTile || m_vpPendingTiles.Find(a_pTile))
        return false;
    m_vpPendingTiles.Add(a_pTile);
    return true;
}

oIDetourMeshTileTriangleBuilder& oCDetourWorld::GetDefaultTriangleBuilder()
{
    return oCNullDetourMeshTileTriangleBuilder::GetShared();
}

// Starts a pass over the pending tiles, or does nothing when there are none. At most one pass is
// open at a time, held by m_pRebuild until EndRebuild takes it.
void oCDetourWorld::StartRebuild(bool a_bAsynchronous)
{
    if (m_vpPendingTiles.Count() == 0)
        return;
    if (m_pRebuild)
    {
        // The pending tiles stay queued, and a later call picks them up once the running pass has
        // ended.
        if (a_bAsynchronous)
            return;
        // A synchronous start does not wait its turn: the open pass is ended without a commit to
        // make room.
        CancelRebuild();
    }
    oIDetourMeshTileTriangleBuilder* pBuilder = m_pTriangleBuilder ? m_pTriangleBuilder : &GetDefaultTriangleBuilder();
    m_pRebuild = std::make_unique<oCRebuildTaskSet>(m_vpPendingTiles);
    for (std::uint32_t i = 0; i < m_pRebuild->GetTileCount(); ++i)
    {
        // Sources are gathered here, before any worker sees the pass, so the builder runs on the
        // calling thread only. A tile without an owner gets no sources but keeps its index in the
        // pass.
        oCDetourMeshTile* pTile = m_pRebuild->GetTile(i);
        if (oCDetourNavMeshByTiles* pMesh = pTile->GetOwner())
            pBuilder->CollectTileSources(oSDetourTileBuildInput::For(*pMesh, *pTile), m_pRebuild->GetSources(i));
    }
    // Cleared before the pass runs, so tiles queued from here on belong to the next one.
    m_vpPendingTiles.Clear();
    oSTaskScheduler& rScheduler = m_pScheduler ? *m_pScheduler : oGetLongTermTaskScheduler();
    if (a_bAsynchronous && rScheduler.PushTaskSet(m_pRebuild.get()))
        return;
    // Reached for a synchronous start and also when the scheduler refuses the set: all tiles are
    // then built on the calling thread. The results stay in m_pRebuild until EndRebuild commits or
    // discards them.
    m_pRebuild->Execute(0, m_pRebuild->m_uCount, 0);
    if (!a_bAsynchronous)
        CallListeners(m_vRebuilt, nullptr);
}

// Never waits: a pass still running is left for a later poll.
void oCDetourWorld::PollRebuild()
{
    if (m_pRebuild && m_pRebuild->IsComplete())
        EndRebuild(true, true);
}

// Blocks until the open pass is done and commits it; with no pass open it returns at once.
void oCDetourWorld::FinishRebuild()
{
    if (m_pRebuild)
        EndRebuild(true, true);
}

// Does not interrupt the workers: the pass is still waited for, then its results are freed without
// a commit. The rebuilt listeners are called all the same.
void oCDetourWorld::CancelRebuild()
{
    if (m_pRebuild)
        EndRebuild(false, true);
}

// Needs an open pass, since m_pRebuild is dereferenced unchecked; the callers test it first.
void oCDetourWorld::EndRebuild(bool a_bCommit, bool a_bTell)
{
    // The scheduler is chosen as in StartRebuild. It must still be the one the pass was pushed to,
    // so m_pScheduler should not change while a pass is open.
    if (!m_pRebuild->IsComplete())
        (m_pScheduler ? *m_pScheduler : oGetLongTermTaskScheduler()).WaitTaskSet(m_pRebuild.get());
    // Taken out first: a tile's commit may reach FinishRebuild again.
    std::unique_ptr<oCRebuildTaskSet> pPass = std::move(m_pRebuild);
    if (a_bCommit)
        pPass->Commit();
    pPass->FreeResults();
    pPass.reset();
    // The pass is gone by now, so a listener that starts a rebuild finds none open.
    if (a_bTell)
        CallListeners(m_vRebuilt, nullptr);
}

void oCDetourWorld::RemovePendingTile(oCDetourMeshTile* a_pTile)
{
    // The tile may be in the running pass rather than in the pending list, so that pass is
    // finished first; afterwards neither refers to the tile.
    FinishRebuild();
    m_vpPendingTiles.Remove(a_pTile);
}

namespace
{
// Boxes that merely touch count as overlapping: one ending at X = 2 meets one starting at X = 2,
// provided Y and Z meet as well. This also lets a box of zero size, such as a single point, match.
bool DetourWorldOverlap(const oCVec3& a_v3MinA, const oCVec3& a_v3MaxA, const oCBox3& a_rB)
{
    return a_v3MinA.m_fX <= a_rB.m_v3Max.m_fX && a_v3MaxA.m_fX >= a_rB.m_v3Min.m_fX &&
           a_v3MinA.m_fY <= a_rB.m_v3Max.m_fY && a_v3MaxA.m_fY >= a_rB.m_v3Min.m_fY &&
           a_v3MinA.m_fZ <= a_rB.m_v3Max.m_fZ && a_v3MaxA.m_fZ >= a_rB.m_v3Min.m_fZ;
}
} // namespace

// Also queues tiles of meshes whose m_bRebuildEnabled is off, unlike RefreshTilesAt.
std::uint32_t oCDetourWorld::QueueTilesInBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max)
{
    return QueueTilesNear(a_v3Min, a_v3Max, false);
}

std::uint32_t oCDetourWorld::RefreshTilesAt(const oCVec3& a_v3Point)
{
    return QueueTilesNear(a_v3Point, a_v3Point, true);
}

// Answers how many tiles were newly queued; those already pending are not counted.
std::uint32_t oCDetourWorld::QueueTilesNear(const oCVec3& a_v3Min, const oCVec3& a_v3Max, bool a_bRebuildEnabledOnly)
{
    std::uint32_t uAdded = 0;
    for (std::uint32_t uList = 0; uList < m_vpMeshes.Count(); ++uList)
    {
        oCDetourNavMeshByTiles* pMesh = GetNavMesh(uList);
        if (a_bRebuildEnabledOnly && !pMesh->m_bRebuildEnabled)
            continue;
        // A change can affect walkable ground up to the agent's radius away, so the box grows by
        // it on all axes. With a radius of 0.5, a box from X = 10 to 12 becomes 9.5 to 12.5 and
        // reaches a tile ending at 9.6.
        const float fGrow = pMesh->GetConfig().GetWalkableRadius();
        const oCVec3 v3Grow(fGrow, fGrow, fGrow);
        const oCVec3 v3Min = a_v3Min - v3Grow;
        const oCVec3 v3Max = a_v3Max + v3Grow;
        if (!DetourWorldOverlap(v3Min, v3Max, pMesh->GetWorldBounds()))
            continue;
        for (oCDetourMeshTile* pTile : pMesh->GetTiles())
            if (pTile && DetourWorldOverlap(v3Min, v3Max, pTile->Bounds(*pMesh)) && QueueTile(pTile))
                ++uAdded;
    }
    return uAdded;
}

// Appends to the output without clearing it. A mesh qualifies when its radius is at most the
// agent's, the reverse of the test in FindNavMeshForAgent.
void oCDetourWorld::CollectNavMeshesForRadius(float a_fAgentRadius,
                                              oCTVector<oCDetourNavMeshByTiles*>& a_rvOut) const
{
    for (std::uint32_t uList = 0; uList < m_vpMeshes.Count(); ++uList)
    {
        oCDetourNavMeshByTiles* pMesh = GetNavMesh(uList);
        if (pMesh->m_bEnabled && pMesh->GetConfig().GetWalkableRadius() <= a_fAgentRadius)
            a_rvOut.Add(pMesh);
    }
}

oCDetourNavMeshByTiles* oCDetourWorld::FindNavMeshForAgent(float a_fAgentRadius, const oCVec3& a_v3HalfExtents,
                                                           const oCVec3& a_v3Centre) const
{
    oCDetourNavMeshByTiles* pBest = nullptr;
    const oCVec3 v3Min = a_v3Centre - a_v3HalfExtents;
    const oCVec3 v3Max = a_v3Centre + a_v3HalfExtents;
    for (std::uint32_t uList = 0; uList < m_vpMeshes.Count(); ++uList)
    {
        oCDetourNavMeshByTiles* pMesh = GetNavMesh(uList);
        const float fRadius = pMesh->GetConfig().GetWalkableRadius();
        if (!pMesh->m_bEnabled || fRadius < a_fAgentRadius || !DetourWorldOverlap(v3Min, v3Max, pMesh->GetWorldBounds()))
            continue;
        // The strict comparison leaves the newest mesh in place when radii are equal.
        if (!pBest || fRadius < pBest->GetConfig().GetWalkableRadius())
            pBest = pMesh;
    }
    return pBest;
}

// The newest mesh that finds a polygon near the point decides alone: if its polygon is too far
// away the answer is false, and older meshes are not asked.
bool oCDetourWorld::IsPointOnNavMesh(const oCVec3& a_v3Point, const oCVec3& a_v3HalfExtents, float a_fMaxHeight,
                                     float a_fMaxHorizontal) const
{
    const oCVec3 v3Min = a_v3Point - a_v3HalfExtents;
    const oCVec3 v3Max = a_v3Point + a_v3HalfExtents;
    for (std::uint32_t uList = 0; uList < m_vpMeshes.Count(); ++uList)
    {
        const oCDetourNavMeshByTiles* pMesh = GetNavMesh(uList);
        std::uint32_t uRef = 0;
        oCVec3 v3Nearest;
        if (!DetourWorldOverlap(v3Min, v3Max, pMesh->GetWorldBounds()) ||
            !pMesh->FindNearestPoly(a_v3Point, a_v3HalfExtents, uRef, &v3Nearest) || uRef == 0)
            continue;
        // A height limit of exactly 0 stands for the mesh's own walkable climb, so it cannot be
        // used to demand an exact height.
        const float fMaxHeight = a_fMaxHeight == 0.0f ? pMesh->GetConfig().GetWalkableClimb() : a_fMaxHeight;
        const float fDx = v3Nearest.m_fX - a_v3Point.m_fX;
        const float fDz = v3Nearest.m_fZ - a_v3Point.m_fZ;
        const float fDy = v3Nearest.m_fY - a_v3Point.m_fY;
        // Horizontal distance is compared squared: offsets of 3 and 4 give 25, which a limit of 5
        // just allows. The sign test is needed because squaring would turn a negative limit into a
        // valid one.
        return fDx * fDx + fDz * fDz <= a_fMaxHorizontal * a_fMaxHorizontal && a_fMaxHorizontal >= 0.0f &&
               (fDy < 0.0f ? -fDy : fDy) <= fMaxHeight;
    }
    return false;
}

void oCDetourWorld::DrawPolysInBox(const oCVec3& a_v3Centre, const oCVec3& a_v3HalfExtents,
                                   oIDebugDrawer& a_rDrawer) const
{
    const oCVec3 v3Min = a_v3Centre - a_v3HalfExtents;
    const oCVec3 v3Max = a_v3Centre + a_v3HalfExtents;
    for (std::uint32_t uList = 0; uList < m_vpMeshes.Count(); ++uList)
    {
        const oCDetourNavMeshByTiles* pMesh = GetNavMesh(uList);
        if (DetourWorldOverlap(v3Min, v3Max, pMesh->GetWorldBounds()))
            pMesh->DrawPolysInBox(oCBox3(v3Min, v3Max), a_rDrawer);
    }
}

// The outputs are written only on success. A mesh that finds a polygon but cannot give its area is
// passed over and the next one is tried, with locals keeping its partial answer from the caller.
bool oCDetourWorld::GetAreaAt(const oCVec3& a_v3Point, const oCVec3& a_v3HalfExtents, std::uint32_t& a_ruRef,
                              oCDetourFlagSet& a_rFlags, oCVec3& a_rv3Nearest) const
{
    const oCVec3 v3Min = a_v3Point - a_v3HalfExtents;
    const oCVec3 v3Max = a_v3Point + a_v3HalfExtents;
    for (std::uint32_t uList = 0; uList < m_vpMeshes.Count(); ++uList)
    {
        const oCDetourNavMeshByTiles* pMesh = GetNavMesh(uList);
        std::uint32_t uRef = 0;
        oCVec3 v3Nearest;
        oCDetourFlagSet oFlags;
        if (!DetourWorldOverlap(v3Min, v3Max, pMesh->GetWorldBounds()) ||
            !pMesh->FindNearestPoly(a_v3Point, a_v3HalfExtents, uRef, &v3Nearest) || uRef == 0 ||
            !pMesh->GetPolyArea(uRef, oFlags))
            continue;
        a_ruRef = uRef;
        a_rFlags = oFlags;
        a_rv3Nearest = v3Nearest;
        return true;
    }
    return false;
}

bool oCDetourWorld::HasTile(const oCDetourMeshTile* a_pTile) const
{
    for (const oCDetourNavMeshByTiles* pMesh : m_vpMeshes)
        if (pMesh->HoldsTile(a_pTile))
            return true;
    return false;
}

// Keeps the marks in ascending priority. The world stores the bare pointer, so a mark must be
// removed before it is destroyed.
void oCDetourWorld::AddAreaMark(oSDetourAreaMark* a_pMark)
{
    if (!a_pMark || m_vpMarks.Find(a_pMark))
        return;
    std::uint32_t uAt = 0;
    if (m_vpMarks.Count() > 0 && a_pMark->m_iPriority >= m_vpMarks[0]->m_iPriority)
    {
        // The first mark is already known not to rank higher, so the search starts at 1 and stops
        // at the first priority not below the new one. Adding 3 to 1, 3, 7 inserts at index 1,
        // ahead of the old 3; adding 0 skips this block and goes to the front.
        uAt = 1;
        while (uAt < m_vpMarks.Count() && m_vpMarks[uAt]->m_iPriority < a_pMark->m_iPriority)
            ++uAt;
    }
    m_vpMarks.Insert(uAt, a_pMark);
}

void oCDetourWorld::RemoveAreaMark(oSDetourAreaMark* a_pMark)
{
    m_vpMarks.Remove(a_pMark);
}

void oCDetourWorld::ApplyFlagsInBox(const oCBox3& a_rBox, const oSDetourFlagApplyParams& a_rParams)
{
    // Leaving early also spares the requests an invalidation for a write that would change
    // nothing.
    if (oSDetourAreaMark::IsNoChange(a_rParams.m_oValue, a_rParams.m_oMask))
        return;
    oCTVector<std::uint32_t> vuRefs;
    for (std::uint32_t uList = 0; uList < m_vpMeshes.Count(); ++uList)
    {
        oCDetourNavMeshByTiles* pMesh = GetNavMesh(uList);
        if (!pMesh->m_bEnabled && !a_rParams.m_bIncludeDisabledMeshes)
            continue;
        // Refs belong to the mesh they came from, so collecting and writing are done mesh by mesh.
        // Requests are invalidated after the write, since their paths were found under the old
        // flags.
        pMesh->CollectPolysInBox(a_rBox, a_rParams, vuRefs);
        pMesh->WritePolyFlags(vuRefs, a_rParams);
        pMesh->InvalidateRequests();
    }
}

void oCDetourWorld::ApplyFlagsInOrientedBox(const oCMatrix4& a_rTransform, const oCBox3& a_rLocalBox,
                                            const oSDetourFlagApplyParams& a_rParams)
{
    if (oSDetourAreaMark::IsNoChange(a_rParams.m_oValue, a_rParams.m_oMask))
        return;
    oCTVector<std::uint32_t> vuRefs;
    for (std::uint32_t uList = 0; uList < m_vpMeshes.Count(); ++uList)
    {
        oCDetourNavMeshByTiles* pMesh = GetNavMesh(uList);
        // The flag test comes first, so disabled meshes are not searched unless asked for. Only a
        // mesh whose collection succeeds is written and has its requests invalidated.
        if ((pMesh->m_bEnabled || a_rParams.m_bIncludeDisabledMeshes) &&
            pMesh->CollectPolysInOrientedBox(a_rTransform, a_rLocalBox, a_rParams, vuRefs))
        {
            pMesh->WritePolyFlags(vuRefs, a_rParams);
            pMesh->InvalidateRequests();
        }
    }
}

// The result tells "no mesh could answer" (false) from "answered, none found" (true with a count
// of 0). Counts add up over meshes: 4 polygons in one and 3 in another give 7, even where the
// meshes overlap.
bool oCDetourWorld::CountPolysInBox(const oCBox3& a_rBox, const oSDetourFlagApplyParams& a_rParams,
                                    std::uint32_t& a_ruCount) const
{
    a_ruCount = 0;
    bool bAnswered = false;
    oCTVector<std::uint32_t> vuRefs;
    for (std::uint32_t uList = 0; uList < m_vpMeshes.Count(); ++uList)
    {
        const oCDetourNavMeshByTiles* pMesh = GetNavMesh(uList);
        if ((pMesh->m_bEnabled || a_rParams.m_bIncludeDisabledMeshes) &&
            pMesh->CollectPolysInBox(a_rBox, a_rParams, vuRefs))
        {
            bAnswered = true;
            a_ruCount += vuRefs.Count();
        }
    }
    return bAnswered;
}

bool oCDetourWorld::CountPolysInOrientedBox(const oCMatrix4& a_rTransform, const oCBox3& a_rLocalBox,
                                            const oSDetourFlagApplyParams& a_rParams, std::uint32_t& a_ruCount) const
{
    a_ruCount = 0;
    bool bAnswered = false;
    oCTVector<std::uint32_t> vuRefs;
    for (std::uint32_t uList = 0; uList < m_vpMeshes.Count(); ++uList)
    {
        const oCDetourNavMeshByTiles* pMesh = GetNavMesh(uList);
        if ((pMesh->m_bEnabled || a_rParams.m_bIncludeDisabledMeshes) &&
            pMesh->CollectPolysInOrientedBox(a_rTransform, a_rLocalBox, a_rParams, vuRefs))
        {
            bAnswered = true;
            a_ruCount += vuRefs.Count();
        }
    }
    return bAnswered;
}

void oCDetourWorld::CheckMarkAreas(std::uint32_t a_uPass, oSCheckReport& a_rReport) const
{
    // The check runs in pass 0 alone, so that several passes do not report the same pairs again.
    if (a_uPass != 0)
        return;
    float fHorizontal = 0.0f;
    float fVertical = 0.0f;
    for (const oCDetourNavMeshByTiles* pMesh : m_vpMeshes)
    {
        const float fCell = pMesh->GetConfig().GetProbeCellWidth();
        // Marks can conflict without touching, so the boxes are grown by the largest reach of any
        // mesh. A radius of 0.5 and a cell of 0.2 give 0.7 horizontally and 0.2 vertically; the
        // two maxima may come from different meshes.
        const float fReach = pMesh->GetConfig().GetWalkableRadius() + fCell;
        fHorizontal = fReach > fHorizontal ? fReach : fHorizontal;
        fVertical = fCell > fVertical ? fCell : fVertical;
    }
    const oCVec3 v3Grow(fHorizontal, fVertical, fHorizontal);
    // Each mark's grown world box once; marks that change nothing have none.
    oCTVector<oCBox3> vb3World;
    // A box is added for each mark so that marks and boxes share an index in the loops below. The
    // growth is applied before the transform, and m_pTransform must be set for every mark, also
    // one that changes nothing.
    for (const oSDetourAreaMark* pMark : m_vpMarks)
        vb3World.Add(oSDetourAreaMark::GetWorldBox(
            oCBox3(pMark->m_oBox.m_v3Min - v3Grow, pMark->m_oBox.m_v3Max + v3Grow), *pMark->m_pTransform));
    // The walk runs from the list's end: the outer mark is the later one.
    for (std::uint32_t i = m_vpMarks.Count(); i-- > 0;)
    {
        const oSDetourAreaMark& rOuter = *m_vpMarks[i];
        if (rOuter.ChangesNothing())
            continue;
        // Starting below the outer index reports each pair once and never pairs a mark with
        // itself: three marks give 2-1, 2-0 and 1-0.
        for (std::uint32_t j = i; j-- > 0;)
        {
            const oSDetourAreaMark& rInner = *m_vpMarks[j];
            if (rInner.ChangesNothing() ||
                !DetourWorldOverlap(vb3World[i].m_v3Min, vb3World[i].m_v3Max, vb3World[j]))
                continue;
            const oCString sText = oCString::Format(
                "Mark Areas intersection (please check the navMesh at the intersection) : MarkArea of '%s' <---> "
                "MarkArea of '%s'.",
                rOuter.m_sName.GetText(), rInner.m_sName.GetText());
            a_rReport.AddEntry(2, sText, 0, rOuter.m_pOwner);
        }
    }
}

// --- oCDetourSceneContext ---------------------------------------------------

void oCDetourSceneContext::RegisterMembers(oCMetaClass* a_pClass)
{
    // Replaces the construct callback only; the copy and destroy callbacks are passed back as they
    // were.
    a_pClass->SetValueCallbacks(&oCDetourSceneContext::ConstructInPlace, a_pClass->GetCopyConstructCallback(),
                                a_pClass->GetDestroyCallback());
}

// Builds the context in memory the caller provides and keeps owning; null is handed back with
// nothing built.
void* oCDetourSceneContext::ConstructInPlace(void* a_pMemory)
{
    if (a_pMemory)
        ::new (a_pMemory) oCDetourSceneContext();
    return a_pMemory;
}

// Answers with the state of a one-off path computation; the path itself is discarded with the
// local request.
oEDetourRequestState oCDetourSceneContext::QueryPath(const oCVec3& a_v3From, const oCVec3& a_v3To)
{
    const oCDetourRequestProfile oProfile;
    // An agent radius of 0 rules out no mesh by its width, so the narrowest enabled one around the
    // start is used. The target plays no part in the choice.
    oCDetourNavMeshByTiles* pMesh = m_oWorld.FindNavMeshForAgent(0.0f, oProfile.GetStartExtents(), a_v3From);
    oCDetourRequest oRequest;
    oRequest.SetWorld(&m_oWorld);
    if (pMesh == nullptr || !oRequest.Attach(pMesh))
        return oEDetourRequestState::NotAvailable;
    const oEDetourRequestState eState = oRequest.Compute(a_v3From, a_v3To, oProfile, false);
    // The request lives on the stack, so it must leave the mesh before returning.
    oRequest.Detach();
    return eState;
}

oCDetourSceneContext::~oCDetourSceneContext()
{
    // The context may be destroyed while still attached. The step points at this object, so it
    // leaves the scheduler before anything is torn down.
    if (m_pStepScheduler)
        m_pStepScheduler->RemoveStep(&m_oStep);
    // No pass may still read the sources the builder filled.
    m_oWorld.CancelRebuild();
    DropOwnTriangleBuilder();
    // LeaveSourceList has to take the generator out of this list, otherwise the loop would not
    // end.
    while (!m_lHmGenerators.IsEmpty())
        m_lHmGenerators.GetFirst()->LeaveSourceList();
}

namespace
{
// One maker shared by all contexts. It is read in OnAttach, so a change affects later attachments
// and not builders already made.
oCDetourSceneContext::oFnMakeTriangleBuilder s_pfnMakeTriangleBuilder = nullptr;
} // namespace

void oCDetourSceneContext::SetTriangleBuilderMaker(oFnMakeTriangleBuilder a_pfnMake)
{
    s_pfnMakeTriangleBuilder = a_pfnMake;
}

oCDetourSceneContext::oFnMakeTriangleBuilder oCDetourSceneContext::GetTriangleBuilderMaker()
{
    return s_pfnMakeTriangleBuilder;
}

void oCDetourSceneContext::DropOwnTriangleBuilder()
{
    if (!m_pOwnBuilder)
        return;
    // The world holds a bare pointer, so it is cleared before the builder is freed. A builder
    // installed from outside is a different pointer and stays.
    if (m_oWorld.GetTriangleBuilder() == m_pOwnBuilder.get())
        m_oWorld.SetTriangleBuilder(nullptr);
    m_pOwnBuilder.reset();
}

namespace
{
void DetourContextRegisterDrawFlag(std::uint32_t a_uId, const char* a_pName, const char* a_pIcon)
{
    if (oCDebugDrawFlagsMgr* pManager = oCDebugDrawFlagsMgr::GetInstance())
        pManager->RegisterFlagUnlessNamed(a_uId, a_pName, a_pIcon);
}
} // namespace

void oCDetourSceneContext::OnAttach(oIGameScene* a_pScene)
{
    oIGameSceneContext::OnAttach(a_pScene);
    if (!a_pScene)
        return;
    DetourContextRegisterDrawFlag(EnvironmentDrawFlagId, "Path finding environment",
                                  "Editor\\Icon\\icon_pathfind_mesh_64.png");
    DetourContextRegisterDrawFlag(PathFindersDrawFlagId, "Path finders", "Editor\\Icon\\icon_pathfind_64.png");
    // Attaching again without a detach in between must not leave the step in the former scene's
    // scheduler.
    if (m_pStepScheduler)
        m_pStepScheduler->RemoveStep(&m_oStep);
    m_oStep.m_iPriority = StepPriority;
    m_oStep.Bind<&oCDetourSceneContext::FrameUpdate>(this);
    m_pStepScheduler = &a_pScene->GetMainScheduler();
    m_pStepScheduler->AddStep(&m_oStep);
    // The scene's own sources: a builder installed from outside stays.
    DropOwnTriangleBuilder();
    // The context's own builder has just been dropped, so one still found here came from outside
    // and takes precedence over the maker.
    if (s_pfnMakeTriangleBuilder && !m_oWorld.GetTriangleBuilder())
    {
        m_pOwnBuilder = s_pfnMakeTriangleBuilder(a_pScene);
        m_oWorld.SetTriangleBuilder(m_pOwnBuilder.get());
    }
}

void oCDetourSceneContext::OnDetach(oIGameScene* a_pScene)
{
    if (m_pStepScheduler)
    {
        // Removed first, so no frame update can start a pass while the scene is being left.
        m_pStepScheduler->RemoveStep(&m_oStep);
        m_pStepScheduler = nullptr;
    }
    // The builder reads this scene: it goes with it.
    m_oWorld.CancelRebuild();
    DropOwnTriangleBuilder();
    oIGameSceneContext::OnDetach(a_pScene);
}

// Polling first commits a finished pass and frees its place, so tiles queued meanwhile can start
// in the same frame.
void oCDetourSceneContext::FrameUpdate(const oSTime&)
{
    m_oWorld.PollRebuild();
    m_oWorld.StartRebuild(m_bRebuildAsync);
    // A synchronous rebuild is a request for one frame: setting the flag to false affects the next
    // update only, and is used up even when no tile was pending.
    m_bRebuildAsync = true;
}
