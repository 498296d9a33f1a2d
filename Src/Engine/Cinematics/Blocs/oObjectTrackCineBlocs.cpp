/*
 * Moves a game object during a cinematic in two ways: by sampling a key track, or by blending
 * between the placements of two markers. In both, Start links the target and captures the
 * placements the run is based on, and Update works out the new placement from the bloc's local
 * time. It is written through the target's setters, each followed by a call to its listeners,
 * under a life guard because either may destroy the target. When reading, Serialize checks numbers
 * in locals before it assigns them. The gizmos look their objects up on the spot, so they can be
 * drawn without a Start.
 */
#include "Engine/Cinematics/Blocs/oObjectTrackCineBlocs.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Cinematics/Blocs/oICineBlocEditListener.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCObjectTrackAnimCineBloc, oCObjectTrackAnimCineBloc::ClassId, oICineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocDummyAnim, oCCineBlocDummyAnim::ClassId, oICineBloc, oEMetaRoute::Virtual)

namespace
{
// Lets the object move's Serialize refuse a stored vector with a NaN or infinite component before
// it reaches a member.
bool ObjectMoveFinite(const oCVec3& a_rv3)
{
    return std::isfinite(a_rv3.m_fX) && std::isfinite(a_rv3.m_fY) && std::isfinite(a_rv3.m_fZ);
}

// Stored as x, y, z without names. The chain stops at the first component that fails, so the
// caller has to drop the vector on false.
bool ObjectMoveSerializeVec3(oISerializer& a_rSerializer, oCVec3& a_rv3)
{
    return a_rSerializer.SerializeFloat(&a_rv3.m_fX, nullptr) && a_rSerializer.SerializeFloat(&a_rv3.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rv3.m_fZ, nullptr);
}

// Works on a copy, and gives the fallback when Normalize reports that there is no direction to
// keep, as for a zero vector. Place relies on this to get usable axes.
oCVec3 ObjectTrackUnitOr(const oCVec3& a_rv3, const oCVec3& a_rv3Fallback)
{
    oCVec3 v3 = a_rv3;
    return v3.Normalize() ? v3 : a_rv3Fallback;
}

// A time of a track of that period: negative times brought up by whole
// periods (a remainder, so any time costs the same), none without a period.
float ObjectTrackWrapForward(float a_fTime, float a_fPeriod)
{
    // Written as a negated comparison so that a NaN period also lands here. Without a usable
    // period a finite time of 0 or more passes unchanged, while a negative or non-finite one
    // becomes 0.
    if (!(a_fPeriod > 0.0f) || !std::isfinite(a_fTime) || !std::isfinite(a_fPeriod))
        return a_fTime < 0.0f || !std::isfinite(a_fTime) ? 0.0f : a_fTime;
    // Only negative times are wrapped here; a time past the period goes to the track's Sample as
    // it is.
    if (a_fTime >= 0.0f)
        return a_fTime;
    // fmod keeps the sign of the time, so one period is added to bring it up: -2.5 with a period
    // of 2 leaves -0.5 and gives 1.5.
    const float t = std::fmod(a_fTime, a_fPeriod) + a_fPeriod;
    // An exact multiple lands on the period itself (-4 with a period of 2 gives 2) and is turned
    // into 0, as is a tiny negative time that rounds up to the period.
    return t < a_fPeriod ? t : 0.0f;
}
} // namespace

// --- object track -------------------------------------------------------------

void oCObjectTrackAnimCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Object track animation"));
    a_pClass->SetVersion(1, VersionMinor);
}

// The start placement begins as identity, so until a Start finds the target, relative keys are
// placed as if they were in world space.
oCObjectTrackAnimCineBloc::oCObjectTrackAnimCineBloc() : m_pTarget(this)
{
    m_m4StartPlacement.SetIdentity();
}

// The target pointer is built for this bloc and takes over only the other's path, not its link;
// Register or Start links the copy. The captured start placement and the edit time are copied.
oCObjectTrackAnimCineBloc::oCObjectTrackAnimCineBloc(const oCObjectTrackAnimCineBloc& a_rOther)
    : oICineBloc(a_rOther), m_pTarget(this), m_rAnimation(a_rOther.m_rAnimation),
      m_bRelativePosition(a_rOther.m_bRelativePosition), m_bRelativeRotation(a_rOther.m_bRelativeRotation),
      m_fSpeed(a_rOther.m_fSpeed), m_oTrack(a_rOther.m_oTrack), m_m4StartPlacement(a_rOther.m_m4StartPlacement),
      m_fEditTime(a_rOther.m_fEditTime)
{
    m_pTarget.SetPath(oSStringRef(a_rOther.m_pTarget.GetPath()));
}

bool oCObjectTrackAnimCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oICineBloc::Serialize(s))
        return false;
    // Writing uses the current layout; reading follows the minor version stored for this class.
    const std::uint32_t v = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!m_rAnimation.Serialize(s) || !m_pTarget.Serialize(s))
        return false;
    bool abRelative[2] = {m_bRelativePosition, m_bRelativeRotation};
    // Versions 1.0 and 1.1 hold one bool for both flags: a stored true makes position and rotation
    // relative. Reading two bools there would shift everything after them.
    if (!bWriting && v < 2)
    {
        if (!s.SerializeBool(&abRelative[0], nullptr))
            return false;
        abRelative[1] = abRelative[0];
    }
    else if (!s.SerializeBool(&abRelative[0], nullptr) || !s.SerializeBool(&abRelative[1], nullptr))
        return false;
    float fSpeed = m_fSpeed;
    // A speed that is not finite is refused on reading only; it would otherwise reach each track
    // time and the duration.
    if (!s.SerializeFloat(&fSpeed, nullptr) || (!bWriting && !std::isfinite(fSpeed)))
        return false;
    // Into a copy: a refused track leaves the bloc's as it was.
    oCAnimationTrack oTrack;
    // A 1.0 file has no own track. The local one then stays empty and replaces the bloc's track
    // below.
    if (bWriting || v >= 1)
    {
        // Writing ends here, straight from the member: the checks and assignments below concern
        // read values only.
        if (bWriting)
            return s.SerializeObject(&m_oTrack, nullptr);
        if (!s.SerializeObject(&oTrack, nullptr))
            return false;
        // One bad key time refuses the whole track, since key times give the duration, the wrap
        // period and the timeline points.
        for (float f : oTrack.m_vfTimes)
            if (!std::isfinite(f))
                return false;
    }
    // Reached only when reading succeeded, so flags, speed and track change together or not at
    // all.
    m_bRelativePosition = abRelative[0];
    m_bRelativeRotation = abRelative[1];
    m_fSpeed = fSpeed;
    m_oTrack = oTrack;
    return true;
}

// A loaded animation with tracks takes precedence over the own track, even if it offers nothing
// usable: when each of its tracks has exactly one key the result is null, not the own track. A
// track with no keys does count as usable. Callers compare the result with the address of m_oTrack
// to learn which source is in use, so it must stay a pointer to the member and not to a copy.
const oCAnimationTrack* oCObjectTrackAnimCineBloc::GetTrack() const
{
    const oCAnimation* pAnimation = m_rAnimation.GetResource();
    if (pAnimation == nullptr || pAnimation->GetTrackCount() == 0)
        return &m_oTrack;
    for (const oCAnimationTrack& rTrack : pAnimation->m_vTracks)
        if (rTrack.GetKeyCount() != 1)
            return &rTrack;
    return nullptr;
}

float oCObjectTrackAnimCineBloc::GetDuration() const
{
    const oCAnimationTrack* pTrack = GetTrack();
    // The negated comparison also catches a NaN speed, and the threshold keeps the division below
    // away from zero. A last key at 6 s played at speed 2 lasts 3 s.
    if (!(std::fabs(m_fSpeed) >= 0.01f) || pTrack == nullptr)
        return 0.0f;
    if (pTrack->GetKeyCount() == 0)
        return 1.0f;
    return pTrack->GetDuration() / m_fSpeed;
}

void oCObjectTrackAnimCineBloc::SetDuration(float a_fDuration)
{
    if (m_oTrack.GetKeyCount() != 0)
    {
        m_oTrack.SetLastKeyTime(a_fDuration);
        return;
    }
    // With both relative flags set, two identity keys hold the target at its start placement for
    // the whole span, which gives a neutral track to edit.
    const oSBoneTransform oIdentity;
    m_oTrack.AddKey(0.0f, oIdentity);
    m_oTrack.AddKey(a_fDuration, oIdentity);
}

void oCObjectTrackAnimCineBloc::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    // Only the own track is shown on the timeline, one point of height 1 per key. Points are
    // appended, so what the caller already has in the vector stays.
    if (GetTrack() != &m_oTrack)
        return;
    for (float fTime : m_oTrack.m_vfTimes)
        a_rvPoints.Add(oCVec2(fTime, 1.0f));
}

void oCObjectTrackAnimCineBloc::GetKeyTimes(oCTVector<float>& a_rvTimes) const
{
    // With an animation in use the caller's vector is left untouched, not emptied; it is cleared
    // only when the own track's times replace its content.
    if (GetTrack() != &m_oTrack)
        return;
    a_rvTimes.Clear();
    for (float fTime : m_oTrack.m_vfTimes)
        a_rvTimes.Add(fTime);
}

void oCObjectTrackAnimCineBloc::SetEditTime(float a_fTime)
{
    m_fEditTime = a_fTime;
    // Last: the listener may destroy this bloc.
    oICineBlocEditListener::TellEditTimeChanged();
}

// The animation is resolved only if one is named; without it GetTrack falls back to the own track.
// The target is linked here and again in Start, because Stop unlinks it.
void oCObjectTrackAnimCineBloc::Register()
{
    oICineBloc::Register();
    if (!m_rAnimation.IsEmpty())
        m_rAnimation.Resolve();
    m_pTarget.Link(oEGoPtrLinkReason::Link);
}

// A part whose flag is off stays at zero or identity. With only the position relative, a target at
// (5, 0, 0) gives a matrix that shifts keys by 5 along X and does not turn them. Start stores the
// result; DrawGizmo computes its own.
oCMatrix4 oCObjectTrackAnimCineBloc::ComputeStartPlacement(const oCGameObject& a_rTarget) const
{
    const oCVec3 v3Position = m_bRelativePosition ? a_rTarget.GetPosition() : oCVec3();
    const oCQuaternion qRotation = m_bRelativeRotation ? a_rTarget.GetRotation() : oCQuaternion();
    oCMatrix4 m4;
    m4.SetRotationTranslation(v3Position, qRotation);
    return m4;
}

void oCObjectTrackAnimCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    const oCGameObject* pTarget = m_pTarget.Link(oEGoPtrLinkReason::Link);
    // Captured once per start, before Update moves the target. Taking it anew in each update would
    // add the track's movement to itself. Without a target the earlier placement remains.
    if (pTarget != nullptr && (m_bRelativePosition || m_bRelativeRotation))
        m_m4StartPlacement = ComputeStartPlacement(*pTarget);
}

// The period is the length of the whole animation and not of the chosen track, which may be
// shorter. At speed -1 and local time 0.5, an animation of 4 s is sampled at 3.5, so it plays
// backwards from its end.
float oCObjectTrackAnimCineBloc::GetTrackTime(float a_fLocalTime) const
{
    const oCAnimation* pAnimation = m_rAnimation.GetResource();
    const oCAnimationTrack* pTrack = GetTrack();
    // The animation's length, or the own track's when it is the one in use.
    const float fPeriod = pTrack != &m_oTrack && pAnimation != nullptr ? pAnimation->GetDuration()
                          : pTrack != nullptr                             ? pTrack->GetDuration()
                                                                          : 0.0f;
    return ObjectTrackWrapForward(m_fSpeed * a_fLocalTime, fPeriod);
}

void oCObjectTrackAnimCineBloc::Place(const oSBoneTransform& a_rKey, oCVec3& a_rv3Position,
                                      oCQuaternion& a_rqRotation) const
{
    // With neither flag set the key already is a world placement, and the stored start placement
    // is ignored.
    if (!m_bRelativePosition && !m_bRelativeRotation)
    {
        a_rv3Position = a_rKey.m_v3Translation;
        a_rqRotation = a_rKey.m_qRotation;
        return;
    }
    const oCMatrix4& m4 = m_m4StartPlacement;
    a_rv3Position = m4.TransformPoint(a_rKey.m_v3Translation);
    // The key's axes are turned by the start placement and made perpendicular again. Forward is
    // kept, right is up cross forward, and up is rebuilt from those two; with up (0, 1, 0) and
    // forward (0, 0, 1), right is (1, 0, 0). Each axis has its own fallback, so a degenerate
    // placement still yields unit vectors.
    oCVec3 v3X, v3Y, v3Z;
    a_rKey.m_qRotation.GetAxes(v3X, v3Y, v3Z);
    const oCVec3 v3Forward = ObjectTrackUnitOr(m4.RotateVector(v3Z), oCVec3(0.0f, 0.0f, 1.0f));
    const oCVec3 v3Up0 = ObjectTrackUnitOr(m4.RotateVector(v3Y), oCVec3(0.0f, 1.0f, 0.0f));
    const oCVec3 v3Right = ObjectTrackUnitOr(oCVec3::Cross(v3Up0, v3Forward), oCVec3(1.0f, 0.0f, 0.0f));
    const oCVec3 v3Up = ObjectTrackUnitOr(oCVec3::Cross(v3Forward, v3Right), oCVec3(0.0f, 1.0f, 0.0f));
    a_rqRotation.SetFromRows(v3Right, v3Up, v3Forward);
}

// Takes the target as linked by Start and does not link it itself. With no target or no usable
// track the object stays where it is. Position and rotation are written and announced separately,
// position first.
void oCObjectTrackAnimCineBloc::Update(const oSCineBlocTime& a_rTime)
{
    oCGameObject* pTarget = m_pTarget.GetTarget();
    const oCAnimationTrack* pTrack = GetTrack();
    if (pTarget == nullptr || pTrack == nullptr)
        return;
    oSBoneTransform oKey;
    pTrack->Sample(GetTrackTime(a_rTime.m_fLocalTime), oKey, true);
    oCVec3 v3Position;
    oCQuaternion qRotation;
    Place(oKey, v3Position, qRotation);
    // The object's own setters may call out (an entity spawner teleports its
    // entity) and destroy it, as may its listeners.
    const oCLifeGuard oTargetAlive(pTarget->GetObjectLife());
    pTarget->SetWorldPosition(v3Position);
    // The order of these tests matters: the target may be called only once the guard says it
    // lives, and the pointer is compared last because a listener may have linked the bloc to
    // something else.
    if (!oTargetAlive.IsAlive() || !pTarget->NotifyTransformListeners(oCGameObject::PositionChanged) ||
        m_pTarget.GetTarget() != pTarget)
        return; // the object went or was taken away
    pTarget->SetWorldRotation(qRotation);
    if (oTargetAlive.IsAlive())
        (void)pTarget->NotifyTransformListeners(oCGameObject::RotationChanged); // the last thing done
}

void oCObjectTrackAnimCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    // Start links the target again for the next run.
    m_pTarget.Unlink();
    oICineBloc::Stop(a_rTime);
}

void oCObjectTrackAnimCineBloc::DrawGizmo(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext&, float a_fLocalTime)
{
    const oCAnimationTrack* pTrack = GetTrack();
    if (pTrack == nullptr || pTrack->GetKeyCount() < 2)
        return;
    // The path is laid out from where the target is now, not from the captured start placement, so
    // for a relative track it follows the object while it moves.
    oCMatrix4 m4Placement;
    m4Placement.SetIdentity();
    if (m_bRelativePosition || m_bRelativeRotation)
        if (const oCGameObject* pTarget = m_pTarget.LookUp())
            m4Placement = ComputeStartPlacement(*pTarget);
    // A point every 0.3 s of track time, then the end; a path longer than
    // is worth drawing (or of a length that is no number) is cut.
    const float fLength = pTrack->GetDuration();
    oCTVector<oCVec3> vv3Path;
    oSBoneTransform oKey;
    // A length of 1 s gives points at 0, 0.3, 0.6 and 0.9, and the end is added after the loop. A
    // NaN length fails the comparison at once; an infinite one stops at MaxGizmoPoints.
    for (std::uint32_t i = 0; i < MaxGizmoPoints && float(i) * 0.3f < fLength; ++i)
        if (pTrack->Sample(float(i) * 0.3f, oKey, true))
            vv3Path.Add(m4Placement.TransformPoint(oKey.m_v3Translation));
    // An infinite or NaN length cannot be sampled as a time, so the start of the track stands in
    // for the end.
    if (pTrack->Sample(std::isfinite(fLength) ? fLength : 0.0f, oKey, true))
        vv3Path.Add(m4Placement.TransformPoint(oKey.m_v3Translation));
    const oCColor cColor(0.0f, 1.0f, 1.0f, 1.0f);
    a_rDrawer.DrawLineStrip(vv3Path.Data(), vv3Path.Count(), cColor, 1.0f);
    // The marker is drawn only for a time within the bloc's span; a NaN time fails the comparison
    // and is left out too.
    if (!(a_fLocalTime >= 0.0f && a_fLocalTime <= GetDuration()) || !pTrack->Sample(a_fLocalTime, oKey, true))
        return;
    a_rDrawer.DrawSphere(oKey.m_v3Translation, 0.3f, cColor);
    a_rDrawer.DrawHeadedArrow(oKey.m_v3Translation, oKey.m_v3Translation + oKey.m_qRotation.GetAxisZ(), 0.3f, cColor,
                              1.0f);
}

// --- object move --------------------------------------------------------------

void oCCineBlocDummyAnim::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCineBlocDummyAnim;
    a_pClass->SetLabel(oSStringRef("Object move"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<float, C>(0x19D6070, oSStringRef("m_fDuration"), oMETA_OFFSETOF(C, m_fDuration));
    oCreateMetaAttribute<oCTGoPtrImpl<oCGameObject>, C>(0x19D6071, oSStringRef("m_pTarget"),
                                                        oMETA_OFFSETOF(C, m_pTarget));
    oCreateMetaAttribute<oCTGoPtrImpl<oCGameObject>, C>(0x19D6072, oSStringRef("m_pPoint1"),
                                                        oMETA_OFFSETOF(C, m_pPoint1));
    oCreateMetaAttribute<oCTGoPtrImpl<oCGameObject>, C>(0x19D6073, oSStringRef("m_pPoint2"),
                                                        oMETA_OFFSETOF(C, m_pPoint2));
    oCreateMetaAttribute<oSEase::EType, C>(0x19D6074, oSStringRef("m_eEase"), oMETA_OFFSETOF(C, m_eEase));
    oCreateMetaAttribute<oCVec3, C>(0x8B9F89A, oSStringRef("m_v3WorldOffset"),
                                    oMETA_OFFSETOF(C, m_v3WorldOffset));
    oCreateMetaAttribute<oCQuaternion, C>(0x8B9F89C, oSStringRef("m_qWorldRotationOffset"),
                                          oMETA_OFFSETOF(C, m_qWorldRotationOffset));
    oCreateMetaAttribute<oCVec3, C>(0x8B9F89B, oSStringRef("m_v3LocalOffset"),
                                    oMETA_OFFSETOF(C, m_v3LocalOffset));
}

oCCineBlocDummyAnim::oCCineBlocDummyAnim() : m_pTarget(this), m_pPoint1(this), m_pPoint2(this) {}

// Settings and pointer paths are copied, but nothing of a run: the captured placements and flags
// keep their defaults, so a copy made from a running bloc is inactive until its own Start.
oCCineBlocDummyAnim::oCCineBlocDummyAnim(const oCCineBlocDummyAnim& a_rOther)
    : oICineBloc(a_rOther), m_fDuration(a_rOther.m_fDuration), m_pTarget(this), m_pPoint1(this), m_pPoint2(this),
      m_eEase(a_rOther.m_eEase), m_v3LocalOffset(a_rOther.m_v3LocalOffset), m_v3WorldOffset(a_rOther.m_v3WorldOffset),
      m_qWorldRotationOffset(a_rOther.m_qWorldRotationOffset)
{
    m_pTarget.SetPath(oSStringRef(a_rOther.m_pTarget.GetPath()));
    m_pPoint1.SetPath(oSStringRef(a_rOther.m_pPoint1.GetPath()));
    m_pPoint2.SetPath(oSStringRef(a_rOther.m_pPoint2.GetPath()));
}

bool oCCineBlocDummyAnim::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oICineBloc::Serialize(s))
        return false;
    const std::uint32_t v = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // True for each field when writing, and on reading for those the file's version already had. A
    // 1.2 file thus gives the smoothing bool, the world offset and the local offset, and keeps the
    // current rotation offset.
    const auto From = [&](std::uint32_t a_uVersion) { return bWriting || v >= a_uVersion; };
    float fDuration = m_fDuration;
    if (!s.SerializeFloat(&fDuration, nullptr) || !m_pTarget.Serialize(s) || !m_pPoint1.Serialize(s) ||
        !m_pPoint2.Serialize(s))
        return false;
    oSEase::EType eEase = m_eEase;
    // Up to 1.3 the bool stands in the place the ease took over in 1.4, so exactly one of the two
    // is read.
    if (!bWriting && v <= 3)
    {
        bool bSmooth = false;
        if (!s.SerializeBool(&bSmooth, nullptr))
            return false;
        eEase = bSmooth ? oSEase::InOutSine : oSEase::Linear;
    }
    if (From(4) && !oSerializeEaseType(s, eEase, nullptr))
        return false;
    // The stored order is world, local, rotation, by the version that added each. It differs from
    // the order of the members and must stay as it is for existing files.
    oCVec3 v3World = m_v3WorldOffset, v3Local = m_v3LocalOffset;
    oCQuaternion qOffset = m_qWorldRotationOffset;
    if (From(1) && !ObjectMoveSerializeVec3(s, v3World))
        return false;
    if (From(2) && !ObjectMoveSerializeVec3(s, v3Local))
        return false;
    if (From(3) && !qOffset.Serialize(s, nullptr))
        return false;
    if (bWriting)
        return true;
    // One number that is not finite refuses the bloc's values before any of these members is
    // assigned.
    if (!std::isfinite(fDuration) || !ObjectMoveFinite(v3World) || !ObjectMoveFinite(v3Local) ||
        !(std::isfinite(qOffset.m_fX) && std::isfinite(qOffset.m_fY) && std::isfinite(qOffset.m_fZ) &&
          std::isfinite(qOffset.m_fW)))
        return false;
    m_fDuration = fDuration;
    m_eEase = eEase;
    m_v3WorldOffset = v3World;
    m_v3LocalOffset = v3Local;
    m_qWorldRotationOffset = qOffset;
    return true;
}

void oCCineBlocDummyAnim::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    m_pTarget.Link(oEGoPtrLinkReason::Link);
    m_pPoint1.Link(oEGoPtrLinkReason::Link);
    m_pPoint2.Link(oEGoPtrLinkReason::Link);
    const oCGameObject* pPoint1 = m_pPoint1.GetTarget();
    const oCGameObject* pPoint2 = m_pPoint2.GetTarget();
    // The end placements are fixed here, so a marker that moves during the run has no effect until
    // the next start. The world offset is added along world axes, and the rotation offset is
    // multiplied on the left, which turns the marker's rotation about world axes.
    if (pPoint1 != nullptr && pPoint2 != nullptr)
    {
        m_v3StartPosition = pPoint1->GetWorldPosition() + m_v3WorldOffset;
        m_v3EndPosition = pPoint2->GetWorldPosition() + m_v3WorldOffset;
        m_qStartRotation = m_qWorldRotationOffset * pPoint1->GetWorldRotation();
        m_qEndRotation = m_qWorldRotationOffset * pPoint2->GetWorldRotation();
        // Exact comparisons: an equal pair is placed once, at the first update.
        const oCVec3& a = m_v3StartPosition;
        const oCVec3& b = m_v3EndPosition;
        m_bPositionsDiffer = a.m_fX != b.m_fX || a.m_fY != b.m_fY || a.m_fZ != b.m_fZ;
        m_bRotationsDiffer = !(m_qStartRotation == m_qEndRotation);
        // Makes the next update write both parts even where they are equal, since the target may
        // stand somewhere else.
        m_bFirstUpdate = true;
    }
    // All three objects are needed. With a marker missing, the end placements of an earlier run
    // may still be stored, and this flag keeps Update from using them.
    m_bActive = m_pTarget.GetTarget() != nullptr && pPoint1 != nullptr && pPoint2 != nullptr;
}

float oCCineBlocDummyAnim::GetProgress(float a_fLocalTime) const
{
    // A move without duration stands at its end (no division by it).
    float f = m_fDuration > 0.0f ? a_fLocalTime / m_fDuration : 1.0f;
    // A non-finite quotient counts as finished. With the default duration of 5, local time 2 gives
    // 0.4, and Linear keeps it.
    f = std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 1.0f;
    // Limited again after easing, so a curve that leaves the range cannot carry the object past
    // either marker.
    return std::clamp(oApplyEasingClamped(m_eEase, f), 0.0f, 1.0f);
}

void oCCineBlocDummyAnim::Update(const oSCineBlocTime& a_rTime)
{
    oCGameObject* pTarget = m_pTarget.GetTarget();
    // The target is tested again although Start found it, because it may have gone since.
    if (!m_bActive || pTarget == nullptr)
        return;
    const float e = GetProgress(a_rTime.m_fLocalTime);
    // The object's own setters may call out (an entity spawner teleports its
    // entity) and destroy it, as may its listeners.
    const oCLifeGuard oTargetAlive(pTarget->GetObjectLife());
    // Rotation comes before position because the local offset below is turned by the rotation the
    // target has at that moment. An equal pair is written in the first update only.
    if (m_bRotationsDiffer || m_bFirstUpdate)
    {
        oCQuaternion q;
        q.Slerp(m_qStartRotation, m_qEndRotation, e);
        pTarget->SetWorldRotation(q);
        if (!oTargetAlive.IsAlive() || !pTarget->NotifyTransformListeners(oCGameObject::RotationChanged) ||
            m_pTarget.GetTarget() != pTarget)
            return; // the object went or was taken away
    }
    if (m_bPositionsDiffer || m_bFirstUpdate)
    {
        const bool bNoOffset = m_v3LocalOffset.m_fX == 0.0f && m_v3LocalOffset.m_fY == 0.0f && m_v3LocalOffset.m_fZ == 0.0f;
        const oCVec3 v3Offset = bNoOffset ? oCVec3() : pTarget->GetWorldRotation().Rotate(m_v3LocalOffset);
        // A plain blend of the end positions, with the turned local offset added after it: from x
        // 0 to x 8 at progress 0.25 gives 2.
        pTarget->SetWorldPosition(m_v3StartPosition * (1.0f - e) + m_v3EndPosition * e + v3Offset);
        if (oTargetAlive.IsAlive())
            (void)pTarget->NotifyTransformListeners(oCGameObject::PositionChanged); // nothing of it follows
    }
    m_bFirstUpdate = false;
}

void oCCineBlocDummyAnim::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pGame)
{
    // The pointers are checked at level 0 only; other levels add nothing to the report.
    if (a_uLevel != 0)
        return;
    m_pTarget.ReportSceneScope(a_rReport, a_pGame);
    m_pPoint1.ReportSceneScope(a_rReport, a_pGame);
    m_pPoint2.ReportSceneScope(a_rReport, a_pGame);
    m_pTarget.ReportNotFound(a_rReport, oSStringRef("CineBloc Obj Anim: Unknown animated object"), a_pGame);
    m_pPoint1.ReportNotFound(a_rReport, oSStringRef("CineBloc Obj Anim: Unknown P1"), a_pGame);
    m_pPoint2.ReportNotFound(a_rReport, oSStringRef("CineBloc Obj Anim: Unknown P2"), a_pGame);
}

// Uses the markers' present placements, not the ones captured by Start, so the drawing follows
// them while they are edited. Nothing is drawn unless both are found; the target is not needed.
void oCCineBlocDummyAnim::DrawGizmo(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext&, float)
{
    const oCGameObject* pPoint1 = m_pPoint1.LookUp();
    const oCGameObject* pPoint2 = m_pPoint2.LookUp();
    if (pPoint1 == nullptr || pPoint2 == nullptr)
        return;
    const oCColor cColor(1.0f, 0.5f, 0.0f, 1.0f);
    oCVec3 av3Points[2];
    const oCGameObject* apMarkers[2] = {pPoint1, pPoint2};
    for (int i = 0; i < 2; ++i)
    {
        const oCQuaternion& q = apMarkers[i]->GetRotation();
        av3Points[i] = apMarkers[i]->GetPosition() + m_v3WorldOffset + q.Rotate(m_v3LocalOffset);
        a_rDrawer.DrawCircleAbout(av3Points[i], 0.25f, oCVec3(0.0f, 1.0f, 0.0f), cColor);
        a_rDrawer.DrawHeadedArrow(av3Points[i], av3Points[i] + (m_qWorldRotationOffset * q).GetAxisZ(), 0.3f, cColor,
                                  1.0f);
    }
    // The path is a straight line whatever the ease: the curve changes the pace along it, not its
    // shape.
    a_rDrawer.DrawLine(av3Points[0], av3Points[1], cColor, 1.0f);
}
