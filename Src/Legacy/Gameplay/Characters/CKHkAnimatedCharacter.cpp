/*
 * Runs a background character that its life object drives: a sector message wakes it, and on each
 * awake frame it first decides whether it is seen, then drops or renews its collision volume and
 * shadow. A wanderer moves by its steering direction plus a direct pull towards a random target in
 * its box, and the result goes straight into the node's model matrix. The placement read from the
 * level is the pose that waking restores, so it has to be loaded before a node change or a waking
 * uses it. The shadow record's registered byte, shared with the shadow service, decides whether a
 * slot is asked for or given back.
 */
#include "Legacy/Gameplay/Characters/CKHkAnimatedCharacter.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"

#include <cmath>


namespace
{
const CKTClassRegistration<CKHkAnimatedCharacter> s_oAnimatedCharacter(2, CKHkAnimatedCharacter::ClassId);
const CKTClassRegistration<CKHkAnimatedCharacterLife> s_oAnimatedCharacterLife(3, CKHkAnimatedCharacterLife::ClassId);

KV3d AnimatedUnit(const KV3d& a_rFrom, const KV3d& a_rTo)
{
    KV3d v{a_rTo.x - a_rFrom.x, a_rTo.y - a_rFrom.y, a_rTo.z - a_rFrom.z};
    V3dNormalize(v);
    return v;
}

// right = (c, 0, -s), up = (0, 1, 0), at = (s, 0, c).
void AnimatedSetHeading(CSGMovable* a_pNode, float a_fC, float a_fS)
{
    GfxMatrix* pModel = KCharacterModel(a_pNode);
    if (!pModel)
        return;
    pModel->m_vRight = {a_fC, 0.0f, -a_fS};
    pModel->m_vUp = {0.0f, 1.0f, 0.0f};
    pModel->m_vAt = {a_fS, 0.0f, a_fC};
    // The three rows are now a pure turn about the y axis, so any scale is gone and the
    // orthonormal flag holds. It is assigned, not or-ed, which drops all other flag bits. The
    // position row is left alone.
    pModel->m_uFlags = GfxMatrixOrthonormal;
    GfxFrameMarkDirty(a_pNode->GetFrame());
}

// Turns the node to face along a direction seen from above. With y dropped and the rest
// normalised, x and z are the sine and cosine of the heading: (3, 5, 4) becomes (0.6, 0, 0.8),
// giving at = (0.6, 0, 0.8) and right = (0.8, 0, -0.6).
void AnimatedHeadingFrom(CSGMovable* a_pNode, const KV3d& a_rDirection)
{
    KV3d v{a_rDirection.x, 0.0f, a_rDirection.z};
    V3dNormalize(v);
    AnimatedSetHeading(a_pNode, v.z, v.x);
}
} // namespace

static_assert(CKHkAnimatedCharacter::ClassWord == 6210u && CKHkAnimatedCharacterLife::ClassWord == 6339u);

void CKHkAnimatedCharacter::Clear()
{
    DropShadow();
}

int CKHkAnimatedCharacter::Load(IKFile* a_pFile, int a_iKind)
{
    // Cleared before any read can fail, because a byte left at 1 would make AskShadow skip its
    // request.
    m_oShadow.m_uRegistered = 0;
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    if (!KRecordHolds(a_pFile, RecordSize))
        return 0;
    IKBaseClass* apRun[3] = {};
    float afMatrix[16] = {};
    float afSteering[7] = {};
    float afTuning[4] = {};
    // The reads follow the record's order and add up to RecordSize: 12 + 64 + 12 + 12 + 28 + 16 +
    // 1 = 145 bytes.
    if (a_pFile->ReadInts(apRun, 3) != 12 || a_pFile->ReadValues(afMatrix, 4, 16) != 64
        || a_pFile->ReadValues(&m_v3ZoneCentre, 4, 3) != 12 || a_pFile->ReadValues(&m_v3ZoneHalfSize, 4, 3) != 12
        || a_pFile->ReadValues(afSteering, 4, 7) != 28 || a_pFile->ReadValues(afTuning, 4, 4) != 16
        || a_pFile->ReadValues(&m_u8Sector, 1, 1) != 1)
        return 0;
    // Without a reader the values of the run are not taken as object pointers.
    if (!a_pFile->GetReader())
        apRun[0] = apRun[1] = apRun[2] = nullptr;
    if (!KTakeKindRef(apRun[0], m_pAnimations, CAnimationDictionary::ClassWord)
        || !KTakeKindRef(apRun[1], m_pShadow, CKShadowCpnt::ClassWord)
        || !KTakeKindRef(apRun[2], m_pCollision, IKBoundingVolume::ClassWord))
        return 0;
    m_oPlacement.m_vRight = {afMatrix[0], afMatrix[1], afMatrix[2]};
    std::uint32_t uFlags = 0;
    static_assert(sizeof(uFlags) == sizeof(afMatrix[3]));
    // The fourth word of the right row holds the matrix flags, not a float. Its bytes are copied
    // because converting the value would change the bits. The fourth words of the other rows are
    // not used.
    __builtin_memcpy(&uFlags, &afMatrix[3], 4);
    m_oPlacement.m_uFlags = uFlags;
    m_oPlacement.m_vUp = {afMatrix[4], afMatrix[5], afMatrix[6]};
    m_oPlacement.m_vAt = {afMatrix[8], afMatrix[9], afMatrix[10]};
    m_oPlacement.m_vPos = {afMatrix[12], afMatrix[13], afMatrix[14]};
    m_oSteering.m_vTarget = {afSteering[0], afSteering[1], afSteering[2]};
    m_oSteering.m_vCurrent = {afSteering[3], afSteering[4], afSteering[5]};
    m_oSteering.m_fSpeed = afSteering[6];
    m_fArriveTolerance = afTuning[0];
    m_fSpeed = afTuning[1];
    m_fPull = afTuning[2];
    m_fMinTurnDot = afTuning[3];
    return 1;
}

void CKHkAnimatedCharacter::OnNodeChanged(CSGLeaf* a_pNewNode)
{
    if (GfxMatrix* pModel = KCharacterModel(a_pNewNode))
    {
        *pModel = m_oPlacement;
        GfxFrameMarkDirty(a_pNewNode->GetFrame());
    }
}

int CKHkAnimatedCharacter::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The sector is the pointer's own value, not something it points to, and only the low byte
    // counts: 0x0105 means sector 5.
    const std::uint8_t uSector = std::uint8_t(reinterpret_cast<std::uintptr_t>(a_pParameter) & 0xFFu);
    switch (a_iMessage & 0xFFFF)
    {
    case 0x1202:
        if (uSector == m_u8Sector)
        {
            WakeUp();
            // Set even when WakeUp turned back for a frozen life, which is what lets OnThaw play
            // the first animation later.
            m_u32Flags |= FlagAwake;
        }
        return 0;
    case 0x1203:
        if (uSector == m_u8Sector)
            m_u32Flags &= ~FlagAwake;
        return 0;
    default: return 1;
    }
}

void CKHkAnimatedCharacter::PlayFirstAnimation()
{
    auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode);
    if (pNode && m_pAnimations)
        pNode->SetAnimation(m_pAnimations->GetPair(0), 0.0f);
}

// Fills the shadow record from the ground under the node. When the contact reports no ground, the
// record gets the node's own position, an upright normal and a height of 0.1, so it never keeps
// values from an earlier probe.
void CKHkAnimatedCharacter::ProbeShadow()
{
    const KV3d vAt = m_pNode ? KCharacterKV(m_pNode->GetPosition()) : KV3d{};
    CSGroundThresholds oThresholds;
    oThresholds.m_fTolerance1 = 0.5f;
    oThresholds.m_fTolerance2 = 1.5f;
    CSGroundContact oContact;
    if (CKCollisionQueries* pQueries = KCharacterQueries())
        pQueries->ProbeGround(oThresholds, oContact, vAt);
    const bool bGround = oContact.m_iState != CSGroundContact::NoGround;
    const KV3d vPoint = bGround ? oContact.m_vPoint : vAt;
    const KV3d vNormal = bGround ? oContact.m_vNormal : KV3d{0.0f, 1.0f, 0.0f};
    m_oShadow.m_afGroundPoint[0] = vPoint.x;
    m_oShadow.m_afGroundPoint[1] = vPoint.y;
    m_oShadow.m_afGroundPoint[2] = vPoint.z;
    m_oShadow.m_afGroundNormal[0] = vNormal.x;
    m_oShadow.m_afGroundNormal[1] = vNormal.y;
    m_oShadow.m_afGroundNormal[2] = vNormal.z;
    m_oShadow.m_fHeight = bGround ? oContact.m_fDistance : 0.1f;
}

void CKHkAnimatedCharacter::AskShadow()
{
    auto* pNode = dynamic_cast<CNode*>(m_pNode);
    CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
    // UpdateCharacter may call this on every seen frame; the registered byte keeps a character
    // that already has its slot from asking again.
    if (m_oShadow.m_uRegistered == 0 && pShadows && pNode && m_pShadow)
        pShadows->AddShadow(m_pShadow, pNode, &m_oShadow);
}

void CKHkAnimatedCharacter::DropShadow()
{
    auto* pNode = dynamic_cast<CNode*>(m_pNode);
    CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
    // The slot is given back by node and component, so this has to run while m_pNode is still the
    // node the shadow was added with.
    if (m_oShadow.m_uRegistered != 0 && pShadows && pNode)
        pShadows->RemoveShadow(pNode, m_pShadow);
}

void CKHkAnimatedCharacter::SetShadowEnabled(std::uint8_t a_uOn)
{
    m_u32Flags = a_uOn ? (m_u32Flags | FlagShadow) : (m_u32Flags & ~FlagShadow);
    // Turning off releases the slot at once, since UpdateCharacter ignores the shadow when the bit
    // is clear. Turning on only sets the bit and leaves the request to a later AskShadow.
    if (!a_uOn)
        DropShadow();
}

void CKHkAnimatedCharacter::SetCollision(bool a_bOn)
{
    if (!m_pCollision)
        return;
    if (CKSrvCollision* pCollision = KCharacterCollision())
    {
        if (a_bOn)
            pCollision->EnableVolume(m_pCollision);
        else
            pCollision->DisableVolume(m_pCollision);
        return;
    }
    // Without a collision service the volume's own bits are switched directly. Both change
    // together and the other bits keep their values.
    constexpr std::uint8_t uBits = IKBoundingVolume::FlagPairs | IKBoundingVolume::FlagActive;
    m_pCollision->m_uVolumeFlags =
        std::uint8_t(a_bOn ? (m_pCollision->m_uVolumeFlags | uBits) : (m_pCollision->m_uVolumeFlags & ~uBits));
}

void CKHkAnimatedCharacter::WakeUp()
{
    if (m_pLife && (m_pLife->m_u32Flags & IKLife::FlagFrozen))
        return;
    PlayFirstAnimation();
    if (m_u32Flags & FlagShadow)
    {
        ProbeShadow();
        AskShadow();
    }
    // Read before the placement is copied back below, so steering starts from the way the node
    // faces at this moment, or along +z without a node. Wanted and current direction start equal,
    // so there is nothing to turn through yet.
    const KV3d vAt = m_pNode ? KCharacterKV(m_pNode->GetAt()) : KV3d{0.0f, 0.0f, 1.0f};
    m_oSteering.m_vCurrent = m_oSteering.m_vTarget = vAt;
    // With position and target equal, a first step shorter than the arrival tolerance ends near
    // enough for Wander to draw a real target: at speed 2 and a step of 0.02 s the steering moves
    // it about 0.04.
    m_v3Position = m_v3Target = KCharacterKV(m_oPlacement.m_vPos);
    m_v3ToTarget = {};
    if (m_u32Flags & FlagWanders)
        AnimatedHeadingFrom(m_pNode, m_oSteering.m_vCurrent);
    if (GfxMatrix* pModel = KCharacterModel(m_pNode))
    {
        *pModel = m_oPlacement;
        GfxFrameMarkDirty(m_pNode->GetFrame());
    }
}

// Tests the sphere around the box, so a box just outside the view may still count as seen. Half
// extents (3, 4, 0) give a radius of 5; against a plane at distance 10, a centre at 14 passes and
// one at 16 is out. Without a camera the zone counts as seen.
bool CKHkAnimatedCharacter::IsZoneInView() const
{
    const GfxCamera* pCamera = KSceneMainCamera();
    if (!pCamera)
        return true;
    const float fRadius = V3dLength(m_v3ZoneHalfSize);
    for (const GfxFrustumPlane& rPlane : pCamera->m_aPlanes)
    {
        const float fDot = rPlane.m_vNormal.x * m_v3ZoneCentre.x + rPlane.m_vNormal.y * m_v3ZoneCentre.y
                           + rPlane.m_vNormal.z * m_v3ZoneCentre.z;
        if (fDot > rPlane.m_fDistance + fRadius)
            return false;
    }
    return true;
}

// Picks a point in the wander box. Each draw is scaled to a factor on the half extent: 0 gives 1,
// one face of the box, and 32767 gives -1, the opposite face. Changing the order of the draws
// would give other points for the same random sequence.
KV3d CKHkAnimatedCharacter::DrawTarget() const
{
    // The first draw goes to z, the second to y, the third to x.
    const float fZ = 1.0f - float(oRand()) / 16383.5f;
    const float fY = 1.0f - float(oRand()) / 16383.5f;
    const float fX = 1.0f - float(oRand()) / 16383.5f;
    return {m_v3ZoneCentre.x + fX * m_v3ZoneHalfSize.x, m_v3ZoneCentre.y + fY * m_v3ZoneHalfSize.y,
            m_v3ZoneCentre.z + fZ * m_v3ZoneHalfSize.z};
}

// One step of the flight. The direction turns towards the target direction that the previous step
// left in m_oSteering, the position moves, a new target is drawn on arrival, and the wanted
// direction for the next step is stored at the end.
void CKHkAnimatedCharacter::Wander(float a_fStep)
{
    MovePointTowards(m_oSteering, a_fStep);
    m_v3ToTarget = AnimatedUnit(m_v3Position, m_v3Target);
    const KV3d& rC = m_v3ZoneCentre;
    const KV3d& rH = m_v3ZoneHalfSize;
    // A reference, not a copy: the box test and the first move read the position from before the
    // step, and everything after that sees the moved point.
    const KV3d& rP = m_v3Position;
    const bool bInside = rP.x >= rC.x - rH.x && rP.x <= rC.x + rH.x && rP.z >= rC.z - rH.z && rP.z <= rC.z + rH.z
                         && rP.y >= rC.y - rH.y && rP.y <= rC.y + rH.y;
    // Outside the box the pull doubles to bring the character back. With speed 2, a step of 0.05
    // and a pull of 0.5, it moves 0.1 along its direction plus 0.05 towards the target inside, or
    // plus 0.1 outside.
    const float fPull = bInside ? m_fPull : 2.0f * m_fPull;
    const float e = m_fSpeed * a_fStep;
    const KV3d& rD = m_oSteering.m_vCurrent;
    m_v3Position = {rP.x + rD.x * e, rP.y + rD.y * e, rP.z + rD.z * e};
    m_v3Position = {m_v3Position.x + m_v3ToTarget.x * e * fPull, m_v3Position.y + m_v3ToTarget.y * e * fPull,
                    m_v3Position.z + m_v3ToTarget.z * e * fPull};
    // Arrival is tested axis by axis, so the region is a cube: with a tolerance of 0.5, being off
    // by 0.4 on all three axes counts as arrived, though the distance is about 0.69.
    const float r = m_fArriveTolerance;
    if (std::fabs(m_v3Target.x - m_v3Position.x) <= r && std::fabs(m_v3Target.y - m_v3Position.y) <= r
        && std::fabs(m_v3Target.z - m_v3Position.z) <= r)
    {
        const KV3d vFirst = DrawTarget();
        m_v3Target = vFirst;
        // The dot product falls as the turn gets sharper, so a target below the limit is replaced
        // by the first redraw above it. If no redraw passes, the first draw stands; the loop is
        // bounded because a character in a corner may find no gentle turn.
        if (GfxDot3(rD, AnimatedUnit(m_v3Position, vFirst)) < m_fMinTurnDot)
            for (int i = 0; i < TargetRedraws; ++i)
            {
                const KV3d vCandidate = DrawTarget();
                if (GfxDot3(rD, AnimatedUnit(m_v3Position, vCandidate)) > m_fMinTurnDot)
                {
                    m_v3Target = vCandidate;
                    break;
                }
            }
    }
    m_oSteering.m_vTarget = AnimatedUnit(m_v3Position, m_v3Target);
    // Only the heading follows the direction; the model stays upright even while the character
    // climbs or sinks.
    AnimatedHeadingFrom(m_pNode, m_oSteering.m_vCurrent);
    if (GfxMatrix* pModel = KCharacterModel(m_pNode))
    {
        pModel->m_vPos = KCharacterGfx(m_v3Position);
        GfxFrameMarkDirty(m_pNode->GetFrame());
    }
}

void CKHkAnimatedCharacter::UpdateCharacter(IKTime* a_pTime)
{
    if (!IsAwake())
        return;
    const bool bWanders = (m_u32Flags & FlagWanders) != 0;
    const bool bStamped = m_pNode && m_pNode->m_uStamp == KSceneFrameCounter();
    // A wanderer is judged by its box, so it keeps moving while its own node is out of view. A
    // still character counts as seen only when its node carries the current frame's stamp.
    const bool bSeen = bWanders ? IsZoneInView() : bStamped;
    // Time stands still for an unseen character: it returns before the animation and the wandering
    // advance, and takes no part in collision.
    if (!bSeen)
    {
        if (m_u32Flags & FlagCollision)
            SetCollision(false);
        if (m_u32Flags & FlagShadow)
            DropShadow();
        return;
    }
    if (!bWanders)
    {
        if (m_u32Flags & FlagCollision)
            SetCollision(true);
        if (m_u32Flags & FlagShadow)
            AskShadow();
    }
    const float fStep = KCharacterFrameTime(a_pTime);
    // A wanderer can get here with only its box in view; its animation then waits while its
    // position goes on.
    if (bStamped)
        if (auto* pNode = dynamic_cast<CAnimatedNode*>(m_pNode))
            pNode->m_fAnimationTime += fStep;
    if (!bWanders)
        return;
    // Moves first, so that the ground probe below looks under the new position and the shadow does
    // not trail by a frame.
    Wander(fStep);
    if (m_u32Flags & FlagCollision)
        SetCollision(true);
    if (m_u32Flags & FlagShadow)
        ProbeShadow();
}

int CKHkAnimatedCharacterLife::DeclareSave(int a_iKind)
{
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    return 1;
}

CKHkAnimatedCharacter* CKHkAnimatedCharacterLife::Character() const
{
    // Null when there is no hook or it is of another kind, so each caller tests the result.
    return KCastRef<CKHkAnimatedCharacter>(m_pHook);
}

void CKHkAnimatedCharacterLife::Start()
{
    if (CKHkAnimatedCharacter* pHook = Character())
    {
        if (pHook->m_u8Sector == 0)
            pHook->PlayFirstAnimation();
        // Keeps Update idle until a 0x1202 message for the character's sector arrives, whatever
        // the flag word held before.
        pHook->m_u32Flags &= ~CKHkAnimatedCharacter::FlagAwake;
    }
}

void CKHkAnimatedCharacterLife::Update(IKTime* a_pTime)
{
    if (CKHkAnimatedCharacter* pHook = Character())
        pHook->UpdateCharacter(a_pTime);
}

void CKHkAnimatedCharacterLife::OnThaw()
{
    // WakeUp does nothing while the life is frozen, so a character marked awake in that time gets
    // its animation here.
    if (CKHkAnimatedCharacter* pHook = Character(); pHook && pHook->IsAwake())
        pHook->PlayFirstAnimation();
}
