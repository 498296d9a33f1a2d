/*
 * Samples a camera path from keyed tracks and hands the resulting view to a camera object, a pair
 * of camera modifiers or the game camera. Register caches the track length and the modifiers'
 * parent, Start captures the reference placement and hangs the modifiers, and Update evaluates and
 * writes the view, so Update relies on both having run. Evaluate is the shared core of Update and
 * DrawGizmo: it maps local time to track time, then places the sampled points. The cached length
 * feeds GetDuration, SetDuration and the gizmo, so it has to be recomputed when the keys' times or
 * the animation change.
 */
#include "Engine/Cinematics/Blocs/oCCineBlocCamAnim.h"

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oScalar.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTGoPtrMetaClass.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCameraDebugDraw.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Game/oIGame.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>
#include <limits>

// The pointer type of camera game objects.
template class oCTGoPtrImpl<oCCameraGameObject>;
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCCameraGameObject>)

oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocCamAnim, oCCineBlocCamAnim::ClassId, oICineBloc, oEMetaRoute::Virtual)

namespace
{
// Indexed by mode value, so the order has to match oSCineCamAnimMode.
const char* const s_apszCineCamAnimModes[] = {"Manual", "BoneMatrix", "BonePositionAndBoneTarget"};

void RegisterCineCamAnimModes(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSCineCamAnimMode", "Cine Cam Anim Mode", 0x108F83DE,
                           s_apszCineCamAnimModes);
}
} // namespace

oMETA_ENUM_DEFINE(oSCineCamAnimMode::EType, 0x108F83DD, &RegisterCineCamAnimModes)

namespace
{
// Below it a view has no direction.
constexpr float kfNoViewLength = 3e-6f;

// A placement of rows right, up, forward and position from a key.
oCMatrix4 KeyMatrix(const oSBoneTransform& a_rKey)
{
    oCMatrix4 m4;
    m4.SetRotationTranslation(a_rKey.m_v3Translation, a_rKey.m_qRotation);
    return m4;
}

} // namespace

// The minor version registered here is also the one Serialize assumes when writing. A new stored
// field therefore needs a higher VersionMinor together with its own From test.
void oCCineBlocCamAnim::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera animation"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCCineBlocCamAnim::oCCineBlocCamAnim() : m_pCamera(this), m_pReference(this)
{
    // The position modifier weighs 0 until the first Update copies the bloc's own weight into it.
    m_oPosition.m_fWeight = 0.0f;
    m_oPosition.m_fFieldOfView = 70.0f;
}

// Reads and writes share one sequence, so the order of the calls is the stored layout and cannot
// be rearranged. A field newer than the file is skipped and keeps its current value: a 1.5 file
// supplies weight and field of view, but leaves speed and roll alone.
bool oCCineBlocCamAnim::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oICineBloc::Serialize(s))
        return false;
    const std::uint32_t v = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // Writing passes every From test, so the current layout is written whole. Fields that exist
    // only in old files are guarded by !bWriting instead.
    const auto From = [&](std::uint32_t a_uVersion) { return bWriting || v >= a_uVersion; };
    // Read into copies: a refused file leaves the bloc as it was (the
    // pointers and the reference, which have no copy here, excepted).
    oCAnimationTrack oTrack;
    // When reading, the copy starts as a default track, so a file older than 1.1 replaces the
    // bloc's own keys with that default.
    if (bWriting)
        oTrack = m_oTrack;
    std::int32_t aiModes[3] = {m_iMode, m_iEyeBone, m_iTargetBone};
    float afTrim[2] = {m_fStartOffset, m_fEndTrim};
    float afValues[4] = {m_fWeight, m_fFieldOfView, m_fSpeed, m_fRoll};
    bool abFlags[2] = {m_bUseReferenceRotation, m_bLoop};
    float afPlanes[2] = {m_fNear, m_fFar};
    float afReserved[2] = {m_afReserved[0], m_afReserved[1]};
    float fTargetDistance = m_fTargetDistance;

    if (!m_rAnimation.Serialize(s))
        return false;
    if (!bWriting && v < 2)
    {
        float fDropped = 0.0f;
        if (!s.SerializeFloat(&fDropped, nullptr))
            return false;
    }
    if (!m_pCamera.Serialize(s))
        return false;
    if (From(13))
    {
        for (std::int32_t& ri : aiModes)
            if (!s.SerializeInt32(&ri, nullptr))
                return false;
        // Only the mode is checked. Bone indices may hold any value, NoBone included, because
        // Evaluate tests them against the track count before use.
        if (!bWriting && (aiModes[0] < 0 || aiModes[0] > oSCineCamAnimMode::BonePositionAndBoneTarget))
            return false;
    }
    if (From(1) && !s.SerializeObject(&oTrack, nullptr))
        return false;
    if (From(2) && !(s.SerializeFloat(&afTrim[0], nullptr) && s.SerializeFloat(&afTrim[1], nullptr)))
        return false;
    // A 1.10 file has its single float here and none at the 1.11 step below; from 1.11 it is the
    // reverse, with two floats further on.
    if (!bWriting && v >= 3 && v <= 10)
    {
        float fBoth = 0.0f;
        if (!s.SerializeFloat(&fBoth, nullptr))
            return false;
        afReserved[0] = afReserved[1] = fBoth;
    }
    // Index i belongs to minor version 4 + i: weight 4, field of view 5, speed 6, roll 7.
    // Reordering afValues would change the stored format.
    for (std::uint32_t i = 0; i < 4; ++i)
        if (From(4 + i) && !s.SerializeFloat(&afValues[i], nullptr))
            return false;
    if (From(8) && !m_pReference.Serialize(s))
        return false;
    if (From(9) && !s.SerializeBool(&abFlags[0], nullptr))
        return false;
    if (From(10) && !(s.SerializeFloat(&afPlanes[0], nullptr) && s.SerializeFloat(&afPlanes[1], nullptr)))
        return false;
    if (From(11) && !(s.SerializeFloat(&afReserved[0], nullptr) && s.SerializeFloat(&afReserved[1], nullptr)))
        return false;
    if (From(12) && !s.SerializeFloat(&fTargetDistance, nullptr))
        return false;
    if (From(14) && !s.SerializeBool(&abFlags[1], nullptr))
        return false;
    if (bWriting)
        return true;
    // Every float that reaches the camera record must have a value.
    for (float f : {afTrim[0], afTrim[1], afValues[0], afValues[1], afValues[2], afValues[3], afPlanes[0], afPlanes[1],
                    fTargetDistance})
        if (!std::isfinite(f))
            return false;
    m_oTrack = oTrack;
    m_iMode = aiModes[0];
    m_iEyeBone = aiModes[1];
    m_iTargetBone = aiModes[2];
    m_fStartOffset = afTrim[0];
    m_fEndTrim = afTrim[1];
    m_fWeight = afValues[0];
    m_fFieldOfView = afValues[1];
    m_fSpeed = afValues[2];
    m_fRoll = afValues[3];
    m_bUseReferenceRotation = abFlags[0];
    m_bLoop = abFlags[1];
    m_fNear = afPlanes[0];
    m_fFar = afPlanes[1];
    m_afReserved[0] = afReserved[0];
    m_afReserved[1] = afReserved[1];
    m_fTargetDistance = fTargetDistance;
    return true;
}

void oCCineBlocCamAnim::AppendLabel(oCTString<char>& a_rOut) const
{
    if (!m_rAnimation.IsEmpty())
        a_rOut.Append(m_rAnimation.GetPath());
    else
        a_rOut.AppendCStr("Camera animation");
}

// A resource that is present but not yet loaded counts as no animation, so callers have a single
// null test to make.
const oCAnimation* oCCineBlocCamAnim::GetLoadedAnimation() const
{
    const oCAnimation* pAnimation = m_rAnimation.GetResource();
    return pAnimation != nullptr && pAnimation->m_uLoaded != 0 ? pAnimation : nullptr;
}

// The own track's duration is the fallback. A loaded animation with at least one track takes
// precedence, and its first track gives the length whichever mode or bone is set.
void oCCineBlocCamAnim::ComputeTrackLength()
{
    m_fTrackLength = m_oTrack.GetDuration();
    if (m_rAnimation.IsEmpty())
        return;
    m_rAnimation.Resolve();
    if (const oCAnimation* pAnimation = GetLoadedAnimation())
        if (pAnimation->GetTrackCount() > 0)
            m_fTrackLength = pAnimation->m_vTracks[0].GetDuration();
}

oCCameraModifier* oCCineBlocCamAnim::FindTargetModifier()
{
    return oCCamRootCineBloc::FindCameraTarget(m_pCinematic, m_oRootBloc, nullptr);
}

// May run again on a registered bloc: SetCameraPath and SetAnimation call it to refresh the cached
// length, the modifiers' parent and the pointer links.
void oCCineBlocCamAnim::Register()
{
    oICineBloc::Register();
    ComputeTrackLength();
    m_pTargetModifier = FindTargetModifier();
    for (oIGoPtr* pPointer : {static_cast<oIGoPtr*>(&m_pCamera), static_cast<oIGoPtr*>(&m_pReference)})
    {
        pPointer->Link(oEGoPtrLinkReason::Link);
        // Linking may already have found the object; only a pointer that names something and still
        // has no target is resolved explicitly.
        if (pPointer->IsSet() && pPointer->GetTarget() == nullptr)
            pPointer->Resolve();
    }
}

void oCCineBlocCamAnim::Unregister()
{
    m_oPosition.LeaveParents();
    m_oNearFar.LeaveParents();
    m_pTargetModifier = nullptr;
    m_oRootBloc.Reset();
    m_pCamera.Unlink();
    m_pReference.Unlink();
    oICineBloc::Unregister();
}

void oCCineBlocCamAnim::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    // The placement is captured once, so a reference object that moves during playback does not
    // drag the path along. Without the rotation flag only its position counts.
    if (const oCGameObject* pReference = m_pReference.GetTarget())
        m_m4Reference.SetRotationTranslation(pReference->GetPosition(), m_bUseReferenceRotation
                                                                            ? pReference->GetRotation()
                                                                            : oCQuaternion());
    // With a camera object named, Update writes to that object alone, so the modifiers stay out of
    // the tree.
    if (HasCameraSink())
        return;
    // The root bloc may have left the cinematic since the registration (or
    // been destroyed, another bloc built in its storage).
    if (m_oRootBloc.m_pRoot != nullptr && (m_pCinematic == nullptr || m_oRootBloc.HasLeft()))
        m_pTargetModifier = FindTargetModifier();
    // No modifier parent is not an error: Update then writes to the game camera directly.
    if (m_pTargetModifier == nullptr)
        return;
    // Leaving first makes a repeated start harmless to the tree: the modifiers end up under the
    // current target and no longer under an earlier parent.
    m_oPosition.LeaveParents();
    m_oNearFar.LeaveParents();
    m_pTargetModifier->AddChild(&m_oPosition);
    m_pTargetModifier->AddChild(&m_oNearFar);
}

void oCCineBlocCamAnim::Stop(const oSCineBlocTime& a_rTime)
{
    // Out of whatever tree they are in: the one they joined at the start.
    m_oNearFar.LeaveParents();
    m_oPosition.LeaveParents();
    oICineBloc::Stop(a_rTime);
}

// The trims are in track seconds and the result is in local seconds. A track of 10 s with start
// offset 1, end trim 3 and speed 2 lasts (10 - 4) / 2 = 3 s.
float oCCineBlocCamAnim::GetDuration() const
{
    const float fLength = m_fTrackLength - (m_fEndTrim + m_fStartOffset);
    if (m_fSpeed == 0.0f)
        return std::numeric_limits<float>::infinity();
    return fLength / m_fSpeed;
}

// Inverts GetDuration by moving the end trim only; speed and start offset stay. For a 10 s track,
// offset 1 and speed 2, a duration of 3 gives a trim of 10 - 1 - 6 = 3. A duration of 6 gives -3,
// so play runs past the track's end. At speed 0 the duration stays infinite whatever is passed.
void oCCineBlocCamAnim::SetDuration(float a_fDuration)
{
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (!(a_fDuration >= 0.0f))
        return;
    m_fEndTrim = m_fTrackLength - m_fStartOffset - m_fSpeed * a_fDuration;
}

// Moves the bloc's own keys only; bone tracks belong to the animation and stay put. The keys are
// placed later by Evaluate, so the offset is in the track's space, before the placement.
void oCCineBlocCamAnim::Translate(const oCVec3& a_rv3Offset)
{
    for (oSBoneTransform& rKey : m_oTrack.m_vKeys)
        rKey.m_v3Translation = rKey.m_v3Translation + a_rv3Offset;
}

oCMatrix4 oCCineBlocCamAnim::SampleTrack(const oCAnimationTrack& a_rTrack, float a_fLocalTime) const
{
    oSBoneTransform oKey;
    // Local time 0.5 at speed 2 with start offset 1 samples the track at 2.0. A track that cannot
    // be sampled yields a default matrix.
    if (!a_rTrack.Sample(m_fSpeed * a_fLocalTime + m_fStartOffset, oKey, m_bLoop))
        return oCMatrix4();
    return KeyMatrix(oKey);
}

// Works in the track's space first and applies the placement last. The initial eye, target and up
// remain in force for whatever the chosen mode cannot supply, such as a missing animation or a
// bone out of range, so the outputs are set on every path.
void oCCineBlocCamAnim::Evaluate(float a_fLocalTime, oCVec3& a_rv3Eye, oCVec3& a_rv3Target, oCVec3& a_rv3Up) const
{
    oCVec3 v3Eye(0.0f, 0.0f, 0.0f);
    oCVec3 v3Target(0.0f, 0.0f, m_fTargetDistance);
    oCVec3 v3Up(0.0f, 1.0f, 0.0f);
    const auto FromMatrix = [&](const oCMatrix4& a_rm4) {
        v3Eye = a_rm4.GetTranslation();
        // The target lies m_fTargetDistance along the forward row: an eye at (1, 2, 3) looking
        // along +Z with distance 1 gives (1, 2, 4).
        v3Target = v3Eye + a_rm4.GetRow(2) * m_fTargetDistance;
        v3Up = a_rm4.GetRow(1);
    };
    const oCAnimation* pAnimation = GetLoadedAnimation();
    const std::int32_t iTracks = pAnimation != nullptr ? std::int32_t(pAnimation->GetTrackCount()) : 0;
    // Without a loaded animation iTracks is 0 and no index passes, which is what keeps the
    // dereferences of pAnimation below from meeting null.
    const auto InRange = [&](std::int32_t a_iBone) { return a_iBone >= 0 && a_iBone < iTracks; };
    switch (m_iMode)
    {
    case oSCineCamAnimMode::Manual:
        FromMatrix(SampleTrack(m_oTrack, a_fLocalTime));
        break;
    case oSCineCamAnimMode::BoneMatrix:
        if (InRange(m_iEyeBone) && pAnimation->m_vTracks[m_iEyeBone].GetKeyCount() >= 2)
            FromMatrix(SampleTrack(pAnimation->m_vTracks[m_iEyeBone], a_fLocalTime));
        break;
    case oSCineCamAnimMode::BonePositionAndBoneTarget:
        // Eye and target fall back separately when a track has fewer than two keys. Up stays at +Y
        // in this mode, since only the positions of the bones are used.
        if (InRange(m_iEyeBone) && InRange(m_iTargetBone))
        {
            const oCAnimationTrack& rEye = pAnimation->m_vTracks[m_iEyeBone];
            const oCAnimationTrack& rTarget = pAnimation->m_vTracks[m_iTargetBone];
            if (rEye.GetKeyCount() >= 2)
                v3Eye = SampleTrack(rEye, a_fLocalTime).GetTranslation();
            if (rTarget.GetKeyCount() >= 2)
                v3Target = SampleTrack(rTarget, a_fLocalTime).GetTranslation();
        }
        break;
    default:
        break;
    }
    const oCMatrix4& rPlacement = m_pReference.GetTarget() != nullptr || m_pCinematic == nullptr
                                      ? m_m4Reference
                                      : m_pCinematic->GetContext().m_m4Placement;
    a_rv3Eye = rPlacement.TransformPoint(v3Eye);
    a_rv3Target = rPlacement.TransformPoint(v3Target);
    // Up is a direction, so it is rotated but not translated. If it cannot be normalized, +Y
    // replaces it and callers still get a unit vector.
    a_rv3Up = rPlacement.RotateVector(v3Up);
    if (!a_rv3Up.Normalize())
        a_rv3Up = oCVec3(0.0f, 1.0f, 0.0f);
}

// A roll other than 0 builds the up from the view direction and the angle alone, so the up sampled
// from the track is then ignored.
oCVec3 oCCineBlocCamAnim::GetRolledUp(const oCVec3& a_rv3Eye, const oCVec3& a_rv3Target, const oCVec3& a_rv3Up) const
{
    if (m_fRoll == 0.0f)
        return a_rv3Up;
    return oCameraRollUp(a_rv3Target - a_rv3Eye, m_fRoll);
}

void oCCineBlocCamAnim::Update(const oSCineBlocTime& a_rTime)
{
    oCVec3 v3Eye, v3Target, v3Up;
    Evaluate(a_rTime.m_fLocalTime, v3Eye, v3Target, v3Up);
    if (HasCameraSink())
    {
        oCCameraGameObject* pCamera = m_pCamera.Get();
        // A named camera that does not resolve ends the update; it does not fall through to the
        // modifiers or the game camera.
        if (pCamera == nullptr)
            return;
        pCamera->SetPosition(v3Eye);
        // A listener may destroy the camera.
        if (!pCamera->NotifyTransformListeners(7))
            return;
        // The camera object gets the raw roll angle. The rolled up vector and the near and far
        // planes go only to the other two sinks.
        pCamera->m_v3TargetPoint = v3Target;
        pCamera->m_fFieldOfView = m_fFieldOfView;
        pCamera->m_fRoll = m_fRoll;
        return;
    }
    const oCVec3 v3Rolled = GetRolledUp(v3Eye, v3Target, v3Up);
    // Start has already hung the modifiers, so refreshing their values is enough here; the tree
    // itself is not touched.
    if (m_pTargetModifier != nullptr)
    {
        m_oPosition.m_fWeight = m_fWeight;
        m_oPosition.SetEye(v3Eye);
        m_oPosition.SetTarget(v3Target);
        m_oPosition.m_v3Up = v3Rolled;
        m_oPosition.m_fFieldOfView = m_fFieldOfView;
        m_oNearFar.m_fNear = m_fNear;
        m_oNearFar.m_fFar = m_fFar;
        return;
    }
    const oCGameScene* pScene = m_pCinematic != nullptr ? m_pCinematic->GetContext().m_pScene : nullptr;
    // The cast gives null when the scene's game is not an oIGame; the update then writes nothing.
    oIGame* pGame = pScene != nullptr ? dynamic_cast<oIGame*>(pScene->GetGame()) : nullptr;
    if (pGame == nullptr)
        return;
    oCCamera& rCamera = pGame->GetGameCamera();
    rCamera.SetPositionTarget(v3Eye, v3Target);
    rCamera.SetUp(v3Rolled);
    rCamera.SetFieldOfView(m_fFieldOfView);
    rCamera.SetNear(m_fNear);
    rCamera.SetFar(m_fFar);
}

void oCCineBlocCamAnim::DrawGizmo(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext&, float a_fLocalTime)
{
    // The eye every 0.1 s of local time, and at the track's end; a path
    // longer than it is worth drawing is cut.
    constexpr std::uint32_t kuMaxPoints = 100000;
    oCTVector<oCVec3> vv3Path;
    oCVec3 v3Eye, v3Target, v3Up;
    // A track length of 0.25 gives points at 0, 0.1 and 0.2, and the call after the loop adds
    // 0.25. The cap is reached at 10000 s.
    for (std::uint32_t i = 0; i < kuMaxPoints && float(i) * 0.1f < m_fTrackLength; ++i)
    {
        Evaluate(float(i) * 0.1f, v3Eye, v3Target, v3Up);
        vv3Path.Add(v3Eye);
    }
    Evaluate(m_fTrackLength, v3Eye, v3Target, v3Up);
    vv3Path.Add(v3Eye);
    const oCColor cColor(1.0f, 1.0f, 0.0f, 1.0f);
    a_rDrawer.DrawLineStrip(vv3Path.Data(), vv3Path.Count(), cColor, 1.0f);
    // The frustum is drawn only while the local time lies within the duration. With speed 0 the
    // duration is infinite, so any time from 0 on qualifies.
    if (!(a_fLocalTime >= 0.0f && a_fLocalTime <= GetDuration()))
        return;
    Evaluate(a_fLocalTime, v3Eye, v3Target, v3Up);
    oCVec3 v3Forward = v3Target - v3Eye;
    // The limit applies to the squared length, so an eye and target closer than about 0.0017 units
    // count as having no direction and +Z is used.
    if (!(v3Forward.SquaredLength() > kfNoViewLength) || !v3Forward.Normalize())
        v3Forward = oCVec3(0.0f, 0.0f, 1.0f);
    // The field of view is stored in degrees and converted here, 70 becoming about 1.22 radians.
    // The depths 0.1 and 10 are fixed for the drawing and are not the bloc's planes.
    oDrawCameraFrustum(a_rDrawer, v3Eye, v3Forward, GetRolledUp(v3Eye, v3Target, v3Up),
                       m_fFieldOfView * (oPI / 180.0f), 0.1f, 10.0f, cColor);
}

void oCCineBlocCamAnim::MakeTwoKeyTrack()
{
    oSBoneTransform oFirst, oLast;
    oSBoneTransform oKey;
    // Both keys start from the pose at time 0, so the new track stands still until one of them is
    // edited. If nothing can be sampled, they keep default transforms.
    if (m_oTrack.Sample(0.0f, oKey, false))
        oFirst = oLast = oKey;
    const float fDuration = GetDuration();
    m_oTrack.ClearKeys();
    m_oTrack.AddKey(0.0f, oFirst);
    // At speed 0 the duration is infinite and cannot be a key time, so the last key goes to 0 as
    // well.
    m_oTrack.AddKey(std::isfinite(fDuration) ? fDuration : 0.0f, oLast);
    // The length is cached, so replacing the keys requires computing it again.
    ComputeTrackLength();
}

void oCCineBlocCamAnim::SetKeyFromCamera(const oCCamera& a_rCamera, bool a_bLast)
{
    // An empty track gets its two keys first, so that both the first and the last index exist
    // below. In a track of one key, first and last are the same key.
    if (m_oTrack.GetKeyCount() == 0)
        MakeTwoKeyTrack();
    oSBoneTransform& rKey = a_bLast ? m_oTrack.m_vKeys[m_oTrack.m_vKeys.Count() - 1] : m_oTrack.m_vKeys[0];
    rKey.m_v3Translation = a_rCamera.m_v3Position;
    // The rotation is built against +Y, not the camera's own up, so a rolled view is stored
    // without its roll.
    rKey.m_qRotation.SetFromDirectionAndUp(a_rCamera.m_v3Target - a_rCamera.m_v3Position, oCVec3(0.0f, 1.0f, 0.0f));
}

void oCCineBlocCamAnim::SetFirstKeyFromCamera(const oCCamera& a_rCamera)
{
    SetKeyFromCamera(a_rCamera, false);
}

void oCCineBlocCamAnim::SetLastKeyFromCamera(const oCCamera& a_rCamera)
{
    SetKeyFromCamera(a_rCamera, true);
}

void oCCineBlocCamAnim::SmoothTrack(bool a_bRotations, bool a_bPositions)
{
    // Using the smaller count keeps indices valid in both arrays. With fewer than three keys there
    // is no inner key to smooth.
    const std::uint32_t uCount = std::min(m_oTrack.m_vfTimes.Count(), m_oTrack.m_vKeys.Count());
    if (uCount < 3)
        return;
    for (int iPass = 0; iPass < 10; ++iPass)
    {
        // Neighbours are read from this copy, so the result of a pass does not depend on the order
        // in which keys are visited. The first and last keys never change.
        const oCTVector<oSBoneTransform> vPrevious = m_oTrack.m_vKeys;
        for (std::uint32_t i = 1; i + 1 < uCount; ++i)
        {
            const float fSpan = m_oTrack.m_vfTimes[i + 1] - m_oTrack.m_vfTimes[i - 1];
            // Keys at times 0, 1 and 4 give the middle one the fraction 1/4: with end positions 0
            // and 8 it moves to 2, whatever it held before. Neighbours at the same time would
            // divide by zero, so the midpoint is used.
            const float fT = fSpan > 0.0f ? (m_oTrack.m_vfTimes[i] - m_oTrack.m_vfTimes[i - 1]) / fSpan : 0.5f;
            oSBoneTransform& rKey = m_oTrack.m_vKeys[i];
            if (a_bRotations)
                rKey.m_qRotation.Slerp(vPrevious[i - 1].m_qRotation, vPrevious[i + 1].m_qRotation, fT);
            if (a_bPositions)
                rKey.m_v3Translation =
                    vPrevious[i - 1].m_v3Translation + (vPrevious[i + 1].m_v3Translation - vPrevious[i - 1].m_v3Translation) * fT;
        }
    }
}

// An unregistered bloc only stores the path; linking then waits for its next Register.
void oCCineBlocCamAnim::SetCameraPath(const oSStringRef& a_rPath)
{
    m_pCamera.SetPath(a_rPath);
    if (IsRegistered())
        Register();
}

void oCCineBlocCamAnim::SetAnimation(const oCResourceRef& a_rAnimation)
{
    m_rAnimation = a_rAnimation;
    // Registering again resolves the new animation and updates the cached track length, on which
    // the duration depends.
    if (IsRegistered())
        Register();
}
