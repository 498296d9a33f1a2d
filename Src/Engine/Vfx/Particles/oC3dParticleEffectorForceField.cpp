/*
 * Accelerates all particles of an effect equally by adding one shared step to their speeds. The
 * settings hold the force and choose its frame; the runtime resolves both before its loop.
 * Positions are not touched, so the force shows only once something moves the particles by their
 * speed.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceField.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorForceFieldSettings,
                            oC3dParticleEffectorForceFieldSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorForceField, oC3dParticleEffectorForceField::ClassId,
                                oI3dParticleEffector, oEMetaRoute::Virtual)

        void oC3dParticleEffectorForceFieldSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorForceFieldSettings;
    a_pClass->SetLabel(oSStringRef("Force field"));
    a_pClass->SetVersion(1, VersionMinor);
    // Editing goes through UiSetForceDir, which bounds the vector; Serialize writes to the member
    // without that call.
    oCreateMetaProperty<C>(0, oSStringRef("GetForceDir/UiSetForceDir"), &C::GetForceDir, &C::UiSetForceDir)
        ->SetLabel(oSStringRef("Force"));
    oCreateMetaAttribute<bool, C>(0, oSStringRef("m_bRelativeToEmitMatrix"),
                                  oMETA_OFFSETOF(C, m_bRelativeToEmitMatrix));
}

oIMetaClass* oC3dParticleEffectorForceFieldSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorForceField::GetStaticMetaClass();
}

bool oC3dParticleEffectorForceFieldSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    if (!oI3dParticleEffectorSetting::Serialize(s) || !SerializeFinite(s, m_v3ForceDir))
        return false;
    // Dropped fields must still be consumed, or whatever is read next would start at the wrong
    // place. Minor 2 has neither field, so its record ends with the force.
    if (!s.IsWriting() && ((uMinor == 0 && !SkipRamp(s)) || (uMinor == 1 && !SkipBool(s))))
        return false;
    // Records below minor 3 leave the flag as it was, which is false on a new object.
    return uMinor < 3 || s.SerializeBool(&m_bRelativeToEmitMatrix, nullptr);
}

void oC3dParticleEffectorForceField::Apply(oSParticleStorage& a_rStorage,
                                           const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorForceFieldSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    const oCVec3 v3Force = pSettings->m_bRelativeToEmitMatrix
                               ? a_rContext.m_m4World.RotateVector(pSettings->m_v3ForceDir)
                               : pSettings->m_v3ForceDir;
    // No mass enters: a force of (0, -10, 0) with a step of 0.1 adds -1 to the Y speed of each
    // particle, whatever its age.
    const oCVec3 v3Step = v3Force * a_rContext.m_oTime.m_fDelta;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
        a_rStorage.m_pParticles[i].m_v3Speed += v3Step;
}
