/*
 * Runs a playable hero from registration to stop. Registration loads the clips and links signals,
 * probe and cameras; GameStart copies the stored placement into the current one and joins the
 * scene's update step. There _GameUpdate boils the stick or the AI goal down to two numbers,
 * forward and turn, from which it derives the yaw, the velocity, the body's node and the
 * animation. The yaw is the source of the rotation, so whatever turns the hero from outside has to
 * set it too. Aiming is a separate branch that places the marker and looks for a detector. The AI
 * move call at the end just hands a hero its goal, which later updates work off.
 */
#include "Engine/Game/Hero/oCBasicHeroGo.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCExtentUnion.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Text/oFormat.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCamera.h"
#include "Common/Reflection/oCTGoPtrMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Game/Saves/oCGameSave.h"
#include "Engine/World/Scene/oISceneCameraView.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Physics/oIPhysicObject.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Physics/oPhysicQueries.h"
#include "Engine/Physics/Objects/oPhysicGoSupport.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oIMeshClipPlayer.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/GameObjects/Calls/oGameCallHelpers.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCBasicHeroGo, oCBasicHeroGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCBasicHeroAiMoveCall, oCBasicHeroAiMoveCall::ClassId, oIGameCall, oEMetaRoute::Virtual)

// The meta class of pointers to heroes (the AI move call's member).
template class oCTGoPtrImpl<oCBasicHeroGo>;
template class oCTGoPtr<oCBasicHeroGo>;
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCBasicHeroGo>)

namespace
{
using oCHeroStep = oCTGameAtomArrayScheduleStep<oCBasicHeroGo, &oCBasicHeroGo::_GameUpdate,
                                                oCBasicHeroGo::UpdatePriority, oCBasicHeroGo::ClassId, false>;

constexpr float Pi = 3.14159265358979f;
constexpr float TwoPi = 6.28318530717959f;
// The first pad's key block: button n is key 94 + n.
constexpr std::uint32_t PadButton0 = 94;
// Button 0 serves two actions: it jumps outside aim mode and triggers a detector inside it, so one
// press cannot do both in the same update.
constexpr std::uint32_t PadButton5 = 99;

bool Held(std::uint32_t a_uKey)
{
    return oGetInputKeyState(a_uKey).IsHeld();
}

// Pressed this frame and not consumed by someone else.
bool JustPressed(std::uint32_t a_uKey)
{
    const oSInputKeyState& rState = oGetInputKeyState(a_uKey);
    return rState.IsJustStroke() && !rState.IsSuppressed();
}

std::uint32_t KeyCode(const char* a_pszName)
{
    return oInputKeyByName(a_pszName);
}

// Dead band for the steering numbers: 0.08 becomes 0 and 0.3 stays 0.3. An exact 0 matters,
// because the animation choice compares forward and turn with 0 to tell idle, turning and walking
// apart.
float ZeroSmall(float a_f)
{
    return std::fabs(a_f) <= 0.1f ? 0.0f : a_f;
}

// Row 0 of the rotation's matrix serves as the hero's right axis and row 2 as its ahead axis; the
// translation is left at the origin.
oCVec3 Row(const oCQuaternion& a_rq, int a_iRow)
{
    oCMatrix4 m4;
    m4.SetRotationTranslation(oCVec3(), a_rq);
    return m4.GetRow(a_iRow);
}

// A turn about y by the half-angle form, so a yaw of pi/2 gives y = w = 0.7071. Heading undoes it:
// feeding that quaternion back yields pi/2.
oCQuaternion YawRotation(float a_fYaw)
{
    oCQuaternion q;
    q.m_fX = 0.0f;
    q.m_fY = std::sin(a_fYaw * 0.5f);
    q.m_fZ = 0.0f;
    q.m_fW = std::cos(a_fYaw * 0.5f);
    return q;
}

// Compares exactly, without a tolerance: it decides whether the node needs writing, and a
// tolerance would let slow movement go unshown.
bool SameVec(const oCVec3& a_rA, const oCVec3& a_rB)
{
    return a_rA.m_fX == a_rB.m_fX && a_rA.m_fY == a_rB.m_fY && a_rA.m_fZ == a_rB.m_fZ;
}

bool SameQuat(const oCQuaternion& a_rA, const oCQuaternion& a_rB)
{
    return a_rA.m_fX == a_rB.m_fX && a_rA.m_fY == a_rB.m_fY && a_rA.m_fZ == a_rB.m_fZ && a_rA.m_fW == a_rB.m_fW;
}

// Stand-by for a scene without a camera view. The static is reset on each call, so a caller gets a
// freshly constructed camera through a reference that outlives the call.
oCCamera& DefaultCamera()
{
    static oCCamera s_oCamera;
    s_oCamera = oCCamera();
    return s_oCamera;
}
} // namespace

void oCBasicHeroGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Basic hero"));
    a_pClass->SetVersion(1, VersionMinor);
}

// The pointers, the probe and the signals are given this hero as their owner, so they are bound to
// its address. The three components are members, registered here by address and taken out again in
// the destructor.
oCBasicHeroGo::oCBasicHeroGo()
    : m_pCamera(static_cast<oIGoPtrOwner*>(this)), m_pAimCamera(static_cast<oIGoPtrOwner*>(this)),
      m_pAimMarker(static_cast<oIGoPtrOwner*>(this)), m_oControlProbe(static_cast<oIGoPtrOwner*>(this)),
      m_oTargetInReachSignal(this), m_oTargetOutOfReachSignal(this), m_oActionSignal(this), m_oAimStartSignal(this),
      m_oAimEndSignal(this), m_oJumpSignal(this), m_oAiMoveDoneSignal(this)
{
    AddComponent(&m_oAnimatedBody, oCString("Animated body"));
    AddComponent(&m_oStick, oCString("Stick"));
    AddComponent(&m_oCharacter, oCString("Character"));
}

oCBasicHeroGo::~oCBasicHeroGo()
{
    // The step was scheduled with a pointer to this hero, so it is left first, while the
    // components that an update uses are still attached. They then go in the reverse order of
    // their adding.
    LeaveStep();
    RemoveComponent(&m_oCharacter);
    RemoveComponent(&m_oStick);
    RemoveComponent(&m_oAnimatedBody);
}

// The order of the reads is the stored format. A new member goes after the existing ones, under a
// new first minor and with VersionMinor raised to match; inserting one earlier would shift
// whatever follows in older data.
bool oCBasicHeroGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // True when writing, or when the stored minor already had the block. Data of minor 4 reads the
    // blocks marked 2, 3 and 4 and skips those from 5 on, whose members keep the values they had.
    auto From = [&](std::uint32_t a_uFirst) { return bWriting || uMinor >= a_uFirst; };
    if (!oCPosRotGo::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oAnimatedBody, nullptr) ||
        !m_rIdleAnim.Serialize(a_rSerializer) || !m_rWalkAnim.Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeFloat(&m_fWalkSpeed, nullptr) || !a_rSerializer.SerializeFloat(&m_fTurnSpeed, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oStick, nullptr) || !a_rSerializer.SerializeObject(&m_oCharacter, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bUsePhysics, nullptr))
        return false;
    if (From(2) && !a_rSerializer.SerializeBool(&m_bWorldSpaceStick, nullptr))
        return false;
    if (From(3) && (!m_rAirAnim.Serialize(a_rSerializer) || !m_rRunAnim.Serialize(a_rSerializer) ||
                    !a_rSerializer.SerializeFloat(&m_fRunSpeed, nullptr)))
        return false;
    if (From(4) && (!a_rSerializer.SerializeBool(&m_bShowBody, nullptr) ||
                    !oSerializeVec2(a_rSerializer, m_v2StickSmoothing)))
        return false;
    if (From(5) && !a_rSerializer.SerializeBool(&m_bPlayerControlled, nullptr))
        return false;
    if (From(6) && (!m_pCamera.Serialize(a_rSerializer) || !m_pAimCamera.Serialize(a_rSerializer) ||
                    !m_pAimMarker.Serialize(a_rSerializer)))
        return false;
    if (From(7) && !m_rTurnAnim.Serialize(a_rSerializer))
        return false;
    if (From(8) && !a_rSerializer.SerializeFloat(&m_fActionReach, nullptr))
        return false;
    if (From(9) && (!m_oTargetInReachSignal.SerializeMember(a_rSerializer) ||
                    !m_oTargetOutOfReachSignal.SerializeMember(a_rSerializer) ||
                    !m_oActionSignal.SerializeMember(a_rSerializer) || !m_oJumpSignal.SerializeMember(a_rSerializer)))
        return false;
    if (From(10) && !a_rSerializer.SerializeFloat(&m_fRunThreshold, nullptr))
        return false;
    if (From(11) && !oTSerializeVector(a_rSerializer, m_vrExtraAnims, "m_vrExtraAnims"))
        return false;
    if (From(12) && !a_rSerializer.SerializeObject(&m_oControlProbe, nullptr))
        return false;
    if (From(13) &&
        (!m_oAimStartSignal.SerializeMember(a_rSerializer) || !m_oAimEndSignal.SerializeMember(a_rSerializer)))
        return false;
    return !From(14) || m_oAiMoveDoneSignal.SerializeMember(a_rSerializer);
}

void oCBasicHeroGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    // A hero that is hidden at registration or does not use physics asks for no physics character
    // at start.
    m_oCharacter.SetCreateOnStart(IsVisible() && m_bUsePhysics);
    if (oIMeshClipService* pClips = oGetMeshClipService())
    {
        // The order must follow EAnim, because the clip found for entry i lands in m_apClips[i],
        // which is later indexed by the chosen animation.
        const oCResourceRef* apRefs[5] = {&m_rIdleAnim, &m_rWalkAnim, &m_rAirAnim, &m_rRunAnim, &m_rTurnAnim};
        for (std::uint32_t i = 0; i < 5; ++i)
            if (!apRefs[i]->IsEmpty())
                pClips->FindClip(*apRefs[i], m_apClips[i]);
        // Emptied first so that a second registration does not add the clips twice. Empty
        // references are left out, so an index here need not match the one in m_vrExtraAnims.
        m_vpExtraClips.Clear();
        for (const oCResourceRef& rRef : m_vrExtraAnims)
            if (!rRef.IsEmpty())
                pClips->FindClip(rRef, *m_vpExtraClips.Add(oCTResourcePtr<oIResource>()));
    }
    for (oCGameCallSignal* pSignal : {&m_oTargetInReachSignal, &m_oTargetOutOfReachSignal, &m_oActionSignal,
                                      &m_oAimStartSignal, &m_oAimEndSignal, &m_oJumpSignal, &m_oAiMoveDoneSignal})
        if (!pSignal->Register(GetScene()))
            return; // the signal went, and its holder with it
    m_oControlProbe.Register();
    m_pCamera.Link(oEGoPtrLinkReason::Link);
    m_pAimCamera.Link(oEGoPtrLinkReason::Link);
    m_pAimMarker.Link(oEGoPtrLinkReason::Link);
}

void oCBasicHeroGo::OnPostGameRegister()
{
    oCPosRotGo::OnPostGameRegister();
    for (oCGameCallSignal* pSignal : {&m_oTargetInReachSignal, &m_oTargetOutOfReachSignal, &m_oActionSignal,
                                      &m_oAimStartSignal, &m_oAimEndSignal, &m_oJumpSignal, &m_oAiMoveDoneSignal})
        if (!pSignal->OnSignalPostRegister())
            return; // the signal went, and its holder with it
    m_oControlProbe.PostRegister();
    m_pCamera.Resolve();
    m_pAimCamera.Resolve();
    m_pAimMarker.Resolve();
}

void oCBasicHeroGo::GameUnregister()
{
    // A hero unregistered without a stop must not stay in the step.
    LeaveStep();
    // Forgotten along with the clips, so that the next start or update plays its animation anew
    // instead of taking it as already running.
    m_eStartedAnim = AnimNone;
    for (oCTResourcePtr<oIResource>& rClip : m_apClips)
        rClip.Release();
    m_vpExtraClips.Clear();
    m_pCamera.Unlink();
    m_pAimCamera.Unlink();
    m_pAimMarker.Unlink();
    for (oCGameCallSignal* pSignal : {&m_oTargetInReachSignal, &m_oTargetOutOfReachSignal, &m_oActionSignal,
                                      &m_oAimStartSignal, &m_oAimEndSignal, &m_oJumpSignal, &m_oAiMoveDoneSignal})
        (void)pSignal->CancelPending(); // a teardown goes on
    m_oControlProbe.Unregister();
    oCPosRotGo::GameUnregister();
}

void oCBasicHeroGo::GameStart()
{
    oCPosRotGo::GameStart();
    m_bAimState = false;
    // Twice the character's width, so a width of 0.4 counts an AI move as arrived within 0.8. It
    // is worked out here once; a width changed later takes effect at the next start.
    m_fArrivalDistance = 2.0f * m_oCharacter.m_fWidth;
    // JoinStep is called from here alone, so a hero hidden at this moment gets no updates until it
    // is started again while visible; SetVisible does not make up for it.
    if (!IsVisible())
        return;
    // From here on the current placement moves, and the stored one stays as the place to start
    // from again.
    m_v3CurrentPosition = m_v3Position;
    m_qCurrentRotation = m_qRotation;
    // Updates rebuild the rotation from the yaw, so it has to begin at the stored heading;
    // otherwise the first update would turn the hero to whatever yaw was left over.
    m_fYaw = WrapYaw(Heading(m_qRotation));
    if (m_apClips[AnimIdle].Get())
        StartAnimation(AnimIdle, 0.0f);
    ShowBody();
    m_oCharacter.SetFootPosition(m_v3CurrentPosition);
    m_oCharacter.SetRotation(m_qCurrentRotation);
    JoinStep();
}

void oCBasicHeroGo::GameStop()
{
    // Both lists hold plain pointers into the scene's objects and are not owned. Emptying the
    // bodies also makes CollectHeroes gather again after the next start.
    m_vpHeroes.Clear();
    m_vpBodies.Clear();
    m_eStartedAnim = AnimNone;
    // Whatever the visibility now: a hero hidden after it started is still
    // in the step and must leave it.
    LeaveStep();
    oCPosRotGo::GameStop();
}

void oCBasicHeroGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCPosRotGo::CheckData(a_uLevel, a_rReport);
    for (oCGameCallSignal* pSignal : {&m_oTargetInReachSignal, &m_oTargetOutOfReachSignal, &m_oActionSignal,
                                      &m_oAimStartSignal, &m_oAimEndSignal, &m_oJumpSignal, &m_oAiMoveDoneSignal})
        if (!pSignal->CheckData(a_uLevel, a_rReport, this))
            return; // the signal went, and its holder with it
    m_oControlProbe.CheckData(a_uLevel, a_rReport, this);
}

void oCBasicHeroGo::SetVisible(bool a_bVisible)
{
    oCPosRotGo::SetVisible(a_bVisible);
    ShowBody();
}

void oCBasicHeroGo::ShowBody()
{
    // Two switches have to agree: the object's visibility and the stored m_bShowBody. With
    // m_bShowBody off the hero is still updated, just without a visible body.
    m_oAnimatedBody.SetVisible(IsVisible() && m_bShowBody);
}

void oCBasicHeroGo::GetBounds(oCBox3& a_rOut) const
{
    a_rOut = m_oAnimatedBody.GetWorldBounds();
}

void oCBasicHeroGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCPosRotGo::SetPosition(a_rv3Position);
    // Before the start the node follows the stored placement directly. Once started, _GameUpdate
    // writes the node from the current position, so the stored one no longer moves it.
    if (!IsStarted())
        m_oAnimatedBody.PlaceNode(a_rv3Position);
}

void oCBasicHeroGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    oCPosRotGo::SetRotation(a_rqRotation);
    if (!IsStarted() && m_oAnimatedBody.m_pNode)
        m_oAnimatedBody.m_pNode->SetRotation(a_rqRotation);
}

void oCBasicHeroGo::SetWorldPosition(const oCVec3& a_rv3Position)
{
    // Both are set together because an update with physics takes the position back from the
    // character; changing the hero's alone would be undone there.
    m_v3CurrentPosition = a_rv3Position;
    m_oCharacter.SetFootPosition(a_rv3Position);
}

void oCBasicHeroGo::SetWorldRotation(const oCQuaternion& a_rqRotation)
{
    m_qCurrentRotation = a_rqRotation;
    // Without this the next update would turn the hero back to its old yaw. Only the heading
    // lasts: any pitch or roll in the rotation is gone once an update rebuilds it from the yaw.
    m_fYaw = WrapYaw(Heading(a_rqRotation));
    m_oCharacter.SetRotation(a_rqRotation);
}

// Keeps a copy of the goal, so a destination that moves afterwards is not followed. A call during
// a running move replaces its goal.
void oCBasicHeroGo::SetAiTarget(const oCVec3& a_rv3Position, const oCQuaternion& a_rqRotation)
{
    m_v3AiPosition = a_rv3Position;
    m_qAiRotation = a_rqRotation;
    m_bAiActive = true;
}

float oCBasicHeroGo::Heading(const oCQuaternion& a_rq)
{
    // s and n are the z and x parts of the rotation's z axis. For a pure yaw a they come to cos a
    // and sin a, so atan2 gives a back; near s = 0 the answer is a quarter turn with the sign of
    // n.
    const float s = 1.0f - 2.0f * (a_rq.m_fX * a_rq.m_fX + a_rq.m_fY * a_rq.m_fY);
    const float n = 2.0f * (a_rq.m_fW * a_rq.m_fY + a_rq.m_fX * a_rq.m_fZ);
    if (std::fabs(s) < 1e-6f)
        return n < 0.0f ? -Pi * 0.5f : Pi * 0.5f;
    return std::atan2(n, s);
}

float oCBasicHeroGo::WrapYaw(float a_fYaw)
{
    if (!std::isfinite(a_fYaw))
        return 0.0f;
    if (a_fYaw >= -Pi && a_fYaw < Pi)
        return a_fYaw;
    // Shifts by pi, wraps into one turn and shifts back: 4.0 becomes 7.1416, then 0.8584, then
    // -2.2832. fmod keeps the sign of its input, so a negative remainder needs one more turn: -4.0
    // gives -0.8584, then 5.4248, then 2.2832.
    float f = std::fmod(a_fYaw + Pi, TwoPi);
    if (f < 0.0f)
        f += TwoPi;
    f -= Pi;
    // Rounding may land on the open end.
    return f >= Pi ? -Pi : (f < -Pi ? -Pi : f);
}

bool oCBasicHeroGo::IsControlEnabled()
{
    // The probe gates the jump and the triggering of a detector. Walking, turning and aiming go on
    // whatever it answers.
    return m_oControlProbe.IsTrue();
}

bool oCBasicHeroGo::IsGrounded() const
{
    // Without physics there is nothing to fall from, so the hero counts as grounded and the air
    // animation is not chosen. With physics the character decides, or, while there is none, the
    // time spent in the air.
    if (!m_bUsePhysics)
        return true;
    if (const oIPhysicCharacter* pCharacter = m_oCharacter.GetCharacter())
        return pCharacter->IsOnGround();
    return m_oCharacter.GetAirTime() < oCPhysicCharacterGoCpt::GroundedAirTime;
}

oCVec3 oCBasicHeroGo::CharacterPosition() const
{
    oCVec3 v3;
    m_oCharacter.GetFootPosition(v3);
    return v3;
}

void oCBasicHeroGo::CollectHeroes()
{
    // Tests the bodies, not the heroes: once a body is found the list stays until GameStop, and as
    // long as there is none the scene is searched again on each update.
    if (m_vpBodies.Count() != 0 || !GetScene())
        return;
    m_vpHeroes.Clear();
    for (oCGameObject* pObject : GetScene()->GetObjects())
    {
        // Accepts derived classes too, and this hero itself, so its own body is among those the
        // aim ray passes over.
        if (!pObject || !oIsKindOfMetaClass(pObject->GetMetaClass(), oCBasicHeroGo::GetStaticMetaClass()))
            continue;
        auto* pHero = static_cast<oCBasicHeroGo*>(pObject);
        m_vpHeroes.Add(pHero);
        if (oIPhysicObject* pBody = pHero->m_oCharacter.GetBody())
            m_vpBodies.Add(pBody);
    }
}

void oCBasicHeroGo::_GameUpdate(const oSTime& a_rTime)
{
    // A hidden hero stays in the step but does nothing. Its AI goal is kept, so a move resumes
    // when it is shown again.
    if (!IsVisible() || !GetScene())
        return;
    // Two clocks run side by side: t, the step's delta, drives the stick smoothing and the climb
    // towards an AI goal; dt, the scene's game time delta, drives turning, walking and jumping.
    const float t = a_rTime.m_fDelta;
    const float dt = GetScene()->GetGameTime().m_fDelta;
    // 1-3.
    const bool bControl = IsControlEnabled();
    CollectHeroes();
    const bool bAim = Held(oEInputKey_Ctrl) || Held(PadButton5);
    // 4.
    float fForward = 0.0f, fTurn = 0.0f;
    bool bRun = false;
    // Both axes come from the rotation the last update left. Directions are projected on them: the
    // share along v3Ahead becomes forward, the share along v3Right becomes turn.
    const oCVec3 v3Right = Row(m_qCurrentRotation, 0);
    const oCVec3 v3Ahead = Row(m_qCurrentRotation, 2);
    const oISceneCameraView* pCameras = oISceneCameraView::Find(GetScene());
    // 5. The stick.
    if (m_bPlayerControlled && !m_bAiActive && !bAim)
    {
        float x = 0.0f, y = 0.0f;
        m_oStick.GetValueInDeadZone(x, y);
        const float kY = m_v2StickSmoothing.m_fY, kX = m_v2StickSmoothing.m_fX;
        // Blends the new value into the previous one with weight kY * t. With kY = 10, t = 0.02, a
        // previous 0 and a stick at 1, y becomes 0.2. A change below 0.01 is taken as it is, so
        // the value settles instead of creeping, and a factor of 0 turns the smoothing off.
        if (kY != 0.0f && std::fabs(m_fPreviousY - y) >= 0.01f)
            y = y * (kY * t) + (1.0f - kY * t) * m_fPreviousY;
        if (kX != 0.0f && std::fabs(m_fPreviousX - x) >= 0.01f)
            x = x * (kX * t) + (1.0f - kX * t) * m_fPreviousX;
        // Holds the smoothed values, not the raw ones: they feed the next blend, and the Y one is
        // compared with the run threshold below.
        m_fPreviousX = x;
        m_fPreviousY = y;
        if (m_bWorldSpaceStick)
        {
            fForward = -y;
            fTurn = -x;
        }
        else
        {
            const oCCamera& rCamera = pCameras ? pCameras->GetSceneCamera() : DefaultCamera();
            oCVec3 v = rCamera.m_v3Target - rCamera.m_v3Position;
            v.Normalize();
            // The view's right axis, flattened to the ground and normalized again, so that a
            // camera looking down does not shorten the sideways share.
            oCVec3 r = oCVec3::Cross(rCamera.m_v3Up, v);
            r.m_fY = 0.0f;
            r.Normalize();
            oCVec3 f;
            rCamera.GetHorizontalForward(f);
            const oCVec3 d = r * -x + f * -y;
            fForward = ZeroSmall(oCVec3::Dot(d, v3Ahead));
            fTurn = ZeroSmall(oCVec3::Dot(d, v3Right));
            // The wanted direction lies behind the hero, so it turns on the spot at full rate
            // instead of walking backwards. Straight behind, with forward -1 and turn 0, it turns
            // with +1; a turn of 0 would leave it stuck.
            if (fForward < 0.0f)
            {
                fForward = 0.0f;
                fTurn = fTurn < 0.0f ? -1.0f : 1.0f;
            }
        }
    }
    // 6. The AI move.
    oCVec3 v3ToGoal;
    if (m_bAiActive)
    {
        v3ToGoal = m_v3AiPosition - m_v3CurrentPosition;
        const float fDistance = v3ToGoal.Length();
        // Normalized only when long enough, which avoids dividing by zero when the hero stands
        // exactly on its goal.
        if (v3ToGoal.SquaredLength() > 3e-6f)
            v3ToGoal = v3ToGoal * (1.0f / fDistance);
        if (fDistance < m_fArrivalDistance)
        {
            fForward = 0.0f;
            fTurn = oCVec3::Dot(Row(m_qAiRotation, 2), v3Right);
            if (std::fabs(fTurn) < 0.1f)
            {
                // Cleared before the signal fires, so that a call starting the next move from this
                // signal is not wiped out afterwards.
                m_bAiActive = false;
                fTurn = 0.0f;
                Fire(m_oAiMoveDoneSignal);
            }
        }
        else
        {
            bRun = fDistance > 3.0f * m_oCharacter.m_fWidth;
            fForward = ZeroSmall(oCVec3::Dot(v3ToGoal, v3Ahead));
            fTurn = ZeroSmall(oCVec3::Dot(v3ToGoal, v3Right));
            // The same rule as for the stick: a goal behind the hero is first turned to on the
            // spot.
            if (fForward < 0.0f)
            {
                fForward = 0.0f;
                fTurn = fTurn < 0.0f ? -1.0f : 1.0f;
            }
            else if (fTurn == 0.0f)
                fForward = m_fWalkSpeed;
        }
    }
    // 7-9.
    const bool bGrounded = IsGrounded();
    if (m_bPlayerControlled && !bAim)
        bRun = std::fabs(m_fPreviousY) > m_fRunThreshold;
    oCVec3 v3NewPosition = m_v3CurrentPosition;
    // v3Velocity has no vertical part, so without physics this is the one place where a hero rises
    // or sinks towards its goal. With physics the height comes from the character.
    if (!m_bUsePhysics && m_bAiActive)
        v3NewPosition.m_fY += t * (bRun ? m_fRunSpeed : m_fWalkSpeed) * v3ToGoal.m_fY;
    // 10-11.
    m_fYaw = WrapYaw(m_fYaw + m_fTurnSpeed * fTurn * dt);
    // Built from the yaw alone, which keeps the hero upright. Turning comes before the velocity
    // below, so the step already goes along the new heading.
    const oCQuaternion qNewRotation = YawRotation(m_fYaw);
    // In the air the run speed applies whether or not bRun is set.
    const float fSpeed = (bRun || !bGrounded) ? m_fRunSpeed : m_fWalkSpeed;
    // Yaw 0 points along +z and yaw pi/2 along +x. A run speed of 2 with forward 0.5 gives 1 unit
    // per second.
    const oCVec3 v3Velocity = oCVec3(std::sin(m_fYaw), 0.0f, std::cos(m_fYaw)) * (fSpeed * fForward);
    // 12.
    if (!m_bUsePhysics)
        v3NewPosition = v3NewPosition + v3Velocity * dt;
    else
    {
        // Without a body (no physics world) the character answers the
        // origin: the hero stays where it is instead.
        if (m_oCharacter.GetBody())
            v3NewPosition = CharacterPosition();
        m_oCharacter.SetRotation(qNewRotation);
        // The position was read from the character just before, so what this velocity does to it
        // is picked up by a later update.
        m_oCharacter.SetWalkVelocity(v3Velocity, dt);
        if (m_bPlayerControlled && !bAim && bGrounded && bControl &&
            (JustPressed(KeyCode("Space")) || JustPressed(PadButton0)))
        {
            Fire(m_oJumpSignal);
            m_oCharacter.Jump(dt, 1.0f);
        }
    }
    // 13. The cameras.
    oCBasicCamGo* pCamera = m_pCamera.Get();
    oCBasicCamGo* pAimCamera = m_pAimCamera.Get();
    // Both cameras must be there. With one missing, neither is switched, m_bAimState stays as it
    // is and no aim start or end signal fires, although aiming itself still works.
    if (pCamera && pAimCamera)
    {
        if (bAim)
        {
            pAimCamera->SetVisible(true);
            pCamera->SetVisible(false);
        }
        else
        {
            pCamera->SetVisible(true);
            pAimCamera->SetVisible(false);
        }
        // The visibilities are set on each update, but the signals fire only on a change, which
        // m_bAimState remembers.
        if (bAim != m_bAimState)
        {
            m_bAimState = bAim;
            Fire(bAim ? m_oAimStartSignal : m_oAimEndSignal);
        }
    }
    // 14-15.
    if (m_bPlayerControlled && bAim)
    {
        // False means this hero is destroyed, so no member may be touched after it.
        if (!UpdateAim(bControl))
            return;
    }
    else
    {
        ClearReach();
        if (oCGameObject* pMarker = m_pAimMarker.GetTarget())
        {
            // Hiding the marker may destroy this hero.
            const oCLifeGuard oAlive(GetObjectLife());
            pMarker->SetVisible(false);
            if (!oAlive.IsAlive())
                return;
        }
    }
    // 16.
    if (oCBasic3dGraphNode* pNode = m_oAnimatedBody.m_pNode)
    {
        // Writes the node only when the value differs, so a hero standing still does not touch it.
        if (!SameVec(pNode->GetTranslation(), v3NewPosition))
            pNode->SetTranslation(v3NewPosition);
        if (!SameQuat(pNode->GetRotation(), qNewRotation))
            pNode->SetRotation(qNewRotation);
    }
    // Stored this late, so signals fired earlier in this update carried the position held before
    // it, through GetWorldPosition.
    m_v3CurrentPosition = v3NewPosition;
    m_qCurrentRotation = qNewRotation;
    // 17. The choice, cross-faded to when it changed and its clip loaded.
    if (!bGrounded)
        m_eChosenAnim = AnimAir;
    else if (std::fabs(fForward) > 0.0f)
        m_eChosenAnim = bRun ? AnimRun : AnimWalk;
    else
        m_eChosenAnim = fTurn == 0.0f ? AnimIdle : AnimTurn;
    // m_eStartedAnim changes only when a clip was really played, so a choice whose clip or player
    // is missing is tried again on each update.
    if (m_eChosenAnim != m_eStartedAnim && m_apClips[m_eChosenAnim].Get())
        StartAnimation(m_eChosenAnim, AnimBlendTime);
}

oIMeshClipPlayer* oCBasicHeroGo::BodyClipPlayer() const
{
    auto* pObject = dynamic_cast<oCAnimGraphic3dObject*>(m_oAnimatedBody.GetGraphicObject());
    return pObject ? pObject->GetClipPlayer() : nullptr;
}

void oCBasicHeroGo::StartAnimation(EAnim a_eAnim, float a_fBlendTime)
{
    // Without a player nothing is recorded as started, which is what makes a later update try
    // again.
    oIMeshClipPlayer* pPlayer = BodyClipPlayer();
    if (!pPlayer)
        return;
    oSMeshClipRequest oRequest;
    oRequest.m_bLoop = true;
    pPlayer->Play(m_apClips[a_eAnim].Get(), oRequest, a_fBlendTime);
    m_eStartedAnim = a_eAnim;
}

bool oCBasicHeroGo::UpdateAim(bool a_bControl)
{
    const oISceneCameraView* pCameras = oISceneCameraView::Find(GetScene());
    const oCCamera& rMain = pCameras ? pCameras->GetSceneCamera() : DefaultCamera();
    const oCVec3 v3Eye = rMain.m_v3Position;
    oCVec3 v3Direction = rMain.m_v3Target - rMain.m_v3Position;
    v3Direction.Normalize();
    // The line ends 100 units from the eye. The ray for the marker and the test against the
    // detectors both use it, so nothing farther away can be aimed at.
    const oCVec3 v3End = v3Eye + v3Direction * 100.0f;
    if (oCGameObject* pMarker = m_pAimMarker.GetTarget())
    {
        // The marker's setters and listeners may destroy the marker (it is
        // then not placed further nor shown) or this hero (the update ends).
        const oCLifeGuard oAlive(GetObjectLife()), oMarkerAlive(pMarker->GetObjectLife());
        bool bHit = false;
        if (oIPhysicWorld* pWorld = oGetPhysicWorldOf(*this))
        {
            oSClosestRayHitIgnoring oRecord;
            // The bodies gathered by CollectHeroes are passed over; otherwise a follow camera
            // behind the hero would often put the marker on its back.
            oRecord.m_pvIgnored = &m_vpBodies;
            pWorld->RayTest(oCPhysicFilter(0xFFFF, 0xFFFF), v3Eye, v3End, &oKeepClosestRayHitIgnoring, &oRecord,
                            false);
            bHit = oRecord.m_oHit.m_pObject != nullptr;
            if (bHit)
            {
                // The fraction runs from the eye to the end of the line, so 0.25 on the 100 units
                // puts the hit 25 units away.
                const oCVec3 v3Hit = v3Eye + (v3End - v3Eye) * oRecord.m_oHit.m_fFraction;
                // The hero's guard is tested after each call to the marker and before any member
                // is read. The marker's own guard comes second, because a lost marker only ends
                // its placing while a lost hero ends the whole update.
                pMarker->SetWorldPosition(v3Hit);
                if (!oAlive.IsAlive())
                    return false;
                if (!oMarkerAlive.IsAlive() || !pMarker->NotifyTransformListeners(oCGameObject::PositionChanged))
                    pMarker = nullptr;
                if (!oAlive.IsAlive())
                    return false;
                oCQuaternion q;
                // Turns the marker from the hit point towards the hero, with the world's y as up.
                q.SetFromDirectionAndUp(m_v3CurrentPosition - v3Hit, oCVec3(0.0f, 1.0f, 0.0f));
                if (pMarker)
                {
                    pMarker->SetWorldRotation(q);
                    if (!oAlive.IsAlive())
                        return false;
                    if (!oMarkerAlive.IsAlive() || !pMarker->NotifyTransformListeners(oCGameObject::RotationChanged))
                        pMarker = nullptr;
                    if (!oAlive.IsAlive())
                        return false;
                }
            }
        }
        if (pMarker)
        {
            // Also hides the marker when the ray met nothing or there is no physics world, since
            // bHit then stayed false.
            pMarker->SetVisible(bHit);
            if (!oAlive.IsAlive())
                return false;
        }
    }
    // The first active detector the line meets decides.
    for (oCGameObject* pObject : GetScene()->GetObjects())
    {
        // The class id has to match exactly, which is also what the cast below rests on.
        if (!pObject || !pObject->IsVisible() || pObject->GetClassId() != DetectorClassId)
            continue;
        auto* pDetector = static_cast<oCDetectorGo*>(pObject);
        if (!pDetector->IsActive())
            continue;
        auto ToLocal = [&](const oCVec3& a_rv3)
        {
            const oCVec3 d = a_rv3 - pDetector->GetWorldPosition();
            oCVec3 v3Out;
            float* apf[3] = {&v3Out.m_fX, &v3Out.m_fY, &v3Out.m_fZ};
            for (int i = 0; i < 3; ++i)
            {
                // Dividing by the row's squared length takes out the scale along with the
                // rotation: a row (2, 0, 0) and an offset (4, 0, 0) give 8 / 4 = 2. A row of
                // length 0 gives 0 instead of a division by zero.
                const oCVec3& rRow = pDetector->GetRow(static_cast<std::uint32_t>(i));
                const float fSquared = rRow.SquaredLength();
                *apf[i] = fSquared > 0.0f ? oCVec3::Dot(rRow, d) / fSquared : 0.0f;
            }
            return v3Out;
        };
        const oCVec3 v3Start = ToLocal(v3Eye);
        // Works on a copy, so that treating any kind other than a box as a sphere leaves the
        // detector's own extent unchanged.
        oCExtentUnion oShape = pDetector->m_oExtent;
        if (oShape.m_uKind != oCExtentUnion::Box)
            oShape.m_uKind = oCExtentUnion::Sphere;
        oCVec3 v3Hit;
        if (!oShape.IntersectSegment(v3Start, ToLocal(v3End), &v3Hit))
            continue;
        if ((v3Hit - v3Start).Length() < m_fActionReach)
        {
            // Fires on entering reach only. Sliding from one detector in reach straight to another
            // keeps the flag set and sends no second signal.
            if (!m_bInReach)
            {
                m_bInReach = true;
                Fire(m_oTargetInReachSignal);
            }
            if (a_bControl && (JustPressed(KeyCode("Return")) || JustPressed(PadButton0)))
            {
                pDetector->FireEnter();
                Fire(m_oActionSignal);
            }
            return true;
        }
        // A detector that is met but out of reach ends the search as well: those after it in the
        // scene's order are not tried, and the reach is cleared.
        break;
    }
    ClearReach();
    return true;
}

void oCBasicHeroGo::ClearReach()
{
    if (!m_bInReach)
        return;
    // The flag is cleared before the signal goes out, and the test above makes repeated calls
    // harmless: the update calls this on each pass outside aim mode.
    m_bInReach = false;
    Fire(m_oTargetOutOfReachSignal);
}

void oCBasicHeroGo::Fire(oCGameCallSignal& a_rSignal)
{
    a_rSignal.Trigger(oSGameCallContext::Of(this, GetWorldPosition()));
}

void oCBasicHeroGo::JoinStep()
{
    // The flag keeps the hero from being scheduled twice. LeaveStep relies on it to be callable
    // from GameStop, GameUnregister and the destructor in turn.
    if (m_bInStep || !GetScene())
        return;
    m_bInStep = true;
    oCHeroStep::Schedule(GetScene()->GetMainScheduler(), this);
}

void oCBasicHeroGo::LeaveStep()
{
    if (!m_bInStep)
        return;
    m_bInStep = false;
    // Without a scene there is no scheduler to reach, so only the flag is cleared.
    if (GetScene())
        oCHeroStep::Unschedule(GetScene()->GetMainScheduler(), this);
}

// --- AI move call

void oCBasicHeroAiMoveCall::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBasicHeroAiMoveCall;
    a_pClass->SetLabel(oSStringRef("BasicHero Ai Move"));
    AddGoPtrAttribute<oCBasicHeroGo, C>(0x0E41D5CE, "m_pHero", oMETA_OFFSETOF(C, m_pHero));
    AddGoPtrAttribute<oCGameObject, C>(0x0E41D5CD, "m_pDestination", oMETA_OFFSETOF(C, m_pDestination));
}

oCBasicHeroAiMoveCall::oCBasicHeroAiMoveCall(const oCBasicHeroAiMoveCall& a_rOther)
    : oIGameCall(a_rOther), m_pHero(this), m_pDestination(this)
{
    // Copies the paths and nothing of the links, so the copy has to be linked through its own
    // OnSignalRegister. Its m_bInvoked starts out false.
    m_pHero.SetPath(a_rOther.m_pHero.GetPath());
    m_pDestination.SetPath(a_rOther.m_pDestination.GetPath());
}

bool oCBasicHeroAiMoveCall::Serialize(oISerializer& a_rSerializer)
{
    return oIGameCall::Serialize(a_rSerializer) && m_pHero.Serialize(a_rSerializer) &&
           m_pDestination.Serialize(a_rSerializer);
}

void oCBasicHeroAiMoveCall::Invoke()
{
    auto* pHero = static_cast<oCBasicHeroGo*>(oResolveCallPointer(m_pHero));
    if (!pHero)
        return;
    // Set once the hero is found and before the destination is looked up, so WasInvoked says that
    // a hero was reached, not that a move began.
    m_bInvoked = true;
    oCGameObject* pDestination = oResolveCallPointer(m_pDestination);
    if (pDestination)
        pHero->SetAiTarget(pDestination->GetWorldPosition(), pDestination->GetWorldRotation());
}

void oCBasicHeroAiMoveCall::AppendLabel(oCString& a_rsOut) const
{
    // Uses the stored paths, so the label can be built without resolving either object.
    oFormat(a_rsOut, "Ai Move {0} to {1}", m_pHero.GetPath(), m_pDestination.GetPath());
}

void oCBasicHeroAiMoveCall::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject)
{
    if (a_uLevel != 0)
        return;
    oCGameObject* pObject = oCallCheckObject(*this, a_pObject);
    m_pHero.ReportEmpty(a_rReport, oSStringRef("Ai Move Call hero ptr"), pObject);
    m_pDestination.ReportNotFound(a_rReport, oSStringRef("Ai Move Call dest ptr"), pObject);
}

void oCBasicHeroAiMoveCall::OnSignalRegister()
{
    m_pHero.Link(oEGoPtrLinkReason::Link);
    m_pDestination.Link(oEGoPtrLinkReason::Link);
}

void oCBasicHeroAiMoveCall::OnSignalUnregister()
{
    m_pHero.Unlink();
    m_pDestination.Unlink();
}

void oCBasicHeroAiMoveCall::OnSignalPostRegister()
{
    // Drops the links made at registration before making them again, so that each pointer ends up
    // linked once.
    OnSignalUnregister();
    OnSignalRegister();
}
