/*
 * Scales the eye-to-target distance by shifting the eye alone along the line of sight.
 */
#include "Engine/Camera/Objects/Modifiers/oCZoomCameraModifier.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/Objects/Modifiers/oCameraRecordWrites.h"
#include "Engine/Camera/oCCamera.h"

oMETA_CLASS_DEFINE_CONCRETE(oCZoomCameraModifier, oCZoomCameraModifier::ClassId, oCCameraModifier,
                            oEMetaRoute::Virtual)

    void oCZoomCameraModifier::Apply(const oSTime&, oCCamera& a_rCamera, float a_fWeight)
{
    const oCVec3 v3Direction = a_rCamera.m_v3Target - a_rCamera.m_v3Position;
    // Written as a negated "greater than" so that a NaN length returns here too.
    if (!(v3Direction.Length() > 1e-7f))
        return;
    const float fFactor = m_fZoomFactor * a_fWeight + (1.0f - a_fWeight);
    // Only the eye moves; the cached distance stays as it was.
    const float fDistance = a_rCamera.m_fTargetDistance;
    // With a zoom of 0.5 at weight 0.5, fFactor is 0.75 and the eye advances a quarter of the way.
    oCameraWriteEye(a_rCamera, a_rCamera.m_v3Position + v3Direction * (1.0f - fFactor));
    a_rCamera.m_fTargetDistance = fDistance;
}
