/*
 * Blends the target first, then moves the eye by the same step.
 */
#include "Engine/Camera/Objects/Modifiers/oCPanToLookAtCameraModifier.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/Objects/Modifiers/oCameraRecordWrites.h"
#include "Engine/Camera/oCCamera.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPanToLookAtCameraModifier, oCPanToLookAtCameraModifier::ClassId,
                            oCCameraModifier, oEMetaRoute::Virtual)

    void oCPanToLookAtCameraModifier::Apply(const oSTime&, oCCamera& a_rCamera, float a_fWeight)
{
    // Kept because the write below replaces the target from which the eye's step is measured.
    const oCVec3 v3OldTarget = a_rCamera.m_v3Target;
    const oCVec3 v3Point = v3OldTarget * (1.0f - a_fWeight) + m_v3LookAt * a_fWeight;
    // The distance is taken with the old eye, then the eye follows.
    oCameraWriteTarget(a_rCamera, v3Point);
    // Target X 0 and look-at X 8 at weight 0.25 move both points by 2.
    oCameraWriteEye(a_rCamera, a_rCamera.m_v3Position + (v3Point - v3OldTarget));
}
