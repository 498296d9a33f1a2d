#include "Legacy/Services/Camera/CKSrvCamera.h"

// The corrections against the level's geometry. Without the collision
// queries they only keep the service's flags as a camera that asks for no
// correction would: the eye and the target are left where they are.

void CKSrvCamera::ResetCorrection()
{
    m_oCorrection = KCameraCorrectionState{};
}

void CKSrvCamera::WallTest(GfxVector3& a_rEye, const GfxVector3& a_rReference)
{
    (void)a_rEye;
    (void)a_rReference;
    m_uFlags &= ~(FlagEyeContact | FlagOverhang | FlagWallMoved | FlagSweepBlocked | FlagEyeContactBefore);
}

void CKSrvCamera::GroundClamp(GfxVector3& a_rEye, const GfxVector3& a_rTarget)
{
    (void)a_rEye;
    (void)a_rTarget;
    SetAtRestWhenAllowed();
    m_uFlags &= ~(FlagGroundClamped | FlagGroundUnder | FlagGroundUnderBefore);
}

void CKSrvCamera::LedgeClamp(GfxVector3& a_rEye, const GfxVector3& a_rTarget)
{
    (void)a_rEye;
    (void)a_rTarget;
}
