/*
 * Keeps the level's bundles in one singly linked list by decreasing priority and passes life cycle
 * calls, checkpoint save declarations and the frame update down that list. The calls to bundles go
 * through ForBundles, whose cursor sits on the stack and is chained from m_pWalks, so walks can
 * nest. Inserting, removing and destroying bundles adjust those cursors, which lets a life change
 * the list while it is being walked. Code that relinks bundles must therefore go through these
 * methods.
 */
#include "Legacy/Services/CKServiceLife.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/CKBundle.h"

#include <string>

namespace
{
const CKTClassRegistration<CKServiceLife> s_oServiceLifeRegistration(1, 1);
} // namespace

CKServiceLife::CKServiceLife()
{
    m_uPriority = 120;
    KFileInPages(&CKYellowPages::SetServiceLife, this);
}

CKServiceLife::~CKServiceLife()
{
    KWithdrawFromPages(&CKYellowPages::GetServiceLife, &CKYellowPages::SetServiceLife, this);
}

void CKServiceLife::Trace(const char* a_pOperation) const
{
    // The service's life cycle reaches the legacy call record, as the
    // service manager's order is read from it.
    if (KIsCallRecording())
        KRecordCall(std::string("Service1.") + a_pOperation);
}

// Answers false when a call destroyed the service itself. No member may be touched after that,
// which is why m_pWalks is then left alone and callers set m_iState only on true.
template<class TCall>
bool CKServiceLife::ForBundles(TCall a_fnCall)
{
    const oCLifeGuard oAlive(m_oLife);
    SWalk oWalk{nullptr, nullptr, false, m_pWalks};
    m_pWalks = &oWalk;
    for (CKBundle* pBundle = m_pFirstBundle; pBundle; pBundle = oWalk.m_pNext)
    {
        oWalk.m_pCurrent = pBundle;
        // Read before the call, since the bundle may be unlinked during it; InsertBundle and
        // RemoveBundle correct this cursor meanwhile.
        oWalk.m_pNext = pBundle->m_pNextBundle;
        a_fnCall(pBundle);
        oWalk.m_pCurrent = nullptr;
        // Tested before the service's own life: the flag is on the stack, so a bundle waiting to
        // be freed is freed even when the service is gone.
        if (oWalk.m_bDestroyCurrent)
        {
            oWalk.m_bDestroyCurrent = false;
            if (const CKCoreFactory* pFactory = oGetLegacyFactory())
                pFactory->Destroy(pBundle);
        }
        if (!oAlive.IsAlive())
            return false;
    }
    m_pWalks = oWalk.m_pOuter;
    return true;
}

int CKServiceLife::DeclareSave(int a_iKind)
{
    if (KIsCallRecording())
        KRecordCall("Service1.DeclareSave(" + std::to_string(a_iKind) + ")");
    // Other kinds stop here and still answer 1; the bundles are not told.
    if (a_iKind == KSaveCheckpoint)
        (void)ForBundles([a_iKind](CKBundle* a_p) { a_p->DeclareSave(a_iKind); });
    return 1;
}

int CKServiceLife::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    // Only the head is written; each bundle's record holds the reference to the next.
    KWriteObjectRef(a_pFile, m_pFirstBundle);
    return 1;
}

int CKServiceLife::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    return KReadObjectRef(a_pFile, m_pFirstBundle) ? 1 : 0;
}

int CKServiceLife::Prepare(int a_iKind)
{
    (void)a_iKind;
    // The bound makes a looping list end with 0 instead of hanging the later walks, which have no
    // limit of their own.
    std::uint32_t uCount = 0;
    for (const CKBundle* p = m_pFirstBundle; p; p = p->m_pNextBundle)
        if (++uCount > CKLoadingManager::MaxLevelObjects)
            return 0;
    return 1;
}

void CKServiceLife::Start()
{
    Trace("Start");
    // The state changes after the last bundle has been told, so lives called during the walk still
    // act under the previous one.
    if (ForBundles([](CKBundle* a_p) { a_p->Start(); }))
        m_iState = Running;
}
void CKServiceLife::Restart()
{
    Trace("Restart");
    if (ForBundles([](CKBundle* a_p) { a_p->Restart(); }))
        m_iState = Running;
}
void CKServiceLife::Stop()
{
    Trace("Stop");
    if (ForBundles([](CKBundle* a_p) { a_p->Stop(); }))
        m_iState = Stopped;
}
void CKServiceLife::Pause()
{
    Trace("Pause");
    if (ForBundles([](CKBundle* a_p) { a_p->Pause(); }))
        m_iState = Paused;
}
void CKServiceLife::Resume()
{
    Trace("Resume");
    if (ForBundles([](CKBundle* a_p) { a_p->Resume(); }))
        m_iState = Running;
}

// Runs whatever m_iState is; the lives' own flags decide who is skipped.
void CKServiceLife::Update(IKTime* a_pTime)
{
    Trace("Update");
    (void)ForBundles([a_pTime](CKBundle* a_p) { a_p->Update(a_pTime); });
}

int CKServiceLife::Init()
{
    Trace("Init");
    m_iState = Stopped;
    return 1;
}

void CKServiceLife::ReleaseLevel()
{
    Trace("ReleaseLevel");
}

void CKServiceLife::InsertBundle(CKBundle* a_pBundle)
{
    if (!a_pBundle)
        return;
    CKBundle** ppLink = &m_pFirstBundle;
    // Stops at the first bundle of equal or lower priority, so a newcomer goes ahead of its
    // equals: 127 put into 200, 127, 50 lands right after 200.
    while (*ppLink && (*ppLink)->m_u8Priority > a_pBundle->m_u8Priority)
        ppLink = &(*ppLink)->m_pNextBundle;
    // With a walk on 200 whose next is 50, inserting 100 makes 50 its next link; that match turns
    // the walk to 100. At the end of the list both are null and match too.
    a_pBundle->m_pNextBundle = *ppLink;
    *ppLink = a_pBundle;
    // A walk going to the bundle after which this one now stands goes to this
    // one first, as a bundle inserted behind the one being updated is
    // reached in the same frame.
    for (SWalk* pWalk = m_pWalks; pWalk; pWalk = pWalk->m_pOuter)
        if (pWalk->m_pNext == a_pBundle->m_pNextBundle && ppLink != &m_pFirstBundle)
            pWalk->m_pNext = a_pBundle;
}

CKBundle* CKServiceLife::CreateBundle(std::uint8_t a_uPriority)
{
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    CKBundle* pBundle = pFactory ? dynamic_cast<CKBundle*>(pFactory->Create(CKBundle::Category, CKBundle::ClassId)) : nullptr;
    if (!pBundle)
        return nullptr;
    pBundle->SetPriority(a_uPriority);
    InsertBundle(pBundle);
    return pBundle;
}

void CKServiceLife::SetGroupLife(CKBundle* a_pBundle, IKLife* a_pLife)
{
    if (!a_pBundle)
        return;
    a_pBundle->m_pGroupLife = a_pLife;
    // While stopped, the life is only stored; a later Start reaches it through its bundle.
    if (!a_pLife || m_iState == Stopped)
        return;
    a_pLife->Start();
    // A life joining a paused service is started first and then paused, so it gets both calls in
    // the usual order.
    if (m_iState == Paused)
        a_pLife->Pause();
}

// Searches awake and sleeping lists only, so a life held just as a group life gives null.
CKBundle* CKServiceLife::FindBundle(const IKLife* a_pLife) const
{
    for (CKBundle* p = m_pFirstBundle; p; p = p->m_pNextBundle)
        if (p->HoldsLife(a_pLife))
            return p;
    return nullptr;
}

void CKServiceLife::RemoveBundle(CKBundle* a_pBundle)
{
    if (!a_pBundle)
        return;
    for (CKBundle** ppLink = &m_pFirstBundle; *ppLink; ppLink = &(*ppLink)->m_pNextBundle)
        if (*ppLink == a_pBundle)
        {
            *ppLink = a_pBundle->m_pNextBundle;
            for (SWalk* pWalk = m_pWalks; pWalk; pWalk = pWalk->m_pOuter)
                if (pWalk->m_pNext == a_pBundle)
                    pWalk->m_pNext = a_pBundle->m_pNextBundle;
            // Cleared last, because the list and the walks' cursors take their new target from
            // this link. A bundle not in the list keeps its link.
            a_pBundle->m_pNextBundle = nullptr;
            return;
        }
}

void CKServiceLife::DestroyBundle(CKBundle* a_pBundle)
{
    if (!a_pBundle)
        return;
    RemoveBundle(a_pBundle);
    // Ends the bundle's own walks over its lives, so a life that destroys its bundle is the last
    // one called.
    a_pBundle->Clear();
    for (SWalk* pWalk = m_pWalks; pWalk; pWalk = pWalk->m_pOuter)
        if (pWalk->m_pCurrent == a_pBundle)
        {
            // The innermost walk calling it frees it once its call returns;
            // outer walks calling it too are told by their own cursors.
            pWalk->m_bDestroyCurrent = true;
            for (SWalk* pOuter = pWalk->m_pOuter; pOuter; pOuter = pOuter->m_pOuter)
                if (pOuter->m_pCurrent == a_pBundle)
                    pOuter->m_pCurrent = nullptr;
            return;
        }
    // Reached only when no walk is inside the bundle, so it can be freed at once.
    if (const CKCoreFactory* pFactory = oGetLegacyFactory())
        pFactory->Destroy(a_pBundle);
}
