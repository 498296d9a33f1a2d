/*
 * Works out where an entity should stand to attack a target, whether its distance already fits,
 * and whether that spot can be reached on the navigation mesh. The settings load and save the
 * pickers and distances; the runtime binds them, attaches a path request to the profile's current
 * mesh and follows mesh changes through a listener. Compute runs at activation, on each step and
 * when a new mesh arrives, then publishes three outputs. Publishing can destroy the component, so
 * a false result forbids further use of the object.
 */
#include "Engine/Entities/oCEntityCpntAttackPosComputer.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntityCpntPathfindingProfile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAttackPosComputerSettings, oCEntityCpntAttackPosComputerSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAttackPosComputer, oCEntityCpntAttackPosComputer::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntAttackPosComputerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Attack Pos Computer"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntAttackPosComputerSettings::oCEntityCpntAttackPosComputerSettings()
    : m_oLegacyTargetCpnt(this), m_oTargetPosition(this), m_oTargetRadius(this),
      m_oStayWhenInRange(this),
      m_oPathfindingProfileCpnt(this, oCEntityCpntPathfindingProfileSettings::GetStaticMetaClass())
{
    m_oTargetPosition.m_oDefaultValue.SetVec3(oCVec3());
    m_oTargetRadius.m_oDefaultValue.SetFloat(0.0f);
    m_oStayWhenInRange.m_oDefaultValue.SetBool(false);
}

bool oCEntityCpntAttackPosComputerSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing takes the current minor version; reading takes the stored one, which decides below
    // what the stream holds. A new member needs its own version test, or older data would be read
    // out of step.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oLegacyTargetCpnt, nullptr))
        return false;
    if ((bWriting || uMinor >= 2) && (!a_rSerializer.SerializeObject(&m_oTargetPosition, nullptr) ||
                                      !a_rSerializer.SerializeObject(&m_oTargetRadius, nullptr)))
        return false;
    if ((bWriting || uMinor >= 4) && !a_rSerializer.SerializeObject(&m_oStayWhenInRange, nullptr))
        return false;
    if (!a_rSerializer.SerializeFloat(&m_fMinDistance, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fPreferredDistance, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fMaxDistance, nullptr))
        return false;
    return !(bWriting || uMinor >= 1) || a_rSerializer.SerializeObject(&m_oPathfindingProfileCpnt, nullptr);
}

oIMetaClass* oCEntityCpntAttackPosComputerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntAttackPosComputer::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntAttackPosComputerSettings::CreateCpnt() const
{
    return new oCEntityCpntAttackPosComputer(this);
}

void oCEntityCpntAttackPosComputerSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oLegacyTargetCpnt.m_pOwner = this;
    m_oPathfindingProfileCpnt.m_pOwner = this;
    for (oCEntityCpntValuePicker* p : {&m_oTargetPosition, &m_oTargetRadius, &m_oStayWhenInRange})
    {
        p->m_pOwner = this;
        p->ResolveRefs();
    }
}

void oCEntityCpntAttackPosComputerSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // References are released while the owner is still set, the reverse of the order in SetOwner.
    for (oCEntityCpntValuePicker* p : {&m_oTargetPosition, &m_oTargetRadius, &m_oStayWhenInRange})
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntAttackPosComputer::~oCEntityCpntAttackPosComputer()
{
    // The profile was given a raw pointer to this object, so the listener goes first; a later mesh
    // change would otherwise call into freed memory.
    StopListening();
    m_oRequest.DetachIfAttached();
    m_oTargetPosition.Unbind();
    m_oTargetRadius.Unbind();
    m_oStayWhenInRange.Unbind();
}

oCEntityCpntOutput* oCEntityCpntAttackPosComputer::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case AttackPositionOutputId:
        return &m_oAttackPositionOutput;
    case InRangeOutputId:
        return &m_oInRangeOutput;
    case ReachableOutputId:
        return &m_oReachableOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntAttackPosComputer::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntAttackPosComputerSettings& r = Settings();
    m_pProfile = oResolveEntityCpntPicker<oCEntityCpntPathfindingProfile>(r.m_oPathfindingProfileCpnt, m_pEntity);
    m_oTargetPosition.Bind(m_pEntity, r.m_oTargetPosition);
    m_oTargetRadius.Bind(m_pEntity, r.m_oTargetRadius);
    m_oStayWhenInRange.Bind(m_pEntity, r.m_oStayWhenInRange);
}

void oCEntityCpntAttackPosComputer::_UnresolveLinks()
{
    // Has to come before m_pProfile is cleared, since the listener is removed through that
    // pointer.
    StopListening();
    m_oRequest.DetachIfAttached();
    m_pProfile = nullptr;
    m_oTargetPosition.Unbind();
    m_oTargetRadius.Unbind();
    m_oStayWhenInRange.Unbind();
    oIEntityCpnt::_UnresolveLinks();
}

// The flag lets deactivation, unlinking and the destructor call this in turn: a listener already
// removed is not removed again.
void oCEntityCpntAttackPosComputer::StopListening()
{
    if (m_bListening && m_pProfile != nullptr)
        m_pProfile->RemoveChangeListener(oCEntityCpntPathfindingProfile::oSChangeListener{this, &OnNavMeshChanged});
    m_bListening = false;
}

void oCEntityCpntAttackPosComputer::OnNavMeshChanged(void* a_pThis, oCDetourNavMeshByTiles* a_pMesh)
{
    oCEntityCpntAttackPosComputer& r = *static_cast<oCEntityCpntAttackPosComputer*>(a_pThis);
    // The old mesh is let go even when no new one follows. IsReachable then answers true, but the
    // outputs change only at the next Compute.
    r.m_oRequest.DetachIfAttached();
    if (a_pMesh == nullptr)
        return;
    r.m_oRequest.Attach(a_pMesh);
    (void)r.Compute(); // nothing follows
}

void oCEntityCpntAttackPosComputer::_OnActivate()
{
    if (m_pProfile != nullptr)
    {
        if (oCDetourNavMeshByTiles* pMesh = m_pProfile->GetCurrentNavMesh())
            m_oRequest.Attach(pMesh);
        m_pProfile->AddChangeListener(oCEntityCpntPathfindingProfile::oSChangeListener{this, &OnNavMeshChanged});
        m_bListening = true;
    }
    // False means a receiver destroyed this component during the publishing, so it must not be
    // registered for steps.
    if (Compute())
        _RegisterStepUpdate(StepPriority);
}

void oCEntityCpntAttackPosComputer::_OnDeactivate()
{
    _UnregisterStepUpdate();
    // With the listener gone first, no mesh change can attach the request again after it is
    // detached.
    StopListening();
    m_oRequest.DetachIfAttached();
}

bool oCEntityCpntAttackPosComputer::IsReachable(const oCVec3& a_v3From, const oCVec3& a_v3To)
{
    if (m_oRequest.GetMesh() == nullptr || m_pProfile == nullptr)
        return true;
    const oEDetourRequestState eState =
        m_oRequest.Compute(a_v3From, a_v3To, m_pProfile->GetRequestProfile(), false);
    return eState == oEDetourRequestState::PathFound || eState == oEDetourRequestState::PathFoundNearEndNode;
}

// All three results are stored before the first is published, so a receiver that reads the getters
// sees one consistent set. The chain of publishes stops at the first false, after which no member
// may be touched.
bool oCEntityCpntAttackPosComputer::Compute()
{
    if (m_pEntity == nullptr)
        return true;
    const oCEntityCpntAttackPosComputerSettings& rSettings = Settings();
    const oCVec3 P = m_pEntity->GetPosition();
    const oCVec3 T = m_oTargetPosition.GetValue().AsVec3();
    const float r = m_oTargetRadius.GetFloat();
    // Height is left out: only x and z count for distance and direction.
    const float fDx = T.m_fX - P.m_fX, fDz = T.m_fZ - P.m_fZ;
    const float fSquared = fDx * fDx + fDz * fDz;
    float fDistance = 0.0f;
    oCVec3 u;
    // Closer than about 0.0017 the distance stays 0 and no direction is computed, which avoids
    // dividing by a length near zero.
    if (fSquared > 3e-6f)
    {
        fDistance = std::sqrt(fSquared);
        u = oCVec3(fDx / fDistance, 0.0f, fDz / fDistance);
    }
    // Measured to the target's edge and clamped to 0 inside its radius, so an entity standing
    // within the target is in range when the minimum is 0.
    const float fEdge = std::max(0.0f, fDistance - r);
    m_bInRange = rSettings.m_fMinDistance <= fEdge && fEdge <= rSettings.m_fMaxDistance;
    // With T at the origin, r 1, the default distances and the entity at (4, 0, 0), u is (-1, 0,
    // 0); the edge distance 3 exceeds the maximum 2 and the result is (2, 0, 0). At (2.5, 0, 0)
    // the edge distance is 1.5, so with staying on the entity keeps its position.
    m_v3AttackPosition = m_oStayWhenInRange.GetValue().AsBool() && m_bInRange
                             ? P
                             : T - u * (rSettings.m_fPreferredDistance + r);
    // The way to where it should stand, not to the target itself.
    m_bReachable = IsReachable(P, m_v3AttackPosition);
    // A receiver may destroy the component.
    return m_oAttackPositionOutput.PublishVec3(m_v3AttackPosition) && m_oInRangeOutput.PublishBool(m_bInRange) &&
           m_oReachableOutput.PublishBool(m_bReachable);
}

// The target radius is added because the distances count from its edge: radius 1 and the default
// distances give circles of 1, 3 and 2. The target is read afresh, while the band colour comes
// from the last Compute.
void oCEntityCpntAttackPosComputer::DebugDraw(oIDebugDrawer& a_rDrawer, bool, bool)
{
    const oCEntityCpntAttackPosComputerSettings& rSettings = Settings();
    if (!rSettings.m_bDebugDraw)
        return;
    const oCVec3 T = m_oTargetPosition.GetValue().AsVec3();
    const float r = m_oTargetRadius.GetFloat();
    const oCColor cBand = m_bInRange ? oCColor(1.0f, 0.5f, 0.5f, 1.0f) : oCColor(0.5f, 0.0f, 0.0f, 1.0f);
    const oCVec3 v3Up(0.0f, 1.0f, 0.0f);
    a_rDrawer.DrawCircleAbout(T, r + rSettings.m_fMinDistance, v3Up, cBand);
    a_rDrawer.DrawCircleAbout(T, r + rSettings.m_fMaxDistance, v3Up, cBand);
    a_rDrawer.DrawCircleAbout(T, r + rSettings.m_fPreferredDistance, v3Up, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
}
