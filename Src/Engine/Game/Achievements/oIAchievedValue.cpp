/*
 * Tracks progress towards achievements as a flag, a count or an amount, and passes a reached goal
 * on to the achievement state held in the base class. Changing a value updates the number first
 * and then tests it against the target, so progress stays even when the unlock is refused.
 * Serialize stores only that number, and Reset clears the state together with it.
 */
#include "Engine/Game/Achievements/oIAchievedValue.h"

#include "Kernel/Serialize/oISerializer.h"

#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oIAchievedValue, oIAchievedValue::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCAchievedBool, oCAchievedBool::ClassId, oIAchievedValue, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCAchievedUInt, oCAchievedUInt::ClassId, oIAchievedValue, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCAchievedFloat, oCAchievedFloat::ClassId, oIAchievedValue, oEMetaRoute::Virtual)

bool oIAchievedValue::Serialize(oISerializer&)
{
    return true;
}

void oIAchievedValue::Reset()
{
    m_oState.Reset();
}

void oIAchievedValue::Achieve()
{
    if (m_oState.GetState() != oEAchievementState::Achieved)
        m_oState.Unlock();
}

bool oCAchievedBool::Serialize(oISerializer& a_rSerializer)
{
    return oIAchievedValue::Serialize(a_rSerializer) && a_rSerializer.SerializeBool(&m_bReached, nullptr);
}

void oCAchievedBool::Reset()
{
    oIAchievedValue::Reset();
    m_bReached = false;
}

void oCAchievedBool::Complete()
{
    m_bReached = true;
    Achieve();
}

bool oCAchievedUInt::Serialize(oISerializer& a_rSerializer)
{
    return oIAchievedValue::Serialize(a_rSerializer) && a_rSerializer.SerializeUInt32(&m_uCount, nullptr);
}

void oCAchievedUInt::Reset()
{
    oIAchievedValue::Reset();
    m_uCount = 0;
}

void oCAchievedUInt::Complete()
{
    m_uCount = m_uTarget;
    // Unlocks without looking at the state first, unlike the flag's Complete, which goes through
    // Achieve.
    m_oState.Unlock();
}

void oCAchievedUInt::Add(std::uint32_t a_uAmount)
{
    if (m_oState.GetState() == oEAchievementState::Achieved)
        return;
    // A wrapped count would fall back below a target it had passed.
    m_uCount = a_uAmount > UINT32_MAX - m_uCount ? UINT32_MAX : m_uCount + a_uAmount;
    // A count held at the maximum still meets the default target, which is that same number.
    if (m_uCount >= m_uTarget)
        m_oState.Unlock();
}

void oCAchievedUInt::Set(std::uint32_t a_uCount)
{
    m_uCount = a_uCount;
    if (m_uCount >= m_uTarget)
        m_oState.Unlock();
}

bool oCAchievedFloat::Serialize(oISerializer& a_rSerializer)
{
    if (!oIAchievedValue::Serialize(a_rSerializer) || !a_rSerializer.SerializeFloat(&m_fAmount, nullptr))
        return false;
    // The last reported amount is not stored, so a loaded amount is measured from zero and can be
    // reported again.
    if (!a_rSerializer.IsWriting())
        m_fLastReported = 0.0f;
    return true;
}

void oCAchievedFloat::Reset()
{
    oIAchievedValue::Reset();
    m_fAmount = 0.0f;
}

void oCAchievedFloat::Complete()
{
    m_fAmount = m_fTarget;
    if (std::isnan(m_fTarget))
        return;
    if (std::fabs(m_fTarget - m_fLastReported) > m_fThreshold)
    {
        m_fLastReported = m_fTarget;
        m_oState.Unlock();
    }
}

void oCAchievedFloat::Add(float a_fAmount)
{
    if (m_oState.GetState() == oEAchievementState::Achieved)
        return;
    m_fAmount += a_fAmount;
    ReportIfReached();
}

void oCAchievedFloat::Set(float a_fAmount)
{
    m_fAmount = a_fAmount;
    ReportIfReached();
}

void oCAchievedFloat::ReportIfReached()
{
    // With target 10 and threshold 0.5, setting 10 reports it, 10.25 is too close to report, and
    // 10.75 reports again. A NaN amount or target fails the first comparison.
    if (m_fTarget <= m_fAmount && std::fabs(m_fAmount - m_fLastReported) > m_fThreshold)
    {
        // Recorded before the unlock and whatever its result, so a refusal is not retried at the
        // same amount.
        m_fLastReported = m_fAmount;
        m_oState.Unlock();
    }
}
