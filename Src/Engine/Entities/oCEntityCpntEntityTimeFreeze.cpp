/*
 * Eases an entity's time scale toward a set value while the component is active and back to 1
 * afterwards. Activation and deactivation both just join the scene's pre-update scheduler;
 * RampStep then picks its direction from IsActive on each frame and writes the result to the
 * entity. It leaves the scheduler by itself once the scale rests on its target, so a null
 * m_pScheduler means that no ramp runs.
 */
#include "Engine/Entities/oCEntityCpntEntityTimeFreeze.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntEntityTimeFreezeSettings, oCEntityCpntEntityTimeFreezeSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntEntityTimeFreeze, oCEntityCpntEntityTimeFreeze::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntEntityTimeFreezeSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity Time Freeze"));
    a_pClass->SetVersion(1, 0);
}

bool oCEntityCpntEntityTimeFreezeSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityCpntSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeFloat(&m_fEntityTimeScale, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fScaleInDuration, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fScaleOutDuration, nullptr);
}

oIMetaClass* oCEntityCpntEntityTimeFreezeSettings::GetCpntMetaClass() const
{
    return oCEntityCpntEntityTimeFreeze::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntEntityTimeFreezeSettings::CreateCpnt() const
{
    return new oCEntityCpntEntityTimeFreeze(this);
}

// The ramp's own step (its class id as the step id, so that it never shares
// the array step of the component base's pre-update): the base hands its
// hooks a delta already scaled by the entity's time scale, which this
// component sets and which may be 0.
void oCEntityCpntEntityTimeFreeze::Join()
{
    // A switch during a ramp finds the step already scheduled and adds nothing: RampStep reads
    // IsActive anew each frame, so the ramp turns round from the current scale.
    if (m_pScheduler != nullptr || m_pEntity == nullptr || m_pEntity->m_pSceneContext == nullptr)
        return;
    m_pScheduler = &m_pEntity->m_pSceneContext->m_oPreScheduler;
    oCTArrayScheduleStep<oCEntityCpntEntityTimeFreeze, &oCEntityCpntEntityTimeFreeze::RampStep>::Schedule(
        *m_pScheduler, this, PrePriority, ClassId, false);
}

void oCEntityCpntEntityTimeFreeze::Leave()
{
    if (m_pScheduler == nullptr)
        return;
    oCTArrayScheduleStep<oCEntityCpntEntityTimeFreeze, &oCEntityCpntEntityTimeFreeze::RampStep>::Unschedule(
        *m_pScheduler, this, PrePriority, ClassId);
    m_pScheduler = nullptr;
}

void oCEntityCpntEntityTimeFreeze::RampStep(const oSTime& a_rTime)
{
    const oCEntityCpntEntityTimeFreezeSettings& rSettings = Settings();
    const bool bActive = IsActive();
    const float fTarget = bActive ? rSettings.m_fEntityTimeScale : 1.0f;
    const float fDuration = bActive ? rSettings.m_fScaleInDuration : rSettings.m_fScaleOutDuration;
    // Exact equality works because the last step below assigns the target itself. The frame that
    // lands still writes the scale; the next one leaves.
    if (m_fCurrent == fTarget)
    {
        Leave();
        return;
    }
    if (!(fDuration > 0.0f))
        m_fCurrent = fTarget;
    else
    {
        // Up when the ramp's target lies above its other end.
        const float fFrom = bActive ? 1.0f : rSettings.m_fEntityTimeScale;
        const float fMagnitude = std::min(1.0f, a_rTime.m_fDelta / fDuration);
        const float fStep = fTarget > fFrom ? fMagnitude : -fMagnitude;
        // With a scale of 0.2, a duration of 0.5 and frames of 0.15, each step is 0.3: 1, 0.7,
        // 0.4, then 0.2, as the 0.2 left is less than a step. A sum that is not finite also goes
        // straight to the target.
        if (std::fabs(fTarget - m_fCurrent) < std::fabs(fStep) || !std::isfinite(m_fCurrent + fStep))
            m_fCurrent = fTarget;
        else
            m_fCurrent += fStep;
    }
    if (m_pEntity != nullptr)
        m_pEntity->m_fTimeScale = m_fCurrent;
}
