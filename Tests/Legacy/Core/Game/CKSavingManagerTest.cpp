#include "KGameTestHelpers.h"

#include "Legacy/Core/CKSavingManager.h"
#include "Legacy/Core/Game/CKLevel.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

#include <cstring>

namespace
{
// A level whose class table names the players (found through the game
// manager), three SAS and a notified object.
std::vector<oSLegacyClassRecords> SaveLevelClasses()
{
    oCLegacyRecordBuilder oValue;
    oValue.U32(0);
    return {
        {12, 17, 3, 1, 0, {oLegacySasData(0, 0, {}, {}), oLegacySasData(0, 0, {}, {}), oLegacySasData(0, 0, {}, {})}},
        {12, 70, 1, 1, 0, {oValue.Take()}},
        {12, 97, 0, 0, 0, {{}, {}, {}, {}, {}, {}}},
    };
}
} // namespace

class CKSavingManagerTest : public KLegacyGameTest
{
protected:
    void SetUp() override
    {
        KLegacyGameTest::SetUp();
        WriteFile("GAME.KWN", oBuildLegacyGameFile(60, {{12, 60, oLegacyGameManagerData(1)}}));
        WriteFile("LVL001\\LVL01.KWN", oBuildLegacyLevelFile(1, 0, SaveLevelClasses()));
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pSaving = KGetGameLoop()->GetSavingManager();
        m_pManager = dynamic_cast<KTestGameManager*>(oGetLegacyYellowPages()->GetGameManager());
        ASSERT_NE(nullptr, m_pManager);
        m_pNotified = dynamic_cast<KTestNotified*>(Loader()->ResolveObjectRef(oLegacyRef(12, 70)));
        ASSERT_NE(nullptr, m_pNotified);
    }
    void TearDown() override
    {
        KTestGameManager::s_vDeclared.clear();
        KLegacyGameTest::TearDown();
    }
    CKSavingManager* m_pSaving = nullptr;
    KTestGameManager* m_pManager = nullptr;
    KTestNotified* m_pNotified = nullptr;
};

TEST_F(CKSavingManagerTest, ASaveListsEachDeclaredObjectOnceWithReferencesAndEndOffsets)
{
    // The notified object is declared twice; it refers to the third SAS.
    KTestGameManager::s_vDeclared = {m_pNotified};
    m_pNotified->m_uValue = 0x1234;
    m_pNotified->m_pRef = Loader()->ResolveObjectRef(oLegacyRef(12, 17, 2));
    CFileInMem oRecord;
    oRecord.Init(16, 16);
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oRecord, 1, 0));
    // Written at offset 3 of the file: end offsets are absolute.
    const std::uint8_t aLead[3] = {9, 9, 9};
    oFile.Write(aLead, 3);
    EXPECT_EQ(1, m_pSaving->SaveGame(&oFile, KSaveCheckpoint, 0));
    EXPECT_EQ(CKSavingManager::IdleState, m_pSaving->GetState());
    EXPECT_EQ(KSaveIdle, m_pSaving->GetMode());

    // The game manager comes first (no level object: named by its class
    // word, 60 * 64 + 12; no data for kind 4), then the player in progress
    // (declared by the game manager; no data for kind 4), then the notified
    // object once: its
    // reference 70 * 64 + 12 = 4492, its end offset, its value and the
    // reference word of the third SAS, 2 * 131072 + 17 * 64 + 12 = 263244.
    std::vector<oSLegacySavedObject> vObjects;
    vObjects.push_back({oLegacyRef(12, 60), {}});
    vObjects.push_back({oLegacyRef(12, 97, 0), {}});
    vObjects.push_back({4492, {0x34, 0x12, 0, 0, 0x4C, 0x04, 0x04, 0x00}});
    std::vector<std::uint8_t> vExpected = {9, 9, 9};
    const std::vector<std::uint8_t> vList = oBuildLegacyObjectList(vObjects, 3);
    vExpected.insert(vExpected.end(), vList.begin(), vList.end());
    ASSERT_EQ(vExpected.size(), std::size_t(oRecord.m_iUsed));
    EXPECT_EQ(vExpected, std::vector<std::uint8_t>(oRecord.m_pData, oRecord.m_pData + oRecord.m_iUsed));
    // The last record's end offset is the end of the file.
    EXPECT_EQ(0, std::memcmp(oRecord.m_pData + oRecord.m_iUsed - 12, "\x27\0\0\0", 4));
}

TEST_F(CKSavingManagerTest, AProgressSaveKeepsThePlayerInProgressInTheFirstSlot)
{
    for (int i = 0; i < 6; ++i)
    {
        m_pManager->GetPlayer(i)->m_uProgressFlags = 0x100u + std::uint32_t(i);
        m_pManager->GetPlayer(i)->m_uRestoreMark = std::uint8_t(i + 1);
    }
    CFileInMem oRecord;
    oRecord.Init(16, 16);
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oRecord, 1, 0));
    ASSERT_EQ(1, m_pSaving->SaveGame(&oFile, KSaveProgress, 0));
    // Player 1 took player 0's progress and the restore mark; only the game
    // manager (its card slots in use) and player 1 are listed: 4 + (4 + 4 +
    // 4) + (4 + 4 + 5).
    EXPECT_EQ(0x100u, m_pManager->GetPlayer(1)->m_uProgressFlags);
    EXPECT_EQ(1, m_pManager->GetPlayer(1)->m_uRestoreMark);
    EXPECT_EQ(4 + 12 + 13, oRecord.m_iUsed);
    m_pManager->NewGame();
    EXPECT_EQ(0u, m_pManager->GetPlayer(1)->m_uProgressFlags);
    oFile.Seek(0, 0);
    // The game manager, named by its class word, reads back too: its
    // restore (player 0 after Init) gives player 0 the first slot's state.
    ASSERT_TRUE(Loader()->LoadObjectList(&oFile, KSaveProgress));
    const std::uint32_t auFlags[6] = {0x100u, 0x100u, 0, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(auFlags[i], m_pManager->GetPlayer(i)->m_uProgressFlags) << i;
    EXPECT_EQ(1, m_pManager->GetPlayer(1)->m_uRestoreMark);
}

TEST_F(CKSavingManagerTest, ASettingsSaveReadsBackIntoTheGameManager)
{
    // The settings record (kind 6) of the game manager, which no level
    // holds, names it by its class word and reads back into it; words of
    // other objects no level holds, and of a later index, name nothing.
    CFileInMem oRecord;
    oRecord.Init(16, 16);
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oRecord, 1, 0));
    ASSERT_EQ(1, m_pSaving->SaveGame(&oFile, KSaveOptions, 0));
    // The game manager's language, then the input module (no level holds
    // it: -1; nothing of its own for kind 6).
    const std::vector<std::uint8_t> vExpected =
        oBuildLegacyObjectList({{oLegacyRef(12, 60), {0, 0, 0, 0}}, {oLegacyNoRef, {}}});
    EXPECT_EQ(vExpected, std::vector<std::uint8_t>(oRecord.m_pData, oRecord.m_pData + oRecord.m_iUsed));
    ASSERT_EQ(-1, m_pManager->GetSavedLanguage());
    oFile.Seek(0, 0);
    ASSERT_TRUE(Loader()->LoadObjectList(&oFile, KSaveOptions));
    EXPECT_EQ(0, m_pManager->GetSavedLanguage());

    const std::vector<std::uint8_t> vOthers = oBuildLegacyObjectList(
        {{oLegacyRef(12, 60, 1), {3, 0, 0, 0}}, {oLegacyRef(12, 61), {4, 0, 0, 0}}});
    KMemBytes oOthers(vOthers);
    ASSERT_TRUE(Loader()->LoadObjectList(&oOthers.m_oFile, KSaveOptions));
    EXPECT_EQ(0, m_pManager->GetSavedLanguage());
}

TEST_F(CKSavingManagerTest, ASaveThatDoesNotFitItsBufferFails)
{
    CFileInMem oOwner;
    oOwner.Init(20, 0);
    oOwner.m_iUsed = 0;
    CFileInMem oBorrowed(oOwner); // not owned: never grown
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oBorrowed, 1, 0));
    EXPECT_EQ(0, m_pSaving->SaveGame(&oFile, KSaveProgress, 20));
    EXPECT_EQ(0, oBorrowed.m_iUsed);
    EXPECT_EQ(KSaveIdle, m_pSaving->GetMode());
    EXPECT_EQ(0, m_pSaving->SaveGame(&oFile, KSaveLevel, 20));
}

TEST_F(CKSavingManagerTest, SavedListsSkipRecordsNamingNoObjectAndRefuseDamage)
{
    KTestGameManager::s_vDeclared = {m_pNotified};
    const std::vector<std::uint8_t> vList = oBuildLegacyObjectList(
        {{oLegacyRef(12, 70), {5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}}, {oLegacyNoRef, {1, 2, 3}},
         {oLegacyRef(12, 17, 9), {1}}, {oLegacyRef(12, 70), {6, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}}});
    KMemBytes oList(vList);
    EXPECT_TRUE(Loader()->LoadObjectList(&oList.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(6u, m_pNotified->m_uValue);
    std::vector<std::uint8_t> vCut = vList;
    vCut.resize(vCut.size() - 3);
    std::vector<std::uint8_t> vCount = vList;
    vCount[0] = 0xFF;
    vCount[3] = 0x7F;
    for (const std::vector<std::uint8_t>* p : {&vCut, &vCount})
    {
        KMemBytes oBad(*p);
        EXPECT_FALSE(Loader()->LoadObjectList(&oBad.m_oFile, KSaveCheckpoint));
    }
}

TEST_F(CKSavingManagerTest, ASavedListNamingAnObjectOutsideItsKindChangesNothing)
{
    // The notified object takes part in checkpoint saves; the SAS (saved
    // with the level only) and the players outside the kind do not. A list
    // naming one of those is refused whole, even after a good record, and
    // the good record is not read either.
    KTestGameManager::s_vDeclared = {m_pNotified};
    m_pNotified->m_uValue = 1;
    const std::uint32_t auOutside[] = {oLegacyRef(12, 17, 0), oLegacyRef(12, 17, 2)};
    for (std::uint32_t uOutside : auOutside)
    {
        const std::vector<std::uint8_t> vList = oBuildLegacyObjectList(
            {{oLegacyRef(12, 70), {5, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}}, {uOutside, std::vector<std::uint8_t>(56, 0x7F)}});
        KMemBytes oList(vList);
        EXPECT_FALSE(Loader()->LoadObjectList(&oList.m_oFile, KSaveCheckpoint)) << uOutside;
        EXPECT_EQ(1u, m_pNotified->m_uValue) << uOutside;
    }
    // Undeclared, the notified object takes part in no kind; listing who
    // takes part in kind 5 (the manager and the kept slot, player 1) leaves
    // the slot as it is.
    KTestGameManager::s_vDeclared.clear();
    m_pManager->GetPlayer(0)->m_uProgressFlags = 0x77;
    m_pManager->GetPlayer(1)->m_uProgressFlags = 0x11;
    const std::vector<std::uint8_t> vProgress =
        oBuildLegacyObjectList({{oLegacyRef(12, 70), {9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}}});
    KMemBytes oProgress(vProgress);
    EXPECT_FALSE(Loader()->LoadObjectList(&oProgress.m_oFile, KSaveProgress));
    EXPECT_EQ(1u, m_pNotified->m_uValue);
    EXPECT_EQ(0x11u, m_pManager->GetPlayer(1)->m_uProgressFlags);
    // Declared, the same record is read.
    KTestGameManager::s_vDeclared = {m_pNotified};
    KMemBytes oGood(vProgress);
    EXPECT_TRUE(Loader()->LoadObjectList(&oGood.m_oFile, KSaveCheckpoint));
    EXPECT_EQ(9u, m_pNotified->m_uValue);
}

TEST(CKSavingManager, AnEmptySaveIsTheCountAlone)
{
    oRestoreLegacyCore();
    CKSavingManager oSaving;
    CFileInMem oRecord;
    oRecord.Init(16, 16);
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oRecord, 1, 0));
    EXPECT_EQ(1, oSaving.SaveGame(&oFile, KSaveOptions, 0));
    EXPECT_EQ(4, oRecord.m_iUsed);
    EXPECT_EQ(0, std::memcmp("\0\0\0\0", oRecord.m_pData, 4));
    // Outside a save every object is named -1 and nothing registers.
    oSaving.RegisterObject(&oSaving, nullptr);
    EXPECT_EQ(0, oSaving.GetDeclaredCount());
    EXPECT_EQ(KNoObjectRef, oSaving.GetObjectRef(&oSaving));
}

TEST_F(CKSavingManagerTest, ASaveLargerThanItsLimitWritesNothing)
{
    KTestGameManager::s_vDeclared = {m_pNotified};
    CFileInMem oRecord;
    oRecord.Init(64, 64);
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oRecord, 1, 0));
    // The list holds the manager and the notified object (4 + 12 + 12 + 4 at
    // least): a limit of 8 bytes is too small, 0 sets none.
    EXPECT_EQ(0, m_pSaving->SaveGame(&oFile, KSaveCheckpoint, 8));
    EXPECT_EQ(0, oRecord.m_iUsed);
    EXPECT_EQ(0, oFile.Tell());
    EXPECT_EQ(1, m_pSaving->SaveGame(&oFile, KSaveCheckpoint, 0));
    const int iSize = oRecord.m_iUsed;
    ASSERT_GT(iSize, 8);
    oFile.Seek(0, 0);
    EXPECT_EQ(1, m_pSaving->SaveGame(&oFile, KSaveCheckpoint, iSize));
    EXPECT_EQ(0, m_pSaving->SaveGame(&oFile, KSaveCheckpoint, iSize - 1));
}

TEST_F(CKSavingManagerTest, TheSaveAreaWritesTheCurrentCardSlotAndTheProgressRecordCarriesTheSlotsInUse)
{
    ASSERT_NE(nullptr, m_pManager->GetSaveMemory());
    ASSERT_NE(nullptr, m_pManager->GetSaveFile());
    EXPECT_EQ(1, m_pManager->GetCardSlot());
    EXPECT_FALSE(m_pManager->FinishLoad()) << "the card slot is not in use yet";
    KTestGameManager::s_vDeclared = {m_pNotified};
    m_pNotified->m_uValue = 0x4321;
    ASSERT_TRUE(m_pManager->PrepareSave());
    EXPECT_EQ(2u, m_pManager->GetCardSlotsInUse());
    // The running game lies at card slot 1: its object count first; the
    // common part before it is still empty.
    const std::uint8_t* pImage = m_pManager->GetSaveMemory()->m_pData;
    EXPECT_GT(pImage[IKGameManager::CardSlotSize], 0u);
    EXPECT_EQ(0u, pImage[0]);
    // The common part carries the mask: a restore finds the card slot again.
    IKFile* pFile = m_pManager->GetSaveFile();
    ASSERT_EQ(0, pFile->Seek(0, 0));
    ASSERT_EQ(1, m_pSaving->SaveGame(pFile, KSaveProgress, IKGameManager::CommonPartSize));
    m_pManager->SetCardSlotsInUse(0);
    m_pNotified->m_uValue = 0;
    ASSERT_EQ(0, pFile->Seek(0, 0));
    ASSERT_TRUE(Loader()->LoadObjectList(pFile, KSaveProgress));
    EXPECT_EQ(2u, m_pManager->GetCardSlotsInUse());
    EXPECT_TRUE(m_pManager->FinishLoad());
    EXPECT_EQ(0x4321u, m_pNotified->m_uValue);

    // No current card slot: nothing is written and the mask stays.
    m_pManager->SetCardSlot(-1);
    EXPECT_FALSE(m_pManager->PrepareSave());
    EXPECT_FALSE(m_pManager->FinishLoad());
    EXPECT_EQ(2u, m_pManager->GetCardSlotsInUse());
    m_pManager->SetCardSlot(IKGameManager::CardSlotCount);
    EXPECT_EQ(-1, m_pManager->GetCardSlot());
}
