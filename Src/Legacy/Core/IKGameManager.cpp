#include "Legacy/Core/IKGameManager.h"

#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKGameLoop.h"
#include "Legacy/Core/IKPlayer.h"
#include "Legacy/Core/IKTime.h"

#include <cstring>

namespace
{
CKLoadingManager* GameManagerLoader()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? dynamic_cast<CKLoadingManager*>(pPages->GetLoadingManager()) : nullptr;
}
} // namespace

IKGameManager::~IKGameManager()
{
    ShutdownBase();
}

IKPlayer* IKGameManager::GetPlayer(int a_iIndex) const
{
    if (!m_pPlayers || a_iIndex < 0 || a_iIndex >= PlayerCount)
        return nullptr;
    return dynamic_cast<IKPlayer*>(reinterpret_cast<IKBaseClass*>(reinterpret_cast<unsigned char*>(m_pPlayers)
                                                                  + std::size_t(a_iIndex) * m_uPlayerSize));
}

int IKGameManager::OnMessage(int a_iMessage, void* a_pParameter)
{
    if (((a_iMessage >> 8) & 0xFF) == MessageFamilyLevel && m_pLevel)
        return m_pLevel->OnMessage(a_iMessage, a_pParameter);
    return 1;
}

bool IKGameManager::QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut)
{
    if (a_iCategory != 12 || !m_pPlayers || !a_pOut
        || std::uint32_t(a_iClassId) != KRefClassId(GetPlayerClassWord()))
        return false;
    if (a_iCount <= 1)
    {
        *static_cast<IKBaseClass**>(a_pOut) = GetPlayer(0);
        return true;
    }
    IKBaseClass** ppTable = *static_cast<IKBaseClass***>(a_pOut);
    for (int i = 0; i < a_iCount; ++i)
        ppTable[i] = i < PlayerCount ? GetPlayer(i) : nullptr;
    return true;
}

int IKGameManager::DeclareSave(int a_iKind)
{
    for (int i = 0; i < PlayerCount; ++i)
        if (IKPlayer* pPlayer = GetPlayer(i))
            pPlayer->DeclareSave(a_iKind);
    return 1;
}

int IKGameManager::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveGame && a_pFile)
        a_pFile->WriteValues(&m_i32NumNextLevel, 4, 1);
    return 1;
}

int IKGameManager::Load(IKFile* a_pFile, int a_iKind)
{
    std::int32_t iLevel = 0;
    if (a_iKind == KSaveGame && a_pFile && a_pFile->ReadValues(&iLevel, 4, 1) == 4)
        m_i32NumNextLevel = iLevel;
    return 1;
}

int IKGameManager::InitBase()
{
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    const std::uint32_t uPlayerWord = GetPlayerClassWord();
    if (pFactory && !m_pPlayers)
        m_pPlayers = pFactory->CreateArray(KRefCategory(uPlayerWord), KRefClassId(uPlayerWord), PlayerCount,
                                           &m_uPlayerSize);
    if (!m_pSaveMemory)
    {
        m_pSaveMemory = new CFileInMem();
        if (m_pSaveMemory->Init(SaveMemorySize, 0))
        {
            // The whole block is the save data: its used size is its size.
            m_pSaveMemory->m_iUsed = SaveMemorySize;
            if (CFileIOManager* pFiles = oGetLegacyFileIOManager())
                m_pSaveFile = pFiles->OpenMemory(m_pSaveMemory, 2, false, 0);
        }
    }
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        m_pLevel = pPages->GetLevel();
    return 1;
}

void IKGameManager::ShutdownBase()
{
    if (CKLoadingManager* pLoader = GameManagerLoader())
        if (pLoader->GetCurrentSectorFile() >= 0)
            pLoader->UnloadSector(pLoader->GetCurrentSectorFile());
    if (m_pPlayers)
    {
        if (const CKCoreFactory* pFactory = oGetLegacyFactory())
            pFactory->DestroyArray(m_pPlayers);
        m_pPlayers = nullptr;
    }
    if (m_pSaveFile)
    {
        if (CFileIOManager* pFiles = oGetLegacyFileIOManager())
            pFiles->CloseFile(m_pSaveFile);
        m_pSaveFile = nullptr;
    }
    delete m_pSaveMemory;
    m_pSaveMemory = nullptr;
}

int IKGameManager::PerformLevelChange()
{
    const int iLevel = m_i32NumNextLevel;
    m_i32NumNextLevel = -1;
    if (iLevel < 0)
        return 1;
    CKLoadingManager* pLoader = GameManagerLoader();
    if (!pLoader)
        return CKLoadingManager::ErrFileNotOpened;
    if (pLoader->IsLevelLoaded())
        pLoader->ReleaseLevelData();
    return pLoader->ImportKLevel(iLevel);
}

int IKGameManager::BeginGameBase()
{
    if (CKLoadingManager* pLoader = GameManagerLoader())
        pLoader->ReadLocalisationFile(0, KSaveGlobalLoc, 0);
    const int iResult = PerformLevelChange();
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    if (IKGameLoop* pLoop = pPages ? dynamic_cast<IKGameLoop*>(pPages->GetGameLoop()) : nullptr)
        if (pLoop->GetTime() && pLoop->GetTime()->GetState() == IKTime::Stopped)
            pLoop->Start();
    return iResult;
}

void IKGameManager::ResetSavesBase()
{
    for (int i = 0; i < PlayerCount; ++i)
        if (IKPlayer* pPlayer = GetPlayer(i))
            pPlayer->Reset();
    if (m_pSaveMemory && m_pSaveMemory->m_pData)
        std::memset(m_pSaveMemory->m_pData, 0, std::size_t(m_pSaveMemory->m_iCapacity));
}
