/*
 * Loads, saves and queries the triangle meshes that segment casts and moving characters collide
 * with. Loading fills one data block per mesh and rejects a record whose sizes or border indices
 * disagree; contact searches then find a triangle under a point and turn its plane into a height,
 * a state and a distance. Static grounds take points as given, while walls and dynamic grounds
 * first carry them into the mesh frame, so their contacts hold points and normals of that frame.
 * Dynamic meshes rely on UpdateTransform, or Follow for grounds, to refresh matrices and world box
 * before a query.
 */
#include "Legacy/Services/Collision/KCollisionMeshes.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/Klusters/CKMeshKluster.h"

#include <cmath>

namespace
{
// Each pair must agree with the category and ClassId that the class declares in the header.
const CKTClassRegistration<CCollisionMesh> s_oCollisionMeshRegistration(12, 14);
const CKTClassRegistration<CGround> s_oGroundRegistration(12, 18);
const CKTClassRegistration<CDynamicGround> s_oDynamicGroundRegistration(12, 19);
const CKTClassRegistration<CWall> s_oWallRegistration(12, 20);
const CKTClassRegistration<CDynamicWall> s_oDynamicWallRegistration(12, 21);

// Widens the query box in x and z when edges are gathered for a moving cylinder; line gathering
// uses no margin.
constexpr float MeshGatherMargin = 0.1f;

float CollisionMin(float a_fA, float a_fB)
{
    return a_fA < a_fB ? a_fA : a_fB;
}
float CollisionMax(float a_fA, float a_fB)
{
    return a_fA > a_fB ? a_fA : a_fB;
}

// Whether the triangle pointer names one of the mesh's own triangles.
bool MeshOwnsTriangle(const ICollisionMesh& a_rMesh, const KMeshTriangle* a_pTriangle)
{
    // The range is half open, so a mesh without triangles owns none. Callers ask this before
    // reading through a remembered pointer, which may belong to another mesh.
    return a_pTriangle && a_pTriangle >= a_rMesh.m_pTriangles
           && a_pTriangle < a_rMesh.m_pTriangles + a_rMesh.m_uTriangleCount;
}

KSegment MeshSegmentToLocal(const KSegment& a_rSegment, const GfxMatrix& a_rWorldToLocal)
{
    // The origin moves as a point and the direction as a vector, without translation. An affine
    // change of frame keeps the fraction along the segment, so a hit fraction found locally also
    // holds on the world segment.
    return {KTransformPoint(a_rSegment.m_vOrigin, a_rWorldToLocal),
            KTransformVector(a_rSegment.m_vDirection, a_rWorldToLocal)};
}

void MeshWriteBox(IKFile* a_pFile, const KMeshBox& a_rBox)
{
    // The record holds the maximum corner before the minimum corner.
    const float a[6] = {a_rBox.m_vMax.x, a_rBox.m_vMax.y, a_rBox.m_vMax.z,
                        a_rBox.m_vMin.x, a_rBox.m_vMin.y, a_rBox.m_vMin.z};
    a_pFile->WriteValues(a, 4, 6);
}

// The node's world matrix, or none without a node or frame.
const GfxMatrix* MeshNodeWorld(const CSGMovable* a_pNode)
{
    return a_pNode ? a_pNode->GetWorldMatrix() : nullptr;
}
} // namespace

float KSurfaceHeight(const ICollisionMesh& a_rMesh, const KMeshTriangle& a_rTriangle, const KV3d& a_rNormal,
                     const KV3d& a_rPoint)
{
    // A vertical triangle has no single height over x-z; returning the point's own height also
    // avoids the division by zero below.
    if (a_rNormal.y == 0.0f)
        return a_rPoint.y;
    const KV3d& c = a_rMesh.Vertex(a_rTriangle.m_uC);
    // Solves the plane equation n . (p - c) = 0 for y. With c = (0, 2, 0), n = (0.6, 0.8, 0) and a
    // point at x = 4, z = 0, the height is 2 - 2.4 / 0.8 = -1.
    return c.y - ((a_rPoint.x - c.x) * a_rNormal.x + (a_rPoint.z - c.z) * a_rNormal.z) / a_rNormal.y;
}

void CSGroundContact::SetFromSegmentHit(const KSegment& a_rSegment, const CSSegmentHit& a_rHit)
{
    m_pMesh = a_rHit.m_pMesh;
    m_pTriangle = a_rHit.m_pTriangle;
    m_iState = Below;
    m_fDistance = 0.0f;
    m_uSector = a_rHit.m_uSector;
    const KV3d& o = a_rSegment.m_vOrigin;
    const KV3d& d = a_rSegment.m_vDirection;
    const float f = a_rHit.m_fFraction;
    // The caller must pass the same world segment that produced the hit, since the fraction is
    // measured along its unnormalised direction.
    m_vPoint = {o.x + f * d.x, o.y + f * d.y, o.z + f * d.z};
    // Without a mesh or triangle the contact still gets its point, but the normal keeps its former
    // value.
    if (!m_pMesh || !m_pTriangle)
        return;
    m_vNormal = m_pMesh->TriangleNormal(*m_pTriangle);
    // Contacts on a dynamic ground are kept in the ground's own frame, as ContactOn stores them,
    // so the world point is converted here. The normal needs no conversion because it comes from
    // local vertices.
    if (m_pMesh->GetClassId() == CDynamicGround::ClassId)
        if (const GfxMatrix* pToLocal = m_pMesh->GetWorldToLocal())
            m_vPoint = KTransformPoint(m_vPoint, *pToLocal);
}

// ---------------------------------------------------------------- plain mesh

int CCollisionMesh::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    // Created before the first read and asked only after the last, so that it covers the whole
    // record.
    const KMeshRecordSpan oSpan(a_pFile);
    // The order matters: BaseDataSize depends on the counts that LoadBase reads, and the span can
    // be judged only once the record has been read.
    if (!LoadBase(a_pFile) || !FinishData(BaseDataSize()) || !oSpan.Fits(a_pFile))
    {
        Clear();
        return 0;
    }
    return 1;
}

int CCollisionMesh::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    const std::uint32_t uSize = BaseDataSize();
    a_pFile->WriteValues(&uSize, 4, 1);
    return 1;
}

// ---------------------------------------------------------------- ground

void CGround::Clear()
{
    ICollisionMesh::Clear();
    m_pBorderEdges = nullptr;
    m_pBorderWalls = nullptr;
    m_uBorderEdgeCount = 0;
    m_uBorderWallCount = 0;
}

std::uint32_t CGround::GroundDataSize() const
{
    // The block holds base data, then edges, then walls. With 3 triangles (18 bytes, padded to
    // 20), 4 vertices (48), 2 edges (8) and 1 wall (12) the size is 88.
    return BaseDataSize() + 4u * m_uBorderEdgeCount + 12u * m_uBorderWallCount;
}

bool CGround::LoadGround(IKFile* a_pFile)
{
    // The old border pointers refer to the previous data block, so they are dropped before
    // LoadBase replaces it.
    CGround::Clear();
    if (!LoadBase(a_pFile))
        return false;
    std::uint16_t uEdges = 0, uWalls = 0;
    std::uint32_t uOffset = BaseDataSize();
    // The array must fit into the block before a pointer is set or anything is read into it. The
    // count has 16 bits, so 4 x count cannot overflow.
    bool bRead = KReadMeshValues(a_pFile, &uEdges, 2, 1) && uOffset + 4u * uEdges <= GetDataSize();
    if (bRead)
    {
        m_pBorderEdges = reinterpret_cast<KBorderEdge*>(DataAt(uOffset));
        m_uBorderEdgeCount = uEdges;
        bRead = KReadMeshValues(a_pFile, m_pBorderEdges, 2, 2 * uEdges);
        uOffset += 4u * uEdges;
    }
    bRead = bRead && KReadMeshValues(a_pFile, &uWalls, 2, 1) && uOffset + 12u * uWalls <= GetDataSize();
    if (bRead)
    {
        // Walls start right behind the edges, as uOffset has been advanced by the edge array's
        // size.
        m_pBorderWalls = reinterpret_cast<KBorderWall*>(DataAt(uOffset));
        m_uBorderWallCount = uWalls;
        // A wall mixes 2-byte indices with 4-byte floats, so each wall takes two reads with
        // different element sizes.
        for (std::uint32_t i = 0; bRead && i < uWalls; ++i)
            bRead = KReadMeshValues(a_pFile, &m_pBorderWalls[i].m_uStart, 2, 2)
                    && KReadMeshValues(a_pFile, &m_pBorderWalls[i].m_fStartExtrusion, 4, 2);
    }
    // GroundDataSize uses the border counts set above, so the final size check has to come after
    // both arrays.
    bRead = bRead && KReadMeshValues(a_pFile, &m_fEdgeFloorOffset, 4, 1)
            && KReadMeshValues(a_pFile, &m_fReferenceHeight, 4, 1) && FinishData(GroundDataSize());
    // Gather looks up vertices by these indices without a check of its own, so one index at or
    // beyond the vertex count rejects the entire ground.
    for (std::uint32_t i = 0; bRead && i < m_uBorderEdgeCount; ++i)
        bRead = m_pBorderEdges[i].m_uStart < m_uVertexCount && m_pBorderEdges[i].m_uEnd < m_uVertexCount;
    for (std::uint32_t i = 0; bRead && i < m_uBorderWallCount; ++i)
        bRead = m_pBorderWalls[i].m_uStart < m_uVertexCount && m_pBorderWalls[i].m_uEnd < m_uVertexCount;
    // A partial load leaves no border arrays or counts behind.
    if (!bRead)
        CGround::Clear();
    return bRead;
}

int CGround::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    const KMeshRecordSpan oSpan(a_pFile);
    if (LoadGround(a_pFile) && oSpan.Fits(a_pFile))
        return 1;
    CGround::Clear();
    return 0;
}

void CGround::SaveGround(IKFile* a_pFile)
{
    // The size covers the whole block, although only the border part of it is written after it.
    const std::uint32_t uSize = GroundDataSize();
    a_pFile->WriteValues(&uSize, 4, 1);
    a_pFile->WriteValues(&m_uBorderEdgeCount, 2, 1);
    if (m_uBorderEdgeCount)
        a_pFile->WriteValues(m_pBorderEdges, 2, 2 * m_uBorderEdgeCount);
    a_pFile->WriteValues(&m_uBorderWallCount, 2, 1);
    for (std::uint32_t i = 0; i < m_uBorderWallCount; ++i)
    {
        a_pFile->WriteValues(&m_pBorderWalls[i].m_uStart, 2, 2);
        a_pFile->WriteValues(&m_pBorderWalls[i].m_fStartExtrusion, 4, 2);
    }
    a_pFile->WriteValues(&m_fEdgeFloorOffset, 4, 1);
    a_pFile->WriteValues(&m_fReferenceHeight, 4, 1);
}

int CGround::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    SaveGround(a_pFile);
    return 1;
}

namespace
{
// A ground was switched or moved: the level and the klusters rebuild.
void MeshGroundsChanged()
{
    // The flag is added to those already pending, so other requested updates survive. The klusters
    // are told even when there is no level.
    if (IKLevelSectors* pLevel = KGetLevelSectors())
        pLevel->SetUpdateFlags(std::uint8_t(pLevel->GetUpdateFlags() | IKLevelSectors::GroundsChanged));
    CKMeshKluster::NoteGroundsChanged();
}
} // namespace

void CGround::SetActive(bool a_bValue)
{
    // Only the active bit changes. The rebuild is requested even if the ground already had this
    // state.
    m_uStateFlags = std::uint16_t(a_bValue ? (m_uStateFlags | StateActive) : (m_uStateFlags & ~StateActive));
    MeshGroundsChanged();
}

int CGround::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    // Bits 8 to 15 hold the message family. A result of 1 means the message was not handled here,
    // 0 that it was.
    if (((a_iMessage >> 8) & 0xFF) != 0x0B)
        return 1;
    const int iCode = a_iMessage & 0xFF;
    if (iCode > 0x13)
        return 1;
    // From code 2 on, even codes set and odd codes clear. 0x0B07 has code 7: (7 - 2) / 2 = 2 and 7
    // is odd, so flag bit 2 is cleared.
    if (iCode < 2)
        SetActive(iCode == 0);
    else
        SetGroundFlag((iCode - 2) / 2, (iCode & 1) == 0);
    return 0;
}

bool CGround::ContactOn(const CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact, const KV3d& a_rPoint,
                        bool a_bRetest, bool a_bKeepFarState)
{
    const KMeshTriangle* pTriangle = a_bRetest ? a_rContact.m_pTriangle : FindTriangleUnder(a_rPoint);
    // Ownership is tested before TriangleHoldsPoint, so a retest never examines a triangle of
    // another mesh.
    if (!pTriangle || (a_bRetest && (!MeshOwnsTriangle(*this, pTriangle) || !TriangleHoldsPoint(*pTriangle, a_rPoint))))
        return false;
    // A retest reuses the stored normal, which is valid because the triangle is still the same
    // one.
    const KV3d vNormal = a_bRetest ? a_rContact.m_vNormal : TriangleNormal(*pTriangle);
    const float fHeight = KSurfaceHeight(*this, *pTriangle, vNormal, a_rPoint);
    // Positive when the point is below the surface. With tolerances 0.2 and 0.5, a depth of 0.1
    // gives Below, 0.4 gives FarBelow and 0.6 fails. Points above count as OnSurface at whatever
    // height: surface 2 and point 5 give d = -3 and distance 3.
    const float d = fHeight - a_rPoint.y;
    int iState;
    if (d <= 0.0f)
        iState = CSGroundContact::OnSurface;
    else if (d <= a_rThresholds.m_fTolerance1)
        iState = a_bKeepFarState && a_rContact.m_iState == CSGroundContact::FarBelow ? CSGroundContact::FarBelow
                                                                                     : CSGroundContact::Below;
    else if (d <= a_rThresholds.m_fTolerance2)
        iState = CSGroundContact::FarBelow;
    else
        return false;
    // Nothing is written before this point, so a failed test leaves the previous contact intact.
    a_rContact.m_pMesh = this;
    a_rContact.m_pTriangle = pTriangle;
    a_rContact.m_vNormal = vNormal;
    a_rContact.m_iState = iState;
    a_rContact.m_vPoint = {a_rPoint.x, fHeight, a_rPoint.z};
    a_rContact.m_fDistance = d <= 0.0f ? -d : d;
    return true;
}

bool CGround::FindContact(const CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact, const KV3d& a_rPoint)
{
    return ContactOn(a_rThresholds, a_rContact, a_rPoint, false, false);
}

bool CGround::RetestContact(const CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact,
                            const KV3d& a_rPoint)
{
    return ContactOn(a_rThresholds, a_rContact, a_rPoint, true, false);
}

void CGround::Gather(CSEdgeRecord* a_pRecords, std::uint32_t& a_rCount, const KSegment& a_rMotion,
                     const KMeshBox& a_rQuery, float a_fRadius, bool a_bCull, bool a_bLines,
                     const GfxMatrix* a_pToWorld)
{
    const float fMargin = a_bLines ? 0.0f : MeshGatherMargin;
    const float fMinX = a_rQuery.m_vMin.x - fMargin, fMaxX = a_rQuery.m_vMax.x + fMargin;
    const float fMinZ = a_rQuery.m_vMin.z - fMargin, fMaxZ = a_rQuery.m_vMax.z + fMargin;
    const KV3d& vMotion = a_rMotion.m_vDirection;
    // Edges and walls share one index range, edges first; the sum is widened to 32 bits because
    // two 16-bit counts could exceed 16 bits.
    const std::uint32_t uTotal = std::uint32_t(m_uBorderEdgeCount) + m_uBorderWallCount;
    for (std::uint32_t i = 0; i < uTotal; ++i)
    {
        const bool bWall = i >= m_uBorderEdgeCount;
        const KBorderWall* pWall = bWall ? &m_pBorderWalls[i - m_uBorderEdgeCount] : nullptr;
        const std::uint16_t uStart = bWall ? pWall->m_uStart : m_pBorderEdges[i].m_uStart;
        const std::uint16_t uEnd = bWall ? pWall->m_uEnd : m_pBorderEdges[i].m_uEnd;
        KV3d v0 = Vertex(uStart);
        KV3d v1 = Vertex(uEnd);
        // The query box and motion are in world space, so a dynamic ground's end points must be
        // too. Static grounds pass null and use their vertices directly.
        if (a_pToWorld)
        {
            v0 = KTransformPoint(v0, *a_pToWorld);
            v1 = KTransformPoint(v1, *a_pToWorld);
        }
        // Rejects borders whose x-z extent misses the query box; touching it exactly still counts
        // as near.
        if (CollisionMax(v0.x, v1.x) < fMinX || CollisionMin(v0.x, v1.x) > fMaxX || CollisionMax(v0.z, v1.z) < fMinZ
            || CollisionMin(v0.z, v1.z) > fMaxZ)
            continue;
        // An edge has only an upper limit: it is skipped when both ends lie above the box, but
        // kept however far below the box it is.
        if (!bWall && !(CollisionMin(v0.y, v1.y) <= a_rQuery.m_vMax.y))
            continue;
        if (bWall)
        {
            // An extrusion may be negative, so top and bottom are sorted. A start at y = 5 with
            // extrusion -3 spans 2 to 5.
            const float fTop0 = CollisionMax(v0.y, v0.y + pWall->m_fStartExtrusion);
            const float fTop1 = CollisionMax(v1.y, v1.y + pWall->m_fEndExtrusion);
            const float fBottom0 = CollisionMin(v0.y, v0.y + pWall->m_fStartExtrusion);
            const float fBottom1 = CollisionMin(v1.y, v1.y + pWall->m_fEndExtrusion);
            if (!(a_rQuery.m_vMin.y <= CollisionMax(fTop0, fTop1) && a_rQuery.m_vMax.y >= CollisionMin(fBottom0, fBottom1)))
                continue;
        }
        // The count is the caller's running total, possibly already filled by other grounds, so
        // the limit applies to the shared buffer and not to this call.
        if (a_rCount >= MaxEdgeRecords)
            return;
        const float fDx = v1.x - v0.x, fDz = v1.z - v0.z;
        // The border's normal is (dz, -dx); motion along it is leaving and is culled. For an edge
        // running along +x by 2, motion of -1 in z gives 2 and is skipped, while +1 gives -2 and
        // is kept.
        if (a_bCull && vMotion.x * fDz - vMotion.z * fDx > 0.0f)
            continue;
        CSEdgeRecord& r = a_pRecords[a_rCount++];
        r.m_fDirectionX = fDx;
        r.m_fDirectionZ = fDz;
        r.m_fEndY = v1.y;
        r.m_fStartY = v0.y;
        // Extrusions are written for walls only; for an edge these fields keep what the buffer
        // held, so readers must look at the kind first.
        if (bWall)
        {
            r.m_fEndExtrusion = pWall->m_fEndExtrusion;
            r.m_fStartExtrusion = pWall->m_fStartExtrusion;
        }
        r.m_uKind = bWall ? CSEdgeRecord::KindWall : CSEdgeRecord::KindEdge;
        // Line records end here: only the start position is added, with no end position, plain
        // start or normal.
        if (a_bLines)
        {
            r.m_fStartX = v0.x;
            r.m_fStartZ = v0.z;
            continue;
        }
        float fNx = fDz, fNz = -fDx;
        const float fLength = TableSqrt(fNx * fNx + fNz * fNz);
        // A border without horizontal length keeps a zero normal, so its start is not shifted and
        // no division by zero occurs.
        if (fLength > 0.0f)
        {
            fNx /= fLength;
            fNz /= fLength;
        }
        // The start is pushed out by the radius so that the cylinder can be treated as a point.
        // The end stays unshifted, and the plain start keeps the original corner.
        r.m_fStartX = v0.x + fNx * a_fRadius;
        r.m_fStartZ = v0.z + fNz * a_fRadius;
        r.m_fEndX = v1.x;
        r.m_fEndZ = v1.z;
        r.m_fPlainStartX = v0.x;
        r.m_fPlainStartZ = v0.z;
        r.m_fNormalX = fNx;
        r.m_fNormalZ = fNz;
    }
}

void CGround::GatherEdges(CSEdgeRecord* a_pRecords, std::uint32_t& a_rCount, const KSegment& a_rMotion,
                          const KMeshBox& a_rQuery, float a_fRadius, bool a_bCull)
{
    Gather(a_pRecords, a_rCount, a_rMotion, a_rQuery, a_fRadius, a_bCull, false, nullptr);
}

void CGround::GatherEdgeLines(CSEdgeRecord* a_pRecords, std::uint32_t& a_rCount, const KSegment& a_rMotion,
                              const KMeshBox& a_rQuery, bool a_bCull)
{
    Gather(a_pRecords, a_rCount, a_rMotion, a_rQuery, 0.0f, a_bCull, true, nullptr);
}

// ---------------------------------------------------------------- dynamic ground

int CDynamicGround::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    const KMeshRecordSpan oSpan(a_pFile);
    if (!LoadGround(a_pFile) || !KReadMeshBox(a_pFile, m_oLocalBox) || !KReadObjectRef(a_pFile, m_pNode)
        || !KReadMeshMatrix(a_pFile, m_oWorldToLocal) || !oSpan.Fits(a_pFile))
    {
        CGround::Clear();
        return 0;
    }
    // Only one matrix is stored in the record; inverting it lets borders be gathered in world
    // space before the first update.
    GfxMatrixInvert(&m_oLocalToWorld, &m_oWorldToLocal);
    // Marks that no update has happened, so the first parity other than 100 is taken as new.
    m_uUpdateParity = 100;
    return 1;
}

int CDynamicGround::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    SaveGround(a_pFile);
    MeshWriteBox(a_pFile, m_oLocalBox);
    KWriteObjectRef(a_pFile, m_pNode);
    KWriteMeshMatrix(a_pFile, m_oWorldToLocal);
    return 1;
}

bool CDynamicGround::IntersectSegment(const KSegment& a_rSegment, CSSegmentHit& a_rHit)
{
    // The box test uses the local box, so the segment is converted first and then reused for the
    // triangles.
    const KSegment oLocal = MeshSegmentToLocal(a_rSegment, m_oWorldToLocal);
    if (!SegmentOverlapsBox(oLocal, m_oLocalBox))
        return false;
    return IntersectTriangles(oLocal, a_rHit);
}

void CDynamicGround::UpdateTransform(std::uint8_t a_uParity)
{
    if (a_uParity == m_uUpdateParity)
        return;
    // Recorded before the active test, so a ground activated later under the same parity waits for
    // the next one to be updated here.
    m_uUpdateParity = a_uParity;
    // Allows Follow to work once more, even for a ground that is inactive now.
    m_uStateFlags = std::uint16_t(m_uStateFlags & ~StateFollowed);
    const GfxMatrix* pWorld = MeshNodeWorld(m_pNode);
    if (!IsActive() || !pWorld)
        return;
    // Both matrices and the world box change together; queries mix them and would disagree if one
    // were left behind.
    m_oLocalToWorld = *pWorld;
    GfxMatrixInvert(&m_oWorldToLocal, pWorld);
    m_oBox = TransformBox(m_oLocalBox, *pWorld);
}

bool CDynamicGround::Follow()
{
    if (m_uStateFlags & StateFollowed)
        return false;
    // Set before the tests below, so a failed attempt also uses up the one try until the next new
    // parity.
    m_uStateFlags = std::uint16_t(m_uStateFlags | StateFollowed);
    GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr;
    // Asks the frame itself, unlike UpdateTransform, because the node may have moved since its
    // matrix was last taken.
    const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr;
    if (!IsActive() || !pWorld)
        return false;
    m_oLocalToWorld = *pWorld;
    GfxMatrixInvert(&m_oWorldToLocal, pWorld);
    m_oBox = TransformBox(m_oLocalBox, *pWorld);
    // The world box has moved outside the regular update, so whatever was built from its old
    // position has to be renewed.
    MeshGroundsChanged();
    return true;
}

bool CDynamicGround::RetestContact(const CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact,
                                   const KV3d& a_rPoint)
{
    // Keeping the far state prevents flicker around tolerance 1: with tolerances 0.2 and 0.5, a
    // contact that was FarBelow stays so at depth 0.1, while a new search would say Below. On or
    // above the surface it still becomes OnSurface.
    return ContactOn(a_rThresholds, a_rContact, KTransformPoint(a_rPoint, m_oWorldToLocal), true, true);
}

bool CDynamicGround::FindContact(const CSGroundThresholds& a_rThresholds, CSGroundContact& a_rContact,
                                 const KV3d& a_rPoint)
{
    const KV3d vLocal = KTransformPoint(a_rPoint, m_oWorldToLocal);
    // A cheap rejection before the triangle search; tolerance 2 is the greatest depth that
    // ContactOn accepts.
    if (!PointAboveBoxFloor(vLocal, m_oLocalBox, a_rThresholds.m_fTolerance2))
        return false;
    return ContactOn(a_rThresholds, a_rContact, vLocal, false, false);
}

void CDynamicGround::GatherEdges(CSEdgeRecord* a_pRecords, std::uint32_t& a_rCount, const KSegment& a_rMotion,
                                 const KMeshBox& a_rQuery, float a_fRadius, bool a_bCull)
{
    Gather(a_pRecords, a_rCount, a_rMotion, a_rQuery, a_fRadius, a_bCull, false, &m_oLocalToWorld);
}

void CDynamicGround::GatherEdgeLines(CSEdgeRecord* a_pRecords, std::uint32_t& a_rCount, const KSegment& a_rMotion,
                                     const KMeshBox& a_rQuery, bool a_bCull)
{
    Gather(a_pRecords, a_rCount, a_rMotion, a_rQuery, 0.0f, a_bCull, true, &m_oLocalToWorld);
}

// ---------------------------------------------------------------- wall

bool CWall::LoadWall(IKFile* a_pFile)
{
    // Clear is virtual, so on failure a dynamic wall drops its node as well.
    if (!LoadBase(a_pFile) || !FinishData(BaseDataSize()) || !KReadMeshMatrix(a_pFile, m_oLocalToWorld)
        || !KReadMeshMatrix(a_pFile, m_oWorldToLocal))
    {
        Clear();
        return false;
    }
    return true;
}

int CWall::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    const KMeshRecordSpan oSpan(a_pFile);
    if (LoadWall(a_pFile) && oSpan.Fits(a_pFile))
        return 1;
    Clear();
    return 0;
}

int CWall::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    const std::uint32_t uSize = BaseDataSize();
    a_pFile->WriteValues(&uSize, 4, 1);
    KWriteMeshMatrix(a_pFile, m_oLocalToWorld);
    KWriteMeshMatrix(a_pFile, m_oWorldToLocal);
    return 1;
}

bool CWall::IntersectSegment(const KSegment& a_rSegment, CSSegmentHit& a_rHit)
{
    // Walls test the world box first, so a segment that misses it is never transformed.
    if (!SegmentOverlapsBox(a_rSegment, m_oBox))
        return false;
    return IntersectTriangles(MeshSegmentToLocal(a_rSegment, m_oWorldToLocal), a_rHit);
}

bool CWall::ContactOn(const KMeshTriangle& a_rTriangle, const KV3d& a_rNormal, CSWallContact& a_rContact,
                      const KV3d& a_rLocal, float a_fRadius)
{
    const float fHeight = KSurfaceHeight(*this, a_rTriangle, a_rNormal, a_rLocal);
    // Measured along the wall's local y axis, not along the triangle normal. Negative or zero
    // means the point is in front of the surface.
    const float u = fHeight - a_rLocal.y;
    // The limit holds on both sides: with radius 0.5, u = -0.3 is Touching at 0.3, u = 0.3 is
    // Penetrating at 0.3, and 0.6 on either side is no contact.
    if (!(std::fabs(u) <= a_fRadius))
        return false;
    a_rContact.m_pMesh = this;
    a_rContact.m_pTriangle = &a_rTriangle;
    a_rContact.m_vNormal = a_rNormal;
    a_rContact.m_vPoint = {a_rLocal.x, fHeight, a_rLocal.z};
    if (u <= 0.0f)
    {
        a_rContact.m_iState = CSWallContact::Touching;
        a_rContact.m_fDistance = -u;
    }
    else
    {
        a_rContact.m_iState = CSWallContact::Penetrating;
        a_rContact.m_fDistance = u;
    }
    return true;
}

bool CWall::FindContact(CSWallContact& a_rContact, const KV3d& a_rPoint, float a_fRadius)
{
    const KV3d vLocal = KTransformPoint(a_rPoint, m_oWorldToLocal);
    const KMeshTriangle* pTriangle = FindTriangleUnder(vLocal);
    return pTriangle && ContactOn(*pTriangle, TriangleNormal(*pTriangle), a_rContact, vLocal, a_fRadius);
}

bool CWall::RetestContact(CSWallContact& a_rContact, const KV3d& a_rPoint, float a_fRadius)
{
    // A contact that is empty or belongs to another mesh fails here, before its triangle is read.
    if (!MeshOwnsTriangle(*this, a_rContact.m_pTriangle))
        return false;
    const KV3d vLocal = KTransformPoint(a_rPoint, m_oWorldToLocal);
    if (!TriangleHoldsPoint(*a_rContact.m_pTriangle, vLocal))
        return false;
    // The normal passed in is the contact's own field, so ContactOn assigns it to itself; the
    // height is computed before the contact is written.
    return ContactOn(*a_rContact.m_pTriangle, a_rContact.m_vNormal, a_rContact, vLocal, a_fRadius);
}

// ---------------------------------------------------------------- dynamic wall

void CDynamicWall::Clear()
{
    CWall::Clear();
    m_pNode = nullptr;
}

int CDynamicWall::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    const KMeshRecordSpan oSpan(a_pFile);
    // The wall part is read first and already sets both matrices, which stay in use until an
    // update finds the node's world matrix.
    if (!LoadWall(a_pFile) || !KReadMeshBox(a_pFile, m_oLocalBox) || !KReadObjectRef(a_pFile, m_pNode)
        || !KReadMeshMatrix(a_pFile, m_oNodeRelative) || !oSpan.Fits(a_pFile))
    {
        Clear();
        return 0;
    }
    m_uUpdateParity = 100;
    return 1;
}

void CDynamicWall::UpdateTransform(std::uint8_t a_uParity)
{
    if (a_uParity == m_uUpdateParity)
        return;
    // Recorded even when the node has no world matrix; the wall then keeps its last position until
    // another parity.
    m_uUpdateParity = a_uParity;
    const GfxMatrix* pWorld = MeshNodeWorld(m_pNode);
    if (!pWorld)
        return;
    // Goes from wall frame to node frame to world. The inverse and the box below are derived from
    // this product, so it must come first. There is no active test here, unlike for dynamic
    // grounds.
    GfxMatrixMultiply(&m_oLocalToWorld, &m_oNodeRelative, pWorld);
    GfxMatrixInvert(&m_oWorldToLocal, &m_oLocalToWorld);
    m_oBox = TransformBox(m_oLocalBox, m_oLocalToWorld);
}
