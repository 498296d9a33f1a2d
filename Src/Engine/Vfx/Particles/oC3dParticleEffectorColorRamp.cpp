/*
 * Recolours particles at each update from a colour ramp evaluated at their age. The settings own
 * the ramp and must refresh its evaluator after changing keys or range, which both the constructor
 * and a read do. Apply then evaluates the ramp in batches, writing straight into the particles.
 * All four channels are overwritten, so alpha set by an earlier effector is lost.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorColorRamp.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorColorRampSettings, oC3dParticleEffectorColorRampSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorColorRamp, oC3dParticleEffectorColorRamp::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorColorRampSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorColorRampSettings;
    a_pClass->SetLabel(oSStringRef("Color ramp"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCColorRamp, C>(0, oSStringRef("m_oColorOverTime"), oMETA_OFFSETOF(C, m_oColorOverTime))
        ->SetLabel(oSStringRef("Color over time"));
}

oC3dParticleEffectorColorRampSettings::oC3dParticleEffectorColorRampSettings()
{
    // Default settings fade from opaque red at birth to transparent black at the end of life.
    m_oColorOverTime.SetKey(0.0f, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    m_oColorOverTime.SetKey(1.0f, oCColor(0.0f, 0.0f, 0.0f, 0.0f));
    m_oColorOverTime.SetRange(0.0f, 1.0f);
    m_oColorOverTime.UpdateEvaluator();
}

oIMetaClass* oC3dParticleEffectorColorRampSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorColorRamp::GetStaticMetaClass();
}

bool oC3dParticleEffectorColorRampSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s) || !m_oColorOverTime.Serialize(s))
        return false;
    // Reading replaces the ramp, so it is checked, given the 0 to 1 range of a particle's age and
    // its evaluator updated before Apply can use it. Writing leaves the ramp as it is.
    if (!s.IsWriting())
    {
        if (!IsFiniteRamp(m_oColorOverTime))
            return false;
        m_oColorOverTime.SetRange(0.0f, 1.0f);
        m_oColorOverTime.UpdateEvaluator();
    }
    return uMinor < 1 || s.SerializeUInt32(&m_uOutput, nullptr);
}

void oC3dParticleEffectorColorRamp::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext&)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorColorRampSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    // A ramp written past the bound (the tools write it unchecked) gives
    // bounded colours; one within it, which may extrapolate past it at an
    // age beyond its keys, gives its own.
    const bool bBound = !oI3dParticleEffectorSetting::IsFiniteRamp(pSettings->m_oColorOverTime);
    // The ages a batch at a time, the ramp then evaluated over the batch.
    constexpr std::uint32_t Batch = 64;
    // The step is the n set inside the body: 150 particles go as 64, 64 and 22. With a count of 0
    // the body is not entered, so the first particle is not touched.
    for (std::uint32_t uStart = 0, n = 0; uStart < a_rStorage.m_uCount; uStart += n)
    {
        oSParticle* pParticles = a_rStorage.m_pParticles + uStart;
        // The smaller of the two keeps the last batch inside both the age array and the storage.
        n = std::min(Batch, a_rStorage.m_uCount - uStart);
        float afAge[Batch];
        for (std::uint32_t j = 0; j < n; ++j)
            afAge[j] = oParticleAge(pParticles[j]);
        // The stride is the size of a whole particle, so each result lands in the colour of the
        // next particle and no temporary colour array is needed.
        pSettings->m_oColorOverTime.EvaluateMany(afAge, n, &pParticles[0].m_oColor, sizeof(oSParticle));
        // Bounding has to follow the evaluation, since it works on the colours just written.
        if (bBound)
            for (std::uint32_t j = 0; j < n; ++j)
                pParticles[j].m_oColor = oI3dParticleEffectorSetting::Bounded(pParticles[j].m_oColor);
    }
}
