/*
 * Moves a camera's near and far planes towards this modifier's own by a weight capped at 1.
 */
#include "Engine/Camera/oCNearFarCameraModifier.h"

#include "Engine/Camera/oCCamera.h"

void oCNearFarCameraModifier::Apply(oCCamera& a_rCamera, float a_fWeight) const
{
    // Written as a negation so that a NaN weight leaves the camera alone too.
    if (!(a_fWeight > 0.0f))
        return;
    const float fWeight = a_fWeight < 1.0f ? a_fWeight : 1.0f;
    a_rCamera.SetNear(a_rCamera.m_fNear + (m_fNear - a_rCamera.m_fNear) * fWeight);
    a_rCamera.SetFar(a_rCamera.m_fFar + (m_fFar - a_rCamera.m_fFar) * fWeight);
}
