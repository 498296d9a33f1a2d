/*
 * Runs a squad of flying enemies on top of the base squad's update: members are first spaced
 * apart, then a countdown decides whether one of them is sent at a target. Spacing only adds to
 * each member's push vector, and sending only writes a target, flag bits and perhaps a trail
 * effect into the chosen member. The three ways of sending share one selection step and one
 * dispatch step, and report by their result whether a member went. Loading fills the targets,
 * period and trails these steps read, while the placing and release hooks restart the trail
 * rotation and switch the effects off.
 */
#include "Legacy/Gameplay/Enemies/CKGrpSquadJetPack.h"

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKHkJetPackRoman.h"
#include "Legacy/Gameplay/Enemies/CKJetPackRomanCpnt.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Scene/Effects/INodeFx.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKGrpSquadJetPack> s_oSquadJetPack(4, 64);

// Bits 6 and 7 are also in BusyFlags, so a member sent with either is passed over by ChooseMember
// until that bit is cleared. Bits 11 to 13 do not make a member busy.
constexpr std::uint32_t JetSendHearth = 1u << 6;
constexpr std::uint32_t JetSendAttack = 1u << 7;
constexpr std::uint32_t JetSendAim = 1u << 11;
constexpr std::uint32_t JetSendFastTurn = 1u << 12;
constexpr std::uint32_t JetSendShoot = 1u << 13;

float JetSquadDistance(const KV3d& a_rA, const KV3d& a_rB)
{
    const float x = a_rA.x - a_rB.x, y = a_rA.y - a_rB.y, z = a_rA.z - a_rB.z;
    return std::sqrt(x * x + y * y + z * z);
}

// Where a member flies: its node, or its own position while it has none.
KV3d JetMemberPosition(const CKHkJetPackRoman* a_pMember)
{
    return a_pMember->m_pNode ? KMecaNodePosition(a_pMember->m_pNode) : a_pMember->m_v3Position;
}
} // namespace

void CKGrpSquadJetPack::Clear()
{
    CKGrpSquadEnemy::Clear();
    m_apJetTargets.clear();
}

int CKGrpSquadJetPack::Load(IKFile* a_pFile, int a_iKind)
{
    if (!CKGrpSquadEnemy::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveLevel)
    {
        std::uint16_t uCount = 0;
        // The size check comes before the reserve and the reads, so a bad count cannot cause a
        // large allocation. After the targets come 4 bytes of period, 2 single bytes and three
        // 4-byte references: a count of 5 needs 20 + 18 = 38 bytes.
        if (!KRecordHolds(a_pFile, 2) || !KReadValue(a_pFile, uCount) ||
            !KRecordHolds(a_pFile, std::int64_t(uCount) * 4 + 4 + 2 + 3 * 4))
            return 0;
        std::vector<IKHook*> vTargets;
        vTargets.reserve(uCount ? uCount : 1u);
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            IKHook* p = nullptr;
            if (!KReadKindRef(a_pFile, p, IKHook::ClassWord))
                return 0;
            vTargets.push_back(p);
        }
        float fPeriod = 0.0f;
        std::uint8_t uFlags = 0, uByte = 0;
        std::array<INodeFx*, 3> apTrails{};
        if (!KReadValue(a_pFile, fPeriod) || !KReadValue(a_pFile, uFlags) || !KReadValue(a_pFile, uByte))
            return 0;
        for (INodeFx*& rp : apTrails)
            if (!KReadKindRef(a_pFile, rp, INodeFx::ClassWord))
                return 0;
        // Everything was read into locals first, so a failed read above leaves this class's own
        // fields as they were, although the base squad has already loaded its part.
        m_apJetTargets.swap(vTargets);
        m_fSendPeriod = fPeriod;
        m_u8JetFlags = uFlags;
        m_u8JetByte = uByte;
        m_apTrailFx = apTrails;
    }
    // Starting from a full period keeps the squad from sending a member on its first frame when
    // the period is positive.
    m_fSendTimer = m_fSendPeriod;
    return 1;
}

void CKGrpSquadJetPack::Update(IKTime* a_pTime)
{
    // An update that let the squad go leaves nothing to space or send.
    const oCLifeGuard oSquad(m_oLife);
    CKGrpSquadEnemy::Update(a_pTime);
    if (!oSquad.IsAlive())
        return;
    Space();
    Send(KMecaFrameTime(a_pTime));
}

float CKGrpSquadJetPack::PushWeight(float a_fDistance)
{
    if (a_fDistance <= PushNear)
        return 1.0f;
    if (a_fDistance >= PushFar)
        return 0.0f;
    // 3.5 is PushFar - PushNear and must change with them, or the weight jumps at the ends of the
    // ramp. A distance of 2.25 gives (3.5 - 1.75) / 3.5 = 0.5.
    return (3.5f - (a_fDistance - PushNear)) / 3.5f;
}

void CKGrpSquadJetPack::Space()
{
    std::uint32_t uOuter = 0;
    // The counter bounds the walk should the hook list ever loop.
    for (IKHook* pA = m_pFirstHook; pA && uOuter < 0x10000u; pA = pA->m_pNextHook, ++uOuter)
    {
        auto* pFirst = dynamic_cast<CKHkJetPackRoman*>(pA);
        if (!pFirst)
            continue;
        const auto* pCpntA = pFirst->GetJetCpnt();
        const float s1 = pCpntA ? pCpntA->RepulsionStrength() : 0.0f;
        std::uint32_t uInner = 0;
        // Starting after pA visits each pair once; both sides are pushed in the same pass.
        for (IKHook* pB = pA->m_pNextHook; pB && uInner < 0x10000u; pB = pB->m_pNextHook, ++uInner)
        {
            auto* pSecond = dynamic_cast<CKHkJetPackRoman*>(pB);
            if (!pSecond)
                continue;
            const auto* pCpntB = pSecond->GetJetCpnt();
            const float s2 = pCpntB ? pCpntB->RepulsionStrength() : 0.0f;
            const KV3d vA = JetMemberPosition(pFirst);
            const KV3d vB = JetMemberPosition(pSecond);
            KV3d d{vA.x - vB.x, vA.y - vB.y, vA.z - vB.z};
            const float f = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // Members at exactly the same point keep a zero direction, which avoids a division by
            // zero; they get no push from each other despite the full weight.
            if (f > 0.0f)
                d = {d.x / f, d.y / f, d.z / f};
            const float g = PushWeight(f);
            // Each side takes half the weight times its own strength, so the pushes differ when
            // strengths do. At distance 2.25, strengths 4 and 2 give 1.0 and 0.5, in opposite
            // directions.
            const float k1 = g * s1 * 0.5f;
            const float k2 = g * s2 * 0.5f;
            KV3d& r1 = pFirst->m_v3Push;
            KV3d& r2 = pSecond->m_v3Push;
            r1 = {r1.x + d.x * k1, r1.y + d.y * k1, r1.z + d.z * k1};
            r2 = {r2.x - d.x * k2, r2.y - d.y * k2, r2.z - d.z * k2};
        }
    }
}

void CKGrpSquadJetPack::Send(float a_fDelta)
{
    // With no hooks the clock stands still, so an empty squad does not use up its period.
    if (!m_pFirstHook)
        return;
    if (m_fSendTimer > 0.0f)
    {
        // The frame that brings the timer to zero or below still returns; the sending happens on
        // the next one. With a period of 1.0 and frames of 0.25, four frames count down and the
        // fifth sends.
        m_fSendTimer -= a_fDelta;
        return;
    }
    // Reloaded before the attempts, so a try that finds no target or no member also waits a whole
    // period.
    m_fSendTimer = m_fSendPeriod;
    // Short-circuiting stops at the first success, so at most one member leaves per period.
    const bool bSent = (m_u8JetFlags & JetLevelFirst) ? (SendAtLevelTarget() || SendAtHeldObject())
                                                       : (SendAtHeldObject() || SendAtLevelTarget());
    if (!bSent && (m_u8JetFlags & JetHeroLast))
        SendAtHero();
}

CKHkJetPackRoman* CKGrpSquadJetPack::ChooseMember(const KV3d& a_rTarget) const
{
    CKHkJetPackRoman* pChosen = nullptr;
    float fBest = 0.0f;
    bool bFirst = true;
    std::uint32_t uCount = 0;
    for (IKHook* p = m_pFirstHook; p && uCount < 0x10000u; p = p->m_pNextHook, ++uCount)
    {
        auto* pMember = dynamic_cast<CKHkJetPackRoman*>(p);
        if (!pMember)
            continue;
        const float f = JetSquadDistance(a_rTarget, JetMemberPosition(pMember));
        if (bFirst)
        {
            fBest = f;
            bFirst = false;
        }
        if (!(pMember->m_uEnemyFlags & BusyFlags) && f <= fBest)
        {
            pChosen = pMember;
            fBest = f;
        }
    }
    return pChosen;
}

void CKGrpSquadJetPack::Dispatch(CKHkJetPackRoman* a_pMember, IKHook* a_pTarget, std::uint32_t a_uFlags)
{
    a_pMember->m_pJetTarget = a_pTarget;
    a_pMember->m_uEnemyFlags |= a_uFlags;
    // A member that already has a trail keeps it and does not advance the rotation.
    if (!a_pMember->m_pSquadFx)
    {
        a_pMember->m_pSquadFx = m_apTrailFx[m_u8NextTrail % 3];
        m_u8NextTrail = std::uint8_t((m_u8NextTrail + 1) % 3);
    }
}

bool CKGrpSquadJetPack::SendAtLevelTarget()
{
    IKHook* pTarget = nullptr;
    // The first ready target in load order wins, whatever its distance; if no member can take it,
    // later targets are not tried.
    for (IKHook* p : m_apJetTargets)
        if (p && (p->m_u32Flags & TargetReady))
        {
            pTarget = p;
            break;
        }
    if (!pTarget)
        return false;
    CKHkJetPackRoman* pMember = ChooseMember(KMecaNodePosition(pTarget->m_pNode));
    if (!pMember)
        return false;
    Dispatch(pMember, pTarget, JetSendHearth);
    return true;
}

bool CKGrpSquadJetPack::SendAtHeldObject()
{
    // Only a lit torch (flame level bits 2-4) draws a member.
    CKHkTorch* pTorch = CKHkTorch::HeldByHeroes();
    if (!pTorch || !(pTorch->m_u8Flags & CKHkTorch::LevelMask))
        return false;
    CKHkJetPackRoman* pMember = ChooseMember(KMecaNodePosition(pTorch->m_pNode));
    if (!pMember)
        return false;
    const std::uint32_t uShoot = (m_u8JetFlags & JetHeroLast) ? JetSendShoot : 0u;
    // Dispatch only adds bits, so a shoot bit left from an earlier sending must be removed here
    // for uShoot to decide.
    pMember->m_uEnemyFlags &= ~JetSendShoot;
    Dispatch(pMember, pTorch, JetSendAttack | JetSendAim | JetSendFastTurn | uShoot);
    return true;
}

bool CKGrpSquadJetPack::SendAtHero()
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    IKHook* pHero = pHeroes ? pHeroes->GetLeader() : nullptr;
    if (!pHero)
        return false;
    CKHkJetPackRoman* pMember = ChooseMember(pHeroes->GetLeaderPosition());
    if (!pMember)
        return false;
    Dispatch(pMember, pHero, JetSendAttack | JetSendAim | JetSendFastTurn | JetSendShoot);
    return true;
}

void CKGrpSquadJetPack::OnMemberPlaced(IKHook* a_pHook)
{
    CKGrpSquadEnemy::OnMemberPlaced(a_pHook);
    m_u8NextTrail = 0;
    auto* pMember = dynamic_cast<CKHkJetPackRoman*>(a_pHook);
    const CKJetPackRomanCpnt* pCpnt = pMember ? pMember->GetJetCpnt() : nullptr;
    if (!pCpnt)
        return;
    const KV3d vNode = JetMemberPosition(pMember);
    const float fTop = m_oZone.m_v3Max.y;
    const float fBottom = m_oZone.m_v3Min.y;
    // The fraction is halved, so values from 0 to 1 cover the upper half of the box: with top 10,
    // bottom 2 and fraction 0.5 the height is 10 - 8 * 0.5 * 0.5 = 8.
    pMember->m_v3Position = {vNode.x, fTop - (fTop - fBottom) * pCpnt->AltitudeFraction() * 0.5f, vNode.z};
    // Matching the previous position keeps the placement from looking like movement, and the node
    // is synced only once both are set.
    pMember->m_v3PrevPosition = pMember->m_v3Position;
    pMember->SyncNode();
}

void CKGrpSquadJetPack::OnMemberReleased(IKHook* a_pHook)
{
    CKGrpSquadEnemy::OnMemberReleased(a_pHook);
    for (INodeFx* p : m_apTrailFx)
        KMecaSwitchFx(p, false);
}
