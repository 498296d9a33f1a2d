/*
 * Answers segment casts, moving spheres against walls and ground probes by narrowing down: sector
 * box, kluster box, then the mesh itself, which writes into the caller's record. WalkSectors
 * supplies the sectors and QueryForKlusters runs a callback over a sector's kluster list. The
 * segment and wall queries begin with NextQueryStamp and mark the meshes they try, which keeps a
 * mesh listed in several klusters from being tried twice; the ground probe works without stamps.
 * Wall and ground contacts stay with the caller between calls, so a later call can retest the old
 * mesh before it searches afresh.
 */
#include "Legacy/Services/Collision/CKCollisionQueries.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameLoop.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"

#include <cmath>

namespace
{
// The largest finite float: a hit record starts with it as its fraction, so a real hit on the
// segment is always nearer.
constexpr float QueryFarthest = 3.4028235e38f;
// Reads six floats, one corner and then the other. Null is not handled here; WalkSectors checks
// the pointer first.
KMeshBox QueryBoxOf(const float* a_pBounds)
{
    return {{a_pBounds[0], a_pBounds[1], a_pBounds[2]}, {a_pBounds[3], a_pBounds[4], a_pBounds[5]}};
}

// A kluster list from a sector, walked at most MaxKlusters links.
template<class TCall>
void QueryForKlusters(CKMeshKluster* a_pFirst, TCall a_fnCall)
{
    // The count ends the walk even when the links form a loop. The callback cannot stop it early,
    // so callers keep a flag that turns the remaining calls into no-ops, and the next link is read
    // after the callback, which must leave the kluster alive.
    std::uint32_t uCount = 0;
    for (CKMeshKluster* p = a_pFirst; p && uCount < CKMeshKluster::MaxKlusters; p = p->m_pNext, ++uCount)
        a_fnCall(p);
}
} // namespace

// The block is chosen anew at each call, so records written while a game loop exists are not the
// ones returned once it is gone. No record is constructed or cleared here.
CSEdgeRecord* CKCollisionQueries::EdgeRecords()
{
    // Raising MaxEdgeRecords beyond what the scratch block holds stops the build instead of
    // overrunning the block.
    static_assert(sizeof(CSEdgeRecord) * MaxEdgeRecords <= IKGameLoop::ScratchMemorySize);
    if (const auto* pLoop = KFindInPages<const IKGameLoop>(&CKYellowPages::GetGameLoop))
        if (void* pScratch = pLoop->GetScratchMemory())
            return static_cast<CSEdgeRecord*>(pScratch);
    return m_aOwnEdges;
}

// Returns how many entries were filled, from 0 to 2; the rest keep their defaults. With current
// sector 3 loaded the result is sector 3, then sector 0; with current sector 0 it is sector 0
// alone, not listed twice. Without a level it is 0 and the queries find nothing.
int CKCollisionQueries::WalkSectors(KWalkedSector (&a_raSectors)[2]) const
{
    const IKLevelSectors* pLevel = KGetLevelSectors();
    if (!pLevel)
        return 0;
    int iCount = 0;
    KLevelSectorView oView;
    const int iCurrent = pLevel->GetCurrentSector();
    // Copies out of oView, so it must run right after the GetSectorView call that filled it and
    // before the next one overwrites it. A first kluster of another type becomes null through the
    // cast, which gives an empty walk.
    const auto Add = [&](int a_iIndex)
    {
        KWalkedSector& r = a_raSectors[iCount++];
        r.m_uNumber = oView.m_uNumber;
        r.m_oBox = oView.m_pBounds ? QueryBoxOf(oView.m_pBounds) : KMeshBox{};
        r.m_pFirst = dynamic_cast<CKMeshKluster*>(oView.m_pFirstMeshKluster);
        (void)a_iIndex;
    };
    if (iCurrent > 0 && pLevel->GetSectorView(iCurrent, oView) && oView.m_bLoaded)
        Add(iCurrent);
    if (pLevel->GetSectorView(0, oView))
        Add(0);
    return iCount;
}

void CKCollisionQueries::UpdateKlusters()
{
    KWalkedSector aSectors[2];
    const int iSectors = WalkSectors(aSectors);
    for (int i = 0; i < iSectors; ++i)
        QueryForKlusters(aSectors[i].m_pFirst, [](CKMeshKluster* a_p) { a_p->Update(nullptr); });
    // Static, so one change is shared by all klusters: clearing it before the walk ends would hide
    // it from those not updated yet.
    CKMeshKluster::ClearGroundsChange();
}

// Never returns 0. From 0xFFFD the next stamp is 0xFFFE, and the call after that clears the meshes
// and returns 1; without the clearing, a mesh still marked 1 from long ago would pass for one
// already tested.
std::uint16_t CKCollisionQueries::NextQueryStamp()
{
    if (m_uQueryStamp >= StampWrap)
    {
        m_uQueryStamp = 1;
        ClearQueryStamps();
    }
    else
        ++m_uQueryStamp;
    return m_uQueryStamp;
}

void CKCollisionQueries::ClearQueryStamps()
{
    KWalkedSector aSectors[2];
    const int iSectors = WalkSectors(aSectors);
    for (int i = 0; i < iSectors; ++i)
        QueryForKlusters(aSectors[i].m_pFirst,
                         [](CKMeshKluster* a_p)
                         {
                             // Goes through the full ground list, not the active one: a ground
                             // that is inactive now may be active at a later query and must not
                             // bring an old stamp with it.
                             for (std::uint32_t j = 0; j < a_p->m_uGroundCount; ++j)
                                 a_p->m_ppGrounds[j]->ClearStamp();
                             for (std::uint32_t j = 0; j < a_p->m_uWallCount; ++j)
                                 a_p->m_ppWalls[j]->ClearStamp();
                             for (std::uint32_t j = 0; j < a_p->m_uMeshCount; ++j)
                                 a_p->m_ppMeshes[j]->ClearStamp();
                         });
}

// ---------------------------------------------------------------- segments

bool CKCollisionQueries::TestKlusterMeshes(CKMeshKluster* a_pKluster, const KSegment& a_rSegment,
                                           CSSegmentHit& a_rHit, std::uint32_t a_uKinds)
{
    // The caller must have taken a new stamp. One hit record passes through all the meshes, so
    // what an earlier mesh wrote is what the next one starts from.
    bool bHit = false;
    const auto TestList = [&](ICollisionMesh* const* a_ppList, std::uint32_t a_uCount, bool a_bActiveOnly)
    {
        for (std::uint32_t i = 0; i < a_uCount; ++i)
        {
            ICollisionMesh* pMesh = a_ppList[i];
            // Grounds are asked IsActive again although they come from the active list, so one
            // switched off since the list was built is left out.
            if (pMesh->GetStamp() == m_uQueryStamp || (a_bActiveOnly && !pMesh->IsActive()))
                continue;
            if (pMesh->IntersectSegment(a_rSegment, a_rHit))
                bHit = true;
            // Marked whether hit or not: a miss needs no second try from another kluster either.
            pMesh->SetStamp(m_uQueryStamp);
        }
    };
    // The kinds are bits: 5 tests grounds and meshes and leaves the walls out.
    if (a_uKinds & KindGrounds)
        TestList(a_pKluster->m_ppActiveGrounds, a_pKluster->m_uActiveGroundCount, true);
    if (a_uKinds & KindWalls)
        TestList(a_pKluster->m_ppWalls, a_pKluster->m_uWallCount, false);
    if (a_uKinds & KindMeshes)
        TestList(a_pKluster->m_ppMeshes, a_pKluster->m_uMeshCount, false);
    return bHit;
}

bool CKCollisionQueries::IntersectSegment(const KSegment& a_rSegment, CSSegmentHit& a_rHit, std::uint32_t a_uKinds)
{
    // One stamp covers both stages below, so meshes tried in the origin's kluster are not tried
    // again through its neighbours.
    NextQueryStamp();
    a_rHit = CSSegmentHit{};
    a_rHit.m_fFraction = QueryFarthest;
    KWalkedSector aSectors[2];
    const int iSectors = WalkSectors(aSectors);
    CKMeshKluster* pOrigin = nullptr;
    int iOriginSector = -1;
    // Looks for the first kluster whose box holds the origin. The current sector comes before
    // sector 0, so it wins where both contain the point.
    for (int i = 0; i < iSectors && !pOrigin; ++i)
    {
        if (!PointInBox(a_rSegment.m_vOrigin, aSectors[i].m_oBox))
            continue;
        QueryForKlusters(aSectors[i].m_pFirst,
                         [&](CKMeshKluster* a_p)
                         {
                             if (!pOrigin && PointInBox(a_rSegment.m_vOrigin, a_p->m_oBox))
                                 pOrigin = a_p;
                         });
        if (pOrigin)
            iOriginSector = i;
    }
    // An origin outside all walked klusters ends the query; the record then holds its defaults and
    // the farthest fraction.
    if (!pOrigin)
        return false;
    if (TestKlusterMeshes(pOrigin, a_rSegment, a_rHit, a_uKinds))
    {
        a_rHit.m_uSector = std::uint8_t(aSectors[iOriginSector].m_uNumber);
        return true;
    }
    bool bHit = false;
    for (int i = 0; i < iSectors; ++i)
    {
        if (!SegmentOverlapsBox(a_rSegment, aSectors[i].m_oBox))
            continue;
        // Tracked per sector because the hit record does not say which sector a mesh came from. A
        // later sector replaces the number only if one of its meshes reported a hit against the
        // record the earlier sector left.
        bool bSectorHit = false;
        QueryForKlusters(aSectors[i].m_pFirst,
                         [&](CKMeshKluster* a_p)
                         {
                             if (a_p != pOrigin && SegmentOverlapsBox(a_rSegment, a_p->m_oBox)
                                 && TestKlusterMeshes(a_p, a_rSegment, a_rHit, a_uKinds))
                                 bSectorHit = true;
                         });
        if (bSectorHit)
        {
            a_rHit.m_uSector = std::uint8_t(aSectors[i].m_uNumber);
            bHit = true;
        }
    }
    return bHit;
}

// ---------------------------------------------------------------- walls

void CKCollisionQueries::KeepBestWallContacts(const CSWallContact& a_rCandidate, CSWallContact& a_rBest,
                                              CSWallContact& a_rSecond)
{
    // Anything beats an empty record, and penetrating beats every other state. Between two
    // penetrating contacts the larger distance wins, between two touching ones the smaller; ties
    // keep the older. A penetrating candidate at 0.3 against a best at 0.1 becomes the best, and
    // 0.1 moves to second.
    const auto Better = [&a_rCandidate](const CSWallContact& a_rOther)
    {
        const int c = a_rCandidate.m_iState;
        const int x = a_rOther.m_iState;
        return x == CSWallContact::None || (x != CSWallContact::Penetrating && c == CSWallContact::Penetrating)
               || (c == CSWallContact::Penetrating && x == CSWallContact::Penetrating
                   && a_rCandidate.m_fDistance > a_rOther.m_fDistance)
               || (c == CSWallContact::Touching && x == CSWallContact::Touching
                   && a_rCandidate.m_fDistance < a_rOther.m_fDistance);
    };
    if (Better(a_rBest))
    {
        // The old best must move down before it is overwritten; the previous second is dropped.
        a_rSecond = a_rBest;
        a_rBest = a_rCandidate;
    }
    else if (Better(a_rSecond))
        a_rSecond = a_rCandidate;
}

// Compares addresses and never reads through a_pMesh, so it can be asked about a wall that no
// longer exists. That is why SweepSphereAgainstWalls calls it before it touches the kept wall's
// box.
bool CKCollisionQueries::WallIsWalked(const ICollisionMesh* a_pMesh) const
{
    KWalkedSector aSectors[2];
    const int iSectors = WalkSectors(aSectors);
    bool bFound = false;
    for (int i = 0; i < iSectors && !bFound; ++i)
        QueryForKlusters(aSectors[i].m_pFirst,
                         [&](CKMeshKluster* a_p)
                         {
                             for (std::uint32_t j = 0; j < a_p->m_uWallCount && !bFound; ++j)
                                 bFound = a_p->m_ppWalls[j] == a_pMesh;
                         });
    return bFound;
}

void CKCollisionQueries::SweepSphereAgainstWalls(const CSSphereSweep& a_rQuery, CSWallContact& a_rPrimary,
                                                 CSWallContact& a_rSecondary)
{
    NextQueryStamp();
    const KV3d& o = a_rQuery.m_vOrigin;
    const KV3d& d = a_rQuery.m_vMotion;
    // Contacts are measured at the end of the motion; the path up to there is covered by the
    // segment crossing test.
    const KV3d e = {o.x + d.x, o.y + d.y, o.z + d.z};
    const float r = a_rQuery.m_fRadius;
    bool bKept = false;
    // The kept contact may name a wall of a sector unloaded since: it is
    // used only while it is still a wall of a walked kluster.
    if (a_rPrimary.m_iState != CSWallContact::None && a_rPrimary.m_pMesh && WallIsWalked(a_rPrimary.m_pMesh)
        && PointInGrownBox(e, a_rPrimary.m_pMesh->m_oBox, r))
    {
        auto* pWall = static_cast<CWall*>(a_rPrimary.m_pMesh);
        // The cheaper question comes first: does the old contact still hold? If not, the same wall
        // is searched once more before the contact is given up.
        if (pWall->RetestContact(a_rPrimary, e, r) || pWall->FindContact(a_rPrimary, e, r))
        {
            bKept = true;
            // For a contact held from the back, the state just found is swapped: touching becomes
            // penetrating and penetrating becomes touching. Other states stay.
            if (a_rPrimary.m_iBackSide == 1)
                a_rPrimary.m_iState = a_rPrimary.m_iState == CSWallContact::Touching ? CSWallContact::Penetrating
                                      : a_rPrimary.m_iState == CSWallContact::Penetrating ? CSWallContact::Touching
                                                                                           : a_rPrimary.m_iState;
            // Without this mark the kluster pass would find the same wall again and could place it
            // in both records.
            pWall->SetStamp(m_uQueryStamp);
        }
    }
    // The secondary contact is never carried over. A kept primary stays and competes with the
    // walls found below.
    a_rSecondary.Reset();
    if (!bKept)
        a_rPrimary.Reset();
    const KSegment oSegment = {o, d};
    KWalkedSector aSectors[2];
    const int iSectors = WalkSectors(aSectors);
    for (int i = 0; i < iSectors; ++i)
        if (aSectors[i].m_pFirst && SweptSegmentOverlapsBox(oSegment, aSectors[i].m_oBox, r))
            SweepSphereAgainstKlusterWalls(aSectors[i].m_pFirst, a_rQuery, a_rPrimary, a_rSecondary);
}

// Relies on the stamp the caller took. Each wall ends as a contact at the end point, as a
// crossing, or as nothing.
void CKCollisionQueries::SweepSphereAgainstKlusterWalls(CKMeshKluster* a_pFirst, const CSSphereSweep& a_rQuery,
                                                        CSWallContact& a_rPrimary, CSWallContact& a_rSecondary)
{
    const KV3d& o = a_rQuery.m_vOrigin;
    const KV3d& d = a_rQuery.m_vMotion;
    const KV3d e = {o.x + d.x, o.y + d.y, o.z + d.z};
    const float r = a_rQuery.m_fRadius;
    const bool bTwoSided = a_rQuery.m_uTwoSided != 0;
    const KSegment oSegment = {o, d};
    CSWallContact oCandidate;
    QueryForKlusters(
        a_pFirst,
        [&](CKMeshKluster* a_pKluster)
        {
            if (!a_pKluster->m_uWallCount || !SweptSegmentOverlapsBox(oSegment, a_pKluster->m_oBox, r))
                return;
            for (std::uint32_t i = 0; i < a_pKluster->m_uWallCount; ++i)
            {
                auto* pWall = static_cast<CWall*>(a_pKluster->m_ppWalls[i]);
                if (pWall->GetStamp() == m_uQueryStamp)
                    continue;
                // Marked before the box test: a wall rejected by its box would be rejected again
                // from any other kluster.
                pWall->SetStamp(m_uQueryStamp);
                if (!SweptSegmentOverlapsBox(oSegment, pWall->m_oBox, r))
                    continue;
                CSSegmentHit oHit;
                oHit.m_fFraction = QueryFarthest;
                const bool bCrossed = pWall->IntersectSegment(oSegment, oHit);
                // Once the primary holds a crossing, end contacts are no longer considered and
                // only a nearer crossing can replace it.
                const bool bMayTouch = a_rPrimary.m_iState != CSWallContact::SweptThrough;
                // A contact at the end point. Two-sided, a crossing makes it
                // penetrating (from the back when the end is in front) and no
                // crossing makes it touching (from the back when the end is
                // behind).
                const auto TakeContact = [&](int a_iState, int a_iBackWhen)
                {
                    if (bTwoSided)
                    {
                        // Must read the state before the next line replaces it. Example: crossed,
                        // and FindContact says touching, gives back side 1 and state penetrating.
                        oCandidate.m_iBackSide = oCandidate.m_iState == a_iBackWhen ? 1 : 0;
                        oCandidate.m_iState = a_iState;
                    }
                    else
                        a_rPrimary.m_iBackSide = 0;
                    KeepBestWallContacts(oCandidate, a_rPrimary, a_rSecondary);
                };
                if (bCrossed && bMayTouch && pWall->FindContact(oCandidate, e, r))
                    TakeContact(CSWallContact::Penetrating, CSWallContact::Touching);
                else if (bCrossed)
                {
                    // With a crossing kept at 0.4, one at 0.6 is skipped and one at 0.25 takes its
                    // place.
                    if (a_rPrimary.m_iState == CSWallContact::SweptThrough && oHit.m_fFraction >= a_rPrimary.m_fFraction)
                        continue;
                    const float f = oHit.m_fFraction;
                    // The crossing overwrites whatever contact the primary held, without moving it
                    // to the secondary.
                    a_rPrimary.m_iState = CSWallContact::SweptThrough;
                    a_rPrimary.m_pMesh = pWall;
                    a_rPrimary.m_pTriangle = oHit.m_pTriangle;
                    a_rPrimary.m_fDistance = 0.0f;
                    a_rPrimary.m_fFraction = f;
                    // The crossing point is start plus motion times fraction (start 2, motion 4,
                    // fraction 0.25 gives 3), then stored in the wall's own space, like the
                    // normal.
                    a_rPrimary.m_vPoint = KTransformPoint({o.x + d.x * f, o.y + d.y * f, o.z + d.z * f},
                                                          pWall->m_oWorldToLocal);
                    a_rPrimary.m_vNormal = pWall->TriangleNormal(*oHit.m_pTriangle);
                    const KV3d vWorld = KTransformVector(a_rPrimary.m_vNormal, pWall->m_oLocalToWorld);
                    // The stored normal is local, so it is turned to world space to compare with
                    // the motion. Normal (0,0,1) and motion (0,0,2) give 2, so the wall was
                    // crossed from the back; exactly 0 counts as back too. One-sided queries store
                    // 0.
                    a_rPrimary.m_iBackSide =
                        bTwoSided && vWorld.x * d.x + vWorld.y * d.y + vWorld.z * d.z >= 0.0f ? 1 : 0;
                }
                else if (bMayTouch && pWall->FindContact(oCandidate, e, r))
                    TakeContact(CSWallContact::Touching, CSWallContact::Penetrating);
            }
        });
}

// ---------------------------------------------------------------- grounds

bool CKCollisionQueries::ProbeKlusterGrounds(CKMeshKluster* a_pFirst, const CSGroundThresholds& a_rThresholds,
                                             CSGroundContact& a_rContact, const KV3d& a_rPoint)
{
    bool bFound = false;
    QueryForKlusters(a_pFirst,
                     [&](CKMeshKluster* a_pKluster)
                     {
                         // After a success the remaining klusters return here at once, which keeps
                         // the first find.
                         if (bFound || !PointAboveBoxFloor(a_rPoint, a_pKluster->m_oBox, a_rThresholds.m_fTolerance2))
                             return;
                         for (std::uint32_t i = 0; i < a_pKluster->m_uActiveGroundCount && !bFound; ++i)
                         {
                             auto* pGround = static_cast<CGround*>(a_pKluster->m_ppActiveGrounds[i]);
                             if ((pGround->m_uStateFlags & ICollisionMesh::StateSkipProbe) && !a_rThresholds.m_uAllGrounds)
                                 continue;
                             if (!PointAboveBoxFloor(a_rPoint, pGround->m_oBox, a_rThresholds.m_fTolerance2)
                                 || !pGround->IsActive())
                                 continue;
                             // The contact's mesh is only compared by address. Its quick retest
                             // happens when the loop reaches that ground, so a ground earlier in
                             // the list can win first; a failed retest falls through to the full
                             // search.
                             bFound = (pGround == a_rContact.m_pMesh && pGround->RetestContact(a_rThresholds, a_rContact, a_rPoint))
                                      || pGround->FindContact(a_rThresholds, a_rContact, a_rPoint);
                         }
                     });
    return bFound;
}

bool CKCollisionQueries::ProbeGround(const CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact,
                                     const KV3d& a_rPoint)
{
    // With an interval of 2, a probe sets the countdown to 2, the next two calls return false
    // without looking, and the third probes again. An interval of 0 probes at every call.
    if (a_rContact.m_uProbeInterval != 0)
    {
        if (a_rContact.m_uCountdown != 0)
        {
            --a_rContact.m_uCountdown;
            a_rContact.m_iState = CSGroundContact::NotProbed;
            return false;
        }
        a_rContact.m_uCountdown = a_rContact.m_uProbeInterval;
    }
    const IKLevelSectors* pLevel = KGetLevelSectors();
    // A contact in sector 0 always counts as loaded. Other sectors are matched by number, not by
    // index, and without a level they count as gone.
    bool bLoaded = a_rContact.m_uSector == 0;
    for (int i = 1; pLevel && !bLoaded && i < pLevel->GetSectorCount(); ++i)
    {
        KLevelSectorView oView;
        bLoaded = pLevel->GetSectorView(i, oView) && oView.m_uNumber == a_rContact.m_uSector && oView.m_bLoaded;
    }
    if (!bLoaded)
    {
        // The pointers lead into a sector that is gone, so they are dropped before the search
        // below can use them. The interval goes too, and the probe still runs in this call.
        a_rContact.m_pMesh = nullptr;
        a_rContact.m_pTriangle = nullptr;
        a_rContact.m_iState = CSGroundContact::NoGround;
        a_rContact.m_uProbeInterval = 0;
        a_rContact.m_uSector = 0;
    }
    KWalkedSector aSectors[2];
    const int iSectors = WalkSectors(aSectors);
    for (int i = 0; i < iSectors; ++i)
        if (PointInBox(a_rPoint, aSectors[i].m_oBox)
            && ProbeKlusterGrounds(aSectors[i].m_pFirst, a_rThresholds, a_rContact, a_rPoint))
        {
            a_rContact.m_uSector = std::uint8_t(aSectors[i].m_uNumber);
            return true;
        }
    // Only the state changes here; the interval and countdown stay for the next call.
    a_rContact.m_iState = CSGroundContact::NoGround;
    return false;
}
