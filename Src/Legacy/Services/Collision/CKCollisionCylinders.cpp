// The cylinder movement of the collision queries: border gathering, the
// overlap test, the move with one slide, and the border crossing.
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"
#include "Legacy/Services/Collision/CKCollisionQueries.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"

#include <cmath>

namespace
{
// Fractions along a motion or an edge are accepted from -0.00001 to 1.00001, so rounding does not
// open a gap where two edges share a corner. A fraction handed out may therefore lie a hair
// outside 0 to 1.
constexpr float CylinderEpsilon = 0.00001f;
constexpr float CylinderOnePlus = 1.00001f;

// A NaN fails both comparisons and so counts as outside.
bool CylinderInUnit(float a_fValue)
{
    return a_fValue >= -CylinderEpsilon && a_fValue <= CylinderOnePlus;
}

// The height and extrusion of a record at s along it.
float CylinderEdgeY(const CSEdgeRecord& a_rRecord, float a_fS)
{
    // Linear blend, for example start 2, end 4 and s 0.25 give 2.5. s is not clamped, so the
    // tolerance above can carry the result slightly past an end.
    return a_rRecord.m_fStartY * (1.0f - a_fS) + a_rRecord.m_fEndY * a_fS;
}
float CylinderEdgeExtrusion(const CSEdgeRecord& a_rRecord, float a_fS)
{
    return a_rRecord.m_fStartExtrusion * (1.0f - a_fS) + a_rRecord.m_fEndExtrusion * a_fS;
}

// Whether a cylinder (feet at y, height h) reaches a border at y_e with
// extrusion e; the gaps when it does (a border edge has no top gap).
bool CylinderReaches(const CSEdgeRecord& a_rRecord, float a_fY, float a_fHeight, float a_fEdgeY, float a_fExtrusion,
                     float& a_rTopGap, float& a_rBottomGap)
{
    // A border edge has no upper limit: it holds back any cylinder whose head is at or above it,
    // however high the feet are. The top gap stays as it was, which is why the callers preload it
    // from their contact.
    if (!a_rRecord.IsWall())
    {
        if (!(a_fEdgeY <= a_fY + a_fHeight))
            return false;
        a_rBottomGap = a_fY - a_fEdgeY;
        return true;
    }
    // The extrusion may point down. With the edge at y 3 and extrusion -2 the wall spans 1 to 3;
    // feet at 0 with height 1.8 reach it, giving top gap 3 and bottom gap -1.
    const float fLow = a_fExtrusion >= 0.0f ? a_fEdgeY : a_fEdgeY + a_fExtrusion;
    const float fHigh = a_fExtrusion >= 0.0f ? a_fEdgeY + a_fExtrusion : a_fEdgeY;
    // Touching counts as reaching on both sides.
    if (!(fLow <= a_fY + a_fHeight && a_fY <= fHigh))
        return false;
    // The top gap is how far the feet would have to rise to stand level with the wall's top. The
    // bottom gap is negative when the wall begins above the feet.
    a_rTopGap = fHigh - a_fY;
    a_rBottomGap = a_fY - fLow;
    return true;
}

void CylinderSetKind(std::uint8_t& a_rFlags, bool a_bWall)
{
    // Replaces the wall bit alone; the other flags, such as the shortened one, survive.
    a_rFlags = std::uint8_t((a_rFlags & ~CSCylinderContact::FlagWall) | (a_bWall ? CSCylinderContact::FlagWall : 0));
}

void CylinderNormalise(float& a_rX, float& a_rZ)
{
    // A zero vector stays zero, so there is no division by zero.
    const float fLength = TableSqrt(a_rX * a_rX + a_rZ * a_rZ);
    if (fLength > 0.0f)
    {
        a_rX /= fLength;
        a_rZ /= fLength;
    }
}

template<class TCall>
void CylinderForKlusters(CKMeshKluster* a_pFirst, TCall a_fnCall)
{
    // The count bounds the walk, so it ends even if the list were linked into a loop.
    std::uint32_t uCount = 0;
    for (CKMeshKluster* p = a_pFirst; p && uCount < CKMeshKluster::MaxKlusters; p = p->m_pNext, ++uCount)
        a_fnCall(p);
}

// The strict overlap of a query box with a sector's or kluster's box in x
// and z, and above its floor.
bool CylinderBoxTakesPart(const KMeshBox& a_rQuery, const KMeshBox& a_rBox)
{
    // There is no test of the query's floor against the box's top, because a border edge also
    // holds back cylinders far above it. Adding one would lose those borders.
    return a_rQuery.m_vMax.x > a_rBox.m_vMin.x && a_rQuery.m_vMin.x < a_rBox.m_vMax.x
           && a_rQuery.m_vMax.z > a_rBox.m_vMin.z && a_rQuery.m_vMin.z < a_rBox.m_vMax.z
           && a_rQuery.m_vMax.y > a_rBox.m_vMin.y;
}
} // namespace

// Solves |A + t*G - C| = radius for t in x and z, answers how many roots lie on the segment and
// stores the smallest. A (0,0), G (10,0), C (5,0), radius 1 give a 100, b -100, c 24, so the roots
// are 0.4 and 0.6, the count is 2 and the first is 0.4. From inside the circle the entry root is
// negative, so what is found is the way out.
int CKCollisionQueries::IntersectSegmentCircle(float a_fAx, float a_fAz, float a_fGx, float a_fGz, float a_fCx,
                                               float a_fCz, float a_fRadius, float& a_rFirst)
{
    const float fRx = a_fAx - a_fCx, fRz = a_fAz - a_fCz;
    const float a = a_fGx * a_fGx + a_fGz * a_fGz;
    const float b = 2.0f * (a_fGx * fRx + a_fGz * fRz);
    const float c = fRx * fRx + fRz * fRz - a_fRadius * a_fRadius;
    // Without motion a and b are both zero, and a start exactly on the circle is the one hit. A
    // tiny motion can underflow in a while b survives; the equation is then linear.
    if (a == 0.0f)
    {
        float t;
        if (b != 0.0f)
            t = -c / b;
        else if (c == 0.0f)
            t = 0.0f;
        else
            return 0;
        if (!CylinderInUnit(t))
            return 0;
        a_rFirst = t;
        return 1;
    }
    const float fDisc = b * b - 4.0f * a * c;
    // Written negated so that a NaN discriminant also ends as no hit. a_rFirst then keeps its old
    // value, so callers must look at the count first.
    if (!(fDisc >= 0.0f))
        return 0;
    const float fRoot = TableSqrt(fDisc);
    const float aRoots[2] = {(-b - fRoot) / (2.0f * a), (-b + fRoot) / (2.0f * a)};
    int iCount = 0;
    for (float t : aRoots)
        if (CylinderInUnit(t))
        {
            if (iCount == 0 || t < a_rFirst)
                a_rFirst = t;
            ++iCount;
        }
    return iCount;
}

// Fills the shared record list that the tests and sweeps below read, replacing what the previous
// gathering left. The grounds append their records through m_uEdgeCount.
void CKCollisionQueries::Gather(float a_fRadius, float a_fHeight, const KSegment& a_rMotion, bool a_bCull,
                                bool a_bLines)
{
    // The fresh stamp marks grounds already handled in this query, so one listed in several
    // klusters gives its edges once.
    NextQueryStamp();
    m_uEdgeCount = 0;
    CSEdgeRecord* pRecords = EdgeRecords();
    const KV3d& p = a_rMotion.m_vOrigin;
    const KV3d e = {p.x + a_rMotion.m_vDirection.x, p.y + a_rMotion.m_vDirection.y, p.z + a_rMotion.m_vDirection.z};
    const float r = a_bLines ? 0.0f : a_fRadius;
    // The box covers the whole motion, from the lowest feet to the highest head. Origin (0,0,0),
    // direction (4,-1,0), radius 0.5 and height 2 give x -0.5 to 4.5, y -1 to 2 and z -0.5 to 0.5.
    const KMeshBox oQuery = {{std::fmax(p.x, e.x) + r, std::fmax(p.y, e.y) + a_fHeight, std::fmax(p.z, e.z) + r},
                             {std::fmin(p.x, e.x) - r, std::fmin(p.y, e.y), std::fmin(p.z, e.z) - r}};
    KWalkedSector aSectors[2];
    const int iSectors = WalkSectors(aSectors);
    bool bFull = false;
    for (int i = 0; i < iSectors && !bFull; ++i)
    {
        if (!CylinderBoxTakesPart(oQuery, aSectors[i].m_oBox))
            continue;
        CylinderForKlusters(
            aSectors[i].m_pFirst,
            [&](CKMeshKluster* a_pKluster)
            {
                // Returning from the callback leaves just this kluster, so bFull has to be checked
                // again here and in the sector loop to end the whole walk.
                if (bFull || !CylinderBoxTakesPart(oQuery, a_pKluster->m_oBox))
                    return;
                for (std::uint32_t j = 0; j < a_pKluster->m_uActiveGroundCount; ++j)
                {
                    auto* pGround = static_cast<CGround*>(a_pKluster->m_ppActiveGrounds[j]);
                    const KMeshBox& b = pGround->m_oBox;
                    // Unlike the sector and kluster test, touching boxes take part here. The floor
                    // is raised or lowered by the ground's own edge offset, and again nothing
                    // compares the query with the box's top.
                    if (pGround->GetStamp() == m_uQueryStamp || oQuery.m_vMax.x < b.m_vMin.x || oQuery.m_vMin.x > b.m_vMax.x
                        || oQuery.m_vMax.z < b.m_vMin.z || oQuery.m_vMin.z > b.m_vMax.z
                        || !(oQuery.m_vMax.y >= b.m_vMin.y + pGround->m_fEdgeFloorOffset) || !pGround->IsActive())
                        continue;
                    // Once the list is full the remaining grounds are left out; the records
                    // gathered so far stay in use.
                    if (m_uEdgeCount >= MaxEdgeRecords)
                    {
                        bFull = true;
                        return;
                    }
                    pGround->SetStamp(m_uQueryStamp);
                    if (a_bLines)
                        pGround->GatherEdgeLines(pRecords, m_uEdgeCount, a_rMotion, oQuery, a_bCull);
                    else
                        pGround->GatherEdges(pRecords, m_uEdgeCount, a_rMotion, oQuery, a_fRadius, a_bCull);
                }
            });
    }
}

// Must run before TestCylinderAgainstEdges or SweepCylinder, which read the list without
// gathering, and with a motion that covers the places they will ask about.
void CKCollisionQueries::GatherEdges(float a_fRadius, float a_fHeight, const KSegment& a_rMotion, bool a_bCull)
{
    Gather(a_fRadius, a_fHeight, a_rMotion, a_bCull, false);
}

void CKCollisionQueries::GatherEdgeLines(float a_fHeight, const KSegment& a_rMotion, bool a_bCull)
{
    Gather(0.0f, a_fHeight, a_rMotion, a_bCull, true);
}

// Keeps one contact, not a sum: the deepest one against an edge's line, or the deepest corner
// contact if no line is touched. With no contact just the shortened flag is changed, so the
// normal, push and gaps must not be read after a false answer.
bool CKCollisionQueries::TestCylinderAgainstEdges(float a_fRadius, float a_fHeight, const KV3d& a_rFeet,
                                                  CSCylinderContact& a_rContact)
{
    a_rContact.m_uFlags = std::uint8_t(a_rContact.m_uFlags & ~CSCylinderContact::FlagShortened);
    const CSEdgeRecord* pRecords = EdgeRecords();
    const float r = a_fRadius;
    float fBest = -3.4028235e38f;
    bool bContact = false, bInterior = false;
    // The contact pushes out along the normal by the depth and the margin.
    const auto Accept = [&](const CSEdgeRecord& a_rRecord, float a_fNx, float a_fNz, float a_fDepth, float a_fTop,
                            float a_fBottom)
    {
        a_rContact.m_vNormal = {a_fNx, 0.0f, a_fNz};
        // The margin carries the centre slightly past the surface, so that rounding does not leave
        // it in contact again after the push.
        a_rContact.m_vPush = {(a_fDepth + Margin) * a_fNx, 0.0f, (a_fDepth + Margin) * a_fNz};
        CylinderSetKind(a_rContact.m_uFlags, a_rRecord.IsWall());
        a_rContact.m_fTopGap = a_fTop;
        a_rContact.m_fBottomGap = a_fBottom;
        fBest = a_fDepth;
        bContact = true;
    };
    for (std::uint32_t i = 0; i < m_uEdgeCount; ++i)
    {
        const CSEdgeRecord& rec = pRecords[i];
        const float nx = rec.m_fNormalX, nz = rec.m_fNormalZ;
        // t is how far the centre must go along the normal to stand on the record's line. Feet at
        // x 0, start at x 0.3 and normal (1,0) give t 0.3, pushed by 0.3 plus the margin. The
        // first line contact replaces a corner contact even if that was deeper.
        const float t = (rec.m_fStartX - a_rFeet.x) * nx + (rec.m_fStartZ - a_rFeet.z) * nz;
        if (t >= 0.0f && t <= r && (!bInterior || t > fBest))
        {
            // The direction is not normalised, so k is measured against the squared length.
            // Direction (4,0) and k 4 give s 4/16 = 0.25. A zero-length edge has k 0 and takes s
            // 0.
            const float fLength2 = rec.m_fDirectionX * rec.m_fDirectionX + rec.m_fDirectionZ * rec.m_fDirectionZ;
            const float k = (a_rFeet.x + nx * t - rec.m_fStartX) * rec.m_fDirectionX
                            + (a_rFeet.z + nz * t - rec.m_fStartZ) * rec.m_fDirectionZ;
            if (k >= 0.0f && k <= fLength2)
            {
                const float s = fLength2 > 0.0f ? k / fLength2 : 0.0f;
                float fTop = a_rContact.m_fTopGap, fBottom = a_rContact.m_fBottomGap;
                if (CylinderReaches(rec, a_rFeet.y, a_fHeight, CylinderEdgeY(rec, s), CylinderEdgeExtrusion(rec, s), fTop,
                                    fBottom))
                {
                    Accept(rec, nx, nz, t, fTop, fBottom);
                    bInterior = true;
                    continue;
                }
            }
        }
        // A line contact found in an earlier record rules out corner contacts for the rest of the
        // loop.
        if (bInterior)
            continue;
        const float fEx = a_rFeet.x - rec.m_fEndX, fEz = a_rFeet.z - rec.m_fEndZ;
        const float fSx = a_rFeet.x - rec.m_fPlainStartX, fSz = a_rFeet.z - rec.m_fPlainStartZ;
        const float d1 = fEx * fEx + fEz * fEz, d0 = fSx * fSx + fSz * fSz, r2 = r * r;
        int iVertex = -1;
        // The start corner is taken when it alone is within the radius. The end corner is taken
        // when both are and it is at least as near.
        if (d1 > r2 && d0 <= r2)
            iVertex = 0;
        else if (d1 <= r2 && d0 <= r2)
            iVertex = d1 <= d0 ? 1 : 0;
        if (iVertex < 0)
            continue;
        const float fVx = iVertex ? rec.m_fEndX : rec.m_fPlainStartX;
        const float fVz = iVertex ? rec.m_fEndZ : rec.m_fPlainStartZ;
        // Overlap of the circle with the corner: radius 0.5 and distance 0.3 give depth 0.2.
        const float p = r - TableSqrt(iVertex ? d1 : d0);
        float fTop = a_rContact.m_fTopGap, fBottom = a_rContact.m_fBottomGap;
        if (p > fBest
            && CylinderReaches(rec, a_rFeet.y, a_fHeight, iVertex ? rec.m_fEndY : rec.m_fStartY,
                               iVertex ? rec.m_fEndExtrusion : rec.m_fStartExtrusion, fTop, fBottom))
        {
            float fNx = a_rFeet.x - fVx, fNz = a_rFeet.z - fVz;
            CylinderNormalise(fNx, fNz);
            Accept(rec, fNx, fNz, p, fTop, fBottom);
        }
    }
    return bContact;
}

// Without a_bGather the records of the last gathering are reused, which is correct only if that
// one covered this position, radius and height.
bool CKCollisionQueries::TestCylinderAt(float a_fRadius, float a_fHeight, const KV3d& a_rFeet,
                                        CSCylinderContact& a_rContact, bool a_bGather)
{
    if (a_bGather)
        GatherEdges(a_fRadius, a_fHeight, {a_rFeet, {0.0f, 0.0f, 0.0f}}, false);
    return TestCylinderAgainstEdges(a_fRadius, a_fHeight, a_rFeet, a_rContact);
}

// Finds the earliest hit of the moving cylinder among the gathered records; the record index stays
// negative without one. Of the contact it writes only the wall flag and the gaps, so the callers
// work out normal and push themselves.
CKCollisionQueries::KSweepHit CKCollisionQueries::SweepPass(float a_fRadius, float a_fHeight, const KV3d& a_rStart,
                                                            float a_fDx, float a_fDz, float a_fDy, bool a_bSkipBehind,
                                                            int a_iSkip, CSCylinderContact& a_rContact)
{
    const CSEdgeRecord* pRecords = EdgeRecords();
    const KV3d& p = a_rStart;
    KSweepHit oHit;
    for (std::uint32_t i = 0; i < m_uEdgeCount; ++i)
    {
        if (int(i) == a_iSkip)
            continue;
        const CSEdgeRecord& rec = pRecords[i];
        // Drops edges whose plain line the start is already behind, so they do not hold back a
        // cylinder leaving from their far side. With normal (1,0) and the edge at x 0, a start at
        // x -1 is skipped and one at x 2 is kept.
        if (a_bSkipBehind
            && (rec.m_fPlainStartX - p.x) * rec.m_fNormalX + (rec.m_fPlainStartZ - p.z) * rec.m_fNormalZ > 0.0f)
            continue;
        const float fEx = rec.m_fDirectionX, fEz = rec.m_fDirectionZ;
        // Solves p + t*D = S + s*E by cross products; q is zero for parallel motion, where only
        // the corners can be hit. p (0,0), D (10,0), S (4,-1), E (0,2) give q 20, t 8/20 = 0.4 and
        // s 10/20 = 0.5.
        const float q = a_fDx * fEz - a_fDz * fEx;
        if (q != 0.0f)
        {
            const float fOx = rec.m_fStartX - p.x, fOz = rec.m_fStartZ - p.z;
            const float t = (fEz * fOx - fEx * fOz) / q;
            const float s = (a_fDz * fOx - a_fDx * fOz) / q;
            if (CylinderInUnit(t) && CylinderInUnit(s) && t < oHit.m_fFraction)
            {
                float fTop = a_rContact.m_fTopGap, fBottom = a_rContact.m_fBottomGap;
                // The height is tested where the feet are at the time of the hit, not at the start
                // of the motion.
                if (CylinderReaches(rec, p.y + a_fDy * t, a_fHeight, CylinderEdgeY(rec, s), CylinderEdgeExtrusion(rec, s),
                                    fTop, fBottom))
                {
                    oHit = {t, int(i), -1};
                    CylinderSetKind(a_rContact.m_uFlags, rec.IsWall());
                    a_rContact.m_fTopGap = fTop;
                    a_rContact.m_fBottomGap = fBottom;
                }
                // Crossing the line within its ends settles this record: its corners are not
                // tried, even if the height missed.
                continue;
            }
        }
        for (int iVertex = 1; iVertex >= 0; --iVertex)
        {
            float t1 = 0.0f;
            const float fVx = iVertex ? rec.m_fEndX : rec.m_fPlainStartX;
            const float fVz = iVertex ? rec.m_fEndZ : rec.m_fPlainStartZ;
            if (IntersectSegmentCircle(p.x, p.z, a_fDx, a_fDz, fVx, fVz, a_fRadius, t1) == 0 || !(t1 < oHit.m_fFraction))
                continue;
            float fTop = a_rContact.m_fTopGap, fBottom = a_rContact.m_fBottomGap;
            if (CylinderReaches(rec, p.y + a_fDy * t1, a_fHeight, iVertex ? rec.m_fEndY : rec.m_fStartY,
                                iVertex ? rec.m_fEndExtrusion : rec.m_fStartExtrusion, fTop, fBottom))
            {
                oHit = {t1, int(i), iVertex};
                CylinderSetKind(a_rContact.m_uFlags, rec.IsWall());
                a_rContact.m_fTopGap = fTop;
                a_rContact.m_fBottomGap = fBottom;
            }
            break;
        }
    }
    return oHit;
}

// Tries the full motion, then one slide along the first surface hit. On MoveSlide and MoveOverlap
// m_vPush is a correction to add to the full destination p + d, not to the start; every branch
// below converts to that form.
int CKCollisionQueries::MoveCylinder(float a_fRadius, float a_fHeight, const KSegment& a_rMotion,
                                     CSCylinderContact& a_rContact)
{
    GatherEdges(a_fRadius, a_fHeight, a_rMotion, false);
    if (m_uEdgeCount == 0)
        return MoveFree;
    const KV3d& p = a_rMotion.m_vOrigin;
    const KV3d& d = a_rMotion.m_vDirection;
    const auto Static = [&]() -> int
    {
        // An overlap at the start matters only if its push opposes the motion; otherwise the
        // destination decides. For purely vertical motion the product is zero, as pushes are
        // horizontal, so the destination is always what counts.
        if (TestCylinderAgainstEdges(a_fRadius, a_fHeight, p, a_rContact)
            && a_rContact.m_vPush.x * d.x + a_rContact.m_vPush.y * d.y + a_rContact.m_vPush.z * d.z < 0.0f)
        {
            // The push was measured from p, so d is subtracted: p + d + (push - d) ends at p +
            // push.
            a_rContact.m_vPush = {a_rContact.m_vPush.x - d.x, a_rContact.m_vPush.y - d.y, a_rContact.m_vPush.z - d.z};
            return MoveOverlap;
        }
        return TestCylinderAgainstEdges(a_fRadius, a_fHeight, {p.x + d.x, p.y + d.y, p.z + d.z}, a_rContact) ? MoveOverlap
                                                                                                              : MoveFree;
    };
    if (d.x == 0.0f && d.z == 0.0f)
        return Static();
    const CSEdgeRecord* pRecords = EdgeRecords();
    const KSweepHit oFirst = SweepPass(a_fRadius, a_fHeight, p, d.x, d.z, d.y, true, -1, a_rContact);
    if (oFirst.m_iRecord < 0)
        return Static();
    const float T = oFirst.m_fFraction;
    const auto VertexNormal = [&](const KSweepHit& a_rHit, float a_fDx, float a_fDz, float& a_rNx, float& a_rNz)
    {
        const CSEdgeRecord& rec = pRecords[a_rHit.m_iRecord];
        if (a_rHit.m_iVertex < 0)
        {
            a_rNx = rec.m_fNormalX;
            a_rNz = rec.m_fNormalZ;
            return;
        }
        a_rNx = p.x + a_fDx * a_rHit.m_fFraction - (a_rHit.m_iVertex ? rec.m_fEndX : rec.m_fPlainStartX);
        a_rNz = p.z + a_fDz * a_rHit.m_fFraction - (a_rHit.m_iVertex ? rec.m_fEndZ : rec.m_fPlainStartZ);
        CylinderNormalise(a_rNx, a_rNz);
    };
    float nx = 0.0f, nz = 0.0f;
    VertexNormal(oFirst, d.x, d.z, nx, nz);
    // Cancels the part of the remaining motion that goes into the surface and adds the margin.
    // With normal (0,1), d (4,-10) in x and z and T 0.4, f is -10 * -0.6 = 6 plus the margin, so
    // the new motion is (4, -4 + margin): x is kept and z stops at the surface.
    const float f = (d.x * nx + d.z * nz) * (T - 1.0f) + Margin;
    // Negative when the rest of the motion leads away from the surface by more than the margin, so
    // there is nothing to slide along.
    if (f < 0.0f)
        return Static();
    a_rContact.m_vNormal = {nx, 0.0f, nz};
    const float vx = nx * f, vz = nz * f;
    const float dx2 = d.x + vx, dz2 = d.z + vz;
    // The corrected motion is swept from the original start, not from the hit point. The first
    // record is left out, since the slide runs along it, and edges the start is behind now count
    // too.
    const KSweepHit oSecond = SweepPass(a_fRadius, a_fHeight, p, dx2, dz2, d.y, false, oFirst.m_iRecord, a_rContact);
    if (oSecond.m_iRecord < 0)
    {
        // The sweep can miss an overlap at the end point, so it is tested there; the slide
        // correction is then added to the push to keep it relative to p + d.
        if (TestCylinderAgainstEdges(a_fRadius, a_fHeight, {p.x + d.x + vx, p.y + d.y, p.z + d.z + vz}, a_rContact))
        {
            a_rContact.m_vPush.x += vx;
            a_rContact.m_vPush.z += vz;
            return MoveOverlap;
        }
        a_rContact.m_vPush = {vx, 0.0f, vz};
        a_rContact.m_uFlags = std::uint8_t(a_rContact.m_uFlags & ~CSCylinderContact::FlagShortened);
        return MoveSlide;
    }
    float n2x = 0.0f, n2z = 0.0f;
    VertexNormal(oSecond, dx2, dz2, n2x, n2z);
    a_rContact.m_vNormal = {n2x, 0.0f, n2z};
    const float L = TableSqrt(dx2 * dx2 + dz2 * dz2);
    const float T2 = oSecond.m_fFraction;
    // Stops the margin short of the second surface: length 5 and fraction 0.4 leave 2 minus the
    // margin. Passing this test also means L is above zero for the divisions below.
    if (L * T2 > Margin)
    {
        const float fTravel = L * T2 - Margin;
        const float fPx = p.x + dx2 / L * fTravel, fPz = p.z + dz2 / L * fTravel;
        // Only the horizontal travel is cut short; the vertical motion is applied in full, so the
        // correction has no y part.
        const float v2x = fPx - (p.x + d.x), v2z = fPz - (p.z + d.z);
        if (TestCylinderAgainstEdges(a_fRadius, a_fHeight, {fPx, p.y + d.y, fPz}, a_rContact))
        {
            a_rContact.m_vPush.x += v2x;
            a_rContact.m_vPush.z += v2z;
            return MoveOverlap;
        }
        a_rContact.m_vPush = {v2x, 0.0f, v2z};
        a_rContact.m_uFlags |= CSCylinderContact::FlagShortened;
        return MoveSlide;
    }
    // No room to move at all. The flag is set after the test because the test clears it.
    // MoveBlocked leaves m_vPush as the caller passed it, so it is not a correction to apply.
    if (!TestCylinderAgainstEdges(a_fRadius, a_fHeight, p, a_rContact))
    {
        a_rContact.m_uFlags |= CSCylinderContact::FlagShortened;
        return MoveBlocked;
    }
    a_rContact.m_vPush = {a_rContact.m_vPush.x - d.x, a_rContact.m_vPush.y - d.y, a_rContact.m_vPush.z - d.z};
    return MoveOverlap;
}

// Works on the records already gathered and leaves a_rCrossing alone when nothing is hit.
bool CKCollisionQueries::SweepCylinder(float a_fRadius, float a_fHeight, const KSegment& a_rMotion,
                                       CSEdgeCrossing& a_rCrossing)
{
    const KV3d& p = a_rMotion.m_vOrigin;
    const KV3d& d = a_rMotion.m_vDirection;
    CSCylinderContact oContact;
    const KSweepHit oHit = SweepPass(a_fRadius, a_fHeight, p, d.x, d.z, d.y, true, -1, oContact);
    if (oHit.m_iRecord < 0)
        return false;
    const CSEdgeRecord& rec = EdgeRecords()[oHit.m_iRecord];
    a_rCrossing.m_fFraction = oHit.m_fFraction;
    // A hit between the corners also reports 0 here; bit 2 of the flags tells a start corner hit
    // from it.
    a_rCrossing.m_fEdgePosition = oHit.m_iVertex == 1 ? 1.0f : 0.0f;
    a_rCrossing.m_fTopGap = oContact.m_fTopGap;
    a_rCrossing.m_fBottomGap = oContact.m_fBottomGap;
    a_rCrossing.m_uFlags = std::uint8_t((rec.IsWall() ? 1 : 0) | (oHit.m_iVertex >= 0 ? 2 : 0));
    a_rCrossing.m_vEdgeStart = {rec.m_fPlainStartX, rec.m_fStartY, rec.m_fPlainStartZ};
    a_rCrossing.m_vEdgeDirection = {rec.m_fDirectionX, rec.m_fEndY - rec.m_fStartY, rec.m_fDirectionZ};
    float nx = rec.m_fNormalX, nz = rec.m_fNormalZ;
    if (oHit.m_iVertex >= 0)
    {
        // For a corner the normal runs from the corner to the cylinder's centre at the moment of
        // the hit.
        nx = p.x + d.x * oHit.m_fFraction - (oHit.m_iVertex ? rec.m_fEndX : rec.m_fPlainStartX);
        nz = p.z + d.z * oHit.m_fFraction - (oHit.m_iVertex ? rec.m_fEndZ : rec.m_fPlainStartZ);
        CylinderNormalise(nx, nz);
    }
    a_rCrossing.m_vEdgeNormal = {nx, 0.0f, nz};
    return true;
}

// Treats the motion as a line without radius, so corners play no part and bit 2 is not set. Purely
// vertical motion passes the zero check but is parallel to every edge, and so finds nothing.
bool CKCollisionQueries::FindEdgeCrossing(float a_fHeight, const KSegment& a_rMotion, CSEdgeCrossing& a_rCrossing,
                                          bool a_bCull, bool a_bGather)
{
    const KV3d& p = a_rMotion.m_vOrigin;
    const KV3d& d = a_rMotion.m_vDirection;
    if (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f)
        return false;
    if (a_bGather)
        GatherEdgeLines(a_fHeight, a_rMotion, a_bCull);
    if (m_uEdgeCount == 0)
        return false;
    const CSEdgeRecord* pRecords = EdgeRecords();
    // Above any fraction that can be accepted, so the first valid crossing wins. It remains in
    // place when the search fails, so the return value has to be checked.
    a_rCrossing.m_fFraction = 2.0f;
    int iChosen = -1;
    for (std::uint32_t i = 0; i < m_uEdgeCount; ++i)
    {
        const CSEdgeRecord& rec = pRecords[i];
        const float q = d.x * rec.m_fDirectionZ - d.z * rec.m_fDirectionX;
        if (q == 0.0f)
            continue;
        const float fOx = rec.m_fStartX - p.x, fOz = rec.m_fStartZ - p.z;
        const float t = (rec.m_fDirectionZ * fOx - rec.m_fDirectionX * fOz) / q;
        const float s = (d.z * fOx - d.x * fOz) / q;
        if (!CylinderInUnit(t) || !CylinderInUnit(s) || !(t < a_rCrossing.m_fFraction))
            continue;
        float fTop = a_rCrossing.m_fTopGap, fBottom = a_rCrossing.m_fBottomGap;
        if (!CylinderReaches(rec, p.y + d.y * t, a_fHeight, CylinderEdgeY(rec, s), CylinderEdgeExtrusion(rec, s), fTop,
                             fBottom))
            continue;
        a_rCrossing.m_fFraction = t;
        a_rCrossing.m_fEdgePosition = s;
        a_rCrossing.m_uFlags = std::uint8_t(rec.IsWall() ? 1 : 0);
        a_rCrossing.m_fTopGap = fTop;
        a_rCrossing.m_fBottomGap = fBottom;
        iChosen = int(i);
    }
    if (iChosen < 0)
        return false;
    const CSEdgeRecord& rec = pRecords[iChosen];
    a_rCrossing.m_vEdgeStart = {rec.m_fStartX, rec.m_fStartY, rec.m_fStartZ};
    a_rCrossing.m_vEdgeDirection = {rec.m_fDirectionX, rec.m_fEndY - rec.m_fStartY, rec.m_fDirectionZ};
    // Taken from the edge's direction turned a quarter, not from the record's normal: direction
    // (0,2) gives (2,0) and then (1,0).
    float nx = rec.m_fDirectionZ, nz = -rec.m_fDirectionX;
    CylinderNormalise(nx, nz);
    a_rCrossing.m_vEdgeNormal = {nx, 0.0f, nz};
    return true;
}
