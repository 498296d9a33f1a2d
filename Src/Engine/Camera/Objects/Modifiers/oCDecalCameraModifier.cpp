/*
 * Adds one weighted offset to both ends of the view through the record-write helpers.
 */
#include "Engine/Camera/Objects/Modifiers/oCDecalCameraModifier.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/Objects/Modifiers/oCameraRecordWrites.h"

oMETA_CLASS_DEFINE_CONCRETE(oCDecalCameraModifier, oCDecalCameraModifier::ClassId, oCCameraModifier,
                            oEMetaRoute::Virtual)

    void oCDecalCameraModifier::Apply(const oSTime&, oCCamera& a_rCamera, float a_fWeight)
{
    // At weight 0.25 an offset of (4, 0, 0) moves both points by 1 along X.
    const oCVec3 v3Offset = m_v3Offset * a_fWeight;
    oCameraWriteEye(a_rCamera, a_rCamera.m_v3Position + v3Offset);
    oCameraWriteTarget(a_rCamera, a_rCamera.m_v3Target + v3Offset);
}
