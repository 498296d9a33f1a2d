/*
 * Keeps an entity walking with an agent in the navigation crowd of its scene. The pre-update joins
 * the crowd when needed and forwards the target; the step update reads the agent back and
 * publishes a steering value, so the entity follows the agent and is not placed by it. The crowd
 * can disappear or be replaced at any time, so the stored handle is checked against the scene's
 * present crowd before it is used. Publishing can destroy the component, which is why code stops
 * as soon as a publish returns false.
 */
#include "Game/World/oCQ1EntityCpntCrowdAgent.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Entities/oEntityNavigation.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntCrowdAgentSettings, oCQ1EntityCpntCrowdAgentSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntCrowdAgent, oCQ1EntityCpntCrowdAgent::ClassId, oIEntityCpnt,
                                oEMetaRoute::Virtual)

        void oCQ1EntityCpntCrowdAgentSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 Crowd Agent"));
    a_pClass->SetVersion(1, 0);
}

oCQ1EntityCpntCrowdAgentSettings::oCQ1EntityCpntCrowdAgentSettings() : m_oTargetPicker(this)
{
    m_oTargetPicker.m_oDefaultValue.SetVec3(oCVec3());
}

bool oCQ1EntityCpntCrowdAgentSettings::Serialize(oISerializer& a_rSerializer)
{
    // The target picker comes before the agent record in the stored form; swapping them would
    // misread existing data.
    return oIEntityCpntSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oTargetPicker, nullptr) &&
           a_rSerializer.SerializeObject(&m_oAgent, nullptr);
}

oIMetaClass* oCQ1EntityCpntCrowdAgentSettings::GetCpntMetaClass() const
{
    return oCQ1EntityCpntCrowdAgent::GetStaticMetaClass();
}

oIEntityCpnt* oCQ1EntityCpntCrowdAgentSettings::CreateCpnt() const
{
    return new oCQ1EntityCpntCrowdAgent(this);
}

void oCQ1EntityCpntCrowdAgentSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // The picker is given its owner before its references are resolved.
    m_oTargetPicker.m_pOwner = this;
    m_oTargetPicker.ResolveRefs();
}

void oCQ1EntityCpntCrowdAgentSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oTargetPicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCQ1EntityCpntCrowdAgent::~oCQ1EntityCpntCrowdAgent()
{
    // The crowd may be gone already: the agent's entry is left to it.
    m_oTarget.Unbind();
}

oCEntityCpntOutput* oCQ1EntityCpntCrowdAgent::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == SteeringOutputId)
        return &m_oSteeringOutput;
    if (a_uId == InCrowdOutputId)
        return &m_oInCrowdOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCQ1EntityCpntCrowdAgent::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    m_oTarget.Bind(m_pEntity, Settings().m_oTargetPicker);
}

void oCQ1EntityCpntCrowdAgent::_UnresolveLinks()
{
    m_oTarget.Unbind();
    oIEntityCpnt::_UnresolveLinks();
}

// Searched anew on each call and not cached. The first initialised crowd is taken; null means no
// navigation context or no crowd ready yet.
oCDetourCrowd* oCQ1EntityCpntCrowdAgent::FindCrowd() const
{
    oCDetourSceneContext* pContext = oFindEntityNavigationContext(m_pEntity);
    if (pContext == nullptr)
        return nullptr;
    for (oCDetourCrowd* pCrowd : pContext->GetWorld().GetCrowds())
        if (pCrowd->IsInitialised())
            return pCrowd;
    return nullptr;
}

const dtCrowdAgent* oCQ1EntityCpntCrowdAgent::GetAgent() const
{
    // The pointers are compared before the handle's crowd is dereferenced, since a crowd that has
    // gone leaves a dangling pointer in the handle.
    if (m_oHandle.m_pCrowd == nullptr || m_oHandle.m_pCrowd != FindCrowd())
        return nullptr;
    const dtCrowdAgent* pAgent = m_oHandle.m_pCrowd->GetAgent(m_oHandle);
    // A record whose slot is no longer active counts as no agent, which makes the next pre-update
    // join again.
    return pAgent != nullptr && pAgent->active ? pAgent : nullptr;
}

void oCQ1EntityCpntCrowdAgent::LeaveCrowd()
{
    // Only a crowd still in the scene is told: a crowd that went took its
    // agents with it.
    if (m_oHandle.m_pCrowd != nullptr && m_oHandle.m_pCrowd == FindCrowd())
        m_oHandle.m_pCrowd->RemoveAgent(m_oHandle);
    // Cleared even when the crowd was not told, so the next activation or join starts without an
    // old index.
    m_oHandle.Reset();
    m_bTargetSent = false;
}

bool oCQ1EntityCpntCrowdAgent::PublishInCrowd(bool a_bIn)
{
    // The member is written first because a receiver may destroy the component during the publish.
    // After false, callers must not touch any member.
    m_bInCrowd = a_bIn;
    return m_oInCrowdOutput.PublishBool(a_bIn);
}

void oCQ1EntityCpntCrowdAgent::_OnActivate()
{
    m_oHandle.Reset();
    m_bTargetSent = false;
    m_v3Steering = oCVec3();
    // Both outputs get a neutral value before any update runs. On false the component may be gone,
    // so it must not register.
    if (!m_oSteeringOutput.PublishVec3(m_v3Steering) || !PublishInCrowd(false))
        return;
    _RegisterPreUpdate(PhasePriority);
    _RegisterStepUpdate(PhasePriority);
}

void oCQ1EntityCpntCrowdAgent::_OnDeactivate()
{
    // Updates stop and the agent is removed before anything is published, as a receiver may
    // destroy the component and nothing could be cleaned up afterwards.
    _UnregisterPreUpdate();
    _UnregisterStepUpdate();
    LeaveCrowd();
    m_v3Steering = oCVec3();
    if (m_oSteeringOutput.PublishVec3(m_v3Steering))
        (void)PublishInCrowd(false);
}

void oCQ1EntityCpntCrowdAgent::OnPreUpdate(const oSTime&)
{
    if (m_pEntity == nullptr)
        return;
    oCDetourCrowd* pCrowd = FindCrowd();
    if (GetAgent() == nullptr)
    {
        // Not in the scene's crowd (yet, or any more): join it where the
        // entity stands.
        m_oHandle.Reset();
        m_bTargetSent = false;
        if (pCrowd != nullptr)
            pCrowd->AddAgent(m_oHandle, Settings().m_oAgent, m_pEntity->GetPosition());
        // A negative index after AddAgent means the crowd took no agent. The handle is then reset
        // and joining is tried again on the next pre-update.
        const bool bJoined = pCrowd != nullptr && m_oHandle.m_iAgent >= 0;
        if (!bJoined)
            m_oHandle.Reset();
        // Published only when the state changes, so waiting for a crowd does not repeat the same
        // value on each update.
        if (bJoined != m_bInCrowd && !PublishInCrowd(bJoined))
            return;
        if (!bJoined)
            return;
    }
    const oCVec3 v3Target = m_oTarget.GetValue().AsVec3();
    const oCVec3 v3Moved = v3Target - m_v3SentTarget;
    // Squared lengths are compared: a move of 0.2 gives 0.04, under 0.0625, and is not sent; 0.3
    // gives 0.09 and is. The distance is from the last target sent, so a slow drift of 0.1 per
    // update is sent on the third.
    if (m_bTargetSent && oCVec3::Dot(v3Moved, v3Moved) <= RetargetDistance * RetargetDistance)
        return;
    // A request right after a forwarded one only clears the crowd's flag
    // (the crowd alternates): the second call forwards this one.
    m_bTargetSent = m_oHandle.m_pCrowd->RequestMoveTarget(m_oHandle, v3Target) ||
                    m_oHandle.m_pCrowd->RequestMoveTarget(m_oHandle, v3Target);
    // If both requests fail the flag stays false, and the next pre-update asks again however
    // little the target moved.
    if (m_bTargetSent)
        m_v3SentTarget = v3Target;
}

void oCQ1EntityCpntCrowdAgent::OnStepUpdate(const oSTime&)
{
    if (m_pEntity == nullptr)
        return;
    const dtCrowdAgent* pAgent = GetAgent();
    // Without an agent the desired velocity stays zero, so the steering opposes the entity's own
    // velocity and brakes it.
    oCVec3 v3Desired;
    if (pAgent != nullptr)
    {
        const oCVec3 v3Position = m_pEntity->GetPosition();
        const oCVec3 v3Place(pAgent->npos[0], pAgent->npos[1], pAgent->npos[2]);
        const oCVec3 v3Velocity(pAgent->vel[0], 0.0f, pAgent->vel[2]);
        const oCVec3 v3Pull(v3Place.m_fX - v3Position.m_fX, 0.0f, v3Place.m_fZ - v3Position.m_fZ);
        // Works in the horizontal plane. With the agent moving at 3 along X and standing 0.5
        // ahead, the desired speed is 3 + 0.5 * 2 = 4; an entity moving at 3 with a top speed of 4
        // then gets a steering of 0.25.
        v3Desired = v3Velocity + v3Pull * PullRate;
    }
    m_v3Steering = v3Desired - m_pEntity->GetVelocity();
    const float s = Settings().m_oAgent.GetSpeedMax();
    // A top speed near zero would blow up the division, so the steering is then left unscaled.
    if (s >= 0.0000001f)
        m_v3Steering = m_v3Steering * (1.0f / s);
    (void)m_oSteeringOutput.PublishVec3(m_v3Steering);
}
