/*
 * Turns each particle's Z axis along its motion and, unless the size is static, stretches it with
 * its speed. The settings hold the speed ratio, the width and the static flag; Apply reads them
 * once and then works on each particle alone. Positions and speeds are read or left, never
 * changed, so effectors that alter the speed need to run earlier for the axis to follow them in
 * the same step.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorOrientWithSpeed.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorOrientWithSpeedSettings,
                            oC3dParticleEffectorOrientWithSpeedSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorOrientWithSpeed,
                                oC3dParticleEffectorOrientWithSpeed::ClassId, oI3dParticleEffector,
                                oEMetaRoute::Virtual)

        void oC3dParticleEffectorOrientWithSpeedSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorOrientWithSpeedSettings;
    a_pClass->SetLabel(oSStringRef("Orient with speed"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<float, C>(0, oSStringRef("m_fSpeedRatio"), oMETA_OFFSETOF(C, m_fSpeedRatio));
    oCreateMetaAttribute<float, C>(0, oSStringRef("m_fWidth"), oMETA_OFFSETOF(C, m_fWidth));
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bStaticSize"), oMETA_OFFSETOF(C, m_bStaticSize));
}

oIMetaClass* oC3dParticleEffectorOrientWithSpeedSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorOrientWithSpeed::GetStaticMetaClass();
}

bool oC3dParticleEffectorOrientWithSpeedSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s) || !SerializeFinite(s, m_fSpeedRatio) ||
        !SerializeFinite(s, m_fWidth))
        return false;
    // Settings stored with minor 0 have no flag and keep the member's default.
    return uMinor < 1 || s.SerializeBool(&m_bStaticSize, nullptr);
}

void oC3dParticleEffectorOrientWithSpeed::Apply(oSParticleStorage& a_rStorage,
                                                const oSParticleUpdateContext& /*a_rContext*/)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorOrientWithSpeedSettings*>(m_pSettings);
    // A ratio of zero or less switches off the whole effector, the turning of the axis included.
    // Written as a negated test, it also catches NaN.
    if (!pSettings || !a_rStorage.m_pParticles || !(pSettings->m_fSpeedRatio > 0.0f))
        return;
    const float fRatio = oI3dParticleEffectorSetting::Bounded(pSettings->m_fSpeedRatio);
    const float fWidth = oI3dParticleEffectorSetting::Bounded(pSettings->m_fWidth);
    const bool bStatic = pSettings->m_bStaticSize;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        float fSpeed = r.m_v3Speed.Length();
        // Below this length the division would blow up tiny values into an arbitrary direction.
        // The particle keeps its former axis, and its speed counts as exactly zero for the size
        // below.
        if (fSpeed > 3e-6f)
            r.m_v3AxisZ = r.m_v3Speed * (1.0f / fSpeed);
        else
            fSpeed = 0.0f;
        if (bStatic)
            continue;
        // The factors multiply what is already there, so earlier size changes carry through, and
        // repeated calls compound unless the factor is set again in between. From (1, 1), with a
        // ratio of 0.5, a speed of 4 and a width of 3, the result is (2, 3). A resting particle
        // gets an X factor of 0.
        r.m_v2SizeFactor.m_fX *= fRatio * fSpeed;
        r.m_v2SizeFactor.m_fY *= fWidth;
    }
}
