#include "Engine/Animation/oCAnimation.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimation, oCAnimation::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCAnimation> s_oAnimationLibrary;
} // namespace

void oCAnimation::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animation"));
}

oCTLibrary<oCAnimation>& oCAnimation::GetLibrary()
{
    return s_oAnimationLibrary;
}

void oCAnimation::ResetContent()
{
    m_fDuration = 0.0f;
    m_vTracks.clear();
    oIResource::ResetContent();
}

std::int32_t oCAnimation::FindTrack(const oCString& a_rsBoneName) const
{
    for (std::size_t i = 0; i < m_vTracks.size(); ++i)
        if (m_vTracks[i].m_sBoneName == a_rsBoneName)
            return std::int32_t(i);
    return -1;
}

void oSAnimationTrack::Sample(float a_fTime, oSBoneTransform& a_rOut) const
{
    const std::size_t uCount = std::min(m_vfTimes.size(), m_vKeys.size());
    if (uCount == 0)
        return;
    if (!(a_fTime > m_vfTimes[0]))
    {
        a_rOut = m_vKeys[0];
        return;
    }
    if (a_fTime >= m_vfTimes[uCount - 1])
    {
        a_rOut = m_vKeys[uCount - 1];
        return;
    }
    const std::size_t uNext =
        std::size_t(std::upper_bound(m_vfTimes.begin(), m_vfTimes.begin() + std::ptrdiff_t(uCount), a_fTime) -
                    m_vfTimes.begin());
    const std::size_t uPrev = uNext - 1;
    const float fSpan = m_vfTimes[uNext] - m_vfTimes[uPrev];
    const float fT = fSpan > 0.0f ? (a_fTime - m_vfTimes[uPrev]) / fSpan : 0.0f;
    const oSBoneTransform& rA = m_vKeys[uPrev];
    const oSBoneTransform& rB = m_vKeys[uNext];
    a_rOut.m_qRotation.Slerp(rA.m_qRotation, rB.m_qRotation, fT);
    a_rOut.m_v3Translation = rA.m_v3Translation + (rB.m_v3Translation - rA.m_v3Translation) * fT;
}
