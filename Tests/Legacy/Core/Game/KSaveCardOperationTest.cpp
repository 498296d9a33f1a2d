/*
 * Drives the memory card save operation through its outcomes with a scripted card, a scripted slot
 * chooser and the engine's own display. A test sets the card's answers and the transfer flags,
 * then Run points the operation at the fakes and returns the outcome, while m_iResult keeps the
 * message number. The card's files all open on one memory image, so a load sees what an earlier
 * save wrote, and tests read that image directly. The messages and questions recorded by the
 * display pile up through a test, so the expected lists cover all its runs so far.
 */
#include "KGameTestHelpers.h"

#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKSavingManager.h"
#include "Legacy/Core/CMCManager.h"
#include "Legacy/Core/Game/CDefaultGameManager.h"
#include "Legacy/Core/Game/KSaveCardOperation.h"
#include "Legacy/Scene/CLocManager.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"

#include <deque>
#include <utility>

namespace
{
// Text ids reach the display with this bit set; Shown and Asked strip it, so that the tests can
// compare plain numbers.
constexpr int Bit = KSaveCardOperation::TextBit;

// Declared ahead because the file keeps a reference to its card, while the card creates such
// files. Write is defined below both classes, where the card's members are known.
class KScriptedCard;

// The card file: a memory file on the card's image. A card set to go away
// during the transfer of a game slot is missing from that write on.
class KCardMemFile : public CKFileMem
{
public:
    explicit KCardMemFile(KScriptedCard& a_rCard) : m_rCard(a_rCard) {}
    int Write(const void* a_pBuffer, int a_iCount) override;

    KScriptedCard& m_rCard;
};

// A card manager whose answers a test sets; its card files open on one
// image of the save-image size.
class KScriptedCard : public CIMCManager
{
public:
    bool Query0(int) override { return true; }
    bool IsCardMissing() override
    {
        // A display a test gives is destroyed by one of the queries (the
        // card check of a question makes them too).
        if (++m_iMissingQueries == m_iDestroyDisplayAt && m_pDisplayToDestroy)
        {
            delete m_pDisplayToDestroy;
            m_pDisplayToDestroy = nullptr;
        }
        return m_bMissing;
    }
    bool Query2() override { return false; }
    // The query is counted before it is compared: m_iUsableFor = 1 gives one usable answer and
    // then refusals, and 0 refuses from the first.
    bool IsCardUsable() override
    {
        ++m_iUsableQueries;
        return m_iUsableQueries <= m_iUsableFor;
    }
    void RefreshState() override { ++m_iRefreshes; }
    int GetFreeSpace() override { return m_iFree; }
    bool StartUp9() override { return true; }
    bool StartUp10() override { return true; }
    bool Release() override { return true; }
    int Query12() override { return 1; }
    bool Query13() override { return true; }
    bool Query14() override { return true; }
    // An amount equal to the free space already counts as short: 180 is short with 180 free and
    // fits with 181.
    bool IsShortOfSpace(int a_iAmount) override { return a_iAmount >= m_iFree; }
    bool Query16() override { return true; }
    // Leaves the status at 1, that of a sound save, so queries after a creation find a save. In
    // these tests 0 stands for no save and 2 for a damaged one.
    bool CreateSave() override
    {
        ++m_iCreates;
        m_iStatus = 1;
        return true;
    }
    // The status is left alone here, so after a repair it is the creation that brings it to 1.
    bool RepairSave() override
    {
        ++m_iRepairs;
        return m_bRepairWorks;
    }
    int GetSaveStatus() override { return m_iStatus; }
    bool Query20() override { return true; }
    bool Query21() override { return true; }
    bool MountCardFile(IKFile*) override
    {
        ++m_iMounts;
        return true;
    }
    bool CommitCardFile(IKFile*) override
    {
        ++m_iCommits;
        return true;
    }
    IKFile* OpenCardFile(const char*, int a_iMode, int, int) override
    {
        ++m_iOpens;
        // The image grows: nothing but the operation keeps a transfer
        // inside its layout.
        if (!m_oImage.m_pData && !m_oImage.Init(KSaveCardOperation::ImageSize, 4096))
            return nullptr;
        auto* pFile = new KCardMemFile(*this);
        pFile->Open(&m_oImage, a_iMode, 0);
        return pFile;
    }
    // Takes back the file allocated by OpenCardFile: it is closed, its result kept, then deleted,
    // so the caller must drop its pointer. A null file gives 0.
    int CloseCardFile(IKFile* a_pFile) override
    {
        const int iResult = a_pFile ? a_pFile->Close() : 0;
        delete a_pFile;
        return iResult;
    }

    // Outlives the files opened on it; it is set up by the first opening and kept for the later
    // ones.
    CFileInMem m_oImage;
    bool m_bMissing = false;
    bool m_bRepairWorks = true;
    bool m_bRemoveOnSlotWrite = false;
    int m_iUsableFor = 1 << 30; // usable answers before the card is unusable
    int m_iUsableQueries = 0;
    int m_iFree = 1000;
    int m_iStatus = 0;
    int m_iRefreshes = 0, m_iCreates = 0, m_iRepairs = 0, m_iMounts = 0, m_iCommits = 0, m_iOpens = 0;
    int m_iMissingQueries = 0;
    int m_iDestroyDisplayAt = 0;
    CManager2d* m_pDisplayToDestroy = nullptr;
};

int KCardMemFile::Write(const void* a_pBuffer, int a_iCount)
{
    // The size of the write picks out the slot: smaller blocks before it still go through. The 0
    // returned is a short write, and from here the card also answers that it is missing.
    if (m_rCard.m_bRemoveOnSlotWrite && a_iCount == KSaveCardOperation::SlotSize)
    {
        m_rCard.m_bMissing = true;
        return 0;
    }
    return CKFileMem::Write(a_pBuffer, a_iCount);
}

// An object whose saves take 300 bytes, more than a block's room on the
// card.
class KBigSave : public IKSerializable
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 71; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile* a_pFile, int) override
    {
        const std::vector<std::uint8_t> vBytes(300, 0xAB);
        // Reports success once the 300 bytes are taken, so a failure seen by the test comes from
        // the room on the card and not from this object.
        return a_pFile->Write(vBytes.data(), 300) == 300 ? 1 : 0;
    }
    int Load(IKFile*, int) override { return 1; }
};

// A game manager with a slot chooser that answers from a script of
// {still choosing, slot} steps.
class KChooserManager : public CDefaultGameManager
{
public:
    // The fixture holds this manager as a member, so Init runs before the engine is started in
    // SetUp, and Shutdown after TearDown.
    KChooserManager() { Init(); }
    ~KChooserManager() override { Shutdown(); }
    void OpenLoadSave(bool) override { ++m_iOpened; }
    std::uint8_t GetChosenSlot(bool, int* a_piSlot) override
    {
        ++m_iSteps;
        // An exhausted script answers "finished, no slot", so a loop that polls for a choice ends
        // even when it asks more often than the test planned.
        std::pair<int, int> oStep{0, -1};
        if (!m_dSteps.empty())
        {
            oStep = m_dSteps.front();
            m_dSteps.pop_front();
        }
        *a_piSlot = oStep.second;
        return std::uint8_t(oStep.first);
    }
    void BackToPreviousScreen(bool) override { ++m_iClosed; }

    std::deque<std::pair<int, int>> m_dSteps;
    int m_iOpened = 0, m_iSteps = 0, m_iClosed = 0;
};
} // namespace

// Sets up the sample engine for its display and texts, and supplies the card and the game manager
// itself. Each operation is a local of its test, so it is gone before the fakes it points to.
class KSaveCardTest : public KLegacyGameTest
{
protected:
    void SetUp() override
    {
        KLegacyGameTest::SetUp();
        WriteSample();
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pDisplay = dynamic_cast<CManager2d*>(oGetLegacyYellowPages()->GetManager2d());
        ASSERT_NE(nullptr, m_pDisplay);
        m_pLoc = dynamic_cast<CLocManager*>(oGetLegacyYellowPages()->GetLocManager());
        ASSERT_NE(nullptr, m_pLoc);
        // The game's texts show the free space the card needs through this
        // variable.
        oSLegacyLocGame oGame;
        // Declares the variable by name; without it there would be nothing for FreeSpaceVariable
        // to find. It is loaded after the start, into the engine's own localisation manager.
        oGame.m_vVariables = {{0, "TRC_MC_NEED_FREE_SPACE"}};
        KMemBytes oBytes(oLegacyLocGameData(oGame));
        ASSERT_EQ(1, m_pLoc->Load(&oBytes.m_oFile, KSaveGame));
    }
    int FreeSpaceVariable() const
    {
        return m_pLoc->GetVariable(std::uint32_t(m_pLoc->FindVariable("TRC_MC_NEED_FREE_SPACE")));
    }
    // A run on the scripted card (the platform's card with a_bStub).
    int Run(KSaveCardOperation& a_rOperation, int a_iDirection, bool a_bStub = false)
    {
        a_rOperation.m_iDirection = a_iDirection;
        a_rOperation.m_pGameManager = &m_oManager;
        // With a_bStub the operation keeps the card manager it would use by itself; the game
        // manager is replaced in both cases.
        if (!a_bStub)
            a_rOperation.m_pCardManager = &m_oCard;
        return a_rOperation.Run();
    }
    std::vector<int> Shown() const
    {
        std::vector<int> v;
        for (const auto& r : m_pDisplay->GetShownMessages())
            v.push_back(r.m_iTextId & ~Bit);
        return v;
    }
    std::vector<int> Asked() const
    {
        std::vector<int> v;
        for (const auto& r : m_pDisplay->GetQuestions())
            v.push_back(r.m_iTextId & ~Bit);
        return v;
    }
    void FillSaveMemory(std::uint8_t a_uSeed)
    {
        // Byte i is the seed plus 7 times i, cut to 8 bits. With seed 11, byte 0 is 11 and byte
        // 1000 is 7011 modulo 256, which is 99, so a shifted or partial copy shows.
        for (int i = 0; i < KSaveCardOperation::SlotSize; ++i)
            m_oManager.GetSaveMemory()->m_pData[i] = std::uint8_t(a_uSeed + i * 7);
    }

    KScriptedCard m_oCard;
    KChooserManager m_oManager;
    CManager2d* m_pDisplay = nullptr;
    CLocManager* m_pLoc = nullptr;
};

TEST_F(KSaveCardTest, ThePlatformsCardEndsEveryRunInTheErrorState)
{
    const struct
    {
        int m_iDirection;
        bool m_bSilent;
        int m_iResult, m_iOutcome;
        std::vector<int> m_vShown;
    } aCases[] = {
        {KSaveCardOperation::Save, false, 301, 4, {301}},
        {KSaveCardOperation::Load, false, 305, 2, {305}},
        {KSaveCardOperation::Load, true, 316, 4, {}},
    };
    // Even a silent load ends in an outcome and a result number; silence removes the message and
    // here changes the result from 305 to 316.
    for (const auto& rCase : aCases)
    {
        m_pDisplay->ScriptAnswers({});
        const std::size_t uShownBefore = m_pDisplay->GetShownMessages().size();
        KSaveCardOperation oOperation;
        oOperation.m_uTransferProfile = 1;
        oOperation.m_uSilent = rCase.m_bSilent;
        EXPECT_EQ(rCase.m_iOutcome, Run(oOperation, rCase.m_iDirection, true));
        EXPECT_EQ(rCase.m_iResult, oOperation.m_iResult);
        std::vector<int> vShown = Shown();
        // Earlier cases have already left messages in the display's list, so those are cut off and
        // only this run's are compared.
        vShown.erase(vShown.begin(), vShown.begin() + std::ptrdiff_t(uShownBefore));
        EXPECT_EQ(rCase.m_vShown, vShown) << rCase.m_iResult;
        // No run may leave a card file open behind it, whatever its outcome.
        EXPECT_EQ(nullptr, oOperation.m_pCardFile);
    }
    EXPECT_EQ(190, FreeSpaceVariable());
}

TEST_F(KSaveCardTest, LoadSavedGameOnThePlatformsCardStopsAfterItsFirstRun)
{
    // A slot is selected beforehand so that the -1 found afterwards shows that LoadSavedGame
    // resets it even when its first run fails.
    m_oManager.SetSelectedSlot(3);
    EXPECT_EQ(2, LoadSavedGame(&m_oManager));
    EXPECT_EQ(-1, m_oManager.GetSelectedSlot());
    // The chooser is opened only after a first run that succeeds, so here it stays closed.
    EXPECT_EQ(0, m_oManager.m_iOpened);
    EXPECT_EQ((std::vector<int>{305}), Shown());
    EXPECT_TRUE(Asked().empty());
}

TEST_F(KSaveCardTest, SavingNeedsRoomForANewSave)
{
    // The two amounts enclose the limit: the operation asks for 180, which is short with 180 free
    // and enough with 181. The text variable shows 190, not the amount asked for.
    m_oCard.m_iFree = 180;
    KSaveCardOperation oShort;
    oShort.m_uTransferProfile = 1;
    EXPECT_EQ(4, Run(oShort, KSaveCardOperation::Save));
    EXPECT_EQ(301, oShort.m_iResult);
    EXPECT_EQ(190, FreeSpaceVariable());
    EXPECT_EQ(0, m_oCard.m_iCreates);

    m_oCard.m_iFree = 181;
    KSaveCardOperation oEnough;
    oEnough.m_uTransferProfile = 1;
    oEnough.m_uTransferOptions = 1;
    EXPECT_EQ(0, Run(oEnough, KSaveCardOperation::Save));
    EXPECT_EQ(1, m_oCard.m_iCreates);
    EXPECT_EQ(1, m_oCard.m_iMounts);
    EXPECT_EQ(1, m_oCard.m_iCommits);
    // Only the second run got as far as asking, and its question was accepted without a script,
    // since no answers were set.
    EXPECT_EQ((std::vector<int>{0x130}), Asked());
    // 301 is from the first run. The second shows 0x191 twice because it creates the save as well
    // as filling it; a run on an existing save shows it once.
    EXPECT_EQ((std::vector<int>{301, 0x191, 0x191, 0x14C}), Shown());
    ASSERT_NE(nullptr, m_oCard.m_oImage.m_pData);
    // The two small blocks start at 0 and 206, each with a first byte of 1 once written. That
    // leaves 206 bytes for the first and puts the game slot at 412.
    EXPECT_EQ(1, m_oCard.m_oImage.m_pData[0]);
    EXPECT_EQ(1, m_oCard.m_oImage.m_pData[206]);
    // A completed run has withdrawn its card check from the display, before the operation itself
    // is destroyed.
    EXPECT_EQ(nullptr, m_pDisplay->GetCheckCallback());
}

TEST_F(KSaveCardTest, AGameSlotRoundTripsThroughTheCard)
{
    // With a save already there the run asks whether to overwrite (0x15B) and creates nothing.
    m_oCard.m_iStatus = 1;
    FillSaveMemory(11);
    KSaveCardOperation oSave;
    oSave.m_uTransferProfile = 1;
    oSave.m_uTransferSlot = 1;
    oSave.m_iGameSlot = 0;
    ASSERT_EQ(0, Run(oSave, KSaveCardOperation::Save));
    EXPECT_EQ((std::vector<int>{0x15B}), Asked());
    // The slot begins at 412, after the two small blocks, and its first byte is the seed itself.
    EXPECT_EQ(11, m_oCard.m_oImage.m_pData[412]);

    // Overwrites the memory with another pattern, so the load has something to undo: byte 1000 now
    // holds 7099 modulo 256, which is 187, and must return to 99.
    FillSaveMemory(99);
    KSaveCardOperation oLoad;
    oLoad.m_uTransferProfile = 1;
    oLoad.m_uTransferSlot = 1;
    oLoad.m_iGameSlot = 0;
    ASSERT_EQ(0, Run(oLoad, KSaveCardOperation::Load));
    EXPECT_EQ(std::uint8_t(11 + 1000 * 7), m_oManager.GetSaveMemory()->m_pData[1000]);
    EXPECT_EQ((std::vector<int>{0x15B, 0x15A}), Asked());
    EXPECT_EQ((std::vector<int>{0x191, 0x14C, 0x192, 0x14B}), Shown());
}

// Slots 1-4 would pass the end of the image: the transfer fails.
TEST_F(KSaveCardTest, SlotsPastTheImageFailTheirTransfer)
{
    m_oCard.m_iStatus = 1;
    // Tries the first slot past the end, the last of the range, one above it and a negative one;
    // each must fail the same way, with 362 for a save and 361 for a load.
    for (int iSlot : {1, 4, 5, -1})
    {
        KSaveCardOperation oSave;
        oSave.m_uTransferSlot = 1;
        oSave.m_iGameSlot = iSlot;
        EXPECT_EQ(5, Run(oSave, KSaveCardOperation::Save)) << iSlot;
        EXPECT_EQ(362, oSave.m_iResult);
        KSaveCardOperation oLoad;
        oLoad.m_uTransferSlot = 1;
        oLoad.m_iGameSlot = iSlot;
        EXPECT_EQ(5, Run(oLoad, KSaveCardOperation::Load)) << iSlot;
        EXPECT_EQ(361, oLoad.m_iResult);
    }
    // The memory image could grow to take such a write, so its unchanged size is what proves that
    // nothing was written past the layout.
    EXPECT_EQ(KSaveCardOperation::ImageSize, m_oCard.m_oImage.m_iUsed);
}

TEST_F(KSaveCardTest, ABlockLargerThanItsRoomIsNotWrittenOverTheNext)
{
    // A game whose manager declares an object of 300 bytes in its saves.
    StopLegacyGame();
    WriteFile("GAME.KWN", oBuildLegacyGameFile(60, {{12, 60, oLegacyGameManagerData(-1)}}));
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    KBigSave oBig;
    KTestGameManager::s_vDeclared = {&oBig};
    // Looked up again because the display found in SetUp belonged to the engine that was stopped
    // above.
    m_pDisplay = dynamic_cast<CManager2d*>(oGetLegacyYellowPages()->GetManager2d());
    m_oCard.m_iStatus = 1;
    KSaveCardOperation oSave;
    oSave.m_uTransferOptions = 1;
    // The engine's saving manager is given explicitly, so that the block is built from the objects
    // the game manager declares, the large one included.
    oSave.m_pSavingManager = dynamic_cast<CKSavingManager*>(oGetLegacyYellowPages()->GetSavingManager());
    EXPECT_EQ(5, Run(oSave, KSaveCardOperation::Save));
    // The list is static and points to a local object, so it is emptied before the fatal check
    // below could leave the test.
    KTestGameManager::s_vDeclared.clear();
    EXPECT_EQ(362, oSave.m_iResult);
    ASSERT_NE(nullptr, m_oCard.m_oImage.m_pData);
    // 300 bytes from either small block's start would run past the 206 bytes of its room, so the
    // starts of the next block and of the slot must still be 0.
    EXPECT_EQ(0, m_oCard.m_oImage.m_pData[206]);
    EXPECT_EQ(0, m_oCard.m_oImage.m_pData[412]);
}

namespace
{
// A saving manager that cannot build any save.
class KFailingSaver : public CKSavingManager
{
public:
    // 0 is the failure value: the successful saves in these tests return 1.
    int SaveGame(IKFile*, int, int) override { return 0; }
};
} // namespace

TEST_F(KSaveCardTest, ASaveThatCannotBeBuiltEndsTheRunAsAFailedTransfer)
{
    m_oCard.m_iStatus = 1;
    KFailingSaver oSaver;
    // Each small block is tried alone, since each is built by its own save and either failure must
    // stop the run.
    for (const auto& rBlocks : {std::pair<int, int>{1, 0}, std::pair<int, int>{0, 1}})
    {
        KSaveCardOperation oSave;
        oSave.m_uTransferProfile = std::uint8_t(rBlocks.first);
        oSave.m_uTransferOptions = std::uint8_t(rBlocks.second);
        oSave.m_pSavingManager = &oSaver;
        EXPECT_EQ(KSaveCardOperation::TransferFailed, Run(oSave, KSaveCardOperation::Save));
        EXPECT_EQ(362, oSave.m_iResult);
        EXPECT_EQ(nullptr, oSave.m_pCardFile);
        // The count is never reset between the passes, so 0 means that neither failed save was
        // committed to the card.
        EXPECT_EQ(0, m_oCard.m_iCommits);
    }
}

TEST_F(KSaveCardTest, ACardRemovedDuringTheTransferOfASaveGives365)
{
    m_oCard.m_iStatus = 1;
    // Only the slot write takes the card away, so the run passes its opening checks and overwrite
    // question first.
    m_oCard.m_bRemoveOnSlotWrite = true;
    KSaveCardOperation oSave;
    oSave.m_uTransferSlot = 1;
    oSave.m_iGameSlot = 0;
    EXPECT_EQ(5, Run(oSave, KSaveCardOperation::Save));
    // A failed transfer with the card still present gives 362. Here the card reads as missing
    // after the short write, which turns the result into 365.
    EXPECT_EQ(365, oSave.m_iResult);
    EXPECT_EQ(1, m_pDisplay->GetCloseCount());
    EXPECT_EQ(365, Shown().back());
    EXPECT_EQ(nullptr, oSave.m_pCardFile);
}

TEST_F(KSaveCardTest, AFailedLoadRetriesFromTheStart)
{
    // No save: 305; the retry question answered 6 runs it all again, then a
    // refusal ends it with outcome 1.
    m_pDisplay->ScriptAnswers({6, 7});
    KSaveCardOperation oLoad;
    oLoad.m_uTransferProfile = 1;
    oLoad.m_uRetry = 1;
    EXPECT_EQ(1, Run(oLoad, KSaveCardOperation::Load));
    // One refresh for each pass shows that the retry goes back to the beginning and does not
    // resume in the middle.
    EXPECT_EQ(2, m_oCard.m_iRefreshes);
    EXPECT_EQ((std::vector<int>{0x179, 0x179}), Asked());
    EXPECT_EQ((std::vector<int>{305, 305}), Shown());

    // Silent: no message, missing data all the same.
    KSaveCardOperation oSilent;
    oSilent.m_uTransferProfile = 1;
    oSilent.m_uSilent = 1;
    oSilent.m_uRetry = 1;
    // The retry flag is set here too, but a silent run asks nothing, so it ends at once with
    // outcome 2 where the refused question gave 1.
    EXPECT_EQ(2, Run(oSilent, KSaveCardOperation::Load));
    EXPECT_EQ(305, oSilent.m_iResult);
    EXPECT_EQ(2u, Shown().size());
}

TEST_F(KSaveCardTest, QuestionsStopWhenRefusedOrWhenTheCardGoes)
{
    m_pDisplay->ScriptAnswers({7});
    {
        // The braces end the operation's life before the next check: after a refusal its card
        // check is still registered with the display, and only its destruction withdraws it.
        KSaveCardOperation oRefused;
        oRefused.m_uTransferProfile = 1;
        Run(oRefused, KSaveCardOperation::Save);
        EXPECT_EQ(0, m_oCard.m_iCreates);
        EXPECT_EQ(0, m_oCard.m_iOpens);
        EXPECT_NE(nullptr, m_pDisplay->GetCheckCallback());
    }
    // The card check named the record: it goes with it.
    EXPECT_EQ(nullptr, m_pDisplay->GetCheckCallback());

    // A damaged save is repaired, then created.
    m_oCard.m_iStatus = 2;
    // The single scripted 7 was used up by the refused run, so the questions from here on are
    // accepted.
    KSaveCardOperation oDamaged;
    oDamaged.m_uTransferProfile = 1;
    EXPECT_EQ(0, Run(oDamaged, KSaveCardOperation::Save));
    EXPECT_EQ(1, m_oCard.m_iRepairs);
    EXPECT_EQ(0x133, Asked().back());
    // The successful run left the status at 1 through the creation, so it is set back to damaged
    // for the failing repair.
    m_oCard.m_iStatus = 2;
    m_oCard.m_bRepairWorks = false;
    KSaveCardOperation oBroken;
    oBroken.m_uTransferProfile = 1;
    EXPECT_EQ(5, Run(oBroken, KSaveCardOperation::Save));
    EXPECT_EQ(366, oBroken.m_iResult);

    // The card check closes a question: the card went, 303.
    m_oCard.m_iStatus = 1;
    // No usable answer at all: the check made while the question is up ends it, with outcome 7.
    // This differs from a card absent from the start, which gives 3.
    m_oCard.m_iUsableFor = 0;
    KSaveCardOperation oGone;
    oGone.m_uTransferProfile = 1;
    EXPECT_EQ(7, Run(oGone, KSaveCardOperation::Save));
    // The card is made usable again so that its absence alone decides the last run.
    m_oCard.m_iUsableFor = 1 << 30;
    m_oCard.m_bMissing = true;
    KSaveCardOperation oMissing;
    oMissing.m_uTransferProfile = 1;
    EXPECT_EQ(3, Run(oMissing, KSaveCardOperation::Save));
    EXPECT_EQ(303, oMissing.m_iResult);
}

// The card check of the overwrite question (the second query of the card)
// destroys the display: the question reads as interrupted and the run shows
// and asks nothing more of it.
TEST_F(KSaveCardTest, ADisplayDestroyedByAQuestionsCardCheckIsForgotten)
{
    m_oCard.m_iStatus = 1;
    // Allocated on the heap because the card deletes it; the test must not delete it again.
    m_oCard.m_pDisplayToDestroy = new CManager2d;
    m_oCard.m_iDestroyDisplayAt = 2;
    KSaveCardOperation oOperation;
    oOperation.m_uTransferProfile = 1;
    oOperation.m_pDisplay = m_oCard.m_pDisplayToDestroy;
    // The interrupted question gives no outcome of its own, so the run comes back still marked as
    // running, with no card file opened.
    EXPECT_EQ(KSaveCardOperation::Running, Run(oOperation, KSaveCardOperation::Save));
    EXPECT_EQ(nullptr, m_oCard.m_pDisplayToDestroy);
    // The operation's pointer must be cleared when the display dies, since any later message would
    // go through it.
    EXPECT_EQ(nullptr, oOperation.m_pDisplay);
    EXPECT_EQ(0, m_oCard.m_iOpens);
    // Shown reads the engine's display, not the destroyed one, so an empty list also shows that
    // the run did not fall back to it.
    EXPECT_TRUE(Shown().empty());
}

TEST_F(KSaveCardTest, LoadSavedGameRunsTheChooserBetweenItsTwoRuns)
{
    m_oCard.m_iStatus = 1;
    FillSaveMemory(5);
    {
        KSaveCardOperation oSave;
        oSave.m_uTransferProfile = 1;
        oSave.m_uTransferSlot = 1;
        oSave.m_iGameSlot = 0;
        ASSERT_EQ(0, Run(oSave, KSaveCardOperation::Save));
    }
    // A new pattern in memory lets the later check tell a loaded slot from memory left untouched.
    FillSaveMemory(77);

    // Left without a choice: 1, no second transfer.
    m_oManager.m_dSteps = {{1, -1}, {0, -1}};
    const int iCommits = m_oCard.m_iCommits;
    EXPECT_EQ(1, LoadSavedGame(&m_oManager, &m_oCard));
    EXPECT_EQ(1, m_oManager.m_iOpened);
    EXPECT_EQ(2, m_oManager.m_iSteps);
    EXPECT_EQ(1, m_oManager.m_iClosed);
    // One more commit than before: the first run made its transfer and the second never started.
    EXPECT_EQ(iCommits + 1, m_oCard.m_iCommits);

    // Slot 0 chosen: the slot is loaded.
    m_oManager.m_dSteps = {{1, -1}, {0, 0}};
    EXPECT_EQ(0, LoadSavedGame(&m_oManager, &m_oCard));
    EXPECT_EQ(-1, m_oManager.GetSelectedSlot());
    // With seed 5, byte 10 is 75; the pattern put in memory since the save would give 147.
    EXPECT_EQ(std::uint8_t(5 + 10 * 7), m_oManager.GetSaveMemory()->m_pData[10]);

    // The card stops being usable while the player chooses.
    m_oManager.m_dSteps = {{1, -1}, {1, -1}};
    // The earlier runs have already counted queries, so the counter goes back to 0 for the limit
    // of one usable answer to apply to this call.
    m_oCard.m_iUsableQueries = 0;
    m_oCard.m_iUsableFor = 1;
    EXPECT_EQ(3, LoadSavedGame(&m_oManager, &m_oCard));
    // 0x12F is 303, the same message as for a card that is missing from the start.
    EXPECT_EQ(0x12F, Shown().back());
    // The totals over all three calls match, so the chooser is closed again also when the card
    // goes while it is open.
    EXPECT_EQ(m_oManager.m_iOpened, m_oManager.m_iClosed);
}
