#include "Engine/Animation/oCAnimPlayNode.h"

#include <cmath>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimPlayNode, oCAnimPlayNode::ClassId, oCAnimEvalNode, oEMetaRoute::Virtual)

float oCAnimPlayNode::YawOf(const oCQuaternion& a_q)
{
    // The twist about the vertical axis (0 for a half turn about a
    // horizontal axis, which has none).
    if (a_q.m_fY == 0.0f && a_q.m_fW == 0.0f)
        return 0.0f;
    return WrapAngle(2.0f * std::atan2(a_q.m_fY, a_q.m_fW));
}

oCQuaternion oCAnimPlayNode::YawRotation(float a_fYaw)
{
    return oCQuaternion(0.0f, std::sin(0.5f * a_fYaw), 0.0f, std::cos(0.5f * a_fYaw));
}

float oCAnimPlayNode::WrapAngle(float a_fAngle)
{
    if (!std::isfinite(a_fAngle))
        return 0.0f;
    constexpr float Pi = 3.14159265f;
    float f = std::fmod(a_fAngle + Pi, 2.0f * Pi);
    if (f < 0.0f)
        f += 2.0f * Pi;
    return f - Pi;
}

float oCAnimPlayNode::StepTime(float a_fTime, float a_fStep, float a_fDuration, bool a_bLoop, std::int32_t& a_riWraps)
{
    a_riWraps = 0;
    float t = a_fTime + a_fStep;
    // A speed or time that is not finite has no place on the clip: its start.
    if (!std::isfinite(t))
        return 0.0f;
    if (!a_bLoop)
        return t <= 0.0f ? 0.0f : (t < a_fDuration ? t : a_fDuration);
    if (t >= 0.0f && t <= a_fDuration)
        return t;
    // By remainder, not by repeated subtraction: a far time must not take
    // as many steps as it has durations (nor stall where a subtraction no
    // longer changes it). A wrap past the end that lands exactly on a
    // multiple gives the end, one past the start gives the start.
    const double d = double(a_fDuration);
    const double fWraps = t > 0.0f ? std::ceil(double(t) / d) - 1.0 : std::ceil(-double(t) / d);
    const double fMax = double(std::numeric_limits<std::int32_t>::max());
    const std::int32_t iWraps = std::int32_t(fWraps < 1.0 ? 1.0 : (fWraps > fMax ? fMax : fWraps));
    float r = float(std::fmod(double(t), d));
    if (r < 0.0f)
        r += a_fDuration;
    if (t > 0.0f)
    {
        if (r <= 0.0f)
            r = a_fDuration;
        a_riWraps = -iWraps;
    }
    else
        a_riWraps = iWraps;
    if (!(r >= 0.0f))
        r = 0.0f;
    r += 0.0f; // no negative zero
    if (r > a_fDuration)
        r = a_fDuration;
    return r;
}

void oCAnimPlayNode::Update(const oSTime& a_rTime) { Advance(a_rTime.m_fDelta); }

std::int32_t oCAnimPlayNode::Advance(float a_fDelta)
{
    const float fDuration = GetDuration();
    if (!(fDuration > 1e-7f))
        return 0;
    std::int32_t iWraps = 0;
    m_fTime = StepTime(m_fTime, m_fSpeed * a_fDelta, fDuration, m_bLoop, iWraps);
    if (iWraps != 0)
        ResetRootMotion();
    return iWraps;
}
