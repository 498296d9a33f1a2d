/*
 * Reduces particle speed by a rate read from a curve at each particle's age. The settings own the
 * curve and the axis flags, and turn the older stored forms into that same curve, so the runtime
 * handles one representation only. Apply changes nothing but speed, scaling what it finds, so the
 * effect builds up from update to update.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorDamping.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorDampingSettings, oC3dParticleEffectorDampingSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorDamping, oC3dParticleEffectorDamping::ClassId,
                                oI3dParticleEffector, oEMetaRoute::Virtual)

        void oC3dParticleEffectorDampingSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorDampingSettings;
    a_pClass->SetLabel(oSStringRef("Damping"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCControlPointCurve, C>(0, oSStringRef("m_oForceOverTime"),
                                                 oMETA_OFFSETOF(C, m_oForceOverTime));
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bApplyX"), oMETA_OFFSETOF(C, m_bApplyX));
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bApplyY"), oMETA_OFFSETOF(C, m_bApplyY));
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bApplyZ"), oMETA_OFFSETOF(C, m_bApplyZ));
}

oIMetaClass* oC3dParticleEffectorDampingSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorDamping::GetStaticMetaClass();
}

bool oC3dParticleEffectorDampingSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The minor decides which fields follow, so it is fetched before any are read.
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    const bool bWriting = s.IsWriting();
    if (!oI3dParticleEffectorSetting::Serialize(s))
        return false;
    // The order of these steps is the stored order. Minor 0 reads a constant and stops; minor 1
    // reads a constant, then the flags; minor 2 reads the flags, then a ramp; minor 3 reads the
    // flags, then the curve.
    if (!bWriting && uMinor <= 1 && !ReadConstantAsCurve(s, m_oForceOverTime))
        return false;
    if (uMinor >= 1 && (!s.SerializeBool(&m_bApplyX, nullptr) || !s.SerializeBool(&m_bApplyY, nullptr) ||
                        !s.SerializeBool(&m_bApplyZ, nullptr)))
        return false;
    if (!bWriting && uMinor == 2)
        return ReadRampAsCurve(s, m_oForceOverTime) && IsFiniteCurve(m_oForceOverTime);
    // Minors 0 and 1 succeed here without reading more, as their curve was built from the constant
    // above. The finite check applies to reading only.
    return uMinor < 3 || (m_oForceOverTime.Serialize(s) && (bWriting || IsFiniteCurve(m_oForceOverTime)));
}

oC3dParticleEffectorDampingSettings::oC3dParticleEffectorDampingSettings()
{
    // A flat 1 damps from the start: with a step of 0.1, each update keeps 0.9 of the speed.
    SetFlatCurve(m_oForceOverTime, 1.0f);
}

void oC3dParticleEffectorDamping::Apply(oSParticleStorage& a_rStorage,
                                        const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorDampingSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    const float fDelta = a_rContext.m_oTime.m_fDelta;
    const bool bX = pSettings->m_bApplyX, bY = pSettings->m_bApplyY, bZ = pSettings->m_bApplyZ;
    const oCControlPointCurve& rCurve = pSettings->m_oForceOverTime;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        // A curve value of 2 with a step of 0.1 gives 0.2, so 0.8 of the speed is kept. A value of
        // 20 gives 2, and the lower clamp then stops the particle instead of reversing it.
        const float fDamp = oI3dParticleEffectorSetting::BoundedAt(rCurve, oParticleAge(r)) * fDelta;
        if (fDamp == 0.0f)
            continue;
        // Damping slows a particle and never speeds it up: a negative curve
        // value would multiply the speed by more than 1 at every step, which
        // overflows to infinity within a long life whatever its size.
        const float fKeep = std::clamp(1.0f - fDamp, 0.0f, 1.0f);
        // The axes are those the speed is stored in; the effect's placement is not consulted.
        if (bX)
            r.m_v3Speed.m_fX *= fKeep;
        if (bY)
            r.m_v3Speed.m_fY *= fKeep;
        if (bZ)
            r.m_v3Speed.m_fZ *= fKeep;
    }
}
