/*
 * Sets particle alpha from a curve evaluated at the particle's age, with a random scale for a
 * subset of them. Serialize accepts both the older ramp layout and the curve, so that Apply has
 * just a curve to deal with. Apply reads the settings directly at each call instead of keeping
 * copies. It overwrites the alpha, so what earlier effectors did to it is lost, while later ones
 * build on it.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorAlphaRamp.h"

#include "Kernel/Math/oSControlPointCurveSampler.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorAlphaRampSettings, oC3dParticleEffectorAlphaRampSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorAlphaRamp, oC3dParticleEffectorAlphaRamp::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorAlphaRampSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Alpha ramp"));
    a_pClass->SetVersion(1, VersionMinor);
}

oC3dParticleEffectorAlphaRampSettings::oC3dParticleEffectorAlphaRampSettings()
{
    SetFlatCurve(m_oAlphaOverLife, 1.0f);
}

oIMetaClass* oC3dParticleEffectorAlphaRampSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorAlphaRamp::GetStaticMetaClass();
}

bool oC3dParticleEffectorAlphaRampSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s))
        return false;
    // Writing takes the curve branch whatever the minor; the ramp layout is converted on reading
    // alone.
    if (!s.IsWriting() && uMinor <= 2)
    {
        if (!ReadRampAsCurve(s, m_oAlphaOverLife))
            return false;
    }
    else if (!m_oAlphaOverLife.Serialize(s))
        return false;
    // This check also runs when writing, so a curve that fails it makes the write return false,
    // after the curve has gone to the serializer.
    if (!IsFiniteCurve(m_oAlphaOverLife))
        return false;
    // The flag passes through the same member on both sides of the count and modulo; dropping
    // either pass would shift the fields that follow.
    if (uMinor >= 1 &&
        (!s.SerializeBool(&m_bSelect, nullptr) || !s.SerializeUInt32(&m_uSelectCount, nullptr) ||
         !s.SerializeUInt32(&m_uSelectModulo, nullptr) || !s.SerializeBool(&m_bSelect, nullptr)))
        return false;
    return uMinor < 4 || s.SerializeUInt32(&m_uOutput, nullptr);
}

void oC3dParticleEffectorAlphaRamp::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorAlphaRampSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    const oSControlPointCurveSampler oCurve(pSettings->m_oAlphaOverLife);
    // A count of 0 turns the subset off even with the flag set.
    const bool bSubset = pSettings->m_bSelect && pSettings->m_uSelectCount != 0;
    const float fLow = pSettings->m_fAlphaRangeLow, fHigh = pSettings->m_fAlphaRangeHigh;
    const std::uint32_t uSelectCount = pSettings->m_uSelectCount, uSelectModulo = pSettings->m_uSelectModulo;
    oSParticle* pParticles = a_rStorage.m_pParticles;
    const std::uint32_t uCount = a_rStorage.m_uCount;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        oSParticle& r = pParticles[i];
        float fAlpha = oCurve.Evaluate(oParticleAge(r)).m_fY;
        // With a range of 0.2 to 0.7, a random value of 0.1 scales by 0.2, 0.5 by itself and 0.9
        // by 0.7. The random value is read and not redrawn here, so the scale does not flicker
        // between updates.
        if (bSubset && oParticleInIdSubset(r.m_uId, uSelectCount, uSelectModulo))
            fAlpha *= fLow >= r.m_fRandom ? fLow : (r.m_fRandom < fHigh ? r.m_fRandom : fHigh);
        r.m_oColor.m_fA = fAlpha;
    }
}
