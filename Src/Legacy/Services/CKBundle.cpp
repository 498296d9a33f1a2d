#include "Legacy/Services/CKBundle.h"

#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"

#include <vector>

namespace
{
const CKTClassRegistration<CKBundle> s_oBundleRegistration(12, 3);

// A list read from a file that comes back on itself, or is longer than a
// level can hold, is damaged.
template<class T, class TNext>
bool BundleListEnds(const T* a_pHead, TNext a_fnNext)
{
    std::uint32_t uCount = 0;
    for (const T* p = a_pHead; p; p = a_fnNext(p))
        if (++uCount > CKLoadingManager::MaxLevelObjects)
            return false;
    return true;
}

// A list of lives walked once: whether it ends within the bound, and its
// last life (null when it is empty or does not end). Two lists that end
// share a life exactly when they share their last one.
struct oSBundleListEnd
{
    bool m_bEnds;
    const IKLife* m_pTail;
};
oSBundleListEnd BundleListWalk(const IKLife* a_pHead)
{
    std::uint32_t uCount = 0;
    const IKLife* pLast = nullptr;
    for (const IKLife* p = a_pHead; p; p = p->m_pNextLife)
    {
        if (++uCount > CKLoadingManager::MaxLevelObjects)
            return {false, nullptr};
        pLast = p;
    }
    return {true, pLast};
}
const IKLife* BundleListTail(const IKLife* a_pHead)
{
    return BundleListWalk(a_pHead).m_pTail;
}

// The lives of one list, held for a walk (a list longer than a level holds
// is cut there).
std::vector<IKLife*> BundleListLives(IKLife* a_pHead)
{
    std::vector<IKLife*> vLives;
    for (IKLife* p = a_pHead; p && vLives.size() < CKLoadingManager::MaxLevelObjects; p = p->m_pNextLife)
        vLives.push_back(p);
    return vLives;
}
} // namespace

void CKBundle::Clear()
{
    m_pFirstLife = m_pFirstSleepingLife = nullptr;
    m_oLists.Invalidate();
}

template<class TCall>
void CKBundle::ForLives(IKLife* a_pGroupLife, bool a_bSleeping, TCall a_fnCall)
{
    const oCLifeGuard oLists(m_oLists);
    if (a_pGroupLife)
    {
        a_fnCall(a_pGroupLife);
        if (!oLists.IsAlive())
            return;
    }
    const auto Place = [](IKLife& a_rLife) -> const oCLifeAnchor& { return a_rLife.m_oAnchor; };
    const auto Visit = [&a_fnCall](IKLife& a_rLife) { a_fnCall(&a_rLife); };
    const std::vector<IKLife*> vAwake = BundleListLives(m_pFirstLife);
    if (!oWalkLifeGuarded(vAwake.data(), static_cast<std::uint32_t>(vAwake.size()), m_oLists, Place, Visit)
        || !a_bSleeping)
        return;
    const std::vector<IKLife*> vSleeping = BundleListLives(m_pFirstSleepingLife);
    (void)oWalkLifeGuarded(vSleeping.data(), static_cast<std::uint32_t>(vSleeping.size()), m_oLists, Place, Visit);
}

int CKBundle::DeclareSave(int a_iKind)
{
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
        if (const CKYellowPages* pPages = oGetLegacyYellowPages())
            if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
                pSaving->RegisterObject(this, nullptr);
    ForLives(m_pGroupLife, true, [a_iKind](IKLife* a_p) { a_p->DeclareSave(a_iKind); });
    return 1;
}

int CKBundle::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    const std::int64_t iStart = a_pFile->Tell();
    KWriteObjectRef(a_pFile, m_pNextBundle);
    a_pFile->WriteValues(&m_u8Priority, 1, 1);
    KWriteObjectRef(a_pFile, m_pGroupLife);
    KWriteObjectRef(a_pFile, m_pFirstLife);
    KWriteObjectRef(a_pFile, m_pFirstSleepingLife);
    return iStart < 0 || a_pFile->Tell() - iStart == RecordSize ? 1 : 0;
}

int CKBundle::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    KRecordFields oFields(a_pFile);
    if (!oFields.Holds(RecordSize))
        return 0;
    if (!oFields.KindRef(m_pNextBundle, ClassWord) || !oFields.Values(&m_u8Priority, 1, 1)
        || !oFields.KindRef(m_pGroupLife, GroupLifeWord) || !oFields.KindRef(m_pFirstLife, HookLifeWord)
        || !oFields.KindRef(m_pFirstSleepingLife, HookLifeWord))
        return 0;
    return 1;
}

int CKBundle::Prepare(int a_iKind)
{
    (void)a_iKind;
    if (!BundleListEnds(this, [](const CKBundle* a_p) { return a_p->m_pNextBundle; }))
        return 0;
    const oSBundleListEnd oAwake = BundleListWalk(m_pFirstLife);
    const oSBundleListEnd oAsleep = BundleListWalk(m_pFirstSleepingLife);
    if (!oAwake.m_bEnds || !oAsleep.m_bEnds)
        return 0;
    // A life is in one list of one bundle: lists that join (the awake and
    // sleeping lists, or a list of a later bundle) are refused as loops are.
    // Each bundle checks the bundles after it, so every pair of the life
    // service's list is seen once.
    const IKLife* const apOwn[2] = {oAwake.m_pTail, oAsleep.m_pTail};
    if (apOwn[0] && apOwn[0] == apOwn[1])
        return 0;
    for (const CKBundle* pOther = m_pNextBundle; pOther; pOther = pOther->m_pNextBundle)
        for (const IKLife* pHead : {pOther->m_pFirstLife, pOther->m_pFirstSleepingLife})
            if (const IKLife* pTail = BundleListTail(pHead); pTail && (pTail == apOwn[0] || pTail == apOwn[1]))
                return 0;
    return 1;
}

void CKBundle::Start()
{
    ForLives(m_pGroupLife, false, [](IKLife* a_p) { a_p->Start(); });
}
void CKBundle::Restart()
{
    ForLives(m_pGroupLife, false, [](IKLife* a_p) { a_p->Restart(); });
}
void CKBundle::Stop()
{
    ForLives(m_pGroupLife, false, [](IKLife* a_p) { a_p->Stop(); });
}
void CKBundle::Pause()
{
    ForLives(m_pGroupLife, false, [](IKLife* a_p) { a_p->Pause(); });
}
void CKBundle::Resume()
{
    ForLives(m_pGroupLife, false, [](IKLife* a_p) { a_p->Resume(); });
}

void CKBundle::Update(IKTime* a_pTime)
{
    // A bundle released by one of its lives (the life service then keeps its
    // memory until this update returns) has no lives left to update.
    IKLife* pGroup = m_pGroupLife && !(m_pGroupLife->m_u32Flags & (IKLife::FlagAsleep | IKLife::FlagFrozen)) ? m_pGroupLife : nullptr;
    ForLives(pGroup, false, [a_pTime](IKLife* a_p) {
        if (!(a_p->m_u32Flags & IKLife::FlagFrozen))
            a_p->Update(a_pTime);
    });
}

bool CKBundle::HoldsLife(const IKLife* a_pLife) const
{
    for (const IKLife* pHead : {m_pFirstLife, m_pFirstSleepingLife})
        for (const IKLife* p = pHead; p; p = p->m_pNextLife)
            if (p == a_pLife)
                return true;
    return false;
}
