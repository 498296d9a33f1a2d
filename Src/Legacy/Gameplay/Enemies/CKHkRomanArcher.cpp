/*
 * Runs a bowman's guard duty and shooting on top of the seizable squad member. The chosen guard
 * state either sends him to his squad place through StandDown or calls RunAttack, which steps a
 * four-phase attack kept in two bits of the enemy flags. Both only leave requests for the soldier
 * and bow animations. ApplyAnimRequest commits them, and RunAttack moves on when a committed
 * animation ends, so the two have to run in turn. Arrows go out through the arrow kind, while the
 * bow is a node of its own that can leave the soldier and be hung back.
 */
#include "Legacy/Gameplay/Enemies/CKHkRomanArcher.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/IKProjectileType.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkRomanArcher> s_oRomanArcher(2, 95);

constexpr float ArcherPi = 3.14159265f;
constexpr float ArcherTwoPi = 6.28318531f;
constexpr float ArcherBlend = 0.12f;
// The hook flags the locomotion choice sets: play backwards, at the
// movement's speed factor.
constexpr std::uint32_t ArcherBackwards = 1u << 5;
constexpr std::uint32_t ArcherMoveSpeed = 1u << 6;

// Soldier animations that start without blending.
bool ArcherUnblended(std::uint8_t a_u)
{
    // Compares the decimal values of the animation indices: 39 and 40 are AnimDraw (0x27) and
    // AnimNockA (0x28), so the draw and the first nock start hard while the later attack
    // animations blend in.
    return (a_u >= 1 && a_u <= 4) || a_u == 6 || a_u == 7 || a_u == 11 || a_u == 27 || a_u == 39 || a_u == 40;
}

// A null node, a null list or an index past the list's end is ignored without a report; the
// callers still record the index as current, so a missing animation is not asked for again.
void ArcherPlay(CAnimatedNode* a_pNode, const CAnimationDictionary* a_pList, std::uint8_t a_uIndex, bool a_bBlend)
{
    if (!a_pNode || !a_pList || a_uIndex >= a_pList->GetCount())
        return;
    if (a_bBlend)
        a_pNode->SetAnimationBlended(a_pList->GetPair(a_uIndex), 1, 0.0f, ArcherBlend);
    else
        a_pNode->SetAnimation(a_pList->GetPair(a_uIndex), 0.0f);
}
} // namespace

// ------------------------------------------------------------ record

int CKHkRomanArcher::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkSquadSeizableEnemy::Load(a_pFile, a_iKind))
        return 0;
    bool bRead = true;
    if (a_iKind == KSaveLevel)
    {
        {
            KRecordFields oFields(a_pFile);
            // Checks the room for the whole record at once, before any field is taken: RecordSize
            // is 42 bytes, plus the two attach points, which are counted apart.
            if (!oFields.Holds(int(RecordSize + 2 * CSAttachPoint::RecordSize)))
                return 0;
            bRead = oFields.KindRef(m_pArrowNode, CSGLeaf::ClassWord) && oFields.KindRef(m_pBowPiece, CSGLeaf::ClassWord);
        }
        bRead = bRead && m_oBowAttach.Read(a_pFile) && m_oSecondAttach.Read(a_pFile);
        if (bRead)
        {
            // A second field reader is needed because the attach points read from the file
            // themselves, in between. The two node references took 8 bytes, so 34 of the 42
            // remain: 16 effects, 8 lists, 2 bow bytes, 4 arrow kind, 4 sounds.
            KRecordFields oFields(a_pFile);
            bRead = oFields.Holds(int(RecordSize - 8));
            for (INodeFx*& p : m_apChargeFx)
                bRead = bRead && oFields.KindRef(p, INodeFx::ClassWord);
            bRead = bRead && oFields.KindRef(m_pSoldierAnims, CAnimationDictionary::ClassWord) &&
                    oFields.KindRef(m_pBowAnims, CAnimationDictionary::ClassWord) &&
                    oFields.Values(&m_u8BowAnimCurrent, 1, 1) && oFields.Values(&m_u8BowAnimRequest, 1, 1) &&
                    oFields.KindRef(m_pArrowKind, IKProjectileType::ClassWord) &&
                    oFields.KindRef(m_pSounds, CKSoundDictionaryID::ClassWord);
        }
    }
    m_fGuardTimer = 0.0f;
    return bRead ? 1 : 0;
}

int CKHkRomanArcher::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The base class sees every message first. Its answer survives only as 2 or 0, and a bow
    // attach request overrides it altogether.
    const int iAnswer = IKHkSquadSeizableEnemy::OnMessage(a_iMessage, a_pParameter);
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage == MessageProjectileContacts &&
        !KWalkContacts(static_cast<CSProjectileContactLink*>(a_pParameter), m_oAnchor,
                       [this](CSProjectileContactLink& r)
                       {
                           IKBoundingVolume* pProjectile = nullptr;
                           IKBoundingVolume* pStruck = nullptr;
                           // A contact whose volumes cannot be found counts as not ours and is
                           // still passed on to the arrow kind.
                           const bool bOurs =
                               KMecaReportVolumes(r, pProjectile, pStruck) && pStruck && pStruck->m_pOwner == this;
                           if (!bOurs && m_pArrowKind)
                               m_pArrowKind->OnContact(&r);
                           return true;
                       }))
        return iAnswer == 2 ? 2 : 0;
    if (iMessage == MessageBowAttach)
    {
        if (!a_pParameter)
            return 2;
        *static_cast<CSAttachPoint**>(a_pParameter) = &m_oBowAttach;
        return 0;
    }
    return iAnswer == 2 ? 2 : 0;
}

// ------------------------------------------------------------ life cycle

void CKHkRomanArcher::Restart()
{
    IKHkSquadSeizableEnemy::Restart();
    m_uEnemyFlags &= ~(FlagMoveOrder | FlagMoveDone);
    m_fGuardTimer = 0.0f;
    for (INodeFx* p : m_apChargeFx)
        KMecaSwitchFx(p, false);
}

void CKHkRomanArcher::ReadBackNode()
{
    IKHkSquadSeizableEnemy::ReadBackNode();
    SetPhase(0);
    ArcherPlay(AnimatedNode(), m_pSoldierAnims, 0, false);
    // Current and requested index are set alike, so that the next commit does not see a change in
    // them.
    m_u8BowAnimCurrent = m_u8BowAnimRequest = 0;
    ArcherPlay(dynamic_cast<CAnimatedNode*>(m_pBowPiece), m_pBowAnims, 0, false);
}

void CKHkRomanArcher::SetupStates()
{
    // The one extra entry follows the squad member's states 0-7 and so becomes state 8;
    // StateWaitingGuard has to keep that number.
    const KStateEntry oWaitingGuard = StateEntry<CKHkRomanArcher, &CKHkRomanArcher::OnWaitingGuard>();
    BuildSquadStateTable(&oWaitingGuard, 1);
}

std::uint8_t CKHkRomanArcher::ChooseState()
{
    // The base choice wins outright for states 1-4 and 6. Otherwise a hit outranks a move order,
    // and the done mark is dropped only when neither is pending.
    const std::uint8_t r = IKHkSquadSeizableEnemy::ChooseState();
    if ((r >= 1 && r <= 4) || r == 6)
        return r;
    std::uint8_t uAnswer = 0;
    if (m_uEnemyFlags & FlagHit)
        uAnswer = 5;
    else if (m_uEnemyFlags & FlagMoveOrder)
        uAnswer = 7;
    else
        m_uEnemyFlags &= ~FlagMoveDone;
    // The low three bits of the squad word are the guard order and filter the answer. Under order
    // 0 only the move state 7 gets through, so a hit still gives 0; under order 5 the waiting
    // guard replaces even a move order.
    switch (m_uSquadWord & 7u)
    {
    case 0:
        return uAnswer == 7 ? 7 : 0;
    case 5:
        return StateWaitingGuard;
    default:
        return uAnswer;
    }
}

// ------------------------------------------------------------ terms

const CKRomanArcherCpnt* CKHkRomanArcher::GetArcherCpnt() const
{
    // Null when there is no component or it is of another type, so each caller checks the result
    // or falls back to a default.
    return dynamic_cast<const CKRomanArcherCpnt*>(m_pCpnt);
}

KV3d CKHkRomanArcher::HeroPosition() const
{
    // Without a heroes group the origin is answered, and the range tests then measure to that
    // point.
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    return pHeroes ? pHeroes->GetLeaderPosition() : KV3d{};
}

bool CKHkRomanArcher::Within(const KV3d& a_rA, const KV3d& a_rB, float a_fDistance)
{
    const float dx = a_rB.x - a_rA.x, dz = a_rB.z - a_rA.z;
    // The height is left out. The tests on the single axes also make a negative distance match
    // nothing, which the squared test alone would not: offsets 3 and 4 are within 5 (25 <= 25),
    // but not within -5.
    return std::fabs(dx) <= a_fDistance && std::fabs(dz) <= a_fDistance &&
           dx * dx + dz * dz <= a_fDistance * a_fDistance;
}

bool CKHkRomanArcher::HeroInShootingRange() const
{
    const CKRomanArcherCpnt* pCpnt = GetArcherCpnt();
    if (!pCpnt)
        return false;
    const KV3d vHero = HeroPosition();
    return Within(m_v3Position, vHero, pCpnt->m_fShootingRange) && !Within(m_v3Position, vHero, pCpnt->m_fMinimumRange);
}

void CKHkRomanArcher::Steer(const KV3d& a_rPlace, const KV3d& a_rFacing)
{
    if (!m_pCpnt)
        return;
    // Bits 3-4 of the squad word pass an order value of 0-3 to the steering. The animation is
    // chosen afterwards, so it follows the move mode as the steering leaves it.
    SteerToward(a_rPlace, a_rFacing, int((m_uSquadWord >> 3) & 3u));
    m_u8AnimRequest = LocomotionChoice();
}

// Gives up any attack in progress: with the phase back at 0 and the arrow hidden, the next
// RunAttack begins again with the draw.
void CKHkRomanArcher::StandDown(bool a_bFaceHero)
{
    KMecaShowNode(m_pArrowNode, false);
    RequestBow(BowRest);
    SetPhase(0);
    KV3d vFacing = {m_oSquadSlot.m_v3Face.x, 0.0f, m_oSquadSlot.m_v3Face.z};
    if (a_bFaceHero)
    {
        const KV3d vHero = HeroPosition();
        vFacing = {vHero.x - m_v3Position.x, 0.0f, vHero.z - m_v3Position.z};
        V3dNormalize(vFacing);
    }
    Steer(m_oSquadSlot.m_v3Place, vFacing);
}

// Besides answering an index, this sets playback flags that hold until the next ApplyAnimRequest,
// which clears them. Modes 5 and 6 share one animation, and mode 5 plays it backwards.
std::uint8_t CKHkRomanArcher::LocomotionChoice()
{
    m_u32Flags |= ArcherMoveSpeed;
    switch (m_pCpnt ? m_pCpnt->m_oMove.m_u32Mode : 0u)
    {
    case 1:
        return 0x2A;
    case 2:
        return 0x2B;
    case 3:
        return 0x2D;
    case 4:
        return 0x29;
    case 5:
        m_u32Flags |= ArcherBackwards;
        return 0x2C;
    case 6:
        return 0x2C;
    default:
        return AnimRest;
    }
}

// ------------------------------------------------------------ states

int CKHkRomanArcher::OnState0(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        m_u8AnimRequest = 0;
        return 0;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        // The arrow is shown from the nock onwards, so leaving in the middle of an attack has to
        // hide it here.
        KMecaShowNode(m_pArrowNode, false);
        return 0;
    }
    if (HeroInShootingRange() && AtPost())
        RunAttack();
    else
        StandDown(false);
    SettlePosition();
    return 0;
}

int CKHkRomanArcher::OnWaitingGuard(int a_iPhase, int a_iArgument)
{
    (void)a_iArgument;
    if (a_iPhase == CKStateTable::PhaseLeave)
        KMecaShowNode(m_pArrowNode, false);
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return StateWaitingGuard;
    const CKRomanArcherCpnt* pCpnt = GetArcherCpnt();
    const float fWait = pCpnt ? pCpnt->m_fWaitTime : 0.0f;
    m_fGuardTimer += FrameDelta();
    const bool bInRange = HeroInShootingRange();
    // At the post the timer jumps to the full wait and he shoots at once. Away from it he heads
    // back for the length of the wait, then shoots from where he stands: with a wait of 3, three
    // seconds in range. Losing the range starts the count anew.
    if (!bInRange)
        m_fGuardTimer = 0.0f;
    else if (AtPost())
        m_fGuardTimer = fWait;
    if (bInRange && m_fGuardTimer >= fWait)
        RunAttack();
    else
        StandDown(true);
    SettlePosition();
    return StateWaitingGuard;
}

// ------------------------------------------------------------ the attack

int CKHkRomanArcher::ChargeLevel() const
{
    const CKRomanArcherCpnt* pCpnt = GetArcherCpnt();
    const float fAim = pCpnt ? pCpnt->m_fAimTime : 0.0f;
    // An aim time of zero or less counts as fully charged. With an aim time of 2, a timer at 1.2
    // gives 0.6 and so level 3.
    const float q = fAim > 0.0f ? m_fAimTimer / fAim : 1.0f;
    return q > 0.75f ? 4 : q > 0.5f ? 3 : q > 0.25f ? 2 : 1;
}

bool CKHkRomanArcher::SoldierAnimOver(std::uint8_t a_u8Anim) const
{
    // The current index is compared as well, so the end of the previous animation is not taken for
    // the end of one that is requested but not yet committed.
    return m_u8AnimCurrent == a_u8Anim && AnimEndsThisFrame();
}

void CKHkRomanArcher::RequestBow(std::uint8_t a_u8Anim)
{
    // Remembers a change even if a later request in the same frame returns to the index already
    // playing; comparing the indices at the commit would miss that.
    if (a_u8Anim != m_u8BowAnimRequest)
        m_bBowRestart = true;
    m_u8BowAnimRequest = a_u8Anim;
}

void CKHkRomanArcher::Loose(const KV3d& a_rTarget)
{
    if (!m_pArrowKind)
        return;
    const CKRomanArcherCpnt* pCpnt = GetArcherCpnt();
    // The arrow leaves from the arrow node, or from the soldier's own node if there is none.
    const KV3d vFrom = KMecaNodePosition(m_pArrowNode ? static_cast<CSGMovable*>(m_pArrowNode) : m_pNode);
    KV3d vDirection = {a_rTarget.x - vFrom.x, a_rTarget.y - vFrom.y, a_rTarget.z - vFrom.z};
    V3dNormalize(vDirection);
    m_pArrowKind->Launch(vFrom, vDirection, pCpnt ? pCpnt->m_fArrowSpeed : 0.0f, this);
}

// Ends a volley or series: hides the arrow, clears the aim timer and enters phase 3, which lasts
// until the release animation is over.
void CKHkRomanArcher::Recover()
{
    KMecaShowNode(m_pArrowNode, false);
    m_fAimTimer = 0.0f;
    m_u8AnimRequest = AnimRelease;
    RequestBow(BowReleased);
    SetPhase(3);
    const KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
    if (m_pEntityCpnt && rLayer.m_pfnStrike)
        rLayer.m_pfnStrike(m_pEntityCpnt);
}

void CKHkRomanArcher::RunAttack()
{
    const CKRomanArcherCpnt* pCpnt = GetArcherCpnt();
    if (!pCpnt)
        return;
    const float fDt = FrameDelta();
    SetVelocity({});
    const KV3d vHero = HeroPosition();
    // The heading has to lie from 0 to below two pi like the yaw. Otherwise the wrap further down
    // would alter the snapped yaw, and the aiming phase would never find the two equal.
    const float fWanted = HeadingOfDirection({vHero.x - m_v3Position.x, 0.0f, vHero.z - m_v3Position.z});
    const std::uint32_t uPhase = GetPhase();
    if (uPhase != 3)
    {
        const float fStep = fDt * pCpnt->m_fTurnSpeed;
        const float fDiff = fWanted - m_fYaw;
        if (fStep > std::fabs(fDiff))
            m_fYaw = fWanted;
        else
        {
            // Picks the shorter way round. From yaw 0.2 to 6.0 the difference is 5.8, positive but
            // above pi, so the sign is -1 and the yaw goes down through zero and wraps to just
            // under two pi.
            const float fSign = (fDiff > 0.0f) == (std::fabs(fDiff) < ArcherPi) ? 1.0f : -1.0f;
            m_fYaw += fSign * fStep;
        }
        if (m_fYaw < 0.0f)
            m_fYaw += ArcherTwoPi;
        else if (m_fYaw >= ArcherTwoPi)
            m_fYaw -= ArcherTwoPi;
    }
    switch (uPhase)
    {
    case 0:
        m_fAimTimer = m_fSecondTimer = 0.0f;
        m_u8ShotCount = 0;
        RequestBow(BowRest);
        // The first pass only requests the draw; the end test waits for a later pass, once the
        // request has been committed.
        if (m_u8AnimRequest != AnimDraw)
            m_u8AnimRequest = AnimDraw;
        else if (SoldierAnimOver(AnimDraw))
        {
            KMecaShowNode(m_pArrowNode, true);
            m_u8AnimRequest = AnimNockA;
            SetPhase(1);
        }
        return;
    case 1:
        if (SoldierAnimOver(AnimNockA))
        {
            m_u8AnimRequest = AnimNockB;
            RequestBow(BowDrawn);
        }
        else if (SoldierAnimOver(AnimNockB))
        {
            m_u8AnimRequest = AnimAimReady;
            RequestBow(BowReady);
            SetPhase(2);
        }
        return;
    case 2:
        break;
    default:
        if (SoldierAnimOver(AnimRelease))
        {
            m_u8AnimRequest = AnimRest;
            RequestBow(BowRest);
            SetPhase(0);
            // Makes the waiting guard count its wait again before the next attack, unless he
            // stands at his post.
            m_fGuardTimer = 0.0f;
        }
        return;
    }
    // Aiming: facing the hero first.
    if (m_fYaw != fWanted)
    {
        m_u8AnimRequest = AnimAimReady;
        RequestBow(BowReady);
        return;
    }
    m_u8AnimRequest = AnimAim;
    RequestBow(BowAiming);
    m_fAimTimer += fDt;
    if (!(m_fAimTimer > pCpnt->m_fAimTime))
    {
        // Levels run from 1 to 4 and the effects from 0 to 3. Only the effect of the current level
        // is moved to the bow's attach point.
        const int iLevel = ChargeLevel();
        if (INodeFx* pFx = m_apChargeFx[iLevel - 1])
        {
            KV3d v;
            m_oBowAttach.GetWorldPoint(v);
            if (GfxMatrix* pMatrix = KMecaNodeMatrix(pFx))
            {
                pMatrix->m_vPos = {v.x, v.y, v.z};
                KMecaNodeChanged(pFx);
            }
        }
        const KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
        if (m_pEntityCpnt && rLayer.m_pfnChargeLevel)
            rLayer.m_pfnChargeLevel(m_pEntityCpnt, iLevel);
        return;
    }
    const float h = pCpnt->m_fAimHeight;
    if (pCpnt->m_uKind & VolleyMode)
    {
        const GfxMatrix* pWorld = m_pNode ? m_pNode->GetWorldMatrix() : nullptr;
        const GfxVector3 r = pWorld ? pWorld->m_vRight : GfxVector3{1.0f, 0.0f, 0.0f};
        // The targets form a cross around the aim height. With a height of 1 they lie 1, 2 and 0
        // above the hero's position, and 1 to either side at height 1 along the archer's right
        // axis.
        const KV3d aTargets[VolleyArrows] = {{vHero.x, vHero.y + h, vHero.z},
                                             {vHero.x, vHero.y + 2.0f * h, vHero.z},
                                             vHero,
                                             {vHero.x + r.x * h, vHero.y + h + r.y * h, vHero.z + r.z * h},
                                             {vHero.x - r.x * h, vHero.y + h - r.y * h, vHero.z - r.z * h}};
        for (const KV3d& v : aTargets)
            Loose(v);
        OnShot();
        Recover();
        return;
    }
    // Taking off the interval instead of zeroing the timer keeps the overshoot, so the rate does
    // not drift. With an aim time of 1.0 and an interval of 0.3, the timer falls back to about 0.7
    // and the next arrow follows 0.3 seconds later.
    m_fAimTimer -= pCpnt->m_fShotInterval;
    const auto Jitter = [] { return 0.2f * float(Random()) / 32767.0f; };
    const float fX = Jitter(), fY = Jitter(), fZ = Jitter();
    Loose({vHero.x + fX, vHero.y + h + fY, vHero.z + fZ});
    OnShot();
    ++m_u8ShotCount;
    // Tested after the count goes up, so a series setting of 0 still looses one arrow, just as 1
    // does.
    if (m_u8ShotCount >= pCpnt->m_u8ShotsPerSeries)
        Recover();
}

// ------------------------------------------------------------ animations

void CKHkRomanArcher::ApplyAnimRequest()
{
    const std::uint8_t uState = GetState();
    if (uState == 7 && (m_uEnemyFlags & FlagMoveDone))
        m_u8AnimRequest = LocomotionChoice();
    // Read before the flags are cleared below. The factor applies to the soldier alone; the bow
    // runs at plain frame time.
    const float fSpeed = (m_u32Flags & ArcherMoveSpeed) && m_pCpnt ? m_pCpnt->m_oMove.m_fSpeedFactor : 1.0f;
    CAnimatedNode* pNode = AnimatedNode();
    if (m_u8AnimRequest == m_u8AnimCurrent)
    {
        if (pNode)
        {
            const float fStep = FrameDelta() * fSpeed;
            // Time advances only on frames without a change, so a new animation shows its start
            // first. A frame of 0.02 at factor 1.5 adds 0.03, or takes it off when playing
            // backwards.
            pNode->m_fAnimationTime += (m_u32Flags & ArcherBackwards) ? -fStep : fStep;
        }
    }
    else
    {
        // Bit 5 here belongs to the enemy flags and is not ArcherBackwards, which has the same
        // value but lives in the hook flags. Leaving animation 11 is as abrupt as entering it.
        const bool bBlend = !ArcherUnblended(m_u8AnimRequest) && m_u8AnimCurrent != 11 && !(m_uEnemyFlags & (1u << 5));
        ArcherPlay(pNode, m_pSoldierAnims, m_u8AnimRequest, bBlend);
        m_u8AnimCurrent = m_u8AnimRequest;
    }
    m_u32Flags &= ~(ArcherBackwards | ArcherMoveSpeed);
    auto* pBow = dynamic_cast<CAnimatedNode*>(m_pBowPiece);
    if (m_bBowRestart || m_u8BowAnimRequest != m_u8BowAnimCurrent)
    {
        ArcherPlay(pBow, m_pBowAnims, m_u8BowAnimRequest, false);
        m_u8BowAnimCurrent = m_u8BowAnimRequest;
        m_bBowRestart = false;
    }
    else if (pBow)
        pBow->m_fAnimationTime += FrameDelta();
}

// ------------------------------------------------------------ sounds

int CKHkRomanArcher::Random()
{
    // The callers scale for draws from 0 to 32767: the jitter divides by that top value and
    // PlayCueA shifts by 15.
    return int(oRand());
}

void CKHkRomanArcher::PlaySound(std::uint32_t a_uIndex)
{
    if (!m_pSounds || a_uIndex >= m_pSounds->GetCount())
        return;
    KMecaPlaySound(m_pSounds, a_uIndex, nullptr, m_fVoice);
}

void CKHkRomanArcher::PlayCueA()
{
    // Gives entries 0 to 4: a draw of 16384 makes 81920, which shifted by 15 is 2.
    PlaySound(std::uint32_t((Random() * 5) >> 15));
}

void CKHkRomanArcher::PlayCueB()
{
    // Gives entries 8 to 11, as a draw up to 32767 divided by 8192 is at most 3.
    PlaySound(8 + std::uint32_t(Random() / 8192));
}

void CKHkRomanArcher::PlayCueC()
{
    // Gives entry 5 or 6: a draw up to 32767 has only one bit left after the shift by 14.
    PlaySound(5 + std::uint32_t((Random() >> 14) & 3));
}

// ------------------------------------------------------------ the bow

void CKHkRomanArcher::OnHit()
{
    CSGBranch* pRoot = KMecaSceneRoot();
    if (!m_pBowPiece || !pRoot)
        return;
    if (!(m_pBowPiece->m_uFlags & CSGLeaf::FlagHidden) && m_pBowPiece->m_pParent != pRoot)
    {
        KMecaHangUnderRoot(m_pBowPiece);
        m_v3BowVelocity = {0.0f, 4.0f, 0.0f};
    }
    if (m_pBowPiece->m_pParent != pRoot)
        return;
    GfxMatrix* pMatrix = KMecaNodeMatrix(m_pBowPiece);
    if (!pMatrix || (m_pBowPiece->m_uFlags & CSGLeaf::FlagHidden))
        return;
    const float fDt = FrameDelta();
    m_v3BowVelocity.y -= 9.81f * fDt;
    pMatrix->m_vPos.x += m_v3BowVelocity.x * fDt;
    pMatrix->m_vPos.y += m_v3BowVelocity.y * fDt;
    pMatrix->m_vPos.z += m_v3BowVelocity.z * fDt;
    KMecaNodeChanged(m_pBowPiece);
    // Below the soldier's own height the bow is hidden, not freed. The hidden flag then stops both
    // the flight and a second throw until OnRecovered shows it again.
    if (pMatrix->m_vPos.y < m_v3Position.y)
        KMecaShowNode(m_pBowPiece, false);
}

void CKHkRomanArcher::OnRecovered()
{
    if (!m_pBowPiece)
        return;
    // A bow that is hidden or still under the scene root cannot be thrown by OnHit, so it is both
    // shown and put back on its attach point.
    KMecaShowNode(m_pBowPiece, true);
    m_oBowAttach.Attach(m_pBowPiece);
}
