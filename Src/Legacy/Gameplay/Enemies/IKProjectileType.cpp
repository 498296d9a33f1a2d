/*
 * Keeps the pool bookkeeping and the launch helpers that projectile kinds build on. Loading starts
 * with the head, whose capacity sets how many node references are read next. Choosing and removing
 * records then share one list and one live count, and together keep the live records at the front.
 * The aiming functions work on their arguments alone, while the sphere, node, ground and particle
 * helpers act on the scene and the collision service, and do without either when it is absent.
 */
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/KServiceRecord.h"

#include <algorithm>
#include <cmath>

void IKProjectileType::Clear()
{
    // The list only points into a store held elsewhere (see LinkRecords), so no record is
    // destroyed here. That store must not reallocate while it is linked.
    m_vpProjectiles.clear();
    m_vpProjectiles.shrink_to_fit();
    m_u8Capacity = 0;
    m_u8LiveCount = 0;
}

// Gravity counts as positive downwards. From (0, 0, 0) to (10, 2, 0) at speed 5 under gravity 10
// the flight lasts 2 s and the vertical speed is 10 + 1 = 11; after 2 s the height is 22 - 20 = 2,
// the target's.
KV3d IKProjectileType::BallisticVelocity(const KV3d& a_rStart, const KV3d& a_rTarget, float a_fSpeed,
                                         float a_fGravity)
{
    const float fDx = a_rTarget.x - a_rStart.x;
    const float fDz = a_rTarget.z - a_rStart.z;
    const float fLength = std::sqrt(fDx * fDx + fDz * fDz);
    if (fLength > 0.0f && a_fSpeed > 0.0f && std::isfinite(fLength))
    {
        const KV3d v{fDx / fLength * a_fSpeed, a_fGravity * 0.5f * fLength / a_fSpeed + (a_rTarget.y - a_rStart.y) * a_fSpeed / fLength,
                     fDz / fLength * a_fSpeed};
        // Finite input can still overflow, for instance when a tiny speed divides a long distance;
        // such a result falls through to the straight line.
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z))
            return v;
    }
    // No flight time to solve for: along the line to the target.
    const KV3d vLine = LineDirection(a_rStart, a_rTarget);
    // A negative speed counts by its magnitude, so the shot still heads for the target; a speed
    // that is not finite gives no motion.
    const float fSpeed = std::isfinite(a_fSpeed) ? std::fabs(a_fSpeed) : 0.0f;
    return {vLine.x * fSpeed, vLine.y * fSpeed, vLine.z * fSpeed};
}

KV3d IKProjectileType::LineDirection(const KV3d& a_rStart, const KV3d& a_rTarget)
{
    KV3d vLine{a_rTarget.x - a_rStart.x, a_rTarget.y - a_rStart.y, a_rTarget.z - a_rStart.z};
    // Scaled to its largest component first: the squares of far points
    // would overflow and leave the normalisation with no length to divide by.
    const float fLargest = std::max({std::fabs(vLine.x), std::fabs(vLine.y), std::fabs(vLine.z)});
    if (!std::isfinite(fLargest) || !(fLargest > 0.0f))
        return {0.0f, 1.0f, 0.0f};
    vLine = {vLine.x / fLargest, vLine.y / fLargest, vLine.z / fLargest};
    // std::max can pass over a NaN in y or z, because comparisons with it are false; this second
    // test catches it.
    if (!(V3dNormalize(vLine) > 0.0f) || !std::isfinite(vLine.x + vLine.y + vLine.z))
        return {0.0f, 1.0f, 0.0f};
    return vLine;
}

float IKProjectileType::NormaliseVelocity(KV3d& a_rV)
{
    const float fLargest = std::max({std::fabs(a_rV.x), std::fabs(a_rV.y), std::fabs(a_rV.z)});
    if (!std::isfinite(fLargest) || !(fLargest > 0.0f))
    {
        a_rV = {0.0f, 1.0f, 0.0f};
        return 0.0f;
    }
    a_rV = {a_rV.x / fLargest, a_rV.y / fLargest, a_rV.z / fLargest};
    const float fUnit = V3dNormalize(a_rV);
    // Undoes the scaling: (0, 300, 400) becomes (0, 0.75, 1) with length 1.25, and 400 * 1.25
    // answers 500.
    return fLargest * fUnit;
}

bool IKProjectileType::LoadHead(IKFile* a_pFile)
{
    Clear();
    std::uint8_t uCapacity = 0;
    std::uint32_t uFlags = 0;
    // Read into locals, so a file that ends early leaves the pool empty with capacity 0.
    if (a_pFile->ReadValues(&uCapacity, 1, 1) != 1 || a_pFile->ReadValues(&uFlags, 4, 1) != 4)
        return false;
    m_u8Capacity = uCapacity;
    m_u32Flags = uFlags;
    m_u8LiveCount = 0;
    m_oProbe.m_uAllGrounds = 1;
    return true;
}

bool IKProjectileType::ReadNodes(IKFile* a_pFile, std::vector<CSGLeaf*>& a_rNodes) const
{
    a_rNodes.clear();
    // Four bytes per reference, checked before any is read: capacity 20 needs 80 bytes. A failure
    // further on leaves the nodes read so far in the list, so callers must go by the answer.
    if (!KRecordHolds(a_pFile, std::int64_t(m_u8Capacity) * 4))
        return false;
    for (std::uint8_t i = 0; i < m_u8Capacity; ++i)
    {
        CSGLeaf* pNode = nullptr;
        if (!KReadKindRef(a_pFile, pNode, CSGLeaf::ClassWord) || !pNode)
            return false;
        a_rNodes.push_back(pNode);
    }
    return true;
}

int IKProjectileType::ChooseLaunchRecord()
{
    const std::uint8_t uCapacity = std::uint8_t(m_vpProjectiles.size());
    if (uCapacity == 0)
        return -1;
    // The first free record sits right behind the live ones: with 3 live of 8 this answers 3 and
    // the count becomes 4. The choices below reuse a live record, so the count stays and the
    // record still carries its previous flight.
    if (m_u8LiveCount < uCapacity)
        return m_u8LiveCount++;
    const std::uint16_t uFrame = KSceneFrameCounter();
    for (std::uint8_t i = 0; i < m_u8LiveCount; ++i)
    {
        const CSProjectile* p = m_vpProjectiles[i];
        // Age 0 marks a projectile launched but not yet advanced; passing over it keeps several
        // launches in one frame from replacing each other.
        if ((!p->m_pNode || p->m_pNode->m_uStamp != uFrame) && p->m_fAge != 0.0f)
            return i;
    }
    int iOldest = 0;
    float fOldest = 0.0f;
    for (std::uint8_t i = 0; i < m_u8LiveCount; ++i)
        if (m_vpProjectiles[i]->m_fAge > fOldest)
        {
            fOldest = m_vpProjectiles[i]->m_fAge;
            iOldest = i;
        }
    return iOldest;
}

void IKProjectileType::RemoveRecord(std::uint8_t a_uIndex)
{
    if (a_uIndex >= m_u8LiveCount)
        return;
    --m_u8LiveCount;
    // Swapped, not overwritten, so every record stays in the list exactly once. With 4 live,
    // removing 1 exchanges slots 1 and 3, and the next launch takes the removed record from slot
    // 3. A loop that removes while counting up must look at the same index again.
    std::swap(m_vpProjectiles[a_uIndex], m_vpProjectiles[m_u8LiveCount]);
}

CKSrvCollision* IKProjectileType::Collision()
{
    return KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
}

CKDynBSphereProjectile* IKProjectileType::TakeHitSphere(CKDynBSphereProjectile* a_pHeld, CSGLeaf* a_pNode, float a_fRadius, IKBaseClass* a_pOwner,
                                                        const KV3d& a_rStart, std::uint8_t a_uKind,
                                                        std::uint16_t a_uFlags)
{
    CKDynBSphereProjectile* pSphere = a_pHeld;
    if (!pSphere)
    {
        CKSrvCollision* pCollision = Collision();
        pSphere = pCollision ? pCollision->AllocateProjectileVolume() : nullptr;
    }
    if (!pSphere)
        return nullptr;
    // A held sphere may still hang on the node of an earlier launch, so it is detached before it
    // gets a new parent.
    if (pSphere->m_pParent)
        pSphere->m_pParent->RemoveChild(pSphere);
    // Only a branch can have children; under a plain leaf the sphere stays without a parent but is
    // still set up and answered.
    if (auto* pBranch = dynamic_cast<CSGBranch*>(a_pNode))
        pBranch->AddChild(pSphere);
    GfxMatrix oIdentity{};
    GfxMatrixSetIdentity(&oIdentity);
    SetNodeMatrix(pSphere, oIdentity);
    pSphere->m_fRadius = a_fRadius;
    pSphere->m_uVolumeFlags |= IKBoundingVolume::FlagTaken | IKBoundingVolume::FlagMoving | IKBoundingVolume::FlagActive
                               | IKBoundingVolume::FlagTracksMotion;
    pSphere->m_pOwner = a_pOwner;
    pSphere->m_vDisplacement = {0.0f, 0.0f, 0.0f};
    // Both centres start at the launch point, so a reused sphere carries no movement over from
    // where it last was.
    pSphere->m_vPrevious = pSphere->m_vCurrent = {a_rStart.x, a_rStart.y, a_rStart.z};
    pSphere->m_uKindCode = a_uKind;
    pSphere->m_uKindMask = a_uFlags;
    return pSphere;
}

void IKProjectileType::GiveBackHitSphere(CKDynBSphereProjectile* a_pSphere)
{
    if (!a_pSphere)
        return;
    // Detached first, or the node would keep as its child a sphere the pool can hand to another
    // projectile.
    if (a_pSphere->m_pParent)
        a_pSphere->m_pParent->RemoveChild(a_pSphere);
    if (CKSrvCollision* pCollision = Collision())
        pCollision->ReleaseProjectileVolume(a_pSphere);
}

void IKProjectileType::ShowNode(CSGLeaf* a_pNode, bool a_bShown)
{
    if (a_pNode)
        a_pNode->m_uFlags = a_bShown ? std::uint16_t(a_pNode->m_uFlags & ~CSGLeaf::FlagHidden)
                                     : std::uint16_t(a_pNode->m_uFlags | CSGLeaf::FlagHidden);
}

void IKProjectileType::SetNodePositionOf(CSGLeaf* a_pNode, const KV3d& a_rPosition)
{
    if (a_pNode)
        SetNodeMatrixPosition(a_pNode, {a_rPosition.x, a_rPosition.y, a_rPosition.z});
}

void IKProjectileType::ResetNodeFrame(CSGLeaf* a_pNode, const KV3d& a_rPosition)
{
    if (!a_pNode)
        return;
    // Replaces the whole matrix, so no rotation or scale from an earlier flight remains.
    GfxMatrix oMatrix{};
    GfxMatrixSetIdentity(&oMatrix);
    oMatrix.m_vPos = {a_rPosition.x, a_rPosition.y, a_rPosition.z};
    SetNodeMatrix(a_pNode, oMatrix);
}

int IKProjectileType::ProbeGround(CSGroundContact& a_rContact, const KV3d& a_rPoint, float a_fContact, float a_fStep)
{
    CKSrvCollision* pCollision = Collision();
    if (!pCollision)
    {
        a_rContact.m_iState = CSGroundContact::NotProbed;
        return a_rContact.m_iState;
    }
    // A copy, because the thresholds are shared by all projectiles of the kind and the two
    // tolerances belong to this call only.
    CSGroundThresholds oProbe = m_oProbe;
    oProbe.m_fTolerance1 = a_fContact;
    oProbe.m_fTolerance2 = a_fStep;
    pCollision->ProbeGround(oProbe, a_rContact, a_rPoint);
    return a_rContact.m_iState;
}

void IKProjectileType::EmitParticle(CParticlesNodeFx* a_pFx, const KV3d& a_rAt, bool a_bStartLocal)
{
    if (!a_pFx)
        return;
    a_pFx->EmitAt({a_rAt.x, a_rAt.y, a_rAt.z}, nullptr);
    // Nothing here clears the bit again: a later call without a_bStartLocal leaves it set.
    if (a_bStartLocal)
        a_pFx->m_uFlags |= CParticlesNodeFx::FlagStartLocal;
    if (!a_pFx->IsActive())
        a_pFx->SetActive(true);
}
