/*
 * Sets the particles' texture offset from two curves read at the particle's age, plus a shift that
 * is either fixed or random per particle. The settings class loads the curves and refuses
 * non-finite values; the runtime class reaches those settings through m_pSettings in every Apply.
 * The offset is rebuilt from age and identifier rather than added to, so nothing accumulates
 * between updates.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorUvRamp.h"

#include "Kernel/Math/oSControlPointCurveSampler.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorUvRampSettings, oC3dParticleEffectorUvRampSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorUvRamp, oC3dParticleEffectorUvRamp::ClassId, oI3dParticleEffector,
                            oEMetaRoute::Virtual)

void oC3dParticleEffectorUvRampSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("UV ramp"));
    a_pClass->SetVersion(1, VersionMinor);
}

oC3dParticleEffectorUvRampSettings::oC3dParticleEffectorUvRampSettings()
{
    SetFlatCurve(m_oUOverLife, 1.0f);
    SetFlatCurve(m_oVOverLife, 1.0f);
}

oIMetaClass* oC3dParticleEffectorUvRampSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorUvRamp::GetStaticMetaClass();
}

bool oC3dParticleEffectorUvRampSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s))
        return false;
    // Ramps are turned into curves while reading, so Apply has a single form to evaluate. U comes
    // before V in both branches, as the stored order demands.
    if (!s.IsWriting() && uMinor == 0)
    {
        if (!ReadRampAsCurve(s, m_oUOverLife) || !ReadRampAsCurve(s, m_oVOverLife))
            return false;
    }
    else if (!m_oUOverLife.Serialize(s) || !m_oVOverLife.Serialize(s))
        return false;
    // The chain stops at the first failure, and members read before it keep their new values.
    return IsFiniteCurve(m_oUOverLife) && IsFiniteCurve(m_oVOverLife) &&
           SerializeFinite(s, m_v2RandomOffset.m_fX) && SerializeFinite(s, m_v2RandomOffset.m_fY) &&
           s.SerializeBool(&m_bRandomOffset, nullptr);
}

void oC3dParticleEffectorUvRamp::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorUvRampSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    // The pair has two meanings. Without random offsets X shifts U and Y shifts V, so curves at 1
    // with a pair of (0.25, 0.5) give (1.25, 1.5); with them, X and Y are the ends of one range
    // that serves both axes.
    const float fLo = pSettings->m_v2RandomOffset.m_fX, fHi = pSettings->m_v2RandomOffset.m_fY;
    const oSControlPointCurveSampler oU(pSettings->m_oUOverLife), oV(pSettings->m_oVOverLife);
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        const float fAge = oParticleAge(r);
        const float fU = oU.Evaluate(fAge).m_fY;
        const float fV = oV.Evaluate(fAge).m_fY;
        if (!pSettings->m_bRandomOffset)
        {
            r.m_v2UvOffset = oCVec2(fU + fLo, fV + fHi);
            continue;
        }
        // The particle's own sequence: three steps of the effects' generator
        // from its identifier.
        std::uint32_t& ruState = *GetRandomState();
        // Seeding per particle makes the shift independent of the particle's place in the array,
        // so it does not jump when others come or go.
        ruState = r.m_uId;
        DrawRaw();
        // V is drawn before U; swapping the two lines would exchange the shifts of existing
        // effects.
        const float fDv = DrawBetween(fLo, fHi);
        const float fDu = DrawBetween(fLo, fHi);
        r.m_v2UvOffset = oCVec2(fU + fDu, fV + fDv);
    }
}
