/*
 * Runs a catapult enemy that lobs balls at the leader of the hero group, takes hits, and can sink
 * or be destroyed. Frame does the work of each update: it settles range and state, lets Aim, Place
 * and ThrowStep turn the arm and launch, then carries balls through FlyBall, TestBallGround and
 * GrowBlast before AnimationStep and the particles. Contacts leave flags that the next Frame acts
 * on. Three bit masks hold the stage of each ball, and collision spheres are borrowed from the
 * collision service for as long as balls may need them. The life object forwards start, stop and
 * update, and keeps two flags in checkpoints.
 */
#include "Legacy/Gameplay/Enemies/CKHkCatapult.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSoundLoops.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Gameplay/Water/CKHkWaterFx.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Shadow/CKSrvShadow.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <algorithm>
#include <cmath>

namespace
{
const CKTClassRegistration<CKHkCatapult> s_oCatapultRegistration(2, CKHkCatapult::ClassId);
const CKTClassRegistration<CKHkCatapultLife> s_oCatapultLifeRegistration(3, CKHkCatapultLife::ClassId);

constexpr float BallProbe = 2.0f;

KV3d Sub(const KV3d& a_rA, const KV3d& a_rB)
{
    return {a_rA.x - a_rB.x, a_rA.y - a_rB.y, a_rA.z - a_rB.z};
}

void PlaceAt(CSGMovable* a_pNode, const KV3d& a_rAt)
{
    if (a_pNode)
        SetNodeMatrixPosition(a_pNode, {a_rAt.x, a_rAt.y, a_rAt.z});
}

CKSrvCollision* CatapultCollision()
{
    return KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
}

// A node's frame: forward, up (0, 1, 0) and right (f.z, 0, -f.x), its
// position kept.
void FaceAlong(CSGMovable* a_pNode, const KV3d& a_rForward)
{
    GfxMatrix* pMatrix = KMecaNodeMatrix(a_pNode);
    if (!pMatrix)
        return;
    // The forward vector has to be level and of unit length for these axes to form a square,
    // unscaled frame. Forward (0, 0, 1) gives right (1, 0, 0), and forward (1, 0, 0) gives right
    // (0, 0, -1).
    pMatrix->m_vRight = {a_rForward.z, 0.0f, -a_rForward.x};
    pMatrix->m_vUp = {0.0f, 1.0f, 0.0f};
    pMatrix->m_vAt = {a_rForward.x, a_rForward.y, a_rForward.z};
    pMatrix->m_uFlags = 0;
    KMecaNodeChanged(a_pNode);
}

// The node's world position, its frame brought up to date; none without a
// frame.
KV3d WorldPosition(const CSGLeaf* a_pNode)
{
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr;
    return pWorld ? KV3d{pWorld->m_vPos.x, pWorld->m_vPos.y, pWorld->m_vPos.z} : KV3d{};
}

// Maps one random draw to a signed fraction: 0 gives 1, 32767 gives -1, and a draw near 16383
// gives about 0.
float Draw()
{
    return 1.0f - 2.0f * float(oRand()) / 32767.0f;
}
} // namespace

// --- Record ---------------------------------------------------------------

int CKHkCatapult::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveLevel)
    {
        // The record is read into a scratch catapult, so a short or invalid record returns 0
        // before one field of this object has changed.
        CKHkCatapult o;
        std::uint8_t uFlags = 0;
        // The reads are chained with && and follow the order of the record, so the first failure
        // stops all later reads. A new field must be inserted here at its place in the record and
        // also copied in the block below, or it is lost with the scratch object.
        bool bRead = KReadKindRef(a_pFile, o.m_pAnimSet, CAnimationDictionary::ClassWord)
                  && KReadKindRef(a_pFile, o.m_pSounds, CKSoundDictionaryID::ClassWord)
                  && KReadCollisionRef(a_pFile, o.m_pCollisionObject)
                  && KReadKindRef(a_pFile, o.m_pArmNode, CSGLeaf::ClassWord)
                  && KReadKindRef(a_pFile, o.m_pReadyBallNode, CSGLeaf::ClassWord);
        for (CSGLeaf*& rBall : o.m_apBallNodes)
            bRead = bRead && KReadKindRef(a_pFile, rBall, CSGLeaf::ClassWord);
        bRead = bRead && KReadKindRef(a_pFile, o.m_pCupNode, CSGLeaf::ClassWord) && KReadValue(a_pFile, uFlags)
             && KReadKindRef(a_pFile, o.m_pBodyVolume, IKBoundingVolume::ClassWord)
             && KReadValue(a_pFile, o.m_v3BasePosition) && KReadValue(a_pFile, o.m_fTurnSpeed)
             && KReadValue(a_pFile, o.m_v3Target) && KReadValue(a_pFile, o.m_v3StartFacing)
             && KReadValue(a_pFile, o.m_u8MaxHitPoints) && KReadValue(a_pFile, o.m_u8HeroClass)
             && KReadValue(a_pFile, o.m_u8Kind) && KReadValue(a_pFile, o.m_fMinRange)
             && KReadValue(a_pFile, o.m_fMaxRange) && KReadValue(a_pFile, o.m_fRiseHideHeight)
             && KReadValue(a_pFile, o.m_v3ThrowOffset) && KReadValue(a_pFile, o.m_fThrowAngle)
             && KReadValue(a_pFile, o.m_fBallRadius) && KReadValue(a_pFile, o.m_fBallSpeed)
             && KReadValue(a_pFile, o.m_fRiseTime) && KReadValue(a_pFile, o.m_fFallTime)
             && KReadValue(a_pFile, o.m_fBlastGrowth) && KReadValue(a_pFile, o.m_fBlastRadius)
             && KReadKindRef(a_pFile, o.m_pBlastNode, CSGLeaf::ClassWord) && KReadValue(a_pFile, o.m_fReloadTime)
             && KReadKindRef(a_pFile, o.m_pBallParticles, CParticlesNodeFx::ClassWord)
             && KReadKindRef(a_pFile, o.m_pBlastFx, INodeFx::ClassWord)
             && KReadKindRef(a_pFile, o.m_pWreckFxA, INodeFx::ClassWord)
             && KReadKindRef(a_pFile, o.m_pWreckFxB, INodeFx::ClassWord)
             && KReadKindRef(a_pFile, o.m_pHitFx, INodeFx::ClassWord)
             && KReadKindRef(a_pFile, o.m_pShadowSource, CKShadowCpnt::ClassWord)
             && KReadValue(a_pFile, o.m_u8BonusCount) && KReadValue(a_pFile, o.m_u8StrongHitDamage)
             && KReadValue(a_pFile, o.m_u8Sector) && KReadKindRef(a_pFile, o.m_pDebrisKind, IKProjectileType::ClassWord)
             && KReadObjectRef(a_pFile, o.m_pSplashPool);
        // The fall and the throw divide by 90 - a: an angle outside (0, 90)
        // has no flight.
        if (!bRead || !(o.m_fThrowAngle > 0.0f && o.m_fThrowAngle < 90.0f))
            return 0;
        // From here the record is known to be complete and its throw angle usable, so the copy
        // cannot stop halfway.
        m_pAnimSet = o.m_pAnimSet;
        m_pSounds = o.m_pSounds;
        m_pCollisionObject = o.m_pCollisionObject;
        m_pArmNode = o.m_pArmNode;
        m_pReadyBallNode = o.m_pReadyBallNode;
        m_apBallNodes = o.m_apBallNodes;
        m_pCupNode = o.m_pCupNode;
        m_pBodyVolume = o.m_pBodyVolume;
        m_v3BasePosition = o.m_v3BasePosition;
        m_fTurnSpeed = o.m_fTurnSpeed;
        m_v3Target = o.m_v3Target;
        m_v3StartFacing = o.m_v3StartFacing;
        m_u8MaxHitPoints = o.m_u8MaxHitPoints;
        m_u8HeroClass = o.m_u8HeroClass;
        m_u8Kind = o.m_u8Kind;
        m_fMinRange = o.m_fMinRange;
        m_fMaxRange = o.m_fMaxRange;
        m_fRiseHideHeight = o.m_fRiseHideHeight;
        m_v3ThrowOffset = o.m_v3ThrowOffset;
        m_fThrowAngle = o.m_fThrowAngle;
        m_fBallRadius = o.m_fBallRadius;
        m_fBallSpeed = o.m_fBallSpeed;
        m_fRiseTime = o.m_fRiseTime;
        m_fFallTime = o.m_fFallTime;
        m_fBlastGrowth = o.m_fBlastGrowth;
        m_fBlastRadius = o.m_fBlastRadius;
        m_pBlastNode = o.m_pBlastNode;
        m_fReloadTime = o.m_fReloadTime;
        m_pBallParticles = o.m_pBallParticles;
        m_pBlastFx = o.m_pBlastFx;
        m_pWreckFxA = o.m_pWreckFxA;
        m_pWreckFxB = o.m_pWreckFxB;
        m_pHitFx = o.m_pHitFx;
        m_pShadowSource = o.m_pShadowSource;
        m_u8BonusCount = o.m_u8BonusCount;
        m_u8StrongHitDamage = o.m_u8StrongHitDamage;
        m_u8Sector = o.m_u8Sector;
        m_pDebrisKind = o.m_pDebrisKind;
        m_pSplashPool = o.m_pSplashPool;
    }
    // Runs for each kind of load, not just for the level record. It has to follow the copy,
    // because the hit points, the facing and the turn step are taken from the loaded fields.
    Reset();
    return 1;
}

// Puts the running state back to that of a fresh catapult: enabled, full hit points, no ball in
// the air. The sphere pointers are simply cleared, not handed back, which fits FlagSpheresBack
// being set in the same call: that flag means the catapult holds no spheres.
void CKHkCatapult::Reset()
{
    m_u8CatapultFlags = FlagSpheresBack | FlagEnabled | FlagSnap;
    m_u8HitPoints = m_u8MaxHitPoints;
    m_fSinkFloor = 0.0f;
    // The timer starts at zero, so a full reload time has to pass in range before the first throw.
    m_fReloadTimer = 0.0f;
    m_u8NextBall = 0;
    // Ball i owns bit i in each mask. m_u8BallsBlast holds two sets: the low four bits mark a
    // growing blast, the high four mark a ball that gives off particles. For ball 2 these are 0x04
    // and 0x40.
    m_u8BallsRising = m_u8BallsFalling = m_u8BallsBlast = 0;
    m_oBallProbe = {BallProbe, BallProbe, 0};
    ClearGroundProbe();
    m_u8WantedAnim = m_u8CurrentAnim = AnimIdle;
    m_v3Facing = m_v3WantedFacing = m_v3StartFacing;
    m_fTurnStep = m_fTurnSpeed;
    m_apBallSpheres = {};
    for (SBallShadow& r : m_aoBallShadows)
        r.m_oRequest.m_uRegistered = 0;
    // No attacker seen for long: the first two new ones take both places.
    m_pAttackerA = m_pAttackerB = nullptr;
    m_fAttackerTimeA = m_fAttackerTimeB = 1.0f;
    m_afBallTimers = {};
}

void CKHkCatapult::ClearGroundProbe()
{
    m_oBallContact = {};
    m_oBallContact.m_iState = CSGroundContact::NoGround;
}

// Rebuilds the scene links the frame code relies on, for the level kind alone: body volume under
// arm, arm under the catapult's node, ready ball under cup. Each child leaves its old parent
// before it gets the new one. A missing node or one of the wrong type just skips its own link.
int CKHkCatapult::Prepare(int a_iKind)
{
    if (IKHook::Prepare(a_iKind) != 1)
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    auto* pArm = dynamic_cast<CSGBranch*>(m_pArmNode);
    if (m_pBodyVolume && pArm)
    {
        if (m_pBodyVolume->m_pParent)
            m_pBodyVolume->m_pParent->RemoveChild(m_pBodyVolume);
        // As a child of the arm the volume turns with it, since Place turns the arm and not the
        // catapult's own node.
        pArm->AddChild(m_pBodyVolume);
        if (auto* pBox = dynamic_cast<IKBoundingBox*>(m_pBodyVolume))
            pBox->m_vHalfExtents = {1.2f, 1.5f, 2.0f};
    }
    if (auto* pNode = dynamic_cast<CSGBranch*>(m_pNode); pNode && m_pArmNode && m_pArmNode->m_pParent != pNode)
    {
        if (m_pArmNode->m_pParent)
            m_pArmNode->m_pParent->RemoveChild(m_pArmNode);
        pNode->AddChild(m_pArmNode);
    }
    if (auto* pCup = dynamic_cast<CSGBranch*>(m_pCupNode);
        pCup && m_pReadyBallNode && m_pReadyBallNode->m_pParent != pCup)
    {
        if (m_pReadyBallNode->m_pParent)
            m_pReadyBallNode->m_pParent->RemoveChild(m_pReadyBallNode);
        pCup->AddChild(m_pReadyBallNode);
    }
    KMecaBindSound(m_pSounds, m_pNode, SoundHit);
    KMecaBindSound(m_pSounds, m_pNode, SoundDestroyed);
    return 1;
}

// --- Messages -------------------------------------------------------------

int CKHkCatapult::OnMessage(int a_iMessage, void* a_pParameter)
{
    // A destroyed catapult ignores every message, so it cannot be enabled again or struck once
    // more through this path.
    if (m_u8CatapultFlags & FlagDestroyed)
        return 0;
    const int iMessage = a_iMessage & 0xFFFF;
    switch (iMessage)
    {
    case MessageEnable:
        m_u8CatapultFlags |= FlagEnabled;
        return 0;
    case MessageDisable:
        m_u8CatapultFlags &= std::uint8_t(~FlagEnabled);
        for (int i = 0; i < BallCount; ++i)
        {
            // Each ball is abandoned wherever it is, in flight or in blast. For ball 1 the bit is
            // 0x02 and the blast mask loses 0x22, which ends both its blast and its particles. The
            // spheres are switched off here but stay with the catapult; handing them back is left
            // to Frame.
            const auto uBit = std::uint8_t(1u << i);
            m_afBallTimers[std::size_t(i)] = 0.0f;
            m_u8BallsRising &= std::uint8_t(~uBit);
            m_u8BallsFalling &= std::uint8_t(~uBit);
            m_u8BallsBlast &= std::uint8_t(~(uBit | (uBit << 4)));
            if (CKDynBSphereProjectile* pSphere = m_apBallSpheres[std::size_t(i)])
                pSphere->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagActive);
            KMecaShowNode(m_pBlastNode, false);
            KMecaShowNode(m_apBallNodes[std::size_t(i)], false);
            RemoveBallShadow(i);
            KMecaStopSound(m_pSounds, SoundImpact);
        }
        return 0;
    case MessageDestroy:
        m_u8CatapultFlags |= FlagHit | FlagDestroyed | FlagSnap;
        m_u8HitPoints = 1;
        return 0;
    case MessageSink:
        m_u8CatapultFlags |= FlagSinking;
        // The catapult goes down ten units from its base; Frame compares the node's height with
        // this floor and destroys it there.
        m_fSinkFloor = m_v3BasePosition.y - 10.0f;
        return 0;
    case MessageHeroQuery:
        if (auto* pOut = static_cast<std::uint32_t*>(a_pParameter))
        {
            // The caller's buffer must have room for three 32-bit values. Just the low three bits
            // of the kind are reported, so a kind of 0x0B is answered as 3.
            pOut[0] = m_u8HeroClass;
            pOut[1] = m_u8Kind & 7u;
            pOut[2] = 0;
        }
        return 0;
    default:
        break;
    }
    // The high byte is the message family and the low byte has to be zero: 0x0300 and 0x0C00 carry
    // contacts, 0x0301 is ignored.
    const int iFamily = iMessage >> 8;
    if ((iFamily == 0x03 || iFamily == 0x0C) && (iMessage & 0xFF) == 0)
        (void)OnContacts(a_pParameter); // nothing of the catapult is touched after
    return 0;
}

// Walks the contact list and turns a touch by a new attacker into one hit. Two attackers are
// remembered with the time since their last touch, because a touch that lasts reports a contact
// again and again and would otherwise cost hit points each time. The remembered pointers are
// compared here, not followed.
bool CKHkCatapult::OnContacts(void* a_pParameter)
{
    return KWalkContacts(static_cast<CSPairContactLink*>(a_pParameter), m_oAnchor,
                         [this](CSPairContactLink& r)
                         {
                             const CSCollisionPair* pPair = r.m_pPair;
                             if (!pPair || !pPair->m_pFirst || !pPair->m_pSecond)
                                 return true;
                             // The catapult's volume can be on either side of the pair. If the
                             // first is not its own, the second is assumed to be, and the owner
                             // test below confirms that before anything is done.
                             IKBoundingVolume* pOwn =
                                 pPair->m_pFirst->m_pOwner == this ? pPair->m_pFirst : pPair->m_pSecond;
                             IKBoundingVolume* pAttacker =
                                 pOwn == pPair->m_pFirst ? pPair->m_pSecond : pPair->m_pFirst;
                             if (pOwn->m_pOwner != this || pOwn->m_uKindCode != AttackKind)
                                 return true;
                             // An attacker not seen for longer than AttackerMemory is forgotten,
                             // so the same volume can strike again later. This must come before
                             // the comparisons, or an old entry would swallow the new hit.
                             if (m_fAttackerTimeA > AttackerMemory)
                                 m_pAttackerA = nullptr;
                             if (m_fAttackerTimeB > AttackerMemory)
                                 m_pAttackerB = nullptr;
                             if (pAttacker == m_pAttackerA)
                             {
                                 // A continued touch restarts the clock, so the attacker stays
                                 // known for as long as it keeps contact.
                                 m_fAttackerTimeA = 0.0f;
                                 return true;
                             }
                             if (pAttacker == m_pAttackerB)
                             {
                                 m_fAttackerTimeB = 0.0f;
                                 return true;
                             }
                             // The new attacker takes the place of the one seen longer ago, and a
                             // tie goes to B. After Reset both times are 1, so the first attacker
                             // goes to B with time 0 and the next one to A.
                             if (m_fAttackerTimeB >= m_fAttackerTimeA)
                             {
                                 m_pAttackerB = pAttacker;
                                 m_fAttackerTimeB = 0.0f;
                             }
                             else
                             {
                                 m_pAttackerA = pAttacker;
                                 m_fAttackerTimeA = 0.0f;
                             }
                             // The attacker is told before the hit is recorded. When TellOther
                             // returns false the walk ends at once, without touching another
                             // member.
                             if (!TellOther(pAttacker->m_pOwner, MessageStruck, nullptr))
                                 return false;
                             // The hit itself is not dealt with here. FlagHit selects the hit
                             // branch in Frame, and FlagSnap makes that branch call TakeHit on the
                             // next frame alone.
                             m_u8CatapultFlags |= FlagHit | FlagSnap;
                             return true;
                         });
}

// --- Life cycle -------------------------------------------------------------

void CKHkCatapult::OnLifeStart()
{
    for (CSGLeaf* pBall : m_apBallNodes)
        KMecaShowNode(pBall, false);
    // The first pose is set without a blend, and the current animation is brought level with the
    // wanted one so that AnimationStep sees no change to blend to.
    if (CAnimatedNode* pArm = Arm(); pArm && m_pAnimSet)
        pArm->SetAnimation(m_pAnimSet->GetPair(m_u8WantedAnim), 0.0f);
    m_u8CurrentAnim = m_u8WantedAnim;
    PlaceAt(m_pNode, m_v3BasePosition);
    if (m_pBodyVolume)
    {
        KMecaSwitchVolume(m_pBodyVolume, true);
        m_pBodyVolume->m_uVolumeFlags |= IKBoundingVolume::FlagActive;
    }
}

// Hands the borrowed spheres back if the catapult still has them. The flag guards against a second
// return.
void CKHkCatapult::OnLifeStop()
{
    if (!(m_u8CatapultFlags & FlagSpheresBack))
        GiveBackBallSpheres();
    m_u8CatapultFlags |= FlagSpheresBack;
}

CAnimatedNode* CKHkCatapult::Arm() const
{
    return dynamic_cast<CAnimatedNode*>(m_pArmNode);
}

bool CKHkCatapult::InSector() const
{
    const auto* pLevel = KFindInPages<const IKLevelSectors>(&CKYellowPages::GetLevel);
    // Without a level the current sector counts as 0, so a catapult assigned to sector 0 still
    // runs.
    return (pLevel ? pLevel->GetCurrentSector() : 0) == int(m_u8Sector);
}

KV3d CKHkCatapult::NodeWorldPosition() const
{
    // Falls back on the loaded base position when there is no node or frame, so distances stay
    // meaningful and are not measured from the origin.
    return m_pNode && m_pNode->GetFrame() ? WorldPosition(m_pNode) : m_v3BasePosition;
}

// Borrows one sphere for each ball that has none yet. A ball may stay without one when the service
// is missing or hands out nothing, so every later use of m_apBallSpheres has to test for null.
void CKHkCatapult::TakeBallSpheres()
{
    CKSrvCollision* pCollision = CatapultCollision();
    for (int i = 0; i < BallCount; ++i)
    {
        CKDynBSphereProjectile*& rSphere = m_apBallSpheres[std::size_t(i)];
        if (rSphere || !pCollision)
            continue;
        rSphere = pCollision->AllocateProjectileVolume();
        if (!rSphere)
            continue;
        if (rSphere->m_pParent)
            rSphere->m_pParent->RemoveChild(rSphere);
        // Hung under the ball's node, the sphere follows the flight without being moved
        // separately.
        if (auto* pBall = dynamic_cast<CSGBranch*>(m_apBallNodes[std::size_t(i)]))
            pBall->AddChild(rSphere);
        rSphere->m_fRadius = m_fBallRadius;
        rSphere->m_pOwner = this;
        rSphere->m_uKindCode = BallKind;
        // Marked as taken but left inactive. FlyBall switches it on when the ball starts to fall,
        // so a rising ball has no active sphere.
        rSphere->m_uVolumeFlags =
            std::uint8_t((rSphere->m_uVolumeFlags | IKBoundingVolume::FlagTaken) & ~IKBoundingVolume::FlagActive);
    }
}

void CKHkCatapult::GiveBackBallSpheres()
{
    CKSrvCollision* pCollision = CatapultCollision();
    for (CKDynBSphereProjectile*& rSphere : m_apBallSpheres)
    {
        if (!rSphere)
            continue;
        // Owner and parent are cleared before the release, so the service does not get back a
        // sphere still tied to this catapult or its scene nodes.
        rSphere->m_pOwner = nullptr;
        if (rSphere->m_pParent)
            rSphere->m_pParent->RemoveChild(rSphere);
        if (pCollision)
            pCollision->ReleaseProjectileVolume(rSphere);
        rSphere = nullptr;
    }
}

// Does nothing unless the request is registered, so it can be called for each ball whatever its
// stage, as Destroy and the disable message do.
void CKHkCatapult::RemoveBallShadow(int a_iBall)
{
    KSShadowRequest& rRequest = m_aoBallShadows[std::size_t(a_iBall)].m_oRequest;
    auto* pNode = dynamic_cast<CNode*>(m_apBallNodes[std::size_t(a_iBall)]);
    CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
    if (rRequest.m_uRegistered != 0 && pNode && pShadows && m_pShadowSource)
        pShadows->RemoveShadow(pNode, m_pShadowSource);
}

// --- Frame ------------------------------------------------------------------

void CKHkCatapult::Frame(float a_fDt)
{
    // Outside its sector the catapult is hidden and frozen: reload, flights, blasts and attacker
    // clocks all stop and resume on return. A pending FlagSnap also survives, since it is cleared
    // at the end of a full frame.
    if (!InSector())
    {
        KMecaShowNode(m_pNode, false);
        return;
    }
    if (m_u8CatapultFlags & FlagDestroyed)
    {
        KMecaSetCollision(m_pCollisionObject, false);
        KMecaShowNode(m_pNode, false);
        return;
    }
    KMecaShowNode(m_pNode, true);
    m_fFrameTime = a_fDt;
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        m_v3Target = pHeroes->GetLeaderPosition();

    const KV3d vAt = NodeWorldPosition();
    const float fDistance = V3dDistance(vAt, m_v3Target);
    // Both limits count as in range. With a minimum of 10 and a maximum of 40, distances of 10 and
    // 40 are accepted, while 9.9 is too close.
    const bool bInRange = fDistance >= m_fMinRange && fDistance <= m_fMaxRange;
    if (bInRange && (m_u8CatapultFlags & FlagEnabled))
    {
        if (!(m_u8CatapultFlags & FlagInRange))
        {
            m_u8CatapultFlags |= FlagInRange;
            // The spheres may still be held from an earlier visit to the range, if a ball was in
            // flight or in blast when the hero left. Then they are kept and not taken again.
            if (m_u8CatapultFlags & FlagSpheresBack)
            {
                TakeBallSpheres();
                m_u8CatapultFlags &= std::uint8_t(~FlagSpheresBack);
            }
        }
    }
    else
    {
        m_u8CatapultFlags &= std::uint8_t(~FlagInRange);
        // Leaving range or being disabled while the arm is aiming makes ThrowStep release the ball
        // at once, without waiting for the reload. It relies on FlagInRange having just been
        // cleared.
        if (m_u8CurrentAnim == AnimAim)
            ThrowStep();
        // The spheres go back after the last flight and blast have ended. Returned sooner, they
        // would be missing from balls still on their way.
        if ((m_u8BallsRising | m_u8BallsFalling | m_u8BallsBlast) == 0 && !(m_u8CatapultFlags & FlagSpheresBack))
        {
            GiveBackBallSpheres();
            m_u8CatapultFlags |= FlagSpheresBack;
        }
    }

    // The branches below choose by this copy, taken after the range test has settled FlagInRange.
    // Sinking goes before a hit, and a hit before aiming.
    const std::uint8_t uFlags = m_u8CatapultFlags;
    if (uFlags & FlagSinking)
    {
        const float fHeight = vAt.y;
        if (m_fSinkFloor >= fHeight)
            Destroy();
        else if (m_pNode)
        {
            // The sinking speeds up with depth: 12 units a second at the base, and 22 a second
            // once it is 2 units down, from 2 * 5 + 12.
            const float fDrop = ((m_v3BasePosition.y - fHeight) * 5.0f + 12.0f) * a_fDt;
            PlaceAt(m_pNode, {vAt.x, fHeight - fDrop, vAt.z});
        }
    }
    else if (uFlags & FlagHit)
    {
        // FlagHit stays on until the hit animation ends, and in that time the catapult neither
        // aims nor throws. FlagSnap is gone after one frame, so the damage is counted once per
        // hit.
        if (uFlags & FlagSnap)
            TakeHit();
        // Reads the live flags and not the copy, because TakeHit may just have set FlagDestroyed.
        if (m_u8CatapultFlags & FlagDestroyed)
            Destroy();
    }
    else if ((uFlags & (FlagInRange | FlagEnabled | FlagDestroyed)) == (FlagInRange | FlagEnabled))
    {
        // The arm runs through throw, reload and aim. FlagAnimRunning says that a throw or reload
        // is still playing; when AnimationStep clears it, a finished throw leads to reload and a
        // finished reload leads to aim.
        if (m_u8CurrentAnim == AnimThrow && (uFlags & FlagAnimRunning))
            m_u8WantedAnim = AnimThrow;
        else if (m_u8CurrentAnim == AnimThrow)
        {
            m_u8WantedAnim = AnimReload;
            m_u8CatapultFlags |= FlagAnimRunning;
        }
        else if (!(m_u8WantedAnim == AnimReload && (uFlags & FlagAnimRunning)))
            m_u8WantedAnim = AnimAim;
        Aim();
        Place();
        // Comes after the choice of animation, because a throw overrides it with AnimThrow. It
        // also runs during throw and reload, so the reload timer counts from the last release.
        ThrowStep();
    }
    else if (!(m_u8WantedAnim == AnimReload && (uFlags & FlagAnimRunning)))
        m_u8WantedAnim = AnimIdle;

    // The three loops follow the order of a ball's life. A ball that starts to fall is tested
    // against the ground in the same frame, after its move, and one that lands starts growing its
    // blast in the same frame too.
    for (int i = 0; i < BallCount; ++i)
    {
        const auto uBit = std::uint8_t(1u << i);
        if ((m_u8BallsRising | m_u8BallsFalling) & uBit)
            if (!FlyBall(i))
                break;
    }
    for (int i = 0; i < BallCount; ++i)
        if (m_u8BallsFalling & (1u << i))
            TestBallGround(i);
    for (int i = 0; i < BallCount; ++i)
        if (m_u8BallsBlast & (1u << i))
            GrowBlast(i);
    // Has to follow ThrowStep: the ball in the cup vanishes in the frame in which the thrown one
    // appears.
    KMecaShowNode(m_pReadyBallNode, m_u8WantedAnim == AnimAim);
    AnimationStep();
    EmitBallParticles();
    m_fAttackerTimeA += a_fDt;
    m_fAttackerTimeB += a_fDt;
    // Cleared last, since both TakeHit and AnimationStep depend on it during the frame.
    m_u8CatapultFlags &= std::uint8_t(~FlagSnap);
}

// Turns the facing toward the target on the ground plane by a straight step along the gap between
// the two directions. With a turn step of 2 and a frame of 0.05 s the step is 0.1: facing (0, 0,
// 1) and wanting (1, 0, 0), it becomes about (0.071, 0, 0.929).
void CKHkCatapult::Aim()
{
    KV3d w{m_v3Target.x - m_v3BasePosition.x, 0.0f, m_v3Target.z - m_v3BasePosition.z};
    V3dNormalize(w);
    m_v3WantedFacing = w;
    const KV3d vDelta = Sub(w, m_v3Facing);
    const float fGap2 = vDelta.x * vDelta.x + vDelta.y * vDelta.y + vDelta.z * vDelta.z;
    // A gap of zero is skipped, which also keeps the division below from dividing by zero.
    if (fGap2 > 0.0f)
    {
        const float s = m_fTurnStep * m_fFrameTime;
        // Compares squares, so a step that would overshoot lands on the wanted direction without
        // needing a root.
        if (s * s > fGap2)
            m_v3Facing = w;
        else
        {
            const float fGap = std::sqrt(fGap2);
            m_v3Facing = {m_v3Facing.x + vDelta.x / fGap * s, m_v3Facing.y + vDelta.y / fGap * s,
                          m_v3Facing.z + vDelta.z / fGap * s};
        }
    }
    // The stepped facing is a little shorter than a unit vector, so the arm gets a normalized
    // copy.
    m_v3Aim = m_v3Facing;
    V3dNormalize(m_v3Aim);
}

void CKHkCatapult::Place()
{
    m_v3PlacedPosition = m_v3BasePosition;
    PlaceAt(m_pNode, m_v3BasePosition);
    FaceAlong(m_pArmNode, m_v3Aim);
}

// Counts the reload and, when it is over, launches the next ball in turn. Its in-range call passes
// through here every frame, and most calls just add the frame time.
void CKHkCatapult::ThrowStep()
{
    const bool bLate = m_u8CurrentAnim == AnimAim && !(m_u8CatapultFlags & FlagInRange);
    if (!bLate && !(m_fReloadTimer > m_fReloadTime))
    {
        m_fReloadTimer += m_fFrameTime;
        return;
    }
    m_u8WantedAnim = AnimThrow;
    m_fReloadTimer = 0.0f;
    m_u8CatapultFlags |= FlagAnimRunning;
    // The balls are used in turn, 0, 1, 2, 3 and back to 0, which gives each one the longest time
    // to finish before it is needed again.
    const int k = m_u8NextBall & 3;
    const auto uBit = std::uint8_t(1u << k);
    CSGLeaf* pBall = m_apBallNodes[std::size_t(k)];
    KMecaShowNode(pBall, true);
    m_u8BallsBlast |= std::uint8_t(uBit << 4);
    CKDynBSphereProjectile* pSphere = m_apBallSpheres[std::size_t(k)];
    // The last blast of this ball widened its sphere, so the radius is set back to that of a ball.
    if (pSphere)
        pSphere->m_fRadius = m_fBallRadius;
    // The release point in the arm's world frame.
    KV3d vRelease = m_v3BasePosition;
    if (const GfxMatrix* pArm =
            m_pArmNode && m_pArmNode->GetFrame() ? GfxFrameGetWorldMatrix(m_pArmNode->GetFrame()) : nullptr)
    {
        const KV3d& o = m_v3ThrowOffset;
        // The offset is measured along the arm's own axes, so the release point turns with the
        // arm. Without an arm frame the ball starts at the base position.
        vRelease = {pArm->m_vPos.x + pArm->m_vRight.x * o.x + pArm->m_vUp.x * o.y + pArm->m_vAt.x * o.z,
                    pArm->m_vPos.y + pArm->m_vRight.y * o.x + pArm->m_vUp.y * o.y + pArm->m_vAt.y * o.z,
                    pArm->m_vPos.z + pArm->m_vRight.z * o.x + pArm->m_vUp.z * o.y + pArm->m_vAt.z * o.z};
    }
    PlaceAt(pBall, vRelease);
    const KV3d vAt = NodeWorldPosition();
    const float fDx = m_v3Target.x - vAt.x;
    const float fDz = m_v3Target.z - vAt.z;
    const float fLength = std::sqrt(fDx * fDx + fDz * fDz);
    // The climb over the ground distance is a / (90 - a): 45 gives 45 / 45 = 1, as high as it is
    // far, and 60 gives 60 / 30 = 2. The slope grows with the angle but is not its tangent.
    KV3d h{fDx, fLength * m_fThrowAngle / (90.0f - m_fThrowAngle), fDz};
    if (V3dNormalize(h) > 0.0f && pBall)
        FaceDirection(pBall, {h.x, h.y, h.z}, {0.0f, 1.0f, 0.0f});
    m_afBallTimers[std::size_t(k)] = 0.0f;
    m_u8BallsRising |= uBit;
    // The ball has jumped to the release point, so the sphere's displacement is zeroed and its
    // moving flag cleared, unless the sphere tracks its motion itself.
    if (pSphere && !(pSphere->m_uVolumeFlags & IKBoundingVolume::FlagTracksMotion))
    {
        pSphere->m_vDisplacement = {0.0f, 0.0f, 0.0f};
        pSphere->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagMoving);
    }
    m_u8NextBall = std::uint8_t(k == 3 ? 0 : k + 1);
}

// Ends a flight without an impact. FlyBall calls it at the top of the rise, before it has asked
// for a shadow, so no shadow is removed here.
void CKHkCatapult::DropBall(int a_iBall)
{
    const auto uBit = std::uint8_t(1u << a_iBall);
    m_afBallTimers[std::size_t(a_iBall)] = 0.0f;
    m_u8BallsRising &= std::uint8_t(~uBit);
    m_u8BallsFalling &= std::uint8_t(~uBit);
    m_u8BallsBlast &= std::uint8_t(~(uBit | (uBit << 4)));
    if (CKDynBSphereProjectile* pSphere = m_apBallSpheres[std::size_t(a_iBall)])
        pSphere->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagActive);
    KMecaShowNode(m_pBlastNode, false);
    KMecaShowNode(m_apBallNodes[std::size_t(a_iBall)], false);
}

// Moves one ball by a frame along a straight line. The flight has two legs, up from the arm and
// down onto the target, with a jump between them at the end of the rise time. Returns false when
// the ball was dropped instead of falling.
bool CKHkCatapult::FlyBall(int a_iBall)
{
    const std::size_t u = std::size_t(a_iBall);
    const auto uBit = std::uint8_t(1u << a_iBall);
    CSGLeaf* pBall = m_apBallNodes[u];
    float& rTimer = m_afBallTimers[u];
    if (rTimer >= m_fRiseTime && (m_u8BallsRising & uBit))
    {
        // The target has to be in range at the top of the rise too; if not, the ball is given up
        // and does not come down.
        if (!(m_u8CatapultFlags & FlagInRange))
        {
            DropBall(a_iBall);
            return false;
        }
        m_u8BallsRising &= std::uint8_t(~uBit);
        m_u8BallsFalling |= uBit;
        KMecaShowNode(pBall, true);
        m_u8BallsBlast |= std::uint8_t(uBit << 4);
        if (CKDynBSphereProjectile* pSphere = m_apBallSpheres[u])
            pSphere->m_uVolumeFlags |= IKBoundingVolume::FlagActive;
        const KV3d vAt = NodeWorldPosition();
        const float fDx = m_v3Target.x - vAt.x;
        const float fDz = m_v3Target.z - vAt.z;
        const float fLength = std::sqrt(fDx * fDx + fDz * fDz);
        // The sign is turned against the throw, so the same slope leads downward: at 45 it is 45 /
        // -45 = -1.
        KV3d f{fDx, fLength * m_fThrowAngle / (m_fThrowAngle - 90.0f), fDz};
        V3dNormalize(f);
        if (pBall)
            FaceDirection(pBall, {f.x, f.y, f.z}, {0.0f, 1.0f, 0.0f});
        // The ball starts this far back along its path, so that it reaches the target after the
        // fall time. At a speed of 20 and a fall time of 1.5 that is 30 units; on a slope of 1 it
        // starts about 21.2 above the target. The target is fixed here, and a hero who moves on
        // can get away.
        const float fBack = m_fBallSpeed * m_fFallTime;
        PlaceAt(pBall, {m_v3Target.x - f.x * fBack, m_v3Target.y - f.y * fBack, m_v3Target.z - f.z * fBack});
        KSShadowRequest& rShadow = m_aoBallShadows[u].m_oRequest;
        auto* pNode = dynamic_cast<CNode*>(pBall);
        CKSrvShadow* pShadows = CKSrvShadow::GetInstance();
        // Asked for once per fall. The ground values set below are a first guess, a level ground
        // at the base, until TestBallGround replaces them.
        if (rShadow.m_uRegistered == 0 && pNode && pShadows && m_pShadowSource)
            pShadows->AddShadow(m_pShadowSource, pNode, &rShadow);
        rShadow.m_afGroundPoint[0] = m_v3BasePosition.x;
        rShadow.m_afGroundPoint[1] = m_v3BasePosition.y;
        rShadow.m_afGroundPoint[2] = m_v3BasePosition.z;
        rShadow.m_afGroundNormal[0] = 0.0f;
        rShadow.m_afGroundNormal[1] = 1.0f;
        rShadow.m_afGroundNormal[2] = 0.0f;
        rShadow.m_fHeight = 0.0f;
    }
    const KV3d vBall = WorldPosition(pBall);
    // High enough up, the ball is hidden and stops giving off particles, but it keeps rising until
    // its time is up. The start of the fall shows it again.
    if ((m_u8BallsRising & uBit) && vBall.y - NodeWorldPosition().y >= m_fRiseHideHeight)
    {
        KMecaShowNode(pBall, false);
        m_u8BallsBlast &= std::uint8_t(~(uBit << 4));
    }
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(pBall))
    {
        // The ball's forward axis is its flight direction, set by FaceDirection at the start of
        // each leg, so the move needs no stored velocity.
        const float fStep = m_fBallSpeed * m_fFrameTime;
        pMatrix->m_vPos.x += pMatrix->m_vAt.x * fStep;
        pMatrix->m_vPos.y += pMatrix->m_vAt.y * fStep;
        pMatrix->m_vPos.z += pMatrix->m_vAt.z * fStep;
        KMecaNodeChanged(pBall);
    }
    // The timer runs on from the throw through both legs. With a rise of 2 and a fall of 1.5 the
    // sound starts at about 2.5, one second before landing; the window is one frame wide so that a
    // frame falls into it.
    const float fLeft = m_fRiseTime + m_fFallTime - rTimer;
    if (fLeft >= 1.0f - m_fFrameTime && fLeft <= 1.0f)
        KMecaPlaySound(m_pSounds, SoundIncoming, &m_v3Target, 1.0f);
    rTimer += m_fFrameTime;
    return true;
}

void CKHkCatapult::TestBallGround(int a_iBall)
{
    const std::size_t u = std::size_t(a_iBall);
    CSGLeaf* pBall = m_apBallNodes[u];
    const KV3d vBall = WorldPosition(pBall);
    const int iKind = KProbeMecaGround(nullptr, m_oBallProbe, m_oBallContact, vBall);
    // A ball whose blast bit is still set does not land again, so one blast is not started over by
    // a second impact.
    if ((iKind == CSGroundContact::Below || iKind == CSGroundContact::FarBelow) && !(m_u8BallsBlast & (1u << a_iBall)))
    {
        KV3d vPoint = KMecaContactPoint(m_oBallContact);
        // A water ground's triangles are its bed: a ball that meets it under
        // its water level lands on the water, with a splash and no blast.
        const ICollisionMesh* pMesh = m_oBallContact.m_pMesh;
        const auto* pWater = pMesh && (pMesh->m_uGroundFlags & WaterGround) ? dynamic_cast<const CGround*>(pMesh) : nullptr;
        const bool bWater = pWater && pWater->m_fReferenceHeight > vPoint.y;
        if (bWater)
        {
            // The ball is lifted from the bed to the water level, so that both the splash and the
            // ball are at the surface.
            vPoint.y = pWater->m_fReferenceHeight;
            if (auto* pSplashes = dynamic_cast<CKHkWaterFx*>(m_pSplashPool))
                pSplashes->StartSplash(SplashStrength, GfxVector3{vPoint.x, vPoint.y, vPoint.z});
        }
        PlaceAt(pBall, vPoint);
        Impact(a_iBall, vPoint, bWater);
    }
    KSShadowRequest& rShadow = m_aoBallShadows[u].m_oRequest;
    // The shadow follows the ground found by the probe, with its point, normal and distance.
    // Without such a ground it is kept under the ball itself.
    if (iKind <= CSGroundContact::FarBelow)
    {
        const KV3d vPoint = KMecaContactPoint(m_oBallContact);
        rShadow.m_afGroundPoint[0] = vPoint.x;
        rShadow.m_afGroundPoint[1] = vPoint.y;
        rShadow.m_afGroundPoint[2] = vPoint.z;
        rShadow.m_afGroundNormal[0] = m_oBallContact.m_vNormal.x;
        rShadow.m_afGroundNormal[1] = m_oBallContact.m_vNormal.y;
        rShadow.m_afGroundNormal[2] = m_oBallContact.m_vNormal.z;
        rShadow.m_fHeight = std::fabs(m_oBallContact.m_fDistance);
    }
    else if (iKind == CSGroundContact::NotProbed)
    {
        rShadow.m_afGroundPoint[0] = vBall.x;
        rShadow.m_afGroundPoint[1] = vBall.y;
        rShadow.m_afGroundPoint[2] = vBall.z;
        rShadow.m_fHeight = std::fabs(vBall.y) - rShadow.m_fHeight;
    }
    else
    {
        rShadow.m_afGroundPoint[0] = vBall.x;
        rShadow.m_afGroundPoint[1] = vBall.y;
        rShadow.m_afGroundPoint[2] = vBall.z;
        rShadow.m_afGroundNormal[0] = 0.0f;
        rShadow.m_afGroundNormal[1] = 1.0f;
        rShadow.m_afGroundNormal[2] = 0.0f;
        rShadow.m_fHeight = std::fabs(m_oBallContact.m_fDistance);
    }
}

// Ends the flight and, on dry ground, starts the blast. The flight bits, the particles, the timer
// and the shadow are cleared for water as well, so the return for water must stay below them.
void CKHkCatapult::Impact(int a_iBall, const KV3d& a_rPoint, bool a_bWater)
{
    const auto uBit = std::uint8_t(1u << a_iBall);
    m_u8BallsRising &= std::uint8_t(~uBit);
    m_u8BallsFalling &= std::uint8_t(~uBit);
    KMecaShowNode(m_apBallNodes[std::size_t(a_iBall)], false);
    m_u8BallsBlast &= std::uint8_t(~(uBit << 4));
    m_afBallTimers[std::size_t(a_iBall)] = 0.0f;
    RemoveBallShadow(a_iBall);
    if (a_bWater)
        return;
    // This bit makes Frame call GrowBlast for the ball from now on.
    m_u8BallsBlast |= uBit;
    PlaceAt(m_pBlastFx, a_rPoint);
    KMecaSwitchFx(m_pBlastFx, true);
    KMecaShowNode(m_pBlastNode, true);
    if (m_pBlastNode)
    {
        GfxMatrix oFrame{};
        // Starts from identity, so neither the scale nor the turn of an earlier blast remains. The
        // scale then widens the node in x and z and leaves its height at 1.
        GfxMatrixSetIdentity(&oFrame);
        oFrame.m_vPos = {a_rPoint.x, a_rPoint.y, a_rPoint.z};
        SetNodeMatrix(m_pBlastNode, oFrame);
        SetNodeScale(m_pBlastNode, m_fBallRadius, 1.0f, m_fBallRadius);
    }
    KMecaPlaySound(m_pSounds, SoundImpact, &a_rPoint, 1.0f);
}

// The radius of the sphere carries the size of the blast from frame to frame. At a growth of 8 a
// second and a frame of 0.05 s, a radius of 1 becomes 1.4. The sphere is still active from the
// fall, so what can be touched widens with it until m_fBlastRadius is reached.
void CKHkCatapult::GrowBlast(int a_iBall)
{
    const std::size_t u = std::size_t(a_iBall);
    const auto uBit = std::uint8_t(1u << a_iBall);
    CKDynBSphereProjectile* pSphere = m_apBallSpheres[u];
    const float r = (pSphere ? pSphere->m_fRadius : m_fBallRadius) + m_fBlastGrowth * m_fFrameTime;
    if (r >= m_fBlastRadius)
    {
        m_u8BallsBlast &= std::uint8_t(~(uBit | (uBit << 4)));
        if (pSphere)
            pSphere->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagActive);
        KMecaShowNode(m_pBlastNode, false);
        const KV3d vAt = NodeWorldPosition();
        // The finished ball, already hidden, is parked two units below the catapult until its next
        // throw.
        PlaceAt(m_apBallNodes[u], {vAt.x, vAt.y - 2.0f, vAt.z});
        return;
    }
    if (pSphere)
        pSphere->m_fRadius = r;
    // The visible blast is drawn at 0.8 of the sphere's radius, so the touching area reaches a
    // little beyond it.
    if (m_pBlastNode)
        SetNodeScale(m_pBlastNode, 0.8f * r, 1.0f, 0.8f * r);
    m_afBallTimers[u] += m_fFrameTime;
}

void CKHkCatapult::TakeHit()
{
    auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
    const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    // An active power-up of the current player makes the hit cost m_u8StrongHitDamage; otherwise,
    // or without a player, it costs 1.
    const int iDamage = pPlayer && pPlayer->m_fPowerUpTime > 0.0f ? m_u8StrongHitDamage : 1;
    // Worked out as an int and held at 0, because the hit points are a byte: 2 points less 3 would
    // wrap to 255 and leave the catapult nearly unbeatable.
    m_u8HitPoints = std::uint8_t(std::max(0, int(m_u8HitPoints) - iDamage));
    if (pManager)
        pManager->CountComboHit();
    PlaceAt(m_pHitFx, {0.0f, 1.0f, 0.0f});
    KMecaSwitchFx(m_pHitFx, true);
    // Together with FlagHit this keeps the hit animation playing to its end, where AnimationStep
    // clears both and aiming resumes.
    m_u8CatapultFlags |= FlagAnimRunning;
    if (m_u8HitPoints > 0)
    {
        m_u8WantedAnim = AnimHit;
        KMecaPlaySound(m_pSounds, SoundHit, nullptr, 1.0f);
        return;
    }
    m_u8CatapultFlags |= FlagDestroyed;
    const KV3d vAt = NodeWorldPosition();
    for (INodeFx* pFx : {m_pWreckFxA, m_pWreckFxB})
    {
        PlaceAt(pFx, {vAt.x, vAt.y + 1.0f, vAt.z});
        KMecaSwitchFx(pFx, true);
    }
    KMecaPlaySound(m_pSounds, SoundDestroyed, nullptr, 1.0f);
}

// Takes the catapult out of play and throws out its bonuses and debris. Both ways to the end come
// here: the last hit point and the floor of the sinking.
void CKHkCatapult::Destroy()
{
    if (m_pBodyVolume)
    {
        KMecaSwitchVolume(m_pBodyVolume, false);
        m_pBodyVolume->m_uVolumeFlags &= std::uint8_t(~IKBoundingVolume::FlagActive);
    }
    for (int i = 0; i < BallCount; ++i)
    {
        RemoveBallShadow(i);
        KMecaShowNode(m_apBallNodes[std::size_t(i)], false);
    }
    KMecaShowNode(m_pArmNode, false);
    KMecaShowNode(m_pNode, false);
    KMecaShowNode(m_pReadyBallNode, false);
    KMecaSetCollision(m_pCollisionObject, false);
    // Clears the particle bits of all four balls, so EmitBallParticles, which still runs later in
    // this frame, emits nothing.
    m_u8BallsBlast &= 0x0F;
    for (INodeFx* pFx : {m_pBlastFx, m_pWreckFxA, m_pWreckFxB, m_pHitFx})
        KMecaSwitchFx(pFx, false);
    // A sunk catapult is destroyed for good too: without the bit the next
    // frame would sink and destroy it again, bonuses and debris with it.
    m_u8CatapultFlags |= FlagDestroyed;

    const KV3d vUp{m_v3BasePosition.x, m_v3BasePosition.y + 1.0f, m_v3BasePosition.z};
    for (int i = 0; i < m_u8BonusCount; ++i)
        if (IKHook* pBonus = KMecaSpawnBonus(4, vUp))
        {
            const float a = float(oRand());
            const float b = float(oRand());
            const float c = float(oRand());
            // Each bonus flies off at -2 to 2 sideways on both ground axes and 5 to 10 upward.
            KMecaThrowBonus(pBonus, {(1.0f - 2.0f * c / 32767.0f) * 2.0f, b / 32767.0f * 5.0f + 5.0f,
                                     (1.0f - 2.0f * a / 32767.0f) * 2.0f});
        }
    // The debris comes last, so a catapult without a debris kind still gives its bonuses.
    if (!m_pDebrisKind)
        return;
    const float s = 0.0625f;
    const KV3d avSlow[4] = {{s, 1.0f, s}, {-s, 1.0f, s}, {-s, 1.0f, -s}, {s, 1.0f, -s}};
    const KV3d avFast[4] = {{0.242536f, 0.970143f, 0.0f},
                            {-0.242536f, 0.970143f, 0.0f},
                            {0.0f, 0.970143f, -0.242536f},
                            {0.0f, 0.970143f, 0.242536f}};
    // Eight pieces go up from 1.5 above the base, each shifted by up to 1 in x and z. The first
    // four lean slightly to the diagonals at a speed of 10, the other four lean more along the
    // axes at 13.
    for (int i = 0; i < 8; ++i)
    {
        const float u = Draw();
        const float v = Draw();
        KV3d d = i < 4 ? avSlow[i] : avFast[i - 4];
        V3dNormalize(d);
        m_pDebrisKind->Launch({m_v3BasePosition.x + u, m_v3BasePosition.y + 1.5f, m_v3BasePosition.z + v}, d,
                              i < 4 ? 10.0f : 13.0f, this);
    }
}

void CKHkCatapult::AnimationStep()
{
    CAnimatedNode* pArm = Arm();
    // A throw has to look sudden, so its blend is close to none; other changes take 0.12.
    const float fBlend = m_u8WantedAnim == AnimThrow ? 0.001f : 0.12f;
    // A snap cuts straight to the wanted animation, even if it is the current one, which restarts
    // the hit animation on a second hit.
    if (m_u8CatapultFlags & FlagSnap)
    {
        if (pArm && m_pAnimSet)
            pArm->SetAnimation(m_pAnimSet->GetPair(m_u8WantedAnim), 0.0f);
        m_u8CurrentAnim = m_u8WantedAnim;
        return;
    }
    if (m_u8WantedAnim != m_u8CurrentAnim)
    {
        if (pArm && m_pAnimSet)
            pArm->SetAnimationBlended(m_pAnimSet->GetPair(m_u8WantedAnim), 1, 0.0f, fBlend);
        m_u8CurrentAnim = m_u8WantedAnim;
        return;
    }
    const GfxAnimation* pCurrent = pArm ? pArm->m_pCurrent : nullptr;
    const float fLength = pCurrent ? pCurrent->m_fDuration : 0.0f;
    const float fTime = pArm ? pArm->m_fAnimationTime : 0.0f;
    const float fInLoop = fLength > 0.0f ? std::fmod(fTime, fLength) : 0.0f;
    // An animation that plays once ends just before it would wrap: with a length of 1, a time of
    // 0.98 and a frame of 0.03, it is over. Its time is not advanced, so the last pose holds. A
    // missing animation has length 0 and ends at once, so the states do not get stuck. Without
    // either flag the time runs on and the animation loops.
    if (fInLoop + m_fFrameTime >= fLength && (m_u8CatapultFlags & (FlagHit | FlagAnimRunning)))
    {
        m_u8CatapultFlags &= std::uint8_t(~(FlagHit | FlagAnimRunning));
        return;
    }
    if (pArm)
        pArm->m_fAnimationTime += m_fFrameTime;
}

void CKHkCatapult::EmitBallParticles()
{
    for (int i = 0; i < BallCount; ++i)
    {
        // The particle bits are the high four, so ball i is tested at bit i + 4. One emitter
        // serves all the balls and is moved by being told where to emit.
        if (!(m_u8BallsBlast & (1u << (i + 4))) || !m_pBallParticles)
            continue;
        CSGLeaf* pBall = m_apBallNodes[std::size_t(i)];
        const KV3d v = WorldPosition(pBall);
        m_pBallParticles->EmitAt({v.x, v.y, v.z}, nullptr);
        if (!m_pBallParticles->IsActive())
            m_pBallParticles->SetActive(true);
    }
}

// --- Life -------------------------------------------------------------------

CKHkCatapult* CKHkCatapultLife::GetCatapult() const
{
    return KCastRef<CKHkCatapult>(m_pHook);
}

// The life declares itself first and then lets its catapult do the same, if it has one.
int CKHkCatapultLife::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (CKHkCatapult* pCatapult = GetCatapult())
        pCatapult->DeclareSave(a_iKind);
    return 1;
}

int CKHkCatapultLife::Save(IKFile* a_pFile, int a_iKind)
{
    // Just the checkpoint gets data: one byte for destroyed and one for enabled, each 0 or 1.
    // Without a catapult two zeros are written, so the record keeps its length.
    if (a_iKind != KSaveCheckpoint)
        return 1;
    const CKHkCatapult* pCatapult = GetCatapult();
    const std::uint8_t uFlags = pCatapult ? pCatapult->m_u8CatapultFlags : 0;
    const std::uint8_t auBytes[2] = {std::uint8_t((uFlags & CKHkCatapult::FlagDestroyed) ? 1 : 0),
                                     std::uint8_t((uFlags & CKHkCatapult::FlagEnabled) ? 1 : 0)};
    a_pFile->WriteValues(auBytes, 1, 2);
    return 1;
}

int CKHkCatapultLife::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel)
        return IKHookLife::Load(a_pFile, a_iKind);
    if (a_iKind != KSaveCheckpoint)
        return 1;
    std::uint8_t auBytes[2] = {};
    // A short read or a byte other than 0 or 1 is refused before the catapult is touched.
    if (a_pFile->ReadValues(auBytes, 1, 2) != 2 || auBytes[0] > 1 || auBytes[1] > 1)
        return 0;
    if (CKHkCatapult* pCatapult = GetCatapult())
    {
        std::uint8_t& rFlags = pCatapult->m_u8CatapultFlags;
        // Sets or clears the two saved bits and leaves the others as they are. A catapult restored
        // as destroyed is hidden by its next Frame, without bonuses or debris a second time.
        rFlags = std::uint8_t(auBytes[0] ? rFlags | CKHkCatapult::FlagDestroyed : rFlags & ~CKHkCatapult::FlagDestroyed);
        rFlags = std::uint8_t(auBytes[1] ? rFlags | CKHkCatapult::FlagEnabled : rFlags & ~CKHkCatapult::FlagEnabled);
    }
    return 1;
}

void CKHkCatapultLife::Start()
{
    if (CKHkCatapult* pCatapult = GetCatapult())
        pCatapult->OnLifeStart();
}

void CKHkCatapultLife::Stop()
{
    if (CKHkCatapult* pCatapult = GetCatapult())
        pCatapult->OnLifeStop();
}

void CKHkCatapultLife::Update(IKTime* a_pTime)
{
    if (CKHkCatapult* pCatapult = GetCatapult())
        pCatapult->Frame(KMecaFrameTime(a_pTime));
}
