/*
 * Moves the hero through a frame: input or steering sets a target speed and heading, then WalkStep
 * or SwimStep turns them into a displacement, runs it against walls, the path zone and the ground,
 * and writes the pose to the node. Most of the state shared between the steps is in bit fields
 * (m_u32Move, m_u32Air, m_u32Fight, m_u32Input, m_u32Action) and in m_oGround, the last ground
 * contact. Pushes gather in m_vPushMove and are spent by the next step. Results such as m_eWallHit
 * and the ground normal carry over and shape the following frame, so the order of the steps
 * matters. ApplyGroundEffects reads the ground found and switches between walking, bouncing,
 * hazards and swimming.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Beacon/CSBeaconSet.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KHeroMovement.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float MotionPi = 3.1415927f;
constexpr float MotionTwoPi = 6.2831855f;
constexpr float MotionHalfPi = 1.5707964f;
// A moving ground faster than this (units per second) jumped: it carries
// nothing that frame.
constexpr float MotionCarrierMaxSpeed = 150.0f;
// The longest step of the fall integration.
constexpr float MotionFallStep = 1.0f / 45.0f;

constexpr std::uint32_t MotionBit(int a_iBit)
{
    return 1u << a_iBit;
}

// Used nested below as n x (v x n), which for a unit n is the part of v lying in the plane with
// normal n.
KV3d MotionCross(const KV3d& a, const KV3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

KV3d MotionScaled(const KV3d& a, float s)
{
    return {a.x * s, a.y * s, a.z * s};
}

KV3d MotionSum(const KV3d& a, const KV3d& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

// Normalised in place with the full-precision root; the zero vector stays.
float MotionNormalize(KV3d& a_rV)
{
    const float fLength = std::sqrt(GfxDot3(a_rV, a_rV));
    if (fLength > 0.0f)
        a_rV = MotionScaled(a_rV, 1.0f / fLength);
    return fLength;
}

// A zero or purely vertical vector gives the zero vector, not a default direction. Callers that
// need a direction test for that.
KV3d MotionHorizontalUnit(const KV3d& a_rV)
{
    KV3d v = {a_rV.x, 0.0f, a_rV.z};
    MotionNormalize(v);
    return v;
}

float MotionWrapPositive(float a_f)
{
    // The result lies in [0, 2 pi), and a value that is not finite gives 0. fmod keeps the sign,
    // so -1 first stays -1 and then becomes 5.283. The last test catches a tiny negative value
    // whose sum rounds up to 2 pi itself.
    if (!std::isfinite(a_f))
        return 0.0f;
    a_f = std::fmod(a_f, MotionTwoPi);
    if (a_f < 0.0f)
        a_f += MotionTwoPi;
    return a_f >= MotionTwoPi ? 0.0f : a_f;
}

// Into (-pi, pi].
float MotionWrapSigned(float a_f)
{
    a_f = MotionWrapPositive(a_f);
    return a_f > MotionPi ? a_f - MotionTwoPi : a_f;
}

// a approaches b by at most a_fStep, landing on it.
float MotionApproach(float a_fValue, float a_fTarget, float a_fStep)
{
    // Written as a negation so that a step that is not a number also leaves the value alone, as do
    // zero and negative steps.
    if (!(a_fStep > 0.0f))
        return a_fValue;
    if (a_fValue < a_fTarget)
        return std::min(a_fValue + a_fStep, a_fTarget);
    return std::max(a_fValue - a_fStep, a_fTarget);
}

KV3d MotionTransformPoint(const GfxMatrix& m, const KV3d& p)
{
    return {p.x * m.m_vRight.x + p.y * m.m_vUp.x + p.z * m.m_vAt.x + m.m_vPos.x,
            p.x * m.m_vRight.y + p.y * m.m_vUp.y + p.z * m.m_vAt.y + m.m_vPos.y,
            p.x * m.m_vRight.z + p.y * m.m_vUp.z + p.z * m.m_vAt.z + m.m_vPos.z};
}

KV3d MotionTransformVector(const GfxMatrix& m, const KV3d& v)
{
    return {v.x * m.m_vRight.x + v.y * m.m_vUp.x + v.z * m.m_vAt.x,
            v.x * m.m_vRight.y + v.y * m.m_vUp.y + v.z * m.m_vAt.y,
            v.x * m.m_vRight.z + v.y * m.m_vUp.z + v.z * m.m_vAt.z};
}

const CDynamicGround* MotionDynamicGround(const CSGroundContact& a_rContact)
{
    return dynamic_cast<const CDynamicGround*>(a_rContact.m_pMesh);
}

bool MotionGroundFlag(const ICollisionMesh* a_pMesh, int a_iFlag)
{
    return a_pMesh && (a_pMesh->m_uGroundFlags & (1u << a_iFlag)) != 0;
}

// Rotates the node's local matrix about its own axis (a local axis taken
// in the parent's space), in degrees, its position kept.
void MotionRotateLocal(GfxMatrix& a_rModel, float a_fDegrees, const GfxVector3& a_rAxis)
{
    // The position is taken out during the rotation and put back after it, so the matrix turns in
    // place instead of swinging around the parent's origin.
    const GfxVector3 vPos = a_rModel.m_vPos;
    a_rModel.m_vPos = {0.0f, 0.0f, 0.0f};
    RotateAboutAxisDegrees(a_rModel, a_fDegrees, {a_rAxis.x, a_rAxis.y, a_rAxis.z});
    a_rModel.m_vPos = vPos;
}
} // namespace

// ------------------------------------------------------------------ helpers

float IKHkTrio::GetHeading(const KV3d& a_rV)
{
    // The heading is the angle from +x towards +z, in [0, 2 pi): +z gives pi / 2 and -z gives 3 pi
    // / 2. A vector without horizontal part gives 0. The tests at 1 and -1 keep a rounded
    // component such as 1.0000001 out of acos, which would answer not-a-number.
    KV3d v = {a_rV.x, 0.0f, a_rV.z};
    if (MotionNormalize(v) == 0.0f)
        return 0.0f;
    if (v.x >= 1.0f)
        return 0.0f;
    if (v.x <= -1.0f)
        return MotionPi;
    const float a = std::acos(v.x);
    return v.z < 0.0f ? MotionTwoPi - a : a;
}

KV3d IKHkTrio::GetGroundPointInWorld(const CSGroundContact& a_rContact) const
{
    if (!a_rContact.m_pMesh)
        return m_vPosition;
    // Contacts with a dynamic ground are kept in that ground's own space, so the same contact
    // gives a new world point once the ground has moved. FollowCarrier relies on this.
    if (const CDynamicGround* pDynamic = MotionDynamicGround(a_rContact))
        return MotionTransformPoint(*pDynamic->GetLocalToWorld(), a_rContact.m_vPoint);
    return a_rContact.m_vPoint;
}

KV3d IKHkTrio::GetGroundNormalInWorld(const CSGroundContact& a_rContact) const
{
    if (!a_rContact.m_pMesh)
        return {0.0f, 1.0f, 0.0f};
    if (const CDynamicGround* pDynamic = MotionDynamicGround(a_rContact))
    {
        // The transform leaves out the translation, since a normal is a direction. It is
        // normalised again in case the matrix scales.
        KV3d n = MotionTransformVector(*pDynamic->GetLocalToWorld(), a_rContact.m_vNormal);
        MotionNormalize(n);
        return n;
    }
    return a_rContact.m_vNormal;
}

// Followers get null, so air state changes of theirs do not touch the camera's height smoothing.
CKSrvCamera* IKHkTrio::LeaderCamera() const
{
    if (IsFollower())
        return nullptr;
    return KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService);
}

// Sorts a speed into classes 0-7, which pick the turn rate in WalkStep. The order decides: move
// bit 1 wins over everything but a standstill, then the fast class 4, then the slope classes (5
// for bit 3, 6 or 7 for bit 4), and plain speed comes last.
int IKHkTrio::SpeedClass(float a_fSpeed) const
{
    if (a_fSpeed == 0.0f)
        return 0;
    if (m_u32Move & MotionBit(1))
        return 1;
    if (((m_u32Action & MotionBit(18)) && a_fSpeed >= ClassSpeed(4)) ||
        ((m_u32Move & MotionBit(2)) && a_fSpeed >= ClassSpeed(3)))
        return 4;
    if (m_u32Move & MotionBit(3))
        return 5;
    if (m_u32Move & MotionBit(4))
        return a_fSpeed < ClassSpeed(3) ? 6 : 7;
    if (a_fSpeed <= ClassSpeed(2))
        return 2;
    return 3;
}

void IKHkTrio::UpdateSpeedClass()
{
    // The class lives in air bits 8-10, and the rest of the word is kept.
    m_u32Air = (m_u32Air & ~(7u << 8)) | (std::uint32_t(SpeedClass(m_fSpeed)) << 8);
}

// --------------------------------------------------------------- air state

void IKHkTrio::SetAirState(int a_iState)
{
    // Air bits 0-2 hold the state and bits 3-5 the one before it. Going from 1 to 2 makes the low
    // six bits (1 << 3) | 2 = 10. The ground flags, the take-off position and the camera request
    // change only when the hero leaves the ground, so a second jump keeps the first take-off
    // position.
    const bool bWasInAir = GetAirState() != 0;
    CKSrvCamera* pCamera = LeaderCamera();
    if (a_iState != 0 && !bWasInAir)
    {
        if (pCamera)
            pCamera->RequestHeightSmoothing();
        m_u32Move &= ~MotionBit(0);
        m_u32Air &= ~(MotionBit(18) | MotionBit(19));
        m_vTakeOffPos = m_vPosition;
    }
    else if (a_iState == 0 && bWasInAir && pCamera)
        pCamera->ReleaseHeightSmoothing();
    m_u32Air = (m_u32Air & ~0x3Fu) | ((m_u32Air & 7u) << 3) | (std::uint32_t(a_iState) & 7u);
}

void IKHkTrio::SetHover(bool a_bOn)
{
    // A hover needs the hero in the air, and on the ground the request clears the bit instead.
    // IntegrateVertical holds the height while bit 26 is set.
    if (GetAirState() != 0 && a_bOn)
        m_u32Air |= MotionBit(26);
    else
        m_u32Air &= ~MotionBit(26);
}

void IKHkTrio::Land()
{
    // The camera is released before the state bits are overwritten, because the test needs to know
    // that the hero was in the air.
    if (GetAirState() != 0)
        if (CKSrvCamera* pCamera = LeaderCamera())
            pCamera->ReleaseHeightSmoothing();
    m_u32Air = (m_u32Air & ~0x3Fu) | ((m_u32Air & 7u) << 3);
    m_u32Air &= ~(MotionBit(17) | MotionBit(18) | MotionBit(19));
    // Bit 18 or 19 records whether the hero landed standing or moving. Bit 20 marks a fresh
    // landing: Jump refuses while it is set, and the next movement step clears it.
    m_u32Air |= (m_fSpeed == 0.0f ? MotionBit(18) : MotionBit(19)) | MotionBit(20);
    m_fLandingTime = Now();
    m_fVerticalSpeed = 0.0f;
}

// Picks the jump from the current air state: 1 from the ground, 2 from state 1, 3 from state 2.
// The kind is both the new air state and the index into m_afJumpSpeed. Other air states, such as
// the 4 set by Launch, allow no jump.
void IKHkTrio::Jump()
{
    const std::uint32_t uFightBlocks = MotionBit(5) | MotionBit(13) | MotionBit(15);
    if ((m_u32Move & MotionBit(7)) || (m_u32Fight & uFightBlocks) || (m_u32Misc & MotionBit(2)) ||
        (m_u32Air & MotionBit(20)))
        return;
    const int iMode = GetControlMode();
    if (iMode == 8 || iMode == 9)
    {
        // A swimmer can jump only near the surface, with less than 0.2 of extra depth over the
        // float depth.
        if (!(m_fWaterDepth < m_fFloatDepth + 0.2f))
            return;
        // Control bits 1-4 hold the mode and take the value of bit 0, giving 0 or 1, the modes on
        // foot. A word of 19 (mode 9, bit 0 set) becomes 3, which is mode 1.
        m_u8Control = std::uint8_t((m_u8Control & ~0x1Eu) | ((m_u8Control & 1u) << 1));
        // The lift leaves the hero 0.1 above the swim depth line: at depth 1.5 with a swim depth
        // of 1.2 it rises 0.4 to depth 1.1. Without it the next ground check would find deep water
        // and switch back to swimming.
        m_vPosition.y += m_fWaterDepth - m_fSwimDepth + 0.1f;
        ApplyToNode();
    }
    int iKind = 0;
    const std::uint8_t uFight = m_oFightStates.m_uCurrent;
    if (GetAirState() == 0)
    {
        // No jump from steep ground (move bit 6) or from the hazard grounds, flags 4-6, which
        // ApplyGroundEffects answers with a hop of its own.
        const ICollisionMesh* pGround = m_oGround.m_pMesh;
        if ((m_u32Move & MotionBit(6)) || MotionGroundFlag(pGround, 4) || MotionGroundFlag(pGround, 5) ||
            MotionGroundFlag(pGround, 6))
            return;
        iKind = 1;
    }
    else if (GetAirState() == 1)
    {
        if (!(uFight == 0 || uFight == CKStateTable::NoState || (uFight == 8 && m_fVerticalSpeed > 0.0f)))
            return;
        // Shortly after walking off an edge a jump still counts as the first, so the second
        // remains available. The time is then set to Never, so the grace cannot be used twice in
        // one fall.
        if (Now() - m_fTakeOffTime < m_fJumpGraceTime)
        {
            iKind = 1;
            m_fTakeOffTime = Never;
            m_u32Air &= ~(7u << 3);
        }
        else
            iKind = 2;
    }
    else if (GetAirState() == 2)
    {
        // The third jump is for hero 0 alone, while boosted (move bit 2) and with fight state 0.
        if (GetHeroIndex() != 0 || uFight != 0 || !(m_u32Move & MotionBit(2)))
            return;
        iKind = 3;
    }
    else
        return;
    SetAirState(iKind);
    m_u32Air |= MotionBit(17);
    m_fVerticalSpeed = m_afJumpSpeed[iKind];
}

float IKHkTrio::IntegrateVertical()
{
    // On the ground there is nothing to integrate. During a bounce (fight bit 5) the push along
    // m_vPushDir carries the hero, and adding gravity here would count it twice.
    if (GetAirState() == 0 || (m_u32Fight & MotionBit(5)))
        return 0.0f;
    if (m_u32Air & MotionBit(26))
    {
        // A hover clears the speed rather than pausing it, so the fall starts again from rest when
        // the hover ends.
        m_fVerticalSpeed = 0.0f;
        return 0.0f;
    }
    float fLeft = FrameDelta();
    float fChange = 0.0f;
    // The frame step is small; the cap keeps a hostile one from looping on.
    for (int i = 0; i < 4500 && fLeft > 0.0f; ++i)
    {
        // The frame is cut into steps of at most 1 / 45 s so that the arc depends little on the
        // frame rate: a frame of 1 / 30 s becomes steps of 0.0222 and 0.0111. The speed is updated
        // before the height in each step.
        const float fStep = std::min(fLeft, MotionFallStep);
        fLeft -= fStep;
        m_fVerticalSpeed += m_fGravityNow * fStep;
        // Downward speeds are negative, so the limit is a lower bound and m_fMaxFallSpeed is
        // itself a negative number in this test.
        if (m_fVerticalSpeed < m_fMaxFallSpeed)
            m_fVerticalSpeed = m_fMaxFallSpeed;
        fChange += m_fVerticalSpeed * fStep;
    }
    return fChange;
}

void IKHkTrio::BounceLaunch(float a_fSpeed, const KV3d& a_rDirection)
{
    // A bounce moves the hero by the push instead of by vertical speed. The push starts at
    // a_fSpeed and runs down to 0 at the rate of gravity, so 10 with a gravity of -20 lasts half a
    // second. Fight bit 5 marks the bounce until Move finds the push speed at 0, and normal
    // falling takes over from there.
    m_fPushSpeed = a_fSpeed;
    m_fPushTarget = 0.0f;
    m_fPushRate = -m_fGravity;
    m_vPushDir = a_rDirection;
    if (GetAirState() == 0)
        if (CKSrvCamera* pCamera = LeaderCamera())
            pCamera->RequestHeightSmoothing();
    m_u32Move &= ~MotionBit(0);
    m_u32Air &= ~(MotionBit(18) | MotionBit(19));
    m_vTakeOffPos = m_vPosition;
    m_u32Air = (m_u32Air & ~0x3Fu) | ((m_u32Air & 7u) << 3) | 1u;
    m_u32Fight |= MotionBit(5);
    m_fSpeed = m_fVerticalSpeed = 0.0f;
}

void IKHkTrio::Launch(float a_fSpeed)
{
    // State 4 is one Jump does not accept, so a launched hero cannot jump until it has landed.
    SetAirState(4);
    m_fVerticalSpeed = a_fSpeed;
}

// ------------------------------------------------------ attach and the node

void IKHkTrio::AttachTo(IKHook* a_pObject)
{
    AttachTo(a_pObject ? a_pObject->m_pNode : nullptr);
}

void IKHkTrio::AttachTo(CSGLeaf* a_pNode)
{
    // A node that is not a branch cannot take children, so the re-rooting is skipped. The
    // standstill and air bit 29 below are applied even then, which leaves the hero attached in
    // place.
    CSGBranch* pParent = dynamic_cast<CSGBranch*>(a_pNode);
    if (m_pNode && pParent && m_pNode->m_pParent != pParent && m_pNode != pParent)
    {
        // The hero stays where it stands: its local matrix becomes its
        // world matrix seen from the new parent.
        GfxFrame* pOwn = m_pNode->GetFrame();
        GfxFrame* pUnder = pParent->GetFrame();
        const GfxMatrix* pWorld = pOwn ? GfxFrameGetWorldMatrix(pOwn) : nullptr;
        const GfxMatrix* pParentWorld = pUnder ? GfxFrameGetWorldMatrix(pUnder) : nullptr;
        GfxMatrix oLocal{};
        bool bLocal = false;
        if (pWorld && pParentWorld)
        {
            // The local matrix is worked out before the node changes parent, as world times
            // inverse parent world, while the hero's old world matrix can still be read.
            GfxMatrix oInverse{};
            GfxMatrixInvert(&oInverse, pParentWorld);
            GfxMatrixMultiply(&oLocal, pWorld, &oInverse);
            bLocal = true;
        }
        if (m_pNode->m_pParent)
            m_pNode->m_pParent->RemoveChild(m_pNode);
        pParent->AddChild(m_pNode);
        // The matrix is written only once the node really hangs under the new parent, since it is
        // meaningless under another.
        if (bLocal && m_pNode->m_pParent == pParent)
            SetNodeMatrix(m_pNode, oLocal);
    }
    m_fSpeed = m_fTargetSpeed = 0.0f;
    SetAirState(0);
    m_fVerticalSpeed = 0.0f;
    // From here Move only probes the ground and no longer walks, until DetachToRoot clears the
    // bit.
    m_u32Air |= MotionBit(29);
}

void IKHkTrio::DetachToRoot()
{
    auto* pRoot = KFindInPages<CSGBranch>(&CKYellowPages::GetSceneRoot);
    if (m_pNode && pRoot && m_pNode->m_pParent != pRoot && m_pNode != pRoot)
    {
        // Under the root where it hung: the world matrix it had is its
        // local one now (the root lies at the origin).
        GfxFrame* pOwn = m_pNode->GetFrame();
        const GfxMatrix* pWorld = pOwn ? GfxFrameGetWorldMatrix(pOwn) : nullptr;
        // Copied by value, because the frame's world matrix may be recomputed once the node is
        // taken from its parent.
        const GfxMatrix oWorld = pWorld ? *pWorld : GfxMatrix{};
        if (m_pNode->m_pParent)
            m_pNode->m_pParent->RemoveChild(m_pNode);
        pRoot->AddChild(m_pNode);
        if (pWorld)
            SetNodeMatrix(m_pNode, oWorld);
        // The hero's own position and heading have not followed the node while it was attached, so
        // they are read back from it. A node already under the root skips this and just loses bit
        // 29.
        SnapFromNode();
    }
    m_u32Air &= ~MotionBit(29);
}

void IKHkTrio::SnapFromNode()
{
    if (m_pNode)
    {
        // Takes the pose in the opposite direction to ApplyToNode. Speed and pending push are
        // dropped and both headings are set alike, so the next step starts at rest and does not
        // turn back to an old heading.
        const GfxVector3 vPos = m_pNode->GetPosition();
        const GfxVector3 vAt = m_pNode->GetAt();
        m_vPosition = {vPos.x, vPos.y, vPos.z};
        m_vFacing = {vAt.x, vAt.y, vAt.z};
    }
    m_fSpeed = 0.0f;
    m_vPushMove = KV3d{};
    m_fHeading = m_fTargetHeading = GetHeading(m_vFacing);
}

void IKHkTrio::ApplyToNode()
{
    GfxMatrix* pModel = KCharacterModel(m_pNode);
    if (!pModel)
        return;
    // The rotation by 5 pi / 2 - h about the vertical: the node's forward
    // axis is the facing (cos h, 0, sin h).
    const float c = std::cos(m_fHeading), s = std::sin(m_fHeading);
    pModel->m_vRight = {s, 0.0f, -c};
    pModel->m_vUp = {0.0f, 1.0f, 0.0f};
    pModel->m_vAt = {c, 0.0f, s};
    pModel->m_vPos = {m_vPosition.x, m_vPosition.y, m_vPosition.z};
    KCharacterMarkDirty(m_pNode);
}

void IKHkTrio::StickFromHeading()
{
    // Turns the steering result into the direction SwimStep accelerates along. A target speed of
    // 0.05 or less counts as no wish to move and gives the zero vector.
    if (m_fTargetSpeed > 0.05f)
        m_vGoalDir = {std::cos(m_fTargetHeading), 0.0f, std::sin(m_fTargetHeading)};
    else
        m_vGoalDir = KV3d{};
}

void IKHkTrio::KeepPrevious()
{
    // A state above 1 leaves the previous contact and the shadow's place as they were.
    if (m_oGround.m_iState <= 1)
    {
        m_oPrevGround = m_oGround;
        // The shadow lies on the ground under the hero wherever it goes;
        // without ground under it, where it last had some.
        const KV3d vPoint = GetGroundPointInWorld(m_oGround);
        const KV3d vNormal = GetGroundNormalInWorld(m_oGround);
        m_oShadowCpnt.m_afGroundPoint[0] = vPoint.x;
        m_oShadowCpnt.m_afGroundPoint[1] = vPoint.y;
        m_oShadowCpnt.m_afGroundPoint[2] = vPoint.z;
        m_oShadowCpnt.m_afGroundNormal[0] = vNormal.x;
        m_oShadowCpnt.m_afGroundNormal[1] = vNormal.y;
        m_oShadowCpnt.m_afGroundNormal[2] = vNormal.z;
    }
    m_oShadowCpnt.m_fHeight = m_fFrameHeight;
}

void IKHkTrio::EnterWater()
{
    if (auto* pCamera = KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService))
        pCamera->m_uFlags &= ~MotionBit(4);
    // The walking speed along the facing and the fall speed become one swim velocity, so the
    // momentum carries into the water. It has to be read before the next line clears both speeds.
    m_vSwimVel = {m_vFacing.x * m_fSpeed, m_fVerticalSpeed, m_vFacing.z * m_fSpeed};
    m_fVerticalSpeed = m_fTargetSpeed = m_fSpeed = 0.0f;
    // Bit 1 marks the hero as swimming, which ApplyGroundEffects checks. Bit 2 keeps the current
    // from acting in SwimStep until ApplyGroundEffects clears it.
    m_uWaterFlags = (m_uWaterFlags & ~1u) | (m_fSwimAlignSpeed <= 0.0f ? 1u : 0u) | MotionBit(1) | MotionBit(2);
    m_u32Fight &= ~MotionBit(2);
    SetAirState(0);
    m_u32Move &= ~(MotionBit(6) | MotionBit(7));
    m_fPushTarget = m_fPushSpeed = 0.0f;
    // Changes the depth by float depth minus swim depth. With 1.5 and 1.2 the hero sinks by 0.3,
    // well clear of the line at which it would be put back on foot.
    m_vPosition.y += m_fSwimDepth - m_fFloatDepth;
}

void IKHkTrio::Move()
{
    // An attached hero is moved by its parent, so this branch only refreshes the ground contact,
    // normal and point and leaves position and speed alone.
    if (m_u32Air & MotionBit(29))
    {
        KV3d vAt = m_vPosition;
        if (m_pNode)
        {
            // This position is relative to the node's parent.
            const GfxVector3 v = m_pNode->GetPosition();
            vAt = {v.x, v.y, v.z};
        }
        if (CKSrvCollision* pCollision = KCharacterCollision())
            pCollision->ProbeGround(m_oGroundWindow, m_oGround, vAt);
        else
            m_oGround.m_iState = CSGroundContact::NoGround;
        const bool bGround = m_oGround.m_pMesh && m_oGround.m_iState < CSGroundContact::NoGround;
        m_vGroundNormal = bGround ? GetGroundNormalInWorld(m_oGround) : KV3d{0.0f, 1.0f, 0.0f};
        m_vGroundPoint = bGround ? GetGroundPointInWorld(m_oGround) : vAt;
        m_u32Air &= ~MotionBit(20);
        return;
    }
    // The bounce is over once its push has run out. Clearing the bit before WalkStep lets gravity
    // act in this same frame.
    if ((m_u32Fight & MotionBit(5)) && m_fPushSpeed == 0.0f)
        m_u32Fight &= ~MotionBit(5);
    WalkStep();
}

// ----------------------------------------------------------------- walking

void IKHkTrio::TurnHeading(float a_fStep)
{
    // Turns the shorter way, also across the wrap: from 6.0 to 0.3 the difference is 0.583, so the
    // heading rises through 2 pi. When the step covers the rest, the heading takes the exact
    // target value, which lets SteerTo compare the two for equality.
    const float f = MotionWrapPositive(m_fTargetHeading - m_fHeading);
    if (f == 0.0f)
        return;
    if (f <= MotionPi)
        m_fHeading = a_fStep >= f ? m_fTargetHeading : m_fHeading + a_fStep;
    else
        m_fHeading = a_fStep >= MotionTwoPi - f ? m_fTargetHeading : m_fHeading - a_fStep;
    m_fHeading = MotionWrapPositive(m_fHeading);
}

void IKHkTrio::FollowCarrier()
{
    const CDynamicGround* pCarrier =
        m_oGround.m_iState < CSGroundContact::NoGround ? MotionDynamicGround(m_oGround) : nullptr;
    if (!pCarrier)
    {
        // Forgetting the carrier makes the next one count as new, so its heading is not compared
        // with an old one.
        m_pCarrierGround = nullptr;
        return;
    }
    // The stored contact is turned into world space with the carrier's present matrix, which gives
    // where that same spot has moved to.
    const KV3d p = GetGroundPointInWorld(m_oGround);
    // A carrier that rose a full step above an airborne hero's feet has caught it, so the hero
    // lands on it.
    if (GetAirState() != 0 && p.y - m_vPosition.y >= m_fStepHeight)
        Land();
    if (GetAirState() != 0)
    {
        m_pCarrierGround = pCarrier;
        return;
    }
    const float fDistance = std::sqrt(GfxDot3(MotionSum(p, MotionScaled(m_vPosition, -1.0f)),
                                                MotionSum(p, MotionScaled(m_vPosition, -1.0f))));
    // At 1 / 30 s the limit is 5 units. Beyond it the carrier is taken to have jumped, and hero
    // and stored heading stay as they are.
    if (fDistance > MotionCarrierMaxSpeed * FrameDelta())
        return;
    // The hero stays on the carrier while the spot is less than a step below it, or at any
    // distance with move bit 9. Otherwise the ground has dropped away and a fall begins from rest.
    if (m_vPosition.y - p.y < m_fStepHeight || (m_u32Move & MotionBit(9)))
        m_vPosition = p;
    else
    {
        SetAirState(1);
        m_fVerticalSpeed = 0.0f;
    }
    const GfxVector3& vRow = pCarrier->GetLocalToWorld()->m_vRight;
    // The turn of the carrier is read from its right axis. On a new carrier, or right after a
    // landing, the previous heading is set equal to the present one, so the hero does not get spun
    // by a turn it did not ride.
    const float fHeading = GetHeading({vRow.x, vRow.y, vRow.z});
    const float fPrevious =
        (pCarrier != m_pCarrierGround || (m_u32Air & MotionBit(20))) ? fHeading : m_fCarrierHeading;
    const float d = fHeading - fPrevious;
    if (d != 0.0f)
    {
        // Both headings turn with the carrier. Turning the first alone would make the hero steer
        // back against the rotation.
        m_fHeading = MotionWrapPositive(m_fHeading + d);
        m_fTargetHeading = MotionWrapPositive(m_fTargetHeading + d);
        const float c = std::cos(d), s = std::sin(d);
        m_vFacing = {m_vFacing.x * c - m_vFacing.z * s, m_vFacing.y, m_vFacing.x * s + m_vFacing.z * c};
    }
    m_pCarrierGround = pCarrier;
    m_fCarrierHeading = fHeading;
}

bool IKHkTrio::TestGroundUnderMove(KV3d& a_rPoint, const KV3d& a_rOld, const ICollisionMesh* a_pPrevious,
                                   bool a_bRetry)
{
    // Probes the ground under the end point and corrects that point, returning false when the move
    // is refused. WalkStep calls it first with a_bRetry false, and after a refusal once more with
    // the corrected point and a_bRetry true, where stronger measures are taken.
    if (CKSrvCollision* pCollision = KCharacterCollision())
        pCollision->ProbeGround(m_oGroundWindow, m_oGround, a_rPoint);
    else
        m_oGround.m_iState = CSGroundContact::NoGround;
    const int iKind = m_oGround.m_iState;
    if (iKind == CSGroundContact::FarBelow)
    {
        // The ground lies too far above the point to step onto, so the horizontal move is taken
        // back and the speed almost lost.
        a_rPoint.x = a_rOld.x;
        a_rPoint.z = a_rOld.z;
        m_fSpeed *= m_fWallFriction * 0.1f;
        if (a_bRetry)
        {
            // On the second try the point is moved down until its distance exceeds the upper
            // tolerance by 0.01. With a tolerance of 2.0 and a distance of 1.7 that is 0.31. On a
            // dynamic ground, down is the ground's own.
            const float fDrop = m_oGroundWindow.m_fTolerance2 + 0.01f - m_oGround.m_fDistance;
            KV3d vDown = {0.0f, -1.0f, 0.0f};
            if (const CDynamicGround* pDynamic = MotionDynamicGround(m_oGround))
            {
                const GfxVector3& u = pDynamic->GetLocalToWorld()->m_vUp;
                vDown = {-u.x, -u.y, -u.z};
                MotionNormalize(vDown);
            }
            a_rPoint = MotionSum(a_rPoint, MotionScaled(vDown, fDrop));
            if (GetAirState() == 1)
                m_u32Fight |= MotionBit(13);
            // The drop must not take the hero below the ground it stood on: less than a step above
            // it, the hero lands there instead.
            const KV3d p = GetGroundPointInWorld(m_oPrevGround);
            if (a_rPoint.y < m_fStepHeight + p.y)
            {
                Land();
                a_rPoint = p;
            }
            else
                m_fVerticalSpeed = std::min(m_fVerticalSpeed, 0.01f);
        }
        return false;
    }
    if (iKind >= CSGroundContact::NoGround || (iKind != CSGroundContact::NotProbed && !m_oGround.m_pMesh))
    {
        // Without ground the hero stops and its speed class becomes 0. The first refusal keeps the
        // vertical part of the move, the second goes back to the old position entirely.
        m_fSpeed = 0.0f;
        m_u32Air &= ~(7u << 8);
        if (a_bRetry)
            a_rPoint = a_rOld;
        else
        {
            a_rPoint.x = a_rOld.x;
            a_rPoint.z = a_rOld.z;
        }
        return false;
    }
    if (iKind == CSGroundContact::NotProbed)
        return true;
    // Move bit 8 confines the hero to the mesh it stands on, so a move onto a different one is
    // refused.
    if ((m_u32Move & MotionBit(8)) && m_oGround.m_pMesh != a_pPrevious)
    {
        a_rPoint.x = a_rOld.x;
        a_rPoint.z = a_rOld.z;
        return false;
    }
    if (iKind == CSGroundContact::Below)
    {
        // The point went under the surface within reach, so it is raised onto it, which also ends
        // a fall.
        if (GetAirState() != 0)
            Land();
        a_rPoint = GetGroundPointInWorld(m_oGround);
        return true;
    }
    // On or above the ground.
    if (GetAirState() != 0)
        return true;
    // A gap smaller than a step is closed by putting the hero on the ground, so stairs and
    // downhill slopes do not start a fall.
    if (m_oGround.m_fDistance < m_fStepHeight)
    {
        a_rPoint = GetGroundPointInWorld(m_oGround);
        return true;
    }
    // With fight bit 15 the hero does not go over an edge, and the horizontal move is taken back.
    if (m_u32Fight & MotionBit(15))
    {
        a_rPoint.x = a_rOld.x;
        a_rPoint.z = a_rOld.z;
        return false;
    }
    // Stepping off steep ground starts state 2, from which Jump gives no second jump. Elsewhere it
    // starts state 1, with the time recorded for Jump's grace period. Air bit 17, set by a real
    // jump, is cleared unless a bounce is running.
    SetAirState((m_u32Move & (MotionBit(6) | MotionBit(7))) ? 2 : 1);
    m_u32Air = (m_u32Air & ~MotionBit(17)) | ((m_u32Fight & MotionBit(5)) ? MotionBit(17) : 0u);
    m_fTakeOffTime = Now();
    m_fVerticalSpeed = 0.0f;
    return true;
}

bool IKHkTrio::IsPathFinding() const
{
    if (m_uTrackFlags & MotionBit(3))
        return false;
    // Leader and follower are judged by different state tables: the leader keeps to the path zone
    // in four listed special states, a follower in its tracker states except those listed.
    if (!IsFollower())
    {
        const std::uint8_t u = m_oSpecialStates.m_uCurrent;
        return u == 9 || u == 10 || u == 13 || u == 17;
    }
    switch (m_oTrackerStates.m_uCurrent)
    {
    case 2:
    case 3:
    case 8:
    case 9:
    case 10:
    case 12:
    case 14:
    case 15:
    case CKStateTable::NoState:
        return false;
    default:
        return true;
    }
}

void IKHkTrio::UpdatePathPosition()
{
    const auto* pPaths = KFindInPages<const CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
    if (!pPaths)
        return;
    // The cell is looked for first, with the known zone as a starting value, and the nearest node
    // second. If both fail, the last path position and zone stay as they were.
    CSPFLocation oAt{m_vPosition, m_uPathZone};
    if (!pPaths->FindCell(oAt) && !pPaths->FindNearestNode(oAt, m_vPosition))
        return;
    m_vPathPos = oAt.m_vPosition;
    m_uPathZone = oAt.m_uNode;
}

void IKHkTrio::ClampToPathZone(KV3d& a_rPoint)
{
    if (!IsPathFinding())
        return;
    // The position is recorded before the zone is checked, so it follows the hero even when there
    // is no path service or the zone is not valid.
    m_vPathPos = a_rPoint;
    const auto* pPaths = KFindInPages<const CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
    if (!pPaths || m_uPathZone >= pPaths->GetNodeCount())
        return;
    CSPFLocation oAt{a_rPoint, m_uPathZone};
    // Two corrections can apply: back into the node's bounds, then off a cell that cannot be
    // walked on to the nearest free one. If neither does, the point is left exactly as given.
    bool bMoved = !pPaths->ClampToNode(oAt);
    if (!pPaths->IsOnWalkableCell(oAt, 0))
    {
        KV3d vFree;
        if (pPaths->FindNearestFreeCell(oAt, vFree, 0))
        {
            oAt.m_vPosition = vFree;
            bMoved = true;
        }
    }
    if (!bMoved)
        return;
    a_rPoint = oAt.m_vPosition;
    if (CKSrvCollision* pCollision = KCharacterCollision())
    {
        pCollision->ProbeGround(m_oGroundWindow, m_oPathGround, a_rPoint);
        // The corrected point may lie far under the ground there. It is raised to just 0.01 below
        // the surface, ahead of the ground test WalkStep runs next. Ground with flag 8, which
        // WalkStep treats as steep, is not used for this.
        if (m_oPathGround.m_iState == CSGroundContact::FarBelow && m_oPathGround.m_pMesh &&
            !MotionGroundFlag(m_oPathGround.m_pMesh, 8))
        {
            a_rPoint = GetGroundPointInWorld(m_oPathGround);
            a_rPoint.y -= 0.01f;
        }
    }
    m_vPathPos = a_rPoint;
}

// One frame on foot or in the air. Speeds and pushes are settled first, then combined into one
// displacement, which walls, path zone and ground correct in that order. Only then are the
// position, the facing and the node written. Bits read from the last frame, such as the fresh
// landing, are cleared at the point where they have been used.
void IKHkTrio::WalkStep()
{
    const float dt = FrameDelta();
    const bool bBumper = (m_u32Action & MotionBit(18)) != 0;
    const float fTop = TopSpeed();
    const float fAcceleration = m_afAcceleration[IsFollower() ? 1 : 0];

    // 1. The carrier.
    FollowCarrier();

    // 2. Speed from the turn still to make.
    if (!bBumper)
    {
        // The value a is pi when the hero faces its target and falls to 0 when it faces away. A
        // turn of 90 degrees or more sets the target speed to 0, so the hero brakes and turns. At
        // 45 degrees the acceleration is 1.5 times the base, and straight ahead it is twice.
        const float e = MotionWrapPositive(m_fHeading - m_fTargetHeading);
        const float a = std::fabs(MotionPi - e);
        if (a <= MotionHalfPi)
        {
            m_fTargetSpeed = 0.0f;
            m_fAcceleration = fAcceleration;
        }
        else
            m_fAcceleration = a / MotionHalfPi * fAcceleration;
    }

    // 3. Slope.
    const KV3d n = m_vGroundNormal;
    // The facing laid into the ground plane. Its y part, used in step 8, makes a walking hero
    // climb or descend with the slope.
    KV3d d = MotionCross(n, MotionCross(m_vFacing, n));
    MotionNormalize(d);
    float fSlope = 0.0f;
    if (n.y < m_fSlopeLimit && GetAirState() == 0 && m_fSpeed != 0.0f && !(m_u32Move & 7u) &&
        !(m_u32Air & (MotionBit(18) | MotionBit(19))) && !bBumper)
    {
        // The direction s points uphill in the ground plane and c is the cosine between it and the
        // hero's way, positive when climbing. The signed root strengthens small values: c = 0.25
        // gives k = 0.5, and with a slope percentage of -40 the target speed is multiplied by 0.8.
        KV3d s = MotionCross(n, MotionCross({0.0f, 1.0f, 0.0f}, n));
        MotionNormalize(s);
        const float c = GfxDot3(d, s);
        const float k = (c < 0.0f ? -1.0f : 1.0f) * std::sqrt(std::fabs(c));
        if (std::fabs(k) >= m_fSlopeMinFactor)
        {
            fSlope = m_fSlopePercent * 0.01f * k;
            m_fTargetSpeed *= 1.0f + fSlope;
        }
    }
    m_fSlopeFactor = fSlope;
    // The bits mark the sign of the speed change, not of the climb: 3 for slowed, 4 for sped up.
    // SpeedClass turns them into the slope classes.
    m_u32Move = (m_u32Move & ~(MotionBit(3) | MotionBit(4))) | (fSlope < 0.0f ? MotionBit(3) : 0u) |
                (fSlope > 0.0f ? MotionBit(4) : 0u);

    // 4. Steep ground.
    const ICollisionMesh* pGround = m_oGround.m_iState < CSGroundContact::NoGround ? m_oGround.m_pMesh : nullptr;
    // Ground with flag 1, the water ground, does not count as steep. Other ground does when its
    // normal leans past the slip limit or when it has flag 8, however flat it is.
    const bool bSteep =
        (!pGround || !MotionGroundFlag(pGround, 1)) && (n.y < m_fSlipLimit || MotionGroundFlag(pGround, 8));
    if (bSteep)
    {
        // The first frame on steep ground only starts the clock. The slip begins after
        // m_fSlipDelay and only on the ground, so brief contact with a steep edge does not make
        // the hero slide.
        if (!(m_u32Move & MotionBit(6)))
        {
            m_u32Move = (m_u32Move | MotionBit(6)) & ~MotionBit(7);
            m_fSteepStartTime = Now();
        }
        else if (GetAirState() == 0)
        {
            if (!(m_u32Move & MotionBit(7)) && Now() - m_fSteepStartTime >= m_fSlipDelay)
            {
                m_fPushTarget = m_fSlipSpeed;
                m_fPushRate = m_fSlipAccel;
                m_fPushSpeed = 0.0f;
                m_oPushSteer.m_fSpeed = m_fSlipTurnRate;
                // The slide direction starts at the facing and is turned towards the downhill
                // direction, so the hero does not change direction at once.
                m_oPushSteer.m_vCurrent = m_vFacing;
                m_u32Move |= MotionBit(7);
            }
            const KV3d nh = {n.x, 0.0f, n.z};
            if ((m_u32Move & MotionBit(7)) && (nh.x != 0.0f || nh.z != 0.0f))
            {
                // The two cross products give the steepest way down: the first a level axis across
                // the slope, the second the line in the ground plane at right angles to it.
                KV3d vAxis = MotionCross(n, nh);
                MotionNormalize(vAxis);
                KV3d vDown = MotionCross(vAxis, n);
                MotionNormalize(vDown);
                // With the stick held, a sideways part along the slope is added, as large as the
                // stick's direction agrees with it. The hero can thus steer the slide but not stop
                // it.
                if (m_u32Input & 7u)
                {
                    KV3d t = MotionCross(n, MotionHorizontalUnit(vDown));
                    MotionNormalize(t);
                    const KV3d vWanted = {std::cos(m_fTargetHeading), 0.0f, std::sin(m_fTargetHeading)};
                    vDown = MotionSum(vDown, MotionScaled(t, GfxDot3(t, vWanted)));
                    MotionNormalize(vDown);
                }
                m_oPushSteer.m_vTarget = vDown;
                MovePointTowards(m_oPushSteer, dt);
                m_vPushDir = m_oPushSteer.m_vCurrent;
                MotionNormalize(m_vPushDir);
                // While slipping the hero turns to face the slide, and its own speed runs down to
                // 0 so that the push alone moves it.
                m_fTargetHeading = GetHeading(m_vPushDir);
                m_fTargetSpeed = 0.0f;
            }
        }
    }
    else
    {
        // Off the steep ground the slide is not cut short: its push runs down at m_fSlipStop while
        // the bits are already cleared.
        if (m_u32Move & MotionBit(7))
        {
            m_fPushTarget = 0.0f;
            m_fPushRate = m_fSlipStop;
        }
        m_u32Move &= ~(MotionBit(6) | MotionBit(7));
    }

    // 5. A push from outside, made horizontal and limited.
    const bool bPushed = m_vPushMove.x != 0.0f || m_vPushMove.y != 0.0f || m_vPushMove.z != 0.0f;
    if (bPushed)
    {
        const float fLength = std::sqrt(GfxDot3(m_vPushMove, m_vPushMove));
        // A push straight up or down has no horizontal direction, so the hero is moved backwards
        // instead.
        KV3d p = MotionHorizontalUnit(m_vPushMove);
        if (p.x == 0.0f && p.z == 0.0f)
            p = MotionHorizontalUnit(MotionScaled(m_vFacing, -1.0f));
        const bool bRideKeeps = !IsFollower() && bBumper && (m_u32Air & MotionBit(24)) &&
                                !(m_u32Fight & MotionBit(12));
        const float fAlong = GfxDot3(m_vFacing, p);
        // A push against the facing slows the hero. Straight against it, with a wall friction of
        // 0.5, half the speed remains. The exception is a leader with action bit 18 touching
        // another hero with no blocker in the way.
        if (!bRideKeeps && fAlong < 0.0f)
            m_fSpeed *= 1.0f + m_fWallFriction * fAlong;
        // Many contacts in one frame could add up to a large shove, so the push moves the hero no
        // farther than its top speed would: 0.2 at a top speed of 6 and a frame of 1 / 30 s.
        m_vPushMove = MotionScaled(p, std::min(fLength, std::max(0.0f, fTop * dt)));
    }

    // 6. Bounce jump control.
    if (m_u32Fight & MotionBit(5))
    {
        m_fTargetSpeed *= m_fBounceControl;
        m_fAcceleration *= m_fBounceControl;
    }

    // 7. Speed.
    m_fSpeed = MotionApproach(m_fSpeed, m_fTargetSpeed, m_fAcceleration * dt);

    // 8. Vertical move.
    const float fVertical = GetAirState() != 0 ? IntegrateVertical() : dt * m_fSpeed * d.y;

    // 9. Turn rate.
    if (!bBumper)
    {
        int iClass = GetSpeedClass();
        // The speed class picks the turn rate, with two exceptions: a follower with track bit 3
        // turns at the rate of class 0, and a leader in fight phase 12 uses class 4 for turns
        // towards rising headings. The table is in degrees.
        if (IsFollower() && (m_uTrackFlags & MotionBit(3)))
            iClass = 0;
        else if (!IsFollower() && GetFightPhase() == 12 &&
                 MotionWrapPositive(m_fTargetHeading - m_fHeading) <= MotionPi)
            iClass = 4;
        m_fTurnRate = m_aafTurnRate[IsFollower() ? 1 : 0][iClass] * 0.01745329f;
    }

    // 10. Turn along the shorter way.
    TurnHeading(m_fTurnRate * dt);

    // 11. Slide speed.
    m_fPushSpeed = MotionApproach(m_fPushSpeed, m_fPushTarget, m_fPushRate * dt);

    // 12. The frame's displacement.
    const float c = std::cos(m_fHeading), s = std::sin(m_fHeading);
    const KV3d vOwn = {c * dt * m_fSpeed, fVertical, s * dt * m_fSpeed};
    const KV3d vOthers = MotionSum(MotionSum(MotionScaled(m_vPushDir, dt * m_fPushSpeed), m_vExternalStep), m_vPushMove);
    // m_eWallHit still holds the result of the last frame here. If the hero overlapped something
    // then, the outside pushes lose their horizontal part, so they cannot drive it deeper in.
    if (m_eWallHit == CKCollisionQueries::MoveOverlap)
        m_vFrameStep = {vOwn.x, vOwn.y + vOthers.y, vOwn.z};
    else
        m_vFrameStep = MotionSum(vOwn, vOthers);

    // 13. Walls and moving objects.
    KV3d vEnd = MotionSum(m_vPosition, m_vFrameStep);
    m_u32Move &= ~MotionBit(10);
    m_eWallHit = CKCollisionQueries::MoveFree;
    if (CKCollisionQueries* pQueries = KCharacterQueries())
    {
        // The cylinder starts m_fCollisionBase above the feet and is shorter by the same amount,
        // so its top stays at the frame height and low steps do not count as walls.
        const KSegment oMotion = {{m_vPosition.x, m_vPosition.y + m_fCollisionBase, m_vPosition.z}, m_vFrameStep};
        CSCylinderContact oContact;
        m_eWallHit = pQueries->MoveCylinder(m_fCollisionRadius, m_fFrameHeight - m_fCollisionBase, oMotion, oContact);
        m_vWallMove = oContact.m_vPush;
        m_vWallNormal = oContact.m_vNormal;
        m_uWallFlags = oContact.m_uFlags;
    }
    switch (m_eWallHit)
    {
    case CKCollisionQueries::MoveBlocked:
        vEnd.x = m_vPosition.x;
        vEnd.z = m_vPosition.z;
        // A blocked hero keeps its vertical move, so it still falls along a wall.
        m_fSpeed *= m_fWallFriction * 0.1f;
        m_u32Move |= MotionBit(10);
        break;
    case CKCollisionQueries::MoveSlide:
    {
        // The contact's push brings the end point back out, which leaves a slide along the wall.
        // The speed drops with how squarely the hero runs into it: head-on with a friction of 0.5
        // it is halved, and parallel to the wall it is kept.
        vEnd = MotionSum(vEnd, m_vWallMove);
        const KV3d w = MotionHorizontalUnit(m_vWallNormal);
        if (m_uWallFlags & MotionBit(1))
            m_fSpeed = ClassSpeed(1);
        else
            m_fSpeed *= 1.0f + m_fWallFriction * (c * w.x + s * w.z);
        // A follower that slides along something while in contact with another hero hops, unless
        // it is still rising. BodyContact sets air bit 24 for such a contact.
        if (IsFollower() && (m_u32Air & MotionBit(24)) && (GetAirState() == 0 || m_fVerticalSpeed < 0.0f))
            Jump();
        // Move bit 10 means a wall straight ahead, within about 26 degrees of head-on.
        if (GfxDot3(m_vFacing, w) < -0.9f)
            m_u32Move |= MotionBit(10);
        break;
    }
    case CKCollisionQueries::MoveOverlap:
    {
        m_fSpeed = std::min(m_fSpeed, ClassSpeed(1));
        // A moving object carries the hero along horizontally, but by no more than its top speed
        // allows in the frame.
        const KV3d vImposed = {m_vWallMove.x, 0.0f, m_vWallMove.z};
        const float q = dt * fTop;
        const float fLength = std::sqrt(GfxDot3(vImposed, vImposed));
        const KV3d vTaken = fLength < q ? vImposed : MotionScaled(MotionHorizontalUnit(vImposed), q);
        vEnd.x += vTaken.x;
        vEnd.z += vTaken.z;
        break;
    }
    default:
        break;
    }

    // 14. The path-finding zone.
    ClampToPathZone(vEnd);

    // 15. The ground window for this move.
    const float dy = vEnd.y - m_vPosition.y;
    // The step now holds the real height change after walls and path zone, and the ground window
    // is sized from it.
    m_vFrameStep.y = dy;
    float fUp = m_fStepHeight, fHigh = m_fFrameHeight;
    if (dy < 0.0f)
    {
        // A fall can pass through the ground within one frame. Falling 0.5 widens both tolerances
        // by 0.5, so a surface between the old and the new height is still found.
        fUp += -dy;
        fHigh += -dy;
    }
    // A zero top speed has no excess to grow by.
    if (fTop > 0.0f && m_fSpeed > fTop)
        fUp += (m_fSpeed - fTop) / fTop * m_fStepHeight;
    m_oGroundWindow.m_fTolerance1 = fUp;
    m_oGroundWindow.m_fTolerance2 = fHigh;
    // FollowCarrier has read the landing bit by now, and the ground test below may set it again
    // for a new landing.
    m_u32Air &= ~MotionBit(20);

    // 16. The ground.
    const CSGroundContact oKept = m_oGround;
    const ICollisionMesh* pPrevious = oKept.m_pMesh;
    const KV3d vOld = m_vPosition;
    m_oPrevGround = oKept;
    if (!TestGroundUnderMove(vEnd, vOld, pPrevious, false) && !TestGroundUnderMove(vEnd, vOld, pPrevious, true))
    {
        m_oGround = oKept;
        m_fSpeed = 0.0f;
    }
    m_vPosition = vEnd;

    // 17. Facing.
    m_vPrevFacing = m_vFacing;
    m_vFacing = {std::cos(m_fHeading), 0.0f, std::sin(m_fHeading)};

    // 18. The push is spent.
    m_vPushMove = KV3d{};

    // 19. World copies of the ground and the node's pose.
    const bool bGround = m_oGround.m_pMesh && m_oGround.m_iState < CSGroundContact::NoGround;
    m_vGroundPoint = bGround ? GetGroundPointInWorld(m_oGround) : m_vPosition;
    m_vGroundNormal = bGround ? GetGroundNormalInWorld(m_oGround) : KV3d{0.0f, 1.0f, 0.0f};
    // Writes an upright pose first. Tilt and lean are rotated in below on top of it, so they are
    // applied afresh in each frame and do not build up in the matrix.
    ApplyToNode();
    GfxMatrix* pModel = KCharacterModel(m_pNode);

    // 20. Pitch on slopes.
    m_fTiltTarget = fSlope == 0.0f ? 0.0f : (fSlope > 0.0f ? m_fSlopeTilt : -m_fSlopeTilt);
    m_fTilt = MotionApproach(m_fTilt, m_fTiltTarget, m_fTiltRateNow * dt);
    if (pModel && m_fTilt != 0.0f)
        MotionRotateLocal(*pModel, m_fTilt, pModel->m_vRight);

    // 21. Roll in turns; a zero top speed rolls nothing.
    const float f = MotionWrapSigned(m_fHeading - m_fTargetHeading);
    // The roll is full when the turn still to make exceeds what 90 degrees per second cover in
    // this frame, 0.052 at 1 / 30 s. Half of that gives half the roll. It is then scaled by speed
    // over top speed, so a hero turning on the spot does not lean.
    const float fTurnWindow = dt * MotionHalfPi;
    const float g = fTurnWindow > 0.0f ? std::min(1.0f, std::fabs(f) / fTurnWindow) : (f != 0.0f ? 1.0f : 0.0f);
    m_fLeanTarget =
        fTop > 0.0f ? (f < 0.0f ? 1.0f : -1.0f) * m_fLeanAngle * g * std::min(fTop, m_fSpeed) / fTop : 0.0f;
    m_fLean = MotionApproach(m_fLean, m_fLeanTarget, m_fLeanRateNow * dt);
    if (pModel && m_fLean != 0.0f)
        MotionRotateLocal(*pModel, m_fLean, pModel->m_vAt);
    if (pModel)
        KCharacterMarkDirty(m_pNode);
}

// ----------------------------------------------------------- ground effects

void IKHkTrio::ApplyGroundEffects()
{
    // Reads the flags of the ground found by the movement step and acts on them: bounce, deadly
    // ground, hazards, shadow, then water. It needs an up-to-date m_oGround, so it belongs after
    // Move or SwimStep.
    const ICollisionMesh* pGround = m_oGround.m_iState < CSGroundContact::NoGround ? m_oGround.m_pMesh : nullptr;
    if ((m_u32Misc & MotionBit(2)) || !pGround)
        return;
    // Taken before the bounce, which changes the air state. The tests below therefore still see
    // the hero as it arrived on the ground.
    const bool bOnGround = GetAirState() == 0;
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    if (bOnGround && MotionGroundFlag(pGround, 0) && m_oFightStates.m_uCurrent != 12)
    {
        BounceLaunch(m_fBounceSpeed, m_vGroundNormal);
        m_u32Move &= ~(MotionBit(17) | MotionBit(18) | MotionBit(19));
    }
    if (bOnGround && GetHeroIndex() < 2 && MotionGroundFlag(pGround, 2) && pManager &&
        !pManager->GetGameFlag(CKTorvikGameManager::FlagUnlockAll))
    {
        // The damage equals the health left, so this ground takes it whole. A follower also
        // reports to the group, with message 0x4801 for hero 1 and 0x4800 otherwise.
        if (const CKTorvikPlayer* pPlayer = pManager->GetCurrentPlayer())
            pManager->DamagePlayer(pPlayer->m_u8Health);
        if (IsFollower() && m_pGroup)
            m_pGroup->OnMessage(0x4800 + (GetHeroIndex() == 1 ? 1 : 0), nullptr);
    }
    int iHarm = 0;
    // The highest flag wins when a ground has several. The value indexes two tables with different
    // offsets: flag 5 gives 3, so the speeds come from entry 2 and the damage from entry 1.
    if (MotionGroundFlag(pGround, 6))
        iHarm = 4;
    else if (MotionGroundFlag(pGround, 5))
        iHarm = 3;
    else if (MotionGroundFlag(pGround, 4))
        iHarm = 2;
    if (bOnGround && !(m_u32Action & MotionBit(12)) && iHarm != 0)
    {
        // The hero is thrown back towards the last position over harmless ground. If it has not
        // moved since then the direction is zero, and it hops in place.
        m_vPushDir = MotionHorizontalUnit(MotionSum(m_vSafePos, MotionScaled(m_vPosition, -1.0f)));
        m_fPushRate = m_fHazardPushDecay;
        m_fPushSpeed = m_afHazardPushSpeed[iHarm - 1];
        m_fPushTarget = 0.0f;
        const std::uint32_t uMoving = m_u32Move & (MotionBit(17) | MotionBit(18) | MotionBit(19));
        m_u32Fight = (m_u32Fight & ~MotionBit(1)) | (uMoving ? MotionBit(1) : 0u);
        // Move bit 20 tells whether the hero is thrown forwards or backwards, seen from its
        // facing.
        m_u32Move = (m_u32Move & ~MotionBit(20)) | (GfxDot3(m_vPushDir, m_vFacing) > 0.0f ? MotionBit(20) : 0u);
        Launch(m_afHazardHopSpeed[iHarm - 1]);
        m_vHitPos = m_vPosition;
        // A follower hops like the leader but costs no health.
        if (!IsFollower())
        {
            if (pManager)
                pManager->DamagePlayer(m_au8HazardDamage[iHarm - 2]);
            m_u32Fight |= MotionBit(10);
        }
    }
    else if (iHarm == 0)
        m_vSafePos = m_vPosition;
    m_bShadowOn = !(MotionGroundFlag(pGround, 5) || MotionGroundFlag(pGround, 7));

    // Water: the ground flagged 1, its surface at the ground's reference
    // height.
    const int iMode = GetControlMode();
    const std::uint8_t uOnFoot = std::uint8_t((m_u8Control & ~0x1Eu) | ((m_u8Control & 1u) << 1));
    // The surface height comes from the ground object, so a ground with flag 1 that is not a
    // CGround is handled as dry land. Dry land also puts a swimmer back on foot.
    const auto* pWater = MotionGroundFlag(pGround, 1) ? dynamic_cast<const CGround*>(pGround) : nullptr;
    if (!pWater)
    {
        m_u32Fight &= ~MotionBit(2);
        if (iMode == 8 || iMode == 9)
            m_u8Control = uOnFoot;
        return;
    }
    m_fWaterDepth = pWater->m_fReferenceHeight - m_vPosition.y;
    m_u32Fight = (m_u32Fight & ~MotionBit(2)) | (m_fWaterDepth > 0.0f ? MotionBit(2) : 0u);
    // The hero is not swimming yet. Past the swim depth only the mode and the turn rate change
    // here, and the swim velocity is set up by EnterWater.
    if (!(m_uWaterFlags & MotionBit(1)))
    {
        if (GetHeroIndex() == 0 && m_pHeld && m_fWaterDepth > m_fHeldWetDepth)
            m_pHeld->OnMessage(0x5129, nullptr);
        if (m_fWaterDepth > m_fSwimDepth && !(m_u32Misc & MotionBit(2)))
        {
            m_u8Control = std::uint8_t((m_u8Control & ~0x1Eu) | ((IsFollower() ? 9u : 8u) << 1));
            m_fTurnRate = m_aafTurnRate[IsFollower() ? 1 : 0][3] * 0.01745329f;
        }
        return;
    }
    m_uWaterFlags &= ~MotionBit(2);
    // A swimmer stays one until the water is shallower than the swim depth. On flat ground without
    // flag 3 it then gets up and walks.
    if (!(m_fWaterDepth < m_fSwimDepth))
        return;
    if (m_vGroundNormal.y > m_fSlipLimit && !MotionGroundFlag(pGround, 3))
    {
        m_u8Control = uOnFoot;
        return;
    }
    // The shore is too steep to walk on, so the part of the velocity going into it is undone. With
    // fInto = -2 and a frame of 0.05 s the hero is moved 0.1 back out, and half of that velocity
    // is taken away.
    const KV3d nh = MotionHorizontalUnit(m_vGroundNormal);
    const float fInto = m_vSwimVel.x * nh.x + m_vSwimVel.z * nh.z;
    if (fInto < 0.0f)
    {
        const float dt = FrameDelta();
        m_vPosition.x -= nh.x * fInto * dt;
        m_vPosition.z -= nh.z * fInto * dt;
        m_vSwimVel.x -= 0.5f * fInto * nh.x;
        m_vSwimVel.z -= 0.5f * fInto * nh.z;
    }
    m_fSpeed = std::sqrt(GfxDot3(m_vSwimVel, m_vSwimVel));
    // Tells SwimStep to drop the current, which could otherwise press the hero against the shore
    // it cannot climb.
    m_uWaterFlags |= MotionBit(2);
}

// ---------------------------------------------------------------- swimming

KV3d IKHkTrio::GetCurrentPush() const
{
    auto* pBeacons = KFindInPages<CKSrvBeacon>(&CKYellowPages::GetBeaconService);
    if (!pBeacons)
        return {};
    const GfxVector3 vAround = {m_vPosition.x, m_vPosition.y, m_vPosition.z};
    // The first set holding beacons gives the answer, and later sets are not looked at. Empty sets
    // are passed over.
    for (const CSBeaconSet* pSet = pBeacons->FindBeacons(15, 0, nullptr, &vAround); pSet; pSet = pSet->m_pNext)
    {
        if (pSet->m_uCount == 0)
            continue;
        // The beacons are read through a cast at the set's own stride, so a stride smaller than
        // the record would read past its end.
        if (!pSet->m_pData || pSet->m_uBytesPerBeacon < sizeof(CSBeacon))
            return {};
        // Squared distances are compared, so a beacon 1000 units away or farther has no effect.
        float fBest = 1000000.0f;
        const CSBeacon* pNearest = nullptr;
        for (std::uint32_t i = 0; i < pSet->m_uCount; ++i)
        {
            const auto* pBeacon =
                reinterpret_cast<const CSBeacon*>(pSet->m_pData + std::size_t(i) * pSet->m_uBytesPerBeacon);
            const float dx = float(pBeacon->m_aiPosition[0]) * CSBeacon::PositionUnit - m_vPosition.x;
            const float dy = float(pBeacon->m_aiPosition[1]) * CSBeacon::PositionUnit - m_vPosition.y;
            const float dz = float(pBeacon->m_aiPosition[2]) * CSBeacon::PositionUnit - m_vPosition.z;
            const float f = dx * dx + dy * dy + dz * dz;
            if (f < fBest)
            {
                fBest = f;
                pNearest = pBeacon;
            }
        }
        if (!pNearest)
            return {};
        // The parameter's low byte is the angle in steps of pi / 128, the
        // high byte the strength in tenths.
        const float fAngle = float(std::int8_t(pNearest->m_uParameter & 0xFFu)) * MotionPi / 128.0f;
        // A parameter of 0x1440 has low byte 64, an angle of pi / 2, and high byte 20, a strength
        // of 2.0, which makes a push of 2.0 along +x. The angle is measured from +z, unlike a
        // heading.
        const float fStrength = float(pNearest->m_uParameter >> 8) / 10.0f;
        return {fStrength * std::sin(fAngle), 0.0f, fStrength * std::cos(fAngle)};
    }
    return {};
}

bool IKHkTrio::TestSwimGround(KV3d& a_rPoint, const KV3d& a_rOld, const ICollisionMesh* a_pPrevious)
{
    // The counterpart of TestGroundUnderMove for water. It refuses moves for the same reasons, but
    // ground below the swimmer starts no fall and does not pull it down.
    if (CKSrvCollision* pCollision = KCharacterCollision())
        pCollision->ProbeGround(m_oGroundWindow, m_oGround, a_rPoint);
    else
        m_oGround.m_iState = CSGroundContact::NoGround;
    const int iKind = m_oGround.m_iState;
    if (iKind == CSGroundContact::FarBelow)
    {
        a_rPoint.x = a_rOld.x;
        a_rPoint.z = a_rOld.z;
        // Taking the rise out of both speeds stops the swimmer from pressing up against the ground
        // above it in the next frame.
        m_fVerticalSpeed = std::min(m_fVerticalSpeed, 0.0f);
        m_vSwimVel.y = std::min(m_vSwimVel.y, 0.0f);
        return false;
    }
    if (iKind >= CSGroundContact::NoGround || (iKind != CSGroundContact::NotProbed && !m_oGround.m_pMesh))
    {
        m_fSpeed = 0.0f;
        m_u32Air &= ~(7u << 8);
        a_rPoint.x = a_rOld.x;
        a_rPoint.z = a_rOld.z;
        return false;
    }
    if (iKind == CSGroundContact::NotProbed)
        return true;
    if ((m_u32Move & MotionBit(8)) && m_oGround.m_pMesh != a_pPrevious)
    {
        a_rPoint.x = a_rOld.x;
        a_rPoint.z = a_rOld.z;
        return false;
    }
    if (iKind == CSGroundContact::Below)
    {
        // The swimmer touched the bottom: it is set on it, and the sinking speed is removed.
        a_rPoint = GetGroundPointInWorld(m_oGround);
        m_vSwimVel.y = std::max(m_vSwimVel.y, 0.0f);
    }
    return true;
}

// One frame of swimming, driven by forces on m_vSwimVel instead of a target speed. Current, pushes
// and external step are added to the displacement only, so they move the hero without building up
// in its velocity.
void IKHkTrio::SwimStep()
{
    const int iMode = GetControlMode();
    if (iMode != 8 && iMode != 9)
        return;
    // The jump request takes the place of this frame's swimming. An accepted jump has changed the
    // mode and position, and a swim step after it would overwrite both.
    if (m_u32Input & MotionBit(3))
    {
        Jump();
        return;
    }
    const float dt = FrameDelta();
    const bool bBoosted = (m_u32Move & MotionBit(2)) != 0;
    KV3d& v = m_vSwimVel;

    // 2. Near the surface a rise is damped.
    if (m_fFloatDepth > m_fWaterDepth && v.y > 0.0f)
        v.y *= 0.5f;

    // 3-4. Forces and the velocity.
    const float k = m_fWaterDrag;
    // Drag works against the motion and is four times as strong when sinking: with a drag of 1 and
    // a speed of -0.5, the base term gives 0.5 upwards and the extra one 1.5.
    KV3d a = MotionScaled(v, -k);
    a.y -= 9.8f;
    if (v.y < 0.0f)
        a.y += -3.0f * k * v.y;
    // The record reader refuses a float depth that is not above 0.
    if (m_fFloatDepth > 0.0f)
        a.y += 9.8f * std::max(0.0f, std::min(m_fBuoyancyDepth, m_fWaterDepth)) / m_fFloatDepth;
    a = MotionSum(a, MotionScaled(m_vGoalDir, bBoosted ? m_fSwimFastAccel : m_fSwimAccel));
    v = MotionSum(v, MotionScaled(a, dt));
    m_fVerticalSpeed = 0.0f;
    float h = std::sqrt(v.x * v.x + v.z * v.z);
    const float fMax = bBoosted ? m_fSwimFastMaxSpeed : m_fSwimMaxSpeed;
    // The limit applies to the horizontal speed alone. Both parts are scaled alike, so the
    // direction is kept.
    if (h > fMax)
    {
        const float fScale = h > 0.0f ? fMax / h : 0.0f;
        v.x *= fScale;
        v.z *= fScale;
        h = fMax;
    }
    m_fSpeed = m_fTargetSpeed = h;

    // 5. The move direction.
    KV3d m = MotionHorizontalUnit(v);
    if (m.x == 0.0f && m.z == 0.0f)
        m = m_vFacing;

    // 6. The current.
    const bool bNoCurrent = IsFollower() || (m_oSpecialStates.m_uCurrent == 13);
    if (!bNoCurrent)
    {
        if (m_uWaterFlags & MotionBit(2))
            m_oCurrentPush.m_vTarget = m_oCurrentPush.m_vCurrent = KV3d{};
        else
        {
            const KV3d c = GetCurrentPush();
            KV3d vUnit = c;
            const float fStrength = MotionNormalize(vUnit);
            float g = 1.0f;
            // From m_fSwimAlignSpeed on, only the part of the current along the swimming direction
            // counts, and an opposing current counts as 0. Below that speed the hero drifts with
            // the full current.
            if (h >= m_fSwimAlignSpeed)
                g = std::max(0.0f, GfxDot3(vUnit, m));
            m_oCurrentPush.m_fSpeed = m_fSwimThrustRate;
            m_oCurrentPush.m_vTarget = MotionScaled(vUnit, g * fStrength * dt);
            // The applied current moves towards its target at a limited rate, so the hero is not
            // jerked when the nearest beacon changes.
            MovePointTowards(m_oCurrentPush, dt);
        }
    }

    // 7. The frame's displacement.
    m_vFrameStep = MotionSum(MotionSum(MotionScaled(v, dt), m_vExternalStep), m_vPushMove);
    // As in WalkStep this is the last frame's wall result. After a contact the current is dropped
    // and has to build up again. The range test relies on the three contact values being
    // consecutive in the enum.
    if (m_eWallHit >= CKCollisionQueries::MoveBlocked && m_eWallHit <= CKCollisionQueries::MoveOverlap)
        m_oCurrentPush.m_vTarget = m_oCurrentPush.m_vCurrent = KV3d{};
    else if (!bNoCurrent)
        m_vFrameStep = MotionSum(m_vFrameStep, m_oCurrentPush.m_vCurrent);
    m_vPushMove = KV3d{};

    // 8. Walls and moving objects.
    KV3d vEnd = MotionSum(m_vPosition, m_vFrameStep);
    m_u32Move &= ~MotionBit(10);
    m_eWallHit = CKCollisionQueries::MoveFree;
    if (CKCollisionQueries* pQueries = KCharacterQueries())
    {
        const KSegment oMotion = {m_vPosition, m_vFrameStep};
        CSCylinderContact oContact;
        m_eWallHit = pQueries->MoveCylinder(m_fCollisionRadius, m_fCollisionHeight, oMotion, oContact);
        m_vWallMove = oContact.m_vPush;
        m_vWallNormal = oContact.m_vNormal;
        m_uWallFlags = oContact.m_uFlags;
    }
    // Stops the swim at a contact but keeps a rise, so the hero can still come up along a wall.
    const auto Stop = [&] {
        v.x = v.z = 0.0f;
        v.y = std::max(v.y, 0.0f);
        m_fSpeed = m_fTargetSpeed = 0.0f;
    };
    switch (m_eWallHit)
    {
    case CKCollisionQueries::MoveBlocked:
        vEnd.x = m_vPosition.x;
        vEnd.z = m_vPosition.z;
        Stop();
        m_u32Move |= MotionBit(10);
        break;
    case CKCollisionQueries::MoveSlide:
    {
        vEnd = MotionSum(vEnd, m_vWallMove);
        const KV3d w = MotionHorizontalUnit(m_vWallNormal);
        // Only the velocity going into the wall is removed, and the part along it goes on.
        const float fInto = v.x * w.x + v.z * w.z;
        if (fInto < 0.0f)
        {
            v.x -= fInto * w.x;
            v.z -= fInto * w.z;
        }
        if (GfxDot3(m_vFacing, w) < -0.9f)
            m_u32Move |= MotionBit(10);
        break;
    }
    case CKCollisionQueries::MoveOverlap:
    {
        const KV3d vImposed = {m_vWallMove.x, 0.0f, m_vWallMove.z};
        const float q = m_fSwimMaxSpeed * dt;
        const float fLength = std::sqrt(GfxDot3(vImposed, vImposed));
        const KV3d vTaken = fLength < q ? vImposed : MotionScaled(MotionHorizontalUnit(vImposed), q);
        vEnd.x += vTaken.x;
        vEnd.z += vTaken.z;
        Stop();
        break;
    }
    default:
        break;
    }

    // 10. The ground window: a rise keeps the last up window.
    const float dy = vEnd.y - m_vPosition.y;
    m_vFrameStep.y = dy;
    if (dy < 0.0f)
    {
        m_oGroundWindow.m_fTolerance1 = m_fStepHeight - dy;
        m_oGroundWindow.m_fTolerance2 = m_fCollisionHeight - dy;
    }
    else
        m_oGroundWindow.m_fTolerance2 = m_fCollisionHeight;
    m_u32Air &= ~MotionBit(20);

    // 11. The water's ground.
    const CSGroundContact oKept = m_oGround;
    // A refused first test has already put the point back to the old x and z, so the second call
    // tests a different point with the same arguments. If that fails too, position, velocity and
    // contact return to the start of the frame.
    const KV3d vOld = m_vPosition;
    if (!TestSwimGround(vEnd, vOld, oKept.m_pMesh) && !TestSwimGround(vEnd, vOld, oKept.m_pMesh))
    {
        vEnd = vOld;
        m_fSpeed = m_fTargetSpeed = 0.0f;
        v = KV3d{};
        m_oGround = oKept;
    }
    m_vPosition = vEnd;

    // 12. Facing.
    m_vPrevFacing = m_vFacing;
    // Below 0.1 the velocity is too small to give a steady direction, so the direction from step 5
    // is used.
    const KV3d vWanted = h > 0.1f ? MotionHorizontalUnit(v) : m;
    m_fTargetHeading = GetHeading(vWanted);
    TurnHeading(m_fTurnRate * dt);
    m_vFacing = {std::cos(m_fHeading), 0.0f, std::sin(m_fHeading)};
    ApplyToNode();

    // 13. The ground as recorded.
    m_vGroundNormal = m_oGround.m_vNormal;
    m_vGroundPoint = m_oGround.m_vPoint;
}

// ---------------------------------------------------------------- steering

float IKHkTrio::SteerGroupSpeed() const
{
    // Track bit 5 asks for the fast follow speed outright. Otherwise the follower copies the
    // leader's pace by its move bits, and a missing leader gives the normal speed.
    if (m_uTrackFlags & MotionBit(5))
        return m_afFollowSpeeds[2];
    const auto* pLeader = m_pGroup ? dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero()) : nullptr;
    if (pLeader && (pLeader->m_u32Move & MotionBit(1)))
        return m_afFollowSpeeds[1];
    if (pLeader && (pLeader->m_u32Move & MotionBit(2)))
        return m_afFollowSpeeds[2];
    return m_afFollowSpeeds[0];
}

namespace
{
// The ramp of the steering: from the group speed u far away down to the
// base g at the goal, over the follow ratio. A zero ratio ramps nothing:
// the group speed at once.
float MotionSteerRamp(float u, float g, float a_fRatio, float d)
{
    // A ratio of 0 (or below, or not a number) has no ramp: the group speed
    // at once. The ramp would be 0 / 0 there, and the minimum below keeps a
    // not-a-number ramp rather than hiding it behind u.
    const float w = a_fRatio / (g + 1.0f);
    if (!(w > 0.0f))
        return u;
    // With u = 6, g = 0 and a ratio of 3 the ramp is 3 long: at distance 1.5 the speed is 3, and
    // from 3 on it is the full 6. The outer minimum keeps a g above u from exceeding the group
    // speed.
    return std::min(std::max(0.0f, u - g) * std::min(w, d) / w + g, u);
}
} // namespace

void IKHkTrio::SteerTo(const KV3d& a_rGoal, const KV3d& a_rReference, bool a_bArriving, bool a_bRun,
                       bool a_bKeepSpeed)
{
    const KV3d vTo = {a_rGoal.x - m_vPosition.x, 0.0f, a_rGoal.z - m_vPosition.z};
    const float d = std::sqrt(GfxDot3(vTo, vTo));
    // The speed the ramp ends in: 0 for a follower that is to stop at the goal, the normal follow
    // speed for one that passes through or keeps its pace.
    const float g = (a_bArriving && !a_bKeepSpeed) ? 0.0f : m_afFollowSpeeds[0];
    bool bArrived = false;
    if (a_bArriving && d < m_fArriveRadius)
    {
        m_fTargetSpeed = 0.0f;
        bArrived = true;
        // The hero turns to the reference direction only once it stands still. While it is still
        // braking it keeps its heading, so it does not curve away at the end.
        m_fTargetHeading = m_fSpeed == 0.0f ? GetHeading(a_rReference) : m_fHeading;
    }
    else
    {
        if (a_bArriving && d < m_fFollowDistanceB)
            m_fTargetSpeed = ClassSpeed(2);
        else if (a_bRun)
            m_fTargetSpeed = ClassSpeed(3);
        else
            m_fTargetSpeed = MotionSteerRamp(SteerGroupSpeed(), g, m_fFollowRatio, d);
        m_fTargetHeading = GetHeading(vTo);
    }
    // Arrived and turned: track bit 4 is what ChooseTrackerState waits for. The exact comparison
    // holds because TurnHeading ends on the target value itself.
    const bool bFacing = a_bArriving && bArrived && (m_fSpeed == 0.0f || a_bKeepSpeed) &&
                         m_fTargetHeading == m_fHeading;
    m_uTrackFlags = (m_uTrackFlags & ~MotionBit(4)) | (bFacing ? MotionBit(4) : 0u);
    m_vSteerGoal = a_rGoal;
}

// Like SteerTo, but for a goal that may move: the hero tries to match the goal's own speed when
// near it, instead of stopping at it.
void IKHkTrio::SteerArrive(const KV3d& a_rGoal, const KV3d& a_rReference, bool a_bArriving)
{
    const float dt = FrameDelta();
    const KV3d vTo = {a_rGoal.x - m_vPosition.x, 0.0f, a_rGoal.z - m_vPosition.z};
    const float d = std::sqrt(GfxDot3(vTo, vTo));
    float u = m_afFollowSpeeds[0];
    if (a_bArriving)
    {
        // The goal's speed comes from how far it moved since the last call, so m_vSteerGoal has to
        // be kept from frame to frame. Less than 0.1 is taken as standing.
        const KV3d vMoved = MotionSum(a_rGoal, MotionScaled(m_vSteerGoal, -1.0f));
        u = dt > 0.0f ? std::sqrt(GfxDot3(vMoved, vMoved)) / dt : 0.0f;
        if (u < 0.1f)
            u = 0.0f;
    }
    float e = GetHeading(a_rReference) - GetHeading(m_vFacing);
    e = MotionWrapSigned(e);
    if (e == MotionPi)
        e = -MotionPi;
    const float fAngle = m_fFollowAngle * 0.01745329f;
    bool bArrived = false;
    if (a_bArriving && d < m_fFollowDistanceB && (u == 0.0f || m_fSpeed == 0.0f))
    {
        m_fTargetSpeed = 0.0f;
        bArrived = true;
        if (m_fSpeed != 0.0f)
            m_fTargetHeading = m_fHeading;
        else
        {
            const bool bTurning = m_vFacing.x != m_vPrevFacing.x || m_vFacing.z != m_vPrevFacing.z;
            // A standing hero ignores a small deviation from the reference, up to m_fFollowAngle.
            // Once it is turning it goes on to the exact direction, which prevents repeated small
            // corrections.
            m_fTargetHeading = (bTurning || std::fabs(e) > fAngle) ? GetHeading(a_rReference) : m_fHeading;
        }
    }
    else if (a_bArriving && d < m_fFollowDistanceB)
    {
        const bool bBehind = GfxDot3(vTo, m_vFacing) < 0.0f;
        if (bBehind)
        {
            // The hero has overtaken the goal. It keeps its heading and slows by what would bring
            // the goal level within a frame. The floor of 0.01 keeps the target from becoming a
            // full stop.
            m_fTargetHeading = m_fHeading;
            m_fTargetSpeed = std::max(0.01f, u - (dt > 0.0f ? d / dt : 0.0f));
        }
        else if (d < 0.5f * m_fFollowDistanceB)
        {
            // Closer than half the distance it goes 0.1 slower than the goal and drops back.
            // Between half and the full distance it keeps the same speed.
            m_fTargetHeading = m_fHeading;
            m_fTargetSpeed = std::max(0.01f, u - 0.1f);
        }
        else
        {
            m_fTargetSpeed = u;
            m_fTargetHeading = GetHeading(vTo);
        }
    }
    else
    {
        m_fTargetSpeed = MotionSteerRamp(SteerGroupSpeed(), u, m_fFollowRatio, d);
        m_fTargetHeading = GetHeading(vTo);
    }
    const bool bFacing = bArrived && m_fSpeed == 0.0f && std::fabs(e) < fAngle;
    m_uTrackFlags = (m_uTrackFlags & ~MotionBit(4)) | (bFacing ? MotionBit(4) : 0u);
    m_vSteerGoal = a_rGoal;
}

// ------------------------------------------------------------------- input

std::uint8_t IKHkTrio::InputValue(int a_iSlot) const
{
    // Without a group, an input map or its owner, a slot reads 0, the same as a button that is not
    // pressed.
    const CKInputDico* pBlock = m_pGroup ? m_pGroup->m_pInputMap : nullptr;
    if (!pBlock || !pBlock->m_pOwner)
        return 0;
    // A slot past the block's actions names no action (-1), which reads 0.
    return pBlock->m_pOwner->GetResult(pBlock->ActionAt(a_iSlot));
}

void IKHkTrio::SampleInput()
{
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    if (pManager && pManager->GetGameFlag(CKTorvikGameManager::FlagBit6))
    {
        // While this game flag is set the stick and input bits 0-12 read as released. The higher
        // bits, set by messages, are left alone.
        m_vStick = KV3d{};
        m_u32Input &= ~0x1FFFu;
        return;
    }
    // A button counts only at its full value of 255. The stick is built from four slots as two
    // differences, so opposite directions cancel.
    const auto Pressed = [this](int a_iSlot) { return InputValue(a_iSlot) == 255; };
    m_vStick = {float(InputValue(2)) - float(InputValue(3)), 0.0f, float(InputValue(0)) - float(InputValue(1))};
    std::uint32_t uClass = 0;
    // The length before normalising gives the stick class: 150 gives 2 and 255 gives 3. Up to 80
    // is class 0, yet the direction stays in m_vStick.
    const float L = MotionNormalize(m_vStick);
    if (L > 200.0f)
        uClass = 3;
    else if (L > 140.0f)
        uClass = 2;
    else if (L > 80.0f)
        uClass = 1;
    std::uint32_t uInput = (m_u32Input & ~0x1FFFu) | uClass;
    if (Pressed(4))
        uInput |= MotionBit(3);
    const std::uint8_t uSpecial = m_oSpecialStates.m_uCurrent;
    if (uSpecial == 1 || uSpecial == 3)
    {
        // In special states 1 and 3 the button has to be held, so a partial value is enough, and
        // action bit 6 can stand in for it.
        if (InputValue(5) != 0 || (m_u32Action & MotionBit(6)))
            uInput |= MotionBit(4);
    }
    else if (Pressed(5))
        uInput |= MotionBit(4);
    const int aiButtons[4][2] = {{6, 5}, {7, 6}, {8, 7}, {10, 8}};
    for (const auto& r : aiButtons)
        if (Pressed(r[0]))
            uInput |= MotionBit(r[1]);
    // Each row is slot, input bit and the number of the action the game manager has to allow.
    // Without a manager these buttons do nothing.
    const int aiGated[4][3] = {{16, 9, 0}, {17, 10, 1}, {19, 11, 4}, {20, 12, 2}};
    for (const auto& r : aiGated)
        if (Pressed(r[0]) && pManager && pManager->IsActionAllowed(r[2]))
            uInput |= MotionBit(r[1]);
    m_u32Input = uInput;
}

KV3d IKHkTrio::StickByCamera(const KV3d& a_rStick) const
{
    if (a_rStick.x == 0.0f && a_rStick.z == 0.0f)
        return a_rStick;
    const auto* pCamera = KFindInPages<const CKSrvCamera>(&CKYellowPages::GetCameraService);
    if (!pCamera)
        return a_rStick;
    // The stick's angle is measured from its forward direction (+z) and then applied to the
    // camera's view direction. Stick forward gives the view direction itself. With a camera
    // looking along +z, stick +x gives world +x.
    const float a = MotionWrapPositive(GetHeading(a_rStick) - GetHeading({0.0f, 0.0f, 1.0f}));
    const GfxVector3& f = pCamera->m_vViewForward;
    const float c = std::cos(a), s = std::sin(a);
    KV3d v = {f.x * c - f.z * s, 0.0f, f.z * c + f.x * s};
    // A camera looking straight down has no horizontal direction, and the stick is then used as it
    // is.
    return MotionNormalize(v) > 0.0f ? v : a_rStick;
}

void IKHkTrio::SampleStick()
{
    // A shorter sampling than SampleInput: direction and jump button only, with the other input
    // bits left as they were.
    m_vStick = {float(InputValue(2)) - float(InputValue(3)), 0.0f, float(InputValue(0)) - float(InputValue(1))};
    MotionNormalize(m_vStick);
    m_u32Input = (m_u32Input & ~MotionBit(3)) | (InputValue(4) == 255 ? MotionBit(3) : 0u);
}

void IKHkTrio::StickToWorld()
{
    m_vGoalDir = StickByCamera(m_vStick);
}

void IKHkTrio::UpdateBoost()
{
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    // The boost follows the player's power-up time directly and is recomputed at each call, so it
    // ends when the time runs out.
    const bool bBoosted = GetHeroIndex() == 0 && pPlayer && pPlayer->m_fPowerUpTime > 0.0f;
    m_u32Move = (m_u32Move & ~MotionBit(2)) | (bBoosted ? MotionBit(2) : 0u);
}

// Turns the sampled input into target speed, heading, jump and punch requests. It expects m_vStick
// and m_u32Input from SampleInput and the boost bit to be up to date.
void IKHkTrio::ApplyInput()
{
    const std::uint32_t uClass = m_u32Input & 7u;
    m_u32Move = (m_u32Move & ~MotionBit(1)) | (uClass == 1 ? MotionBit(1) : 0u);
    // A full stick becomes class 4 when boosted, and lower classes are unchanged. The class is
    // also stored in air bits 14-16.
    const std::uint32_t uWanted = ((m_u32Move & MotionBit(2)) && uClass == 3) ? 4u : uClass;
    m_u32Air = (m_u32Air & ~(7u << 14)) | (uWanted << 14);
    m_fTargetSpeed = ClassSpeed(int(uWanted));
    // A released stick leaves the target heading alone, so the hero keeps facing the way it went.
    if (m_vStick.x != 0.0f || m_vStick.z != 0.0f)
    {
        m_vStick = StickByCamera(m_vStick);
        m_fTargetHeading = GetHeading(m_vStick);
    }
    const float fNow = Now();
    if (m_u32Input & MotionBit(4))
        m_fPunchPressTime = fNow;
    // Action bit 23: the punch button serves something other than a fight.
    bool bOther = GetAirState() != 0 || GetFightPhase() != 0;
    if (m_pGroup && !bOther)
    {
        // The press belongs to an interaction when the group offers one and the hero's action or
        // input bits match it. Being in the air or in a fight phase counts as other use from the
        // start.
        bOther = m_pGroup->m_abInteraction[0] && (m_u32Action & (MotionBit(0) | MotionBit(3)));
        if (!bOther && m_pGroup->m_abInteraction[1])
            bOther = (m_pGroup->m_u8PushPull != 0 && m_oSpecialStates.m_uCurrent != 1) ||
                     (m_u32Input & (MotionBit(18) | MotionBit(15))) || (m_u32Action & MotionBit(8)) ||
                     m_pGroup->m_u8InteractionKind == 2;
    }
    m_u32Action = (m_u32Action & ~MotionBit(23)) | (bOther ? MotionBit(23) : 0u);
    // A context action may take the press (input bit 13, which the special
    // action's chooser reads); without a punch for a fight it is dropped.
    if ((m_u32Input & MotionBit(4)) && !(m_u32Air & MotionBit(21)) && !bOther)
        TakePunch();
    else
        m_u32Input &= ~MotionBit(13);
    // A press taken by a context action is erased from the buffer, or it would start a punch as
    // well a moment later.
    if (m_u32Input & MotionBit(13))
        m_fPunchPressTime = Never;
    const bool bSpecialPhase = GetSpecialPhase() != 0;
    // A press stays valid for m_fPunchBuffer seconds: with 0.2, one made 0.15 s ago still starts a
    // punch. Move bit 5 is rebuilt from this at each call.
    const bool bPunch = !bSpecialPhase && m_fPunchBuffer > fNow - m_fPunchPressTime;
    m_u32Move = (m_u32Move & ~MotionBit(5)) | (bPunch ? MotionBit(5) : 0u);
    const std::uint8_t uFight = m_oFightStates.m_uCurrent;
    if ((m_u32Input & MotionBit(3)) && !(m_u32Input & MotionBit(10)) && uFight != 7 && uFight != 8 &&
        !(m_u32Input & MotionBit(9)) && !bSpecialPhase)
        Jump();
    const bool bNoSpecial =
        m_oSpecialStates.m_uCurrent == 0 || m_oSpecialStates.m_uCurrent == CKStateTable::NoState;
    // The requests for special actions are dropped here when the hero cannot start one: bits 5 and
    // 6 during another special action, in the air or while slipping, bits 7 and 8 only during
    // another special action.
    if (!bNoSpecial || GetAirState() != 0 || (m_u32Move & MotionBit(7)))
        m_u32Input &= ~(MotionBit(5) | MotionBit(6));
    if (!bNoSpecial)
        m_u32Input &= ~(MotionBit(7) | MotionBit(8));
}

KHeroMoveHook& IKHkTrio::MoveView()
{
    // Fills a view of the hero for the shared movement code, which works on this copy.
    // TakeMoveView has to be called afterwards to bring the attach bit back. The height is the
    // collision height, not the frame height.
    KTrioMoveView& v = m_oMoveView;
    v.m_pOwner = this;
    v.m_vPreviousPosition = m_vPosition;
    v.m_fRadius = m_fCollisionRadius;
    v.m_fHeight = m_fCollisionHeight;
    v.m_fRestitution = 0.0f;
    v.m_fTuningSpeed = TopSpeed();
    v.m_pNode = m_pNode;
    v.m_uState = m_u32Air;
    v.m_pCollision = nullptr;
    // The callbacks are plain function pointers and cannot capture the hero, so they reach it
    // through the view's m_pOwner. The cast relies on the hook passed in being this view.
    v.m_pfnSlide = [](KHeroMoveHook& a_rHook, KV3d&, const KV3d& a_rNormal) {
        static_cast<KTrioMoveView&>(a_rHook).m_pOwner->m_vWallNormal = a_rNormal;
        return 0;
    };
    v.m_pfnRefresh = [](KHeroMoveHook& a_rHook) { static_cast<KTrioMoveView&>(a_rHook).m_pOwner->SnapFromNode(); };
    return v;
}

void IKHkTrio::TakeMoveView()
{
    // Of the state word only bit 29 is taken over. Other bits changed in the copy are dropped, and
    // changes made to m_u32Air since then are kept.
    m_u32Air = (m_u32Air & ~MotionBit(29)) | (m_oMoveView.m_uState & MotionBit(29));
}

void IKHkTrio::UpdateActionPrompt()
{
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    if (!pManager)
        return;
    const std::uint8_t uSpecial = m_oSpecialStates.m_uCurrent;
    const CKGrpTrio* pGroup = m_pGroup;
    int iPrompt;
    // The first matching case wins, so the order of the tests is the priority of the hints.
    if (m_u32Action & MotionBit(23))
        iPrompt = 14;
    else if (pGroup && pGroup->m_bObjectOffered && !m_pHeld && uSpecial != 5)
        iPrompt = 7;
    else if ((pGroup && pGroup->m_u8PushPull != 0) || uSpecial == 1)
    {
        // The low two bits name the possible ways: 1 gives hint 11, 2 gives 12 and both give 10.
        // With neither set the function returns and the hint shown before stays.
        const std::uint8_t uWays = pGroup ? pGroup->m_u8PushPull & 3u : 0u;
        if (uWays == 0)
            return;
        iPrompt = uWays == 1 ? 11 : uWays == 2 ? 12 : 10;
    }
    else if (m_u32Input & MotionBit(18))
        iPrompt = 12;
    else if (m_u32Action & MotionBit(24))
        iPrompt = 8;
    else if ((m_u32Action & MotionBit(0)) && uSpecial != 9)
        iPrompt = 0;
    else if ((m_u32Action & MotionBit(3)) && uSpecial != 10)
        iPrompt = 4;
    else if (m_u32Action & MotionBit(14))
        iPrompt = 5;
    else if (!pGroup || !pGroup->m_bSpecialActionHere || (GetHeroIndex() > 0 && pGroup->m_u8InteractionKind != 3))
        iPrompt = (m_u32Action & MotionBit(25)) ? 13 : 14;
    else
        iPrompt = 9;
    pManager->SetHintIndex(iPrompt);
}

void IKHkTrio::SampleSlideStick()
{
    // With the stick switched off the level is 0 as well, so SteerSlide does nothing, and the jump
    // button is not read.
    if (m_bSlideStickOff)
    {
        m_vSlideStick = KV3d{};
        m_fSlideStickLevel = 0.0f;
        return;
    }
    // Tilt steering (a game-layer setting) is off: the stick's values.
    m_vSlideStick = {float(InputValue(2)) - float(InputValue(3)), 0.0f, float(InputValue(0)) - float(InputValue(1))};
    // The factor is about 1 / 255: one axis fully pressed gives a level of 1.0, a full diagonal
    // about 1.41. The stick itself is not normalised here.
    m_fSlideStickLevel = std::sqrt(GfxDot3(m_vSlideStick, m_vSlideStick)) * 0.003921f;
    // The flag is only set here, not cleared on release, so a press lasts until it is used
    // elsewhere.
    if (GetAirState() == 0 && InputValue(4) == 255)
        m_bSlideJump = 1;
}

void IKHkTrio::SteerSlide()
{
    if (m_fSlideStickLevel == 0.0f)
        return;
    KV3d v = StickByCamera(m_vSlideStick);
    if (const GfxMatrix* pModel = KCharacterModel(m_pNode))
    {
        // The part of the wish along the node's right axis is taken out, which leaves the
        // direction in the plane across that axis.
        KV3d vSide = {pModel->m_vRight.x, pModel->m_vRight.y, pModel->m_vRight.z};
        if (MotionNormalize(vSide) > 0.0f)
            v = MotionSum(v, MotionScaled(vSide, -GfxDot3(v, vSide)));
    }
    MotionNormalize(v);
    m_vSlideStick = v;
}

// ---------------------------------------------------------------- followers

void IKHkTrio::SampleLeader()
{
    const KV3d vLeader = m_pGroup ? m_pGroup->GetLeaderPosition() : m_vPosition;
    // A ring of the last 15 leader positions, with the index pointing at the oldest one, which is
    // overwritten next. Without a group the hero's own position is stored and the distance becomes
    // 0.
    m_avLeaderTrail[m_u8LeaderTrailIndex % 15u] = vLeader;
    m_u8LeaderTrailIndex = std::uint8_t((m_u8LeaderTrailIndex + 1u) % 15u);
    KV3d d = vLeader;
    V3dSub(d, m_vPosition);
    m_fLeaderDistance = V3dLength(d);
    if (!m_pGroup)
        return;
    KV3d g = vLeader;
    V3dSub(g, m_pGroup->m_vGatheringPoint);
    m_fLeaderToGoal = V3dLength(g);
    // Joining the leader's fight: while it fights and for a while after.
    const float fNow = Now();
    const auto* pLeader = dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero());
    if (pLeader && (pLeader->m_u32Air & MotionBit(21)))
    {
        // The time is renewed while the leader fights, so leader bit 0 outlasts the fight by
        // m_fLeaderMoveWindow.
        m_fLeaderFightTime = fNow;
        m_u32Leader |= MotionBit(0);
    }
    else if (fNow - m_fLeaderFightTime > m_fLeaderMoveWindow)
        m_u32Leader &= ~MotionBit(0);
    // A leader out of reach for too long is no longer joined.
    if (m_bCheckLeaderReach && pLeader)
    {
        auto* pPaths = KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
        // Without a path service or nodes nothing can be said against reaching the leader, so it
        // counts as reachable. This check comes after the fight test and can take back the bit set
        // there.
        const bool bReachable =
            !pPaths || pPaths->GetNodeCount() == 0 || pPaths->IsReachable({m_vPathPos, m_uPathZone}, {pLeader->m_vPathPos, pLeader->m_uPathZone}, 0);
        // One reachable frame sets the time back to 0, so only an unbroken stretch longer than
        // m_fUnreachableTime counts.
        m_fUnreachableFor = bReachable ? 0.0f : m_fUnreachableFor + FrameDelta();
        if (m_fUnreachableFor > m_fUnreachableTime)
            m_u32Leader &= ~MotionBit(0);
    }
}

std::uint8_t IKHkTrio::ChooseTrackerState(std::uint8_t a_uWished)
{
    // Answers the tracker state to go to from the wished one. Misc bit 7 overrides everything with
    // state 15, then the hit bits lead to state 10, and only after that do the rules of the wished
    // state apply.
    if (m_u32Misc & MotionBit(7))
        return 15;
    const std::uint32_t uHit = MotionBit(17) | MotionBit(18) | MotionBit(19);
    if ((m_u32Move & uHit) && a_uWished != 2 && a_uWished != 3 && a_uWished != 6 && a_uWished < 8)
        return 10;
    std::uint8_t uState = a_uWished;
    const bool bArrivedFacing = (m_uTrackFlags & MotionBit(4)) != 0;
    const bool bGroupFight = m_pGroup && m_pGroup->IsInFight();
    switch (a_uWished)
    {
    case 0:
        if (auto* pDog = dynamic_cast<CKHkWuffel*>(this))
        {
            // The dog in the group's fight keeps to the leader's radius and
            // bites within it.
            if (bGroupFight)
            {
                // Outside the radius the dog's flag bit 1 is set and no target is looked for, so
                // it returns to the leader before it bites again.
                const bool bFar = m_fLeaderDistance > pDog->m_fLeaderRadius;
                pDog->m_uDogFlags = (pDog->m_uDogFlags & ~MotionBit(1)) | (bFar ? MotionBit(1) : 0u);
                if (!bFar)
                    if (IKHook* pEnemy = FindFightTarget())
                    {
                        m_pTarget = pEnemy;
                        uState = 6;
                    }
            }
        }
        else if (m_oSpecialStates.m_uCurrent != 9 && m_oSpecialStates.m_uCurrent != 10 && m_pGroup)
        {
            // A look for a fight now and then: outside the group's fight
            // only while the leader holds nothing or strikes.
            const float fNow = Now();
            const auto* pLeader = dynamic_cast<const IKHkTrio*>(m_pGroup->GetActiveHero());
            const int iLeaderPhase = pLeader ? pLeader->GetFightPhase() : 0;
            const bool bLeaderFree = !pLeader || !pLeader->m_pHeld || (iLeaderPhase >= 1 && iLeaderPhase <= 3);
            // The search runs at intervals of m_fTrackerDelayB, or at once with fight bit 4. The
            // time is recorded whether or not an enemy is found.
            const bool bTime = (m_u32Fight & MotionBit(4)) || fNow - m_fFightLookTime >= m_fTrackerDelayB;
            if (bTime && (bGroupFight || bLeaderFree))
            {
                m_fFightLookTime = fNow;
                // An enemy the hero is sent to becomes the target and leads to state 5. If there
                // is only something to hit, the state is 5 in a group fight and 4 outside one.
                if (IKHook* pEnemy = FindSendTarget())
                {
                    m_pTarget = pEnemy;
                    uState = 5;
                }
                else if (FindHitTarget())
                    uState = bGroupFight ? 5 : 4;
            }
        }
        break;
    case 1:
    {
        const float dx = m_vSteerGoal.x - m_vPosition.x, dz = m_vSteerGoal.z - m_vPosition.z;
        // Track bit 4 can be left from an earlier goal, so the distance to the present goal is
        // checked as well.
        if (bArrivedFacing && dx * dx + dz * dz <= m_fArriveRadius * m_fArriveRadius)
            uState = 3;
        break;
    }
    case 2:
        if (bArrivedFacing)
            uState = 3;
        break;
    case 3:
        // States 3 and 12 alternate by two track bits: 8 leads from 3 to 12, and 9 leads back.
        if (m_uTrackFlags & MotionBit(8))
            uState = 12;
        break;
    case 12:
        if (m_uTrackFlags & MotionBit(9))
            uState = 3;
        break;
    case 4:
    case 5:
        if (a_uWished == 4 && bGroupFight)
            uState = 5;
        // Tested after the change to the group's fight, so a lost target ends both states.
        if (!m_pTarget)
            uState = 0;
        break;
    case 6:
        // The bite ends once the dog has no bite left.
        if (const auto* pDog = dynamic_cast<const CKHkWuffel*>(this); !pDog || pDog->m_u8BiteCount == 0)
            uState = 0;
        break;
    case 11:
        // State 11 lasts while there are both a target and a blocker in the way.
        if (!m_pTarget || !(m_u32Fight & MotionBit(12)))
            uState = 0;
        break;
    case CKStateTable::NoState:
        uState = 0;
        break;
    default:
        break;
    }
    // Comes last and overrides the choice above: a slow hero held up by a blocker goes to state
    // 11. Fight bit 12 is set by BodyContact, and the speed limit lets a hero already running past
    // go on.
    if ((a_uWished == 0 || a_uWished == 4 || a_uWished == 5) && (m_u32Fight & MotionBit(12)) &&
        m_fSpeed < ClassSpeed(2))
        uState = 11;
    return uState;
}
