#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Hash/oHash.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/Saves/oSaveImage.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Platform/Files/oPlatformFileSystem.h"
#include "SaveTestObjects.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <pthread.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCSaveTestData, oCSaveTestData::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
std::string SaveImageOf(std::int32_t a_iScore, const char* a_pName)
{
    oCSaveTestData oData;
    oData.m_iScore = a_iScore;
    oData.m_sName = oCString(a_pName);
    oCMemoryBinaryStream oImage;
    EXPECT_TRUE(oBuildSaveImage(&oData, oImage));
    return std::string(reinterpret_cast<const char*>(oImage.Bytes.Data()), oImage.Bytes.Count());
}

// A record set up on a fresh object under the name "Slot".
struct oSSavedSlot
{
    explicit oSSavedSlot(oCSaveTestFolder& a_rFolder) { m_oRecord.Setup(&m_oData, oCString("Slot"), a_rFolder.m_oSystem); }
    oCSaveTestData m_oData;
    oSSaveRecord m_oRecord;
};
} // namespace

TEST(oSSaveSystem, WriteThenReadRoundTripsThroughMainAndBackup)
{
    oCSaveTestFolder oFolder;
    oSSavedSlot oSaved(oFolder);
    EXPECT_FALSE(oSaved.m_oRecord.m_bOk); // no file yet
    EXPECT_EQ(oESaveStatus::None, oSaved.m_oRecord.m_eStatus);
    oSaved.m_oData.m_iScore = 1234;
    oSaved.m_oData.m_sName = oCString("Ada");
    oSSaveTestListener oFinished;
    oFinished.Subscribe(oFolder.m_oSystem.m_vWriteFinished);
    oFolder.m_oSystem.Write(&oSaved.m_oRecord, 0.0f);

    EXPECT_EQ(1, oFinished.m_iCalls);
    EXPECT_TRUE(oFinished.m_bLast);
    EXPECT_TRUE(oSaved.m_oRecord.m_bOk);
    EXPECT_EQ(oESaveStatus::Ok, oSaved.m_oRecord.m_eStatus);
    EXPECT_TRUE(oFolder.m_oSystem.IsIdle());
    EXPECT_EQ(oESaveOperation::Idle, oFolder.m_oSystem.GetCurrentOperation());
    const std::string sMain = oFolder.Read("Slot.ob");
    EXPECT_EQ(sMain, oFolder.Read("Slot.BACKUP.ob"));
    EXPECT_EQ(SaveImageOf(1234, "Ada"), sMain);
    EXPECT_FALSE(oFolder.Exists("Slot.ob.tmp"));

    oSSavedSlot oLoaded(oFolder);
    EXPECT_TRUE(oLoaded.m_oRecord.m_bOk); // the main file exists
    oFolder.m_oSystem.Read(&oLoaded.m_oRecord);
    EXPECT_TRUE(oLoaded.m_oRecord.m_bOk);
    EXPECT_EQ(oESaveStatus::Ok, oLoaded.m_oRecord.m_eStatus);
    EXPECT_EQ(1234, oLoaded.m_oData.m_iScore);
    EXPECT_STREQ("Ada", oLoaded.m_oData.m_sName.GetText());
}

TEST(oSSaveSystem, SaveImageLayoutAndChecksum)
{
    const std::string sImage = SaveImageOf(7, "x");
    ASSERT_GE(sImage.size(), 16u);
    std::uint32_t aWords[4];
    std::memcpy(aWords, sImage.data(), sizeof(aWords));
    EXPECT_EQ(16u, aWords[0]); // version
    EXPECT_EQ(0u, aWords[1]);  // no header flags
    EXPECT_EQ(1u, aWords[2]);  // marker
    EXPECT_EQ(oCrc32(sImage.data() + 16, sImage.size() - 16), aWords[3]);

    // Any one byte changed after the version word is refused before the
    // object is touched, or by the object itself.
    for (std::size_t i = 4; i < sImage.size(); ++i)
    {
        oCMemoryBinaryStream oImage;
        std::string sDamaged = sImage;
        sDamaged[i] = char(sDamaged[i] ^ 0x20);
        oImage.Write(sDamaged.data(), std::uint32_t(sDamaged.size()));
        oCSaveTestData oData;
        EXPECT_FALSE(oParseSaveImage(oImage, &oData)) << "byte " << i;
        EXPECT_FALSE(oCheckSaveImage(oImage)) << "byte " << i;
    }
    oCMemoryBinaryStream oWhole;
    oWhole.Write(sImage.data(), std::uint32_t(sImage.size()));
    EXPECT_TRUE(oCheckSaveImage(oWhole));
}

TEST(oSSaveSystem, ImagesBeforeVersion16AreReadWithoutMarkerOrChecksum)
{
    oCSaveTestData oSaved;
    oSaved.m_iScore = 15;
    oCMemoryBinaryStream oFile;
    oCBinarySaver oSaver;
    ASSERT_TRUE(oSaver.WriteHeader(oFile));
    ASSERT_TRUE(oSaver.Process(&oSaved, "Object"));
    const std::uint32_t u15 = 15;
    std::memcpy(oFile.Bytes.Data(), &u15, 4);

    oCSaveTestData oLoaded;
    EXPECT_TRUE(oParseSaveImage(oFile, &oLoaded));
    EXPECT_EQ(15, oLoaded.m_iScore);

    // The same object file as version 16 lacks the marker: refused.
    const std::uint32_t u16 = 16;
    std::memcpy(oFile.Bytes.Data(), &u16, 4);
    oCSaveTestData oRefused;
    EXPECT_FALSE(oParseSaveImage(oFile, &oRefused));
}

TEST(oSSaveSystem, ReadOutcomesByStateOfTheTwoFiles)
{
    enum class oEFile
    {
        Absent,
        Good,
        BadChecksum,
        Empty,
        Truncated,
    };
    struct oSCase
    {
        const char* m_pName;
        oEFile m_eMain;
        oEFile m_eBackup;
        bool m_bReject;
        bool m_bOk;
        oESaveStatus m_eStatus;
        bool m_bBatch;
    };
    // A save recovered through its backup is reported read (record and
    // batch); its status 2 tells the caller the backup served.
    const oSCase aCases[] = {
        {"both good", oEFile::Good, oEFile::Good, false, true, oESaveStatus::Ok, true},
        {"missing", oEFile::Absent, oEFile::Absent, false, false, oESaveStatus::Missing, false},
        {"bad checksum, good backup", oEFile::BadChecksum, oEFile::Good, false, true, oESaveStatus::BackupOpened, true},
        {"missing main, good backup", oEFile::Absent, oEFile::Good, false, true, oESaveStatus::BackupOpened, true},
        {"empty main, no backup", oEFile::Empty, oEFile::Absent, false, false, oESaveStatus::Invalid, false},
        {"truncated main, no backup", oEFile::Truncated, oEFile::Absent, false, false, oESaveStatus::Invalid, false},
        {"both damaged", oEFile::BadChecksum, oEFile::Truncated, false, false, oESaveStatus::BackupOpened, false},
        {"rejected, no backup", oEFile::Good, oEFile::Absent, true, false, oESaveStatus::Rejected, false},
    };
    const std::string sGood = SaveImageOf(99, "kept");
    for (const oSCase& rCase : aCases)
    {
        oCSaveTestFolder oFolder;
        const auto Put = [&](const char* a_pName, oEFile a_eFile) {
            std::string sBytes = sGood;
            if (a_eFile == oEFile::Absent)
                return;
            if (a_eFile == oEFile::BadChecksum)
                sBytes[sBytes.size() - 1] = char(sBytes.back() ^ 1);
            else if (a_eFile == oEFile::Empty)
                sBytes.clear();
            else if (a_eFile == oEFile::Truncated)
                sBytes.resize(sBytes.size() - 3);
            oFolder.Write(a_pName, sBytes);
        };
        Put("Slot.ob", rCase.m_eMain);
        Put("Slot.BACKUP.ob", rCase.m_eBackup);
        oSSavedSlot oSlot(oFolder);
        if (rCase.m_bReject)
            oSlot.m_oRecord.m_pfnValidate = [](oISerializable*, const oCTVector<oSObjectFileFlag>&) { return false; };
        oSSaveTestListener oRecordDone, oBatch;
        oRecordDone.Subscribe(oSlot.m_oRecord.m_vReadDone);
        oBatch.Subscribe(oFolder.m_oSystem.m_vReadFinished);
        oFolder.m_oSystem.Read(&oSlot.m_oRecord);

        EXPECT_EQ(rCase.m_bOk, oSlot.m_oRecord.m_bOk) << rCase.m_pName;
        EXPECT_EQ(rCase.m_eStatus, oSlot.m_oRecord.m_eStatus) << rCase.m_pName;
        EXPECT_EQ(1, oRecordDone.m_iCalls) << rCase.m_pName;
        EXPECT_EQ(rCase.m_bOk, oRecordDone.m_bLast) << rCase.m_pName;
        EXPECT_EQ(1, oBatch.m_iCalls) << rCase.m_pName;
        EXPECT_EQ(rCase.m_bBatch, oBatch.m_bLast) << rCase.m_pName;
        if (rCase.m_bOk)
        {
            EXPECT_EQ(99, oSlot.m_oData.m_iScore) << rCase.m_pName;
        }
        EXPECT_TRUE(oFolder.m_oSystem.IsIdle()) << rCase.m_pName;
    }
}

TEST(oSSaveSystem, DelayedWriteStartsOnTheFirstUpdateAfterTheDelayPassed)
{
    oCSaveTestFolder oFolder;
    oSSavedSlot oSlot(oFolder);
    oSSaveTestListener oBefore, oFinished;
    oBefore.Subscribe(oFolder.m_oSystem.m_vBeforeWrite);
    oFinished.Subscribe(oFolder.m_oSystem.m_vWriteFinished);
    oFolder.m_oSystem.Write(&oSlot.m_oRecord, 0.5f);
    // Serialised at once, written later.
    EXPECT_EQ(1, oBefore.m_iCalls);
    EXPECT_FALSE(oFolder.Exists("Slot.ob"));
    EXPECT_EQ(oEBatchStatus::Running, oFolder.m_oSystem.GetWriteStatus());

    // The update that starts the write is the first one that sees the
    // delay below zero: count the frames the same way in floats.
    const float fFrame = 1.0f / 60.0f;
    int iExpected = 1;
    for (float fLeft = 0.5f; !(fLeft < 0.0f); fLeft -= fFrame)
        ++iExpected;
    EXPECT_GT(iExpected, 30);
    int iUpdates = 0;
    while (oFinished.m_iCalls == 0 && iUpdates < 100)
    {
        ++iUpdates;
        oFolder.m_oSystem.Update(fFrame);
        if (oFinished.m_iCalls == 0)
        {
            EXPECT_FALSE(oFolder.Exists("Slot.ob")) << iUpdates;
        }
    }
    EXPECT_EQ(iExpected, iUpdates);
    EXPECT_TRUE(oFinished.m_bLast);
    EXPECT_TRUE(oFolder.Exists("Slot.ob"));
    EXPECT_TRUE(oFolder.Exists("Slot.BACKUP.ob"));
    EXPECT_TRUE(oFolder.m_oSystem.IsIdle());
    EXPECT_FALSE(oFolder.m_oSystem.HasDelayedStart());
}

TEST(oSSaveSystem, WriteWithoutObjectIsSkippedAndUnserialisableObjectFailsTheBatch)
{
    oCSaveTestFolder oFolder;
    oSSavedSlot oEmpty(oFolder);
    oEmpty.m_oRecord.m_pObject = nullptr;
    oSSaveTestListener oFinished;
    oFinished.Subscribe(oFolder.m_oSystem.m_vWriteFinished);
    oFolder.m_oSystem.Write(&oEmpty.m_oRecord, 0.0f);
    EXPECT_TRUE(oFinished.m_bLast);
    EXPECT_TRUE(oEmpty.m_oRecord.m_bOk);
    EXPECT_FALSE(oFolder.Exists("Slot.ob"));

    oSSavedSlot oGood(oFolder);
    oGood.m_oRecord.m_sName = oCString("Other");
    oSSavedSlot oBad(oFolder);
    oBad.m_oData.m_bFailWrite = true;
    oSSaveTestListener oBefore, oDone;
    oBefore.Subscribe(oFolder.m_oSystem.m_vBeforeWrite);
    oDone.Subscribe(oGood.m_oRecord.m_vWriteDone);
    oCTVector<oSSaveRecord*> vpBatch;
    vpBatch.Add(&oGood.m_oRecord);
    vpBatch.Add(&oBad.m_oRecord);
    oFolder.m_oSystem.Write(vpBatch, 0.0f);
    EXPECT_EQ(0, oBefore.m_iCalls);
    EXPECT_EQ(1, oDone.m_iCalls);
    EXPECT_FALSE(oDone.m_bLast);
    EXPECT_FALSE(oFinished.m_bLast);
    EXPECT_EQ(oESaveStatus::NotWritten, oGood.m_oRecord.m_eStatus);
    EXPECT_EQ(oESaveStatus::NotWritten, oBad.m_oRecord.m_eStatus);
    EXPECT_FALSE(oFolder.Exists("Other.ob"));
    EXPECT_FALSE(oFolder.Exists("Slot.ob"));
    EXPECT_TRUE(oFolder.m_oSystem.IsIdle());
}

TEST(oSSaveSystem, FailedMainWriteLeavesTheBackupAlone)
{
    oCSaveTestFolder oFolder;
    oSSavedSlot oSlot(oFolder);
    oSlot.m_oData.m_iScore = 1;
    oFolder.m_oSystem.Write(&oSlot.m_oRecord, 0.0f);
    const std::string sFirst = oFolder.Read("Slot.BACKUP.ob");
    // A folder where the main file should go: the new main file cannot
    // replace it.
    oFolder.Remove("Slot.ob");
    std::filesystem::create_directory(oFolder.Native("Slot.ob"));
    std::filesystem::create_directory(oFolder.Native("Slot.ob/inside"));
    oSlot.m_oData.m_iScore = 2;
    oFolder.m_oSystem.Write(&oSlot.m_oRecord, 0.0f);
    EXPECT_FALSE(oSlot.m_oRecord.m_bOk);
    EXPECT_EQ(oESaveStatus::NotWritten, oSlot.m_oRecord.m_eStatus);
    EXPECT_EQ(sFirst, oFolder.Read("Slot.BACKUP.ob"));
    EXPECT_FALSE(oFolder.Exists("Slot.ob.tmp"));

    oSSavedSlot oLoaded(oFolder);
    oFolder.m_oSystem.Read(&oLoaded.m_oRecord);
    EXPECT_TRUE(oLoaded.m_oRecord.m_bOk);
    EXPECT_EQ(1, oLoaded.m_oData.m_iScore);
}

// A default save shipped as a packaged file is written under a save name
// like a serialised one; a package that is missing, empty or damaged fails
// the batch and leaves the save and its backup as they were.
TEST(oSSaveSystem, PackagedSaveIsWrittenOnlyWhenItIsAWholeImage)
{
    oCResourcesTestTree oTree;
    oTree.MakeFolder("Defaults");
    const std::string sDefault = SaveImageOf(77, "Default");
    std::string sDamaged = sDefault;
    sDamaged.back() = char(sDamaged.back() ^ 1);
    oTree.Write("Defaults/Profile.ob", sDefault);
    oTree.Write("Defaults/Damaged.ob", sDamaged);
    oTree.Write("Defaults/Empty.ob", "");
    oTree.MountGlobal();

    oCSaveTestFolder oFolder;
    oSSavedSlot oSlot(oFolder);
    oSlot.m_oData.m_iScore = 5;
    oFolder.m_oSystem.Write(&oSlot.m_oRecord, 0.0f);
    const std::string sSaved = SaveImageOf(5, "");
    ASSERT_EQ(sSaved, oFolder.Read("Slot.ob"));
    oSSaveTestListener oFinished;
    oFinished.Subscribe(oFolder.m_oSystem.m_vWriteFinished);
    for (const char* pszRefused : {"Damaged.ob", "Missing.ob", "Empty.ob", ""})
    {
        SCOPED_TRACE(pszRefused);
        oCResourceRef oPackage;
        if (*pszRefused)
            oPackage.Set(oSStringRef("Defaults"), oSStringRef(pszRefused));
        oFolder.m_oSystem.WriteResource(&oSlot.m_oRecord, oPackage, 0.0f);
        EXPECT_FALSE(oFinished.m_bLast);
        EXPECT_FALSE(oSlot.m_oRecord.m_bOk);
        EXPECT_EQ(oESaveStatus::NotWritten, oSlot.m_oRecord.m_eStatus);
        EXPECT_EQ(sSaved, oFolder.Read("Slot.ob"));
        EXPECT_EQ(sSaved, oFolder.Read("Slot.BACKUP.ob"));
        EXPECT_TRUE(oFolder.m_oSystem.IsIdle());
    }
    const int iCalls = oFinished.m_iCalls;
    oFolder.m_oSystem.WriteResource(&oSlot.m_oRecord, oCResourceRef(oSStringRef("Defaults"), oSStringRef("Profile.ob"),
                                                                    nullptr),
                                    0.5f);
    EXPECT_EQ(iCalls, oFinished.m_iCalls);
    oFolder.m_oSystem.Update(0.6f);
    oFolder.m_oSystem.Update(0.0f);
    EXPECT_EQ(iCalls + 1, oFinished.m_iCalls);
    EXPECT_TRUE(oFinished.m_bLast);
    EXPECT_EQ(sDefault, oFolder.Read("Slot.ob"));
    EXPECT_EQ(sDefault, oFolder.Read("Slot.BACKUP.ob"));

    oSSavedSlot oLoaded(oFolder);
    oFolder.m_oSystem.Read(&oLoaded.m_oRecord);
    EXPECT_TRUE(oLoaded.m_oRecord.m_bOk);
    EXPECT_EQ(77, oLoaded.m_oData.m_iScore);
    oSArchiveManager::Get().Shutdown();
}

TEST(oSSaveSystem, DeleteRemovesMainAndBackupSoTheSaveStaysGone)
{
    oCSaveTestFolder oFolder;
    oSSavedSlot oSlot(oFolder);
    oFolder.m_oSystem.Write(&oSlot.m_oRecord, 0.0f);
    ASSERT_TRUE(oFolder.Exists("Slot.BACKUP.ob"));

    oSSaveTestListener oDone, oFinished;
    oDone.Subscribe(oSlot.m_oRecord.m_vDeleteDone);
    oFinished.Subscribe(oFolder.m_oSystem.m_vDeleteFinished);
    oFolder.m_oSystem.Delete(&oSlot.m_oRecord, 0.0f);
    EXPECT_TRUE(oDone.m_bLast);
    EXPECT_TRUE(oFinished.m_bLast);
    EXPECT_FALSE(oSlot.m_oRecord.m_bOk);
    EXPECT_EQ(oESaveStatus::Ok, oSlot.m_oRecord.m_eStatus);
    EXPECT_FALSE(oFolder.Exists("Slot.ob"));
    EXPECT_FALSE(oFolder.Exists("Slot.BACKUP.ob"));

    oSSavedSlot oLoaded(oFolder);
    oFolder.m_oSystem.Read(&oLoaded.m_oRecord);
    EXPECT_FALSE(oLoaded.m_oRecord.m_bOk);
    EXPECT_EQ(oESaveStatus::Missing, oLoaded.m_oRecord.m_eStatus);

    // Deleting a save that does not exist: the record says so, the batch
    // still succeeds.
    oFolder.m_oSystem.Delete(&oSlot.m_oRecord, 0.0f);
    EXPECT_EQ(2, oDone.m_iCalls);
    EXPECT_FALSE(oDone.m_bLast);
    EXPECT_EQ(oESaveStatus::NotDeleted, oSlot.m_oRecord.m_eStatus);
    EXPECT_TRUE(oFinished.m_bLast);
}

TEST(oSSaveSystem, DelayedDeleteRunsFromUpdate)
{
    oCSaveTestFolder oFolder;
    oSSavedSlot oSlot(oFolder);
    oFolder.m_oSystem.Write(&oSlot.m_oRecord, 0.0f);
    oSSaveTestListener oFinished;
    oFinished.Subscribe(oFolder.m_oSystem.m_vDeleteFinished);
    oFolder.m_oSystem.Delete(&oSlot.m_oRecord, 0.1f);
    EXPECT_EQ(oESaveOperation::Delete, oFolder.m_oSystem.GetCurrentOperation());
    oFolder.m_oSystem.Update(0.25f); // the delay goes below zero
    EXPECT_TRUE(oFolder.Exists("Slot.ob"));
    oFolder.m_oSystem.Update(0.25f);
    EXPECT_EQ(1, oFinished.m_iCalls);
    EXPECT_FALSE(oFolder.Exists("Slot.ob"));
    EXPECT_FALSE(oFolder.Exists("Slot.BACKUP.ob"));
}

namespace
{
struct oSSelfRemover
{
    oSCallbackVector* m_pList = nullptr;
    std::vector<int>* m_pvOrder = nullptr;
    int m_iId = 0;
    bool m_bRemove = false;
    void OnResult(bool)
    {
        m_pvOrder->push_back(m_iId);
        if (m_bRemove)
            oUnsubscribeCallback(*m_pList, this, &oSCallback::CallMethod<&oSSelfRemover::OnResult, oSSelfRemover>);
    }
};
} // namespace

TEST(oSSaveSystem, CallbackRemovingItselfDoesNotSkipTheNext)
{
    oCSaveTestFolder oFolder;
    oSSavedSlot oSlot(oFolder);
    std::vector<int> vOrder;
    oSSelfRemover aRemovers[3];
    for (int i = 0; i < 3; ++i)
    {
        aRemovers[i] = {&oFolder.m_oSystem.m_vReadFinished, &vOrder, i, i == 0};
        oSubscribeCallback(oFolder.m_oSystem.m_vReadFinished, &aRemovers[i],
                           &oSCallback::CallMethod<&oSSelfRemover::OnResult, oSSelfRemover>);
    }
    oFolder.m_oSystem.Read(&oSlot.m_oRecord);
    EXPECT_EQ((std::vector<int>{0, 1, 2}), vOrder);
    oFolder.m_oSystem.Read(&oSlot.m_oRecord);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 1, 2}), vOrder);
}

// A save interrupted at any point leaves a loadable save: the file being
// written is a temporary one until it is whole, the backup is written after
// the main file, and a damaged main file falls back to the backup. Each
// state a crash can leave is built by hand, at every length of the new image.
TEST(oSSaveSystem, SaveCutAtEveryLengthLeavesAPreviousOrNewSaveLoadable)
{
    oCSaveTestFolder oFolder;
    oSSavedSlot oSlot(oFolder);
    oSlot.m_oData.m_iScore = 1;
    oSlot.m_oData.m_sName = oCString("previous");
    oFolder.m_oSystem.Write(&oSlot.m_oRecord, 0.0f);
    const std::string sOld = oFolder.Read("Slot.ob");
    const std::string sNew = SaveImageOf(2, "the new save, somewhat longer");

    struct oSCrash
    {
        const char* m_pName;
        const char* m_pCutFile; // receives the first n bytes of the new image
        const char* m_pMain;    // "old", "new" or "cut"
        const char* m_pBackup;
    };
    const oSCrash aCrashes[] = {
        {"while writing the main temporary file", "Slot.ob.tmp", "old", "old"},
        {"main file itself cut", nullptr, "cut", "old"},
        {"while writing the backup temporary file", "Slot.BACKUP.ob.tmp", "new", "old"},
        {"backup file itself cut", nullptr, "new", "cut"},
    };
    for (const oSCrash& rCrash : aCrashes)
        for (std::size_t n = 0; n <= sNew.size(); ++n)
        {
            const std::string sCut = sNew.substr(0, n);
            const auto Pick = [&](const char* a_pWhich) {
                return std::strcmp(a_pWhich, "old") == 0 ? sOld : std::strcmp(a_pWhich, "new") == 0 ? sNew : sCut;
            };
            oFolder.Write("Slot.ob", Pick(rCrash.m_pMain));
            oFolder.Write("Slot.BACKUP.ob", Pick(rCrash.m_pBackup));
            if (rCrash.m_pCutFile)
                oFolder.Write(rCrash.m_pCutFile, sCut);

            oSSavedSlot oLoaded(oFolder);
            oFolder.m_oSystem.Read(&oLoaded.m_oRecord);
            ASSERT_TRUE(oLoaded.m_oRecord.m_bOk) << rCrash.m_pName << " at " << n;
            const bool bNewWhole = std::strcmp(rCrash.m_pMain, "new") == 0 ||
                                   (std::strcmp(rCrash.m_pMain, "cut") == 0 && n == sNew.size());
            EXPECT_EQ(bNewWhole ? 2 : 1, oLoaded.m_oData.m_iScore) << rCrash.m_pName << " at " << n;
            oFolder.Remove("Slot.ob.tmp");
            oFolder.Remove("Slot.BACKUP.ob.tmp");
        }

    // And the next save after a crash replaces the stale temporary file.
    oFolder.Write("Slot.ob.tmp", sNew.substr(0, 5));
    oSlot.m_oData.m_iScore = 3;
    oFolder.m_oSystem.Write(&oSlot.m_oRecord, 0.0f);
    EXPECT_TRUE(oSlot.m_oRecord.m_bOk);
    EXPECT_FALSE(oFolder.Exists("Slot.ob.tmp"));
}

namespace
{
// Writes "<label>:<0|1>" into a shared log for each call of the list it
// listens to.
struct oSSaveEventLog
{
    std::vector<std::string>* m_pvLog = nullptr;
    const char* m_pLabel = "";
    void OnResult(bool a_bResult) { m_pvLog->push_back(std::string(m_pLabel) + (a_bResult ? ":1" : ":0")); }
    void Subscribe(oSCallbackVector& a_rVector)
    {
        oSubscribeCallback(a_rVector, this, &oSCallback::CallMethod<&oSSaveEventLog::OnResult, oSSaveEventLog>);
    }
};

std::int32_t SavedScore(oCSaveTestFolder& a_rFolder, const char* a_pName)
{
    oCSaveTestData oData;
    oSSaveRecord oRecord;
    oRecord.Setup(&oData, oCString(a_pName), a_rFolder.m_oSystem);
    a_rFolder.m_oSystem.Read(&oRecord);
    return oRecord.m_bOk ? oData.m_iScore : -1;
}
} // namespace

// A batch asked for while a delayed write waits runs after it, as a batch of
// its own: the waiting write still writes what it serialised and reports it.
TEST(oSSaveSystem, BatchAskedForDuringADelayedWriteIsQueuedBehindIt)
{
    enum class eSecond
    {
        WriteOther,
        WriteSame,
        DelayedWriteOther,
        ReadSame,
        DeleteSame,
    };
    struct oSCase
    {
        const char* m_pName;
        eSecond m_eSecond;
        std::vector<std::string> m_vEvents; // after the updates
        std::int32_t m_iSlot;               // score of "Slot" on disk at the end (-1: none)
        std::int32_t m_iOther;              // score of "Other"
        std::int32_t m_iReadBack;           // the second record's object after a read
    };
    const oSCase aCases[] = {
        {"write of another record", eSecond::WriteOther, {"write:1", "write:1"}, 1, 2, 0},
        {"write of the same record", eSecond::WriteSame, {"write:1", "write:1"}, 3, -1, 0},
        {"delayed write of another record", eSecond::DelayedWriteOther, {"write:1", "write:1"}, 1, 2, 0},
        {"read of the same save", eSecond::ReadSame, {"write:1", "read:1"}, 1, -1, 1},
        {"delete of the same save", eSecond::DeleteSame, {"write:1", "delete:1"}, -1, -1, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        oCSaveTestFolder oFolder;
        oSSaveSystem& rSystem = oFolder.m_oSystem;
        oSSavedSlot oSlot(oFolder);
        oSlot.m_oData.m_iScore = 0;
        rSystem.Write(&oSlot.m_oRecord, 0.0f); // the save before
        std::vector<std::string> vLog;
        oSSaveEventLog aLogs[3] = {{&vLog, "write"}, {&vLog, "read"}, {&vLog, "delete"}};
        aLogs[0].Subscribe(rSystem.m_vWriteFinished);
        aLogs[1].Subscribe(rSystem.m_vReadFinished);
        aLogs[2].Subscribe(rSystem.m_vDeleteFinished);
        oSSaveTestListener oSlotDone;
        oSlotDone.Subscribe(oSlot.m_oRecord.m_vWriteDone);

        oSlot.m_oData.m_iScore = 1;
        rSystem.Write(&oSlot.m_oRecord, 0.1f);
        oCSaveTestData oOtherData;
        oOtherData.m_iScore = 2;
        oSSaveRecord oOther;
        oOther.Setup(&oOtherData, oCString("Other"), rSystem);
        oCSaveTestData oReadData;
        oSSaveRecord oReader;
        oReader.Setup(&oReadData, oCString("Slot"), rSystem);
        switch (rCase.m_eSecond)
        {
        case eSecond::WriteOther: rSystem.Write(&oOther, 0.0f); break;
        case eSecond::WriteSame:
            oSlot.m_oData.m_iScore = 3; // serialised when its turn comes
            rSystem.Write(&oSlot.m_oRecord, 0.0f);
            break;
        case eSecond::DelayedWriteOther: rSystem.Write(&oOther, 0.1f); break;
        case eSecond::ReadSame: rSystem.Read(&oReader); break;
        case eSecond::DeleteSame: rSystem.Delete(&oSlot.m_oRecord, 0.0f); break;
        }
        EXPECT_TRUE(vLog.empty()) << rCase.m_pName;
        EXPECT_EQ(1u, rSystem.GetQueuedBatchCount()) << rCase.m_pName;
        EXPECT_TRUE(rSystem.HasDelayedStart()) << rCase.m_pName;

        for (int i = 0; i < 8; ++i)
            rSystem.Update(0.25f);
        EXPECT_EQ(rCase.m_vEvents, vLog) << rCase.m_pName;
        EXPECT_GE(oSlotDone.m_iCalls, 1) << rCase.m_pName;
        EXPECT_TRUE(oSlotDone.m_bLast) << rCase.m_pName;
        EXPECT_TRUE(rSystem.IsIdle()) << rCase.m_pName;
        EXPECT_EQ(0u, rSystem.GetQueuedBatchCount()) << rCase.m_pName;
        EXPECT_EQ(rCase.m_iReadBack, oReadData.m_iScore) << rCase.m_pName;
        EXPECT_EQ(rCase.m_iSlot, SavedScore(oFolder, "Slot")) << rCase.m_pName;
        EXPECT_EQ(rCase.m_iOther, SavedScore(oFolder, "Other")) << rCase.m_pName;
    }
}

// A save whose main file cannot be deleted is still there: its backup stays
// with it, so a damaged main file can still be recovered.
TEST(oSSaveSystem, DeleteKeepsTheBackupWhileTheMainFileStays)
{
    oCSaveTestFolder oFolder;
    oSSavedSlot oSlot(oFolder);
    oSlot.m_oData.m_iScore = 5;
    oFolder.m_oSystem.Write(&oSlot.m_oRecord, 0.0f);
    // The file layer refuses to delete a read-only file.
    std::filesystem::permissions(oFolder.Native("Slot.ob"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    oSSaveTestListener oDone, oFinished;
    oDone.Subscribe(oSlot.m_oRecord.m_vDeleteDone);
    oFinished.Subscribe(oFolder.m_oSystem.m_vDeleteFinished);
    oFolder.m_oSystem.Delete(&oSlot.m_oRecord, 0.0f);
    EXPECT_FALSE(oDone.m_bLast);
    EXPECT_FALSE(oFinished.m_bLast);
    EXPECT_EQ(oESaveStatus::NotDeleted, oSlot.m_oRecord.m_eStatus);
    EXPECT_TRUE(oFolder.Exists("Slot.ob"));
    EXPECT_TRUE(oFolder.Exists("Slot.BACKUP.ob"));

    // The main file then damaged: the backup still serves.
    std::filesystem::permissions(oFolder.Native("Slot.ob"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    oFolder.Write("Slot.ob", "damaged");
    EXPECT_EQ(5, SavedScore(oFolder, "Slot"));
}

// A folder at the main path is not a missing save: the delete fails and
// the backup, now the only copy, stays.
TEST(oSSaveSystem, DeleteFailsAndKeepsTheBackupWhenTheMainPathIsAFolder)
{
    oCSaveTestFolder oFolder;
    oSSavedSlot oSlot(oFolder);
    oSlot.m_oData.m_iScore = 6;
    oFolder.m_oSystem.Write(&oSlot.m_oRecord, 0.0f);
    ASSERT_TRUE(std::filesystem::remove(oFolder.Native("Slot.ob")));
    ASSERT_TRUE(std::filesystem::create_directory(oFolder.Native("Slot.ob")));
    oSSaveTestListener oDone, oFinished;
    oDone.Subscribe(oSlot.m_oRecord.m_vDeleteDone);
    oFinished.Subscribe(oFolder.m_oSystem.m_vDeleteFinished);
    oFolder.m_oSystem.Delete(&oSlot.m_oRecord, 0.0f);
    EXPECT_EQ(1, oFinished.m_iCalls);
    EXPECT_FALSE(oDone.m_bLast);
    EXPECT_FALSE(oFinished.m_bLast);
    EXPECT_EQ(oESaveStatus::NotDeleted, oSlot.m_oRecord.m_eStatus);
    EXPECT_TRUE(oFolder.Exists("Slot.BACKUP.ob"));
    EXPECT_TRUE(std::filesystem::is_directory(oFolder.Native("Slot.ob")));
    EXPECT_EQ(6, SavedScore(oFolder, "Slot"));
}

// A read queued behind a delayed write has not happened: its record does
// not report ok (nor the ok Setup left) until it runs.
TEST(oSSaveSystem, ReadQueuedBehindADelayedWriteIsPendingUntilItRuns)
{
    oCSaveTestFolder oFolder;
    oSSaveSystem& rSystem = oFolder.m_oSystem;
    oSSavedSlot oSlot(oFolder);
    oSlot.m_oData.m_iScore = 7;
    rSystem.Write(&oSlot.m_oRecord, 0.0f);
    oSlot.m_oData.m_iScore = 8;
    rSystem.Write(&oSlot.m_oRecord, 0.1f);

    oSSavedSlot oReader(oFolder);
    ASSERT_TRUE(oReader.m_oRecord.m_bOk); // the main file exists
    oSSaveTestListener oReadDone;
    oReadDone.Subscribe(oReader.m_oRecord.m_vReadDone);
    rSystem.Read(&oReader.m_oRecord);
    EXPECT_EQ(1u, rSystem.GetQueuedBatchCount());
    EXPECT_FALSE(oReader.m_oRecord.m_bOk);
    EXPECT_EQ(oESaveStatus::Pending, oReader.m_oRecord.m_eStatus);
    EXPECT_EQ(0, oReadDone.m_iCalls);
    EXPECT_EQ(0, oReader.m_oData.m_iScore);

    for (int i = 0; i < 4; ++i)
        rSystem.Update(0.25f);
    EXPECT_EQ(1, oReadDone.m_iCalls);
    EXPECT_TRUE(oReader.m_oRecord.m_bOk);
    EXPECT_EQ(oESaveStatus::Ok, oReader.m_oRecord.m_eStatus);
    EXPECT_EQ(8, oReader.m_oData.m_iScore); // read after the write it waited for
}

// Each file of a write is renamed into place and its folder then put on the
// disk, so the rename is as durable as the bytes.
TEST(oSSaveSystem, WriteSyncsTheFolderAfterEachRename)
{
    oCSaveTestFolder oFolder;
    oSSavedSlot oSlot(oFolder);
    const std::uint64_t uBefore = oPlatformFolderSyncCount();
    oFolder.m_oSystem.Write(&oSlot.m_oRecord, 0.0f);
    ASSERT_TRUE(oSlot.m_oRecord.m_bOk);
    EXPECT_EQ(uBefore + 2, oPlatformFolderSyncCount()); // main file and backup
}

// A file is read into a copy first: one the validate function refuses, or
// one whose object is cut after some members read (an image before 1.16
// carries no checksum to stop it sooner), leaves the record's object
// exactly as it was, and the validate function never sees the live object.
TEST(oSSaveSystem, AFileThatIsRefusedLeavesTheObjectExactlyAsItWas)
{
    oCSaveTestData oOld;
    oOld.m_iScore = 99;
    oOld.m_sName = oCString("from the file");
    oCMemoryBinaryStream oOldImage;
    oCBinarySaver oSaver;
    ASSERT_TRUE(oSaver.WriteHeader(oOldImage));
    ASSERT_TRUE(oSaver.Process(&oOld, "Object"));
    const std::uint32_t u15 = 15;
    std::memcpy(oOldImage.Bytes.Data(), &u15, 4);
    std::string sCut(reinterpret_cast<const char*>(oOldImage.Bytes.Data()), oOldImage.Bytes.Count() - 4);

    struct oSCase
    {
        const char* m_pName;
        std::string m_sBytes;
        bool m_bReject;
        oESaveStatus m_eStatus;
    };
    const oSCase aCases[] = {
        {"refused by the validate function", SaveImageOf(99, "from the file"), true, oESaveStatus::Rejected},
        {"old image cut in its name", sCut, false, oESaveStatus::Invalid},
    };
    static const oISerializable* s_pLive = nullptr;
    static bool s_bSawLive = false;
    for (const oSCase& rCase : aCases)
    {
        oCSaveTestFolder oFolder;
        oFolder.Write("Slot.ob", rCase.m_sBytes);
        oSSavedSlot oSlot(oFolder);
        oSlot.m_oData.m_iScore = 7;
        oSlot.m_oData.m_sName = oCString("live");
        s_pLive = &oSlot.m_oData;
        s_bSawLive = false;
        oSlot.m_oRecord.m_pfnValidate = rCase.m_bReject
                                            ? +[](oISerializable* a_pObject, const oCTVector<oSObjectFileFlag>&) {
                                                  s_bSawLive = s_bSawLive || a_pObject == s_pLive;
                                                  return false;
                                              }
                                            : nullptr;
        oFolder.m_oSystem.Read(&oSlot.m_oRecord);
        EXPECT_FALSE(oSlot.m_oRecord.m_bOk) << rCase.m_pName;
        EXPECT_EQ(rCase.m_eStatus, oSlot.m_oRecord.m_eStatus) << rCase.m_pName;
        EXPECT_EQ(7, oSlot.m_oData.m_iScore) << rCase.m_pName;
        EXPECT_STREQ("live", oSlot.m_oData.m_sName.GetText()) << rCase.m_pName;
        EXPECT_FALSE(s_bSawLive) << rCase.m_pName;
        // CheckFile tells the same without touching anything.
        EXPECT_EQ(rCase.m_eStatus, oFolder.m_oSystem.CheckFile(oSlot.m_oRecord, false)) << rCase.m_pName;
        EXPECT_EQ(oESaveStatus::Missing, oFolder.m_oSystem.CheckFile(oSlot.m_oRecord, true)) << rCase.m_pName;
    }
    // The same old image whole is read into the object.
    oCSaveTestFolder oFolder;
    oFolder.Write("Slot.ob", std::string(reinterpret_cast<const char*>(oOldImage.Bytes.Data()), oOldImage.Bytes.Count()));
    oSSavedSlot oSlot(oFolder);
    oFolder.m_oSystem.Read(&oSlot.m_oRecord);
    EXPECT_TRUE(oSlot.m_oRecord.m_bOk);
    EXPECT_EQ(99, oSlot.m_oData.m_iScore);
    EXPECT_STREQ("from the file", oSlot.m_oData.m_sName.GetText());
}

namespace
{
// A listener that destroys the save system it listens to (a system of the
// test's own, on the heap), once.
struct oSSystemDestroyer
{
    std::unique_ptr<oSSaveSystem>* m_ppSystem = nullptr;
    int m_iCalls = 0;
    void OnResult(bool)
    {
        ++m_iCalls;
        m_ppSystem->reset();
    }
    void Subscribe(oSCallbackVector& a_rVector)
    {
        oSubscribeCallback(a_rVector, this, &oSCallback::CallMethod<&oSSystemDestroyer::OnResult, oSSystemDestroyer>);
    }
};
} // namespace

// A batch's finished listener may destroy the system: nothing of it is read
// afterwards (the batches queued behind are not started, the update that ran
// the batch does not leave the freed lock).
TEST(oSSaveSystem, AFinishedListenerMayDestroyTheSystem)
{
    enum class eBatch
    {
        Read,
        Write,
        DelayedWrite,
        Delete,
        DelayedDelete,
        ReadQueuedBehindADelayedWrite,
        WriteFinishesWithAReadQueued,
    };
    const eBatch aCases[] = {eBatch::Read,   eBatch::Write,         eBatch::DelayedWrite,
                             eBatch::Delete, eBatch::DelayedDelete, eBatch::ReadQueuedBehindADelayedWrite,
                             eBatch::WriteFinishesWithAReadQueued};
    for (const eBatch eCase : aCases)
    {
        SCOPED_TRACE(int(eCase));
        oCFilesTestFolder oFolder;
        auto pSystem = std::make_unique<oSSaveSystem>();
        pSystem->SetSaveFolder(oCString(oFolder.Engine().c_str()));
        oCSaveTestData oData;
        oSSaveRecord oRecord;
        oRecord.Setup(&oData, oCString("Slot"), *pSystem);
        pSystem->Write(&oRecord, 0.0f); // a save to read and delete
        oSSystemDestroyer oDestroyer;
        oDestroyer.m_ppSystem = &pSystem;
        oSSaveTestListener oOther; // subscribed after the destroyer: not called once the system went
        switch (eCase)
        {
            case eBatch::Read:
                oDestroyer.Subscribe(pSystem->m_vReadFinished);
                oOther.Subscribe(pSystem->m_vReadFinished);
                pSystem->Read(&oRecord);
                break;
            case eBatch::Write:
                oDestroyer.Subscribe(pSystem->m_vWriteFinished);
                oOther.Subscribe(pSystem->m_vWriteFinished);
                pSystem->Write(&oRecord, 0.0f);
                break;
            case eBatch::DelayedWrite:
                oDestroyer.Subscribe(pSystem->m_vWriteFinished);
                oOther.Subscribe(pSystem->m_vWriteFinished);
                pSystem->Write(&oRecord, 0.1f);
                pSystem->Update(0.25f);
                pSystem->Update(0.25f);
                break;
            case eBatch::Delete:
                oDestroyer.Subscribe(pSystem->m_vDeleteFinished);
                oOther.Subscribe(pSystem->m_vDeleteFinished);
                pSystem->Delete(&oRecord, 0.0f);
                break;
            case eBatch::DelayedDelete:
                oDestroyer.Subscribe(pSystem->m_vDeleteFinished);
                oOther.Subscribe(pSystem->m_vDeleteFinished);
                pSystem->Delete(&oRecord, 0.1f);
                pSystem->Update(0.25f);
                pSystem->Update(0.25f);
                break;
            case eBatch::ReadQueuedBehindADelayedWrite:
                oDestroyer.Subscribe(pSystem->m_vReadFinished);
                oOther.Subscribe(pSystem->m_vReadFinished);
                pSystem->Write(&oRecord, 0.1f);
                pSystem->Read(&oRecord);
                pSystem->Update(0.25f);
                pSystem->Update(0.25f);
                break;
            case eBatch::WriteFinishesWithAReadQueued:
                oDestroyer.Subscribe(pSystem->m_vWriteFinished);
                oOther.Subscribe(pSystem->m_vReadFinished);
                pSystem->Write(&oRecord, 0.1f);
                pSystem->Read(&oRecord);
                pSystem->Update(0.25f);
                pSystem->Update(0.25f);
                break;
        }
        EXPECT_EQ(oDestroyer.m_iCalls, 1);
        EXPECT_EQ(oOther.m_iCalls, 0);
        EXPECT_EQ(pSystem, nullptr);
    }
}

namespace
{
// Which walk of a batch over its records the hostile callback sits in.
enum class eRecordWalk
{
    BeforeRead,
    ReadDone,
    AfterSerialise,
    WriteDone,
    BeforeDelete,
    DeleteDone,
};

// What the middle record's (B's) callback does to the batch it is walked in.
enum class eRecordChange
{
    Nothing,
    ForgetsThePrevious,    // A, already called
    ForgetsItself,         // C is still called
    ForgetsTheNext,        // C is passed over
    AsksForABatch,         // a batch of the same kind for D: it waits for this one
    RebuildsItselfInPlace, // B forgotten, destroyed, another record built in its storage
    DestroysItself,        // B forgotten and destroyed from its own callback
    DestroysTheSystem,     // nothing of the system is read afterwards
    FinishedAsksForABatch, // the batch's finished listener asks for one for D: it runs alone
    StartAsksForABatch,    // the batch's before-read, before-write or before-delete listener does: it waits
};

// Four records A, B, C (one batch) and D; each record's callback of the walk
// under test, and the batch's finished list, write to one log.
struct oSHostileBatch
{
    struct oSLogger
    {
        oSHostileBatch* m_pOwner = nullptr;
        char m_cName = '?';
        void OnCall(void*) { m_pOwner->OnCall(m_cName); }
        void OnFinished(bool) { m_pOwner->OnFinished(); }
        void OnStarted(bool) { m_pOwner->OnStarted(); }
    };

    oSHostileBatch(const oCFilesTestFolder& a_rFolder, eRecordWalk a_eWalk, eRecordChange a_eChange)
        : m_eWalk(a_eWalk), m_eChange(a_eChange), m_pSystem(std::make_unique<oSSaveSystem>())
    {
        m_pSystem->SetSaveFolder(oCString(a_rFolder.Engine().c_str()));
        const char acNames[] = {'A', 'B', 'C', 'D'};
        for (int i = 0; i < 4; ++i)
            Build(i, acNames[i]);
        m_oFinished.m_pOwner = this;
        oSubscribeCallback(Finished(), &m_oFinished,
                           &oSCallback::CallMethod<&oSLogger::OnFinished, oSLogger>);
        oSubscribeCallback(Started(), &m_oFinished, &oSCallback::CallMethod<&oSLogger::OnStarted, oSLogger>);
    }

    void Build(int a_iIndex, char a_cName)
    {
        m_aoRecords[a_iIndex].emplace();
        oSSaveRecord& rRecord = *m_aoRecords[a_iIndex];
        const std::string sName(1, a_cName);
        rRecord.Setup(&m_aoData[a_iIndex], oCString(sName.c_str()), *m_pSystem);
        m_aoLoggers[a_iIndex].m_pOwner = this;
        m_aoLoggers[a_iIndex].m_cName = a_cName;
        oSubscribeCallback(Walked(rRecord), &m_aoLoggers[a_iIndex],
                           &oSCallback::CallMethod<&oSLogger::OnCall, oSLogger>);
    }

    oSCallbackVector& Walked(oSSaveRecord& a_rRecord) const
    {
        switch (m_eWalk)
        {
            case eRecordWalk::BeforeRead: return a_rRecord.m_vBeforeRead;
            case eRecordWalk::ReadDone: return a_rRecord.m_vReadDone;
            case eRecordWalk::AfterSerialise: return a_rRecord.m_vAfterSerialise;
            case eRecordWalk::WriteDone: return a_rRecord.m_vWriteDone;
            case eRecordWalk::BeforeDelete: return a_rRecord.m_vBeforeDelete;
            case eRecordWalk::DeleteDone: break;
        }
        return a_rRecord.m_vDeleteDone;
    }
    oSCallbackVector& Started() const
    {
        if (m_eWalk == eRecordWalk::BeforeRead || m_eWalk == eRecordWalk::ReadDone)
            return m_pSystem->m_vBeforeRead;
        if (m_eWalk == eRecordWalk::AfterSerialise || m_eWalk == eRecordWalk::WriteDone)
            return m_pSystem->m_vBeforeWrite;
        return m_pSystem->m_vBeforeDelete;
    }
    oSCallbackVector& Finished() const
    {
        if (m_eWalk == eRecordWalk::BeforeRead || m_eWalk == eRecordWalk::ReadDone)
            return m_pSystem->m_vReadFinished;
        if (m_eWalk == eRecordWalk::AfterSerialise || m_eWalk == eRecordWalk::WriteDone)
            return m_pSystem->m_vWriteFinished;
        return m_pSystem->m_vDeleteFinished;
    }
    // A batch of the walk's kind, at once.
    void Ask(const oCTVector<oSSaveRecord*>& a_rvpRecords) const
    {
        if (m_eWalk == eRecordWalk::BeforeRead || m_eWalk == eRecordWalk::ReadDone)
            m_pSystem->Read(a_rvpRecords);
        else if (m_eWalk == eRecordWalk::AfterSerialise || m_eWalk == eRecordWalk::WriteDone)
            m_pSystem->Write(a_rvpRecords, 0.0f);
        else
            m_pSystem->Delete(a_rvpRecords, 0.0f);
    }
    void Run()
    {
        oCTVector<oSSaveRecord*> vpBatch;
        for (int i = 0; i < 3; ++i)
            vpBatch.Add(&*m_aoRecords[i]);
        Ask(vpBatch);
    }

    void OnFinished()
    {
        m_sLog += '|';
        AskForD(eRecordChange::FinishedAsksForABatch);
    }
    void OnStarted() { AskForD(eRecordChange::StartAsksForABatch); }
    void AskForD(eRecordChange a_eWhen)
    {
        if (m_eChange != a_eWhen || m_bActed)
            return;
        m_bActed = true;
        oCTVector<oSSaveRecord*> vpOther;
        vpOther.Add(&*m_aoRecords[3]);
        Ask(vpOther);
    }

    void OnCall(char a_cName)
    {
        m_sLog += a_cName;
        if (a_cName != 'B' || m_bActed || m_eChange == eRecordChange::FinishedAsksForABatch ||
            m_eChange == eRecordChange::StartAsksForABatch)
            return;
        m_bActed = true;
        switch (m_eChange)
        {
            case eRecordChange::Nothing:
            case eRecordChange::FinishedAsksForABatch:
            case eRecordChange::StartAsksForABatch: break;
            case eRecordChange::ForgetsThePrevious: m_pSystem->Forget(&*m_aoRecords[0]); break;
            case eRecordChange::ForgetsItself: m_pSystem->Forget(&*m_aoRecords[1]); break;
            case eRecordChange::ForgetsTheNext: m_pSystem->Forget(&*m_aoRecords[2]); break;
            case eRecordChange::AsksForABatch:
            {
                oCTVector<oSSaveRecord*> vpOther;
                vpOther.Add(&*m_aoRecords[3]);
                Ask(vpOther);
                break;
            }
            case eRecordChange::RebuildsItselfInPlace:
            {
                const oSSaveRecord* pOld = &*m_aoRecords[1];
                m_pSystem->Forget(pOld);
                m_aoRecords[1].reset();
                Build(1, 'b');
                EXPECT_EQ(pOld, &*m_aoRecords[1]); // the same storage
                break;
            }
            case eRecordChange::DestroysItself:
                m_pSystem->Forget(&*m_aoRecords[1]);
                m_aoRecords[1].reset();
                break;
            case eRecordChange::DestroysTheSystem: m_pSystem.reset(); break;
        }
    }

    eRecordWalk m_eWalk;
    eRecordChange m_eChange;
    std::unique_ptr<oSSaveSystem> m_pSystem;
    oCSaveTestData m_aoData[4];
    std::optional<oSSaveRecord> m_aoRecords[4];
    oSLogger m_aoLoggers[4];
    oSLogger m_oFinished;
    std::string m_sLog;
    bool m_bActed = false;
};
} // namespace

// A record's own callback may change the batch that walks the records:
// a record forgotten is passed over from then on and the others are not
// (also when it was destroyed, or another record built in its storage, which
// is not of the batch), a batch asked for (also by a listener of the batch's
// start) waits for this one to be over (and one asked for by the batch's
// finished listener runs alone), and
// a destroyed system is not read again.
TEST(oSSaveSystem, ARecordsCallbackMayChangeTheBatchItIsWalkedIn)
{
    const eRecordWalk aWalks[] = {eRecordWalk::BeforeRead,   eRecordWalk::ReadDone,     eRecordWalk::AfterSerialise,
                                  eRecordWalk::WriteDone,    eRecordWalk::BeforeDelete, eRecordWalk::DeleteDone};
    struct oSCase
    {
        eRecordChange m_eChange;
        const char* m_pLog;
    };
    const oSCase aCases[] = {
        {eRecordChange::Nothing, "ABC|"},
        {eRecordChange::ForgetsThePrevious, "ABC|"},
        {eRecordChange::ForgetsItself, "ABC|"},
        {eRecordChange::ForgetsTheNext, "AB|"},
        {eRecordChange::AsksForABatch, "ABC|D|"},
        {eRecordChange::RebuildsItselfInPlace, "ABC|"},
        {eRecordChange::DestroysItself, "ABC|"},
        {eRecordChange::DestroysTheSystem, "AB"},
        {eRecordChange::FinishedAsksForABatch, "ABC|D|"},
        {eRecordChange::StartAsksForABatch, "ABC|D|"},
    };
    for (const eRecordWalk eWalk : aWalks)
        for (const oSCase& rCase : aCases)
        {
            SCOPED_TRACE(testing::Message() << "walk " << int(eWalk) << ", change " << int(rCase.m_eChange));
            oCFilesTestFolder oFolder;
            oSHostileBatch oBatch(oFolder, eWalk, rCase.m_eChange);
            oBatch.Run();
            EXPECT_EQ(rCase.m_pLog, oBatch.m_sLog);
            if (rCase.m_eChange == eRecordChange::DestroysTheSystem)
                EXPECT_EQ(nullptr, oBatch.m_pSystem);
            else
                EXPECT_TRUE(oBatch.m_pSystem->IsIdle());
        }
}

namespace
{
// Mutexes destroyed while held (refused with EBUSY) in this executable.
int g_iHeldMutexesDestroyed = 0;
} // namespace

// Every mutex of this executable is destroyed through here, so that a lock
// that goes while it is held is seen (the C library refuses and says so only
// in its answer).
extern "C" int pthread_mutex_destroy(pthread_mutex_t* a_pMutex)
{
    using oFnDestroy = int (*)(pthread_mutex_t*);
    static const oFnDestroy s_pfnNext = reinterpret_cast<oFnDestroy>(dlsym(RTLD_NEXT, "pthread_mutex_destroy"));
    const int iResult = s_pfnNext(a_pMutex);
    if (iResult == EBUSY)
        ++g_iHeldMutexesDestroyed;
    return iResult;
}

// Whatever Update did (counted down, started a delayed batch, had the system
// destroyed by a listener of that batch or of a batch started after it), the
// system's lock is not held when the system goes.
TEST(oSSaveSystem, NoUpdateLeavesTheLockHeldWhenTheSystemGoes)
{
    enum class eUpdate
    {
        CountsDown,
        StartsADelayedWrite,
        WriteFinishedDestroys,
        WriteDoneDestroys,
        DeleteFinishedDestroys,
        DeleteDoneDestroys,
        QueuedReadFinishedDestroys,
    };
    const eUpdate aCases[] = {eUpdate::CountsDown,          eUpdate::StartsADelayedWrite,
                              eUpdate::WriteFinishedDestroys, eUpdate::WriteDoneDestroys,
                              eUpdate::DeleteFinishedDestroys, eUpdate::DeleteDoneDestroys,
                              eUpdate::QueuedReadFinishedDestroys};
    for (const eUpdate eCase : aCases)
    {
        SCOPED_TRACE(int(eCase));
        oCFilesTestFolder oFolder;
        auto pSystem = std::make_unique<oSSaveSystem>();
        pSystem->SetSaveFolder(oCString(oFolder.Engine().c_str()));
        oCSaveTestData oData;
        oSSaveRecord oRecord;
        oRecord.Setup(&oData, oCString("Slot"), *pSystem);
        pSystem->Write(&oRecord, 0.0f); // a save to read and delete
        oSSystemDestroyer oDestroyer;
        oDestroyer.m_ppSystem = &pSystem;
        bool bDestroyedByTheBatch = true;
        switch (eCase)
        {
            case eUpdate::CountsDown:
                bDestroyedByTheBatch = false;
                pSystem->Write(&oRecord, 1.0f);
                break;
            case eUpdate::StartsADelayedWrite:
                bDestroyedByTheBatch = false;
                pSystem->Write(&oRecord, 0.1f);
                break;
            case eUpdate::WriteFinishedDestroys:
                oDestroyer.Subscribe(pSystem->m_vWriteFinished);
                pSystem->Write(&oRecord, 0.1f);
                break;
            case eUpdate::WriteDoneDestroys:
                oDestroyer.Subscribe(oRecord.m_vWriteDone);
                pSystem->Write(&oRecord, 0.1f);
                break;
            case eUpdate::DeleteFinishedDestroys:
                oDestroyer.Subscribe(pSystem->m_vDeleteFinished);
                pSystem->Delete(&oRecord, 0.1f);
                break;
            case eUpdate::DeleteDoneDestroys:
                oDestroyer.Subscribe(oRecord.m_vDeleteDone);
                pSystem->Delete(&oRecord, 0.1f);
                break;
            case eUpdate::QueuedReadFinishedDestroys:
                oDestroyer.Subscribe(pSystem->m_vReadFinished);
                pSystem->Write(&oRecord, 0.1f);
                pSystem->Read(&oRecord);
                break;
        }
        const int iHeldBefore = g_iHeldMutexesDestroyed;
        pSystem->Update(0.25f);
        if (pSystem)
            pSystem->Update(0.25f);
        EXPECT_EQ(bDestroyedByTheBatch, pSystem == nullptr);
        if (eCase == eUpdate::StartsADelayedWrite)
            EXPECT_TRUE(pSystem->IsIdle());
        if (eCase == eUpdate::CountsDown)
            EXPECT_TRUE(pSystem->HasDelayedStart());
        pSystem.reset();
        EXPECT_EQ(iHeldBefore, g_iHeldMutexesDestroyed);
        oRecord.Reset();
    }
}
