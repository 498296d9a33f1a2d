/*
 * Fades out particles that come close to the scene's camera. The settings hold the near and far
 * distances; the runtime moves the camera into the particles' frame once per update, then compares
 * distances there without transforming any particle. Alpha is scaled from its current value, so a
 * later step that assigns alpha replaces the fade.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectorFadeNearCam.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/Scene/oISceneCameraView.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorFadeNearCamSettings, oC3dParticleEffectorFadeNearCamSettings::ClassId,
                            oI3dParticleEffectorSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectorFadeNearCam, oC3dParticleEffectorFadeNearCam::ClassId,
                            oI3dParticleEffector, oEMetaRoute::Virtual)

void oC3dParticleEffectorFadeNearCamSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dParticleEffectorFadeNearCamSettings;
    a_pClass->SetLabel(oSStringRef("Fade Near Cam"));
    a_pClass->SetVersion(1, 0);
    oSetMetaFieldUnit(
        oCreateMetaAttribute<oCFloatInterval, C>(0, oSStringRef("m_oFadeInterval"), oMETA_OFFSETOF(C, m_oFadeInterval)),
        oSUnit::Find("Distance", "m"));
}

oIMetaClass* oC3dParticleEffectorFadeNearCamSettings::GetRuntimeMetaClass() const
{
    return oC3dParticleEffectorFadeNearCam::GetStaticMetaClass();
}

bool oC3dParticleEffectorFadeNearCamSettings::Serialize(oISerializer& a_rSerializer)
{
    return oI3dParticleEffectorSetting::Serialize(a_rSerializer) &&
           SerializeFinite(a_rSerializer, m_oFadeInterval.m_fMin) &&
           SerializeFinite(a_rSerializer, m_oFadeInterval.m_fMax);
}

void oC3dParticleEffectorFadeNearCam::Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext)
{
    const auto* pSettings = static_cast<const oC3dParticleEffectorFadeNearCamSettings*>(m_pSettings);
    const oISceneCameraView* pView = oISceneCameraView::Find(a_rContext.m_pScene);
    if (!pSettings || !pView || !a_rStorage.m_pParticles)
        return;
    // The camera in the particles' frame, the frame's rows taken as
    // orthogonal (a scaled frame divides by each row's squared length).
    const oCMatrix4& m4 = a_rContext.m_m4ParticleFrame;
    // This uses the particle frame, not the effect's placement, because stored positions are
    // compared with the result directly. Distances are thus in that frame's units: with a row of
    // length 2, a camera 4 away along it lands at 4 x 2 / 4 = 2.
    const oCVec3 v3Offset = pView->GetSceneCamera().m_v3Position - m4.GetTranslation();
    oCVec3 v3Camera;
    float* apf[3] = {&v3Camera.m_fX, &v3Camera.m_fY, &v3Camera.m_fZ};
    for (int i = 0; i < 3; ++i)
    {
        const oCVec3 v3Row = m4.GetRow(i);
        const float fSquared = v3Row.SquaredLength();
        *apf[i] = fSquared > 0.0f ? oCVec3::Dot(v3Offset, v3Row) / fSquared : 0.0f;
    }
    const float fNear = pSettings->m_oFadeInterval.m_fMin, fFar = pSettings->m_oFadeInterval.m_fMax;
    for (std::uint32_t i = 0; i < a_rStorage.m_uCount; ++i)
    {
        oSParticle& r = a_rStorage.m_pParticles[i];
        const float fSquared = (r.m_v3Position - v3Camera).SquaredLength();
        // Squared distances spare the square root for particles beyond the far end. Written as a
        // negated test, it also leaves a particle alone when its distance is not a number.
        if (!(fSquared < fFar * fFar))
            continue;
        // With near 1 and far 3, a particle at distance 2 keeps (2 - 1) / (3 - 1) = half its
        // alpha. If both ends are equal and positive, whatever passes the far test is caught here,
        // so the division by zero is never reached.
        if (fSquared < fNear * fNear)
            r.m_oColor.m_fA = 0.0f;
        else
            r.m_oColor.m_fA *= (std::sqrt(fSquared) - fNear) / (fFar - fNear);
    }
}
