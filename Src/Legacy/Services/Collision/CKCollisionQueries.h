#pragma once

#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

class CKMeshKluster;
class CGround;
class CWall;

// The collision service's world queries over the level's collision meshes:
// segment casts, sphere sweeps against walls, ground probes, and the
// movement of vertical cylinders against the borders of the grounds. They
// see the current streamed sector (when loaded) and the level-wide sector,
// in that order, found through the registry's level; a query marks each
// mesh it tests with the query stamp so that a mesh in several klusters is
// tested once. The edge records of the cylinder tests are gathered into the
// game loop's scratch block (a buffer of the queries' own without a game
// loop).
//
// Main thread only; the queries are not reentrant (shared stamp and edge
// records).
class CKCollisionQueries
{
public:
    static constexpr std::uint32_t MaxEdgeRecords = 40;
    static constexpr std::uint16_t StampWrap = 0xFFFE;
    // Segment cast kinds.
    static constexpr std::uint32_t KindGrounds = 1;
    static constexpr std::uint32_t KindWalls = 2;
    static constexpr std::uint32_t KindMeshes = 4;
    // MoveCylinder's answers.
    static constexpr int MoveFree = 0;
    static constexpr int MoveBlocked = 1;
    static constexpr int MoveSlide = 2;
    static constexpr int MoveOverlap = 3;
    static constexpr float Margin = 0.002f;

    CKCollisionQueries() = default;
    CKCollisionQueries(const CKCollisionQueries&) = delete;
    CKCollisionQueries& operator=(const CKCollisionQueries&) = delete;
    virtual ~CKCollisionQueries() = default;

    // The kluster pass of a frame: every kluster of the walked sectors
    // updates (parity, active grounds); then the pending ground change is
    // consumed.
    void UpdateKlusters();

    // The nearest hit of the segment on the meshes of the kinds (set of
    // KindGrounds, KindWalls, KindMeshes). The origin must lie in a kluster
    // of a walked sector: that kluster is tested first, and only when it
    // gives nothing the other klusters the segment reaches.
    bool IntersectSegment(const KSegment& a_rSegment, CSSegmentHit& a_rHit, std::uint32_t a_uKinds);
    // The walls touched, penetrated or crossed by a moving sphere: the best
    // contact in the primary record (kept by the caller from call to call;
    // state 3 asks for a fresh search), the second best in the secondary.
    void SweepSphereAgainstWalls(const CSSphereSweep& a_rQuery, CSWallContact& a_rPrimary,
                                 CSWallContact& a_rSecondary);
    void SweepSphereAgainstKlusterWalls(CKMeshKluster* a_pFirst, const CSSphereSweep& a_rQuery,
                                        CSWallContact& a_rPrimary, CSWallContact& a_rSecondary);
    static void KeepBestWallContacts(const CSWallContact& a_rCandidate, CSWallContact& a_rBest,
                                     CSWallContact& a_rSecond);
    // A ground of the kluster list under the point (the contact's own
    // ground retested first); the first success of the sorted active
    // grounds wins.
    bool ProbeKlusterGrounds(CKMeshKluster* a_pFirst, const CSGroundThresholds& a_rThresholds,
                             CSGroundContact& a_rContact, const KV3d& a_rPoint);
    // The gameplay ground probe: the probe interval's countdown (state 3
    // while it runs down), the contact cleared when its sector is no longer
    // loaded, then each walked sector whose box holds the point; state 4
    // when none gives a contact. True when a ground was found.
    bool ProbeGround(const CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact, const KV3d& a_rPoint);

    // The next stamp; past 0xFFFE it wraps to 1 and every mesh of the
    // walked sectors has its stamp cleared first.
    std::uint16_t NextQueryStamp();
    void ClearQueryStamps();
    std::uint16_t GetQueryStamp() const { return m_uQueryStamp; }
    void SetQueryStamp(std::uint16_t a_uStamp) { m_uQueryStamp = a_uStamp; }

    // Cylinder movement. Gathers the borders of the active grounds around
    // the motion (grown by the radius; at most 40 records).
    void GatherEdges(float a_fRadius, float a_fHeight, const KSegment& a_rMotion, bool a_bCull);
    void GatherEdgeLines(float a_fHeight, const KSegment& a_rMotion, bool a_bCull);
    // Whether the cylinder with its feet at the position overlaps a
    // gathered border; the contact then holds the push out of it.
    bool TestCylinderAgainstEdges(float a_fRadius, float a_fHeight, const KV3d& a_rFeet,
                                  CSCylinderContact& a_rContact);
    // Gathers around the position when asked, then tests there.
    bool TestCylinderAt(float a_fRadius, float a_fHeight, const KV3d& a_rFeet, CSCylinderContact& a_rContact,
                        bool a_bGather);
    // MoveFree: go to start + motion; MoveBlocked: stay; MoveSlide and
    // MoveOverlap: go to start + motion + push.
    int MoveCylinder(float a_fRadius, float a_fHeight, const KSegment& a_rMotion, CSCylinderContact& a_rContact);
    // The first pass of MoveCylinder as a crossing (fraction, 1 for an end
    // vertex, 0 for a start vertex, flags bit 1 for a vertex hit). The
    // records must have been gathered.
    bool SweepCylinder(float a_fRadius, float a_fHeight, const KSegment& a_rMotion, CSEdgeCrossing& a_rCrossing);
    // The first gathered border line the horizontal motion crosses within
    // the height rules; with the gather flag the lines are gathered first.
    bool FindEdgeCrossing(float a_fHeight, const KSegment& a_rMotion, CSEdgeCrossing& a_rCrossing, bool a_bCull,
                          bool a_bGather);

    const CSEdgeRecord* GetEdgeRecords() { return EdgeRecords(); }
    std::uint32_t GetEdgeCount() const { return m_uEdgeCount; }

    // Intersection of the 2D segment A + G t with the circle (C, r): the
    // number of roots within [-0.00001, 1.00001] and the smallest of them.
    static int IntersectSegmentCircle(float a_fAx, float a_fAz, float a_fGx, float a_fGz, float a_fCx, float a_fCz,
                                      float a_fRadius, float& a_rFirst);

private:
    struct KWalkedSector
    {
        std::uint16_t m_uNumber = 0;
        KMeshBox m_oBox;
        CKMeshKluster* m_pFirst = nullptr;
    };
    // The current sector (when not 0 and loaded), then sector 0.
    int WalkSectors(KWalkedSector (&a_raSectors)[2]) const;
    bool TestKlusterMeshes(CKMeshKluster* a_pKluster, const KSegment& a_rSegment, CSSegmentHit& a_rHit,
                           std::uint32_t a_uKinds);
    bool WallIsWalked(const ICollisionMesh* a_pMesh) const;
    void Gather(float a_fRadius, float a_fHeight, const KSegment& a_rMotion, bool a_bCull, bool a_bLines);
    struct KSweepHit
    {
        float m_fFraction = 2.0f;
        int m_iRecord = -1;
        int m_iVertex = -1; // -1 interior, 0 start vertex, 1 end vertex
    };
    // One pass of the movement along the horizontal motion, the feet height
    // following the vertical one; records behind the start are skipped when
    // asked, and one record can be left out.
    KSweepHit SweepPass(float a_fRadius, float a_fHeight, const KV3d& a_rStart, float a_fDx, float a_fDz,
                        float a_fDy, bool a_bSkipBehind, int a_iSkip, CSCylinderContact& a_rContact);
    CSEdgeRecord* EdgeRecords();

    std::uint16_t m_uQueryStamp = 0;
    std::uint32_t m_uEdgeCount = 0;
    CSEdgeRecord m_aOwnEdges[MaxEdgeRecords] = {};
};
