// A save's two files after a read: the good one repairs the other, two that
// do not read are moved aside before anything can be written over them, and
// each is said once with its file.
#include "Engine/Game/Saves/oSaveCopies.h"

#include "Common/Files/oCMemoryBinaryStream.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/Saves/oSaveImage.h"
#include "SaveTestObjects.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

std::string ImageOf(std::int32_t a_iScore)
{
    oCSaveTestData oData;
    oData.m_iScore = a_iScore;
    oData.m_sName = oCString("saved");
    oCMemoryBinaryStream oImage;
    EXPECT_TRUE(oBuildSaveImage(&oData, oImage));
    return std::string(reinterpret_cast<const char*>(oImage.Bytes.Data()), oImage.Bytes.Count());
}

enum class oEState
{
    Absent,
    Good,
    Damaged, // the last byte inverted: the checksum does not match
    Folder,
    Pipe, // a named pipe, which no reader may wait on
};

// The names in the folder that end in ".damaged".
std::vector<std::string> DamagedNames(const oCSaveTestFolder& a_rFolder)
{
    std::vector<std::string> vNames;
    for (const fs::directory_entry& rEntry : fs::directory_iterator(a_rFolder.Native("")))
        if (rEntry.path().extension() == ".damaged")
            vNames.push_back(rEntry.path().filename().string());
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}
} // namespace

TEST(oSaveCopies, EachStateOfTheTwoFilesIsTendedAndSaidOnce)
{
    struct oSCase
    {
        const char* m_pName;
        oEState m_eMain;
        oEState m_eBackup;
        oESaveCopies m_eOutcome;
        const char* m_pSaid; // empty: nothing is said
        std::size_t m_uMovedAside;
    };
    const oSCase aCases[] = {
        {"both good", oEState::Good, oEState::Good, oESaveCopies::Whole, "", 0},
        {"main good, no backup", oEState::Good, oEState::Absent, oESaveCopies::Whole, "", 0},
        {"neither there", oEState::Absent, oEState::Absent, oESaveCopies::Missing, "", 0},
        {"main damaged", oEState::Damaged, oEState::Good, oESaveCopies::Repaired,
         "Slot.ob\" is damaged; it was read from \"", 0},
        {"main missing", oEState::Absent, oEState::Good, oESaveCopies::Repaired,
         "Slot.ob\" is missing; it was read from \"", 0},
        {"backup damaged", oEState::Good, oEState::Damaged, oESaveCopies::Repaired,
         "Slot.BACKUP.ob\" is damaged; it was read from \"", 0},
        {"main a folder", oEState::Folder, oEState::Good, oESaveCopies::Repaired,
         "Slot.ob\" is a folder; it was read from \"", 1},
        // A named pipe is said and set aside as a folder is.
        {"main a named pipe", oEState::Pipe, oEState::Good, oESaveCopies::Repaired,
         "Slot.ob\" is a named pipe; it was read from \"", 1},
        {"backup a named pipe", oEState::Good, oEState::Pipe, oESaveCopies::Repaired,
         "Slot.BACKUP.ob\" is a named pipe; it was read from \"", 1},
        {"both named pipes", oEState::Pipe, oEState::Pipe, oESaveCopies::MovedAside,
         "Slot.ob\" is a named pipe and has no backup that reads; kept as \"", 2},
        {"both damaged", oEState::Damaged, oEState::Damaged, oESaveCopies::MovedAside,
         "Slot.ob\" is damaged and has no backup that reads; kept as \"", 2},
        {"main damaged, no backup", oEState::Damaged, oEState::Absent, oESaveCopies::MovedAside,
         "Slot.ob\" is damaged and has no backup that reads; kept as \"", 1},
    };
    const std::string sGood = ImageOf(41);
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCSaveTestFolder oFolder;
        const auto Put = [&](const char* a_pFile, oEState a_eState) {
            std::string sBytes = sGood;
            if (a_eState == oEState::Absent)
                return;
            if (a_eState == oEState::Folder)
            {
                fs::create_directory(oFolder.Native(a_pFile));
                return;
            }
            if (a_eState == oEState::Pipe)
            {
                ASSERT_EQ(::mkfifo(oFolder.Native(a_pFile).c_str(), 0600), 0);
                return;
            }
            if (a_eState == oEState::Damaged)
                sBytes.back() = char(~sBytes.back());
            oFolder.Write(a_pFile, sBytes);
        };
        Put("Slot.ob", rCase.m_eMain);
        Put("Slot.BACKUP.ob", rCase.m_eBackup);
        const bool bMainFile = rCase.m_eMain == oEState::Good || rCase.m_eMain == oEState::Damaged;
        const std::string sMainBefore = bMainFile ? oFolder.Read("Slot.ob") : "";
        oCSaveTestData oData;
        oSSaveRecord oRecord;
        oRecord.Setup(&oData, oCString("Slot"), oFolder.m_oSystem);

        testing::internal::CaptureStderr();
        const oESaveCopies eOutcome = oTendSaveCopies(oFolder.m_oSystem, oRecord);
        const std::string sSaid = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rCase.m_eOutcome, eOutcome);
        if (rCase.m_pSaid[0] == '\0')
            EXPECT_EQ("", sSaid);
        else
        {
            EXPECT_NE(sSaid.find(rCase.m_pSaid), std::string::npos) << sSaid;
            // One line.
            EXPECT_EQ(sSaid.find('\n'), sSaid.size() - 1) << sSaid;
        }
        EXPECT_EQ(rCase.m_uMovedAside, DamagedNames(oFolder).size());
        EXPECT_FALSE(oRecord.m_bWriteHeld);
        if (eOutcome == oESaveCopies::Repaired)
        {
            // Both files now hold the good bytes.
            EXPECT_EQ(sGood, oFolder.Read("Slot.ob"));
            EXPECT_EQ(sGood, oFolder.Read("Slot.BACKUP.ob"));
        }
        if (eOutcome == oESaveCopies::MovedAside)
        {
            EXPECT_FALSE(oFolder.Exists("Slot.ob"));
            EXPECT_FALSE(oFolder.Exists("Slot.BACKUP.ob"));
            // The moved bytes are the player's, unchanged.
            bool bFound = false;
            for (const std::string& rName : DamagedNames(oFolder))
                bFound = bFound || (rName.rfind("Slot.ob.", 0) == 0 &&
                                    (bMainFile ? oFolder.Read(rName) == sMainBefore
                                               : fs::is_fifo(oFolder.Native(rName))));
            EXPECT_TRUE(bFound);
            // Every copy kept is named.
            for (const std::string& rName : DamagedNames(oFolder))
                EXPECT_NE(sSaid.find(rName), std::string::npos) << rName << "\n" << sSaid;
            // A second look finds nothing and says nothing.
            testing::internal::CaptureStderr();
            EXPECT_EQ(oESaveCopies::Missing, oTendSaveCopies(oFolder.m_oSystem, oRecord));
            EXPECT_EQ("", testing::internal::GetCapturedStderr());
        }
        EXPECT_EQ(0, oData.m_iScore) << "the record's object is never read here";
    }
}

// A held record (its damaged files could not be moved) is never written:
// the write fails rather than replace them.
TEST(oSaveCopies, AHeldRecordIsNotWritten)
{
    oCSaveTestFolder oFolder;
    oFolder.Write("Slot.ob", "not a save");
    oCSaveTestData oData;
    oData.m_iScore = 5;
    oSSaveRecord oRecord;
    oRecord.Setup(&oData, oCString("Slot"), oFolder.m_oSystem);
    oRecord.m_bWriteHeld = true;
    oFolder.m_oSystem.Write(&oRecord, 0.0f);
    EXPECT_FALSE(oRecord.m_bOk);
    EXPECT_EQ(oESaveStatus::NotWritten, oRecord.m_eStatus);
    EXPECT_EQ("not a save", oFolder.Read("Slot.ob"));
    EXPECT_FALSE(oFolder.Exists("Slot.BACKUP.ob"));
}

// A save folder that cannot be written is said once, with its path.
TEST(oSaveCopies, ASaveFolderThatCannotBeWrittenIsSaid)
{
    oCSaveTestFolder oFolder;
    // A file where the folder should be: nothing can be made below it.
    oFolder.Write("blocked", "a file");
    oSSaveSystem oSystem;
    oSystem.SetSaveFolder(oCString((oFolder.m_oFolder.Engine() + "blocked\\").c_str()));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(oCheckSaveFolderWritable(oSystem));
    const std::string sSaid = testing::internal::GetCapturedStderr();
    EXPECT_NE(sSaid.find("Warning: the save folder \""), std::string::npos) << sSaid;
    EXPECT_NE(sSaid.find("blocked"), std::string::npos) << sSaid;
    EXPECT_NE(sSaid.find("cannot be written"), std::string::npos) << sSaid;

    testing::internal::CaptureStderr();
    EXPECT_TRUE(oCheckSaveFolderWritable(oFolder.m_oSystem));
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_FALSE(oFolder.Exists("write-check.tmp"));
}
