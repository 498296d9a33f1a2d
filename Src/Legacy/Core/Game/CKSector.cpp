/*
 * Loads one sector and serves the level while it is in use. CKLevel asks FindSasTarget where the
 * tracked position leads, has the loading and loaded events raised, and runs the hooks through
 * UpdateHooks. The hook life anchor is shared by Clear, EndHookWalks and the walk, so a hook may
 * cause its own sector to be left.
 */
#include "Legacy/Core/Game/CKSector.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/CKSas.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Services/Event/CKSrvEvent.h"

#include <new>

namespace
{
const CKTClassRegistration<CKSector> s_oSectorRegistration(12, 4);
} // namespace

CKSector::~CKSector()
{
    delete[] m_ppSas;
}

void CKSector::Clear()
{
    // Ends a running walk before the list head goes; UpdateHooks then returns without reading
    // another link.
    m_oHooks.Invalidate();
    m_pFirstHook = nullptr;
    m_pBeaconKlusters = nullptr;
    m_uFlags &= std::uint16_t(~FlagActive);
    delete[] m_ppSas;
    m_ppSas = nullptr;
    m_iSasCount = 0;
}

int CKSector::Load(IKFile* a_pFile, int a_iKind)
{
    if (!a_pFile)
        return 1;
    Clear();
    a_pFile->ReadInt(&m_pSceneRoot);
    a_pFile->ReadValues(&m_uNumber, 2, 1);
    a_pFile->ReadValues(&m_uFlags, 2, 1);
    // The stored active bit is dropped because activity belongs to the running level, which sets
    // it in Prepare, Start or ActivateSector.
    m_uFlags &= std::uint16_t(~FlagActive);
    std::uint32_t uCount = 0;
    a_pFile->ReadValues(&uCount, 4, 1);
    const std::int64_t iLeft = a_pFile->BytesLeft();
    if (uCount > 0 && iLeft >= 0 && uCount <= iLeft / 4)
    {
        IKBaseClass** ppRead = new (std::nothrow) IKBaseClass*[uCount]();
        m_ppSas = new (std::nothrow) CKSas*[uCount]();
        if (ppRead && m_ppSas)
        {
            a_pFile->ReadInts(ppRead, int(uCount));
            // A reference that is no CKSas keeps its slot as null, which FindSasTarget skips.
            for (std::uint32_t i = 0; i < uCount; ++i)
                m_ppSas[i] = a_pFile->GetReader() ? dynamic_cast<CKSas*>(ppRead[i]) : nullptr;
            m_iSasCount = int(uCount);
        }
        delete[] ppRead;
    }
    IKBaseClass* pHook = nullptr;
    a_pFile->ReadInt(&m_pMeshKlusters);
    a_pFile->ReadInt(&m_pBeaconKlusters);
    a_pFile->ReadInt(&pHook);
    m_pFirstHook = a_pFile->GetReader() ? dynamic_cast<IKHook*>(pHook) : nullptr;
    if (!a_pFile->GetReader())
    {
        // Without a reader the fields hold stored words, not objects.
        m_pSceneRoot = m_pMeshKlusters = m_pBeaconKlusters = nullptr;
    }
    a_pFile->ReadValues(m_aBounds, 4, 6);
    if (a_iKind == KSaveLevel)
    {
        a_pFile->ReadValues(&m_uLoadingEvent, 2, 1);
        a_pFile->ReadValues(&m_uLoadedEvent, 2, 1);
    }
    return 1;
}

int CKSector::FindSasTarget(const KV3d& a_rPoint) const
{
    // Where passages overlap the later entry wins: a point inside entries 0 and 2 gets its sector
    // from entry 2.
    for (int i = m_iSasCount; i-- > 0;)
    {
        const CKSas* pSas = m_ppSas[i];
        if (!pSas)
            continue;
        if (CKSas::IsInside(pSas->m_aBoxA, a_rPoint))
            return pSas->m_iSectorA;
        if (CKSas::IsInside(pSas->m_aBoxB, a_rPoint))
            return pSas->m_iSectorB;
    }
    return NoSector;
}

void CKSector::RaiseEvent(std::uint16_t a_uEvent)
{
    // The event fields start at 0xFFFF, which is in the no-event range, so a sector without stored
    // events raises nothing.
    if (a_uEvent >= CKSrvEvent::FirstNoEvent)
        return;
    if (CKSrvEvent* pEvents = KFindInPages<CKSrvEvent>(&CKYellowPages::GetEventService))
        pEvents->Raise(a_uEvent);
}

void CKSector::RaiseLoadingEvent() const
{
    RaiseEvent(m_uLoadingEvent);
}

void CKSector::RaiseLoadedEvent() const
{
    RaiseEvent(m_uLoadedEvent);
}

void CKSector::UpdateHooks(IKTime* a_pTime) const
{
    const oCLifeGuard oHooks(m_oHooks);
    int iCount = 0;
    for (IKHook* pHook = m_pFirstHook; pHook && iCount < MaxHooks; pHook = pHook->m_pNextHook, ++iCount)
    {
        pHook->UpdateHook(a_pTime);
        // Tested before the loop reads m_pNextHook, since the update may have ended the hook's
        // storage. The count limit stops a list that links back to itself.
        if (!oHooks.IsAlive())
            return;
    }
}
