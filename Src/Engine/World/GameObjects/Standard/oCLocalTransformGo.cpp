/*
 * Drives another object's world transform from this object's own transform combined with a local
 * offset. Setters do not touch the target: they store the value and raise a translation or
 * rotation flag, and the scheduled step later composes the result, writes it to the target and
 * notifies the target's move listeners. The step runs only while the object is active, so changes
 * made while inactive wait in the flags until it joins. The initial local values are the stored
 * ones; the current local values are a working copy, restored from them on load, start and stop.
 */
#include "Engine/World/GameObjects/Standard/oCLocalTransformGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCLocalTransformGo, oCLocalTransformGo::ClassId, oCDynPosRotGo,
                            oEMetaRoute::Static)

    namespace
{
    using oCLocalTransformStep =
        oCTGameAtomArrayScheduleStep<oCLocalTransformGo, &oCLocalTransformGo::_ApplyTransform,
                                     oCLocalTransformGo::UpdatePriority, oCLocalTransformGo::ClassId, false>;
} // namespace

void oCLocalTransformGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCLocalTransformGo;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<bool, C>(pRow, "m_bActiveOnStart", oMETA_OFFSETOF(C, m_bActiveOnStart));
    oAddGoTableAttribute<oCTGoPtrImpl<oCGameObject>, C>(pRow, "m_pLocalTransformedGo",
                                                        oMETA_OFFSETOF(C, m_pLocalTransformedGo));
    oAddGoTableAttribute<oCVec3, C>(pRow, "m_v3InitLocalTranslation",
                                    oMETA_OFFSETOF(C, m_v3InitLocalTranslation));
    oAddGoTableAttribute<oCQuaternion, C>(pRow, "m_qInitLocalRotation",
                                          oMETA_OFFSETOF(C, m_qInitLocalRotation));
    RegisterMethods(a_pClass);
}

oCLocalTransformGo::oCLocalTransformGo() : m_pLocalTransformedGo(static_cast<oIGoPtrOwner*>(this))
{
}

bool oCLocalTransformGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oCDynPosRotGo::Serialize(a_rSerializer) || !m_pLocalTransformedGo.Serialize(a_rSerializer) ||
        !oSerializeVec3(a_rSerializer, m_v3InitLocalTranslation) ||
        !m_qInitLocalRotation.Serialize(a_rSerializer, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bActiveOnStart, nullptr))
        return false;
    // After reading, the working copy must follow the values just loaded. Writing leaves it alone,
    // so saving does not disturb a running offset.
    if (!a_rSerializer.IsWriting())
        ResetLocal();
    return true;
}

void oCLocalTransformGo::GameRegister()
{
    oCDynPosRotGo::GameRegister();
    // Links only when there is no target yet, so an existing link is not made twice.
    if (!HasTarget())
        m_pLocalTransformedGo.Link(oEGoPtrLinkReason::Link);
}

void oCLocalTransformGo::OnPostGameRegister()
{
    oCDynPosRotGo::OnPostGameRegister();
    m_pLocalTransformedGo.Resolve();
}

void oCLocalTransformGo::GameUnregister()
{
    // An object unregistered without a stop must not stay in the step.
    LeaveStep();
    // Unlinked after leaving the step, so the step never runs for this object with its pointer
    // already released.
    m_pLocalTransformedGo.Unlink();
    oCDynPosRotGo::GameUnregister();
}

void oCLocalTransformGo::GameStart()
{
    oCDynPosRotGo::GameStart();
    ResetLocal();
    // Both flags are raised because ResetLocal raises none; the first run of the step then places
    // the target even if nothing has moved since.
    m_bTranslationDirty = true;
    m_bRotationDirty = true;
    if (m_bActiveOnStart && HasTarget())
        JoinStep();
}

void oCLocalTransformGo::GameStop()
{
    LeaveStep();
    ResetLocal();
    oCDynPosRotGo::GameStop();
}

void oCLocalTransformGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    // The arrows show the composed frame, the one the step gives the target, and not this object's
    // own. Highlighted, they are red, green and blue for X, Y and Z; otherwise all three share the
    // context's colour.
    const oCVec3 v3At = ComposedPosition();
    const oCQuaternion qFrame = ComposedRotation();
    const oCVec3 av3Axes[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    const oCColor acColors[3] = {
        {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    const bool bHighlighted = a_rOptions.m_u8DrawBounds != 0 || a_rOptions.m_u8Selected != 0;
    for (int i = 0; i < 3; ++i)
        a_rDrawer.DrawHeadedArrow(v3At, v3At + qFrame.Rotate(av3Axes[i]), 0.3f,
                                  bHighlighted ? acColors[i] : a_rOptions.m_cColor, 1.0f);
}

void oCLocalTransformGo::SetWorldPosition(const oCVec3& a_rv3Position)
{
    // An unchanged position raises no flag, which spares the target a write and its listeners a
    // call. It also means that a target moved by something else is not pulled back until a value
    // changes here.
    if (a_rv3Position == m_v3DynPosition)
        return;
    m_v3DynPosition = a_rv3Position;
    m_bTranslationDirty = true;
}

void oCLocalTransformGo::SetWorldRotation(const oCQuaternion& a_rqRotation)
{
    if (a_rqRotation == m_qDynRotation)
        return;
    m_qDynRotation = a_rqRotation;
    m_bRotationDirty = true;
}

// Rotates the local translation by the current rotation and adds the position, using t + 2w(a x t)
// + 2a x (a x t), which holds for a unit quaternion with vector part a. With 90 degrees about Z
// and t = (1, 0, 0), the terms (1, 0, 0), (0, 1, 0) and (-1, 0, 0) add up to (0, 1, 0).
oCVec3 oCLocalTransformGo::ComposedPosition() const
{
    const oCQuaternion& q = m_qDynRotation;
    const oCVec3 v3Axis(q.m_fX, q.m_fY, q.m_fZ);
    const oCVec3& t = m_v3LocalTranslation;
    const oCVec3 c = oCVec3::Cross(v3Axis, t);
    return m_v3DynPosition + t + c * (2.0f * q.m_fW) + oCVec3::Cross(v3Axis, c) * 2.0f;
}

// The quaternion product q * l: the local rotation acts first, then this object's. Swapping the
// operands would turn the offset about the world axes instead.
oCQuaternion oCLocalTransformGo::ComposedRotation() const
{
    const oCQuaternion& q = m_qDynRotation;
    const oCQuaternion& l = m_qLocalRotation;
    return oCQuaternion(q.m_fW * l.m_fX + q.m_fX * l.m_fW + q.m_fY * l.m_fZ - q.m_fZ * l.m_fY,
                        q.m_fW * l.m_fY - q.m_fX * l.m_fZ + q.m_fY * l.m_fW + q.m_fZ * l.m_fX,
                        q.m_fW * l.m_fZ + q.m_fX * l.m_fY - q.m_fY * l.m_fX + q.m_fZ * l.m_fW,
                        q.m_fW * l.m_fW - q.m_fX * l.m_fX - q.m_fY * l.m_fY - q.m_fZ * l.m_fZ);
}

void oCLocalTransformGo::_ApplyTransform(const oSTime& /*a_rTime*/)
{
    oCGameObject* pTarget = m_pLocalTransformedGo.GetTarget();
    // The flags stay raised without a target, so pending changes are applied once there is one.
    if (!pTarget)
        return;
    // The target's own setters may call out (an entity spawner teleports its
    // entity), as may its listeners: either may destroy the target, or this
    // object.
    const oCLifeGuard oAlive(GetObjectLife());
    const oCLifeGuard oTargetAlive(pTarget->GetObjectLife());
    if (m_bTranslationDirty)
    {
        // Lowered before the calls out, so that a change made from inside them raises it again and
        // is handled by the next run instead of being lost.
        m_bTranslationDirty = false;
        pTarget->SetWorldPosition(ComposedPosition());
        // The order matters: the target must be alive before it is asked to notify, and this
        // object must be alive before its rotation flag is read below. Leaving here keeps a
        // pending rotation flagged.
        if (!oTargetAlive.IsAlive() || !pTarget->NotifyMoveListeners(oCGameObject::PositionChanged) ||
            !oAlive.IsAlive())
            return;
    }
    if (m_bRotationDirty)
    {
        m_bRotationDirty = false;
        pTarget->SetWorldRotation(ComposedRotation());
        if (oTargetAlive.IsAlive())
            (void)pTarget->NotifyMoveListeners(oCGameObject::RotationChanged); // the last thing done
    }
}

void oCLocalTransformGo::Sc_ToggleActivation()
{
    // Leaving needs no target, joining does. Sc_SetActive goes through here, so asking for true
    // without a target leaves the object inactive.
    if (m_bActive)
        LeaveStep();
    else if (HasTarget())
        JoinStep();
}

void oCLocalTransformGo::Sc_SetActive(bool a_bActive)
{
    if (a_bActive != m_bActive)
        Sc_ToggleActivation();
}

void oCLocalTransformGo::Sc_Activate()
{
    if (!m_bActive && HasTarget())
        JoinStep();
}

void oCLocalTransformGo::Sc_Deactivate()
{
    LeaveStep();
}

void oCLocalTransformGo::Sc_SetLocalTranslationX(float a_fDistance)
{
    SetLocalTranslation(0, a_fDistance);
}

void oCLocalTransformGo::Sc_SetLocalTranslationY(float a_fDistance)
{
    SetLocalTranslation(1, a_fDistance);
}

void oCLocalTransformGo::Sc_SetLocalTranslationZ(float a_fDistance)
{
    SetLocalTranslation(2, a_fDistance);
}

void oCLocalTransformGo::Sc_SetLocalRotationX(float a_fAngle)
{
    SetLocalRotationAngle(0, a_fAngle);
}

void oCLocalTransformGo::Sc_SetLocalRotationY(float a_fAngle)
{
    SetLocalRotationAngle(1, a_fAngle);
}

void oCLocalTransformGo::Sc_SetLocalRotationZ(float a_fAngle)
{
    SetLocalRotationAngle(2, a_fAngle);
}

void oCLocalTransformGo::SetLocalTranslation(int a_iAxis, float a_fDistance)
{
    // The comparison is exact, so even a tiny difference counts as a change.
    if (m_v3LocalTranslation[a_iAxis] == a_fDistance)
        return;
    m_v3LocalTranslation[a_iAxis] = a_fDistance;
    m_bTranslationDirty = true;
}

// Sets one Euler angle by splitting the current local rotation into three angles, replacing one
// and building the quaternion again. The other two are recomputed from the quaternion on each
// call, not remembered, and the middle one comes back between -90 and 90 degrees.
void oCLocalTransformGo::SetLocalRotationAngle(int a_iAxis, float a_fDegrees)
{
    const oCQuaternion& l = m_qLocalRotation;
    const float x = l.m_fX, y = l.m_fY, z = l.m_fZ, w = l.m_fW;
    oCVec3 v3Angles(std::atan2(2.0f * (y * z + w * x), w * w - x * x - y * y + z * z),
                    std::asin(std::clamp(2.0f * (w * y - x * z), -1.0f, 1.0f)),
                    std::atan2(2.0f * (x * y + w * z), w * w + x * x - y * y - z * z));
    // The angles read back are in radians, so just the new one is converted: 90 becomes about
    // 1.5708.
    v3Angles[a_iAxis] = a_fDegrees * (3.14159265358979f / 180.0f);
    oCQuaternion qNew;
    qNew.SetFromEuler(v3Angles);
    if (qNew == m_qLocalRotation)
        return;
    m_qLocalRotation = qNew;
    m_bRotationDirty = true;
}

void oCLocalTransformGo::JoinStep()
{
    // Joining twice would schedule the object twice. Without a scene there is no scheduler, and
    // the object stays inactive. The target is not checked here; the callers do that.
    if (m_bActive || !GetScene())
        return;
    m_bActive = true;
    oCLocalTransformStep::Schedule(GetScene()->GetMainScheduler(), this);
}

void oCLocalTransformGo::LeaveStep()
{
    if (!m_bActive)
        return;
    // Cleared even when the scene is gone, so a later JoinStep is not blocked by a stale flag.
    m_bActive = false;
    if (GetScene())
        oCLocalTransformStep::Unschedule(GetScene()->GetMainScheduler(), this);
}

// Raises no flags; a caller that wants the target to follow must raise them, as GameStart does.
void oCLocalTransformGo::ResetLocal()
{
    m_v3LocalTranslation = m_v3InitLocalTranslation;
    m_qLocalRotation = m_qInitLocalRotation;
}
