#include "Legacy/Gameplay/Enemies/CKGrpWildBoarPool.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKHkWildBoar.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"

#include <cstddef>

namespace
{
const CKTClassRegistration<CKGrpWildBoarPool> s_oWildBoarPoolRegistration(IKBaseGroup::Category,
                                                                          CKGrpWildBoarPool::ClassId);

bool BoarHidden(const IKHkBonus* a_pBoar)
{
    return !a_pBoar->m_pNode || (a_pBoar->m_pNode->m_uFlags & CSGLeaf::FlagHidden) != 0;
}
} // namespace

int CKGrpWildBoarPool::Prepare(int a_iKind)
{
    if (!CKGrpBonusPool::Prepare(a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    std::uint32_t uCount = 0;
    for (const IKHook* p = m_pFirstHook; p && uCount < KMaxFrameworkList; p = p->m_pNextHook, ++uCount)
        if (!p->IsKindOf(CKHkWildBoar::ClassWord))
            return KFrameworkReport(this, "a wild boar pool holds a hook that is not a boar"), 0;
    return 1;
}

void CKGrpWildBoarPool::Update(IKTime* a_pTime)
{
    // 1. Struck boars leave the placed list for the front of the fleeing one.
    for (IKHkBonus** ppLink = &m_pPlaced; *ppLink;)
    {
        IKHkBonus* p = *ppLink;
        if (!p->IsAttracted())
        {
            ppLink = &p->m_pNextPooled;
            continue;
        }
        *ppLink = p->m_pNextPooled;
        p->m_pNextPooled = m_pMoving;
        m_pMoving = p;
    }
    // 2. The fleeing ones run; those gone are free again. A boar's update
    // may relink the lists (the pass ends, the rest run next frame) or
    // release or destroy the pool (the update ends).
    bool bListsKept = true;
    if (!UpdateMoving(a_pTime, [](IKHkBonus&) {}, bListsKept))
        return;

    // 3. The placed boars, and the unused beacons that have none of them.
    CKHkWildBoar* apNoted[MaxNoted] = {};
    bool abKept[MaxNoted] = {};
    int iNoted = 0;
    for (IKHkBonus* p = m_pPlaced; p && iNoted < MaxNoted; p = p->m_pNextPooled)
        if (auto* pBoar = KCastRef<CKHkWildBoar>(p))
            apNoted[iNoted++] = pBoar;
    std::uint32_t auFree[MaxNoted] = {};
    int iFree = 0;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    CKSrvBeacon* pBeacons = pPages ? KCastRef<CKSrvBeacon>(pPages->GetBeaconService()) : nullptr;
    int iWalked = 0;
    for (CSBeaconSet* pSet = pBeacons ? pBeacons->FindBeacons(std::uint8_t(m_u32BeaconKind), 3, nullptr, nullptr)
                                      : nullptr;
         pSet && iWalked < MaxNoted; pSet = pSet->m_pNext)
    {
        CSBeaconHandle oHandle;
        pSet->BeginIteration(oHandle);
        for (std::uint32_t i = 0; i < pSet->m_uCount && iWalked < MaxNoted; ++i)
        {
            std::uint8_t* pData = nullptr;
            std::uint32_t uState = 0;
            const std::uint32_t uBeacon = pBeacons->NextBeaconInSet(pSet, oHandle, &pData, &uState);
            if (uState & 1u)
                continue;
            ++iWalked;
            bool bKept = false;
            for (int k = 0; k < iNoted && !bKept; ++k)
                if (!abKept[k] && apNoted[k]->m_uBeacon == uBeacon)
                    abKept[k] = bKept = true;
            if (!bKept)
                auFree[iFree++] = uBeacon;
        }
    }

    // 4. Boars without their beacon move to the free ones in order; those
    // left over are taken back.
    int iNextFree = 0;
    for (int k = 0; k < iNoted; ++k)
    {
        if (abKept[k])
            continue;
        if (iNextFree < iFree)
        {
            apNoted[k]->MoveToBeacon(auFree[iNextFree++]);
            continue;
        }
        CKHkWildBoar* pBoar = apNoted[k];
        for (IKHkBonus** ppLink = &m_pPlaced; *ppLink; ppLink = &(*ppLink)->m_pNextPooled)
            if (*ppLink == pBoar)
            {
                *ppLink = pBoar->m_pNextPooled;
                break;
            }
        pBoar->Withdraw();
        pBoar->m_uBeacon = IKHkBonus::NoBeacon;
        pBoar->m_pNextPooled = m_pFree;
        m_pFree = pBoar;
    }
    // 5. Free boars on the free beacons left.
    for (; iNextFree < iFree && m_pFree; ++iNextFree)
    {
        IKHkBonus* p = TakeFree();
        p->m_pNextPooled = m_pPlaced;
        m_pPlaced = p;
        p->PlaceOnBeacon(auFree[iNextFree]);
    }
    // A boar that found no ground under its beacon went at once: it is free
    // again, so that the beacon is tried again on a later frame.
    for (IKHkBonus** ppLink = &m_pPlaced; *ppLink;)
    {
        IKHkBonus* p = *ppLink;
        if (!BoarHidden(p))
        {
            ppLink = &p->m_pNextPooled;
            continue;
        }
        *ppLink = p->m_pNextPooled;
        if (auto* pBoar = KCastRef<CKHkWildBoar>(p))
            pBoar->m_uBeacon = IKHkBonus::NoBeacon;
        p->m_pNextPooled = m_pFree;
        m_pFree = p;
    }
    // 6. The placed ones' frame.
    for (IKHkBonus* p = m_pPlaced; p; p = p->m_pNextPooled)
        p->Update(a_pTime);
}
