/*
 * Steers an entity towards a target and reports when it has arrived. The pre-update keeps a path
 * request going on the profile's navigation mesh, and the step update turns the next path point
 * into a desired velocity, publishing its difference from the current velocity as steering, plus
 * an arrived flag. The component does not move the entity itself; it only publishes outputs. The
 * request gets its mesh through a change listener on the profile, so that listener and the
 * attached request must both be released before the links go.
 */
#include "Engine/Entities/Action/oCEntityCpntGoToSteering.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Action/oCEntityCpntGroupSteering.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGoToSteeringSettings, oCEntityCpntGoToSteeringSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGoToSteering, oCEntityCpntGoToSteering::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntGoToSteeringSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Move To Steering"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntGoToSteeringSettings::oCEntityCpntGoToSteeringSettings()
    : m_oPathfindingProfilePicker(this, oCEntityCpntPathfindingProfileSettings::GetStaticMetaClass()),
      m_oSpeedPicker(this), m_oTargetPicker(this)
{
    // Values for pickers that name no source: a speed of 5 and a default target vector.
    m_oSpeedPicker.m_oDefaultValue.SetFloat(5.0f);
    m_oTargetPicker.m_oDefaultValue.SetVec3(oCVec3());
}

bool oCEntityCpntGoToSteeringSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeObject(&m_oPathfindingProfilePicker, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oSpeedPicker, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fSlowDownDistance, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oTargetPicker, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fArrivalTolerance, nullptr))
        return false;
    // Each flag is read only from files new enough to hold it. A file of minor 1 supplies this
    // flag but not the next, which then keeps its member value.
    if ((bWriting || uMinor >= 1) && !a_rSerializer.SerializeBool(&m_bDeactivateOnArrival, nullptr))
        return false;
    return !(bWriting || uMinor >= 2) || a_rSerializer.SerializeBool(&m_bStraightLineWithoutPath, nullptr);
}

oIMetaClass* oCEntityCpntGoToSteeringSettings::GetCpntMetaClass() const
{
    return oCEntityCpntGoToSteering::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntGoToSteeringSettings::CreateCpnt() const { return new oCEntityCpntGoToSteering(this); }

void oCEntityCpntGoToSteeringSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oPathfindingProfilePicker.m_pOwner = this;
    for (oCEntityCpntValuePicker* p : {&m_oSpeedPicker, &m_oTargetPicker})
    {
        // The pickers must point at this object before their references are resolved. ClearOwner
        // goes the opposite way and releases the references while the base still has its owner.
        p->m_pOwner = this;
        p->ResolveRefs();
    }
}

void oCEntityCpntGoToSteeringSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oSpeedPicker.ReleaseRefs();
    m_oTargetPicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntGoToSteering::~oCEntityCpntGoToSteering()
{
    // The flag tells whether the listener was added, so a component that was never activated
    // removes nothing.
    if (m_bListening && m_pProfile != nullptr)
        m_pProfile->RemoveChangeListener(oCEntityCpntPathfindingProfile::oSChangeListener{this, &OnNavMeshChanged});
    m_oRequest.DetachIfAttached();
    m_oSpeed.Unbind();
    m_oTarget.Unbind();
}

oCEntityCpntOutput* oCEntityCpntGoToSteering::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == SteeringOutputId)
        return &m_oSteeringOutput;
    if (a_uId == ArrivedOutputId)
        return &m_oArrivedOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntGoToSteering::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntGoToSteeringSettings& r = Settings();
    m_pProfile = oResolveEntityCpntPicker<oCEntityCpntPathfindingProfile>(r.m_oPathfindingProfilePicker, m_pEntity);
    m_oSpeed.Bind(m_pEntity, r.m_oSpeedPicker);
    m_oTarget.Bind(m_pEntity, r.m_oTargetPicker);
}

void oCEntityCpntGoToSteering::_UnresolveLinks()
{
    // Removing the listener needs the profile pointer, so this comes before the pointer is
    // cleared. Clearing the flag keeps the destructor from removing it a second time.
    if (m_bListening && m_pProfile != nullptr)
        m_pProfile->RemoveChangeListener(oCEntityCpntPathfindingProfile::oSChangeListener{this, &OnNavMeshChanged});
    m_bListening = false;
    m_oRequest.DetachIfAttached();
    m_pProfile = nullptr;
    m_oSpeed.Unbind();
    m_oTarget.Unbind();
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntGoToSteering::OnNavMeshChanged(void* a_pThis, oCDetourNavMeshByTiles* a_pMesh)
{
    oCEntityCpntGoToSteering& r = *static_cast<oCEntityCpntGoToSteering*>(a_pThis);
    // Detaches first in every case, so the request never stays on the mesh being replaced. With a
    // null mesh it ends up without one, and OnPreUpdate then looks for another.
    r.m_oRequest.DetachIfAttached();
    if (a_pMesh != nullptr)
        r.m_oRequest.Attach(a_pMesh);
}

void oCEntityCpntGoToSteering::_OnActivate()
{
    if (m_pProfile != nullptr)
    {
        // A mesh the profile already has is handed over by calling the handler directly, so the
        // request can start without waiting for a change.
        if (oCDetourNavMeshByTiles* pMesh = m_pProfile->GetCurrentNavMesh())
            OnNavMeshChanged(this, pMesh);
        m_pProfile->AddChangeListener(oCEntityCpntPathfindingProfile::oSChangeListener{this, &OnNavMeshChanged});
        m_bListening = true;
    }
    m_v3Steering = oCVec3();
    m_bArrived = false;
    // A false result ends the activation here, before either update phase is registered.
    if (!Publish())
        return;
    _RegisterPreUpdate(PhasePriority);
    _RegisterStepUpdate(PhasePriority);
}

void oCEntityCpntGoToSteering::_OnDeactivate()
{
    _UnregisterPreUpdate();
    _UnregisterStepUpdate();
    m_oRequest.DetachIfAttached();
    if (m_bListening && m_pProfile != nullptr)
        m_pProfile->RemoveChangeListener(oCEntityCpntPathfindingProfile::oSChangeListener{this, &OnNavMeshChanged});
    m_bListening = false;
    // Resets the published steering, so a reader of the output does not keep following the last
    // value. The arrived output is not published here and keeps what it last said.
    m_v3Steering = oCVec3();
    (void)m_oSteeringOutput.PublishVec3(m_v3Steering); // nothing follows
}

bool oCEntityCpntGoToSteering::Publish()
{
    // When the first publish returns false the second is skipped. Callers treat false as a sign to
    // do nothing further.
    return m_oSteeringOutput.PublishVec3(m_v3Steering) && m_oArrivedOutput.PublishBool(m_bArrived);
}

bool oCEntityCpntGoToSteering::GetTarget(oCVec3& a_rv3Target) const
{
    const std::int32_t iCount = m_oRequest.GetPointCount();
    if (iCount >= 1)
    {
        // The first point is where the entity stood when it asked.
        a_rv3Target = m_oRequest.GetPoints()[iCount >= 2 ? 1 : 0];
        return true;
    }
    // Reached only when the request has no points. The straight line ignores the navigation mesh
    // and heads for the target value itself.
    if (Settings().m_bStraightLineWithoutPath)
    {
        a_rv3Target = m_oTarget.GetValue().AsVec3();
        return true;
    }
    // Returning false makes the caller leave its desired velocity at the default, so the entity is
    // not steered anywhere new.
    a_rv3Target = m_pEntity != nullptr ? m_pEntity->GetPosition() : oCVec3();
    return false;
}

void oCEntityCpntGoToSteering::OnPreUpdate(const oSTime&)
{
    if (m_pProfile == nullptr || m_pEntity == nullptr)
        return;
    const oCVec3 v3Position = m_pEntity->GetPosition();
    // With a mesh attached the path is recomputed on each pre-update, which lets it follow a
    // moving target. Without one this update only selects a mesh, and the first path is asked for
    // in a later pre-update.
    if (m_oRequest.GetMesh() != nullptr)
    {
        // Asked again from where the entity stands now.
        const oEDetourRequestState eState =
            m_oRequest.Compute(v3Position, m_oTarget.GetValue().AsVec3(), m_pProfile->GetRequestProfile(), false);
        if (eState == oEDetourRequestState::PathNotFound || eState == oEDetourRequestState::NotAvailable)
            m_pProfile->GetNavMesh(v3Position);
        return;
    }
    // A mesh found here joins the request through the change listener.
    m_pProfile->SelectNavMesh(v3Position);
}

void oCEntityCpntGoToSteering::OnStepUpdate(const oSTime&)
{
    if (m_pEntity == nullptr)
        return;
    const oCEntityCpntGoToSteeringSettings& r = Settings();
    const oCVec3 v3Position = m_pEntity->GetPosition();
    const float s = m_oSpeed.GetFloat();
    oCVec3 v3Target;
    oCVec3 v3Desired;
    if (GetTarget(v3Target))
    {
        const std::int32_t iCorners = m_oRequest.GetPointCount();
        // A path of two points is the start and the goal, so its next point is the last one and
        // slowing down is right. With three or more the next point is a corner to be passed at
        // full speed. A count of zero is the straight-line case, which may slow down too.
        const bool bIntermediate = m_pProfile != nullptr && iCorners != 0 && iCorners != 2;
        // Testing for not greater than zero also keeps a zero distance away from the division
        // below.
        if (bIntermediate || !(r.m_fSlowDownDistance > 0.0f))
            v3Desired = oCEntityCpntGroupSteering::Steer(v3Position, v3Target, s);
        else
        {
            // Height is left out, so a target above or below the entity does not affect the
            // slow-down.
            const oCVec3 h(v3Target.m_fX - v3Position.m_fX, 0.0f, v3Target.m_fZ - v3Position.m_fZ);
            const float fSquared = oCVec3::Dot(h, h);
            const float d = std::sqrt(fSquared);
            // Standing on the target leaves no direction to normalise. The fixed one avoids a
            // division by zero and hardly matters, as the speed below is then close to zero.
            const oCVec3 u = fSquared > oCEntityCpntGroupSteering::DegenerateSquaredLength ? h * (1.0f / d)
                                                                                          : oCVec3(0.0f, 0.0f, 1.0f);
            // The speed falls linearly inside the slow-down distance. With speed 5 and distance 2,
            // being 1 away gives 2.5, while being 3 away gives 7.5, which is capped at 5.
            v3Desired = u * std::min(s, d / r.m_fSlowDownDistance * s);
        }
    }
    // The steering is the missing velocity as a fraction of the wanted speed. Desired (5,0,0)
    // against a current (3,0,0) at speed 5 gives (0.4,0,0). For a speed near zero or below, the
    // difference stays undivided.
    m_v3Steering = v3Desired - m_pEntity->GetVelocity();
    if (s >= 0.0000001f)
        m_v3Steering = m_v3Steering * (1.0f / s);
    // Arrival is measured to the target itself, not to the next corner.
    const oCVec3 v3Goal = m_oTarget.GetValue().AsVec3();
    const float t = r.m_fArrivalTolerance;
    const oCVec3 v3Off = v3Position - v3Goal;
    // The test on each axis rejects distant goals early and makes a negative tolerance never
    // match, which the squared test alone would let through. Height counts here. With a tolerance
    // of 0.5, an offset of (0.4,0,0.4) passes on each axis but fails overall, as 0.32 exceeds
    // 0.25.
    m_bArrived = std::fabs(v3Off.m_fX) <= t && std::fabs(v3Off.m_fY) <= t && std::fabs(v3Off.m_fZ) <= t &&
                 oCVec3::Dot(v3Off, v3Off) <= t * t;
    // Published before the deactivation is requested, so readers see the arrival first. After a
    // false result the component is left alone.
    if (Publish() && m_bArrived && r.m_bDeactivateOnArrival)
        RequestDeactivate();
}

void oCEntityCpntGoToSteering::DebugDraw(oIDebugDrawer& a_rDrawer, bool, bool)
{
    const oCEntityCpntGoToSteeringSettings& r = Settings();
    if (!r.m_bDebugDraw || m_pEntity == nullptr)
        return;
    if (m_oRequest.HasPath())
        m_oRequest.DebugDraw(a_rDrawer, false, false, false);
    const oCVec3 v3Position = m_pEntity->GetPosition();
    const oCColor cYellow(1.0f, 1.0f, 0.0f, 1.0f);
    // The line shows the steering after the division by speed, so a length of 1 means a velocity
    // change as large as the full speed.
    a_rDrawer.DrawLine(v3Position, v3Position + m_v3Steering, cYellow, 1.0f);
    const oCVec3 v3Goal = m_oTarget.GetValue().AsVec3();
    // Both circles lie flat around the target itself, not the next path corner. The arrival test
    // also counts height, so an entity inside the inner circle but well above it has not arrived.
    a_rDrawer.DrawCircleAbout(v3Goal, r.m_fArrivalTolerance, oCVec3(0.0f, 1.0f, 0.0f), cYellow);
    a_rDrawer.DrawCircleAbout(v3Goal, r.m_fSlowDownDistance, oCVec3(0.0f, 1.0f, 0.0f), cYellow);
}
