/*
 * Moves the shown target and eye towards the wished ones with springs whose velocities persist
 * from step to step. SmoothHeight first filters the followed point, while FrameTarget and
 * RunEyeChain work in view axes around the shown eye and write the results back to m_oView.
 * RunEyeChain replaces that eye, so running FrameTarget before or after it gives different
 * results. It also reads the wall and ledge flags of the corrections and finishes with LedgeClamp.
 */
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Camera/KCameraGameState.h"
#include "Legacy/Services/Camera/KCameraMath.h"

#include <cmath>

// The smoothing between what the active camera asks for and what the
// service shows: the height of the followed point while a hero jumps, the
// target framing, and the eye chain (distance spring, jitter check, eye
// framing). Framing velocities are integrated in sub-steps of at most
// 0.02 s.

namespace
{
constexpr float kfSmoothSubStep = 0.02f;
constexpr float kfSmoothDeadZone = 0.001f;

float SmoothDead(float a_f)
{
    // Tiny errors count as zero, so they stop feeding the velocity and damping can bring the view
    // to rest.
    return std::fabs(a_f) < kfSmoothDeadZone ? 0.0f : a_f;
}

// The error of a coordinate outside [low, high] (0 inside).
float SmoothBoxError(float a_fValue, float a_fLow, float a_fHigh)
{
    // Example: in a box from -1 to 1, 1.5 gives 0.5 and -1.25 gives -0.25.
    if (a_fValue < a_fLow)
        return a_fValue - a_fLow;
    if (a_fValue > a_fHigh)
        return a_fValue - a_fHigh;
    return 0.0f;
}

GfxVector3 SmoothCoordinates(const GfxVector3& a_rV, const GfxVector3& a_rRight, const GfxVector3& a_rUp,
                             const GfxVector3& a_rForward)
{
    return {GfxDot3(a_rV, a_rRight), GfxDot3(a_rV, a_rUp), GfxDot3(a_rV, a_rForward)};
}

// One sub-step of a framing velocity per view axis: v += h (K d - D v + g e),
// q += h v.
void SmoothFramingStep(GfxVector3& a_rVelocity, GfxVector3& a_rQ, const GfxVector3& a_rK,
                       const GfxVector3& a_rD, float a_fGain, const GfxVector3& a_rDiff,
                       const GfxVector3& a_rError, float a_fH)
{
    float* apV[3] = {&a_rVelocity.x, &a_rVelocity.y, &a_rVelocity.z};
    float* apQ[3] = {&a_rQ.x, &a_rQ.y, &a_rQ.z};
    const float afK[3] = {a_rK.x, a_rK.y, a_rK.z};
    const float afD[3] = {a_rD.x, a_rD.y, a_rD.z};
    const float afDiff[3] = {a_rDiff.x, a_rDiff.y, a_rDiff.z};
    const float afError[3] = {a_rError.x, a_rError.y, a_rError.z};
    // The velocity is updated first and the new one moves the coordinate. With h = 0.02, K = 10, a
    // difference of 1 and everything else 0, the velocity becomes 0.2 and the coordinate moves by
    // 0.004.
    for (int k = 0; k < 3; ++k)
    {
        *apV[k] +=
            a_fH * (afK[k] * SmoothDead(afDiff[k]) - afD[k] * *apV[k] + a_fGain * SmoothDead(afError[k]));
        *apQ[k] += a_fH * *apV[k];
    }
}
} // namespace

// Steps the velocity, then the value with the new velocity, and keeps the value between 0 and
// a_fUpper. Example: value 2, rest 0, stiffness 10, no damping and a step of 0.1 give velocity -2
// and value 1.8.
void CKSrvCamera::SpringStep(KCameraSpring& a_rSpring, float a_fStiffness, float a_fDamping, float a_fStep,
                             float a_fUpper)
{
    if (a_rSpring.m_fValue == a_rSpring.m_fRest && a_rSpring.m_fVelocity == 0.0f)
        return;
    const float fAcceleration =
        a_fStiffness * (a_rSpring.m_fRest - a_rSpring.m_fValue) - a_fDamping * a_rSpring.m_fVelocity;
    const float fVelocity = a_rSpring.m_fVelocity + fAcceleration * a_fStep;
    float fValue = a_rSpring.m_fValue + fVelocity * a_fStep;
    // The springs hold lengths, so an overshoot stops at 0 instead of changing sign. Callers keep
    // the direction themselves.
    if (fValue <= 0.0f)
        fValue = 0.0f;
    else if (fValue > a_fUpper)
        fValue = a_fUpper;
    if (fVelocity != 0.0f || fValue != a_rSpring.m_fRest)
    {
        a_rSpring.m_fVelocity = fVelocity;
        a_rSpring.m_fValue = fValue;
    }
    else
    {
        a_rSpring.m_fVelocity = 0.0f;
        a_rSpring.m_fValue = a_rSpring.m_fRest;
    }
}

// Falls back to the service's own slopes when there is no screen or both parts of its window are
// zero.
GfxVector2 CKSrvCamera::ViewWindow() const
{
    const GfxVector2 v = m_pScreen ? m_pScreen->GetViewWindow() : GfxVector2{0.0f, 0.0f};
    return v.x != 0.0f || v.y != 0.0f ? v : GfxVector2{m_fHalfWidthSlope, m_fHalfHeightSlope};
}

void CKSrvCamera::SmoothHeight(GfxVector3& a_rFollowed, float a_fDt)
{
    if (!HasFlag(FlagHeightRequested | FlagHeightActive) || !m_pFollowedNode)
        return;
    GfxVector3& rS = m_vSmoothedPoint;
    GfxVector3& rR = m_vHeightReference;
    const GfxVector3& n = m_vHeightAxis;
    // The offset is split along the height axis, and the part across it is applied at once, so
    // just the height lags. With axis (0, 1, 0), an offset of (1, 2, 3) moves both points by (1,
    // 0, 3) and leaves h = 2.
    const GfxVector3 d = KCamSub(a_rFollowed, rS);
    const float h = GfxDot3(n, d);
    const GfxVector3 vAcross = KCamMad(d, n, -h);
    rS = KCamAdd(rS, vAcross);
    rR = KCamAdd(rR, vAcross);
    // While a height is requested the reference ignores a rise of the followed point, which keeps
    // a jump from lifting the camera. It follows a drop below the smoothed point, or any move once
    // the request is over.
    if (h < -0.01f || !HasFlag(FlagHeightRequested))
        rR = a_rFollowed;
    const KCameraGameState& rGame = KGetCameraGameState();
    const bool bHero = rGame.m_pHeroNode && rGame.m_pHeroNode == m_pFollowedNode;
    // A landing place above the reference raises it, so the camera climbs with a hero who jumps
    // onto higher ground.
    if (bHero && rGame.m_vHeroLandingPoint.y > rR.y)
        rR = rGame.m_vHeroLandingPoint;
    const float e = GfxDot3(n, KCamSub(rR, rS));
    if (e < 0.0f)
    {
        // A hero with no airborne flag set who is more than 2 below gets a longer spring step,
        // growing with the gap: e = -3 gives k = 6.
        float k = 1.0f;
        if (bHero && e < -2.0f && !rGame.m_abHeroAirborne[0] && !rGame.m_abHeroAirborne[1] &&
            !rGame.m_abHeroAirborne[2] && !rGame.m_abHeroAirborne[3])
            k = -2.0f * e;
        // The spring holds the size of the gap and the sign is put back afterwards: e = -3 and a
        // new value of 2.5 lower the point by 0.5.
        m_oHeightSpring.m_fValue = -e;
        SpringStep(m_oHeightSpring, m_fVerticalStiffness, m_fVerticalDamping, k * a_fDt, 100000.0f);
        rS = KCamMad(rS, n, m_oHeightSpring.m_fValue + e);
    }
    else
    {
        m_oHeightSpring.m_fValue = e;
        SpringStep(m_oHeightSpring, m_fVerticalStiffness, m_fVerticalDamping, a_fDt, 100000.0f);
        rS = KCamMad(rS, n, e - m_oHeightSpring.m_fValue);
    }
    a_rFollowed = rS;
    // Once the request is over and the gap is within 0.01, the point snaps to the reference and
    // the smoothing switches itself off.
    if (!HasFlag(FlagHeightRequested) && m_oHeightSpring.m_fValue <= 0.01f)
    {
        m_uFlags &= ~FlagHeightActive;
        ResetHeightSpring();
        a_rFollowed = rR;
    }
}

// Pulls the shown target towards the wished one, with an extra gain for the part outside the
// framing box. The active camera must be set.
void CKSrvCamera::FrameTarget(const GfxVector3& a_rTarget, float a_fDt)
{
    const CKCamera& rCamera = *m_pActiveCamera;
    const int iSpring = rCamera.GetProfile(CKCamera::ProfileTargetSpring);
    const int iFraming = rCamera.GetProfile(CKCamera::ProfileTargetFraming);
    const GfxVector3& rD = m_avDamping[iSpring];
    const GfxVector3& rK = m_avStiffness[iSpring];
    const GfxVector3& rL = m_avFramingLower[iFraming];
    const GfxVector3& rU = m_avFramingUpper[iFraming];
    const float g = m_afFramingGain[iFraming];
    const GfxVector3& r = m_vViewRight;
    const GfxVector3& u = m_vViewUp;
    const GfxVector3& f = m_vViewForward;
    const GfxVector3& rP = m_oView.m_vEye;
    const GfxVector2 w = ViewWindow();
    const GfxVector3 c = SmoothCoordinates(KCamSub(a_rTarget, rP), r, u, f);
    // A locked axis changes the point the spring pulls to, while the box error below still uses
    // the unlocked target.
    GfxVector3 vLocked = a_rTarget;
    if (HasFlag(FlagLockX))
        vLocked.x = m_vLockedPoint.x;
    if (HasFlag(FlagLockZ))
        vLocked.z = m_vLockedPoint.z;
    const GfxVector3 cl = SmoothCoordinates(KCamSub(vLocked, rP), r, u, f);
    GfxVector3 q = SmoothCoordinates(KCamSub(m_oView.m_vTarget, rP), r, u, f);
    for (float fLeft = a_fDt; fLeft > 0.0f;)
    {
        const float h = fLeft < kfSmoothSubStep ? fLeft : kfSmoothSubStep;
        fLeft -= h;
        // The side limits grow with depth and so bound a region of the screen. At depth 10, an
        // upper limit of 0.5 and a window of 0.4 allow 2, so 2.5 is an error of 0.5.
        const GfxVector3 vError{SmoothBoxError(c.x, c.z * rL.x * w.x, c.z * rU.x * w.x),
                                SmoothBoxError(c.y, c.z * rL.y * w.y, c.z * rU.y * w.y),
                                SmoothBoxError(c.z, q.z + rL.z, q.z + rU.z)};
        SmoothFramingStep(m_vTargetFramingVelocity, q, rK, rD, g, KCamSub(cl, q), vError, h);
    }
    m_oView.m_vTarget = KCamAdd(KCamAdd(KCamMad(rP, r, q.x), KCamScale(u, q.y)), KCamScale(f, q.z));
}

// Runs the distance spring, the jitter check and the framing in that order, each using the result
// of the one before. rP refers to the shown eye itself, so m_oView.m_vEye must stay unwritten
// until the move has been measured.
void CKSrvCamera::RunEyeChain(const GfxVector3& a_rEye, float a_fDt)
{
    const CKCamera& rCamera = *m_pActiveCamera;
    const bool bKeepEye = rCamera.HasFlag(CKCamera::FlagKeepEye);
    const GfxVector3& rP = m_oView.m_vEye;
    GfxVector3 vEye = a_rEye;
    // The distance spring, while walls push the eye and for 200 steps after.
    if (!bKeepEye && (HasFlag(FlagWallMoved) || m_uDistanceFrames < 200))
    {
        GfxVector3 d = KCamSub(vEye, rP);
        const float fLength = KCamNormalize(d);
        m_oDistanceSpring.m_fValue = fLength;
        // During a ledge hold LedgeClamp steps this same spring at the end of the chain; a step
        // here as well would advance it twice.
        if (!HasFlag(FlagLedgeHold))
        {
            SpringStep(m_oDistanceSpring, m_fDistanceStiffness, m_fDistanceDamping, a_fDt, 1000.0f);
            vEye = KCamMad(rP, d, fLength - m_oDistanceSpring.m_fValue);
        }
        // A push sets the counter to 199. Without further pushes it runs down to 0, where the
        // spring is cleared and 200 closes this branch again.
        if (HasFlag(FlagWallMoved))
            m_uDistanceFrames = 199;
        else if (m_uDistanceFrames == 0)
        {
            m_oDistanceSpring.m_fValue = 0.0f;
            m_oDistanceSpring.m_fVelocity = 0.0f;
            m_uDistanceFrames = 200;
        }
        else
            --m_uDistanceFrames;
    }
    else
    {
        m_oDistanceSpring.m_fValue = 0.0f;
        m_oDistanceSpring.m_fVelocity = 0.0f;
        m_uDistanceFrames = 200;
    }
    // The profile: the camera's own, or the damped mode while the eye jitters.
    const int iSpring = rCamera.GetProfile(CKCamera::ProfileEyeSpring);
    const int iFraming = rCamera.GetProfile(CKCamera::ProfileEyeFraming);
    const GfxVector3& rL = m_avFramingLower[iFraming];
    const GfxVector3& rU = m_avFramingUpper[iFraming];
    const float g = m_afFramingGain[iFraming];
    GfxVector3 vD = m_avDamping[iSpring];
    GfxVector3 vK = m_avStiffness[iSpring];
    bool bDamped = false;
    bool bResetWindow = false;
    if (!bKeepEye && !HasFlag(FlagLedgeHold) && (m_uJitterFrames > 5 || HasFlag(FlagDampedEye)))
    {
        // Jitter shows as a long path with little net movement: a path of 1.0 and a net move of
        // 0.3 turn damping on, since 1.0 > 0.6.
        const float fNet = KCamLength(m_vEyeMotionSum);
        const float fPath = m_fEyePathLength;
        if (!HasFlag(FlagDampedEye))
        {
            bDamped = !(fPath <= 2.0f * fNet);
            bResetWindow = true;
        }
        else if (m_uJitterFrames < 6)
            bDamped = true;
        else
        {
            // Leaving the damped mode also takes a net move of more than a tenth of the box's
            // diagonal, so an eye that has merely stopped shaking stays damped. A diagonal of 2
            // needs more than 0.2.
            const GfxVector3 vBox = KCamSub(rU, rL);
            bDamped = !(fPath <= 2.0f * fNet && 0.01f * GfxDot3(vBox, vBox) < fNet * fNet);
            bResetWindow = true;
        }
    }
    if (bDamped)
    {
        vD = KCamScale(m_avDamping[0], 4.0f);
        vK = m_avStiffness[0];
    }
    SetDampedEye(bDamped);
    // Each verdict starts a new window, so old motion does not count towards the next one.
    if (bResetWindow)
    {
        m_vEyeMotionSum = {};
        m_uJitterFrames = 0;
        m_fEyePathLength = 0.0f;
    }
    // The eye framing in the view's box (not scaled by depth).
    const GfxVector3& r = m_vViewRight;
    const GfxVector3& u = m_vViewUp;
    const GfxVector3& f = m_vViewForward;
    const GfxVector2 w = ViewWindow();
    const GfxVector3 c = SmoothCoordinates(KCamSub(vEye, rP), r, u, f);
    // The coordinates are relative to the shown eye, so the start is zero and q ends as the
    // movement of this step.
    GfxVector3 q{};
    for (float fLeft = a_fDt; fLeft > 0.0f;)
    {
        const float h = fLeft < kfSmoothSubStep ? fLeft : kfSmoothSubStep;
        fLeft -= h;
        const GfxVector3 vError{SmoothBoxError(c.x, rL.x * w.x, rU.x * w.x),
                                SmoothBoxError(c.y, rL.y * w.y, rU.y * w.y), SmoothBoxError(c.z, rL.z, rU.z)};
        SmoothFramingStep(m_vEyeFramingVelocity, q, vK, vD, g, KCamSub(c, q), vError, h);
    }
    const GfxVector3 vNew = KCamAdd(KCamAdd(KCamMad(rP, r, q.x), KCamScale(u, q.y)), KCamScale(f, q.z));
    const GfxVector3 vMove = KCamSub(vNew, rP);
    // The sum cancels moves back and forth while the path adds them up: 1 out and 1 back give 0
    // and 2.
    m_vEyeMotionSum = KCamAdd(m_vEyeMotionSum, vMove);
    ++m_uJitterFrames;
    m_fEyePathLength += KCamLength(vMove);
    m_oView.m_vEye = vNew;
    // The clamp comes after the sums, so a correction at a ledge does not count as jitter.
    LedgeClamp(m_oView.m_vEye, m_oView.m_vTarget);
}
