/*
 * Keeps a list of tracked targets and publishes their count, a position, a direction, a flat
 * direction and a value as component outputs. TrackTarget and UntrackTarget maintain the list, and
 * a removal callback on each target drops its entry when the target goes. Update measures from the
 * locator, which the settings configure and _ResolveLinks binds to the entity. Activation
 * publishes once and then registers for step updates; deactivation unregisters, empties the list
 * and publishes resting values.
 */
#include "Engine/Entities/oCEntityCpntGpnTargetComputer.h"

#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntityCpntCharacterLocomotion.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnTargetComputerSettings, oCEntityCpntGpnTargetComputerSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnTargetComputer, oCEntityCpntGpnTargetComputer::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntGpnTargetComputerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGpnMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Gpn Target Computer"));
    a_pClass->SetVersion(1, 3);
}

oIMetaClass* oCEntityCpntGpnTargetComputerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntGpnTargetComputer::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntGpnTargetComputerSettings::CreateCpnt() const
{
    return new oCEntityCpntGpnTargetComputer(this);
}

void oCEntityCpntGpnTargetComputerSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // The locator gets its owner before it resolves its references, and the base has already
    // recorded the template by then.
    m_oLocator.SetOwner(this);
    m_oLocator.ResolveRefs();
}

void oCEntityCpntGpnTargetComputerSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Reverse order of SetOwner: the references are released while the base still has its owner.
    m_oLocator.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntGpnTargetComputer::~oCEntityCpntGpnTargetComputer() { UntrackAll(); }

oCEntityCpntOutput* oCEntityCpntGpnTargetComputer::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case TargetCountOutputId:
        return &m_oTargetCountOutput;
    case HasTargetOutputId:
        return &m_oHasTargetOutput;
    case TargetPositionOutputId:
        return &m_oTargetPositionOutput;
    case TargetDirectionOutputId:
        return &m_oTargetDirectionOutput;
    case TargetFlatDirectionOutputId:
        return &m_oTargetFlatDirectionOutput;
    case TargetValueOutputId:
        return &m_oTargetValueOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntGpnTargetComputer::_ResolveLinks() { m_oLocator.Bind(m_pEntity, &Settings().m_oLocator); }

void oCEntityCpntGpnTargetComputer::TrackTarget(oIEntityTrackedTarget* a_pTarget, float a_fValue)
{
    if (a_pTarget == nullptr)
        return;
    // A target is listed at most once, so one callback matches one entry. Tracking it again
    // changes nothing: added with value 2 and then with value 5, it keeps 2.
    for (const oSTarget& r : m_vTargets)
        if (r.m_pTarget == a_pTarget)
            return;
    m_vTargets.Add(oSTarget{a_pTarget, a_fValue});
    a_pTarget->AddRemovalCallback(this, &OnTargetRemoved);
}

void oCEntityCpntGpnTargetComputer::UntrackTarget(oIEntityTrackedTarget* a_pTarget)
{
    for (std::uint32_t i = 0; i < m_vTargets.Count(); ++i)
        if (m_vTargets[i].m_pTarget == a_pTarget)
        {
            // The entry leaves the list before the callback is withdrawn. The loop ends here
            // because a target has no second entry and the indices are stale after the removal. An
            // untracked target reaches neither call.
            m_vTargets.RemoveAt(i);
            a_pTarget->RemoveRemovalCallback(this, &OnTargetRemoved);
            return;
        }
}

void oCEntityCpntGpnTargetComputer::UntrackAll()
{
    // Each pass removes exactly one entry, since the target passed in comes from the list itself,
    // so the loop ends.
    while (!m_vTargets.IsEmpty())
        UntrackTarget(m_vTargets[m_vTargets.Count() - 1].m_pTarget);
}

void oCEntityCpntGpnTargetComputer::OnTargetRemoved(void* a_pThis, oIEntityTrackedTarget& a_rTarget)
{
    static_cast<oCEntityCpntGpnTargetComputer*>(a_pThis)->UntrackTarget(&a_rTarget);
}

oCVec3 oCEntityCpntGpnTargetComputer::ForwardAxis() const
{
    // Without an entity the forward direction falls back to +Z.
    return m_pEntity != nullptr ? oEntityForwardAxis(m_pEntity->GetOrientation()) : oCVec3(0.0f, 0.0f, 1.0f);
}

void oCEntityCpntGpnTargetComputer::_OnActivate()
{
    // Publishes at once, so the outputs don't keep their resting values until the first step.
    Update();
    _RegisterStepUpdate(StepPriority);
}

void oCEntityCpntGpnTargetComputer::_OnDeactivate()
{
    // Step updates stop first, then the targets are released, so the resting values below are the
    // last ones published. The position rests at the entity, not at the locator.
    _UnregisterStepUpdate();
    UntrackAll();
    const oCVec3 v3Forward = ForwardAxis();
    m_oTargetCountOutput.PublishInt(0);
    m_oHasTargetOutput.PublishBool(false);
    m_oTargetPositionOutput.PublishVec3(m_pEntity != nullptr ? m_pEntity->GetPosition() : oCVec3());
    m_oTargetDirectionOutput.PublishVec3(v3Forward);
    m_oTargetFlatDirectionOutput.PublishVec3(oEntityFlatForward(v3Forward));
    m_oTargetValueOutput.PublishFloat(0.0f);
}

void oCEntityCpntGpnTargetComputer::Update()
{
    const std::uint32_t uCount = m_vTargets.Count();
    m_oTargetCountOutput.PublishInt(std::int32_t(uCount));
    m_oHasTargetOutput.PublishBool(uCount != 0);

    const oCVec3 v3Origin = m_oLocator.GetWorldPosition();
    // Stays 0 with no targets and in average mode; only the single-target branch sets it.
    m_fTargetValue = 0.0f;
    // Placing the target at the origin makes the offset zero, which leads to the forward direction
    // below.
    if (uCount == 0)
        m_v3TargetPosition = v3Origin;
    else if (Settings().m_eTargeting == oSEntityTargetComputerTargeting::AveragePos)
    {
        // Unweighted mean, ignoring the targets' values: positions (0, 0, 0) and (4, 0, 2) give
        // (2, 0, 1). The count is not zero in this branch.
        oCVec3 v3Sum;
        for (const oSTarget& r : m_vTargets)
            v3Sum += r.m_pTarget->GetTrackedPosition();
        m_v3TargetPosition = v3Sum / float(uCount);
    }
    else
    {
        // Any other targeting mode uses the first list entry for both position and value.
        m_v3TargetPosition = m_vTargets[0].m_pTarget->GetTrackedPosition();
        m_fTargetValue = m_vTargets[0].m_fValue;
    }
    const oCVec3 v3Offset = m_v3TargetPosition - v3Origin;
    const float fSquared = v3Offset.SquaredLength();
    // Normalises the offset, avoiding a division by a length near zero. An offset of (3, 0, 4) has
    // squared length 25 and gives (0.6, 0, 0.8); a target on the origin gives the forward axis.
    m_v3TargetDirection = fSquared > oDegenerateSquaredLength ? v3Offset / std::sqrt(fSquared) : ForwardAxis();

    m_oTargetPositionOutput.PublishVec3(m_v3TargetPosition);
    m_oTargetDirectionOutput.PublishVec3(m_v3TargetDirection);
    m_oTargetFlatDirectionOutput.PublishVec3(oEntityFlatForward(m_v3TargetDirection));
    m_oTargetValueOutput.PublishFloat(m_fTargetValue);
}
