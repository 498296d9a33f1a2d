/*
 * Blends both planes with one pair of factors and stores them through the camera's setters.
 */
#include "Engine/Camera/Objects/Modifiers/oCNearFarCameraModifier.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/oCCamera.h"

oMETA_CLASS_DEFINE_CONCRETE(oCNearFarCameraModifier, oCNearFarCameraModifier::ClassId, oCCameraModifier,
                            oEMetaRoute::Virtual)

    void oCNearFarCameraModifier::Apply(const oSTime&, oCCamera& a_rCamera, float a_fWeight)
{
    // Near 2 in the record and 6 here give 3 at weight 0.25.
    const float fKeep = 1.0f - a_fWeight;
    a_rCamera.SetNear(a_rCamera.m_fNear * fKeep + m_fNear * a_fWeight);
    a_rCamera.SetFar(a_rCamera.m_fFar * fKeep + m_fFar * a_fWeight);
}
