/*
 * Gathers the objects that belong in a save and writes them out as one list of records. Declare
 * sets the save kind and asks the game loop and the core manager to declare their objects, which
 * enter the list through RegisterObject. SaveGame then writes the count and one record per object,
 * with GetObjectRef turning pointers into reference words, while ListParticipants stops after the
 * gathering. The kind in m_iMode is the shared switch: registration and reference lookup answer
 * only between Declare and the return to KSaveIdle.
 */
#include "Legacy/Core/CKSavingManager.h"

#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKCoreManager.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include <cstring>
#include <new>

namespace
{
// The pair repeats Category and ClassId of the class and must stay equal to them.
const CKTClassRegistration<CKSavingManager> s_oSavingManagerRegistration(12, 6);

bool SavingIsSaveKind(int a_iKind)
{
    return a_iKind == KSaveCheckpoint || a_iKind == KSaveProgress || a_iKind == KSaveOptions;
}

// Writes low byte first whatever the host's byte order: 0x00000102 goes out as 02 01 00 00. A
// partial write counts as failure.
bool SavingWriteU32(IKFile* a_pFile, std::uint32_t a_u)
{
    const std::uint8_t a[4] = {std::uint8_t(a_u), std::uint8_t(a_u >> 8), std::uint8_t(a_u >> 16),
                               std::uint8_t(a_u >> 24)};
    return a_pFile->Write(a, 4) == 4;
}
} // namespace

CKSavingManager::~CKSavingManager()
{
    FreeDeclared();
    // The registry is cleared only when it still points here, so destroying another instance
    // leaves the registered one in place.
    if (CKYellowPages* pPages = oGetLegacyYellowPages())
        if (pPages->GetSavingManager() == this)
            pPages->SetSavingManager(nullptr);
}

// Frees the pointer array only; the objects belong to others. m_iCapacity keeps its value, which
// RegisterObject uses when it finds no array.
void CKSavingManager::FreeDeclared()
{
    delete[] m_ppDeclared;
    m_ppDeclared = nullptr;
    m_iCount = 0;
}

bool CKSavingManager::IsRegistered(const IKBaseClass* a_pObject) const
{
    for (int i = 0; i < m_iCount; ++i)
        if (m_ppDeclared[i] == a_pObject)
            return true;
    return false;
}

void CKSavingManager::RegisterObject(IKBaseClass* a_pObject, IKBaseClass* a_pOwner)
{
    (void)a_pOwner;
    if (!SavingIsSaveKind(m_iMode) || !a_pObject || IsRegistered(a_pObject))
        return;
    if (!m_ppDeclared || m_iCount >= m_iCapacity)
    {
        // Without an array the current capacity is used as it is; a full one grows by ten, so the
        // eleventh object takes it from 10 to 20.
        const int iCapacity = m_ppDeclared ? m_iCapacity + 10 : m_iCapacity;
        IKBaseClass** ppGrown = new (std::nothrow) IKBaseClass*[std::size_t(iCapacity)];
        if (!ppGrown)
            return;
        if (m_iCount)
            std::memcpy(ppGrown, m_ppDeclared, sizeof(IKBaseClass*) * std::size_t(m_iCount));
        delete[] m_ppDeclared;
        m_ppDeclared = ppGrown;
        m_iCapacity = iCapacity;
    }
    m_ppDeclared[m_iCount++] = a_pObject;
}

std::uint32_t CKSavingManager::GetObjectRef(const IKBaseClass* a_pObject) const
{
    if (!SavingIsSaveKind(m_iMode) || !a_pObject)
        return KNoObjectRef;
    const int iCategory = a_pObject->GetClassCategory(), iClassId = a_pObject->GetClassId();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    // Negative numbers are refused before the casts, which would turn -1 into a huge unsigned
    // index.
    if (iCategory < 0 || iClassId < 0 || !pFactory || !pFactory->Find(std::uint32_t(iCategory), std::uint32_t(iClassId)))
        return KNoObjectRef;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    const CKLoadingManager* pLoader = KFindInPages<const CKLoadingManager>(&CKYellowPages::GetLoadingManager);
    const CKLoadingManager::oSClassRecord* pClass =
        pLoader ? pLoader->FindClass(std::uint32_t(iCategory), std::uint32_t(iClassId)) : nullptr;
    if (pClass && pClass->m_bHasObjects)
    {
        // Only the level-wide slots are searched. An object of a sector lies after them, so it
        // gets KNoObjectRef.
        for (std::uint32_t i = 0; i < pClass->m_uLevelCount; ++i)
            if (pClass->At(i) == a_pObject)
                return KMakeObjectRef(std::uint32_t(iCategory), std::uint32_t(iClassId), i);
        return KNoObjectRef;
    }
    // The game manager, which no level holds (the game file makes it), is
    // named by its class word: the loading manager's ResolveSavedRef finds
    // it again.
    if (pPages && a_pObject == pPages->GetGameManager())
        return KMakeObjectRef(std::uint32_t(iCategory), std::uint32_t(iClassId), 0);
    return KNoObjectRef;
}

int CKSavingManager::WriteObjectRef(IKFile* a_pFile, IKBaseClass* a_pObject)
{
    // A null or unnameable object still writes four bytes, the KNoObjectRef word, so the reader's
    // position stays in step.
    return a_pFile && SavingWriteU32(a_pFile, GetObjectRef(a_pObject)) ? 4 : 0;
}

int CKSavingManager::WriteNamedRef(IKFile* a_pFile, void* a_pResource)
{
    if (!a_pFile)
        return 0;
    const GfxTexture* pTexture = static_cast<const GfxTexture*>(a_pResource);
    const std::size_t uNameLength = pTexture ? std::strlen(pTexture->m_acName) : 0;
    // A name too long for the 16-bit length is written as no name, since the cast would wrap:
    // 65537 would become 1.
    if (!pTexture || uNameLength > 0xFFFE)
    {
        const std::uint8_t aZero[2] = {0, 0};
        return a_pFile->Write(aZero, 2);
    }
    const std::uint16_t uLength = std::uint16_t(uNameLength);
    const std::uint8_t aLength[2] = {std::uint8_t(uLength), std::uint8_t(uLength >> 8)};
    int iWritten = a_pFile->Write(aLength, 2);
    if (uLength)
        iWritten += a_pFile->Write(pTexture->m_acName, uLength);
    return iWritten;
}

void CKSavingManager::Declare(int a_iKind)
{
    FreeDeclared();
    m_iMode = a_iKind;
    m_iCapacity = 10;
    m_ppDeclared = new (std::nothrow) IKBaseClass*[10];
    // The mode is already set here, because RegisterObject ignores calls without a save kind. The
    // game loop goes first, which fixes the order of the records.
    if (IKSerializable* pLoop = KFindInPages<IKSerializable>(&CKYellowPages::GetGameLoop))
        pLoop->DeclareSave(a_iKind);
    if (CKCoreManager* pCore = oGetLegacyCoreManager())
        pCore->DeclareSave(a_iKind);
}

std::vector<IKBaseClass*> CKSavingManager::ListParticipants(int a_iKind)
{
    std::vector<IKBaseClass*> vParticipants;
    if (!SavingIsSaveKind(a_iKind))
        return vParticipants;
    m_bListingOnly = true;
    Declare(a_iKind);
    m_bListingOnly = false;
    // The pointers are copied out before FreeDeclared deletes the array they come from.
    if (m_ppDeclared)
        vParticipants.assign(m_ppDeclared, m_ppDeclared + m_iCount);
    FreeDeclared();
    m_iState = IdleState;
    m_iMode = KSaveIdle;
    return vParticipants;
}

int CKSavingManager::SaveGame(IKFile* a_pFile, int a_iKind, int a_iSize)
{
    // A null file takes the same exit as a negative position, before anything is declared.
    const int iBase = a_pFile ? a_pFile->Tell() : -1;
    if (iBase < 0 || !SavingIsSaveKind(a_iKind))
        return 0;
    Declare(a_iKind);
    // The save is built in a scratch memory file of its own and handed to
    // the file in one write: a file that takes less (a full buffer that is
    // not the file's own) fails the save instead of keeping a cut list whose
    // end offsets point past its data. End offsets count from the file's
    // position.
    CFileInMem oScratch;
    CKFileMem oBuild;
    bool bOk = oScratch.Init(1024, 4096) && oBuild.Open(&oScratch, 1, 0);
    oBuild.SetWriter(this);
    bOk = bOk && SavingWriteU32(&oBuild, std::uint32_t(m_iCount));
    for (int i = 0; i < m_iCount && bOk; ++i)
    {
        IKSerializable* pObject = dynamic_cast<IKSerializable*>(m_ppDeclared[i]);
        const int iPlaceholder = oBuild.Tell();
        // The count is already written, so an object that is not serializable fails the save
        // instead of being skipped. The end offset is a zero until the data's length is known.
        bOk = pObject && SavingWriteU32(&oBuild, GetObjectRef(pObject)) && SavingWriteU32(&oBuild, 0);
        if (!bOk)
            break;
        pObject->Save(&oBuild, a_iKind);
        const std::int64_t iEnd = std::int64_t(oBuild.Tell()) + iBase;
        // With iBase 100, the first record starts at 4 and its data at 12; 20 bytes of data end at
        // 32, so 132 is stored at 8. The last seek returns to the end, or the next record would
        // overwrite this one. The sum is made in 64 bits so that the range check sees it before it
        // can overflow.
        bOk = iEnd <= 0x7FFFFFFF && oBuild.Seek(iPlaceholder + 4, 0) == 0 && SavingWriteU32(&oBuild, std::uint32_t(iEnd))
              && oBuild.Seek(0, 2) == 0;
    }
    const int iUsed = oScratch.m_iUsed;
    oBuild.Close();
    // A save larger than its room would overwrite what follows it.
    bOk = bOk && (a_iSize <= 0 || iUsed <= a_iSize) && a_pFile->Write(oScratch.m_pData, iUsed) == iUsed;
    // Failures in the loop break out instead of returning, so this reset to idle runs for them
    // too.
    FreeDeclared();
    m_iState = IdleState;
    m_iMode = KSaveIdle;
    return bOk ? 1 : 0;
}
