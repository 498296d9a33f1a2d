/*
 * Gives a duration bloc a curve over normalised time and reads it by local time, by cinematic time
 * or as points for the timeline. The curve knows nothing of the duration: the scaling happens on
 * reading, so a new duration stretches the ramp without touching its keys.
 */
#include "Engine/Cinematics/oIFloatRampCineBloc.h"

#include "Kernel/Math/oCFloatRamp.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oIFloatRampCineBloc, oIFloatRampCineBloc::ClassId, oIDurationCineBloc,
                            oEMetaRoute::Virtual)

void oIFloatRampCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Float ramp"));
    a_pClass->SetVersion(1, VersionMinor);
    using C = oIFloatRampCineBloc;
    oCreateMetaAttribute<oCControlPointCurve, C>(0x726ADB2, oSStringRef("m_oRamp"), oMETA_OFFSETOF(C, m_oRamp));
}

oIFloatRampCineBloc::oIFloatRampCineBloc() : oIDurationCineBloc(1.0f)
{
    m_oRamp.Reset();
}

bool oIFloatRampCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oIDurationCineBloc::Serialize(s))
        return false;
    if (s.IsWriting() || s.GetClassVersion(ClassId).m_uMinor >= 1)
        return m_oRamp.Serialize(s);
    // The older float ramp: its finite keys become linear keys.
    oCFloatRamp oRamp;
    if (!oRamp.Serialize(s))
        return false;
    oCTVector<oCVec2> vPoints;
    for (std::uint32_t i = 0; i < oRamp.GetKeyCount(); ++i)
    {
        const oSTRampKey<float>& rKey = oRamp.GetKey(i);
        // A key that is not finite is left out rather than failing the load; the others keep their
        // order.
        if (std::isfinite(rKey.m_fX) && std::isfinite(rKey.m_Value))
            vPoints.Add(oCVec2(rKey.m_fX, rKey.m_Value));
    }
    m_oRamp.SetFromPoints(vPoints.Data(), vPoints.Count());
    return true;
}

float oIFloatRampCineBloc::EvaluateAtLocalTime(float a_fLocalTime) const
{
    // With a duration of 4, local time 1 reads the curve at x = 0.25.
    float fX = m_fDuration > 0.0f ? a_fLocalTime / m_fDuration : 1.0f;
    if (!std::isfinite(fX))
        fX = 1.0f;
    return m_oRamp.Evaluate(fX).m_fY;
}

float oIFloatRampCineBloc::EvaluateAtCinematicTime(float a_fTime) const
{
    // With start 2 and duration 4, time 5 gives local time 3 and time 10 is held at 4. The max
    // keeps the upper bound from falling below 0, which std::clamp does not allow.
    const float fLocal = std::clamp(a_fTime - m_fStartTime, 0.0f, std::max(m_fDuration, 0.0f));
    return EvaluateAtLocalTime(fLocal);
}

void oIFloatRampCineBloc::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    for (std::uint32_t i = 0; i < m_oRamp.GetKeyCount(); ++i)
    {
        const oCVec2 v2Key = m_oRamp.GetKey(i).GetPosition();
        // Points are added after those already in the array. With a duration of 4, a key at x =
        // 0.5 lands at 2 s.
        a_rvPoints.Add(oCVec2(v2Key.m_fX * m_fDuration, v2Key.m_fY));
    }
}
