/*
 * Finds a named bone on another object and answers where it is in the world. Link and Resolve
 * fetch the owner and call FindBone, which caches the index and the holder; the position and
 * matrix queries read the pose through that cache. The holder belongs to someone else, so it is
 * kept with a life guard and read through GetBoneHolder, which turns a dead one into null. Index
 * and holder are set and dropped together.
 */
#include "Engine/World/GameObjects/Periphery/oCGoBoneFollow.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/World/GameObjects/Periphery/oIGoBoneHolder.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoBoneFollow, oCGoBoneFollow::ClassId, oCNullClass, oEMetaRoute::None)

void oCGoBoneFollow::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bone follow"));
}

oCGoBoneFollow::oCGoBoneFollow(const oCGoBoneFollow& a_rOther)
    : m_sBoneName(a_rOther.m_sBoneName), m_iBoneIndex(a_rOther.m_iBoneIndex)
{
    // GetBoneHolder answers null for a holder that has gone, so a dead one is not asked for its
    // life anchor; copying m_pBoneHolder directly would lose that check.
    SetBoneHolder(a_rOther.GetBoneHolder());
    m_pBoneOwner.ChangePath(a_rOther.m_pBoneOwner);
}

oCGoBoneFollow& oCGoBoneFollow::operator=(const oCGoBoneFollow& a_rOther)
{
    if (this != &a_rOther)
    {
        m_pBoneOwner.ChangePath(a_rOther.m_pBoneOwner);
        m_sBoneName = a_rOther.m_sBoneName;
        m_iBoneIndex = a_rOther.m_iBoneIndex;
        SetBoneHolder(a_rOther.GetBoneHolder());
    }
    return *this;
}

void oCGoBoneFollow::SetBoneHolder(oIGoBoneHolder* a_pHolder)
{
    // The old guard is dropped before the pointer changes, so it can't vouch for the new holder. A
    // null holder leaves no guard, which GetBoneHolder reads as no holder.
    m_oHolderAlive.reset();
    m_pBoneHolder = a_pHolder;
    if (a_pHolder)
        m_oHolderAlive.emplace(a_pHolder->GetLifeAnchor());
}

void oCGoBoneFollow::Init(oIGoPtrOwner* a_pOwner)
{
    oCTGoPtrImpl<oCGameObject>::Rebind(&m_pBoneOwner, a_pOwner);
}

void oCGoBoneFollow::Link()
{
    // Without a target yet there is nothing to search; Resolve does the lookup once the owner is
    // found.
    if (m_pBoneOwner.Link(oEGoPtrLinkReason::Link))
        FindBone();
}

bool oCGoBoneFollow::Resolve()
{
    // Read before Resolve, which may replace the target.
    oCGameObject* pOld = m_pBoneOwner.GetTarget();
    const bool bChanged = m_pBoneOwner.Resolve();
    if (!m_pBoneOwner.GetTarget())
    {
        m_iBoneIndex = -1;
        SetBoneHolder(nullptr);
    }
    else if (bChanged || !pOld || !IsValid())
    {
        // A bone that was not found leaves IsValid false, so the search is repeated at each
        // Resolve while the owner is there.
        FindBone();
    }
    return bChanged;
}

void oCGoBoneFollow::Unlink()
{
    m_pBoneOwner.Unlink();
    m_iBoneIndex = -1;
    SetBoneHolder(nullptr);
}

void oCGoBoneFollow::Clear()
{
    m_pBoneOwner.Clear();
}

bool oCGoBoneFollow::IsValid() const
{
    // A reloaded skeleton may have fewer bones than when the index was found.
    const oIGoBoneHolder* pHolder = GetBoneHolder();
    // The sign is tested before the cast, as -1 would become 4294967295. With 12 bones, index 11
    // passes and 12 fails.
    return m_pBoneOwner.GetTarget() && pHolder && m_iBoneIndex >= 0 &&
           static_cast<std::uint32_t>(m_iBoneIndex) < pHolder->GetBoneCount();
}

bool oCGoBoneFollow::FindBone()
{
    // Cleared up front, so the failing returns below leave no bone from an earlier search behind.
    m_iBoneIndex = -1;
    SetBoneHolder(nullptr);
    oCGameObject* pOwner = m_pBoneOwner.GetTarget();
    if (m_sBoneName.IsEmpty() || !pOwner)
        return false;
    for (oCGoComponent* pComponent : pOwner->GetComponents())
    {
        // Components that are no bone source give null here and are passed over, as are sources
        // without an active holder.
        const oIGoBoneSource* pSource = dynamic_cast<const oIGoBoneSource*>(pComponent);
        oIGoBoneHolder* pHolder = pSource ? pSource->GetActiveBoneHolder() : nullptr;
        if (!pHolder)
            continue;
        const std::int32_t iIndex = pHolder->FindBoneIndex(m_sBoneName);
        if (iIndex != -1)
        {
            // The first match wins, so with two skeletons that share a bone name the component
            // order decides.
            m_iBoneIndex = iIndex;
            SetBoneHolder(pHolder);
            return true;
        }
    }
    return false;
}

bool oCGoBoneFollow::GetCachedPose(oCMatrix4& a_rm4Pose) const
{
    const oIGoBoneHolder* pHolder = GetBoneHolder();
    // Checks the cache alone, not the owner pointer; GetBoneMatrix tests the owner itself because
    // it needs its transform.
    if (!pHolder || m_iBoneIndex < 0 || static_cast<std::uint32_t>(m_iBoneIndex) >= pHolder->GetBoneCount())
        return false;
    return pHolder->GetBonePose(m_iBoneIndex, a_rm4Pose);
}

oCVec3 oCGoBoneFollow::GetBonePosition() const
{
    return GetBonePosition(oCVec3());
}

oCVec3 oCGoBoneFollow::GetBonePosition(const oCVec3& a_rv3LocalPoint) const
{
    oCMatrix4 m4Pose;
    if (!GetCachedPose(m4Pose))
        return oCVec3();
    // The point is added to the translation unturned by the pose: (0, 1, 0) and a point of (0, 0,
    // 2) enter the node matrix as (0, 1, 2).
    return GetBoneHolder()->GetNodeWorldMatrix().TransformPoint(m4Pose.GetTranslation() + a_rv3LocalPoint);
}

bool oCGoBoneFollow::GetBoneMatrix(oCMatrix4& a_rm4Out) const
{
    return GetBoneMatrix(oCVec3(), oCQuaternion(), a_rm4Out);
}

bool oCGoBoneFollow::GetBoneMatrix(const oCVec3& a_rv3OffsetPosition, const oCQuaternion& a_rqOffsetRotation,
                                   oCMatrix4& a_rm4Out) const
{
    oCMatrix4 m4Pose;
    oCGameObject* pOwner = m_pBoneOwner.GetTarget();
    if (!pOwner || !GetCachedPose(m4Pose))
        return false;
    oCMatrix4 m4Owner;
    // Built from the owner's position and rotation alone, so no scale of the owner enters the
    // result.
    m4Owner.SetRotationTranslation(pOwner->GetWorldPosition(), pOwner->GetWorldRotation());
    // With no rotations, an offset of (1, 0, 0), a pose translation of (0, 2, 0) and an owner at
    // (10, 0, 0) give a bone at (11, 2, 0).
    oCMatrix4 m4Offset;
    m4Offset.SetRotationTranslation(a_rv3OffsetPosition, a_rqOffsetRotation);
    // Points are row vectors: the offset applies first, the owner last.
    a_rm4Out.MultiplyThree(m4Owner, m4Pose, m4Offset);
    return true;
}

bool oCGoBoneFollow::Serialize(oISerializer& a_rSerializer)
{
    // Index and holder are not stored; after a read they come from the next lookup by name.
    return m_pBoneOwner.Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sBoneName, nullptr);
}
