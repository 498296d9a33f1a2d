#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Bonuses/CKBonusCpnt.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KBeaconBlockMessages.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/KServiceRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <typeinfo>
#include <unordered_set>

namespace
{
const CKTClassRegistration<CKGrpBonus> s_oBonusGroupRegistration(IKBaseGroup::Category, CKGrpBonus::ClassId);
const CKTClassRegistration<CKGrpBonusLife> s_oBonusLifeRegistration(IKGroupLife::Category, CKGrpBonusLife::ClassId);
const CKTClassRegistration<CKGrpBonusPool> s_oBonusPoolRegistration(IKBaseGroup::Category, CKGrpBonusPool::ClassId);

bool BonusKindIsSaved(int a_iKind)
{
    return a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions;
}

float BonusDistance2(const KV3d& a_rA, const KV3d& a_rB)
{
    const float x = a_rA.x - a_rB.x, y = a_rA.y - a_rB.y, z = a_rA.z - a_rB.z;
    return x * x + y * y + z * z;
}

// The world position of a bonus's node (the basic bonus's own answer when
// it is one).
KV3d BonusWorldPosition(IKHkBonus* a_pBonus)
{
    if (auto* pBasic = KCastRef<CKHkBasicBonus>(a_pBonus))
        return pBasic->GetWorldPosition();
    GfxVector3 vPosition, vAxis;
    a_pBonus->GetPositionAndSize(&vPosition, &vAxis);
    return {vPosition.x, vPosition.y, vPosition.z};
}

} // namespace

// --- the pool ---------------------------------------------------------------

int CKGrpBonusPool::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    if (a_iKind != KSaveLevel)
        return m_pCpnt ? m_pCpnt->Load(a_pFile, a_iKind) : 1;
    if (!IKGroup<IKHkBonus>::Load(a_pFile, a_iKind) || !KRecordHolds(a_pFile, RecordSize))
        return 0;
    std::uint32_t auValues[3];
    if (a_pFile->ReadValues(auValues, 4, 3) != 12)
        return 0;
    m_u32BonusKind = auValues[0];
    m_u32BeaconKind = auValues[1];
    m_u32MaxPlaced = auValues[2];
    return KReadKindRef(a_pFile, m_pMoving, IKHkBonus::ClassWord) && KReadKindRef(a_pFile, m_pPlaced, IKHkBonus::ClassWord)
                   && KReadKindRef(a_pFile, m_pFree, IKHkBonus::ClassWord)
                   && KReadKindRef(a_pFile, m_pCpnt, IKBonusCpnt::ClassWord)
                   && KReadKindRef(a_pFile, m_pSparkleFx, CParticlesNodeFx::ClassWord)
                   && KReadKindRef(a_pFile, m_pPickFx, CParticlesNodeFx::ClassWord)
                   && KReadKindRef(a_pFile, m_pAltCpnt, IKBonusCpnt::ClassWord)
               ? 1
               : 0;
}

int CKGrpBonusPool::Prepare(int a_iKind)
{
    if (!IKGroup<IKHkBonus>::Prepare(a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // The three lists share the bonuses' one link: each may hold only
    // bonuses of the group, each at most once over all three, or moving a
    // bonus would cut or loop another list.
    std::unordered_set<const IKHook*> oHooks, oListed;
    for (const IKHook* p = m_pFirstHook; p; p = p->m_pNextHook)
    {
        // The lists are chained through the bonuses' own link: a hook of
        // another kind has none.
        if (!p->IsKindOf(IKHkBonus::ClassWord))
            return KFrameworkReport(this, "a bonus pool holds a hook that is not a bonus"), 0;
        oHooks.insert(p);
    }
    for (const IKHkBonus* pFirst : {m_pMoving, m_pPlaced, m_pFree})
        for (const IKHkBonus* p = pFirst; p; p = p->m_pNextPooled)
            if (!oHooks.count(p) || !oListed.insert(p).second)
                return KFrameworkReport(this, "a bonus list holds a bonus of another group or twice"), 0;
    return 1;
}

int CKGrpBonusPool::DeclareSave(int a_iKind)
{
    IKGroup<IKHkBonus>::DeclareSave(a_iKind);
    if (!BonusKindIsSaved(a_iKind))
        return 1;
    KRegisterForSave(this);
    for (IKSerializable* pObject : {static_cast<IKSerializable*>(m_pCpnt), static_cast<IKSerializable*>(m_pAltCpnt),
                                    static_cast<IKSerializable*>(m_pSparkleFx), static_cast<IKSerializable*>(m_pPickFx)})
        if (pObject)
            pObject->DeclareSave(a_iKind);
    return 1;
}

int CKGrpBonusPool::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iSector = int(reinterpret_cast<std::uintptr_t>(a_pParameter) & 0xFF);
    switch (a_iMessage)
    {
    case MessageUseAltCpnt:
        UseComponent(m_pAltCpnt);
        break;
    case MessageUseMainCpnt:
        UseComponent(m_pCpnt);
        break;
    case CKSrvBeacon::MessageWriteData:
    case CKSrvBeacon::MessageReadData:
        KAnswerBeaconBlockMessage(a_iMessage, a_pParameter);
        break;
    case CKSrvBeacon::MessageRestored:
        OnBeaconsReset(iSector);
        break;
    case CKSrvBeacon::MessageFirstLoad:
        OnBeaconsRefill(iSector);
        break;
    case CKSrvBeacon::MessageUnloading:
        ReleasePlaced();
        ResetBonuses();
        break;
    default:
        break;
    }
    return 0;
}

void CKGrpBonusPool::UseComponent(IKBonusCpnt* a_pCpnt)
{
    auto* pCpnt = dynamic_cast<CKBonusCpnt*>(a_pCpnt);
    if (!pCpnt)
        return;
    for (IKHook* p = m_pFirstHook; p; p = p->m_pNextHook)
        if (auto* pBonus = dynamic_cast<CKHkBasicBonus*>(p))
            pBonus->m_pCpnt = pCpnt;
}

float CKGrpBonusPool::GetAttractRange() const
{
    return m_pCpnt ? m_pCpnt->m_fAttractRange : 0.0f;
}

void CKGrpBonusPool::AppendToFree(IKHkBonus* a_pFirst)
{
    IKHkBonus** ppLink = &m_pFree;
    while (*ppLink)
        ppLink = &(*ppLink)->m_pNextPooled;
    *ppLink = a_pFirst;
}

IKHkBonus* CKGrpBonusPool::TakeFree()
{
    m_oLists.Invalidate();
    IKHkBonus* p = m_pFree;
    if (p)
    {
        m_pFree = p->m_pNextPooled;
        p->m_pNextPooled = nullptr;
    }
    return p;
}

void CKGrpBonusPool::OnLifeStart()
{
    m_oLists.Invalidate();
    m_pMoving = m_pPlaced = m_pFree = nullptr;
    IKHkBonus** ppLink = &m_pFree;
    std::uint32_t uCount = 0;
    for (IKHook* p = m_pFirstHook; p && uCount < KMaxFrameworkList; p = p->m_pNextHook, ++uCount)
    {
        // Only bonuses have the link the lists are chained through.
        auto* pBonus = KCastRef<IKHkBonus>(p);
        if (!pBonus)
            continue;
        *ppLink = pBonus;
        ppLink = &pBonus->m_pNextPooled;
    }
    *ppLink = nullptr;
    m_u32Flags &= ~FlagFrozen;
}

void CKGrpBonusPool::OnLifeStop()
{
    ReleaseAll();
    OnMessage(MessageUseMainCpnt, nullptr);
}

void CKGrpBonusPool::OnLifeRestart()
{
    ReleaseAll();
    m_u32Flags &= ~FlagFrozen;
    OnMessage(MessageUseMainCpnt, nullptr);
}

IKHkBonus* CKGrpBonusPool::Spawn(const KV3d& a_rPosition)
{
    IKHkBonus* p = TakeFree();
    if (!p)
        return nullptr;
    p->m_pNextPooled = m_pMoving;
    m_pMoving = p;
    p->Spawn(a_rPosition, m_pCpnt ? m_pCpnt->m_fLifetime : 0.0f);
    return p;
}

bool CKGrpBonusPool::IsOutOfPlay(const IKHkBonus& a_rBonus)
{
    return !a_rBonus.m_pNode || (a_rBonus.m_pNode->m_uFlags & CSGLeaf::FlagHidden) != 0;
}

void CKGrpBonusPool::ReleaseAll()
{
    m_oLists.Invalidate();
    for (IKHkBonus* pFirst : {m_pMoving, m_pPlaced})
        for (IKHkBonus* p = pFirst; p; p = p->m_pNextPooled)
            p->Hide();
    IKHkBonus* pMoving = m_pMoving;
    IKHkBonus* pPlaced = m_pPlaced;
    m_pMoving = m_pPlaced = nullptr;
    AppendToFree(pMoving);
    AppendToFree(pPlaced);
}

void CKGrpBonusPool::ReleasePlaced()
{
    if (!m_pPlaced)
        return;
    m_oLists.Invalidate();
    IKHkBonus* pLast = m_pPlaced;
    for (IKHkBonus* p = m_pPlaced; p; p = p->m_pNextPooled)
    {
        p->Hide();
        pLast = p;
    }
    pLast->m_pNextPooled = m_pFree;
    m_pFree = m_pPlaced;
    m_pPlaced = nullptr;
}

void CKGrpBonusPool::RestoreBeacons(int a_iSector)
{
    CKSrvBeacon* pBeacons = KGetBeaconService();
    if (!pBeacons)
        return;
    for (CSBeaconSet* pSet = pBeacons->GetSectorSets(std::uint8_t(m_u32BeaconKind), a_iSector); pSet;
         pSet = pSet->m_pNext)
    {
        CSBeaconHandle oHandle;
        pSet->BeginIteration(oHandle);
        for (std::uint32_t i = 0; i < pSet->m_uCount; ++i)
        {
            std::uint8_t* pData = nullptr;
            pBeacons->SetBeaconBit(pSet->Next(oHandle, &pData), 0, 0);
        }
    }
}

void CKGrpBonusPool::OnBeaconsReset(int a_iSector)
{
    if (!(m_u32Flags & FlagNeverRestore))
        RestoreBeacons(a_iSector);
}

void CKGrpBonusPool::OnBeaconsRefill(int a_iSector)
{
    if ((m_u32Flags & FlagRestoreOnRefill) && !(m_u32Flags & FlagNeverRestore))
        RestoreBeacons(a_iSector);
}

void CKGrpBonusPool::ResetBonuses()
{
    std::uint32_t uCount = 0;
    for (IKHook* p = m_pFirstHook; p && uCount < KMaxFrameworkList; p = p->m_pNextHook, ++uCount)
        if (auto* pBonus = KCastRef<IKHkBonus>(p))
            pBonus->ResetState();
}

void CKGrpBonusPool::Update(IKTime* a_pTime)
{
    for (IKBonusCpnt* pCpnt : {m_pCpnt, m_pAltCpnt})
        if (auto* pBonusCpnt = KCastRef<CKBonusCpnt>(pCpnt))
            pBonusCpnt->UpdateAnimation(a_pTime);
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    IKHook* pLeader = pHeroes ? pHeroes->GetLeader() : nullptr;
    const KV3d vLeader = pHeroes ? pHeroes->GetLeaderPosition() : KV3d{};
    // Without a leader nothing is attracted (a target of none would not
    // fly anywhere).
    const bool bAttract = pLeader && CanAttractTo(pLeader);
    const float fRange = GetAttractRange();

    // Placed bonuses that were attracted go on moving.
    m_vStaying.clear();
    for (IKHkBonus** ppLink = &m_pPlaced; *ppLink;)
    {
        IKHkBonus* p = *ppLink;
        if (!p->IsAttracted())
        {
            m_vStaying.push_back(p);
            ppLink = &p->m_pNextPooled;
            continue;
        }
        *ppLink = p->m_pNextPooled;
        p->m_pNextPooled = m_pMoving;
        m_pMoving = p;
    }
    // The moving ones; those that vanished are free again. A bonus's update
    // or attraction may relink the lists (the pool's own operations end
    // m_oLists: the pass ends there, the bonuses left are updated next
    // frame) or release or destroy the pool (the update ends).
    bool bListsKept = true;
    const bool bAlive = UpdateMoving(
        a_pTime,
        [&](IKHkBonus& a_rBonus) {
            if (bAttract && !a_rBonus.IsAttracted()
                && fRange >= BonusDistance2(BonusWorldPosition(&a_rBonus), vLeader))
                a_rBonus.Attract(pLeader, IKHkBonus::NoBeacon);
        },
        bListsKept);
    if (!bAlive)
        return;
    // The placed ones are hidden and go in front of the free list, as
    // ReleasePlaced does, from the list as it stood after the attracted
    // ones left it (when no call relinked the lists since).
    if (bListsKept && !m_vStaying.empty() && m_vStaying.front() == m_pPlaced)
    {
        for (IKHkBonus* p : m_vStaying)
            p->Hide();
        m_vStaying.back()->m_pNextPooled = m_pFree;
        m_pFree = m_pPlaced;
        m_pPlaced = nullptr;
    }
    else
        ReleasePlaced();

    // Free bonuses again on the untaken beacons in view.
    CKSrvBeacon* pBeacons = KGetBeaconService();
    if (!pBeacons || !m_pFree || m_u32MaxPlaced == 0 || !MayAppear())
        return;
    const CKTime* pTime = KCastRef<const CKTime>(a_pTime);
    const float fDt = pTime ? pTime->GetDelta() : 0.0f;
    // The bonuses placed mark their frames dirty without moving the bounds
    // epoch; it moves once, when the last is placed.
    struct SEpoch
    {
        bool m_bMarked = false;
        ~SEpoch()
        {
            if (m_bMarked)
                GfxBoundsChanged();
        }
    } oEpoch;
    // What the basic bonuses resting on beacons this frame share, taken
    // again when a bonus rests with another component (the pool's other
    // one, after a switch).
    SBonusRestingFrame oResting(KCastRef<CKBonusCpnt>(m_pCpnt), this, fDt);
    // A placed bonus's update or attraction may release or destroy the pool
    // (the update ends), or link the sets of the walk again or free them (a
    // second query of a kind sharing their slot, a sector let go, the
    // service cleared or destroyed): the set's records are not read again
    // and the walk ends; the beacons left are placed the next frame.
    std::uint32_t uPlaced = 0;
    if (!KWalkBeaconSets(
        pBeacons->FindBeacons(std::uint8_t(m_u32BeaconKind), 3, nullptr, nullptr), m_oLife,
        [&](CSBeaconSet& a_rSet)
        {
            CSBeaconSet* const pSet = &a_rSet;
            if (!pSet->m_pData || pSet->m_uBytesPerBeacon < sizeof(CSBeacon))
                return true;
            const oCLifeGuard oAlive(m_oLife);
            const oCLifeGuard oSet(pSet->m_oLink);
            // The taken bits (0 and 1) of each beacon.
            const CSBeaconStateReader oStates(*pSet, pBeacons->GetStateBits(pSet));
            const std::uint32_t uTakenBits = std::min<std::uint32_t>(pSet->m_uStateBits, 2);
            // Whether the set's handles name the set itself (asked once, at
            // its first placement): then a handle whose index is the walk's
            // names the record the walk holds.
            int iNamesSet = -1;
            // The beacons' words and records as the set's iteration answers
            // them, step by step.
            const std::uint32_t uFirstWord = pSet->FirstWord();
            const std::uint32_t uCount = pSet->m_uCount;
            const std::size_t uStride = pSet->m_uBytesPerBeacon;
            std::uint8_t* const pRecords = pSet->m_pData;
            for (std::uint32_t i = 0; i < uCount; ++i)
            {
                std::uint8_t* const pData = pRecords + std::size_t(i) * uStride;
                const std::uint32_t uBeacon = CSBeaconSet::WordAt(uFirstWord, i);
                if (oStates.Read(std::uint32_t(CSBeaconHandle::BeaconOf(uBeacon)), 0, uTakenBits) != 0)
                    continue;
                if (!m_pFree || uPlaced >= m_u32MaxPlaced)
                    return false;
                IKHkBonus* p = TakeFree();
                p->m_pNextPooled = m_pPlaced;
                m_pPlaced = p;
                ++uPlaced;
                if (auto* pBasic = typeid(*p) == typeid(CKHkBasicBonus) ? static_cast<CKHkBasicBonus*>(p)
                                                                        : KCastRef<CKHkBasicBonus>(p))
                {
                    if (iNamesSet < 0)
                        iNamesSet = pBeacons->SetNamesItself(pSet) ? 1 : 0;
                    const bool bHeld = iNamesSet == 1 && std::uint32_t(CSBeaconHandle::BeaconOf(uBeacon)) == i;
                    oEpoch.m_bMarked = true;
                    if (bHeld && pBasic->m_pCpnt != oResting.m_pCpnt && pBasic->m_pCpnt)
                        oResting = SBonusRestingFrame(pBasic->m_pCpnt, this, fDt);
                    if (!bHeld || !pBasic->PlaceResting(oResting, pData))
                        pBasic->PlaceOnBeaconAndUpdateBy(uBeacon, a_pTime, fDt, bHeld ? pData : nullptr);
                }
                else
                {
                    p->PlaceOnBeacon(uBeacon);
                    p->Update(a_pTime);
                }
                if (!oAlive.IsAlive() || !oSet.IsAlive())
                    return false;
                CSBeacon oBeacon;
                std::memcpy(&oBeacon, pData, sizeof(oBeacon));
                const KV3d vBeacon = {oBeacon.m_aiPosition[0] * CSBeacon::PositionUnit,
                                      oBeacon.m_aiPosition[1] * CSBeacon::PositionUnit,
                                      oBeacon.m_aiPosition[2] * CSBeacon::PositionUnit};
                if (bAttract && fRange >= BonusDistance2(vBeacon, vLeader))
                {
                    p->Attract(pLeader, uBeacon);
                    if (!oAlive.IsAlive() || !oSet.IsAlive())
                        return false;
                }
            }
            return true;
        }))
        return; // the pool went: nothing of it is touched again
}

// --- the group of pools -------------------------------------------------------

int CKGrpBonus::Load(IKFile* a_pFile, int a_iKind)
{
    return a_iKind == KSaveLevel ? IKGroup<IKHkBonus>::Load(a_pFile, a_iKind) : 1;
}

int CKGrpBonus::DeclareSave(int a_iKind)
{
    IKGroup<IKHkBonus>::DeclareSave(a_iKind);
    if (BonusKindIsSaved(a_iKind))
        KRegisterForSave(this);
    return 1;
}

CKGrpBonusPool* CKGrpBonus::FindPool(std::uint32_t a_uKind)
{
    for (IKBaseGroup* p = m_pFirstChild; p; p = p->m_pNextGroup)
        if (p->IsKindOf(CKGrpBonusPool::ClassWord))
        {
            auto* pPool = static_cast<CKGrpBonusPool*>(p);
            if (pPool->m_u32BonusKind == a_uKind)
                return pPool;
        }
    return nullptr;
}

IKHkBonus* CKGrpBonus::SpawnFromPool(std::uint32_t a_uKind, const KV3d& a_rPosition)
{
    CKGrpBonusPool* pPool = FindPool(a_uKind);
    return pPool ? pPool->Spawn(a_rPosition) : nullptr;
}

// --- the life ------------------------------------------------------------------

template<class TFunction>
void CKGrpBonusLife::ForEachPool(TFunction&& a_rFunction)
{
    if (!m_pGroup)
        return;
    // A pool's call may release or destroy pools or the group; the life
    // touches nothing after the walk.
    (void)m_pGroup->WalkChildren([&a_rFunction](IKBaseGroup& a_rChild) {
        if (a_rChild.IsKindOf(CKGrpBonusPool::ClassWord))
            a_rFunction(static_cast<CKGrpBonusPool&>(a_rChild));
    });
}

int CKGrpBonusLife::DeclareSave(int a_iKind)
{
    if (!BonusKindIsSaved(a_iKind))
        return 1;
    KRegisterForSave(this);
    if (m_pGroup)
        m_pGroup->DeclareSave(a_iKind);
    return 1;
}

void CKGrpBonusLife::Start()
{
    ForEachPool([](CKGrpBonusPool& a_rPool) { a_rPool.OnLifeStart(); });
}

void CKGrpBonusLife::Restart()
{
    ForEachPool([](CKGrpBonusPool& a_rPool) { a_rPool.OnLifeRestart(); });
}

void CKGrpBonusLife::Stop()
{
    ForEachPool([](CKGrpBonusPool& a_rPool) { a_rPool.OnLifeStop(); });
}

void CKGrpBonusLife::Update(IKTime* a_pTime)
{
    ForEachPool([a_pTime](CKGrpBonusPool& a_rPool) { a_rPool.Update(a_pTime); });
}

// --- lookups -------------------------------------------------------------------

CKGrpBonus* KGetBonusGroup()
{
    IKBaseClass* pGroup = KMecaBonusGroup();
    return pGroup && pGroup->IsKindOf(CKGrpBonus::ClassWord) ? static_cast<CKGrpBonus*>(pGroup) : nullptr;
}
