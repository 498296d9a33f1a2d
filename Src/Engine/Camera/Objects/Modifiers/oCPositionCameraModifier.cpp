/*
 * Holds a camera view of its own and writes it, or a weighted mix of it and the current view, into
 * the camera record through the shared write helpers.
 */
#include "Engine/Camera/Objects/Modifiers/oCPositionCameraModifier.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/Objects/Modifiers/oCameraRecordWrites.h"
#include "Engine/Camera/oCCamera.h"

oMETA_CLASS_DEFINE_CONCRETE(oCPositionCameraModifier, oCPositionCameraModifier::ClassId, oCCameraModifier,
                            oEMetaRoute::Virtual)

    void oCPositionCameraModifier::SetFromCamera(const oCCamera& a_rCamera)
{
    m_v3Eye = a_rCamera.m_v3Position;
    m_v3Target = a_rCamera.m_v3Target;
    m_v3Up = a_rCamera.m_v3Up;
    m_fFieldOfView = a_rCamera.m_fFieldOfView;
}

void oCPositionCameraModifier::Apply(const oSTime&, oCCamera& a_rCamera, float a_fWeight)
{
    // At exactly 1 the old view stays out of the arithmetic, so an infinite old eye cannot turn
    // into NaN through 0 × infinity.
    if (a_fWeight == 1.0f)
    {
        oCameraWriteEye(a_rCamera, m_v3Eye);
        oCameraWriteTarget(a_rCamera, m_v3Target);
        oCameraWriteUp(a_rCamera, m_v3Up);
        a_rCamera.SetFieldOfView(m_fFieldOfView);
        return;
    }
    const float fKeep = 1.0f - a_fWeight;
    // The eye goes before the target because oCameraWriteTarget measures the distance from the eye
    // then stored. At weight 0.25 an eye at x = 0 with m_v3Eye at x = 8 lands on 2.
    oCameraWriteEye(a_rCamera, a_rCamera.m_v3Position * fKeep + m_v3Eye * a_fWeight);
    oCameraWriteTarget(a_rCamera, a_rCamera.m_v3Target * fKeep + m_v3Target * a_fWeight);
    oCameraWriteUp(a_rCamera, a_rCamera.m_v3Up * fKeep + m_v3Up * a_fWeight);
    a_rCamera.SetFieldOfView(a_rCamera.m_fFieldOfView * fKeep + m_fFieldOfView * a_fWeight);
}
