/*
 * Works out a camera view (eye, target, roll and field of view) for a moment of a cinematic from
 * four points or from curves, and hands it to the camera. EvaluateShot is the core: it takes the
 * points from GetWorldPoints and lets the eased progress drive the chosen shot, for Update and the
 * gizmo alike. Start hangs up to three camera modifiers under the root bloc's target, and Update
 * then refreshes the position one; without such a target Update writes the main camera directly.
 * Stop and Unregister take the modifiers out again. The editing methods go the other way, from the
 * camera or the stored points into points or game objects.
 */
#include "Engine/Cinematics/Blocs/oCCamAnimPointsCineBloc.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oScalar.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTGoPtrMetaClass.h"
#include "Engine/Application/oXMessageBox.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Camera/Objects/oCameraDebugDraw.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Game/oIGame.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>

// The pointer type of curve objects.
template class oCTGoPtrImpl<oCCurve3dGo>;
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCCurve3dGo>)

oMETA_CLASS_DEFINE_CONCRETE(oCCamAnimPointsCineBloc, oCCamAnimPointsCineBloc::ClassId, oIDurationCineBloc,
                            oEMetaRoute::Virtual)

namespace
{
const char* const s_apszCamAnimShots[] = {"Linear",
                                          "Orbit",
                                          "Rotation",
                                          "Lateral Tracking Shot",
                                          "Distance Tracking Shot",
                                          "Static",
                                          "Orbit With Target Movement",
                                          "Spline"};

void RegisterCamAnimShots(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSCamAnimShot", "Cam Anim Shot", 0x11985695, s_apszCamAnimShots);
}
} // namespace

oMETA_ENUM_DEFINE(oSCamAnimShot::EType, 0x11985694, &RegisterCamAnimShots)

namespace
{
// Compared with a squared length, so a vector shorter than about 0.0017 counts as having no
// direction.
constexpr float kfNoDirection = 3e-6f;

oCVec3 Lerp(const oCVec3& a_rv3A, const oCVec3& a_rv3B, float a_fT)
{
    return a_rv3A + (a_rv3B - a_rv3A) * a_fT;
}

float Lerp(float a_fA, float a_fB, float a_fT)
{
    // This form gives exactly a_fA at 0 and exactly a_fB at 1 for finite values, so a blend ends
    // on the stored number without rounding.
    return a_fA * (1.0f - a_fT) + a_fB * a_fT;
}

oCVec3 Direction(const oCVec3& a_rv3)
{
    // A very short vector, such as one between an eye and a target at the same place, gives +Z and
    // keeps the division below away from zero. The negated test sends a NaN the same way.
    if (!(a_rv3.SquaredLength() > kfNoDirection))
        return oCVec3(0.0f, 0.0f, 1.0f);
    return a_rv3 * (1.0f / a_rv3.Length());
}

// The look along a unit direction (Direction's result) with the world's up
// (0, 1, 0): SetFromDirectionAndUp's rows without the normalisations that
// only round here (the direction and the up are unit already, and the new up
// is the cross of two perpendicular unit axes). The right axis is (z, 0, -x)
// over its length, or +X when the direction is within SetFromDirectionAndUp's
// guard of the vertical, the axis its fallback gives.
oCQuaternion Look(const oCVec3& a_rv3Direction)
{
    const oCVec3& d = a_rv3Direction;
    const float fSquared = d.m_fZ * d.m_fZ + d.m_fX * d.m_fX;
    oCVec3 v3Right(1.0f, 0.0f, 0.0f);
    if (fSquared > oDegenerateSquaredLength)
    {
        const float fInverse = 1.0f / std::sqrt(fSquared);
        // For the direction (1, 0, 0) the right axis becomes (0, 0, -1), and its cross product
        // with the direction gives the up (0, 1, 0).
        v3Right = oCVec3(d.m_fZ * fInverse, 0.0f, -d.m_fX * fInverse);
    }
    oCQuaternion q;
    q.SetFromRows(v3Right, oCVec3::Cross(d, v3Right), d);
    return q;
}

oCQuaternion Slerp(const oCQuaternion& a_qFrom, const oCQuaternion& a_qTo, float a_fT)
{
    oCQuaternion q;
    q.Slerp(a_qFrom, a_qTo, a_fT);
    return q;
}

oCVec3 Forward(const oCQuaternion& a_q)
{
    return a_q.GetAxisZ();
}

// An orbit: the eye turns from looking along d0 to looking along d1 about
// the pivot, at the start distance or one blended towards the end's.
void Orbit(const oCVec3& a_rv3D0, const oCVec3& a_rv3D1, const oCVec3& a_rv3Pivot, bool a_bKeepDistance, float a_fT,
           oCVec3& a_rv3Eye, oCVec3& a_rv3Target)
{
    // The directions run from eye to pivot, so the eye is set back from the pivot along the turned
    // look. With the pivot at the origin and a start eye at (0, 0, -5), the first direction is (0,
    // 0, 5) and the eye starts at (0, 0, -5) again. Turning the look keeps the eye on an arc,
    // where a straight blend of the two eyes would cut in towards the pivot.
    const oCQuaternion q = Slerp(Look(Direction(a_rv3D0)), Look(Direction(a_rv3D1)), a_fT);
    const float fDistance = a_bKeepDistance ? a_rv3D0.Length() : Lerp(a_rv3D0.Length(), a_rv3D1.Length(), a_fT);
    a_rv3Target = a_rv3Pivot;
    a_rv3Eye = a_rv3Pivot - Forward(q) * fDistance;
}

bool ReadEase(oISerializer& a_rSerializer, oSEase::EType& a_reEase)
{
    // Works in both directions despite the name: Serialize calls it for writing as well.
    return oSerializeEaseType(a_rSerializer, a_reEase, nullptr);
}

bool SerializeVec3(oISerializer& a_rSerializer, oCVec3& a_rv3)
{
    return a_rSerializer.SerializeFloat(&a_rv3.m_fX, nullptr) && a_rSerializer.SerializeFloat(&a_rv3.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rv3.m_fZ, nullptr);
}

bool Finite(const oCVec3& a_rv3)
{
    return std::isfinite(a_rv3.m_fX) && std::isfinite(a_rv3.m_fY) && std::isfinite(a_rv3.m_fZ);
}
} // namespace

void oCCamAnimPointsCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera point animation"));
    // No member is described here, only the label and the version; the values reach a stream
    // through Serialize, which goes by this minor version.
    a_pClass->SetVersion(1, VersionMinor);
}

oCCamAnimPointsCineBloc::oCCamAnimPointsCineBloc()
    : oIDurationCineBloc(1.0f), m_pReference(this), m_pEyeCurve(this), m_pTargetCurve(this)
{
    // The pointers of the array are built without an owner and get it here, while the other three
    // get theirs in the initialiser list.
    for (oCTGoPtrImpl<oCGameObject>& rPointer : m_apPoints)
        rPointer.SetOwner(this);
}

template <class TFn> void oCCamAnimPointsCineBloc::ForEachPointer(TFn a_fnDo)
{
    // Register and Unregister both go through this list, so they handle the same set of pointers.
    // A new pointer member has to be added here as well as to Serialize.
    a_fnDo(static_cast<oIGoPtr&>(m_pReference));
    for (oCTGoPtrImpl<oCGameObject>& rPointer : m_apPoints)
        a_fnDo(static_cast<oIGoPtr&>(rPointer));
    a_fnDo(static_cast<oIGoPtr&>(m_pEyeCurve));
    a_fnDo(static_cast<oIGoPtr&>(m_pTargetCurve));
}

bool oCCamAnimPointsCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oIDurationCineBloc::Serialize(s))
        return false;
    const std::uint32_t v = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // True when the stream holds the fields added in that minor version; writing puts out all of
    // them. A field that an older file lacks keeps the bloc's present value, because the copy
    // below is filled from the members, except where a fallback is set explicitly.
    const auto From = [&](std::uint32_t a_uVersion) { return bWriting || v >= a_uVersion; };
    // The values go through a copy of every plain member: a refused file
    // leaves them as they were.
    struct oSValues
    {
        // The order is start eye, start target, end eye, end target, the same as in GetWorldPoints
        // and WritePoint. The copy is initialised by position, so a member added to the struct
        // needs its value at the same place in the list below.
        oCVec3 av3Points[4];
        oSEase::EType eEase, eIn, eOut;
        float fStartFov, fStartRoll, fEndRoll, fEndFov;
        bool bOverride;
        float fNear, fFar, fBlendIn, fBlendOut;
        std::uint32_t uFogMode;
        float fFogNear, fFogFar;
        float afColor[4];
        bool bPlacement, bKeep, bObjects, bFromPrevious, bPairs, bFollow, bOrbit;
        std::int32_t iShot;
        float fTracking;
        float afPairA[2], afPairB[2];
    } o{{m_v3StartEye, m_v3StartTarget, m_v3EndEye, m_v3EndTarget},
        m_eEase, m_eBlendInEase, m_eBlendOutEase,
        m_fStartFieldOfView, m_fStartRoll, m_fEndRoll, m_fEndFieldOfView,
        m_bOverrideNearFar, m_fNear, m_fFar, m_fBlendInTime, m_fBlendOutTime,
        m_uFogMode, m_fFogNear, m_fFogFar,
        {m_cFogColor.m_fR, m_cFogColor.m_fG, m_cFogColor.m_fB, m_cFogColor.m_fA},
        m_bUseCinematicPlacement, m_bKeepDistance, m_bUseGameObjects, m_bBlendFromPreviousCamera, m_bGlobalPairs,
        m_bFollowTargetCurve, m_bOrbitTargetCurve,
        m_iShot, m_fTrackingDistance,
        {m_afPairA[0], m_afPairA[1]}, {m_afPairB[0], m_afPairB[1]}};

    if (!bWriting && v == 0)
    {
        // A 1.0 file holds the start eye, four floats, the end eye and four more floats. The
        // floats are read only to keep the stream in step and are then dropped; both targets
        // become the origin.
        float afRotation[4];
        const bool bRead = SerializeVec3(s, o.av3Points[0]) &&
                           std::all_of(afRotation, afRotation + 4, [&](float& r) { return s.SerializeFloat(&r, nullptr); }) &&
                           SerializeVec3(s, o.av3Points[2]) &&
                           std::all_of(afRotation, afRotation + 4, [&](float& r) { return s.SerializeFloat(&r, nullptr); });
        if (!bRead)
            return false;
        o.av3Points[1] = oCVec3(0.0f, 0.0f, 0.0f);
        o.av3Points[3] = oCVec3(0.0f, 0.0f, 0.0f);
    }
    else
    {
        for (oCVec3& rv3 : o.av3Points)
            if (!SerializeVec3(s, rv3))
                return false;
    }
    if (!bWriting && v < 8)
    {
        // Files below 1.8 hold a flag in place of the ease type: true becomes InOutSine and false
        // becomes Linear.
        bool bSine = true;
        if (!s.SerializeBool(&bSine, nullptr))
            return false;
        o.eEase = bSine ? oSEase::InOutSine : oSEase::Linear;
    }
    else if (!ReadEase(s, o.eEase))
        return false;
    if (!(s.SerializeFloat(&o.fStartFov, nullptr) && s.SerializeFloat(&o.fStartRoll, nullptr) &&
          s.SerializeFloat(&o.fEndRoll, nullptr)))
        return false;
    if (From(2) && !(s.SerializeBool(&o.bOverride, nullptr) && s.SerializeFloat(&o.fNear, nullptr) &&
                     s.SerializeFloat(&o.fFar, nullptr)))
        return false;
    if (From(3) && !s.SerializeFloat(&o.fBlendIn, nullptr))
        return false;
    if (From(4))
    {
        if (!(s.SerializeUInt32(&o.uFogMode, nullptr) && s.SerializeFloat(&o.fFogNear, nullptr) &&
              s.SerializeFloat(&o.fFogFar, nullptr)))
            return false;
        for (float& rf : o.afColor)
            if (!s.SerializeFloat(&rf, nullptr))
                return false;
    }
    if (From(5) && !s.SerializeFloat(&o.fBlendOut, nullptr))
        return false;
    if (From(6) && !s.SerializeBool(&o.bPlacement, nullptr))
        return false;
    if (From(7) && !m_pReference.Serialize(s))
        return false;
    if (From(9))
    {
        for (oCTGoPtrImpl<oCGameObject>& rPointer : m_apPoints)
            if (!rPointer.Serialize(s))
                return false;
        if (!(s.SerializeInt32(&o.iShot, nullptr) && s.SerializeBool(&o.bKeep, nullptr) &&
              s.SerializeFloat(&o.fTracking, nullptr)))
            return false;
        // A shot number outside the known range refuses the file here; otherwise it would silently
        // fall into the default case of EvaluateShot.
        if (!bWriting && (o.iShot < 0 || o.iShot > oSCamAnimShot::Last))
            return false;
        // Files below 1.9 hold no end field of view and take the start's, so the view keeps one
        // width over the whole shot.
        if (!s.SerializeFloat(&o.fEndFov, nullptr) || !s.SerializeBool(&o.bObjects, nullptr))
            return false;
    }
    else
        o.fEndFov = o.fStartFov;
    if (From(10) && !(ReadEase(s, o.eIn) && ReadEase(s, o.eOut) && s.SerializeBool(&o.bFromPrevious, nullptr)))
        return false;
    if (From(12) && !(s.SerializeBool(&o.bPairs, nullptr) && s.SerializeFloat(&o.afPairA[0], nullptr) &&
                      s.SerializeFloat(&o.afPairA[1], nullptr)))
        return false;
    // Below 1.13 the second pair is filled from the near and far planes. By now these hold the
    // file's values, or the bloc's own when the file is older than 1.2 too.
    if (From(13))
    {
        if (!(s.SerializeFloat(&o.afPairB[0], nullptr) && s.SerializeFloat(&o.afPairB[1], nullptr)))
            return false;
    }
    else
    {
        o.afPairB[0] = o.fNear;
        o.afPairB[1] = o.fFar;
    }
    if (From(14) && !(m_pEyeCurve.Serialize(s) && m_pTargetCurve.Serialize(s)))
        return false;
    if (From(15) && !(s.SerializeBool(&o.bFollow, nullptr) && s.SerializeBool(&o.bOrbit, nullptr)))
        return false;
    if (bWriting)
        return true;
    // Every value that reaches the camera record must have one.
    for (const oCVec3& rv3 : o.av3Points)
        if (!Finite(rv3))
            return false;
    // The duration is tested in the member itself, because the base has already read it there.
    for (float f : {o.fStartFov, o.fStartRoll, o.fEndRoll, o.fEndFov, o.fNear, o.fFar, o.fBlendIn, o.fBlendOut,
                    o.fFogNear, o.fFogFar, o.afColor[0], o.afColor[1], o.afColor[2], o.afColor[3], o.fTracking,
                    m_fDuration})
        if (!std::isfinite(f))
            return false;
    // Nothing can fail from here on, so the plain members change together or not at all.
    m_v3StartEye = o.av3Points[0];
    m_v3StartTarget = o.av3Points[1];
    m_v3EndEye = o.av3Points[2];
    m_v3EndTarget = o.av3Points[3];
    m_eEase = o.eEase;
    m_eBlendInEase = o.eIn;
    m_eBlendOutEase = o.eOut;
    m_fStartFieldOfView = o.fStartFov;
    m_fStartRoll = o.fStartRoll;
    m_fEndRoll = o.fEndRoll;
    m_fEndFieldOfView = o.fEndFov;
    m_bOverrideNearFar = o.bOverride;
    m_fNear = o.fNear;
    m_fFar = o.fFar;
    m_fBlendInTime = o.fBlendIn;
    m_fBlendOutTime = o.fBlendOut;
    m_uFogMode = o.uFogMode;
    m_fFogNear = o.fFogNear;
    m_fFogFar = o.fFogFar;
    m_cFogColor = oCColor(o.afColor[0], o.afColor[1], o.afColor[2], o.afColor[3]);
    m_bUseCinematicPlacement = o.bPlacement;
    m_bKeepDistance = o.bKeep;
    m_bUseGameObjects = o.bObjects;
    m_bBlendFromPreviousCamera = o.bFromPrevious;
    m_bGlobalPairs = o.bPairs;
    m_bFollowTargetCurve = o.bFollow;
    m_bOrbitTargetCurve = o.bOrbit;
    m_iShot = o.iShot;
    m_fTrackingDistance = o.fTracking;
    m_afPairA[0] = o.afPairA[0];
    m_afPairA[1] = o.afPairA[1];
    m_afPairB[0] = o.afPairB[0];
    m_afPairB[1] = o.afPairB[1];
    return true;
}

bool oCCamAnimPointsCineBloc::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oIDurationCineBloc::FixupClassName(a_rContext))
        return true;
    // This stored name is mapped only for a stored version of exactly 1.1. With another version it
    // is left alone, and the method answers false.
    if (a_rContext.m_sStoredName.EqualsCStr("oCCineBlocCamAnimPoints") && a_rContext.m_oStoredVersion.m_uMajor == 1 &&
        a_rContext.m_oStoredVersion.m_uMinor == 1)
        return oSClassAlias{"oCCineBlocCamAnimPoints", "oCCamAnimPointsCineBloc"}.Match(a_rContext);
    return false;
}

oCCameraModifier* oCCamAnimPointsCineBloc::FindTargetModifier()
{
    return oCCamRootCineBloc::FindCameraTarget(m_pCinematic, m_oRootBloc, m_pTargetModifier);
}

void oCCamAnimPointsCineBloc::Register()
{
    oICineBloc::Register();
    m_pTargetModifier = FindTargetModifier();
    // This points into the cinematic's own context, so it holds only as long as the bloc belongs
    // to that cinematic; Unregister clears it.
    m_pPlacement = m_pCinematic != nullptr ? &m_pCinematic->GetContext().m_m4Placement : nullptr;
    ForEachPointer([](oIGoPtr& a_rPointer) {
        // Linking is tried first. Resolve follows only for a pointer that names something and
        // still has no target; an unset pointer is left as it is.
        a_rPointer.Link(oEGoPtrLinkReason::Link);
        if (a_rPointer.IsSet() && a_rPointer.GetTarget() == nullptr)
            a_rPointer.Resolve();
    });
}

void oCCamAnimPointsCineBloc::Unregister()
{
    // The modifiers are members of this bloc and were added to the tree by address, so they have
    // to leave it before the bloc can go away.
    m_oPosition.LeaveParents();
    m_oNearFar.LeaveParents();
    m_oFog.LeaveParents();
    ForEachPointer([](oIGoPtr& a_rPointer) { a_rPointer.Unlink(); });
    m_pPlacement = nullptr;
    m_pTargetModifier = nullptr;
    m_oRootBloc.Reset();
    oICineBloc::Unregister();
}

oCCamera* oCCamAnimPointsCineBloc::GetMainCamera() const
{
    // The answer is null when the bloc has no cinematic, the cinematic has no scene or the scene's
    // game is not an oIGame. Callers have to test for it.
    const oCGameScene* pScene = m_pCinematic != nullptr ? m_pCinematic->GetContext().m_pScene : nullptr;
    oIGame* pGame = pScene != nullptr ? dynamic_cast<oIGame*>(pScene->GetGame()) : nullptr;
    return pGame != nullptr ? &pGame->GetGameCamera() : nullptr;
}

void oCCamAnimPointsCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    // The root bloc may have left the cinematic since the registration (or
    // been destroyed, another bloc built in its storage).
    if (m_oRootBloc.m_pRoot != nullptr && (m_pCinematic == nullptr || m_oRootBloc.HasLeft()))
        m_pTargetModifier = FindTargetModifier();
    if (m_pTargetModifier != nullptr)
    {
        // Leaving before joining keeps a Start that is repeated without a Stop from adding the
        // same modifier twice. The other two modifiers below follow the same order.
        m_oPosition.LeaveParents();
        m_pTargetModifier->AddChild(&m_oPosition);
        // The planes are copied once per start, and so is the fog below. Update refreshes only the
        // position modifier, so a change to these members during the shot reaches the modifiers at
        // the next Start.
        if (m_bOverrideNearFar)
        {
            m_oNearFar.m_fNear = m_fNear;
            m_oNearFar.m_fFar = m_fFar;
            m_oNearFar.LeaveParents();
            m_pTargetModifier->AddChild(&m_oNearFar);
        }
        // Mode 2 leaves the camera's fog alone and no modifier is added. Mode 1 switches the fog
        // on with these values, and another number switches it off.
        if (m_uFogMode != 2)
        {
            m_oFog.m_fFogNear = m_fFogNear;
            m_oFog.m_fFogFar = m_fFogFar;
            m_oFog.m_cFogColor = m_cFogColor;
            m_oFog.m_bFogEnabled = m_uFogMode == 1;
            m_oFog.LeaveParents();
            m_pTargetModifier->AddChild(&m_oFog);
        }
    }
    if (const oCCamera* pCamera = GetMainCamera())
    {
        // The view is taken before this run's first Update, so it is what the camera showed when
        // the bloc began. Update blends from it when m_bBlendFromPreviousCamera is set.
        m_v3CapturedEye = pCamera->m_v3Position;
        m_v3CapturedTarget = pCamera->m_v3Target;
        m_fCapturedFieldOfView = pCamera->m_fFieldOfView;
    }
}

void oCCamAnimPointsCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    // Only the modifiers are taken out. The pointers to objects and curves stay linked until
    // Unregister, so a later Start can use them again.
    m_oPosition.LeaveParents();
    m_oNearFar.LeaveParents();
    m_oFog.LeaveParents();
    oICineBloc::Stop(a_rTime);
}

void oCCamAnimPointsCineBloc::GetWorldPoints(oCVec3 (&a_rav3Out)[4]) const
{
    const oCVec3 av3Stored[4] = {m_v3StartEye, m_v3StartTarget, m_v3EndEye, m_v3EndTarget};
    const oCGameObject* pReference = m_pReference.GetTarget();
    for (int i = 0; i < 4; ++i)
    {
        oCVec3 v3 = av3Stored[i];
        if (m_bUseGameObjects)
        {
            // With game objects in use, a point that has no object becomes the origin; the stored
            // point is not used in its place.
            const oCGameObject* pObject = m_apPoints[i].GetTarget();
            v3 = pObject != nullptr ? pObject->GetPosition() : oCVec3(0.0f, 0.0f, 0.0f);
        }
        // A reference object takes precedence over the cinematic's placement, and the two are
        // never combined. Both also act on positions taken from game objects. With an unturned
        // reference at (10, 0, 0), the point (1, 2, 3) becomes (11, 2, 3).
        if (pReference != nullptr)
            v3 = pReference->GetRotation().Rotate(v3) + pReference->GetPosition();
        else if (m_bUseCinematicPlacement && m_pCinematic != nullptr)
            v3 = m_pCinematic->GetContext().m_m4Placement.TransformPoint(v3);
        a_rav3Out[i] = v3;
    }
}

oCCamAnimPointsCineBloc::oSShot oCCamAnimPointsCineBloc::EvaluateShot(float a_fLocalTime) const
{
    oCVec3 av3[4];
    GetWorldPoints(av3);
    const oCVec3& S = av3[0];
    const oCVec3& T0 = av3[1];
    const oCVec3& E = av3[2];
    const oCVec3& T1 = av3[3];
    // A local time of 1 in a duration of 4 gives 0.25, and times outside the shot are held at its
    // ends. A duration of zero or less counts as finished, which also avoids the division.
    const float fProgress = m_fDuration > 0.0f ? std::clamp(a_fLocalTime / m_fDuration, 0.0f, 1.0f) : 1.0f;
    const float f = oApplyEasingClamped(m_eEase, fProgress);
    oSShot oShot;
    // Roll and field of view are blended in the same way for every shot, including Static, where
    // only the points stand still.
    oShot.m_fRoll = Lerp(m_fStartRoll, m_fEndRoll, f);
    oShot.m_fFieldOfView = Lerp(m_fStartFieldOfView, m_fEndFieldOfView, f);
    oCVec3& rEye = oShot.m_v3Eye;
    oCVec3& rTarget = oShot.m_v3Target;
    switch (m_iShot)
    {
    case oSCamAnimShot::Linear:
        rEye = Lerp(S, E, f);
        rTarget = Lerp(T0, T1, f);
        break;
    case oSCamAnimShot::LateralTracking:
        // The stored end eye is not used: the end is the end target plus the start's offset from
        // target to eye, so the look direction never changes. With a start eye at (0, 0, -5), a
        // start target at the origin and an end target at (4, 0, 0), the eye ends at (4, 0, -5).
        rEye = Lerp(S, T1 + (S - T0), f);
        rTarget = Lerp(T0, T1, f);
        break;
    case oSCamAnimShot::Orbit:
        // Both ends look at the start target, so the end target has no effect on this shot.
        Orbit(T0 - S, T0 - E, T0, m_bKeepDistance, f, rEye, rTarget);
        break;
    case oSCamAnimShot::OrbitWithTargetMovement:
        // Each end is measured from its own target while the pivot moves between the two, so the
        // eye turns and travels at the same time.
        Orbit(T0 - S, T1 - E, Lerp(T0, T1, f), m_bKeepDistance, f, rEye, rTarget);
        break;
    case oSCamAnimShot::Rotation:
    {
        // Both looks are taken from the start eye, which does not move; the end eye is unused. The
        // target is put one unit ahead, so it carries a direction and no distance.
        const oCQuaternion q = Slerp(Look(Direction(T0 - S)), Look(Direction(T1 - S)), f);
        rEye = S;
        rTarget = S + Forward(q);
        break;
    }
    case oSCamAnimShot::DistanceTracking:
    {
        // The eye slides along the first look: with a tracking distance of 8 and an eased progress
        // of 0.5 it has moved 4 units. The target stays one unit ahead of it, so the view does not
        // flip when the eye passes the start target.
        const oCVec3 v3Direction = Direction(T0 - S);
        rEye = S + v3Direction * (m_fTrackingDistance * f);
        rTarget = rEye + v3Direction;
        break;
    }
    case oSCamAnimShot::Static:
        rEye = S;
        rTarget = T0;
        break;
    case oSCamAnimShot::Spline:
    {
        const oCCurve3dGo* pTargetCurve = m_pTargetCurve.Get();
        const oCCurve3dGo* pEyeCurve = m_pEyeCurve.Get();
        // The eye curve is needed only when the camera does not follow the target curve. A missing
        // or empty curve that is needed puts both eye and target at the origin, before a point of
        // it is read.
        if (pTargetCurve == nullptr || (!m_bFollowTargetCurve && pEyeCurve == nullptr) ||
            pTargetCurve->m_oCurve.GetNbPoints() == 0 || (!m_bFollowTargetCurve && pEyeCurve->m_oCurve.GetNbPoints() == 0))
        {
            rEye = rTarget = oCVec3(0.0f, 0.0f, 0.0f);
            break;
        }
        const oCLine3d& rTargetLine = pTargetCurve->m_oCurve;
        // Progress is turned into a distance along the curve, so the speed does not depend on how
        // its points are spaced. Halfway along a curve 20 long is the point at distance 10.
        rTargetLine.GetPointAtDistance(f * rTargetLine.GetLength(), rTarget);
        if (!m_bFollowTargetCurve)
        {
            pEyeCurve->m_oCurve.GetPointAtDistance(f * pEyeCurve->m_oCurve.GetLength(), rEye);
            break;
        }
        // The offset from the stored start eye to the first point of the curve. Without the orbit
        // switch the eye keeps this offset and moves along with the target without turning.
        const oCVec3 v3O0 = rTargetLine.GetPoint(0) - S;
        if (!m_bOrbitTargetCurve)
        {
            rEye = rTarget - v3O0;
            break;
        }
        // The end offset runs from the stored end eye to the last point of the curve. The look
        // then turns from the first offset to this one, as in an orbit whose pivot travels along
        // the curve.
        const oCVec3 v3O1 = rTargetLine.GetPoint(rTargetLine.GetNbPoints() - 1) - E;
        const oCQuaternion q = Slerp(Look(Direction(v3O0)), Look(Direction(v3O1)), f);
        const float fDistance = m_bKeepDistance ? v3O0.Length() : Lerp(v3O0.Length(), v3O1.Length(), f);
        rEye = rTarget - Forward(q) * fDistance;
        break;
    }
    default:
        rEye = S;
        rTarget = T0;
        break;
    }
    return oShot;
}

float oCCamAnimPointsCineBloc::GetWeight(float a_fLocalTime) const
{
    const float t = a_fLocalTime;
    float w = 1.0f;
    // A blend time no longer than CutTime counts as a cut and leaves the weight at 1. With a blend
    // of 2 and a local time of 0.5, the ease gets 0.25.
    if (m_fBlendInTime > oCCameraModifier::CutTime && t < m_fBlendInTime)
        w = oApplyEasingClamped(m_eBlendInEase, std::min(t / m_fBlendInTime, 1.0f));
    // With a duration of 10 and a blend-out of 2, a local time of 9 gives a remaining share of
    // 0.5, and so a weight of 0.5 with a linear ease. Where the two blends overlap, this weight
    // replaces the blend-in's; they are not multiplied.
    if (m_fBlendOutTime > oCCameraModifier::CutTime && t > m_fDuration - m_fBlendOutTime)
        w = 1.0f - oApplyEasingClamped(m_eBlendOutEase, 1.0f - std::min((m_fDuration - t) / m_fBlendOutTime, 1.0f));
    return w;
}

void oCCamAnimPointsCineBloc::Update(const oSCineBlocTime& a_rTime)
{
    const float t = a_rTime.m_fLocalTime;
    oSShot oShot = EvaluateShot(t);
    // The up vector comes from the shot as evaluated, before eye and target are mixed with the
    // captured view below.
    const oCVec3 v3Up = oCameraRollUp(oShot.m_v3Target - oShot.m_v3Eye, oShot.m_fRoll);
    if (m_pTargetModifier != nullptr)
    {
        // The weight follows the same steps as GetWeight, but here the blend-in may go into the
        // shot's own values and not into the weight.
        float w = 1.0f;
        if (m_fBlendInTime > oCCameraModifier::CutTime && t < m_fBlendInTime)
        {
            w = oApplyEasingClamped(m_eBlendInEase, std::min(t / m_fBlendInTime, 1.0f));
            if (m_bBlendFromPreviousCamera)
            {
                // The shot itself is mixed with the captured view, at w 0.25 a quarter of the way
                // to the new one. The weight then goes back to 1, or the modifier would apply the
                // same blend a second time.
                oShot.m_v3Eye = Lerp(m_v3CapturedEye, oShot.m_v3Eye, w);
                oShot.m_v3Target = Lerp(m_v3CapturedTarget, oShot.m_v3Target, w);
                oShot.m_fFieldOfView = Lerp(m_fCapturedFieldOfView, oShot.m_fFieldOfView, w);
                w = 1.0f;
            }
        }
        if (m_fBlendOutTime > oCCameraModifier::CutTime && t > m_fDuration - m_fBlendOutTime)
            w = 1.0f - oApplyEasingClamped(m_eBlendOutEase, 1.0f - std::min((m_fDuration - t) / m_fBlendOutTime, 1.0f));
        m_oPosition.m_fWeight = w;
        m_oPosition.SetEye(oShot.m_v3Eye);
        m_oPosition.SetTarget(oShot.m_v3Target);
        m_oPosition.m_v3Up = v3Up;
        m_oPosition.m_fFieldOfView = oShot.m_fFieldOfView;
        return;
    }
    // Without a target modifier the shot goes straight to the camera at full strength; neither the
    // blend times nor the captured view play a part on this path.
    oCCamera* pCamera = GetMainCamera();
    if (pCamera == nullptr)
        return;
    pCamera->SetPositionTarget(oShot.m_v3Eye, oShot.m_v3Target);
    pCamera->SetUp(v3Up);
    pCamera->SetFieldOfView(oShot.m_fFieldOfView);
    if (m_bOverrideNearFar)
    {
        pCamera->SetNear(m_fNear);
        pCamera->SetFar(m_fFar);
    }
    // The fog modes have the same meaning as in Start, but the values are written to the camera
    // anew at each update.
    if (m_uFogMode != 2)
    {
        pCamera->m_oFog.m_fNear = m_fFogNear;
        pCamera->m_oFog.m_fFar = m_fFogFar;
        pCamera->m_oFog.m_cColor = m_cFogColor;
        pCamera->m_oFog.m_bEnabled = m_uFogMode == 1;
    }
}

void oCCamAnimPointsCineBloc::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    // The outline rises over the blend-in, holds at 1 and falls over the blend-out, in straight
    // lines whatever the eases are. A duration of 10 with blends of 2 and 3 gives (0, 0), (2, 1),
    // (7, 1) and (10, 0).
    a_rvPoints.Add(oCVec2(0.0f, 0.0f));
    a_rvPoints.Add(oCVec2(m_fBlendInTime, 1.0f));
    a_rvPoints.Add(oCVec2(m_fDuration - m_fBlendOutTime, 1.0f));
    a_rvPoints.Add(oCVec2(m_fDuration, 0.0f));
}

void oCCamAnimPointsCineBloc::Translate(const oCVec3& a_rv3Offset)
{
    // Only the stored points move. Points taken from game objects, the curves and the reference
    // object stay where they are.
    m_v3StartEye = m_v3StartEye + a_rv3Offset;
    m_v3StartTarget = m_v3StartTarget + a_rv3Offset;
    m_v3EndEye = m_v3EndEye + a_rv3Offset;
    m_v3EndTarget = m_v3EndTarget + a_rv3Offset;
}

void oCCamAnimPointsCineBloc::DrawGizmo(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext&, float a_fLocalTime)
{
    const oCColor cPoints(1.0f, 0.5f, 0.0f, 1.0f);
    const oCColor cPath(1.0f, 1.0f, 0.0f, 1.0f);
    oCVec3 av3[4];
    GetWorldPoints(av3);
    for (const oCVec3& rv3 : av3)
        if (oCameraDrawFinite(rv3))
            a_rDrawer.DrawSphere(rv3, 0.1f, cPoints);
    a_rDrawer.DrawLine(av3[0], av3[1], cPoints, 1.0f);
    a_rDrawer.DrawLine(av3[2], av3[3], cPoints, 1.0f);
    // The path: the turning shots in ten segments, the others as the line
    // between their ends.
    const bool bTurning = m_iShot == oSCamAnimShot::Orbit || m_iShot == oSCamAnimShot::OrbitWithTargetMovement ||
                          m_iShot == oSCamAnimShot::Rotation;
    // Ten segments need eleven points, as both ends are included; a straight path fills just the
    // first two.
    oCVec3 av3Path[11];
    const std::uint32_t uSegments = bTurning ? 10 : 1;
    for (std::uint32_t i = 0; i <= uSegments; ++i)
        av3Path[i] = EvaluateShot(m_fDuration * float(i) / float(uSegments)).m_v3Eye;
    a_rDrawer.DrawLineStrip(av3Path, uSegments + 1, cPath, 1.0f);
    const auto Frustum = [&](const oSShot& a_rShot, const oCColor& a_cColor) {
        // The field of view is held in degrees and turned into radians for the drawing, so 90
        // becomes about 1.571. The up vector is made from the look and the roll in the same way as
        // in Update.
        const oCVec3 v3Forward = a_rShot.m_v3Target - a_rShot.m_v3Eye;
        oDrawCameraFrustum(a_rDrawer, a_rShot.m_v3Eye, v3Forward, oCameraRollUp(v3Forward, a_rShot.m_fRoll),
                           a_rShot.m_fFieldOfView * (oPI / 180.0f), 0.1f, 1.0f, a_cColor);
    };
    Frustum(EvaluateShot(0.0f), cPoints);
    Frustum(EvaluateShot(m_fDuration), cPoints);
    // The current view is drawn only while the local time lies within the shot, in the path's
    // colour to set it apart from the two end views.
    if (a_fLocalTime >= 0.0f && a_fLocalTime <= m_fDuration)
        Frustum(EvaluateShot(a_fLocalTime), cPath);
}

// --- editing

void oCCamAnimPointsCineBloc::WritePoint(int a_iPoint, const oCVec3& a_rv3World)
{
    // a_iPoint has to be 0 to 3, in the order start eye, start target, end eye, end target. With
    // game objects in use, a point without an object drops the write; the stored point is not
    // changed in its place.
    if (m_bUseGameObjects)
    {
        if (oCGameObject* pObject = m_apPoints[a_iPoint].GetTarget())
        {
            pObject->SetPosition(a_rv3World);
            (void)pObject->NotifyTransformListeners(7); // nothing of it follows
        }
        return;
    }
    oCVec3* apv3[4] = {&m_v3StartEye, &m_v3StartTarget, &m_v3EndEye, &m_v3EndTarget};
    *apv3[a_iPoint] = a_rv3World;
}

void oCCamAnimPointsCineBloc::SetStartFieldOfViewFromCamera()
{
    // Without a main camera the stored value stays as it is; the same goes for the end field of
    // view below.
    if (const oCCamera* pCamera = GetMainCamera())
        m_fStartFieldOfView = pCamera->m_fFieldOfView;
}

void oCCamAnimPointsCineBloc::SetEndFieldOfViewFromCamera()
{
    if (const oCCamera* pCamera = GetMainCamera())
        m_fEndFieldOfView = pCamera->m_fFieldOfView;
}

void oCCamAnimPointsCineBloc::SetPointsFromCamera(bool a_bEnd)
{
    const oCCamera* pCamera = GetMainCamera();
    if (pCamera == nullptr)
        return;
    const oCVec3& rEye = pCamera->m_v3Position;
    const oCVec3& rTarget = pCamera->m_v3Target;
    if (!a_bEnd)
    {
        // A spline takes its views from the curves, so there is no start point to set and the user
        // is told so. Every other shot takes both the eye and the target.
        if (m_iShot == oSCamAnimShot::Spline)
        {
            oMessageBox("Message", "UiSetStartEyeAndTarget not implemented for Spline", 0);
            return;
        }
        WritePoint(0, rEye);
        WritePoint(1, rTarget);
        return;
    }
    // Only the end values that EvaluateShot reads for the shot are written where it derives the
    // rest.
    switch (m_iShot)
    {
    case oSCamAnimShot::Rotation:
        oMessageBox("Message", "SetEndEyeAndTarget not implemented for Rotation", 0);
        return;
    case oSCamAnimShot::Spline:
        oMessageBox("Message", "SetEndEyeAndTarget not implemented for Spline", 0);
        return;
    case oSCamAnimShot::Orbit:
        // The orbit keeps turning about the start target, so the end needs only an eye.
        WritePoint(2, rEye);
        return;
    case oSCamAnimShot::LateralTracking:
        // The end eye follows from the end target and the start's offset, so the target alone is
        // written.
        WritePoint(3, rTarget);
        return;
    case oSCamAnimShot::DistanceTracking:
    {
        oCVec3 av3[4];
        GetWorldPoints(av3);
        // The end of this shot is a length and not a point. The start eye is taken in world space
        // to match the camera: from (0, 0, 0) to a camera at (3, 0, 4) the distance is 5. The
        // result is never negative, wherever the camera stands.
        m_fTrackingDistance = (rEye - av3[0]).Length();
        return;
    }
    default:
        WritePoint(2, rEye);
        WritePoint(3, rTarget);
        return;
    }
}

void oCCamAnimPointsCineBloc::SetStartEyeAndTargetFromCamera()
{
    SetPointsFromCamera(false);
}

void oCCamAnimPointsCineBloc::SetEndEyeAndTargetFromCamera()
{
    SetPointsFromCamera(true);
}

void oCCamAnimPointsCineBloc::CopyPointsToObjects()
{
    // Nothing is written until the user agrees.
    if (!oAskYesNo("The V3 positions will be set on the assigned game objects, are you sure?", "Confirm", "Yes", "No", 3))
        return;
    // The stored points are copied as they are, without the reference or the cinematic's
    // placement, because GetWorldPoints applies those to object positions as well.
    const oCVec3 av3[4] = {m_v3StartEye, m_v3StartTarget, m_v3EndEye, m_v3EndTarget};
    // The listeners may destroy objects (a pointer to one gone names none)
    // or this bloc (another may be built in its storage): the copy ends.
    oCLifeGuard oAlive(m_oLife);
    for (int i = 0; i < 4; ++i)
        if (oCGameObject* pObject = m_apPoints[i].GetTarget())
        {
            pObject->SetPosition(av3[i]);
            // The object's answer: nothing of it follows.
            (void)pObject->NotifyTransformListeners(7);
            // The next round reads m_apPoints, a member of this bloc, so the loop may not go on
            // once the bloc is gone. Objects already moved keep their new positions.
            if (!oAlive.IsAlive())
                return;
        }
}
