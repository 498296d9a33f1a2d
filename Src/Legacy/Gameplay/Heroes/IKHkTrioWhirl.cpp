/*
 * Runs the whirl as a sequence of numbered fight phases. RunWhirlState drives it: entering calls
 * WhirlStart, leaving calls WhirlEnd, and updates in between go from the spin (34) to the whirl
 * (35), where steering, placing the whirl point and hitting enemies run in that order. Alone, the
 * whirl then stops at 36; joint, it either times out to 36 or passes through gathering (37) and
 * the great whirl (38) to 39. The two heroes coordinate by reading each other's phase and
 * m_oWhirl, while effects, tuning values and the near-enemy list come from their group.
 */
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"

#include <cmath>

// The whirl attack of the two human heroes: alone (fight state 9) or
// joint (state 10), where the two whirls meet, gather and become the great
// whirl.

namespace
{
constexpr float WhirlTwoPi = 6.2831855f;
using EWhirlFx = CKGrpTrio::EWhirlFx;

constexpr std::uint32_t WhirlBit(int a_iBit)
{
    return 1u << a_iBit;
}

float WhirlDraw()
{
    return float(oRand()) / 32767.0f;
}

float WhirlFlatDistance(const KV3d& a, const KV3d& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

float WhirlDistance(const KV3d& a, const KV3d& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

CKSrvCamera* WhirlCamera()
{
    return KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService);
}

// The enemy writes its status into u through the message. No enemy, or one that leaves u alone,
// gives 0, so callers see bit 22 as clear.
std::uint32_t WhirlStatus(IKHook* a_pEnemy)
{
    std::uint32_t u = 0;
    if (a_pEnemy)
        a_pEnemy->OnMessage(0x4C01, &u);
    return u;
}

void WhirlNodeShown(CSGLeaf* a_pNode, bool a_bShown)
{
    if (a_pNode)
        a_pNode->m_uFlags = std::uint16_t(a_bShown ? a_pNode->m_uFlags & ~CSGLeaf::FlagHidden
                                                   : a_pNode->m_uFlags | CSGLeaf::FlagHidden);
}
} // namespace

// A follower's partner is the active hero; otherwise it is the other one of heroes 0 and 1. The
// result may be null, so callers test it.
IKHkTrio* IKHkTrio::WhirlPartner() const
{
    if (!m_pGroup)
        return nullptr;
    if (IsFollower())
        return dynamic_cast<IKHkTrio*>(m_pGroup->GetActiveHero());
    const int iOther = GetHeroIndex() == 0 ? 1 : 0;
    auto* pOther = dynamic_cast<IKHkTrio*>(m_pGroup->m_apHero[iOther]);
    return pOther != this ? pOther : nullptr;
}

void IKHkTrio::WhirlStart(bool a_bJoint)
{
    KWhirl& w = m_oWhirl;
    const int iHero = GetHeroIndex();
    w.m_fPhaseClock = Now();
    // The spin starts from the heading the hero was turning to, so there is no jump on the first
    // frame.
    w.m_fSpinAngle = m_fTargetHeading;
    for (int i = 0; i < 4; ++i)
    {
        w.m_apHitGroups[i] = nullptr;
        w.m_aiHitCounts[i] = 0;
    }
    w.m_fHitTime = 0.0f;
    // The joint phases alone read these flags. A value left from an earlier joint whirl would
    // count as already met or already sent together.
    if (a_bJoint)
        w.m_u8Met = w.m_u8Go = w.m_u8EarlyFlash = 0;
    CKGrpTrio* g = m_pGroup;
    if (g)
        g->WhirlFx(EWhirlFx::HeroFxOn, iHero, 1.0f, m_vPosition, m_vPosition);
    // The rest is shared by the pair (camera shake, filter, start event), so a follower marks
    // itself and leaves it to the leader.
    if (IsFollower())
    {
        m_u32Fight |= WhirlBit(4);
        return;
    }
    if (!g)
        return;
    g->m_u8Spare2Flags |= WhirlBit(1);
    if (CKSrvCamera* pCamera = WhirlCamera())
    {
        // A period entry at or below 0 shakes every frame (1 / 0 has no
        // whole number).
        const float fPeriod = g->m_afShakeAlt[1];
        // Turns the period into a whole count per second: 0.04 gives 25.01, cut to 25. The added
        // 0.01 keeps a quotient just under a whole number from losing one, and the cap keeps the
        // conversion within int range.
        const int iCount = fPeriod > 0.0f ? int(std::fmin(1.0f / fPeriod + 0.01f, 2.0e9f)) : 1;
        pCamera->RequestShake(g->m_afShakeAlt[0], 0.0f, iCount, 2.0f * (g->m_afFollowTuning[0] + g->m_afFollowTuning[1]),
                              g->m_afShakeAlt[2]);
    }
    g->m_uFxFlags |= WhirlBit(5);
    g->WhirlFx(EWhirlFx::FilterWhirl, iHero, 10.0f, m_vPosition, m_vPosition);
    KSetEventFlag(g->m_u16FollowEventA);
}

// Turns the hero on the spot and returns true on the update where e[0] seconds have passed since
// WhirlStart. That update also hides the hero's node and sets up the clock, radius and choice that
// the later phases use.
bool IKHkTrio::WhirlSpin()
{
    KWhirl& w = m_oWhirl;
    CKGrpTrio* g = m_pGroup;
    const float* e = g ? g->m_afFollowTuning : nullptr;
    m_fTargetSpeed = 0.0f;
    if (!e)
        return false;
    w.m_fSpinAngle = std::fmod(w.m_fSpinAngle + e[10] * FrameDelta(), WhirlTwoPi);
    // fmod keeps the sign of its input, so a negative turn rate needs this to bring the angle back
    // into 0 to two pi.
    if (w.m_fSpinAngle < 0.0f)
        w.m_fSpinAngle += WhirlTwoPi;
    m_fTargetHeading = m_fHeading = w.m_fSpinAngle;
    if (!(Now() - w.m_fPhaseClock >= e[0]))
        return false;
    const int iHero = GetHeroIndex();
    g->WhirlFx(EWhirlFx::HideAura, iHero, 0.0f, m_vPosition, m_vPosition);
    g->m_fAuraScale = 1.0f;
    g->m_fAuraRate = 0.5f;
    g->m_fAuraTarget = 1.0f;
    // WhirlEnd shows the node again, so each way out of the whirl has to pass through it.
    WhirlNodeShown(m_pNode, false);
    g->WhirlFx(EWhirlFx::GroupFxOn, iHero, 1.0f, m_vPosition, m_vPosition);
    // Phase 35 measures its length e[1] from here, not from the start of the spin.
    w.m_fWhirlClock = Now();
    w.m_pChosen = nullptr;
    w.m_fCircling = w.m_fAuraAngle = 0.0f;
    // The whirl point starts on the hero and moves outwards at 2 units a second; a target of 3 is
    // reached after 1.5 seconds.
    w.m_fRadius = 0.0f;
    w.m_fRadiusTarget = e[2];
    w.m_fRadiusRate = 2.0f;
    g->WhirlFx(EWhirlFx::StartFlash, iHero, g->m_afSpare3[0], m_vPosition, m_vPosition);
    return true;
}

// Moves the whirl point around the hero and redraws the effects there. WhirlHits measures from
// this point, so it must run after this.
void IKHkTrio::WhirlPoint(bool a_bForced)
{
    KWhirl& w = m_oWhirl;
    CKGrpTrio* g = m_pGroup;
    if (!g)
        return;
    const float* e = g->m_afFollowTuning;
    const float dt = FrameDelta();
    w.m_fAuraAngle += e[7] * dt;
    w.m_fCircling += e[6] * dt;
    // Uses the radius from the previous call, since the radius is stepped below.
    w.m_vPoint = {m_vPosition.x + std::cos(w.m_fCircling) * w.m_fRadius, m_vPosition.y,
                  m_vPosition.z + std::sin(w.m_fCircling) * w.m_fRadius};
    const float fStep = w.m_fRadiusRate * dt;
    // The clamps stop the radius from overshooting: at 2.98 with a step of 0.05 and a target of 3
    // it lands on 3, not 3.03. Once equal, the second branch holds it there.
    if (w.m_fRadius < w.m_fRadiusTarget)
        w.m_fRadius = std::fmin(w.m_fRadius + fStep, w.m_fRadiusTarget);
    else
        w.m_fRadius = std::fmax(w.m_fRadius - fStep, w.m_fRadiusTarget);
    const int iHero = GetHeroIndex();
    g->WhirlFx(a_bForced ? EWhirlFx::UpdateAuraForced : EWhirlFx::UpdateAura, iHero, w.m_fAuraAngle, w.m_vPoint, w.m_vPoint);
    g->WhirlFx(EWhirlFx::PlaceFx, iHero, w.m_fAuraAngle, w.m_vPoint, g->m_v3CameraPos);
}

// Turns the wanted direction plus a pull towards one chosen enemy into a target heading and speed.
// m_fTargetSpeed is both an input and the result, so its value on entry matters.
void IKHkTrio::WhirlSteer()
{
    KWhirl& w = m_oWhirl;
    CKGrpTrio* g = m_pGroup;
    if (!g)
        return;
    const float* e = g->m_afFollowTuning;
    const IKHkTrio* pOther = WhirlPartner();
    const int iCount = g->GetNearEnemyCount();
    // A choice is kept once made and its range is not tested again; WhirlHits drops it when that
    // enemy is hit.
    if (!w.m_pChosen)
    {
        float fBest = e[3];
        for (int i = 0; i < iCount; ++i)
        {
            IKHook* pEnemy = g->GetNearEnemy(i);
            // Skipping the partner's choice sends the two whirls after different enemies.
            if (!pEnemy || !pEnemy->m_pNode || (pOther && pOther->m_oWhirl.m_pChosen == pEnemy))
                continue;
            if (WhirlStatus(pEnemy) & WhirlBit(22))
                continue;
            const float d = WhirlDistance(KMecaNodePosition(pEnemy->m_pNode), m_vPosition);
            // Lowering fBest each time leaves the nearest enemy within e[3]; on a tie the later
            // one in the list wins.
            if (d <= fBest)
            {
                fBest = d;
                w.m_pChosen = pEnemy;
            }
        }
    }
    KV3d vWish{};
    if (!IsFollower())
    {
        KV3d s = {m_vStick.x, 0.0f, m_vStick.z};
        const float l = std::sqrt(s.x * s.x + s.z * s.z);
        // Dividing by the length uses the stick for direction alone. A centred stick leaves the
        // wish at zero and avoids dividing by zero.
        if (l > 0.0f)
            vWish = {s.x / l * m_fTargetSpeed, 0.0f, s.z / l * m_fTargetSpeed};
    }
    else
        vWish = {std::cos(m_fTargetHeading) * m_fTargetSpeed, 0.0f, std::sin(m_fTargetHeading) * m_fTargetSpeed};
    if (w.m_pChosen && w.m_pChosen->m_pNode)
    {
        const KV3d v = KMecaNodePosition(w.m_pChosen->m_pNode);
        KV3d d = {v.x - m_vPosition.x, 0.0f, v.z - m_vPosition.z};
        const float l = std::sqrt(d.x * d.x + d.z * d.z);
        if (l > 0.0f)
        {
            // The pull grows as the enemy gets closer: with e[5] at 6 it is 2 at distance 3 and 4
            // at distance 1.5. It moves the hero even with the stick at rest.
            const float k = e[5] / l;
            vWish = {vWish.x + d.x / l * k, 0.0f, vWish.z + d.z / l * k};
        }
    }
    const float fLength = std::sqrt(vWish.x * vWish.x + vWish.z * vWish.z);
    // So short a vector has no usable direction, so the old heading stays.
    if (fLength < 0.001f)
        m_fTargetSpeed = 0.0f;
    else
    {
        m_fTargetHeading = GetHeading(vWish);
        m_fTargetSpeed = fLength;
    }
}

// Hits each near enemy within e[4] of the whirl point, counts hits per squad, and at intervals
// scatters the squads it has counted.
void IKHkTrio::WhirlHits(bool a_bJoint)
{
    KWhirl& w = m_oWhirl;
    CKGrpTrio* g = m_pGroup;
    if (!g)
        return;
    const float* e = g->m_afFollowTuning;
    const int iCount = g->GetNearEnemyCount();
    for (int i = 0; i < iCount; ++i)
    {
        IKHook* pEnemy = g->GetNearEnemy(i);
        if (!pEnemy || !pEnemy->m_pNode || (WhirlStatus(pEnemy) & WhirlBit(22)))
            continue;
        if (!(WhirlDistance(KMecaNodePosition(pEnemy->m_pNode), w.m_vPoint) <= e[4]))
            continue;
        // The message gets a copy, so a receiver that writes to it cannot move the whirl point.
        KV3d vPoint = w.m_vPoint;
        pEnemy->OnMessage(0x4C0D, &vPoint);
        if (pEnemy == w.m_pChosen)
            w.m_pChosen = nullptr;
        const auto* pMember = dynamic_cast<const IKHkEnemy*>(pEnemy);
        IKBaseClass* pEnemyGroup = pMember ? pMember->m_pSquad : nullptr;
        // Slots fill from 0 and are not freed during a whirl, so a free slot proves the squad is
        // not in a later one. Members of a fifth squad, or enemies without a squad, are still hit
        // but not counted.
        for (int k = 0; k < 4; ++k)
        {
            if (w.m_apHitGroups[k] == pEnemyGroup && pEnemyGroup)
            {
                ++w.m_aiHitCounts[k];
                break;
            }
            if (!w.m_apHitGroups[k] && pEnemyGroup)
            {
                w.m_apHitGroups[k] = pEnemyGroup;
                w.m_aiHitCounts[k] = 1;
                break;
            }
        }
    }
    w.m_fHitTime += FrameDelta();
    int iMost = 0;
    for (int k = 0; k < 4; ++k)
        iMost = w.m_aiHitCounts[k] > iMost ? w.m_aiHitCounts[k] : iMost;
    // Also keeps the division below from dividing by zero.
    if (iMost == 0)
        return;
    // The more hits the busiest squad has taken, the sooner the scatter comes: a limit of 6 with 3
    // hits gives 2 seconds.
    const float fLimit = (a_bJoint ? m_fFightLimitB : m_fFightLimitA) / float(iMost);
    if (!(w.m_fHitTime > fLimit))
        return;
    for (int k = 0; k < 4; ++k)
        if (w.m_apHitGroups[k])
        {
            // Each squad gets its own height, 5 units above the whirl point plus up to about 3
            // more.
            const KV3d vScatter = {w.m_vPoint.x, w.m_vPoint.y + WhirlDraw() * 3.0f + 5.0f, w.m_vPoint.z};
            g->ScatterEnemies(w.m_apHitGroups[k], vScatter);
        }
    // The counts are kept while the time restarts, so later scatters tend to follow faster.
    w.m_fHitTime = 0.0f;
}

// Undoes this hero's part of the whirl, and the shared part too if no partner is still in it.
// a_iHow 0 forces the shared cleanup and sends no end event; 1 checks the partner first.
void IKHkTrio::WhirlEnd(int a_iHow, bool a_bJoint)
{
    CKGrpTrio* g = m_pGroup;
    const int iHero = GetHeroIndex();
    if (g)
    {
        g->WhirlFx(EWhirlFx::FxOff, iHero, 0.0f, m_vPosition, m_vPosition);
        g->WhirlFx(EWhirlFx::ShowAura, iHero, 0.0f, m_vPosition, m_vPosition);
    }
    WhirlNodeShown(m_pNode, true);
    m_u32Fight &= ~WhirlBit(15);
    if (g)
        g->WhirlFx(EWhirlFx::ReleaseFlash, iHero, 0.0f, m_vPosition, m_vPosition);
    const IKHkTrio* pOther = WhirlPartner();
    const std::uint8_t uState = a_bJoint ? 10 : 9;
    // In a joint whirl the first hero to leave finds the partner still in state 10 and leaves
    // filter, shake and flags alone; the last one out clears them.
    const bool bAlone = a_iHow == 0 || !pOther || pOther->m_oFightStates.m_uCurrent != uState;
    if (bAlone && g)
    {
        g->m_uFxFlags &= ~WhirlBit(5);
        // The shake was requested for a span of its own, so it is stopped here in case the whirl
        // ends first.
        if (CKSrvCamera* pCamera = WhirlCamera())
            pCamera->m_uFlags &= ~CKSrvCamera::FlagShake;
        g->m_u8Spare2Flags &= ~WhirlBit(1);
        const auto* pManager = dynamic_cast<const CKTorvikGameManager*>(KMecaGameManager());
        const CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
        // A power-up that is still running gets its own filter back instead of the normal one.
        g->WhirlFx(pPlayer && pPlayer->m_fPowerUpTime > 0.0f ? EWhirlFx::FilterPowerUp : EWhirlFx::FilterRestore, iHero,
                   1.0f, m_vPosition, m_vPosition);
        if (a_iHow == 1)
            KSetEventFlag(g->m_u16FollowEventB);
        if (a_bJoint)
        {
            g->WhirlFx(EWhirlFx::ClearInterfaceFlag, iHero, 0.0f, m_vPosition, m_vPosition);
            g->WhirlFx(EWhirlFx::ReleaseB, iHero, 0.0f, m_vPosition, m_vPosition);
            g->WhirlFx(EWhirlFx::ReleaseA, iHero, 0.0f, m_vPosition, m_vPosition);
        }
    }
    // Covers leaving from phase 35 while the partner goes on: ReleaseA is still sent, though the
    // shared cleanup is not.
    if (a_bJoint && GetFightPhase() == 35 && g && !bAlone)
        g->WhirlFx(EWhirlFx::ReleaseA, iHero, 0.0f, m_vPosition, m_vPosition);
    m_u32Fight &= ~WhirlBit(4);
    RefreshPathCell();
}

// Handles one call of the whirl state: enter and leave return 0, each update returns the state's
// own number. Phases 36 and 39 have no branch, so updates there do no more than stop upward
// motion.
int IKHkTrio::RunWhirlState(bool a_bJoint, int a_iPhase)
{
    const std::uint8_t uState = a_bJoint ? 10 : 9;
    CKGrpTrio* g = m_pGroup;
    const int iHero = GetHeroIndex();
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        SetFightPhase(34);
        // Restricting this to the leader makes a joint whirl spend the gauge once, not once per
        // hero.
        if (GetControlMode() == 0 && !IsFollower())
            if (auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager()))
            {
                pManager->RaiseFightFlag(2);
                pManager->SpendGauge(2);
            }
        WhirlStart(a_bJoint);
        return 0;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        WhirlEnd(1, a_bJoint);
        return 0;
    }
    if (!g)
        return uState;
    KWhirl& w = m_oWhirl;
    const float* e = g->m_afFollowTuning;
    const float fNow = Now();
    // The hero may fall during the whirl but not rise.
    if (m_fVerticalSpeed > 0.0f)
        m_fVerticalSpeed = 0.0f;
    // Read once, so a phase set further down takes effect on the next update and two phases do not
    // run in the same one.
    const int iPhase = GetFightPhase();
    const auto Flash = [&](float a_fTime) { g->WhirlFx(EWhirlFx::StartFlash, iHero, a_fTime, w.m_vPoint, w.m_vPoint); };
    // The running test goes through the group, and a new strike starts only after the last has
    // ended; without it a strike would start on every update.
    const auto StrikeBWhenEnded = [&](const KV3d& a_rPoint) {
        if (!g->IsWhirlFxRunning(EWhirlFx::StrikeB))
            g->WhirlFx(EWhirlFx::StrikeB, iHero, WhirlDraw(), a_rPoint, a_rPoint);
    };
    IKHkTrio* pOther = WhirlPartner();
    const bool bFollower = IsFollower();
    if (iPhase == 34)
    {
        if (WhirlSpin())
            SetFightPhase(35);
        return uState;
    }
    if (!a_bJoint)
    {
        if (iPhase == 35)
        {
            WhirlSteer();
            WhirlPoint(false);
            WhirlHits(false);
            if (fNow - w.m_fWhirlClock >= e[1])
            {
                Flash(g->m_afSpare3[0]);
                g->WhirlFx(EWhirlFx::PlaceImpact, iHero, 0.0f, w.m_vPoint, w.m_vPoint);
                SetFightPhase(36);
            }
        }
        return uState;
    }
    if (iPhase == 35)
    {
        // Warns once, e[9] seconds before the end: with e[1] at 8 and e[9] at 2 it flashes at 6
        // seconds. m_u8EarlyFlash stops it repeating.
        if (!w.m_u8EarlyFlash && fNow - w.m_fWhirlClock >= e[1] - e[9])
        {
            Flash(2.0f * g->m_afSpare3[0]);
            w.m_u8EarlyFlash = 1;
        }
        // Tested before anything else can move the pair on, so a whirl whose time is up ends at 36
        // even if the heroes have met.
        if (fNow - w.m_fWhirlClock >= e[1])
        {
            Flash(g->m_afSpare3[0]);
            g->WhirlFx(EWhirlFx::ReleaseA, iHero, 0.0f, w.m_vPoint, w.m_vPoint);
            g->WhirlFx(EWhirlFx::ReleaseB, iHero, 0.0f, w.m_vPoint, w.m_vPoint);
            SetFightPhase(36);
            return uState;
        }
        if (!bFollower)
        {
            WhirlSteer();
            WhirlPoint(false);
            WhirlHits(true);
            // Once met, the player's punch press sends the whirls together.
            if (w.m_u8Met && (m_u32Input & WhirlBit(4)))
                w.m_u8Go = 1;
            // The go flag stays set, but the leader moves on only while the partner is in 35 too,
            // not when it has already timed out.
            if (w.m_u8Go && pOther && pOther->GetFightPhase() == 35)
            {
                if (GetControlMode() == 0)
                    if (auto* pManager = dynamic_cast<CKTorvikGameManager*>(KMecaGameManager()))
                        pManager->UseMove(3);
                SetFightPhase(37);
            }
            return uState;
        }
        if (!w.m_u8Met)
        {
            WhirlSteer();
            WhirlPoint(false);
            WhirlHits(true);
            // The follower does the meeting test for both and sets the flag on each side, as the
            // leader reads its own copy.
            if (pOther && WhirlDistance(w.m_vPoint, pOther->m_oWhirl.m_vPoint) <= e[8])
            {
                w.m_u8Met = 1;
                pOther->m_oWhirl.m_u8Met = 1;
                g->WhirlFx(EWhirlFx::StartLightning, iHero, 2.0f * e[1], w.m_vPoint, w.m_vPoint);
            }
        }
        else if (pOther)
        {
            // After the meeting the follower stops steering at enemies and heads for the leader's
            // whirl at the leader's speed. If the points coincide there is no direction, and the
            // old heading stays.
            const KV3d vTo = {pOther->m_oWhirl.m_vPoint.x - w.m_vPoint.x, 0.0f, pOther->m_oWhirl.m_vPoint.z - w.m_vPoint.z};
            if (vTo.x != 0.0f || vTo.z != 0.0f)
                m_fTargetHeading = GetHeading(vTo);
            m_fTargetSpeed = pOther->m_fSpeed;
            WhirlPoint(false);
            WhirlHits(true);
            const KV3d vA = {w.m_vPoint.x, w.m_vPoint.y + 2.0f, w.m_vPoint.z};
            const KV3d vB = {pOther->m_oWhirl.m_vPoint.x, pOther->m_oWhirl.m_vPoint.y + 2.0f, pOther->m_oWhirl.m_vPoint.z};
            g->WhirlFx(EWhirlFx::StretchA, iHero, 0.0f, vA, vB);
            StrikeBWhenEnded(pOther->m_oWhirl.m_vPoint);
        }
        if (pOther && pOther->m_oWhirl.m_u8Go)
        {
            g->WhirlFx(EWhirlFx::ReleaseA, iHero, 0.0f, w.m_vPoint, w.m_vPoint);
            // Draws the follower's whirl point back in to the follower itself during phase 37.
            w.m_fRadiusTarget = 0.0f;
            SetFightPhase(37);
        }
        return uState;
    }
    if (iPhase == 37)
    {
        if (bFollower)
        {
            // Halves the gap on each update and stops within 0.5: 4 becomes 2, then 1, then 0.5.
            // The height is left alone.
            if (pOther && WhirlFlatDistance(m_vPosition, pOther->m_oWhirl.m_vPoint) > 0.5f)
            {
                m_vPosition.x += (pOther->m_oWhirl.m_vPoint.x - m_vPosition.x) * 0.5f;
                m_vPosition.z += (pOther->m_oWhirl.m_vPoint.z - m_vPosition.z) * 0.5f;
            }
            WhirlPoint(false);
            // The follower waits for the leader to begin the great whirl. Testing for 38 or more
            // also catches a leader that is already at 39.
            if (pOther && pOther->GetFightPhase() >= 38)
            {
                g->WhirlFx(EWhirlFx::ShowAura, iHero, 0.0f, w.m_vPoint, w.m_vPoint);
                g->WhirlFx(EWhirlFx::FxOff, iHero, 0.0f, w.m_vPoint, w.m_vPoint);
                w.m_fWhirlClock = fNow;
                Flash(g->m_afSpare3[0]);
                SetFightPhase(38);
            }
            return uState;
        }
        w.m_fAuraAngle += e[7];
        // WhirlPoint is not called for the leader in this phase, so its point stays fixed and
        // gives the follower a steady target.
        g->WhirlFx(EWhirlFx::UpdateAuraForced, iHero, w.m_fAuraAngle, w.m_vPoint, w.m_vPoint);
        StrikeBWhenEnded(w.m_vPoint);
        // The aura reaching its target size starts the great whirl. Resetting the clock gives
        // phase 38 a full e[1] seconds of its own.
        if (g->m_fAuraScale >= g->m_fAuraTarget)
        {
            w.m_fWhirlClock = fNow;
            w.m_fFlashPause = WhirlDraw();
            w.m_fLastFlash = fNow;
            SetFightPhase(38);
        }
        return uState;
    }
    if (iPhase == 38)
    {
        if (fNow - w.m_fWhirlClock >= e[1])
        {
            g->WhirlFx(EWhirlFx::ReleaseFlash, iHero, 0.0f, w.m_vPoint, w.m_vPoint);
            Flash(g->m_afSpare3[0]);
            g->WhirlFx(EWhirlFx::ReleaseA, iHero, 0.0f, w.m_vPoint, w.m_vPoint);
            SetFightPhase(39);
            return uState;
        }
        // The follower just waits out its own clock; the leader alone moves the great whirl and
        // hits with it.
        if (bFollower)
            return uState;
        WhirlSteer();
        WhirlPoint(true);
        WhirlHits(true);
        // A pause of 0 means none is waiting. A new one of up to about 1.5 seconds is drawn once
        // the running flash has ended.
        if (!g->IsWhirlFxRunning(EWhirlFx::StartFlash) && w.m_fFlashPause == 0.0f)
            w.m_fFlashPause = WhirlDraw() * 1.5f;
        // The pause counts from the start of the last flash, so if that flash outlasted the pause
        // the next one follows at once.
        if (w.m_fFlashPause != 0.0f && fNow - w.m_fLastFlash >= w.m_fFlashPause)
        {
            Flash(WhirlDraw() * 3000.0f + 500.0f);
            w.m_fFlashPause = 0.0f;
            w.m_fLastFlash = fNow;
        }
        StrikeBWhenEnded(w.m_vPoint);
        if (!g->IsWhirlFxRunning(EWhirlFx::StrikeA))
            g->WhirlFx(EWhirlFx::StrikeA, iHero, WhirlDraw(), w.m_vPoint, w.m_vPoint);
    }
    return uState;
}
