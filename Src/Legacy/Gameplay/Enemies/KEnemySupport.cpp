/*
 * Supplies the geometry, record reading and slot lending that enemy code builds on. Points are row
 * vectors: they are multiplied by the right, up and at rows, then the position is added. The
 * helpers that write into a node's matrix finish by reporting the node changed, and do nothing
 * when it has no matrix. An attachment point is read from its record first, then either hangs a
 * child or gives a world position. The slot pool keeps lent entries packed at the front and uses
 * back links to correct an owner's pointer when its entry moves.
 */
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Mechanisms/KLevelMarkers.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr float SupportPi = 3.14159265f;
constexpr float SupportTwoPi = 6.28318531f;
// Bits 0, 1 and 17. One row written alone may no longer be unit length or square to the other two,
// so the matrix must stop claiming it.
constexpr std::uint32_t SupportAxisWrittenMask = 0x20003u;

KV3d SupportCross(const KV3d& a, const KV3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

KV3d SupportScaled(const KV3d& a_rV, float a_f)
{
    return {a_rV.x * a_f, a_rV.y * a_f, a_rV.z * a_f};
}

GfxVector3 SupportGfx(const KV3d& a_rV)
{
    return {a_rV.x, a_rV.y, a_rV.z};
}

// Rows x, y, z written, flags 3, marked dirty.
void SupportSetRows(CSGMovable* a_pNode, const KV3d& a_rX, const KV3d& a_rY, const KV3d& a_rZ)
{
    GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode);
    if (!pMatrix)
        return;
    pMatrix->m_vRight = SupportGfx(a_rX);
    pMatrix->m_vUp = SupportGfx(a_rY);
    pMatrix->m_vAt = SupportGfx(a_rZ);
    pMatrix->m_uFlags = GfxMatrixOrthonormal;
    KMecaNodeChanged(a_pNode);
}

// The member pointer selects the row to write, which lets the three axis setters share one body.
// The other rows and the position stay as they were.
void SupportSetAxis(CSGMovable* a_pNode, GfxVector3 GfxMatrix::*a_pRow, const KV3d& a_rAxis)
{
    GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode);
    if (!pMatrix)
        return;
    pMatrix->*a_pRow = SupportGfx(a_rAxis);
    pMatrix->m_uFlags &= ~SupportAxisWrittenMask;
    KMecaNodeChanged(a_pNode);
}
} // namespace

void KQuaternionRows(const float (&a_rq)[4], GfxMatrix& a_rMatrix)
{
    // The quaternion must be of unit length, as the rows are flagged orthonormal without being
    // normalised. Example: (0, 0.7071, 0, 0.7071), a quarter turn about y, gives right (0, 0, -1),
    // up (0, 1, 0) and at (1, 0, 0).
    const float x = a_rq[0], y = a_rq[1], z = a_rq[2], w = a_rq[3];
    a_rMatrix.m_vRight = {1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)};
    a_rMatrix.m_vUp = {2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)};
    a_rMatrix.m_vAt = {2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)};
    a_rMatrix.m_uFlags = GfxMatrixOrthonormal;
}

KV3d KTransformPoint(const GfxMatrix& a_rMatrix, const KV3d& a_rPoint)
{
    const GfxMatrix& m = a_rMatrix;
    return {a_rPoint.x * m.m_vRight.x + a_rPoint.y * m.m_vUp.x + a_rPoint.z * m.m_vAt.x + m.m_vPos.x,
            a_rPoint.x * m.m_vRight.y + a_rPoint.y * m.m_vUp.y + a_rPoint.z * m.m_vAt.y + m.m_vPos.y,
            a_rPoint.x * m.m_vRight.z + a_rPoint.y * m.m_vUp.z + a_rPoint.z * m.m_vAt.z + m.m_vPos.z};
}

void CSAttachPoint::Attach(CSGLeaf* a_pChild) const
{
    // The test against m_pNode keeps a node from being hung under itself.
    if (!m_pNode || !a_pChild || a_pChild == m_pNode)
        return;
    if (a_pChild->m_pParent)
        a_pChild->m_pParent->RemoveChild(a_pChild);
    if (m_u8Bone == NodeItself)
    {
        auto* pBranch = dynamic_cast<CSGBranch*>(m_pNode);
        if (!pBranch)
            return;
        pBranch->AddChild(a_pChild);
    }
    else
    {
        auto* pAnimated = dynamic_cast<CAnimatedNode*>(m_pNode);
        if (!pAnimated || !pAnimated->AttachChildToBone(m_u8Bone, a_pChild))
            return;
    }
    // The matrix is relative to the new parent, so it is set once the child hangs there.
    // KQuaternionRows leaves the position alone, hence the separate offset.
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(a_pChild))
    {
        KQuaternionRows(m_qRotation, *pMatrix);
        pMatrix->m_vPos = SupportGfx(m_v3Offset);
    }
    KMecaNodeChanged(a_pChild);
}

void CSAttachPoint::GetWorldPoint(KV3d& a_rOut) const
{
    a_rOut = {};
    const GfxMatrix* pWorld = m_pNode ? m_pNode->GetWorldMatrix() : nullptr;
    if (!pWorld)
        return;
    // The offset starts in bone space, so the bone matrix has to come before the node's world
    // matrix. When the node is not animated or gives no matrix for that bone, the offset is taken
    // as lying in the node's own space.
    KV3d v = m_v3Offset;
    if (m_u8Bone != NodeItself)
        if (const auto* pAnimated = dynamic_cast<const CAnimatedNode*>(m_pNode))
            if (const GfxMatrix* pBone = pAnimated->GetBoneMatrix(m_u8Bone))
                v = KTransformPoint(*pBone, v);
    a_rOut = KTransformPoint(*pWorld, v);
}

bool CSAttachPoint::Read(IKFile* a_pFile)
{
    float afValues[7] = {};
    // ReadValues is compared with byte counts: 1 for the bone and 7 x 4 = 28 for the floats. On a
    // false return the offset and rotation are unchanged, but the node and bone may already have
    // been replaced.
    if (!KReadObjectRef(a_pFile, m_pNode) || a_pFile->ReadValues(&m_u8Bone, 1, 1) != 1 ||
        a_pFile->ReadValues(afValues, 4, 7) != 28)
        return false;
    m_v3Offset = {afValues[0], afValues[1], afValues[2]};
    std::memcpy(m_qRotation, afValues + 3, sizeof(m_qRotation));
    return true;
}

void CSAttachPoint::Write(IKFile* a_pFile) const
{
    KWriteObjectRef(a_pFile, m_pNode);
    a_pFile->WriteValues(&m_u8Bone, 1, 1);
    const float afValues[7] = {m_v3Offset.x,   m_v3Offset.y,   m_v3Offset.z,  m_qRotation[0],
                               m_qRotation[1], m_qRotation[2], m_qRotation[3]};
    a_pFile->WriteValues(afValues, 4, 7);
}

void CSBox::SetFromCentre(const KV3d& a_rCentre, const KV3d& a_rHalf)
{
    const float afC[3] = {a_rCentre.x, a_rCentre.y, a_rCentre.z};
    const float afH[3] = {a_rHalf.x, a_rHalf.y, a_rHalf.z};
    float afMin[3], afMax[3];
    for (int i = 0; i < 3; ++i)
    {
        // Ordering the two ends keeps minimum <= maximum for negative half sizes: centre 5 with
        // half -2 gives 7 and 3, stored as minimum 3 and maximum 7.
        const float fA = afC[i] - afH[i], fB = afC[i] + afH[i];
        afMin[i] = fA < fB ? fA : fB;
        afMax[i] = fA < fB ? fB : fA;
    }
    m_v3Min = {afMin[0], afMin[1], afMin[2]};
    m_v3Max = {afMax[0], afMax[1], afMax[2]};
}

void CSBox::Extend(const KV3d& a_rA, const KV3d& a_rB)
{
    for (const KV3d* p : {&a_rA, &a_rB})
    {
        // On an empty box the first point replaces both extremes, because the starting minimum is
        // the highest float and the starting maximum the lowest. No special case is needed for it.
        m_v3Min = {std::fmin(m_v3Min.x, p->x), std::fmin(m_v3Min.y, p->y), std::fmin(m_v3Min.z, p->z)};
        m_v3Max = {std::fmax(m_v3Max.x, p->x), std::fmax(m_v3Max.y, p->y), std::fmax(m_v3Max.z, p->z)};
    }
}

bool CSBox::IsEntering(const KV3d& a_rFrom, const KV3d& a_rTo) const
{
    // Only the two end points are tested, so a step that crosses the whole box in one move is not
    // an entry. With x from 0 to 10 and the other axes inside, moving from -1 to 1 enters, while
    // moving from 0 to 1 does not: a point on a face already counts as in.
    const bool bToInside = a_rTo.x > m_v3Min.x && a_rTo.x < m_v3Max.x && a_rTo.y > m_v3Min.y &&
                           a_rTo.y < m_v3Max.y && a_rTo.z > m_v3Min.z && a_rTo.z < m_v3Max.z;
    const bool bFromInClosed = a_rFrom.x >= m_v3Min.x && a_rFrom.x <= m_v3Max.x && a_rFrom.y >= m_v3Min.y &&
                               a_rFrom.y <= m_v3Max.y && a_rFrom.z >= m_v3Min.z && a_rFrom.z <= m_v3Max.z;
    return bToInside && !bFromInClosed;
}

float HeadingOfDirection(const KV3d& a_rDirection)
{
    KV3d d = a_rDirection;
    V3dNormalize(d);
    // Rounding in the normalisation can leave z just beyond 1, where acos would return NaN.
    if (std::fabs(d.z) > 1.0f)
        return d.z < 0.0f ? SupportPi : 0.0f;
    // acos covers only 0 to pi, so the sign of x selects the other half turn: (-1, 0, 0) gives 2
    // pi - pi/2 = 3 pi/2, whose sine is -1 again. The y component takes part in the normalisation,
    // so KDirectionOfHeading reverses this exactly only for horizontal directions.
    const float fA = std::acos(d.z);
    return d.x < 0.0f ? SupportTwoPi - fA : fA;
}

KV3d KDirectionOfHeading(float a_fHeading)
{
    return {std::sin(a_fHeading), 0.0f, std::cos(a_fHeading)};
}

void SetNodeOrientation(CSGMovable* a_pNode, const KV3d& a_rUp, const KV3d& a_rDirection)
{
    const KV3d r = SupportCross(a_rUp, a_rDirection);
    const float fSquared = r.x * r.x + r.y * r.y + r.z * r.z;
    // For unit vectors the squared length is the squared sine of the angle between them, so 0.0175
    // means about 7.6 degrees from parallel. Nearer than that the side axis is poorly defined and
    // the node keeps its previous orientation.
    if (fSquared < 0.0175f)
        return;
    const KV3d x = SupportScaled(r, TableInvSqrt(fSquared));
    // The up vector is stored as given and must be of unit length. Only the part of the direction
    // square to it survives: up (0, 1, 0) with direction (0, 0.6, 0.8) yields z = (0, 0, 1).
    SupportSetRows(a_pNode, x, a_rUp, SupportCross(x, a_rUp));
}

void SetNodeDirection(CSGMovable* a_pNode, const KV3d& a_rDirection, const KV3d& a_rUpHint)
{
    const KV3d r = SupportCross(a_rUpHint, a_rDirection);
    const float fSquared = r.x * r.x + r.y * r.y + r.z * r.z;
    if (fSquared < 0.0175f)
        return;
    const KV3d x = SupportScaled(r, TableInvSqrt(fSquared));
    // Here the direction must be of unit length. The hint only settles the roll about it, since y
    // is rebuilt square to both x and the direction.
    SupportSetRows(a_pNode, x, SupportCross(a_rDirection, x), a_rDirection);
}

void SetNodeAxisX(CSGMovable* a_pNode, const KV3d& a_rAxis)
{
    SupportSetAxis(a_pNode, &GfxMatrix::m_vRight, a_rAxis);
}

void SetNodeAxisY(CSGMovable* a_pNode, const KV3d& a_rAxis)
{
    SupportSetAxis(a_pNode, &GfxMatrix::m_vUp, a_rAxis);
}

void SetNodeAxisZ(CSGMovable* a_pNode, const KV3d& a_rAxis)
{
    SupportSetAxis(a_pNode, &GfxMatrix::m_vAt, a_rAxis);
}

float MaxAbsComponent(const KV3d& a_rV)
{
    return std::fmax(std::fabs(a_rV.x), std::fmax(std::fabs(a_rV.y), std::fabs(a_rV.z)));
}

void SetVolumeExtents(IKBoundingBox* a_pVolume, const KV3d& a_rHalf)
{
    if (!a_pVolume)
        return;
    // Half sizes and radius must change together, or the bounding sphere would no longer enclose
    // the box. Half sizes (2, 3, 6) give radius 7.
    a_pVolume->m_vHalfExtents = SupportGfx(a_rHalf);
    a_pVolume->m_fRadius = V3dLength(a_rHalf);
}

// The later initialisers read m_vEntries.size(), so m_vEntries must stay declared before
// m_pMatrices and m_iCapacity. A negative capacity makes an empty pool.
CSDisplaySlotPool::CSDisplaySlotPool(int a_iCapacity)
    : m_vEntries(std::size_t(a_iCapacity > 0 ? a_iCapacity : 0)),
      m_pMatrices(std::make_unique<GfxMatrix[]>(m_vEntries.size())), m_iCapacity(int(m_vEntries.size()))
{
    // Entry i keeps matrix i for the pool's whole life; Release copies matrix contents and leaves
    // these pointers alone.
    for (std::size_t i = 0; i < m_vEntries.size(); ++i)
        m_vEntries[i].m_pMatrix = &m_pMatrices[i];
}

CSDisplaySlotPool::~CSDisplaySlotPool()
{
    // Owners would otherwise keep pointers into freed entries. Their pointer variables must
    // therefore still exist when the pool dies, unless they were released before.
    Clear();
}

void CSDisplaySlotPool::Clear()
{
    for (int i = 0; i < m_iUsed; ++i)
    {
        CSDisplaySlot& r = m_vEntries[std::size_t(i)];
        if (r.m_ppOwner)
            *r.m_ppOwner = nullptr;
        r.m_ppOwner = nullptr;
    }
    m_iUsed = 0;
}

CSDisplaySlot* CSDisplaySlotPool::Acquire(CSDisplaySlot** a_ppOwner)
{
    if (!a_ppOwner)
        return nullptr;
    if (m_iUsed >= m_iCapacity)
    {
        *a_ppOwner = nullptr;
        return nullptr;
    }
    // Lent entries have no gaps, so the first free one is at index m_iUsed. The owner should hold
    // no entry at this point: its pointer is overwritten, and the earlier entry would stay lent.
    CSDisplaySlot& r = m_vEntries[std::size_t(m_iUsed++)];
    *r.m_pMatrix = GfxMatrix{{1.0f, 0.0f, 0.0f}, 0x20003u, {0.0f, 1.0f, 0.0f}, 0,
                             {0.0f, 0.0f, 1.0f}, 0,        {0.0f, 0.0f, 0.0f}, 0};
    r.m_ppOwner = a_ppOwner;
    *a_ppOwner = &r;
    return &r;
}

void CSDisplaySlotPool::Release(CSDisplaySlot** a_ppOwner)
{
    if (!a_ppOwner || !*a_ppOwner || m_iUsed <= 0)
        return;
    CSDisplaySlot* pEntry = *a_ppOwner;
    const std::ptrdiff_t iIndex = pEntry - m_vEntries.data();
    // A pointer outside the lent range is ignored, and the owner's pointer is then left as it was.
    if (iIndex < 0 || iIndex >= m_iUsed)
        return;
    --m_iUsed;
    // Filling the hole with the last entry keeps the lent range packed. With 0, 1 and 2 lent,
    // releasing 0 copies matrix 2 into matrix 0 and points the owner of 2 at entry 0. Borrowers
    // must therefore go through their own slot pointer and not keep a copy of the address.
    if (iIndex != m_iUsed)
    {
        CSDisplaySlot& rLast = m_vEntries[std::size_t(m_iUsed)];
        *pEntry->m_pMatrix = *rLast.m_pMatrix;
        pEntry->m_ppOwner = rLast.m_ppOwner;
        if (pEntry->m_ppOwner)
            *pEntry->m_ppOwner = pEntry;
        rLast.m_ppOwner = nullptr;
    }
    else
        pEntry->m_ppOwner = nullptr;
    *a_ppOwner = nullptr;
}

std::uint32_t KArrayFirstCapacity(EKArrayGrowth a_eGrowth, std::uint32_t a_uCount)
{
    if (a_uCount != 0)
        return a_uCount;
    return a_eGrowth == EKArrayGrowth::Fixed5 ? 5u : 10u;
}

std::uint32_t KArrayGrownCapacity(EKArrayGrowth a_eGrowth, std::uint32_t a_uCapacity, std::uint32_t a_uCount)
{
    if (a_eGrowth == EKArrayGrowth::Fixed5 || a_uCapacity >= a_uCount)
        return a_uCapacity;
    // Integer division makes the steps: a count of 7 gives 10, and 10 or 11 gives 20. The result
    // is strictly above the count, so there is always room for one more.
    return 2u * (5u * (a_uCount / 10u) + 5u);
}

bool ReadMarkerRef(IKFile* a_pFile, const CSMarker*& a_rpMarker)
{
    a_rpMarker = nullptr;
    std::int32_t iIndex = -1;
    if (!a_pFile || a_pFile->ReadValues(&iIndex, 4, 1) != 4)
        return false;
    // An index that names no marker still returns true with a null marker; false is kept for a
    // failed read.
    a_rpMarker = KLevelMarkerAt(iIndex);
    return true;
}
