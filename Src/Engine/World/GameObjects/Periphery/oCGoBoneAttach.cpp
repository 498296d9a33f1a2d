/*
 * Carries a bone's transform over to an attached object and stores the settings for doing so.
 * Init, Link, Resolve, Unlink and Clear pass each step on to both the bone follow and the attached
 * pointer, so the two stay in the same state. Apply works out the target from the bone, masks the
 * axes, then sets position and rotation in turn, checking after each outside call what still
 * lives. Serialize also reads the older layouts.
 */
#include "Engine/World/GameObjects/Periphery/oCGoBoneAttach.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoBoneAttach, oCGoBoneAttach::ClassId, oCNullClass, oEMetaRoute::None)

void oCGoBoneAttach::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Bone attach"));
}

void oCGoBoneAttach::Init(oIGoPtrOwner* a_pOwner)
{
    m_oBone.Init(a_pOwner);
    oCTGoPtrImpl<oCGameObject>::Rebind(&m_pAttached, a_pOwner);
}

void oCGoBoneAttach::Link()
{
    m_oBone.Link();
    m_pAttached.Link(oEGoPtrLinkReason::Link);
}

void oCGoBoneAttach::Resolve()
{
    m_oBone.Resolve();
    m_pAttached.Resolve();
}

void oCGoBoneAttach::Unlink()
{
    m_pAttached.Unlink();
    m_oBone.Unlink();
}

void oCGoBoneAttach::Clear()
{
    m_oBone.Clear();
    m_pAttached.Clear();
}

bool oCGoBoneAttach::IsReady() const
{
    // The two halves resolve separately, so either may be missing while the other is there.
    return m_oBone.IsValid() && m_pAttached.GetTarget() != nullptr;
}

void oCGoBoneAttach::Apply()
{
    oCGameObject* pAttached = m_pAttached.GetTarget();
    if (!pAttached || !IsReady())
        return;
    oCVec3 v3Target;
    oCQuaternion qTarget;
    if (m_bApplyRotation)
    {
        oCMatrix4 m4Bone;
        // Without a bone matrix the attached object stays where it is, and no listener is called.
        if (!m_oBone.GetBoneMatrix(m_v3AttachOffset, m_qAttachOffset, m4Bone))
            return;
        v3Target = m4Bone.GetTranslation() + m_v3FollowOffset;
        qTarget.SetFromMatrix(m4Bone);
        // The default quaternion stands for no extra turn, so the product is skipped for it.
        if (!(m_qFollowOffset == oCQuaternion()))
            qTarget = m_qFollowOffset * qTarget;
    }
    else
    {
        // Just the offset's position counts here; its rotation has no effect on this path.
        v3Target = m_oBone.GetBonePosition(m_v3AttachOffset) + m_v3FollowOffset;
    }
    if (!(m_bApplyX && m_bApplyY && m_bApplyZ))
    {
        // With only the Y switch off, a target of (4, 5, 6) and a current position of (1, 2, 3)
        // give (4, 2, 6).
        const oCVec3 v3Current = pAttached->GetWorldPosition();
        if (!m_bApplyX)
            v3Target.m_fX = v3Current.m_fX;
        if (!m_bApplyY)
            v3Target.m_fY = v3Current.m_fY;
        if (!m_bApplyZ)
            v3Target.m_fZ = v3Current.m_fZ;
    }
    // The attached object's own setters may call out (an entity spawner
    // teleports its entity), as may the listeners: either may destroy the
    // object that embeds this record, or the attached object. After them
    // only what survived is touched.
    oCLifeGuard oAlive(m_oLife);
    // Taken before the setter runs, since afterwards the pointer may already be dangling and could
    // not be asked for its life.
    const oCLifeGuard oPlacedAlive(pAttached->GetObjectLife());
    pAttached->SetWorldPosition(v3Target);
    if (!oAlive.IsAlive() || !oPlacedAlive.IsAlive())
        return;
    const bool bAttachedAlive = pAttached->NotifyTransformListeners(oCGameObject::PositionChanged);
    // The order matters: m_bApplyRotation is a member of this record and may be read only once
    // oAlive has shown that the record still exists.
    if (!oAlive.IsAlive() || !bAttachedAlive || !m_bApplyRotation)
        return;
    // Fetched again because a listener may have changed or dropped the target; qTarget still holds
    // the rotation worked out before the move.
    pAttached = m_pAttached.GetTarget();
    if (!pAttached)
        return;
    const oCLifeGuard oTurnedAlive(pAttached->GetObjectLife());
    pAttached->SetWorldRotation(qTarget);
    // Only the attached object needs checking here, as no member of this record is touched
    // afterwards.
    if (oTurnedAlive.IsAlive())
        (void)pAttached->NotifyTransformListeners(oCGameObject::RotationChanged); // the last thing done
}

void oCGoBoneAttach::DebugDraw(oIDebugDrawer& a_rDrawer) const
{
    oCGameObject* pAttached = m_pAttached.GetTarget();
    oCGameObject* pOwner = m_oBone.m_pBoneOwner.GetTarget();
    if (!m_oBone.IsValid() || !pAttached || !pOwner || !pAttached->IsVisible() || !pOwner->IsVisible())
        return;
    a_rDrawer.DrawLine(pAttached->GetWorldPosition(), m_oBone.GetBonePosition(), oCColor(1.0f, 1.0f, 0.0f, 1.0f), 1.0f);
}

bool oCGoBoneAttach::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uVersion = Version;
    // A file of format minor 6 has no version word and starts straight with the bone pointer;
    // reading the word there would shift everything after it.
    if (a_rSerializer.IsWriting() || a_rSerializer.GetFormatVersion().m_u16Minor >= 7)
    {
        if (!a_rSerializer.SerializeUInt32(&uVersion, nullptr))
            return false;
    }
    else
    {
        uVersion = 0;
    }
    // A version above 3 is refused before the remaining fields are read, as their layout is not
    // known here.
    if (uVersion > Version)
        return false;
    if (!m_oBone.Serialize(a_rSerializer) || !m_pAttached.Serialize(a_rSerializer))
        return false;
    if (uVersion <= 2)
    {
        bool bKeepRotation = false;
        if (!a_rSerializer.SerializeBool(&bKeepRotation, nullptr))
            return false;
        // The old flag has the opposite sense: a stored true turns m_bApplyRotation off. The axes
        // had no switches then, so all three are on.
        m_bApplyX = m_bApplyY = m_bApplyZ = true;
        m_bApplyRotation = !bKeepRotation;
    }
    // Fields that an older version lacks keep the values they had before the read: version 1
    // leaves m_qAttachOffset and the follow offset untouched.
    if (uVersion >= 1 && !oSerializeVec3(a_rSerializer, m_v3AttachOffset))
        return false;
    if (uVersion >= 2 && !m_qAttachOffset.Serialize(a_rSerializer, nullptr))
        return false;
    if (uVersion >= 3)
    {
        return a_rSerializer.SerializeBool(&m_bApplyX, nullptr) && a_rSerializer.SerializeBool(&m_bApplyY, nullptr) &&
               a_rSerializer.SerializeBool(&m_bApplyZ, nullptr) &&
               a_rSerializer.SerializeBool(&m_bApplyRotation, nullptr) &&
               oSerializeVec3(a_rSerializer, m_v3FollowOffset) && m_qFollowOffset.Serialize(a_rSerializer, nullptr);
    }
    return true;
}
