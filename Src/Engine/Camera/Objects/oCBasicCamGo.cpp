/*
 * Runs a follow camera that computes an eye and a look-at point from a target object each frame
 * and hands them to a position modifier in the scene's camera tree. GameStart schedules the frame
 * step and hangs the modifier in the tree; GameStop and the destructor take it out again. In
 * between, _GameUpdate goes from raw points through stick angles, ground and obstacle probes and
 * smoothing to the modifier's fields. The modifier also serves as the memory of the last smoothed
 * points, while the angles, timers and visibility live in the object. The helpers at the top do
 * the angle, approach, ray and orbit arithmetic for that step.
 */
#include "Engine/Camera/Objects/oCBasicCamGo.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCSpherical.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Audio/oIAudioModule.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Physics/oPhysicLimits.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCBasicCamGo, oCBasicCamGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

    namespace
{
    using oCBasicCamStep =
        oCTGameAtomArrayScheduleStep<oCBasicCamGo, &oCBasicCamGo::_GameUpdate, oCBasicCamGo::UpdatePriority,
                                     oCBasicCamGo::ClassId, false>;

    constexpr float BasicCamPi = 3.14159265358979f;
    // The free-look latitude stays 0.1 off the poles.
    constexpr float BasicCamLatitude = 1.4707963f;

    // Brings an angle into [-pi, pi), and anything not finite to 0. For 3pi/2, fmod(5pi/2, 2pi)
    // leaves pi/2, and taking pi off gives -pi/2.
    float BasicCamWrap(float a_fAngle)
    {
        if (!std::isfinite(a_fAngle))
            return 0.0f;
        float f = std::fmod(a_fAngle + BasicCamPi, 2.0f * BasicCamPi);
        // fmod keeps the sign of its first argument, so angles below -pi come out negative and
        // need one more full turn.
        if (f < 0.0f)
            f += 2.0f * BasicCamPi;
        f -= BasicCamPi;
        // Rounding can still land on pi itself, which the half-open range excludes; it is the same
        // direction as -pi.
        return f >= BasicCamPi ? -BasicCamPi : f;
    }

    // From c towards v at a rate per second: at once for a rate of 0 or
    // within the threshold, else by rate × delta of the way, at most all of it.
    float BasicCamToward(float a_fCurrent, float a_fGoal, float a_fRate, float a_fThreshold, float a_fDelta)
    {
        // A proportional approach would only creep up on its goal, so the threshold ends it on the
        // exact value. _GameUpdate relies on this when it compares the yaw and pitch with 0.
        if (a_fRate == 0.0f || std::fabs(a_fCurrent - a_fGoal) < a_fThreshold)
            return a_fGoal;
        const float fStep = a_fRate * a_fDelta;
        // A rate of 5 with a delta of 0.1 covers half of the remaining way; a delta of 0.5 would
        // give 2.5 and is held at 1, so a long frame cannot overshoot. The clamp's low end makes a
        // negative rate stand still.
        const float fK = std::isfinite(fStep) ? std::clamp(fStep, 0.0f, 1.0f) : 1.0f;
        return a_fCurrent + (a_fGoal - a_fCurrent) * fK;
    }

    // Each component has its own threshold, so one axis may settle on the goal while the others
    // are still moving.
    oCVec3 BasicCamToward(const oCVec3& a_v3Current, const oCVec3& a_v3Goal, float a_fRate, float a_fDelta)
    {
        return oCVec3(BasicCamToward(a_v3Current.m_fX, a_v3Goal.m_fX, a_fRate, 0.001f, a_fDelta),
                      BasicCamToward(a_v3Current.m_fY, a_v3Goal.m_fY, a_fRate, 0.001f, a_fDelta),
                      BasicCamToward(a_v3Current.m_fZ, a_v3Goal.m_fZ, a_fRate, 0.001f, a_fDelta));
    }

    struct oSBasicCamHit
    {
        // Starts above 1, the end of the ray, so that a test for f <= 1 also tells whether there
        // was a hit.
        float m_fFraction = 2.0f;
    };

    void BasicCamKeepClosest(oIPhysicObject*, const oCVec3&, float a_fFraction, void* a_pHit)
    {
        // Keeps the minimum, so the order in which hits are reported does not matter. Negative
        // fractions are dropped, and NaN fails both comparisons.
        auto* pHit = static_cast<oSBasicCamHit*>(a_pHit);
        if (a_fFraction >= 0.0f && a_fFraction < pHit->m_fFraction)
            pHit->m_fFraction = a_fFraction;
    }

    // The closest hit fraction along from-to, or a value above 1.
    float BasicCamRay(oIPhysicWorld & a_rWorld, const oCVec3& a_v3From, const oCVec3& a_v3To)
    {
        oSBasicCamHit oHit;
        // The result lives on this stack frame and is read right after the call, so hits have to
        // be reported before RayTest returns.
        a_rWorld.RayTest(oCPhysicFilter(0xFFFF, 0xFFFF), a_v3From, a_v3To, &BasicCamKeepClosest, &oHit,
                         false);
        return oHit.m_fFraction;
    }

    // The vector turned in longitude by a_fTurn and in latitude by a_fLift
    // (clamped off the poles) round the centre.
    oCVec3 BasicCamOrbit(const oCVec3& a_v3Centre, const oCVec3& a_v3Point, float a_fTurn, float a_fLift)
    {
        // Works in spherical coordinates so that the distance to the centre survives the turn. In
        // the rebuild below, longitude 0 points along +Z and latitude rises towards +Y, which has
        // to match what FromCartesian yields. Even with both angles 0 the latitude clamp applies:
        // a point straight above the centre is tipped 0.1 radians off the pole.
        oCSpherical o;
        o.FromCartesian(a_v3Point - a_v3Centre);
        const float fLongitude = BasicCamWrap(o.m_fLongitude + a_fTurn);
        float fLatitude = o.m_fLatitude + a_fLift;
        fLatitude =
            std::isfinite(fLatitude) ? std::clamp(fLatitude, -BasicCamLatitude, BasicCamLatitude) : 0.0f;
        return a_v3Centre + oCVec3(std::cos(fLatitude) * std::sin(fLongitude), std::sin(fLatitude),
                                   std::cos(fLatitude) * std::cos(fLongitude)) *
                                o.m_fRadius;
    }
} // namespace

// The order here is not the stream order: the target comes first in this list, while Serialize
// begins with the two offsets. A new member needs its own entry in both.
void oCBasicCamGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Basic cam"));
    a_pClass->SetVersion(1, VersionMinor);
    using C = oCBasicCamGo;
    oCreateMetaAttribute<oCTGoPtrImpl<oCGameObject>, C>(0x028BE9B6, "m_pTarget",
                                                        oMETA_OFFSETOF(C, m_pTarget));
    oCreateMetaAttribute<float, C>(0x0A54131F, "m_fTargetRadius", oMETA_OFFSETOF(C, m_fTargetRadius));
    oCreateMetaAttribute<oCVec3, C>(0x027C7A37, "m_v3CamPosOffset", oMETA_OFFSETOF(C, m_v3CamPosOffset));
    oCreateMetaAttribute<oCVec3, C>(0x027C7A38, "m_v3CamTgtOffset", oMETA_OFFSETOF(C, m_v3CamTgtOffset));
    oCreateMetaAttribute<float, C>(0x027C7A39, "m_fCamPosSmooth", oMETA_OFFSETOF(C, m_fCamPosSmooth));
    oCreateMetaAttribute<float, C>(0x027C7A3A, "m_fCamTgtSmooth", oMETA_OFFSETOF(C, m_fCamTgtSmooth));
    oCreateMetaAttribute<float, C>(0x0B41352A, "m_fSmoothIntensity", oMETA_OFFSETOF(C, m_fSmoothIntensity));
    oCreateMetaAttribute<float, C>(0x027C7E87, "m_fCamHeightFov", oMETA_OFFSETOF(C, m_fCamHeightFov));
    oCreateMetaAttribute<float, C>(0x027C7C94, "m_fFreeLookSmooth", oMETA_OFFSETOF(C, m_fFreeLookSmooth));
    oCreateMetaAttribute<oCVec2, C>(0x027C7C95, "m_v2FreeLookTgtAmplitude",
                                    oMETA_OFFSETOF(C, m_v2FreeLookTgtAmplitude));
    oCreateMetaAttribute<oCVec2, C>(0x027C802E, "m_v2FreeLookPosAmplitude",
                                    oMETA_OFFSETOF(C, m_v2FreeLookPosAmplitude));
    oCreateMetaAttribute<bool, C>(0x027C802F, "m_bEnableManualOrientation",
                                  oMETA_OFFSETOF(C, m_bEnableManualOrientation));
    oCreateMetaAttribute<float, C>(0x0A540805, "m_fManualOrientationFadeOutTime",
                                   oMETA_OFFSETOF(C, m_fManualOrientationFadeOutTime));
    oCreateMetaAttribute<bool, C>(0x027C8030, "m_bMoveWithLeftPad", oMETA_OFFSETOF(C, m_bMoveWithLeftPad));
    oCreateMetaAttribute<bool, C>(0x0A540919, "m_bAssignAudioListener",
                                  oMETA_OFFSETOF(C, m_bAssignAudioListener));
    oCreateMetaAttribute<bool, C>(0x0A54091A, "m_bUsePhysicCollision",
                                  oMETA_OFFSETOF(C, m_bUsePhysicCollision));
}

oCBasicCamGo::oCBasicCamGo() : m_pTarget(static_cast<oIGoPtrOwner*>(this))
{
    std::fill(std::begin(m_oStick.m_auKeys), std::end(m_oStick.m_auKeys), 0u);
    // _GameUpdate computes the weight itself, so the modifier is given no blend of its own.
    m_oModifier.m_eBlend = oCCameraModifier::BlendNone;
}

oCBasicCamGo::~oCBasicCamGo()
{
    // The modifier is a plain member and dies with this object, so it must be out of the tree
    // before its storage goes.
    LeaveTree();
}

// Reads into locals and commits them only once every field has arrived, so a stream that breaks
// off halfway does not leave a mix of old and new settings. Writing uses the same chain of calls,
// with the locals holding the current values.
bool oCBasicCamGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Writing emits every field; reading takes only those the stored minor version has. A version
    // 3 stream ends at the manual orientation flag, and the fade-out time, collision flag, radius,
    // fade rate and listener flag keep their present values.
    auto From = [&](std::uint32_t a_uFirst) { return bWriting || uMinor >= a_uFirst; };
    if (!oCPosRotGo::Serialize(a_rSerializer))
        return false;
    oCVec3 v3Pos = m_v3CamPosOffset, v3Tgt = m_v3CamTgtOffset;
    float fPosSmooth = m_fCamPosSmooth, fTgtSmooth = m_fCamTgtSmooth, fFreeLook = m_fFreeLookSmooth;
    oCVec2 v2Tgt = m_v2FreeLookTgtAmplitude, v2Pos = m_v2FreeLookPosAmplitude;
    float fFov = m_fCamHeightFov, fFadeOut = m_fManualOrientationFadeOutTime, fRadius = m_fTargetRadius,
          fIntensity = m_fSmoothIntensity;
    bool bLeft = m_bMoveWithLeftPad, bManual = m_bEnableManualOrientation, bCollision = m_bUsePhysicCollision,
         bListener = m_bAssignAudioListener;
    // The target is read in place rather than through a local, hence this copy to put back on
    // failure.
    const oCTGoPtrImpl<oCGameObject> oTargetBefore(m_pTarget);
    auto Float = [&](float& a_rf) { return a_rSerializer.SerializeFloat(&a_rf, nullptr); };
    auto Bool = [&](bool& a_rb) { return a_rSerializer.SerializeBool(&a_rb, nullptr); };
    // The order of this chain is the stored format, and && stops at the first failure. A further
    // field belongs at the end behind a new From number, with VersionMinor raised to match.
    const bool bDone = oSerializeVec3(a_rSerializer, v3Pos) && oSerializeVec3(a_rSerializer, v3Tgt) &&
                       Float(fPosSmooth) && Float(fTgtSmooth) && Float(fFreeLook) &&
                       oSerializeVec2(a_rSerializer, v2Tgt) && oSerializeVec2(a_rSerializer, v2Pos) &&
                       m_pTarget.Serialize(a_rSerializer) && (!From(1) || Float(fFov)) &&
                       (!From(2) || Bool(bLeft)) && (!From(3) || Bool(bManual)) &&
                       (!From(4) || (Float(fFadeOut) && Bool(bCollision) && Float(fRadius))) &&
                       (!From(5) || Float(fIntensity)) && (!From(6) || Bool(bListener));
    if (bWriting)
        return bDone;
    if (!bDone)
    {
        m_pTarget = oTargetBefore;
        return false;
    }
    m_v3CamPosOffset = v3Pos;
    m_v3CamTgtOffset = v3Tgt;
    m_fCamPosSmooth = fPosSmooth;
    m_fCamTgtSmooth = fTgtSmooth;
    m_fFreeLookSmooth = fFreeLook;
    m_v2FreeLookTgtAmplitude = v2Tgt;
    m_v2FreeLookPosAmplitude = v2Pos;
    m_fCamHeightFov = fFov;
    m_bMoveWithLeftPad = bLeft;
    m_bEnableManualOrientation = bManual;
    m_fManualOrientationFadeOutTime = fFadeOut;
    m_bUsePhysicCollision = bCollision;
    m_fTargetRadius = fRadius;
    m_fSmoothIntensity = fIntensity;
    m_bAssignAudioListener = bListener;
    return true;
}

void oCBasicCamGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    m_pTarget.Link(oEGoPtrLinkReason::Link);
    m_pTarget.Resolve();
}

void oCBasicCamGo::GameUnregister()
{
    oCPosRotGo::GameUnregister();
    m_pTarget.Unlink();
}

void oCBasicCamGo::GameStart()
{
    oCPosRotGo::GameStart();
    // Snapshots of the placement at start. _GameUpdate moves the modifier's points and leaves
    // these two alone.
    m_v3CurrentPosition = GetPosition();
    m_qCurrentRotation = GetRotation();
    if (oCGameScene* pScene = GetScene())
    {
        oCBasicCamStep::Schedule(pScene->GetMainScheduler(), this);
        // Lets GameStop know there is a step to take off, and SetVisible that the camera is
        // running.
        m_bScheduled = true;
    }
    m_bManual = false;
    m_fFadeTimer = 0.0f;
    m_fObstacleOffset = 0.0f;
    // The pad choice is handed over here, so a change to m_bMoveWithLeftPad takes effect at the
    // next start.
    m_oStick.SetSource(m_bMoveWithLeftPad, true, oSVirtualStickKeys::SourceFirstPad);
    // Without a camera context there is no tree to hang in.
    if (oCCameraSceneContext* pContext = oCCameraSceneContext::Find(GetScene()))
    {
        // The tree is given the address of a member of this object, so each start needs a
        // LeaveTree before destruction.
        pContext->GetRootModifier().AddChild(&m_oModifier);
        m_oModifier.m_bActive = true;
        m_oModifier.m_bRemoveWhenFaded = false;
        // An elapsed time equal to the blend time marks the blend as already over. The weight
        // begins at 0, so the modifier has no pull until the first _GameUpdate writes the
        // visibility into it.
        m_oModifier.m_fBlendElapsed = m_oModifier.m_fBlendTime;
        m_oModifier.m_fWeight = 0.0f;
    }
}

// Runs from GameStop and again from the destructor, so it has to tolerate a modifier that has
// already left.
void oCBasicCamGo::LeaveTree()
{
    m_oModifier.m_bActive = false;
    m_oModifier.m_bRemoveWhenFaded = true;
    m_oModifier.m_fBlendElapsed = 0.0f;
    m_oModifier.m_fWeight = 0.0f;
    m_oModifier.LeaveParents();
}

void oCBasicCamGo::GameStop()
{
    // The flag is cleared below even when the scene is already gone, so a second stop does not
    // unschedule again.
    if (m_bScheduled && GetScene() != nullptr)
        oCBasicCamStep::Unschedule(GetScene()->GetMainScheduler(), this);
    m_bScheduled = false;
    LeaveTree();
    oCPosRotGo::GameStop();
}

void oCBasicCamGo::SetVisible(bool a_bVisible)
{
    oCPosRotGo::SetVisible(a_bVisible);
    if (!a_bVisible && m_bScheduled)
    {
        // The visibility has to drop along with the weight: _GameUpdate copies it into the weight,
        // and a leftover 1 would bring the view back next frame and fade it out slowly. Once shown
        // again, the camera fades in from 0.
        m_fVisibility = 0.0f;
        m_oModifier.m_fWeight = 0.0f;
    }
}

void oCBasicCamGo::GetBounds(oCBox3& a_rOut) const
{
    const oCVec3 v3Half(0.5f, 0.5f, 0.5f);
    a_rOut = oCBox3(GetPosition() - v3Half, GetPosition() + v3Half);
}

void oCBasicCamGo::_GameUpdate(const oSTime&)
{
    const oCGameObject* pTarget = m_pTarget.Get();
    oCGameScene* pScene = GetScene();
    // Without a target or scene the modifier keeps its last points and weight.
    if (pTarget == nullptr || pScene == nullptr)
        return;
    const float fDeltaRaw = pScene->GetGameTime().m_fDelta;
    // A negative or non-finite delta counts as 0, so timers, angles and smoothing stand still for
    // that frame instead of running backwards.
    const float fDelta = std::isfinite(fDeltaRaw) && fDeltaRaw > 0.0f ? fDeltaRaw : 0.0f;
    // 1. The target's frame.
    const oCVec3 T = pTarget->GetWorldPosition();
    const oCQuaternion q = pTarget->GetWorldRotation();
    // A and B are the target's X and Z axes, the matching columns of the rotation matrix of q,
    // which is taken to be a unit quaternion. Identity gives (1, 0, 0) and (0, 0, 1); a quarter
    // turn about Y (y = w = 0.7071) gives (0, 0, -1) and (1, 0, 0).
    const oCVec3 A(1.0f - 2.0f * (q.m_fY * q.m_fY + q.m_fZ * q.m_fZ),
                   2.0f * (q.m_fX * q.m_fY + q.m_fZ * q.m_fW), 2.0f * (q.m_fX * q.m_fZ - q.m_fY * q.m_fW));
    const oCVec3 B(2.0f * (q.m_fX * q.m_fZ + q.m_fY * q.m_fW), 2.0f * (q.m_fY * q.m_fZ - q.m_fX * q.m_fW),
                   1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY));
    // 2. The raw points.
    const oCVec3& o = m_v3CamPosOffset;
    const oCVec3& t = m_v3CamTgtOffset;
    // The Y offset follows the world's up, while X and Z follow the target's axes. With an offset
    // of (0, 2, -5) and that quarter turn, the eye stands at T + (-5, 2, 0).
    oCVec3 P = T + A * o.m_fX + oCVec3(0.0f, o.m_fY, 0.0f) + B * o.m_fZ;
    oCVec3 S = T + A * t.m_fX + oCVec3(0.0f, t.m_fY, 0.0f) + B * t.m_fZ;
    // A target frame that is not finite or stands beyond the world's bound
    // is not taken (nor one whose points leave the float range): the camera
    // keeps its last eye and look-at point and goes on from them once the
    // target is usable again.
    const auto Finite = [](const oCVec3& a_v3) {
        return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
    };
    // Returning here also skips the visibility step, so a running fade pauses until the target's
    // frame is usable.
    if (!oIsPhysicPosition(T.m_fX, T.m_fY, T.m_fZ) || !Finite(P) || !Finite(S) || !Finite(A) || !Finite(B))
        return;
    // 3. The stick.
    float sx = 0.0f, sy = 0.0f;
    m_oStick.GetValue(sx, sy);
    if (!std::isfinite(sx) || !std::isfinite(sy))
        sx = sy = 0.0f;
    // 4. The free-look angles.
    if (m_bEnableManualOrientation)
    {
        // The release test comes before the stick is looked at, so a stick still held takes manual
        // mode back in the same frame, with the fade timer already started.
        if (m_bManual)
        {
            const oCVec3 d = T - m_v3SavedPosition;
            const bool bMoved = std::fabs(d.m_fX) > 0.2f || std::fabs(d.m_fY) > 0.2f ||
                                std::fabs(d.m_fZ) > 0.2f || d.SquaredLength() > 0.04f;
            // The dot product of two unit quaternions is the cosine of half the angle between
            // them, hence the doubling below. Rounding may push it just past 1, where acos would
            // give NaN.
            const float fDot = std::clamp(oCQuaternion::Dot(q, m_qSavedRotation), -1.0f, 1.0f);
            if (bMoved || 2.0f * std::acos(fDot) > BasicCamPi / 8.0f)
            {
                m_bManual = false;
                m_fFadeTimer = m_fManualOrientationFadeOutTime;
            }
        }
        if (sx != 0.0f || sy != 0.0f)
        {
            m_bManual = true;
            // Unbounded (the amplitudes scale it), restarting at 0 only when
            // it is no longer a number.
            m_fYaw += sx * fDelta;
            if (!std::isfinite(m_fYaw))
                m_fYaw = 0.0f;
            // The reference is taken anew on each frame with stick input, so the target's movement
            // counts from the last push and not from the first.
            m_v3SavedPosition = T;
            m_qSavedRotation = q;
            // The absolute value keeps the clamp's bounds in order for a negative amplitude. The
            // same amplitude scales the pitch again in the orbit below: at 0.5 the pitch stops at
            // 0.5 and lifts the eye by at most 0.25 radians.
            const float fLimit = std::fabs(m_v2FreeLookPosAmplitude.m_fY);
            m_fPitch = std::clamp(m_fPitch + sy * fDelta, -fLimit, fLimit);
        }
        if (!m_bManual)
        {
            m_fYaw = BasicCamToward(m_fYaw, 0.0f, m_fFreeLookSmooth, 0.01f, fDelta);
            m_fPitch = BasicCamToward(m_fPitch, 0.0f, m_fFreeLookSmooth, 0.01f, fDelta);
        }
    }
    else
    {
        // Here the stick's position is itself the goal, so releasing it brings the view back to
        // the centre; in manual mode it acts as a speed and the angles stay where they were left.
        m_fYaw = BasicCamToward(m_fYaw, sx, m_fFreeLookSmooth, 0.01f, fDelta);
        m_fPitch = BasicCamToward(m_fPitch, sy, m_fFreeLookSmooth, 0.01f, fDelta);
    }
    // 5.
    if (m_fFadeTimer > 0.0f)
        m_fFadeTimer -= fDelta;
    // 6. The ground probe.
    oIPhysicWorld* pWorld = m_bUsePhysicCollision ? pScene->m_pPhysicWorld : nullptr;
    if (pWorld != nullptr)
    {
        // The ray runs from 10 above the eye to 10 below. A hit at f = 0.25 puts the ground 5
        // above the eye, which is raised by 6; at f = 0.8 the ground is 6 below and the eye stays.
        const float f = BasicCamRay(*pWorld, P + oCVec3(0.0f, 10.0f, 0.0f), P - oCVec3(0.0f, 10.0f, 0.0f));
        if (f <= 1.0f)
        {
            const float fGround = (P.m_fY + 10.0f) * (1.0f - f) + (P.m_fY - 10.0f) * f + 1.0f;
            P.m_fY = std::max(P.m_fY, fGround);
        }
    }
    // 7, 8. The free look round the target: the look-at point under its own
    // amplitude, the eye under its own (either may be zero while the other
    // turns).
    const bool bTurned = m_fYaw != 0.0f || m_fPitch != 0.0f;
    const auto Applies = [&](const oCVec2& a_v2Amplitude) {
        // A pending obstacle offset lets a point through even when its amplitude is zero. Both
        // angles then come to 0 and only the latitude clamp can move it.
        return (bTurned && (a_v2Amplitude.m_fX != 0.0f || a_v2Amplitude.m_fY != 0.0f)) || m_fObstacleOffset != 0.0f;
    };
    // The look-at point turns against the eye, but the obstacle offset, which is zero or negative,
    // lifts both for positive amplitudes: -0.2 with an amplitude of 0.5 and no pitch gives +0.1
    // radians each.
    if (Applies(m_v2FreeLookTgtAmplitude))
        S = BasicCamOrbit(T, S, -m_fYaw * m_v2FreeLookTgtAmplitude.m_fX,
                          -(m_fPitch + m_fObstacleOffset) * m_v2FreeLookTgtAmplitude.m_fY);
    if (Applies(m_v2FreeLookPosAmplitude))
        P = BasicCamOrbit(T, P, m_fYaw * m_v2FreeLookPosAmplitude.m_fX,
                          (m_fPitch - m_fObstacleOffset) * m_v2FreeLookPosAmplitude.m_fY);
    // 9. The obstacle probe.
    if (pWorld != nullptr)
    {
        // A hit close to the target is taken for the target itself. From 10 away with a radius of
        // 1.5, f = 0.9 lies 1 from it and is ignored, while f = 0.5 lies 5 from it and blocks the
        // view. The offset then falls by 0.25 per second, and otherwise decays to 0. The orbit has
        // already run, so a change shows in the next frame.
        const float f = BasicCamRay(*pWorld, P, T);
        const oCVec3 v3Away = f <= 1.0f ? (P + (T - P) * f) - T : oCVec3(0.0f, 0.0f, 0.0f);
        const float r = m_fTargetRadius;
        if (f <= 1.0f && (std::fabs(v3Away.m_fX) > r || std::fabs(v3Away.m_fY) > r ||
                          std::fabs(v3Away.m_fZ) > r || v3Away.SquaredLength() > r * r))
            m_fObstacleOffset -= 0.25f * fDelta;
        else if (std::fabs(m_fObstacleOffset) < 0.001f)
            m_fObstacleOffset = 0.0f;
        else
            m_fObstacleOffset *= 1.0f - std::min(fDelta, 1.0f);
    }
    // 10. Smoothing, back in over the fade-out time (at once for a time of 0).
    const float fFadeOut = m_fManualOrientationFadeOutTime;
    // With a fade-out time of 1.5 and 0.75 left on the timer, k is 0.5 and both smoothing rates
    // run at half strength.
    const float k = fFadeOut > 0.0f ? std::clamp(1.0f - m_fFadeTimer / fFadeOut, 0.0f, 1.0f) : 1.0f;
    // Smoothing starts from the points still stored in the modifier, so writing to them through
    // GetModifier shifts where the next frame begins.
    const oCVec3 v3Target = BasicCamToward(m_oModifier.m_v3Target, S, m_fCamTgtSmooth * k, fDelta);
    const oCVec3 v3Eye = BasicCamToward(m_oModifier.m_v3Eye, P, m_fCamPosSmooth * k, fDelta);
    // 11. The visibility weight.
    if (m_fSmoothIntensity == 0.0f)
        m_fVisibility = IsVisible() ? 1.0f : 0.0f;
    else
    {
        // A linear fade, unlike the smoothing above: an intensity of 2 takes half a second from 0
        // to 1, and the same back down when hidden.
        const float fStep = m_fSmoothIntensity * fDelta * (IsVisible() ? 1.0f : -1.0f);
        m_fVisibility = std::isfinite(fStep) ? std::clamp(m_fVisibility + fStep, 0.0f, 1.0f) : 0.0f;
    }
    m_oModifier.m_fWeight = m_fVisibility;
    // 12.
    if (Finite(v3Eye) && Finite(v3Target))
    {
        // A result that is not finite is not stored, since it would be the starting point of the
        // next frame's smoothing and spoil that as well.
        m_oModifier.SetEye(v3Eye);
        m_oModifier.SetTarget(v3Target);
    }
    // Written anew each frame, so an up vector or field of view set through GetModifier lasts only
    // until the next update.
    m_oModifier.m_v3Up = oCVec3(0.0f, 1.0f, 0.0f);
    m_oModifier.m_fFieldOfView = m_fCamHeightFov;
    // 13. The listener at the eye, facing the target's X axis.
    if (m_bAssignAudioListener)
        if (oIAudioModule* pModule = oIAudioModule::GetInstance())
        {
            // A has length 1 only for a unit quaternion, so it is normalised here, with the world
            // X axis standing in when it is too short to divide by.
            const float fA = A.Length();
            const oCVec3 v3Forward = fA > 1e-7f ? A * (1.0f / fA) : oCVec3(1.0f, 0.0f, 0.0f);
            pModule->SetListener(v3Eye, v3Forward, oCVec3(0.0f, 1.0f, 0.0f), oCVec3(0.0f, 0.0f, 0.0f));
        }
}
