#include "Legacy/Services/CKBundle.h"

#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/KServiceRecord.h"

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

// The last life of a list that ends within the bound (null when it is
// empty or does not end). Two lists that end share a life exactly when they
// share their last one.
const IKLife* BundleListTail(const IKLife* a_pHead)
{
    std::uint32_t uCount = 0;
    const IKLife* pLast = nullptr;
    for (const IKLife* p = a_pHead; p; p = p->m_pNextLife)
    {
        if (++uCount > CKLoadingManager::MaxLevelObjects)
            return nullptr;
        pLast = p;
    }
    return pLast;
}

template<class TCall>
void BundleForLives(IKLife* a_pHead, TCall a_fnCall)
{
    for (IKLife* p = a_pHead; p;)
    {
        IKLife* pNext = p->m_pNextLife;
        a_fnCall(p);
        p = pNext;
    }
}
} // namespace

void CKBundle::Clear()
{
    m_pFirstLife = m_pFirstSleepingLife = nullptr;
}

int CKBundle::DeclareSave(int a_iKind)
{
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
        if (const CKYellowPages* pPages = oGetLegacyYellowPages())
            if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
                pSaving->RegisterObject(this, nullptr);
    if (m_pGroupLife)
        m_pGroupLife->DeclareSave(a_iKind);
    BundleForLives(m_pFirstLife, [a_iKind](IKLife* a_p) { a_p->DeclareSave(a_iKind); });
    BundleForLives(m_pFirstSleepingLife, [a_iKind](IKLife* a_p) { a_p->DeclareSave(a_iKind); });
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
    const auto NextLife = [](const IKLife* a_p) { return a_p->m_pNextLife; };
    if (!BundleListEnds(this, [](const CKBundle* a_p) { return a_p->m_pNextBundle; })
        || !BundleListEnds(m_pFirstLife, NextLife) || !BundleListEnds(m_pFirstSleepingLife, NextLife))
        return 0;
    // A life is in one list of one bundle: lists that join (the awake and
    // sleeping lists, or a list of a later bundle) are refused as loops are.
    // Each bundle checks the bundles after it, so every pair of the life
    // service's list is seen once.
    const IKLife* const apOwn[2] = {BundleListTail(m_pFirstLife), BundleListTail(m_pFirstSleepingLife)};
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
    if (m_pGroupLife)
        m_pGroupLife->Start();
    BundleForLives(m_pFirstLife, [](IKLife* a_p) { a_p->Start(); });
}
void CKBundle::Restart()
{
    if (m_pGroupLife)
        m_pGroupLife->Restart();
    BundleForLives(m_pFirstLife, [](IKLife* a_p) { a_p->Restart(); });
}
void CKBundle::Stop()
{
    if (m_pGroupLife)
        m_pGroupLife->Stop();
    BundleForLives(m_pFirstLife, [](IKLife* a_p) { a_p->Stop(); });
}
void CKBundle::Pause()
{
    if (m_pGroupLife)
        m_pGroupLife->Pause();
    BundleForLives(m_pFirstLife, [](IKLife* a_p) { a_p->Pause(); });
}
void CKBundle::Resume()
{
    if (m_pGroupLife)
        m_pGroupLife->Resume();
    BundleForLives(m_pFirstLife, [](IKLife* a_p) { a_p->Resume(); });
}

void CKBundle::Update(IKTime* a_pTime)
{
    if (m_pGroupLife && !(m_pGroupLife->m_u32Flags & (IKLife::FlagAsleep | IKLife::FlagFrozen)))
        m_pGroupLife->Update(a_pTime);
    // A bundle released by one of its lives (the life service then keeps its
    // memory until this update returns) has no lives left to update.
    for (IKLife* p = m_pFirstLife; p;)
    {
        IKLife* pNext = p->m_pNextLife;
        if (!(p->m_u32Flags & IKLife::FlagFrozen))
            p->Update(a_pTime);
        p = m_pFirstLife ? pNext : nullptr;
    }
}

bool CKBundle::HoldsLife(const IKLife* a_pLife) const
{
    for (const IKLife* pHead : {m_pFirstLife, m_pFirstSleepingLife})
        for (const IKLife* p = pHead; p; p = p->m_pNextLife)
            if (p == a_pLife)
                return true;
    return false;
}
