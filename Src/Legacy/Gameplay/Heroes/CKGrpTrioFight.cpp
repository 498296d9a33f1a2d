/*
 * Finds the enemies around the trio's leader and decides from them when a fight starts and ends. A
 * walk over the enemy group tree fills two null-ended lists with matching distances: hooks with
 * status bit 0 set, and the rest. The getters share these lists and FlagListsFresh: whichever is
 * called while the bit is clear runs the walk, and later calls reuse its result. DetectFight
 * builds on the same lists and keeps FlagFight as its state from one call to the next.
 */
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"

#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Camera/CKCamera.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"

#include <cmath>

namespace
{
// Squad pools (4, 44) keep enemies that are not in play.
constexpr std::uint32_t TrioSquadPoolWord = KMakeClassWord(4, 44);

// What the visit of the enemy tree writes: the two lists and their
// counters (starting at 1, so that a list is full at NearEnemies).
struct STrioCollect
{
    CKGrpTrio& m_rTrio;
    float m_fX, m_fZ;
    int m_iSeizable = 1;
    int m_iOther = 1;
};

void TrioVisit(STrioCollect& a_rC, IKBaseGroup* a_pGroup, int a_iDepth)
{
    // Groups at exactly KMaxGroupDepth are still visited; the bound keeps a deeper or looping tree
    // from exhausting the stack.
    if (!a_pGroup || a_iDepth > KMaxGroupDepth)
        return;
    // Subgroups go first, so their hooks fill the lists before this group's own. A pool squad is
    // skipped together with its whole subtree.
    for (IKBaseGroup* pChild = a_pGroup->m_pFirstChild; pChild; pChild = pChild->m_pNextGroup)
        if (!pChild->IsKindOf(TrioSquadPoolWord))
            TrioVisit(a_rC, pChild, a_iDepth + 1);
    CKGrpTrio& t = a_rC.m_rTrio;
    const float fRadiusSq = t.m_fFightRadius * t.m_fFightRadius;
    const float fInnerSq = t.m_fFightInnerRadius * t.m_fFightInnerRadius;
    for (IKHook* pHook = a_pGroup->GetFirstHook(); pHook; pHook = pHook->m_pNextHook)
    {
        std::uint32_t uStatus = 0;
        // The hook fills in its status itself; an answer other than 0 drops it.
        if (pHook->OnMessage(0x4C01, &uStatus) != 0)
            continue;
        const bool bSeizable = (uStatus & 1u) != 0;
        // Bits 1, 5 and 10 rule out a seizable hook, but only bit 1 rules out the others: status
        // 0x21 is dropped, while 0x20 is kept in the other list.
        if (bSeizable ? (uStatus & ((1u << 1) | (1u << 5) | (1u << 10))) != 0 : (uStatus & (1u << 1)) != 0)
            continue;
        if (!pHook->m_pNode)
            continue;
        const GfxVector3 v = pHook->m_pNode->GetPosition();
        const float dx = v.x - a_rC.m_fX, dz = v.z - a_rC.m_fZ;
        const float d2 = dx * dx + dz * dz;
        // Height is ignored, and an enemy exactly on the radius is out. The negated test also
        // rejects a distance that is not a number.
        if (!(d2 < fRadiusSq))
            continue;
        int& rCount = bSeizable ? a_rC.m_iSeizable : a_rC.m_iOther;
        // At most NearEnemies - 1 hooks enter a list, which leaves index NearEnemies - 1 for the
        // closing null. The return ends this group only; the calls above it go on.
        if (rCount >= CKGrpTrio::NearEnemies)
            return;
        if (d2 < fInnerSq)
            t.m_uGroupFlags |= CKGrpTrio::FlagEnemyClose;
        (bSeizable ? t.m_apNearSeizable : t.m_apNearOther)[rCount - 1] = pHook;
        (bSeizable ? t.m_afNearSeizableDist : t.m_afNearOtherDist)[rCount - 1] = std::sqrt(d2);
        ++rCount;
    }
}
} // namespace

void CKGrpTrio::CollectEnemiesNearby()
{
    // The walk only sets this bit, so it must be cleared first or a close enemy would be
    // remembered after leaving.
    m_uGroupFlags &= ~FlagEnemyClose;
    int iSeizable = 0, iOther = 0;
    if (m_pEnemyGroupRoot)
    {
        const KV3d& vLeader = GetLeaderPosition();
        STrioCollect oCollect{*this, vLeader.x, vLeader.z};
        TrioVisit(oCollect, m_pEnemyGroupRoot, 0);
        // The counters run one ahead: three stored hooks leave 4, so the count is 3 and the null
        // goes to index 3.
        iSeizable = oCollect.m_iSeizable - 1;
        iOther = oCollect.m_iOther - 1;
    }
    m_apNearSeizable[iSeizable] = nullptr;
    m_apNearOther[iOther] = nullptr;
    m_u8NearCountA = std::uint8_t(iSeizable);
    m_u8NearCountB = std::uint8_t(iOther);
    m_uGroupFlags |= FlagListsFresh;
}

IKHook* const* CKGrpTrio::GetNearSeizable()
{
    if (!(m_uGroupFlags & FlagListsFresh))
        CollectEnemiesNearby();
    return m_apNearSeizable;
}

const float* CKGrpTrio::GetNearSeizableDist()
{
    if (!(m_uGroupFlags & FlagListsFresh))
        CollectEnemiesNearby();
    return m_afNearSeizableDist;
}

IKHook* const* CKGrpTrio::GetNearOther()
{
    if (!(m_uGroupFlags & FlagListsFresh))
        CollectEnemiesNearby();
    return m_apNearOther;
}

const float* CKGrpTrio::GetNearOtherDist()
{
    if (!(m_uGroupFlags & FlagListsFresh))
        CollectEnemiesNearby();
    return m_afNearOtherDist;
}

std::uint8_t CKGrpTrio::HasNearSeizable()
{
    if (!(m_uGroupFlags & FlagListsFresh))
        CollectEnemiesNearby();
    return m_u8NearCountA;
}

std::uint8_t CKGrpTrio::HasNearOther()
{
    if (!(m_uGroupFlags & FlagListsFresh))
        CollectEnemiesNearby();
    return m_u8NearCountB;
}

bool CKGrpTrio::HasEnemyNearby()
{
    // The call on the left refreshes both lists, so the second count can be read directly;
    // swapping the operands would read a stale one.
    return HasNearSeizable() != 0 || m_u8NearCountB != 0;
}

bool CKGrpTrio::IsEnemyClose()
{
    if (!(m_uGroupFlags & FlagListsFresh))
        CollectEnemiesNearby();
    return (m_uGroupFlags & FlagEnemyClose) != 0;
}

// The first enemy in trigger distance whose node bears the current frame's stamp starts the fight
// or prolongs it. Without one, the fight ends after m_fFightEndDelay.
void CKGrpTrio::DetectFight(float a_fNow)
{
    CKSrvCamera* pCamera = KGetCameraService();
    if (HasEnemyNearby())
    {
        const std::uint16_t uFrame = KSceneFrameCounter();
        for (int iList = 0; iList < 2; ++iList)
        {
            IKHook* const* ppList = iList == 0 ? m_apNearSeizable : m_apNearOther;
            const float* pDist = iList == 0 ? m_afNearSeizableDist : m_afNearOtherDist;
            const int iCount = iList == 0 ? m_u8NearCountA : m_u8NearCountB;
            for (int i = 0; i < iCount; ++i)
            {
                IKHook* pEnemy = ppList[i];
                if (!pEnemy || !pEnemy->m_pNode || pEnemy->m_pNode->m_uStamp != uFrame
                    || !(pDist[i] < m_fFightTriggerDistance))
                    continue;
                // This holds the last time an enemy qualified, not the end itself: seen last at 10
                // with a delay of 3, the fight ends at the first call past 13.
                m_fFightEndTime = a_fNow;
                if (m_uGroupFlags & FlagFight)
                    return;
                // 15: the enemy names no fight; a number past the table
                // raises nothing either.
                std::uint32_t uFight = 15;
                pEnemy->OnMessage(0x4C1A, &uFight);
                if (uFight >= 15)
                    return;
                KSetEventFlag(m_au16FightEvents[uFight]);
                if (pCamera)
                    pCamera->SetPresetRequest(2);
                if (IKHkTrio* pDog = GetHero(2); pDog && !pDog->m_bKeepPlacement)
                    pDog->m_uTrackFlags |= 1u << 10;
                m_uGroupFlags |= FlagFight;
                return;
            }
        }
    }
    // Reached only when no enemy qualified in this call, as the loop returns on the first that
    // does.
    if ((m_uGroupFlags & FlagFight) && a_fNow - m_fFightEndTime > m_fFightEndDelay)
    {
        m_uGroupFlags &= ~FlagFight;
        KSetEventFlag(m_u16FightEndEvent);
        // The fight framing ends: the current camera lets go of the eye
        // motion it gathered (the service holds that back while the client
        // bits are set).
        if (pCamera)
        {
            pCamera->m_uFlags &= ~CKSrvCamera::FlagsClient;
            if (pCamera->m_pActiveCamera)
                pCamera->m_pActiveCamera->ResetEyeMotion();
        }
    }
}
