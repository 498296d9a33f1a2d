/*
 * Tracks the checkpoint zone the leader stands in and writes what a restart needs into the current
 * player's record. The life forwards Start and Update to the group. Update finds a zone, records
 * its position and number, then calls StoreRestartState, which measures restart beacons from that
 * position. Beacon messages arrive separately through OnMessage, which answers data requests
 * itself and passes restore messages on to the hooks. Hooks and boats may destroy the group while
 * they answer, so those paths check that it is still alive.
 */
#include "Legacy/Gameplay/Heroes/CKGrpTorvikCheckpoint.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KBeaconBlockMessages.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Water/CKHkBoat.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cmath>
#include <cstring>

namespace
{
const CKTClassRegistration<CKGrpTorvikCheckpoint> s_oCheckpointGroupRegistration(4, CKGrpTorvikCheckpoint::ClassId);
const CKTClassRegistration<CKGrpTorvikCheckpointLife> s_oCheckpointGroupLifeRegistration(
    5, CKGrpTorvikCheckpointLife::ClassId);

constexpr float CheckpointPi = 3.14159265358979f;

bool CheckpointKindSaved(int a_iKind)
{
    return a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions;
}

CKTorvikGameManager* CheckpointManager()
{
    return dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
}

// The boats' group: the first child of the level's root group of that
// class (the game manager keeps no link to it).
IKBaseGroup* CheckpointBoatGroup(CKTorvikGameManager* a_pManager)
{
    auto* pRoot = dynamic_cast<IKBaseGroup*>(a_pManager->GetLevelObject(0));
    // The step count bounds the walk, so a sibling list that loops back on itself still ends.
    std::uint32_t uSteps = 0;
    for (IKBaseGroup* p = pRoot ? pRoot->m_pFirstChild : nullptr; p && uSteps < KMaxFrameworkList;
         p = p->m_pNextGroup, ++uSteps)
        if (p->IsKindOf(CKGrpBoat::GroupWord))
            return p;
    return nullptr;
}

// The group's beacon kinds: whether a set belongs to kind 21, 22 or 23.
bool IsCheckpointSet(const CSBeaconSet* a_pSet)
{
    CKSrvBeacon* pBeacons = KGetBeaconService();
    if (!a_pSet || !pBeacons)
        return false;
    for (std::uint8_t uKind : {CKHkTorvikCheckpoint::StoneBeaconKind, CKGrpTorvikCheckpoint::ZoneBeaconKind,
                               CKGrpTorvikCheckpoint::RestartBeaconKind})
    {
        // A kind without a slot yields NoKind, which must be ruled out first, or a set carrying
        // that same value would pass as a match.
        const std::uint8_t uSlot = pBeacons->GetKindSlot(uKind);
        if (uSlot != CKSrvBeacon::NoKind && uSlot == a_pSet->m_uKindSlot)
            return true;
    }
    return false;
}
} // namespace

bool KReadCheckpointBeacon(const CSBeaconSet* a_pSet, std::uint32_t a_uIndex, KV3d& a_rPosition,
                           std::uint8_t& a_rByte6, std::uint8_t& a_rByte7)
{
    // The size test guards the copy below, which reads a whole CSBeacon from the record. The
    // records may be longer than that, so the stride is the set's own byte count and not the
    // structure's size.
    if (!a_pSet || !a_pSet->m_pData || a_uIndex >= a_pSet->m_uCount || a_pSet->m_uBytesPerBeacon < sizeof(CSBeacon))
        return false;
    const std::uint8_t* pRecord = a_pSet->m_pData + std::size_t(a_uIndex) * a_pSet->m_uBytesPerBeacon;
    CSBeacon oBeacon;
    std::memcpy(&oBeacon, pRecord, sizeof(oBeacon));
    a_rPosition = {oBeacon.m_aiPosition[0] * CSBeacon::PositionUnit, oBeacon.m_aiPosition[1] * CSBeacon::PositionUnit,
                   oBeacon.m_aiPosition[2] * CSBeacon::PositionUnit};
    a_rByte6 = pRecord[6];
    a_rByte7 = pRecord[7];
    return true;
}

bool CKGrpTorvikCheckpoint::Within(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius)
{
    const float x = a_rA.x - a_rB.x, y = a_rA.y - a_rB.y, z = a_rA.z - a_rB.z;
    // The comparisons are negated so that a NaN coordinate is refused as well. The box alone is
    // not enough: with radius 5, offsets (4, 0, 4) pass it but fail below, as 32 > 25, while (3,
    // 0, 4) gives exactly 25 and counts as inside.
    if (!(std::fabs(x) <= a_fRadius) || !(std::fabs(z) <= a_fRadius) || !(std::fabs(y) <= a_fRadius))
        return false;
    return x * x + y * y + z * z <= a_fRadius * a_fRadius;
}

int CKGrpTorvikCheckpoint::OnMessage(int a_iMessage, void* a_pParameter)
{
    switch (a_iMessage & 0xFFFF)
    {
    case CKSrvBeacon::MessageWriteData:
    case CKSrvBeacon::MessageReadData:
    {
        const auto* pMessage = static_cast<const CSBeaconDataMessage*>(a_pParameter);
        // Sets of other kinds answer 1, as unhandled messages do. Only the three checkpoint kinds
        // are answered here and return 0.
        if (!pMessage || !IsCheckpointSet(pMessage->m_pSet))
            return 1;
        KAnswerBeaconBlockMessage(a_iMessage & 0xFFFF, a_pParameter);
        return 0;
    }
    case CKSrvBeacon::MessageRestored:
    // The message goes to each hook in turn, and returning true keeps the walk going. After a
    // false result no member may be touched, as the group no longer exists.
    case CKSrvBeacon::MessageFirstLoad:
        // A stone's answer may take stones out of the group, destroy them
        // or the group.
        if (!WalkHooks([&](IKHook& a_rHook) {
                a_rHook.OnMessage(a_iMessage, a_pParameter);
                return true;
            }))
            return 0; // the group went
        return 0;
    default: return 1;
    }
}

int CKGrpTorvikCheckpoint::DeclareSave(int a_iKind)
{
    IKGroup<IKHook>::DeclareSave(a_iKind);
    if (CheckpointKindSaved(a_iKind))
        KRegisterForSave(this);
    return 1;
}

int CKGrpTorvikCheckpoint::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!IKGroup<IKHook>::Load(a_pFile, a_iKind))
        return 0;
    // The radius follows the group's own data in the record, so the base must have read its part
    // first. A short read fails the load.
    return KReadValue(a_pFile, m_fZoneRadius) ? 1 : 0;
}

void CKGrpTorvikCheckpoint::Start()
{
    // These values also mean that no checkpoint has been passed. Squared distances from them
    // overflow to infinity, which is never below the starting best in StoreRestartState, so no
    // restart beacon would be chosen.
    m_vLastPosition = {KFloatMax, KFloatMax, KFloatMax};
}

void CKGrpTorvikCheckpoint::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
    CKSrvBeacon* pBeacons = KGetBeaconService();
    if (!pTrio || !pBeacons)
        return;
    const KV3d vLeader = pTrio->GetLeaderPosition();
    for (CSBeaconSet* pSet = pBeacons->FindBeacons(ZoneBeaconKind, 0, nullptr, nullptr); pSet; pSet = pSet->m_pNext)
        for (std::uint32_t i = 0; i < pSet->m_uCount; ++i)
        {
            KV3d vBeacon;
            std::uint8_t u6 = 0, u7 = 0;
            if (!KReadCheckpointBeacon(pSet, i, vBeacon, u6, u7) || !Within(vBeacon, vLeader, m_fZoneRadius))
                continue;
            // The first zone within reach ends the search, taken or not.
            if (!pTrio->IsLeaderPlayable())
                return;
            // This must be set before StoreRestartState runs, since the nearest restart beacons
            // are searched from it.
            m_vLastPosition = vBeacon;
            CKTorvikGameManager* pManager = CheckpointManager();
            CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
            // The event is raised only when the number changes, so standing in a zone does not
            // repeat it. The restart state below is still stored again on every update spent
            // there, which keeps hero modes and boats current.
            if (pPlayer && pPlayer->m_u8CheckpointNumber != u6)
            {
                pPlayer->m_u8CheckpointNumber = u6;
                pManager->RaiseCheckpointEvent(u6);
            }
            (void)StoreRestartState(); // the update ends here either way
            return;
        }
}

bool CKGrpTorvikCheckpoint::StoreRestartState()
{
    CKTorvikGameManager* pManager = CheckpointManager();
    CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    if (!pPlayer)
        return true;
    pPlayer->m_u8CheckpointLevel = std::uint8_t(pManager->GetLevelNumber());
    if (IKBaseGroup* pBoats = CheckpointBoatGroup(pManager))
    {
        // The guard is taken before the message because the boats' answer can destroy this group.
        // The manager and player are then looked up again instead of reusing pointers from before
        // the call. The level number is already written by then and stays so even when false is
        // returned.
        const oCLifeGuard oGroup(m_oLife);
        pBoats->OnMessage(0x490F, nullptr);
        if (!oGroup.IsAlive())
            return false;
        pManager = CheckpointManager();
        pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
        if (!pPlayer)
            return true;
    }
    if (auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup()))
        for (int i = 0; i < CKTorvikPlayer::HeroCount; ++i)
        {
            // Each hero owns six bits: the mode in the low four, the follower flag in bit 4, and
            // bit 5 left at zero. Hero 1 in mode 3 as a follower gives 0x13, shifted by 6 to
            // 0x4C0. The mask clears only that hero's bits, so the others keep theirs.
            const unsigned uShift = 6u * unsigned(i);
            const std::uint32_t uField = (std::uint32_t(pTrio->GetHeroMode(i)) & 0xFu)
                                         | (pTrio->IsHeroFollower(i) ? 1u : 0u) << 4;
            pPlayer->m_uHeroStates = (pPlayer->m_uHeroStates & ~(0x3Fu << uShift)) | uField << uShift;
            pPlayer->m_au8KeepPlacement[i] = pTrio->GetHeroKeepPlacement(i) ? 1 : 0;
        }
    CKSrvBeacon* pBeacons = KGetBeaconService();
    if (!pBeacons)
        return true;
    // One best distance is kept per slot, so a single pass over all sets serves the four slots
    // together.
    float afBest[RestartSlots] = {KFloatMax, KFloatMax, KFloatMax, KFloatMax};
    bool abFound[RestartSlots] = {};
    KV3d avPosition[RestartSlots] = {};
    float afHeading[RestartSlots] = {};
    for (CSBeaconSet* pSet = pBeacons->FindBeacons(RestartBeaconKind, 0, nullptr, nullptr); pSet; pSet = pSet->m_pNext)
        for (std::uint32_t i = 0; i < pSet->m_uCount; ++i)
        {
            KV3d vBeacon;
            std::uint8_t u6 = 0, u7 = 0;
            if (!KReadCheckpointBeacon(pSet, i, vBeacon, u6, u7))
                continue;
            const int iSlot = u7 & 3;
            const float x = vBeacon.x - m_vLastPosition.x, y = vBeacon.y - m_vLastPosition.y,
                        z = vBeacon.z - m_vLastPosition.z;
            const float fDistance2 = x * x + y * y + z * z;
            // The strict comparison keeps the first of two equally distant beacons.
            if (fDistance2 < afBest[iSlot])
            {
                afBest[iSlot] = fDistance2;
                abFound[iSlot] = true;
                avPosition[iSlot] = vBeacon;
                // The byte is read as signed, giving headings from -pi up to just below pi: 64
                // becomes pi/2 and 192, read as -64, becomes -pi/2.
                afHeading[iSlot] = float(std::int8_t(u6)) * CheckpointPi / 128.0f;
            }
        }
    for (int iSlot = 0; iSlot < RestartSlots; ++iSlot)
    {
        if (!abFound[iSlot])
            continue;
        pPlayer->m_av3RestartPos[iSlot] = avPosition[iSlot];
        // The heading array is indexed by hero, so the slot has to be checked against the hero
        // count before writing.
        if (iSlot < CKTorvikPlayer::HeroCount)
            pPlayer->m_afRestartHeading[iSlot] = afHeading[iSlot];
    }
    return true;
}

// --- the life ------------------------------------------------------------------

CKGrpTorvikCheckpoint* CKGrpTorvikCheckpointLife::GetCheckpoints() const
{
    // The cast gives null when no group is attached or it is of another class, and Start and
    // Update then do nothing.
    return dynamic_cast<CKGrpTorvikCheckpoint*>(m_pGroup);
}

int CKGrpTorvikCheckpointLife::DeclareSave(int a_iKind)
{
    if (!CheckpointKindSaved(a_iKind))
        return 1;
    // The life registers itself before its group declares, and for the excluded kinds it returns
    // earlier, so the group is not reached through it at all.
    KRegisterForSave(this);
    if (m_pGroup)
        m_pGroup->DeclareSave(a_iKind);
    return 1;
}

void CKGrpTorvikCheckpointLife::Start()
{
    if (CKGrpTorvikCheckpoint* p = GetCheckpoints())
        p->Start();
}

void CKGrpTorvikCheckpointLife::Update(IKTime* a_pTime)
{
    if (CKGrpTorvikCheckpoint* p = GetCheckpoints())
        p->Update(a_pTime);
}
