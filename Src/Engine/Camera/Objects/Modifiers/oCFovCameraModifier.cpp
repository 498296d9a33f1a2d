/*
 * Hands the weighted mean of the record's angle and its own to the camera's setter.
 */
#include "Engine/Camera/Objects/Modifiers/oCFovCameraModifier.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/oCCamera.h"

oMETA_CLASS_DEFINE_CONCRETE(oCFovCameraModifier, oCFovCameraModifier::ClassId, oCCameraModifier,
                            oEMetaRoute::Virtual)

    void oCFovCameraModifier::Apply(const oSTime&, oCCamera& a_rCamera, float a_fWeight)
{
    // From 50 towards 70 at weight 0.5 gives 60.
    a_rCamera.SetFieldOfView(a_rCamera.m_fFieldOfView * (1.0f - a_fWeight) + m_fFieldOfView * a_fWeight);
}
