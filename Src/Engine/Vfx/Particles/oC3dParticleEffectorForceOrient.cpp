/*
 * Gives particles a fixed orientation, turned by the effect's placement. The settings hold a
 * quaternion and a flag that limits the change to new particles; the runtime turns the quaternion
 * into two axes and writes them into the particles. Speed and position play no part.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceOrient.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorForceOrientSettings,
                            oC3dParticleEffectorForceOrientSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorForceOrient, oC3dParticleEffectorForceOrient::ClassId,
                                oI3dParticleEffector, oEMetaRoute::Virtual)

        void oC3dParticleEffectorForceOrientSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorForceOrientSettings;
    a_pClass->SetLabel(oSStringRef("Force orientation"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaProperty<C>(0, oSStringRef("GetOrientation/UiSetOrientation"), &C::GetOrientation,
                           &C::UiSetOrientation)
        ->SetLabel(oSStringRef("Orientation"));
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bOnStartOnly"), oMETA_OFFSETOF(C, m_bOnStartOnly));
}

oIMetaClass* oC3dParticleEffectorForceOrientSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorForceOrient::GetStaticMetaClass();
}

bool oC3dParticleEffectorForceOrientSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s) || !SerializeFinite(s, m_qOrientation))
        return false;
    // Minor 1 has a flag that is read past and dropped, to keep the stream in step. Minors 0 and 2
    // end with the orientation, and below minor 3 m_bOnStartOnly keeps its current value.
    if (!s.IsWriting() && uMinor == 1 && !SkipBool(s))
        return false;
    return uMinor < 3 || s.SerializeBool(&m_bOnStartOnly, nullptr);
}

void oC3dParticleEffectorForceOrient::Apply(oSParticleStorage& a_rStorage,
                                            const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorForceOrientSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    // The quaternion is bounded again here because one that was read from a record has not been
    // through UiSetOrientation.
    const oCQuaternion q = oI3dParticleEffectorSetting::Bounded(pSettings->m_qOrientation);
    // Both axes are the same for every particle, so they are worked out once. Only Y and Z are
    // written, as the particle's orientation is set here through those two.
    const oCVec3 v3AxisY = a_rContext.m_m4World.RotateVector(oQuaternionAxisY(q));
    const oCVec3 v3AxisZ = a_rContext.m_m4World.RotateVector(oQuaternionAxisZ(q));
    const bool bStartOnly = pSettings->m_bOnStartOnly;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        // With the flag set, a particle keeps the placement it was emitted under, even if the
        // effect turns later. Without it, the axes are overwritten at each update and follow the
        // effect.
        if (bStartOnly && !oParticleJustEmitted(r))
            continue;
        r.m_v3AxisY = v3AxisY;
        r.m_v3AxisZ = v3AxisZ;
    }
}
