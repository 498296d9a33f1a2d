/*
 * Makes an entity ride on whatever collision volume it stands on. On activation the component
 * subscribes to its detector's contact groups; a group with a standing contact links it to the
 * entity owning the touched volume, and from then on that carrier's move, turn and despawn signals
 * drive the rider directly. A flag shared by the contact callback and the step update keeps the
 * link alive: contacts set it, the step consumes it, and a step that finds it unset drops the
 * carrier. Detector and carrier both hold raw pointers to this component, so the teardown paths
 * have to remove those subscriptions before the component or the pointers go away.
 */
#include "Engine/Entities/Action/oCEntityCpntCollisionVolumeFollowLinker.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cmath>
#include <numbers>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionVolumeFollowLinkerSettings,
                            oCEntityCpntCollisionVolumeFollowLinkerSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionVolumeFollowLinker, oCEntityCpntCollisionVolumeFollowLinker::ClassId,
                            oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntCollisionVolumeFollowLinkerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPhysicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Collision Volume Movement Linker"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntCollisionVolumeFollowLinkerSettings::oCEntityCpntCollisionVolumeFollowLinkerSettings()
{
    SetPickerOwners();
}

// Runs in the constructor and again from SetOwner, so the picker refers to this very object once
// the settings belong to an entity's settings.
void oCEntityCpntCollisionVolumeFollowLinkerSettings::SetPickerOwners()
{
    m_oDetectorPicker.m_pOwner = this;
    m_oDetectorPicker.m_pCpntType = oCEntityCpntCollisionVolumeDetectorSettings::GetStaticMetaClass();
    m_oDetectorPicker.m_bMandatory = true;
}

bool oCEntityCpntCollisionVolumeFollowLinkerSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current minor version, so the threshold is always stored. A file of minor 0
    // ends after the picker, and the threshold keeps the value it already has.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    return oIEntityCpntSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oDetectorPicker, nullptr) &&
           (uVersion < 1 || a_rSerializer.SerializeFloat(&m_fGroundThreshold, nullptr));
}

oIMetaClass* oCEntityCpntCollisionVolumeFollowLinkerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntCollisionVolumeFollowLinker::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntCollisionVolumeFollowLinkerSettings::CreateCpnt() const
{
    return new oCEntityCpntCollisionVolumeFollowLinker(this);
}

void oCEntityCpntCollisionVolumeFollowLinkerSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    SetPickerOwners();
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntCollisionVolumeFollowLinker::~oCEntityCpntCollisionVolumeFollowLinker()
{
    // The callbacks carry this object as a bare pointer, so a subscription left behind would call
    // into freed memory.
    StopListening();
    Unlink();
}

float oCEntityCpntCollisionVolumeFollowLinker::Yaw(const oCQuaternion& a_q)
{
    // These two terms are the x and z parts of the rotated z axis, and their atan2 is the yaw. A
    // quarter turn about y (y = w = 0.7071) gives fA = 1 and fB = 0, which the branch below
    // answers with pi/2.
    const float fA = 2.0f * (a_q.m_fX * a_q.m_fZ + a_q.m_fY * a_q.m_fW);
    const float fB = 1.0f - 2.0f * (a_q.m_fX * a_q.m_fX + a_q.m_fY * a_q.m_fY);
    if (std::fabs(fB) < 1e-6f)
        return fA >= 0.0f ? std::numbers::pi_v<float> * 0.5f : -std::numbers::pi_v<float> * 0.5f;
    return std::atan2(fA, fB);
}

void oCEntityCpntCollisionVolumeFollowLinker::_ResolveLinks()
{
    m_pDetector = static_cast<oCEntityCpntCollisionVolumeDetector*>(Settings().m_oDetectorPicker.Resolve(
        m_pEntity, oCEntityCpntCollisionVolumeDetector::GetStaticMetaClass()));
}

void oCEntityCpntCollisionVolumeFollowLinker::_UnresolveLinks()
{
    // Has to come before the links are dropped, since the detector may not outlast them.
    StopListening();
    m_pDetector = nullptr;
}

void oCEntityCpntCollisionVolumeFollowLinker::_OnDespawn()
{
    StopListening();
    Unlink();
}

void oCEntityCpntCollisionVolumeFollowLinker::_OnActivate()
{
    // Registered before the detector check, so the unregistering in _OnDeactivate has its
    // counterpart on the early return too.
    _RegisterStepUpdate(StepOrder);
    if (m_pDetector == nullptr)
    {
        RequestDeactivate();
        return;
    }
    m_pDetector->AddContactListener({&OnContactGroup, this});
    // Remembers which detector really holds the subscription. m_pDetector is set by link
    // resolution alone and says nothing about listening.
    m_pListenedDetector = m_pDetector;
}

void oCEntityCpntCollisionVolumeFollowLinker::_OnDeactivate()
{
    _UnregisterStepUpdate();
    StopListening();
    Unlink();
}

// Clearing the pointer makes a second call do nothing, which matters because deactivation,
// despawn, unresolving and destruction all come through here.
void oCEntityCpntCollisionVolumeFollowLinker::StopListening()
{
    if (m_pListenedDetector != nullptr)
        m_pListenedDetector->RemoveContactListener({&OnContactGroup, this});
    m_pListenedDetector = nullptr;
}

void oCEntityCpntCollisionVolumeFollowLinker::OnStepUpdate(const oSTime&)
{
    // The flag covers the time since the previous step. A contact before step 2 lets step 2 keep
    // the link and clear the flag; with no contact before step 3, step 3 unlinks.
    if (!m_bLinkedThisStep && m_pCarrier != nullptr)
        Unlink();
    m_bLinkedThisStep = false;
}

void oCEntityCpntCollisionVolumeFollowLinker::OnContactGroup(void* a_pThis, const oSCollisionVolumeContactGroup& a_rGroup)
{
    auto* p = static_cast<oCEntityCpntCollisionVolumeFollowLinker*>(a_pThis);
    bool bStanding = false;
    const float fThreshold = p->Settings().m_fGroundThreshold;
    // One steep enough contact is sufficient for the whole group. With the threshold 0.5, a normal
    // with y = -0.7 counts as standing and one with y = -0.3, as from a wall, does not.
    for (const oSCollisionVolumeContact* pContact : a_rGroup.m_vpContacts)
        if (pContact->m_v3Normal.m_fY < -fThreshold)
        {
            bStanding = true;
            break;
        }
    // The first suitable group in a step wins, so touching two volumes at once does not switch
    // carriers back and forth. The owner's type must be checked before the cast below, because the
    // owner arrives untyped.
    if (p->m_bLinkedThisStep || !bStanding || a_rGroup.m_pOwner == nullptr || a_rGroup.m_pOwnerType == nullptr ||
        !oIsKindOfMetaClass(a_rGroup.m_pOwnerType, oCEntityCpntCollisionVolume::GetStaticMetaClass()))
        return;
    oCEntity* pCarrier = static_cast<oCEntityCpntCollisionVolume*>(a_rGroup.m_pOwner)->GetEntity();
    // Riding oneself would move the entity by its own moves without end.
    if (pCarrier == nullptr || pCarrier == p->m_pEntity)
        return;
    // Staying on the same carrier skips the relink, so the stored orientation is not reset between
    // turns. The old carrier must be unlinked first, as Link overwrites the pointer that Unlink
    // needs.
    if (pCarrier != p->m_pCarrier)
    {
        p->Unlink();
        p->Link(pCarrier);
    }
    // Set for an unchanged carrier as well; otherwise the next step would drop a link that still
    // has contact.
    p->m_bLinkedThisStep = true;
}

void oCEntityCpntCollisionVolumeFollowLinker::Link(oCEntity* a_pCarrier)
{
    m_pCarrier = a_pCarrier;
    a_pCarrier->AddMovedListener({this, &OnCarrierMove});
    a_pCarrier->m_oOrientationListeners.Connect(this, &OnCarrierRotate);
    a_pCarrier->m_oDespawnedSignal.Connect(this, &OnCarrierDespawn);
    // The starting point for the first turn: OnCarrierRotate receives just the new orientation and
    // measures the change against this one.
    m_qCarrierOrientation = a_pCarrier->GetOrientation();
}

void oCEntityCpntCollisionVolumeFollowLinker::Unlink()
{
    // Safe to repeat: without a carrier there is nothing to disconnect.
    if (m_pCarrier == nullptr)
        return;
    m_pCarrier->RemoveMovedListener({this, &OnCarrierMove});
    m_pCarrier->m_oOrientationListeners.Disconnect(this, &OnCarrierRotate);
    m_pCarrier->m_oDespawnedSignal.Disconnect(this, &OnCarrierDespawn);
    m_pCarrier = nullptr;
}

void oCEntityCpntCollisionVolumeFollowLinker::OnCarrierMove(void* a_pThis, const oCVec3& a_rFrom, const oCVec3& a_rTo)
{
    auto* p = static_cast<oCEntityCpntCollisionVolumeFollowLinker*>(a_pThis);
    // Applies the carrier's displacement, not its position, so the rider keeps its place on it. A
    // carrier going from (0,0,0) to (1,0,2) shifts the rider by (1,0,2).
    if (p->m_pEntity != nullptr)
        (void)p->m_pEntity->Translate(a_rTo - a_rFrom, ""); // the last step: nothing follows
}

void oCEntityCpntCollisionVolumeFollowLinker::OnCarrierRotate(void* a_pThis, const oCQuaternion& a_rOrientation)
{
    auto* p = static_cast<oCEntityCpntCollisionVolumeFollowLinker*>(a_pThis);
    if (p->m_pEntity == nullptr || p->m_pCarrier == nullptr)
        return;
    const oCQuaternion q0 = p->m_qCarrierOrientation;
    const oCQuaternion& q1 = a_rOrientation;
    const oCVec3 v3Offset = p->m_pEntity->GetPosition() - p->m_pCarrier->GetPosition();
    // Undoes the old orientation to get the offset in the carrier's own space, then applies the
    // new one. For a quarter turn about y, an offset of (1,0,0) becomes (0,0,-1), so the rider
    // moves by (-1,0,-1).
    const oCVec3 v3Turned = q1.Rotate(q0.Conjugate().Rotate(v3Offset));
    constexpr float fPi = std::numbers::pi_v<float>;
    // Yaws come from atan2, so a small turn can look like a large one. From 3.0 to -3.0 the raw
    // difference is -6.0, which becomes about 0.28 after adding 2 pi.
    float fDelta = Yaw(q1) - Yaw(q0);
    // A change across pi is the short way round.
    if (fDelta >= fPi)
        fDelta -= 2.0f * fPi;
    else if (fDelta < -fPi)
        fDelta += 2.0f * fPi;
    // A larger jump still carries the rider around but leaves its facing alone. The turn is built
    // from yaw only, so a tilting carrier does not tilt the rider.
    if (std::fabs(fDelta) <= fPi * 0.25f)
    {
        const oCQuaternion qTurn(0.0f, std::sin(fDelta * 0.5f), 0.0f, std::cos(fDelta * 0.5f));
        if (!p->m_pEntity->SetOrientation(qTurn * p->m_pEntity->GetOrientation()))
            return;
    }
    // The move's listeners may destroy the entity, this component with it.
    const oCLifeGuard oAlive(p->GetLife());
    // The new orientation is stored only after a successful move with this component still alive;
    // the guard is asked before the member is written. When it is not stored, the next turn is
    // measured from the older orientation.
    if (p->m_pEntity->Translate(v3Turned - v3Offset, "") && oAlive.IsAlive())
        p->m_qCarrierOrientation = q1;
}

void oCEntityCpntCollisionVolumeFollowLinker::OnCarrierDespawn(void* a_pThis, oCEntity&)
{
    // The carrier may be spawned again from a pool: it keeps no handler.
    static_cast<oCEntityCpntCollisionVolumeFollowLinker*>(a_pThis)->Unlink();
}

void oCEntityCpntCollisionVolumeFollowLinker::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    if ((!Settings().m_bDebugDraw && !a_bOptionA && !a_bOptionB) || m_pCarrier == nullptr || m_pEntity == nullptr)
        return;
    const oCVec3& v3From = m_pEntity->GetPosition();
    const oCVec3 av3Axes[] = {oCVec3(1.0f, 0.0f, 0.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3(0.0f, 0.0f, 1.0f)};
    const oCColor acColors[] = {oCColor(1.0f, 0.0f, 0.0f, 1.0f), oCColor(0.0f, 1.0f, 0.0f, 1.0f),
                                oCColor(0.0f, 0.0f, 1.0f, 1.0f)};
    // Draws the stored orientation rather than the carrier's current one, so the axes show the
    // last turn the rider has taken over.
    for (int i = 0; i < 3; ++i)
        a_rDrawer.DrawLine(v3From, v3From + m_qCarrierOrientation.Rotate(av3Axes[i]), acColors[i], 1.0f);
}
