/*
 * Mixes each fog value linearly between what the camera record already holds and the modifier's
 * own.
 */
#include "Engine/Camera/Objects/Modifiers/oCFogCameraModifier.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/oCCamera.h"

oMETA_CLASS_DEFINE_CONCRETE(oCFogCameraModifier, oCFogCameraModifier::ClassId, oCCameraModifier,
                            oEMetaRoute::Virtual)

    void oCFogCameraModifier::Apply(const oSTime&, oCCamera& a_rCamera, float a_fWeight)
{
    oCFogSettings& rFog = a_rCamera.m_oFog;
    // A flag has no in-between, so it is written before the early return and switches at once.
    rFog.m_bEnabled = m_bFogEnabled;
    if (!m_bFogEnabled)
        return;
    const float fKeep = 1.0f - a_fWeight;
    // Record near 10, own near 50, weight 0.25: 10 * 0.75 + 50 * 0.25 = 20.
    rFog.m_fNear = rFog.m_fNear * fKeep + m_fFogNear * a_fWeight;
    rFog.m_fFar = rFog.m_fFar * fKeep + m_fFogFar * a_fWeight;
    rFog.m_cColor = oCColor(rFog.m_cColor.m_fR * fKeep + m_cFogColor.m_fR * a_fWeight,
                            rFog.m_cColor.m_fG * fKeep + m_cFogColor.m_fG * a_fWeight,
                            rFog.m_cColor.m_fB * fKeep + m_cFogColor.m_fB * a_fWeight,
                            rFog.m_cColor.m_fA * fKeep + m_cFogColor.m_fA * a_fWeight);
}
