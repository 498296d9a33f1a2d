/*
 * Scales particles over their life by sampling one or two curves at each particle's age. Loading
 * converts the older ramp records to curves and brings both curves to the range [0, 1], which
 * Apply relies on because it looks them up by age. AdjustMaxParticleExtent works from the same
 * curves and aspect, so a change to how Apply combines them must be made there too.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorSizeRamp.h"

#include "Kernel/Math/oSControlPointCurveSampler.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorSizeRampSettings, oC3dParticleEffectorSizeRampSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorSizeRamp, oC3dParticleEffectorSizeRamp::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorSizeRampSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Size ramp"));
    a_pClass->SetVersion(1, VersionMinor);
}

oC3dParticleEffectorSizeRampSettings::oC3dParticleEffectorSizeRampSettings()
{
    // Flat curves at 1 leave sizes unchanged until edited, and they are what remains in the Y
    // curve when an old record has none.
    SetFlatCurve(m_oSizeOverLife, 1.0f);
    SetFlatCurve(m_oSizeYOverLife, 1.0f);
}

oIMetaClass* oC3dParticleEffectorSizeRampSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorSizeRamp::GetStaticMetaClass();
}

bool oC3dParticleEffectorSizeRampSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s))
        return false;
    // Only reading has to deal with the old layouts; writing takes the other branch and its newest
    // layout. Note that the separate flag stands before the Y ramp in the old form and after the Y
    // curve in the new one.
    if (!s.IsWriting() && uMinor <= 2)
    {
        if (!ReadRampAsCurve(s, m_oSizeOverLife) || (uMinor >= 1 && !SerializeFinite(s, m_fAspect)))
            return false;
        if (uMinor >= 2 && (!s.SerializeBool(&m_bSeparateY, nullptr) || !ReadRampAsCurve(s, m_oSizeYOverLife)))
            return false;
    }
    else if (!m_oSizeOverLife.Serialize(s) || !SerializeFinite(s, m_fAspect) || !m_oSizeYOverLife.Serialize(s) ||
             !s.SerializeBool(&m_bSeparateY, nullptr))
        return false;
    // Also runs when writing, but after the curves have gone out. A curve already on [0, 1] is
    // left alone.
    if (m_oSizeOverLife.GetLo() != 0.0f || m_oSizeOverLife.GetHi() != 1.0f)
        m_oSizeOverLife.SetRange(0.0f, 1.0f);
    if (m_oSizeYOverLife.GetLo() != 0.0f || m_oSizeYOverLife.GetHi() != 1.0f)
        m_oSizeYOverLife.SetRange(0.0f, 1.0f);
    // Checked once the keys moved into [0, 1]: a stored range of no width
    // (or one past the float range) moves them to no number, and a step
    // fine enough for a narrow stored range may need more samples over
    // [0, 1] than a curve loads (its saved form would not load again).
    const auto Fits = [](const oCControlPointCurve& a_rCurve)
    { return 1.0 / double(a_rCurve.GetStep()) <= double(oCControlPointCurve::MaxSamples - 1); };
    // The finite test comes first so that Fits sees only usable curves. A step of 0.25 makes 4
    // intervals and needs 5 samples, hence the comparison with MaxSamples - 1.
    return IsFiniteCurve(m_oSizeOverLife) && IsFiniteCurve(m_oSizeYOverLife) &&
           (s.IsWriting() || (Fits(m_oSizeOverLife) && Fits(m_oSizeYOverLife)));
}

float oC3dParticleEffectorSizeRampSettings::LargestValue(const oCControlPointCurve& a_rCurve)
{
    float fLargest = 0.0f;
    // Handles count as well as keys, because a handle can pull the curve beyond both of its keys.
    // Keys at 1 with a handle at 3 give 3, which may be more than the curve reaches but not less.
    for (const oCControlPoint& r : a_rCurve.GetKeys())
        fLargest = std::max({fLargest, std::fabs(r.m_fY), std::fabs(r.m_v2InHandle.m_fY),
                             std::fabs(r.m_v2OutHandle.m_fY)});
    return fLargest;
}

float oC3dParticleEffectorSizeRampSettings::AdjustMaxParticleExtent(float a_fExtent) const
{
    const float fWidth = LargestValue(m_oSizeOverLife);
    const float fHeight = m_bSeparateY ? LargestValue(m_oSizeYOverLife) : fWidth;
    // The larger side decides. A width peak of 2, a height peak of 3 and an aspect of 0.5 give
    // max(2, 1.5), so the extent doubles.
    return std::max(Bounded(fWidth), Bounded(m_fAspect) * Bounded(fHeight)) * a_fExtent;
}

void oC3dParticleEffectorSizeRamp::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorSizeRampSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    const bool bSeparate = pSettings->m_bSeparateY;
    using B = oI3dParticleEffectorSetting;
    const float fAspect = B::Bounded(pSettings->m_fAspect);
    // The samplers are built once per call and shared by all particles, not rebuilt inside the
    // loop.
    const oSControlPointCurveSampler oWidth(pSettings->m_oSizeOverLife);
    const oSControlPointCurveSampler oHeight(pSettings->m_oSizeYOverLife);
    oSParticle* pParticles = a_rStorage.m_pParticles;
    const std::uint32_t uCount = a_rStorage.m_uCount;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        oSParticle& r = pParticles[i];
        const float fAge = oParticleAge(r);
        const float fWidth = B::Bounded(oWidth.Evaluate(fAge).m_fY);
        const float fHeight = bSeparate ? B::Bounded(oHeight.Evaluate(fAge).m_fY) : fWidth;
        // Multiplying lets this combine with factors set by other effectors. The aspect applies to
        // the height even without a separate Y curve: width 2 and aspect 0.5 scale by (2, 1).
        r.m_v2SizeFactor.m_fX *= fWidth;
        r.m_v2SizeFactor.m_fY *= fHeight * fAspect;
    }
}
