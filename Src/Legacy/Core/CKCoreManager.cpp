/*
 * Answers object queries for categories 4 and 12 from this manager's own references or from the
 * objects held by the registry, and writes and reads the two references. The registry is looked up
 * afresh at each call and may be null, so queries then fail instead of crashing.
 */
#include "Legacy/Core/CKCoreManager.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"

bool CKCoreManager::QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut)
{
    // Writes the object even when it is null, so a caller's pointer is overwritten on that failure
    // too; a null a_pOut just asks whether the object exists.
    auto Answer = [a_pOut](IKBaseClass* a_pObject)
    {
        if (a_pOut)
            *static_cast<IKBaseClass**>(a_pOut) = a_pObject;
        return a_pObject != nullptr;
    };
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    if (a_iCategory == 4)
        return a_iClassId == 1 && Answer(m_pGroupRoot);
    if (a_iCategory != 12)
        return false;
    switch (a_iClassId)
    {
    case 4:
    {
        IKBaseClass* pLevel = pPages ? pPages->GetLevel() : nullptr;
        return pLevel && pLevel->QueryObject(a_iCategory, a_iClassId, a_iCount, a_pOut);
    }
    case 5: return Answer(pPages ? pPages->GetLevel() : nullptr);
    case 9: return Answer(this);
    case 59: return Answer(pPages ? pPages->GetLocManager() : nullptr);
    default:
    {
        IKBaseClass* pGameManager = pPages ? pPages->GetGameManager() : nullptr;
        if (!pGameManager)
            return false;
        if (pGameManager->GetClassWord() == KMakeClassWord(12, std::uint32_t(a_iClassId)))
            return Answer(pGameManager);
        return pGameManager->QueryObject(a_iCategory, a_iClassId, a_iCount, a_pOut);
    }
    }
}

int CKCoreManager::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    if (IKSavingInterfaces* pSaving = pPages ? pPages->GetSavingManager() : nullptr)
        pSaving->RegisterObject(this, nullptr);
    // The cast gives null both for an empty root and for one that is not serialisable, and either
    // is skipped.
    if (IKSerializable* pRoot = dynamic_cast<IKSerializable*>(m_pGroupRoot))
        pRoot->DeclareSave(a_iKind);
    return 1;
}

int CKCoreManager::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel && a_pFile)
    {
        a_pFile->WriteInt(m_pGroupRoot);
        a_pFile->WriteInt(m_pSecondRef);
    }
    return 1;
}

int CKCoreManager::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    if (a_pFile)
    {
        // Must read in the order Save wrote: group root first, second object next.
        a_pFile->ReadInt(&m_pGroupRoot);
        a_pFile->ReadInt(&m_pSecondRef);
    }
    return 1;
}
