/*
 * Computes a steering force for an entity from the nodes around it and publishes it every step.
 * The settings hold the behaviour, its definition and the pickers; linking turns these into
 * component pointers and two bound value listeners. Each step then runs the traverser, passes the
 * found nodes with the entity's own node to ComputeSteering, and publishes the result. That
 * function needs no component state: four behaviours look at the first node alone, the other four
 * hand the whole list to the local helpers. Cases with no usable neighbour, speed or radius mostly
 * end in a zero force rather than a division by zero.
 */
#include "Engine/Entities/Action/oCEntityCpntGroupSteering.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/Perception/oSGpnNode.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGroupSteeringSettings, oCEntityCpntGroupSteeringSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGroupSteering, oCEntityCpntGroupSteering::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
// Indexed by the stored behaviour value, so the order must match oSEntityGroupSteeringBehaviour.
const char* const s_apszBehaviours[] = {"Flee",  "Seek",       "Arrival",  "Arrival At Speed",
                                        "Evade", "Separation", "Cohesion", "Alignment"};
constexpr float kfGroupSteeringEpsilon = 0.0000001f;
constexpr float kfGroupSteeringPi = 3.14159265f;

// A node without a radius counts as a point, so sums of two radii work for any pair of nodes.
float Radius(const oSGpnNode& a_rNode) { return a_rNode.m_bHasRadius ? a_rNode.m_fRadius : 0.0f; }

// Adds up a push away from each neighbour that is near enough. The push has full strength up to
// distance g and falls in a straight line to zero at R + e, where e is the sum of both radii. With
// R = 2 and radii of 0.5, a neighbour at distance 2 on the same level gives k = (2 + 1 - 2) / (2 +
// 1 - 1) = 0.5.
oCVec3 Separation(const oCSteeringDef& a_rDef, const oSGpnNode& a_rAgent, const oSGpnNode* const* a_ppNodes,
                  std::uint32_t a_uCount)
{
    const float R = a_rDef.m_fRadius;
    oCVec3 v3Sum;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        const oSGpnNode& rN = *a_ppNodes[i];
        const float d = oEntityHorizontalDistance(a_rAgent.m_v3Position, rN.m_v3Position);
        if (d < oCEntityCpntGroupSteering::DegenerateSquaredLength)
        {
            // Nodes at the same spot give no direction and would divide by zero below, so a fixed
            // unit push along Z stands in.
            v3Sum += oCVec3(0.0f, 0.0f, 1.0f);
            continue;
        }
        const float e = Radius(a_rAgent) + Radius(rN);
        // A negative R shrinks the full-strength zone. Then g equals R + e and the fading branch
        // is never entered, so its divisor, which would be zero, is not used.
        const float g = e + std::min(0.0f, R);
        float k = 0.0f;
        if (d <= g)
            k = 1.0f;
        else if (d <= R + e)
            k = (R + e - d) / (R + e - g);
        else
            continue;
        // Dividing by d as well as weighting by k makes the push k long for a neighbour on the
        // same level, whatever its distance.
        v3Sum += (a_rAgent.m_v3Position - rN.m_v3Position) * (k / d);
    }
    return v3Sum;
}

// Sums a pull toward each neighbour. The offset is not normalised and is scaled by distance again,
// so far neighbours dominate: with R = 10 and an agent radius of 1, a neighbour 6 away on the
// level gets c = 0.5 and pulls with length 3. R only scales here; neighbours beyond it still
// count.
oCVec3 Cohesion(const oCSteeringDef& a_rDef, const oSGpnNode& a_rAgent, const oSGpnNode* const* a_ppNodes,
                std::uint32_t a_uCount)
{
    const float R = a_rDef.m_fRadius;
    if (!(R > kfGroupSteeringEpsilon))
        return oCVec3();
    oCVec3 v3Sum;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        const oSGpnNode& rN = *a_ppNodes[i];
        const float d = oEntityHorizontalDistance(a_rAgent.m_v3Position, rN.m_v3Position);
        const float c = std::max(0.0f, d - a_rAgent.m_fRadius) / R;
        v3Sum += (rN.m_v3Position - a_rAgent.m_v3Position) * c;
    }
    return v3Sum;
}

// Returns the change that would bring the agent to the mean velocity of its neighbours: (2, 0, 0)
// and (4, 0, 0) against an agent at (1, 0, 0) give (2, 0, 0). Nodes without a velocity are left
// out of both the sum and the count.
oCVec3 Alignment(const oSGpnNode& a_rAgent, const oSGpnNode* const* a_ppNodes, std::uint32_t a_uCount)
{
    oCVec3 v3Sum;
    std::uint32_t uWith = 0;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (a_ppNodes[i]->m_bHasVelocity)
        {
            v3Sum += a_ppNodes[i]->m_v3Velocity;
            ++uWith;
        }
    // Without this exit the mean would divide by zero. Returning zero leaves the agent's own
    // motion alone.
    if (uWith == 0)
        return oCVec3();
    return v3Sum * (1.0f / float(uWith)) - a_rAgent.m_v3Velocity;
}

// Steers sideways around the single neighbour with the smallest gap; the forces are not summed.
// The result lies along the horizontal perpendicular of the agent's direction, stronger when the
// neighbour is close and near the line of travel. With R = 10, radii of 0.5 and a neighbour 2
// straight ahead, the side is 1 - 1.5 / 10 = 0.85.
oCVec3 Evade(const oCSteeringDef& a_rDef, const oSGpnNode& a_rAgent, const oSGpnNode* const* a_ppNodes,
             std::uint32_t a_uCount)
{
    const float R = a_rDef.m_fRadius;
    // Nothing lies within no radius (and the side is divided by it).
    if (!(R > kfGroupSteeringEpsilon))
        return oCVec3();
    const oCVec3& f = a_rAgent.m_v3Direction;
    // Starting at R drops neighbours whose gap is R or more. The strict test below keeps the
    // earlier of two equal gaps.
    float fBest = R;
    float fSide = 0.0f;
    for (std::uint32_t i = 0; i < a_uCount; ++i)
    {
        const oSGpnNode& rN = *a_ppNodes[i];
        oCVec3 v3Delta = a_rAgent.m_v3Position - rN.m_v3Position;
        float m = v3Delta.Length();
        float o = 0.0f;
        if (m < oCEntityCpntGroupSteering::DegenerateSquaredLength)
        {
            // Coincident nodes get a made-up direction along Z, since the offset is too short to
            // normalise.
            o = m;
            v3Delta.m_fZ += 1.0f;
        }
        else
        {
            o = std::max(0.0f, m - (Radius(a_rAgent) + Radius(rN)));
            v3Delta = v3Delta * (1.0f / m);
        }
        if (!(o < fBest))
            continue;
        float fBeta = 0.0f;
        if (rN.m_bHasRadius)
        {
            // Half the angle that both radii together cover as seen from the agent: a reach of 1
            // at distance 2 gives asin(0.5), or 30 degrees. It needs the distance between centres,
            // so m loses the neighbour's radius only afterwards.
            const float u = rN.m_fRadius + Radius(a_rAgent);
            // Inside the other's reach (or on it) the whole half turn counts.
            fBeta = m >= u && m > kfGroupSteeringEpsilon ? std::asin(std::min(1.0f, u / m)) : kfGroupSteeringPi;
            m -= rN.m_fRadius;
        }
        // The angle between the agent's direction and the way to the neighbour; v3Delta points
        // from the neighbour to the agent, hence the minus. Rounding can carry the dot product
        // just past 1, where acos gives NaN, so it is clamped.
        const float fGamma =
            std::fabs(std::acos(std::clamp(-oCVec3::Dot(f, v3Delta), -1.0f, 1.0f)));
        // Zero or less means that the line of travel crosses the neighbour's covered angle, and
        // the weight stays at 1. Beyond that it falls with the excess: 45 degrees over a span of
        // 90 leaves 0.5.
        const float fExcess = fGamma - std::fabs(fBeta);
        float v = 1.0f;
        if (fExcess > 0.0f)
        {
            const float fSpan = a_rDef.m_bFullCircle ? kfGroupSteeringPi : a_rDef.m_fAngle * 0.5f;
            // A sector of no opening leaves nothing to weigh the side by.
            v = fSpan > kfGroupSteeringEpsilon ? 1.0f - fExcess / fSpan : 0.0f;
        }
        // The sign tells on which side of the neighbour the agent lies, and the push goes further
        // to that side. Facing +Z with a neighbour ahead at +X, the cross product is positive and
        // the push is toward -X. A neighbour dead ahead gives zero, which counts as positive, so a
        // side is still chosen.
        const float fCross = f.m_fX * v3Delta.m_fZ - f.m_fZ * v3Delta.m_fX;
        fSide = (1.0f - m / R) * v * (fCross < 0.0f ? -1.0f : 1.0f);
        fBest = o;
    }
    return oCVec3(-f.m_fZ, 0.0f, f.m_fX) * fSide;
}
} // namespace

void oCEntityCpntGroupSteeringSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Group Steering"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntGroupSteeringSettings::oCEntityCpntGroupSteeringSettings()
    : m_oTraverserPicker(this, oCEntityCpntGpnTraverserSettings::GetStaticMetaClass(), true),
      m_oGpnPicker(this, oCEntityCpntGpnSettings::GetStaticMetaClass(), true), m_oSpeedPicker(this),
      m_oArrivalSpeedPicker(this)
{
    // With a speed of 0, Flee, Seek and both arrivals give no force, so these four need a speed
    // from the picker.
    m_oSpeedPicker.m_oDefaultValue.SetFloat(0.0f);
    m_oArrivalSpeedPicker.m_oDefaultValue.SetVec3(oCVec3());
}

const char* oCEntityCpntGroupSteeringSettings::GetBehaviourName(std::int32_t a_iBehaviour)
{
    // Falls back to index 0 for the same values that ComputeSteering treats as Flee, so the name
    // shown and the force agree.
    return s_apszBehaviours[a_iBehaviour >= 0 && a_iBehaviour <= 7 ? a_iBehaviour : 0];
}

bool oCEntityCpntGroupSteeringSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeObject(&m_oTraverserPicker, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oGpnPicker, nullptr) ||
        !a_rSerializer.SerializeInt32(&m_iBehaviour, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oSteeringDef, nullptr))
        return false;
    if (bWriting || uMinor >= 1)
        return a_rSerializer.SerializeObject(&m_oSpeedPicker, nullptr) &&
               a_rSerializer.SerializeObject(&m_oArrivalSpeedPicker, nullptr);
    // The two old values must still be consumed to keep the reader in step with the data. The
    // pickers keep what they held before.
    float fDropped = 0.0f;
    oCVec3 v3Dropped;
    return a_rSerializer.SerializeFloat(&fDropped, nullptr) && oSerializeVec3(a_rSerializer, v3Dropped);
}

oIMetaClass* oCEntityCpntGroupSteeringSettings::GetCpntMetaClass() const
{
    return oCEntityCpntGroupSteering::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntGroupSteeringSettings::CreateCpnt() const { return new oCEntityCpntGroupSteering(this); }

void oCEntityCpntGroupSteeringSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    // The pickers are pointed at this object again whenever an owner is set, and the value pickers
    // resolve their references only after that.
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oTraverserPicker.m_pOwner = this;
    m_oGpnPicker.m_pOwner = this;
    for (oCEntityCpntValuePicker* p : {&m_oSpeedPicker, &m_oArrivalSpeedPicker})
    {
        p->m_pOwner = this;
        p->ResolveRefs();
    }
}

void oCEntityCpntGroupSteeringSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // References are released while the owner is still set; the base part clears it last, the
    // reverse of SetOwner.
    m_oSpeedPicker.ReleaseRefs();
    m_oArrivalSpeedPicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntGroupSteering::~oCEntityCpntGroupSteering()
{
    // Covers a component destroyed while its listeners are still bound. After _UnresolveLinks this
    // is a second Unbind.
    m_oSpeed.Unbind();
    m_oTargetVelocity.Unbind();
}

oCVec3 oCEntityCpntGroupSteering::Steer(const oCVec3& a_v3From, const oCVec3& a_v3To, float a_fLength)
{
    const oCVec3 v3 = a_v3To - a_v3From;
    const float fSquared = oCVec3::Dot(v3, v3);
    // The test is on the squared length, which saves a root in the degenerate case. Otherwise (0,
    // 0, 0) to (3, 0, 4) with length 10 is scaled by 10 / 5 and gives (6, 0, 8).
    if (!(fSquared > DegenerateSquaredLength))
        return oCVec3(0.0f, 0.0f, a_fLength);
    return v3 * (a_fLength / std::sqrt(fSquared));
}

oCVec3 oCEntityCpntGroupSteering::ComputeSteering(std::int32_t a_iBehaviour, const oCSteeringDef& a_rDef,
                                                  const oSGpnNode& a_rAgent, const oSGpnNode* const* a_ppNeighbours,
                                                  std::uint32_t a_uCount, float a_fSpeed,
                                                  const oCVec3& a_v3TargetVelocity)
{
    // The first neighbour is read below before the behaviour is looked at, so an empty list has to
    // leave here.
    if (a_uCount == 0 || a_ppNeighbours == nullptr)
        return oCVec3();
    const oSEntityGroupSteeringBehaviour eBehaviour =
        a_iBehaviour >= 0 && a_iBehaviour <= 7 ? oSEntityGroupSteeringBehaviour(a_iBehaviour)
                                               : oSEntityGroupSteeringBehaviour::Flee;
    const oCVec3& A = a_rAgent.m_v3Position;
    const oCVec3& T = a_ppNeighbours[0]->m_v3Position;
    const float s = a_fSpeed;
    switch (eBehaviour)
    {
    case oSEntityGroupSteeringBehaviour::Seek:
    case oSEntityGroupSteeringBehaviour::Flee:
    {
        // The speed is the divisor below, so a zero or negative one ends with no force.
        if (!(s > kfGroupSteeringEpsilon))
            return oCVec3();
        oCVec3 v3Desired = Steer(A, T, s);
        if (eBehaviour == oSEntityGroupSteeringBehaviour::Flee)
            v3Desired = v3Desired * -1.0f;
        // The force is the change from current to desired velocity, as a share of the speed. At
        // speed 4 with the target toward +X and a velocity of (2, 0, 0), Seek gives (0.5, 0, 0)
        // and Flee (-1.5, 0, 0) before weighting.
        return a_rDef.ApplyWeight((v3Desired - a_rAgent.m_v3Velocity) * (1.0f / s));
    }
    case oSEntityGroupSteeringBehaviour::Arrival:
    case oSEntityGroupSteeringBehaviour::ArrivalAtSpeed:
    {
        if (!(s > kfGroupSteeringEpsilon))
            return oCVec3();
        const oCVec3 u = Steer(A, T, 1.0f);
        const float d = (A - T).Length();
        // Without a slowing radius the arrival asks the full speed.
        const float m = a_rDef.m_fRadius > kfGroupSteeringEpsilon ? std::min(s, d / a_rDef.m_fRadius * s) : s;
        oCVec3 v3Desired = u * m;
        // Adding the target's velocity after the slowdown means that the agent ends up matching
        // that velocity instead of stopping.
        if (eBehaviour == oSEntityGroupSteeringBehaviour::ArrivalAtSpeed)
            v3Desired += a_v3TargetVelocity;
        return a_rDef.ApplyWeight((v3Desired - a_rAgent.m_v3Velocity) * (1.0f / s));
    }
    default:
        break;
    }
    // Skips the loops over all neighbours when the weight would leave nothing. The behaviours
    // above have returned already and leave the weight to ApplyWeight.
    if (!(a_rDef.m_fWeight > 0.0f))
        return oCVec3();
    switch (eBehaviour)
    {
    case oSEntityGroupSteeringBehaviour::Separation:
        return a_rDef.ApplyWeight(Separation(a_rDef, a_rAgent, a_ppNeighbours, a_uCount));
    case oSEntityGroupSteeringBehaviour::Cohesion:
        return a_rDef.ApplyWeight(Cohesion(a_rDef, a_rAgent, a_ppNeighbours, a_uCount));
    case oSEntityGroupSteeringBehaviour::Alignment:
        return a_rDef.ApplyWeight(Alignment(a_rAgent, a_ppNeighbours, a_uCount));
    // Only Evade can arrive here: the first four returned above, and values out of range became
    // Flee.
    default:
        return a_rDef.ApplyWeight(Evade(a_rDef, a_rAgent, a_ppNeighbours, a_uCount));
    }
}

oCEntityCpntOutput* oCEntityCpntGroupSteering::GetOutput(std::uint32_t a_uId)
{
    if (a_uId == SteeringOutputId)
        return &m_oSteeringOutput;
    return oIEntityCpnt::GetOutput(a_uId);
}

void oCEntityCpntGroupSteering::_ResolveLinks()
{
    // The listeners take their values from this entity's pickers and stay bound until
    // _UnresolveLinks, while the two pointers are looked up once and may be null, which
    // OnStepUpdate checks.
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntGroupSteeringSettings& r = Settings();
    m_pTraverser = oResolveEntityCpntPicker<oCEntityCpntGpnTraverser>(r.m_oTraverserPicker, m_pEntity);
    m_pGpn = oResolveEntityCpntPicker<oCEntityCpntGpn>(r.m_oGpnPicker, m_pEntity);
    m_oSpeed.Bind(m_pEntity, r.m_oSpeedPicker);
    m_oTargetVelocity.Bind(m_pEntity, r.m_oArrivalSpeedPicker);
}

void oCEntityCpntGroupSteering::_UnresolveLinks()
{
    m_oSpeed.Unbind();
    m_oTargetVelocity.Unbind();
    m_pTraverser = nullptr;
    m_pGpn = nullptr;
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntGroupSteering::_OnActivate() { _RegisterStepUpdate(StepPriority); }

void oCEntityCpntGroupSteering::_OnDeactivate()
{
    // The step update is removed before zero is published, so that followers are left with no
    // force rather than the last one computed.
    _UnregisterStepUpdate();
    m_v3Steering = oCVec3();
    (void)m_oSteeringOutput.PublishVec3(m_v3Steering); // nothing follows
}

void oCEntityCpntGroupSteering::OnStepUpdate(const oSTime&)
{
    // The list is rebuilt on every step and stays empty when the traverser is absent or inactive,
    // which leads to a zero force below.
    oCGpnNodeArray vpNodes;
    if (m_pTraverser != nullptr && m_pTraverser->IsActive())
        m_pTraverser->Traverse(vpNodes, this);
    // Without its own node the entity has nothing to steer from.
    m_v3Steering = oCVec3();
    if (m_pGpn != nullptr && !vpNodes.IsEmpty())
    {
        const oCEntityCpntGroupSteeringSettings& r = Settings();
        // The traverser's order matters here: Flee, Seek and both arrivals use the first node in
        // the list as their target.
        m_v3Steering = ComputeSteering(r.m_iBehaviour, r.m_oSteeringDef, m_pGpn->GetNode(), vpNodes.Data(),
                                       vpNodes.Count(), m_oSpeed.GetFloat(), m_oTargetVelocity.GetValue().AsVec3());
    }
    (void)m_oSteeringOutput.PublishVec3(m_v3Steering); // nothing follows
}

void oCEntityCpntGroupSteering::DebugDraw(oIDebugDrawer& a_rDrawer, bool, bool)
{
    if (!Settings().m_bDebugDraw || !IsActive() || m_pEntity == nullptr)
        return;
    const oCVec3 v3From = m_pEntity->GetPosition();
    // The line is as long as the force itself, so a zero force shows nothing of any length.
    a_rDrawer.DrawLine(v3From, v3From + m_v3Steering, oCColor(1.0f, 1.0f, 0.0f, 1.0f), 1.0f);
}
