/*
 * Adds random impulses to the speed and angle speed of particles, each particle being tested on
 * its own in every step. The settings half loads and checks the numbers and names the runtime
 * class, which reads them through m_pSettings. Apply turns the step length and the average time
 * into one threshold, then draws once for each particle and kicks those whose draw falls below it.
 * Because the step length is already in that threshold, the impulses themselves are not scaled by
 * it.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorRandomForce.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorRandomForceSettings,
                            oC3dParticleEffectorRandomForceSettings::ClassId, oI3dParticleEffectorSetting,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorRandomForce, oC3dParticleEffectorRandomForce::ClassId,
                                oI3dParticleEffector, oEMetaRoute::Virtual)

        void oC3dParticleEffectorRandomForceSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorRandomForceSettings;
    a_pClass->SetLabel(oSStringRef("Random force"));
    a_pClass->SetVersion(1, VersionMinor);
    oIMetaField* pTime =
        oCreateMetaAttribute<float, C>(0, oSStringRef("m_fAverageTime"), oMETA_OFFSETOF(C, m_fAverageTime));
    oSetMetaFieldUnit(pTime, oSUnit::Find("Duration", "s"));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pTime, 0.1f);
    oCreateMetaAttribute<oCVec3, C>(0, oSStringRef("m_v3Force"), oMETA_OFFSETOF(C, m_v3Force));
    // Registered as a property with a getter and setter, not as a plain attribute, so that an edit
    // passes through _UiSetForceBias and its lower limit of 0.
    oCreateMetaProperty<C>(0, oSStringRef("_UiGetForceBias/_UiSetForceBias"), &C::_UiGetForceBias,
                           &C::_UiSetForceBias)
        ->SetLabel(oSStringRef("Force bias"));
    const oSUnit* pAngular = oSUnit::Find("Angular speed", "rad/s");
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(0, oSStringRef("m_fRotationSpeed"),
                                                     oMETA_OFFSETOF(C, m_fRotationSpeed)),
                      pAngular);
    oIMetaField* pBias = oCreateMetaAttribute<float, C>(0, oSStringRef("m_fRotationSpeedBias"),
                                                        oMETA_OFFSETOF(C, m_fRotationSpeedBias));
    oSetMetaFieldUnit(pBias, pAngular);
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pBias, 0.0f);
}

oIMetaClass* oC3dParticleEffectorRandomForceSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorRandomForce::GetStaticMetaClass();
}

bool oC3dParticleEffectorRandomForceSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    // The reads follow the stored order, base part first. A record of minor 0 ends after the force
    // bias, so the two rotation values keep what they held before the call, 0 in a new object.
    if (!oI3dParticleEffectorSetting::Serialize(s) || !SerializeFinite(s, m_fAverageTime) ||
        !SerializeFinite(s, m_v3Force) || !SerializeFinite(s, m_v3ForceBias))
        return false;
    return uMinor < 1 || (SerializeFinite(s, m_fRotationSpeed) && SerializeFinite(s, m_fRotationSpeedBias));
}

void oC3dParticleEffectorRandomForceSettings::_UiSetForceBias(const oCVec3& a_v3Bias)
{
    const oCVec3 v3Bias = Bounded(a_v3Bias);
    m_v3ForceBias =
        oCVec3(std::max(v3Bias.m_fX, 0.0f), std::max(v3Bias.m_fY, 0.0f), std::max(v3Bias.m_fZ, 0.0f));
}

std::uint32_t oC3dParticleEffectorRandomForce::KickThreshold(float a_fDelta, float a_fAverageTime)
{
    // Written as a negated comparison so that a step that is not a number also ends here; a plain
    // "<= 0" test would let it through.
    if (!(a_fDelta > 0.0f))
        return 0;
    if (!(a_fAverageTime > 0.0f))
        return 32768;
    // In double and clamped before the conversion: a short average time
    // makes the quotient too large (or infinite) for an integer.
    const double dThreshold = double(a_fDelta) / double(a_fAverageTime) * 32767.0;
    // A step of 0.025 with an average time of 0.25 gives 0.1 x 32767, cut to 3276, so about one
    // draw in ten kicks. A step equal to the average time gives 32767, which the single draw 32767
    // still misses; beyond that, 32768 lets every draw pass.
    return dThreshold > 32767.0 ? 32768u : std::uint32_t(dThreshold);
}

void oC3dParticleEffectorRandomForce::Apply(oSParticleStorage& a_rStorage,
                                            const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorRandomForceSettings*>(m_pSettings);
    if (!pSettings || !a_rStorage.m_pParticles)
        return;
    const std::uint32_t uThreshold = KickThreshold(a_rContext.m_oTime.m_fDelta, pSettings->m_fAverageTime);
    using B = oI3dParticleEffectorSetting;
    const oCVec3 v3Force = B::Bounded(pSettings->m_v3Force);
    const oCVec3 v3RawBias = B::Bounded(pSettings->m_v3ForceBias);
    // Loading checks the bias only for being finite, so a negative one can arrive here. Raised to
    // 0, it cannot swap the lower and upper limits of the draws below: force 2 with bias 0.5 draws
    // between 1.5 and 2.5, with bias -0.5 exactly at 2.
    const oCVec3 v3Bias(std::max(0.0f, v3RawBias.m_fX), std::max(0.0f, v3RawBias.m_fY), std::max(0.0f, v3RawBias.m_fZ));
    const float fTurn = B::Bounded(pSettings->m_fRotationSpeed);
    const float fTurnBias = std::max(0.0f, B::Bounded(pSettings->m_fRotationSpeedBias));
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        // The draw is taken even when the threshold is 0, so a step without kicks still uses one
        // draw per particle.
        if (DrawRaw() >= uThreshold)
            continue;
        oSParticle& r = a_rStorage.m_pParticles[i];
        // Reordering these four lines would hand the same draws to other axes and change the
        // motion that a given random sequence produces.
        r.m_v3Speed.m_fZ += DrawBetween(v3Force.m_fZ - v3Bias.m_fZ, v3Force.m_fZ + v3Bias.m_fZ);
        r.m_v3Speed.m_fY += DrawBetween(v3Force.m_fY - v3Bias.m_fY, v3Force.m_fY + v3Bias.m_fY);
        r.m_v3Speed.m_fX += DrawBetween(v3Force.m_fX - v3Bias.m_fX, v3Force.m_fX + v3Bias.m_fX);
        r.m_fAngleSpeed += DrawBetween(fTurn - fTurnBias, fTurn + fTurnBias);
    }
}
