/*
 * Moves a camera on an orbit round a target's pivot and smooths it towards where the orbit wants
 * it. Two states last between frames: the wished one (m_v3Desired with m_qOrbit), which input,
 * limits and automatic turns change directly, and the shown one (m_v3CurrentPosition with
 * m_qCurrentRotation), which follows it over time. Place sets both at once without smoothing;
 * ComputeCameraParams then advances them from the pivot's motion since m_v3LastPivot and writes
 * the result into the camera. Pitch is measured from the world up: 0 is straight above the pivot,
 * pi/2 level with it. Target links are made at registration and resolved after it, and the stick
 * is set up at game start.
 */
#include "Engine/Camera/Objects/oCCameraThirdPersonGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Camera/Objects/oCameraDebugDraw.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Physics/oPhysicLimits.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCCameraThirdPersonGo, oCCameraThirdPersonGo::ClassId, oCBasicCameraGo,
                            oEMetaRoute::Virtual)

    namespace
{
    constexpr float TpsPi = 3.14159265358979f;
    // Offsets this short (squared) have no direction.
    constexpr float TpsShortSquared = 3e-6f;
    const oCVec3 TpsUp(0.0f, 1.0f, 0.0f);

    // A non-finite or negative frame time counts as none.
    float TpsDelta(float a_fDelta)
    {
        return std::isfinite(a_fDelta) && a_fDelta > 0.0f ? a_fDelta : 0.0f;
    }

    // delta / time, at most 1 (so a long frame lands on the goal), 1 for a
    // time of 0 or below, 0 for anything not finite.
    float TpsFactor(float a_fDelta, float a_fTime)
    {
        if (!(a_fTime > 0.0f))
            return 1.0f;
        // A frame of 0.016 s with a time of 0.2 s gives 0.08 of the remaining way. As the share is
        // taken from what remains, the motion slows as it nears the goal.
        const float f = a_fDelta / a_fTime;
        return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
    }

    // Into [lo, hi] with the bounds taken in order, so limits stored the
    // wrong way round still give a value between them.
    float TpsClamp(float a_f, float a_fLo, float a_fHi)
    {
        const float fLo = std::min(a_fLo, a_fHi), fHi = std::max(a_fLo, a_fHi);
        // std::clamp passes a NaN through, so non-finite input is sent to the lower bound instead.
        return std::isfinite(a_f) ? std::clamp(a_f, fLo, fHi) : fLo;
    }

    // Brought into [-pi, pi) by a remainder (not by steps of 2 pi, which never
    // end on a huge value); a non-finite angle becomes 0.
    float TpsWrap(float a_fAngle)
    {
        if (!std::isfinite(a_fAngle))
            return 0.0f;
        // An angle of 4 becomes 7.1416, leaves 0.8584 after the remainder, and ends as -2.2832,
        // the same direction the short way round.
        float f = std::fmod(a_fAngle + TpsPi, 2.0f * TpsPi);
        // fmod keeps the sign of its first operand, so angles below -pi leave a negative remainder
        // that needs one more turn.
        if (f < 0.0f)
            f += 2.0f * TpsPi;
        f -= TpsPi;
        // Adding 2 pi to a tiny negative remainder can round up to a full turn, which would give
        // pi itself; it is folded to -pi to keep the range half open.
        return f >= TpsPi ? -TpsPi : f;
    }

    // atan2(x, z), +-pi/2 by the sign of x when z is almost 0.
    float TpsHeading(const oCVec3& a_v3)
    {
        // An offset straight up or down has x and z both 0 and so gets pi/2, a definite heading
        // though it has none of its own.
        if (std::fabs(a_v3.m_fZ) < 1e-6f)
            return a_v3.m_fX >= 0.0f ? TpsPi * 0.5f : -TpsPi * 0.5f;
        return TpsWrap(std::atan2(a_v3.m_fX, a_v3.m_fZ));
    }

    // Zero counts as positive, so the result is never 0; callers that need no motion at 0 test for
    // it themselves.
    float TpsSign(float a_f)
    {
        return a_f >= 0.0f ? 1.0f : -1.0f;
    }

    oCQuaternion TpsAngleAxis(float a_fAngle, const oCVec3& a_v3Axis)
    {
        oCQuaternion q;
        q.SetFromAngleAxis(a_fAngle, a_v3Axis);
        return q;
    }

    oCQuaternion TpsLook(const oCVec3& a_v3Direction)
    {
        oCQuaternion q;
        q.SetFromDirectionAndUp(a_v3Direction, TpsUp);
        return q;
    }

    oCQuaternion TpsSlerp(const oCQuaternion& a_qFrom, const oCQuaternion& a_qTo, float a_fT)
    {
        oCQuaternion q;
        q.Slerp(a_qFrom, a_qTo, a_fT);
        return q;
    }

    // a towards b by k, turning about their common normal and blending the
    // lengths, so the camera swings round its pivot instead of cutting across.
    oCVec3 TpsSwing(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fK)
    {
        // Used as the up of both rotations, the normal makes them differ by a turn in the plane of
        // a and b, so the slerp does not leave that plane.
        const oCVec3 v3Normal = oCVec3::Cross(a_v3A, a_v3B);
        oCQuaternion qA, qB;
        qA.SetFromDirectionAndUp(a_v3A, v3Normal);
        qB.SetFromDirectionAndUp(a_v3B, v3Normal);
        const oCQuaternion q = TpsSlerp(qA, qB, a_fK);
        // Direction and length are blended apart: lengths 2 and 4 with k at 0.25 give 2.5,
        // whatever the angle between the two.
        return q.GetAxisZ() * (a_v3A.Length() * (1.0f - a_fK) + a_v3B.Length() * a_fK);
    }

    struct oSTpsRayHit
    {
        // Starts beyond the end of the ray (fraction 1), so a value still above 1 after the test
        // means that nothing was hit.
        float m_fFraction = 2.0f;
    };

    // Called back by the ray test with a_pHit pointing at the caller's oSTpsRayHit. It keeps the
    // smallest finite fraction, so the order in which hits are reported does not matter.
    void TpsKeepClosest(oIPhysicObject*, const oCVec3&, float a_fFraction, void* a_pHit)
    {
        auto* pHit = static_cast<oSTpsRayHit*>(a_pHit);
        if (std::isfinite(a_fFraction) && a_fFraction < pHit->m_fFraction)
            pHit->m_fFraction = a_fFraction;
    }

    bool TpsFinite(const oCVec3& a_v3)
    {
        return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
    }
    bool TpsFinite(const oCQuaternion& a_q)
    {
        return std::isfinite(a_q.m_fX) && std::isfinite(a_q.m_fY) && std::isfinite(a_q.m_fZ) &&
               std::isfinite(a_q.m_fW);
    }
} // namespace

void oCCameraThirdPersonGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera TPS"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCCameraThirdPersonGo::oCCameraThirdPersonGo()
    : m_pTarget(static_cast<oIGoPtrOwner*>(this)), m_pLookAtTarget(static_cast<oIGoPtrOwner*>(this))
{
    m_oDistanceCurve.ResetToOne();
    m_oStickCurve.Reset();
    // Only the stick turns the camera: no keys.
    std::fill(std::begin(m_oStick.m_auKeys), std::end(m_oStick.m_auKeys), 0u);
}

// The angle between the offset and the world up, from 0 to pi. An offset too short or not finite
// counts as level, pi/2.
float oCCameraThirdPersonGo::PitchOf(const oCVec3& a_v3Offset)
{
    const float fSquared = a_v3Offset.SquaredLength();
    // Written as a negated comparison so that a NaN length, for which every comparison is false,
    // also takes this branch.
    if (!(fSquared > TpsShortSquared) || !std::isfinite(fSquared))
        return TpsPi * 0.5f;
    // Rounding can put the cosine just outside [-1, 1].
    return std::acos(std::clamp(a_v3Offset.m_fY / std::sqrt(fSquared), -1.0f, 1.0f));
}

// --- Stored form ----------------------------------------------------------------------------------

bool oCCameraThirdPersonGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // True when a field first stored in minor version a_uFirst is present. Writing stores the
    // newest form; a file of minor 3 has the field of view and the curves but not the dead angle,
    // which keeps its present value.
    auto From = [&](std::uint32_t a_uFirst) { return bWriting || uMinor >= a_uFirst; };
    if (!oCBasicCameraGo::Serialize(a_rSerializer))
        return false;
    // Taken after the base has been read, so a failed read below restores these settings and the
    // two pointers, not what the base has read.
    const oSThirdPersonCameraSettings oBefore = *this;
    const oCTGoPtrImpl<oCPosRotGo> oTargetBefore(m_pTarget), oLookAtBefore(m_pLookAtTarget);
    oSThirdPersonCameraSettings& r = *this;
    auto Float = [&](float& a_rf) { return a_rSerializer.SerializeFloat(&a_rf, nullptr); };
    auto Bool = [&](bool& a_rb) { return a_rSerializer.SerializeBool(&a_rb, nullptr); };
    // Steps over a 32-bit word that minor versions up to 2 hold at two places. It must be read
    // there to keep the following fields aligned; newer files and writing skip it.
    auto Dropped = [&]()
    {
        std::int32_t iWord = 0;
        return bWriting || uMinor > 2 || a_rSerializer.SerializeInt32(&iWord, nullptr);
    };
    // The order of this chain is the stored format, and it stops at the first failure. A new field
    // belongs at the end behind its own From, with VersionMinor raised; anywhere else it would
    // shift the fields of existing files.
    const bool bRead =
        m_pTarget.Serialize(a_rSerializer) && Bool(r.m_bUseLookAtTarget) &&
        m_pLookAtTarget.Serialize(a_rSerializer) && oSerializeVec3(a_rSerializer, r.m_v3PivotOffset) &&
        oSerializeVec3(a_rSerializer, r.m_v3LookAtOffset) && Float(r.m_fMinDistance) &&
        Float(r.m_fMaxDistance) && Float(r.m_fRotationSmoothTime) && Float(r.m_fPositionSmoothTime) &&
        Float(r.m_fYawSpeed) && Float(r.m_fPitchSpeed) && Bool(r.m_bPadControl) && Float(r.m_fMinPitch) &&
        Float(r.m_fMaxPitch) && Dropped() && Float(r.m_fHorizontalFollow) &&
        Bool(r.m_bSeparateVerticalFollow) && Dropped() && Float(r.m_fVerticalFollow) &&
        Bool(r.m_bAutoAlign) && Bool(r.m_bAutoPitch) && Float(r.m_fAutoPitchAngle) &&
        Float(r.m_fAutoAlignTime) && Bool(r.m_bAutoAlignAfterIdle) && Float(r.m_fAutoAlignIdleDelay) &&
        Bool(r.m_bAutoAlignWhileMoving) && Bool(r.m_bCollision) && Float(r.m_fCollisionSmoothTime) &&
        r.m_oCollisionFilter.Serialize(a_rSerializer) && (!From(1) || Float(r.m_fFieldOfView)) &&
        (!From(2) ||
         (r.m_oStickCurve.Serialize(a_rSerializer) && r.m_oDistanceCurve.Serialize(a_rSerializer))) &&
        (!From(4) || Float(r.m_fAutoPitchDeadAngle)) &&
        (!From(5) || (Float(r.m_fAutoPitchTime) && Bool(r.m_bAutoPitchAfterIdle) &&
                      Float(r.m_fAutoPitchIdleDelay) && Bool(r.m_bAutoPitchWhileMoving)));
    // Writing changes no member, so the restore below serves a failed read alone.
    if (bRead || bWriting)
        return bRead;
    r = oBefore;
    m_pTarget = oTargetBefore;
    m_pLookAtTarget = oLookAtBefore;
    return false;
}

// --- Life cycle -----------------------------------------------------------------------------------

void oCCameraThirdPersonGo::GameRegister()
{
    oCBasicCameraGo::GameRegister();
    m_pTarget.Link(oEGoPtrLinkReason::Link);
    m_pLookAtTarget.Link(oEGoPtrLinkReason::Link);
}

void oCCameraThirdPersonGo::OnPostGameRegister()
{
    oCBasicCameraGo::OnPostGameRegister();
    m_pTarget.Resolve();
    m_pLookAtTarget.Resolve();
}

void oCCameraThirdPersonGo::GameStart()
{
    oCBasicCameraGo::GameStart();
    m_fIdleTime = 0.0f;
    m_bAligning = m_bPitching = false;
    if (m_bPadControl)
    {
        // m_bPadControl takes effect here: the camera step tests m_bStickReady, so changing the
        // setting later does not connect or release the stick until the next start.
        m_oStick.SetSource(false, true, oSVirtualStickKeys::SourceFirstPad);
        m_bStickReady = true;
    }
}

void oCCameraThirdPersonGo::GameStop()
{
    ResetCurrent();
    m_bStickReady = false;
    oCBasicCameraGo::GameStop();
}

void oCCameraThirdPersonGo::GameUnregister()
{
    oCBasicCameraGo::GameUnregister();
    m_pTarget.Unlink();
    m_pLookAtTarget.Unlink();
}

// --- The orbit ------------------------------------------------------------------------------------

oCVec3 oCCameraThirdPersonGo::PivotOf(const oCPosRotGo& a_rTarget) const
{
    // The pivot offset is in the target's own axes, so a target that turns on the spot can still
    // move its pivot, which the camera step then sees as motion.
    return a_rTarget.GetWorldPosition() + a_rTarget.GetWorldRotation().Rotate(m_v3PivotOffset);
}

// The default offset from the pivot: the up vector at the middle distance, tipped by the middle
// pitch. Limits of 2 and 6 give a length of 4, and pitch limits of 1.0 and 2.0 give 1.5 radians
// from the up.
oCVec3 oCCameraThirdPersonGo::PlacementOffset(const oCPosRotGo& a_rTarget) const
{
    const oCVec3 v3Forward = a_rTarget.GetWorldRotation().GetAxisZ();
    oCVec3 v3Axis = oCVec3::Cross(TpsUp, v3Forward);
    const float fAxis = v3Axis.SquaredLength();
    // A target facing straight up or down leaves no axis square to both vectors; the world X axis
    // then stands in and avoids a division by 0.
    v3Axis = fAxis > 1e-12f && std::isfinite(fAxis) ? v3Axis * (1.0f / std::sqrt(fAxis))
                                                    : oCVec3(1.0f, 0.0f, 0.0f);
    const oCVec3 v3Up(0.0f, (m_fMinDistance + m_fMaxDistance) * 0.5f, 0.0f);
    return TpsAngleAxis((m_fMinPitch + m_fMaxPitch) * 0.5f, v3Axis).Rotate(v3Up);
}

// The offset is added to the looked-at object's position, not to the pivot. Without a usable
// look-at target it falls back to the followed target.
oCVec3 oCCameraThirdPersonGo::LookPoint(const oCPosRotGo& a_rTarget, const oCVec3& a_v3From,
                                        const oCVec3& a_v3Pivot) const
{
    const oCPosRotGo* pLookAt = m_bUseLookAtTarget ? m_pLookAtTarget.Get() : nullptr;
    const oCVec3 v3Looked = pLookAt != nullptr ? pLookAt->GetWorldPosition() : a_rTarget.GetWorldPosition();
    oCVec3 v3Flat = a_v3Pivot - a_v3From;
    // Flattening the view direction makes the look offset turn with the camera's heading but not
    // tilt with its pitch, so its height stays m_fY.
    v3Flat.m_fY = 0.0f;
    return v3Looked + TpsLook(v3Flat).Rotate(m_v3LookAtOffset);
}

// Turns the offset and the orbit rotation by the same world rotation, so position and view stay
// matched. Turning about the up leaves the pitch unchanged; a positive angle raises the heading
// that TpsHeading returns.
void oCCameraThirdPersonGo::YawTurn(oCVec3& a_rv3Offset, float a_fAngle)
{
    if (!std::isfinite(a_fAngle))
        return;
    const oCQuaternion qTurn = TpsAngleAxis(a_fAngle, TpsUp);
    a_rv3Offset = qTurn.Rotate(a_rv3Offset);
    m_qOrbit = qTurn * m_qOrbit;
}

// A positive angle raises the pitch of PitchOf, lowering the camera. The turn is not limited here:
// callers pass the difference to a pitch they have already clamped.
void oCCameraThirdPersonGo::PitchTurn(oCVec3& a_rv3Offset, float a_fAngle)
{
    if (!std::isfinite(a_fAngle))
        return;
    // Square to the up and the offset, so the offset tips away from the up.
    oCVec3 v3Axis = oCVec3::Cross(TpsUp, a_rv3Offset);
    const float fAxis = v3Axis.SquaredLength();
    const bool bShort = !(a_rv3Offset.SquaredLength() > TpsShortSquared);
    // An offset that is too short, or that lies along the up, gives no usable axis, so the orbit's
    // own side axis is taken.
    if (bShort || !(fAxis > 1e-12f))
        v3Axis = m_qOrbit.GetAxisX();
    else
        v3Axis = v3Axis * (1.0f / std::sqrt(fAxis));
    const oCQuaternion qTurn = TpsAngleAxis(a_fAngle, v3Axis);
    // Turning an offset without direction would mean nothing, but the orbit rotation is still
    // turned so that the view takes the change.
    if (!bShort)
        a_rv3Offset = qTurn.Rotate(a_rv3Offset);
    m_qOrbit = qTurn * m_qOrbit;
}

void oCCameraThirdPersonGo::Place()
{
    const oCPosRotGo* pTarget = Target();
    if (pTarget == nullptr)
        return;
    const oCVec3 v3Pivot = PivotOf(*pTarget);
    // Records the pivot so that the next camera step does not take the distance from an older
    // pivot as target motion.
    m_v3LastPivot = v3Pivot;
    m_v3Desired = v3Pivot + PlacementOffset(*pTarget);
    const oCVec3 v3Look = LookPoint(*pTarget, m_v3CurrentPosition, v3Pivot);
    const oCQuaternion q = TpsLook(v3Look - m_v3Desired);
    m_qOrbit = q;
    m_qCurrentRotation = q;
    m_v3CurrentPosition = m_v3Desired;
}

// Snaps the camera to its placement whichever way the flag goes, so a new activation does not
// glide in from where the camera last stood.
void oCCameraThirdPersonGo::SetCameraActive(bool)
{
    Place();
}

// The steps depend on their order: follow, limits and distance make the offset, then stick and
// automatic turns change it, then collision shortens the goal, and smoothing comes last. Without a
// target the camera record is left untouched.
void oCCameraThirdPersonGo::ComputeCameraParams(oCCamera& a_rCamera)
{
    // 1, 2.
    const oCPosRotGo* pTarget = Target();
    if (pTarget == nullptr)
        return;
    // A target frame that is not finite or stands beyond the world's bound is
    // not taken, nor is a frame whose computation leaves the float range: the
    // camera keeps the last frame it made and goes on from it once the target
    // is usable again, so one bad frame cannot poison the smoothed state.
    const auto WriteRecord = [&]() {
        // The record holds a point one unit ahead and the world up, so any roll in the smoothed
        // rotation does not reach it.
        a_rCamera.SetPosition(m_v3CurrentPosition);
        a_rCamera.SetUp(TpsUp);
        a_rCamera.SetTarget(m_v3CurrentPosition + m_qCurrentRotation.GetAxisZ());
    };
    const oCVec3 v3TargetAt = PivotOf(*pTarget);
    // Leaving here does not touch m_v3LastPivot, so the first usable frame takes the whole motion
    // across the gap as one step.
    if (!oIsPhysicPosition(v3TargetAt.m_fX, v3TargetAt.m_fY, v3TargetAt.m_fZ) ||
        !TpsFinite(pTarget->GetWorldRotation()))
    {
        WriteRecord();
        return;
    }
    // Kept for the restore at the end. m_v3LastPivot needs no copy because it is written after the
    // final check has passed.
    const oCVec3 v3KeptDesired = m_v3Desired, v3KeptPosition = m_v3CurrentPosition;
    const oCQuaternion qKeptOrbit = m_qOrbit, qKeptRotation = m_qCurrentRotation;
    const oCGameScene* pScene = GetScene();
    // Stick, idle time and automatic turns run on unscaled time, smoothing on game time. With game
    // time stopped, the wished orbit can still turn while smoothing with a time above 0 stands
    // still.
    const float fEngineDelta = pScene != nullptr ? TpsDelta(pScene->GetUnscaledTime().m_fDelta) : 0.0f;
    const float fSceneDelta = pScene != nullptr ? TpsDelta(pScene->GetGameTime().m_fDelta) : 0.0f;
    a_rCamera.SetFieldOfView(m_fFieldOfView);
    a_rCamera.m_bOrthographic = false;
    // 3, 4. The pivot, and the share of its motion the camera takes over.
    const oCVec3 v3Pivot = PivotOf(*pTarget);
    // A follow of 1 carries the camera along with the pivot; 0 leaves it standing while the pivot
    // moves. At 0.25 a pivot step of 2 moves the wished position by 0.5, and the other 1.5 changes
    // the offset, whose length is set again below.
    const float fVertical = m_bSeparateVerticalFollow ? m_fVerticalFollow : m_fHorizontalFollow;
    m_v3Desired.m_fX += (v3Pivot.m_fX - m_v3LastPivot.m_fX) * m_fHorizontalFollow;
    m_v3Desired.m_fZ += (v3Pivot.m_fZ - m_v3LastPivot.m_fZ) * m_fHorizontalFollow;
    m_v3Desired.m_fY += (v3Pivot.m_fY - m_v3LastPivot.m_fY) * fVertical;
    // 5. The pitch within its limits. An offset with no direction (or none
    // that is finite) is rebuilt as the placement makes it.
    oCVec3 v3Offset = m_v3Desired - v3Pivot;
    const float fOffsetSquared = v3Offset.SquaredLength();
    if (!(fOffsetSquared > TpsShortSquared) || !std::isfinite(fOffsetSquared))
        v3Offset = PlacementOffset(*pTarget);
    const float fPitch = PitchOf(v3Offset);
    const float fPitchClamped = TpsClamp(fPitch, m_fMinPitch, m_fMaxPitch);
    if (fPitchClamped != fPitch)
        PitchTurn(v3Offset, fPitchClamped - fPitch);
    // 6. The distance on its curve.
    float fDistance = m_fMinDistance;
    if (m_fMaxDistance != m_fMinDistance)
    {
        const float fRange = m_fMaxPitch - m_fMinPitch;
        // The curve runs from 0 at the minimum pitch to 1 at the maximum. Limits 0.5 and 1.5 with
        // pitch 1.0 give 0.5; if the curve answers 0.5 there, distances 2 and 6 give 4. The pitch
        // is the one before the stick, so a stick move reaches the distance one frame later.
        float s = fRange != 0.0f ? (fPitchClamped - m_fMinPitch) / fRange : 0.0f;
        s = std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : 0.0f;
        fDistance = m_fMinDistance + (m_fMaxDistance - m_fMinDistance) * m_oDistanceCurve.Evaluate(s).m_fY;
    }
    const float fLength = v3Offset.Length();
    // A placement of almost no length can still arrive here; it is scaled directly, since dividing
    // by its length could give an infinite factor.
    if (fLength != fDistance)
        v3Offset = !(v3Offset.SquaredLength() > TpsShortSquared) ? v3Offset * fDistance
                                                                 : v3Offset * (fDistance / fLength);
    // 7, 8. The stick.
    float fStickX = 0.0f, fStickY = 0.0f;
    if (m_bStickReady)
        m_oStick.GetValue(fStickX, fStickY);
    if (!std::isfinite(fStickX) || !std::isfinite(fStickY))
        fStickX = fStickY = 0.0f;
    // The curve sees the stick's magnitude and the sign is put back, so both directions respond
    // alike: -0.5 with a curve value of 0.25 gives -0.25. An exact 0 skips the curve, so a curve
    // that starts above 0 causes no drift.
    const float fYawInput =
        fStickX == 0.0f ? 0.0f : TpsSign(fStickX) * m_oStickCurve.Evaluate(std::fabs(fStickX)).m_fY;
    const float fPitchInput =
        fStickY == 0.0f ? 0.0f : TpsSign(fStickY) * m_oStickCurve.Evaluate(std::fabs(fStickY)).m_fY;
    if (m_bStickReady && (fYawInput != 0.0f || fPitchInput != 0.0f))
    {
        YawTurn(v3Offset, m_fYawSpeed * fYawInput * fEngineDelta);
        // Stick up lowers the pitch value and so raises the camera. The new pitch is clamped
        // before the turn: from 0.6, speed 2, input 1 and 0.1 s ask for 0.4, a minimum of 0.5
        // stops it, and the turn is -0.1.
        const float fNewPitch =
            TpsClamp(fPitchClamped - m_fPitchSpeed * fPitchInput * fEngineDelta, m_fMinPitch, m_fMaxPitch);
        PitchTurn(v3Offset, fNewPitch - fPitchClamped);
        m_fIdleTime = 0.0f;
    }
    else
        m_fIdleTime += fEngineDelta;
    // An exact comparison with the pivot of the last completed frame, so the slightest motion
    // counts.
    const bool bMoved = v3Pivot.m_fX != m_v3LastPivot.m_fX || v3Pivot.m_fY != m_v3LastPivot.m_fY ||
                        v3Pivot.m_fZ != m_v3LastPivot.m_fZ;
    // 9. Swinging behind the target.
    if (m_bAutoAlign && (!m_bAutoAlignAfterIdle || m_fIdleTime > m_fAutoAlignIdleDelay) &&
        (!m_bAutoAlignWhileMoving || m_bAligning || bMoved))
    {
        const oCVec3 v3Behind = pTarget->GetWorldRotation().GetAxisZ() * -1.0f;
        // Wrapping picks the shorter way: headings 3.0 and -3.0 differ by 6.0, which becomes a
        // turn of about -0.283.
        const float fTurn = TpsWrap(TpsHeading(v3Behind) - TpsHeading(v3Offset));
        const float fStep = TpsFactor(fEngineDelta, m_fAutoAlignTime) * fTurn;
        YawTurn(v3Offset, fStep);
        // Lets an alignment begun while the target moved go on after it stops, until the step has
        // become negligible.
        m_bAligning = std::fabs(fStep) > 1e-7f;
    }
    else
        m_bAligning = false;
    // 10. Back to the preferred pitch.
    if (m_bAutoPitch && (!m_bAutoPitchAfterIdle || m_fIdleTime > m_fAutoPitchIdleDelay) &&
        (!m_bAutoPitchWhileMoving || m_bPitching || bMoved))
    {
        const float fError = PitchOf(v3Offset) - TpsClamp(m_fAutoPitchAngle, m_fMinPitch, m_fMaxPitch);
        // Inside the dead angle the pitch is left alone, which also ends a running correction.
        if (std::fabs(fError) > m_fAutoPitchDeadAngle)
        {
            // The step is measured from the edge of the dead angle, so the correction starts
            // without a jump: an error of 0.5 with a dead angle of 0.1 and a factor of 0.25 gives
            // 0.1.
            const float fStep = (fError - m_fAutoPitchDeadAngle * TpsSign(fError)) *
                                TpsFactor(fEngineDelta, m_fAutoPitchTime);
            PitchTurn(v3Offset, -fStep);
            // Once set, the flag outlasts steps that become tiny, unlike m_bAligning; reaching the
            // dead angle or failing the conditions above clears it.
            m_bPitching = m_bPitching || std::fabs(fStep) > 1e-7f;
        }
        else
            m_bPitching = false;
    }
    else
        m_bPitching = false;
    // 11.
    m_v3Desired = v3Pivot + v3Offset;
    // 12. In front of obstacles.
    bool bHit = false;
    oCVec3 v3Goal = m_v3Desired;
    float k = TpsFactor(fSceneDelta, m_fPositionSmoothTime);
    oIPhysicWorld* pWorld = pScene != nullptr ? pScene->m_pPhysicWorld : nullptr;
    if (m_bCollision && pWorld != nullptr)
    {
        oSTpsRayHit oHit;
        // Cast outwards from the pivot, so the smallest fraction belongs to the obstacle nearest
        // the target.
        pWorld->RayTest(m_oCollisionFilter, v3Pivot, m_v3Desired, &TpsKeepClosest, &oHit, false);
        if (oHit.m_fFraction <= 1.0f)
        {
            bHit = true;
            // Only the goal is shortened: 4 units at fraction 0.75 give 3. m_v3Desired keeps its
            // full distance, so the camera moves out again once the way is clear.
            v3Goal = v3Pivot + (m_v3Desired - v3Pivot) * std::max(oHit.m_fFraction, 0.0f);
            k = TpsFactor(fSceneDelta, m_fCollisionSmoothTime);
        }
    }
    // 13, 14. Towards the goal.
    m_qCurrentRotation = TpsSlerp(m_qCurrentRotation, m_qOrbit, k);
    // Blocked, the camera goes straight to the goal, as a swing could carry it sideways round the
    // pivot. The factor k, here the collision one, also governs the rotation blend above.
    if (bHit)
        m_v3CurrentPosition = m_v3CurrentPosition * (1.0f - k) + v3Goal * k;
    else
    {
        // The centre of the swing is on the vertical line through the pivot, halfway between the
        // two heights: 2 and 4 give 3. The camera thus circles the target rather than passing
        // through it.
        const oCVec3 v3Middle(v3Pivot.m_fX, (m_v3CurrentPosition.m_fY + v3Goal.m_fY) * 0.5f, v3Pivot.m_fZ);
        m_v3CurrentPosition = v3Middle + TpsSwing(m_v3CurrentPosition - v3Middle, v3Goal - v3Middle, k);
    }
    // 15. The look.
    const oCVec3 v3Look = LookPoint(*pTarget, m_v3CurrentPosition, v3Pivot);
    const oCQuaternion qLook = TpsLook(v3Look - m_v3CurrentPosition);
    const oCQuaternion qNew =
        TpsSlerp(m_qCurrentRotation, qLook, TpsFactor(fSceneDelta, m_fRotationSmoothTime));
    // Applies to the orbit the same local turn that the look gave the shown rotation. If both were
    // equal, both end at qNew; without this, the next frame's blend towards the orbit would undo
    // the look.
    m_qOrbit = m_qOrbit * (m_qCurrentRotation.Conjugate() * qNew);
    m_qCurrentRotation = qNew;
    // The point ahead is tested too, since the sum of two finite vectors can still overflow.
    if (!TpsFinite(m_v3CurrentPosition) || !TpsFinite(m_qCurrentRotation) || !TpsFinite(m_qOrbit) ||
        !TpsFinite(m_v3Desired) || !TpsFinite(m_v3CurrentPosition + m_qCurrentRotation.GetAxisZ()))
    {
        // Restores the four smoothed values together, as mixing old and new ones would break the
        // match between offset and rotation.
        m_v3Desired = v3KeptDesired;
        m_v3CurrentPosition = v3KeptPosition;
        m_qOrbit = qKeptOrbit;
        m_qCurrentRotation = qKeptRotation;
        WriteRecord();
        return;
    }
    // 16. The record.
    WriteRecord();
    // 17.
    m_v3LastPivot = PivotOf(*pTarget);
}

void oCCameraThirdPersonGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCBasicCameraGo::DebugDraw(a_rDrawer, a_rOptions);
    const oCPosRotGo* pTarget = Target();
    if (pTarget == nullptr)
        return;
    const oCVec3 v3Pivot = PivotOf(*pTarget);
    const oCVec3 v3Look = LookPoint(*pTarget, m_v3CurrentPosition, v3Pivot);
    const oCVec3 v3Forward = m_qCurrentRotation.GetAxisZ();
    // Finite stored values may still overflow once added up.
    const oCVec3 v3MinEnd = m_v3CurrentPosition + v3Forward * m_fMinDistance;
    const oCVec3 v3Ahead = m_v3CurrentPosition + v3Forward;
    const oCVec3 av3[] = {m_v3Desired, m_v3CurrentPosition, v3Pivot, v3Look, v3Forward, v3MinEnd, v3Ahead};
    // The check comes before the first drawing of this class, so a bad value leaves out the whole
    // set instead of part of it.
    for (const oCVec3& r : av3)
        if (!oCameraDrawFinite(r))
            return;
    a_rDrawer.DrawSphere(m_v3Desired, 0.1f, oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    a_rDrawer.DrawLine(v3Look, m_v3CurrentPosition, oCColor(0.5f, 1.0f, 0.5f, 1.0f), 1.0f);
    a_rDrawer.DrawLine(m_v3CurrentPosition, v3MinEnd, oCColor(0.5f, 0.5f, 1.0f, 1.0f), 1.0f);
    a_rDrawer.DrawSphere(v3Pivot, 0.15f, oCColor(0.0f, 0.0f, 0.5f, 1.0f));
    const oCColor cTeal(0.0f, 0.6f, 0.6f, 1.0f);
    a_rDrawer.DrawSphere(v3Look, 0.1f, cTeal);
    const oCVec3 v3Looked = m_bUseLookAtTarget && m_pLookAtTarget.Get() != nullptr
                                ? m_pLookAtTarget.Get()->GetWorldPosition()
                                : pTarget->GetWorldPosition();
    // The look offset turns about the vertical alone, so the look point lies on this circle for
    // any camera heading. An offset of (3, 1, 4) gives a radius of 5, one unit above the looked-at
    // object.
    const float fRadius = std::sqrt(m_v3LookAtOffset.m_fX * m_v3LookAtOffset.m_fX +
                                    m_v3LookAtOffset.m_fZ * m_v3LookAtOffset.m_fZ);
    const oCVec3 v3Centre = v3Looked + oCVec3(0.0f, m_v3LookAtOffset.m_fY, 0.0f);
    if (std::isfinite(fRadius) && oCameraDrawFinite(v3Centre))
        a_rDrawer.DrawCircleAbout(v3Centre, fRadius, TpsUp, cTeal);
    a_rDrawer.DrawSphere(v3Ahead, 0.01f, oCColor(0.0f, 1.0f, 1.0f, 1.0f));
}
