/*
 * Creates the registered service classes and passes the game's phases on to the services that the
 * level file lists. Init fills an array that owns the created objects, while Load links a separate
 * run list through m_pNextService, and the phase methods walk that list with ForRunList. Lookups
 * and ReleaseLevelServices use the array, so they also reach services outside the run list.
 * Shutdown ends running walks, then destroys the array's services.
 */
#include "Legacy/Core/Game/CKServiceManager.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Services/IKService.h"

namespace
{
const CKTClassRegistration<CKServiceManager> s_oServiceManagerRegistration(0, 1);

IKBaseClass* ServiceManagerFind(IKBaseClass* a_pServiceManager, int a_iClassId)
{
    const CKServiceManager* pManager = dynamic_cast<const CKServiceManager*>(a_pServiceManager);
    return pManager ? pManager->FindService(a_iClassId) : nullptr;
}
} // namespace

CKServiceManager::~CKServiceManager()
{
    Shutdown();
}

template <class TCall> bool CKServiceManager::ForRunList(TCall a_fnCall)
{
    // The list holds each service once (Load), so it ends; it changes only
    // in Load and Shutdown, which end its life.
    const oCLifeGuard oAlive(m_oLife);
    // Load and Shutdown end this life, so a service that triggers either one stops the walk before
    // its next link is read.
    const oCLifeGuard oList(m_oRunList);
    for (IKService* pService = m_pRunList; pService; pService = pService->m_pNextService)
    {
        a_fnCall(pService);
        if (!oAlive.IsAlive() || !oList.IsAlive())
            return false;
    }
    return true;
}

int CKServiceManager::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
        (void)ForRunList([a_iKind](IKService* a_p) { a_p->DeclareSave(a_iKind); });
    return 1;
}

int CKServiceManager::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel || !a_pFile)
        return 1;
    std::uint32_t uCount = 0;
    // The count is read and checked before the old list is touched, so a short read or an
    // impossible count leaves the previous run list in force.
    if (a_pFile->ReadValues(&uCount, 4, 1) != 4)
        return 1;
    const std::int64_t iLeft = a_pFile->BytesLeft();
    if (iLeft < 0 || uCount > iLeft / 4)
        return 1;
    m_oRunList.Invalidate();
    for (IKService* pService = m_pRunList; pService;)
    {
        IKService* pNext = pService->m_pNextService;
        // Old links are cleared one by one, because a service missing from the new list would
        // otherwise keep pointing into it.
        pService->m_pNextService = nullptr;
        pService = pNext;
    }
    m_pRunList = nullptr;
    // The tail pointer addresses the link to fill next, first the head itself, so the file's order
    // is kept without a special case for the first service.
    IKService** ppTail = &m_pRunList;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        IKBaseClass* pObject = nullptr;
        if (a_pFile->ReadInt(&pObject) != 4)
            break;
        // Without a reader the field holds the stored word, not an object.
        IKService* pService = a_pFile->GetReader() ? dynamic_cast<IKService*>(pObject) : nullptr;
        if (!pService)
            continue;
        bool bListed = false;
        // A repeated service would close a loop: for A, B, A the second A would be linked behind B
        // while A already leads to B, and ForRunList would not end.
        for (IKService* p = m_pRunList; p && !bListed; p = p->m_pNextService)
            bListed = p == pService;
        if (bListed)
            continue;
        *ppTail = pService;
        ppTail = &pService->m_pNextService;
    }
    return 1;
}

void CKServiceManager::Start()
{
    (void)ForRunList([](IKService* a_p) { a_p->Start(); });
}
void CKServiceManager::Restart()
{
    (void)ForRunList([](IKService* a_p) { a_p->Restart(); });
}
void CKServiceManager::Stop()
{
    (void)ForRunList([](IKService* a_p) { a_p->Stop(); });
}
void CKServiceManager::Pause()
{
    (void)ForRunList([](IKService* a_p) { a_p->Pause(); });
}
void CKServiceManager::Resume()
{
    (void)ForRunList([](IKService* a_p) { a_p->Resume(); });
}

void CKServiceManager::Update(IKTime* a_pTime)
{
    // Services are updated only while time is running; with a null or otherwise stopped time the
    // call does nothing.
    if (!a_pTime || a_pTime->GetState() != IKTime::Running)
        return;
    (void)ForRunList([a_pTime](IKService* a_p) { a_p->Update(a_pTime); });
}

int CKServiceManager::Init(void* a_pStartParams)
{
    (void)a_pStartParams;
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    if (!pFactory)
        return 1;
    m_iHighestId = int(pFactory->GetLastId(1));
    int iRegistered = 0;
    for (int i = 1; i <= m_iHighestId; ++i)
        if (pFactory->Find(1, std::uint32_t(i)))
            ++iRegistered;
    // Sized by the classes found, not by the highest id, as ids may have gaps: ids 1, 2 and 5 need
    // three slots. Objects that turn out to be no service leave slots unused, and m_iServiceCount
    // marks the filled part.
    m_ppServices = new IKService*[std::size_t(iRegistered ? iRegistered : 1)]();
    for (int i = 1; i <= m_iHighestId; ++i)
    {
        if (!pFactory->Find(1, std::uint32_t(i)))
            continue;
        IKBaseClass* pCreated = pFactory->Create(1, std::uint32_t(i));
        IKService* pService = dynamic_cast<IKService*>(pCreated);
        if (!pService)
        {
            pFactory->Destroy(pCreated);
            continue;
        }
        // Init runs before the service enters the array, so FindService cannot return it during
        // its own Init.
        pService->Init();
        m_ppServices[m_iServiceCount++] = pService;
    }
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        pPages->SetFindService(&ServiceManagerFind);
    return 1;
}

void CKServiceManager::Shutdown()
{
    m_oRunList.Invalidate();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    for (int i = 0; i < m_iServiceCount; ++i)
    {
        m_ppServices[i]->Shutdown();
        if (pFactory)
            pFactory->Destroy(m_ppServices[i]);
    }
    delete[] m_ppServices;
    m_ppServices = nullptr;
    // With the count at zero and the array null, the destructor can call Shutdown again after an
    // explicit call without releasing anything twice.
    m_iServiceCount = 0;
    m_pRunList = nullptr;
}

IKService* CKServiceManager::FindService(int a_iClassId) const
{
    for (int i = 0; i < m_iServiceCount; ++i)
        if (m_ppServices[i]->GetClassId() == a_iClassId)
            return m_ppServices[i];
    return nullptr;
}

void CKServiceManager::ReleaseLevelServices()
{
    // Goes by ascending class id rather than run order; ids without a service are skipped.
    for (int iId = 0; iId <= m_iHighestId; ++iId)
        if (IKService* pService = FindService(iId))
            pService->ReleaseLevel();
}
