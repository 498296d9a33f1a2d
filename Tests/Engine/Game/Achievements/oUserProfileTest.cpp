#include "Engine/Game/Achievements/oCLocalGameInfo.h"
#include "Engine/Game/Saves/SaveTestObjects.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Application/oCrashHandler.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
oCUserProfile oFilledProfile(const char* a_pUser)
{
    oCUserProfile oProfile;
    oProfile.m_sIdentifier = "{00000001-0002-0003-0405-060708090a0b}";
    oProfile.m_sUserName = a_pUser;
    oProfile.m_sText3 = "three";
    oProfile.m_iValue1 = 7;
    oProfile.m_iValue2 = -8;
    oProfile.m_sText4 = "four";
    oProfile.m_sText5 = "five";
    return oProfile;
}

// Registers the profile class at another version while it lives, so that a
// file of an older layout is written.
struct oSProfileVersion
{
    explicit oSProfileVersion(std::uint16_t a_u16Minor) { Class()->SetVersion(1, a_u16Minor); }
    ~oSProfileVersion() { Class()->SetVersion(1, oCUserProfile::VersionMinor); }
    static oCMetaClass* Class() { return static_cast<oCMetaClass*>(oCUserProfile::GetStaticMetaClass()); }
};

// Leaves the global local game information as it found it (empty, no
// current profile, pointer set).
class oCGlobalGameInfoTest : public ::testing::Test
{
protected:
    ~oCGlobalGameInfoTest() override
    {
        oSetLocalGameInfo();
        oGetLocalGameInfo()->Clear();
        oSetCurrentUserProfile(NoCurrentProfile);
    }
};

std::string oUserName()
{
    oCString sName;
    oAppendUserName(sName);
    return sName.GetText();
}
} // namespace

// Which fields a file of each class version holds; the others keep their
// defaults (100 and 50 for the integers).
TEST(oCUserProfile, OlderVersionsKeepTheDefaultsOfTheFieldsTheyLack)
{
    struct oSCase
    {
        std::uint16_t m_u16Minor;
        const char* m_pText3;
        const char* m_pText4;
        const char* m_pText5;
        std::int32_t m_iValue1;
        std::int32_t m_iValue2;
    };
    const oSCase aCases[] = {
        {0, "", "", "", 100, 50},           {1, "three", "", "", 100, 50},    {2, "three", "four", "five", 100, 50},
        {3, "three", "four", "five", 7, 50}, {4, "three", "four", "five", 7, -8},
    };
    const oCUserProfile oWritten = oFilledProfile("ada");
    for (const oSCase& rCase : aCases)
    {
        for (const bool bBinary : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "1." << rCase.m_u16Minor << (bBinary ? " binary" : " text"));
            oCTVector<uint8_t> vBytes;
            oCString sText;
            {
                oSProfileVersion oVersion(rCase.m_u16Minor);
                oCUserProfile oSource(oWritten);
                ASSERT_TRUE(bBinary ? SaveToBinaryBuffer(&oSource, vBytes) : SaveToText(&oSource, sText));
            }
            oCUserProfile oRead;
            ASSERT_TRUE(bBinary ? LoadFromBinaryBuffer(vBytes, &oRead) : LoadFromText(sText, &oRead));
            EXPECT_STREQ(oRead.m_sIdentifier.GetText(), oWritten.m_sIdentifier.GetText());
            EXPECT_STREQ(oRead.m_sUserName.GetText(), "ada");
            EXPECT_STREQ(oRead.m_sText3.GetText(), rCase.m_pText3);
            EXPECT_STREQ(oRead.m_sText4.GetText(), rCase.m_pText4);
            EXPECT_STREQ(oRead.m_sText5.GetText(), rCase.m_pText5);
            EXPECT_EQ(oRead.m_iValue1, rCase.m_iValue1);
            EXPECT_EQ(oRead.m_iValue2, rCase.m_iValue2);
        }
    }
}

TEST(oCUserProfile, IdentifierIsALowerCaseGuidText)
{
    const oCString sFirst = oCUserProfile::MakeIdentifier();
    const std::string sText = sFirst.GetText();
    ASSERT_EQ(sText.size(), 38u);
    for (std::size_t i = 0; i < sText.size(); ++i)
    {
        const char c = sText[i];
        if (i == 0)
            EXPECT_EQ(c, '{');
        else if (i == 37)
            EXPECT_EQ(c, '}');
        else if (i == 9 || i == 14 || i == 19 || i == 24)
            EXPECT_EQ(c, '-') << i;
        else
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(static_cast<unsigned char>(c)))
                << i;
    }
    EXPECT_FALSE(sFirst.Equals(oCUserProfile::MakeIdentifier()));
}

// Assigning lists of profiles of other sizes.
TEST(oCLocalGameInfo, AssignmentResizesTheListToTheSource)
{
    struct oSCase
    {
        std::uint32_t m_uTarget;
        std::uint32_t m_uSource;
    };
    const oSCase aCases[] = {{5, 2}, {2, 5}, {0, 3}, {3, 0}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(testing::Message() << rCase.m_uSource << " onto " << rCase.m_uTarget);
        oCLocalGameInfo oTarget;
        oTarget.AddProfiles(rCase.m_uTarget);
        oCLocalGameInfo oSource;
        for (std::uint32_t i = 0; i < rCase.m_uSource; ++i)
            oSource.AddProfile() = oFilledProfile(std::to_string(i).c_str());
        oTarget = oSource;
        ASSERT_EQ(oTarget.GetProfiles().Count(), rCase.m_uSource);
        for (std::uint32_t i = 0; i < rCase.m_uSource; ++i)
            EXPECT_TRUE(oTarget.GetProfiles()[i] == oSource.GetProfiles()[i]) << i;
        const oCLocalGameInfo oCopy(oTarget);
        EXPECT_EQ(oCopy.GetProfiles().Count(), rCase.m_uSource);
    }
    oCLocalGameInfo oDefaults;
    oDefaults.AddProfiles(2);
    EXPECT_EQ(oDefaults.GetProfiles()[1].m_iValue1, 100);
    EXPECT_EQ(oDefaults.GetProfiles()[1].m_iValue2, 50);
}

TEST(oCLocalGameInfo, StoredListRoundTripsAndAnEmptyOneReadsEmpty)
{
    oCLocalGameInfo oWritten;
    oWritten.AddProfile() = oFilledProfile("ada");
    oWritten.AddProfile() = oFilledProfile("bob");
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oWritten, vBytes));
    oCLocalGameInfo oRead;
    oRead.AddProfiles(4);
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    ASSERT_EQ(oRead.GetProfiles().Count(), 2u);
    EXPECT_TRUE(oRead.GetProfiles()[1] == oWritten.GetProfiles()[1]);
    EXPECT_EQ(oRead.FindProfileOfUser("bob"), &oRead.GetProfiles()[1]);
    EXPECT_EQ(oRead.FindProfileOfUser("Bob"), nullptr);

    oCLocalGameInfo oEmpty;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oEmpty, sText));
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    EXPECT_EQ(oRead.GetProfiles().Count(), 0u);
}

TEST_F(oCGlobalGameInfoTest, GlobalPointerAndCurrentProfile)
{
    oCLocalGameInfo* pGlobal = oGetLocalGameInfo();
    ASSERT_NE(pGlobal, nullptr);
    EXPECT_EQ(oGetCurrentUserProfile(), nullptr);
    pGlobal->AddProfiles(2);
    oSetCurrentUserProfile(1);
    EXPECT_EQ(oGetCurrentUserProfile(), &pGlobal->GetProfiles()[1]);
    // The current profile follows the list when it moves and goes with it.
    pGlobal->AddProfiles(30);
    EXPECT_EQ(oGetCurrentUserProfile(), &pGlobal->GetProfiles()[1]);
    pGlobal->Clear();
    EXPECT_EQ(oGetCurrentUserProfile(), nullptr);

    oClearLocalGameInfo();
    EXPECT_EQ(oGetLocalGameInfo(), nullptr);
    oSetLocalGameInfo();
    EXPECT_EQ(oGetLocalGameInfo(), pGlobal);
}

TEST_F(oCGlobalGameInfoTest, ProfileFileLoadsGainsAProfileNamedAfterTheUserAndSaves)
{
    oCSaveTestFolder oFolder;
    oSSaveSystem& rSystem = oFolder.m_oSystem;
    oCLocalGameInfo& rGlobal = *oGetLocalGameInfo();

    // No file yet: one profile for the user, current, written.
    EXPECT_FALSE(oLoadUserProfiles(rSystem, rGlobal));
    ASSERT_TRUE(oSetupUserProfiles(rSystem));
    ASSERT_EQ(rGlobal.GetProfiles().Count(), 1u);
    EXPECT_EQ(std::string(rGlobal.GetProfiles()[0].m_sUserName.GetText()), oUserName());
    EXPECT_EQ(rGlobal.GetProfiles()[0].m_sIdentifier.Length(), 38u);
    EXPECT_EQ(oGetCurrentUserProfile(), &rGlobal.GetProfiles()[0]);
    EXPECT_TRUE(oFolder.Exists("UserProfiles.ob"));
    const oCString sIdentifier = rGlobal.GetProfiles()[0].m_sIdentifier;

    // A file with profiles is taken as it is; the user's own is current.
    rGlobal.Clear();
    rGlobal.AddProfile() = oFilledProfile("someone else");
    std::uint32_t uIndex = 0;
    oAddCurrentUserProfile(rGlobal, &uIndex);
    EXPECT_EQ(uIndex, 1u);
    std::uint32_t uAgain = 0;
    oAddCurrentUserProfile(rGlobal, &uAgain);
    EXPECT_EQ(uAgain, 1u);
    EXPECT_EQ(rGlobal.GetProfiles().Count(), 2u);
    rGlobal.GetProfiles()[1].m_sIdentifier = sIdentifier;
    ASSERT_TRUE(oSaveUserProfiles(rSystem, rGlobal));
    rGlobal.Clear();
    oSetCurrentUserProfile(0);
    ASSERT_TRUE(oSetupUserProfiles(rSystem));
    ASSERT_EQ(rGlobal.GetProfiles().Count(), 2u);
    EXPECT_EQ(oGetCurrentUserProfileIndex(), 1u);
    EXPECT_TRUE(rGlobal.GetProfiles()[1].m_sIdentifier.Equals(sIdentifier));

    // Damaged main and backup files: the list stays as it was.
    oFolder.Write("UserProfiles.ob", "damaged");
    oFolder.Write("UserProfiles.BACKUP.ob", "damaged too");
    EXPECT_FALSE(oLoadUserProfiles(rSystem, rGlobal));
    EXPECT_EQ(rGlobal.GetProfiles().Count(), 2u);
    EXPECT_EQ(oGetCurrentUserProfileIndex(), 1u);

    // A file without profiles gains the user's.
    oCLocalGameInfo oEmpty;
    ASSERT_TRUE(oSaveUserProfiles(rSystem, oEmpty));
    ASSERT_TRUE(oSetupUserProfiles(rSystem));
    ASSERT_EQ(rGlobal.GetProfiles().Count(), 1u);
    EXPECT_EQ(std::string(rGlobal.GetProfiles()[0].m_sUserName.GetText()), oUserName());
}

// Profiles that cannot be read are never written over: start-up says so,
// keeps each unreadable file under a dated name and only then writes a
// fresh profile. A backup that still reads is used instead.
TEST_F(oCGlobalGameInfoTest, UnreadableProfileFilesAreMovedAsideBeforeAFreshOneIsWritten)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pMain;   // bytes of the main file; null: none, "good": a real save
        const char* m_pBackup; // the same for the backup
        std::size_t m_uKept;   // files moved aside
    };
    const oSCase aCases[] = {
        {"both damaged", "damaged", "damaged too", 2},
        {"main damaged, no backup", "damaged", nullptr, 1},
        {"no main, backup damaged", nullptr, "damaged too", 1},
        {"both empty", "", "", 2},
        {"main damaged, backup good", "damaged", "good", 0},
        {"neither there", nullptr, nullptr, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        oCSaveTestFolder oFolder;
        oSSaveSystem& rSystem = oFolder.m_oSystem;
        oCLocalGameInfo& rGlobal = *oGetLocalGameInfo();
        rGlobal.Clear();
        std::string sGood;
        {
            oCLocalGameInfo oSaved;
            oSaved.AddProfile() = oFilledProfile("someone else");
            ASSERT_TRUE(oSaveUserProfiles(rSystem, oSaved));
            sGood = oFolder.Read("UserProfiles.ob");
            oFolder.Remove("UserProfiles.ob");
            oFolder.Remove("UserProfiles.BACKUP.ob");
        }
        const auto Bytes = [&](const char* a_pWhat) { return std::string(a_pWhat) == "good" ? sGood : a_pWhat; };
        if (rCase.m_pMain)
            oFolder.Write("UserProfiles.ob", Bytes(rCase.m_pMain));
        if (rCase.m_pBackup)
            oFolder.Write("UserProfiles.BACKUP.ob", Bytes(rCase.m_pBackup));

        ::testing::internal::CaptureStderr();
        const bool bSetUp = oSetupUserProfiles(rSystem);
        const std::string sReport = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(bSetUp) << rCase.m_pName;

        // What was moved aside holds the unreadable bytes, under a dated name.
        std::vector<std::string> vKept;
        for (const auto& rEntry : std::filesystem::directory_iterator(oFolder.Native("")))
        {
            const std::string sName = rEntry.path().filename().string();
            if (sName.size() > 8 && sName.compare(sName.size() - 8, 8, ".damaged") == 0)
                vKept.push_back(sName);
        }
        EXPECT_EQ(rCase.m_uKept, vKept.size()) << rCase.m_pName;
        for (const std::string& rsName : vKept)
        {
            const bool bBackup = rsName.rfind("UserProfiles.BACKUP.ob.", 0) == 0;
            EXPECT_TRUE(bBackup || rsName.rfind("UserProfiles.ob.", 0) == 0) << rsName;
            EXPECT_EQ(Bytes(bBackup ? rCase.m_pBackup : rCase.m_pMain), oFolder.Read(rsName)) << rsName;
            EXPECT_NE(std::string::npos, sReport.find(rsName)) << rCase.m_pName << ": " << sReport;
        }
        // A backup that served is reported too: the main file it replaced
        // is written back from it.
        const bool bRepaired = rCase.m_pBackup && std::string(rCase.m_pBackup) == "good";
        EXPECT_EQ(rCase.m_uKept != 0 || bRepaired, !sReport.empty()) << rCase.m_pName << ": " << sReport;

        // The profile in use: the backup's when it served, else a fresh one
        // for the user, and the file now reads.
        ASSERT_EQ(rGlobal.GetProfiles().Count(), 1u) << rCase.m_pName;
        const bool bFromBackup = rCase.m_pBackup && std::string(rCase.m_pBackup) == "good";
        EXPECT_EQ(std::string(rGlobal.GetProfiles()[0].m_sUserName.GetText()),
                  bFromBackup ? std::string("someone else") : oUserName())
            << rCase.m_pName;
        oCLocalGameInfo oReread;
        EXPECT_TRUE(oLoadUserProfiles(rSystem, oReread)) << rCase.m_pName;
    }
}

// One copy reads and the other does not: start-up says which copy is bad and
// what it is, and writes the good copy's bytes over it, so the next damage
// still finds a copy that reads. A missing backup is left as it is (a save
// system without backup copies never writes one).
TEST_F(oCGlobalGameInfoTest, AGoodCopyOfTheProfilesIsWrittenBackOverTheBadOne)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pMain;   // "good", "bytes:<text>", "folder", "pipe" or null (none)
        const char* m_pBackup;
        const char* m_pReported; // the copy named as bad ("main", "backup") or null
        const char* m_pState;    // its state in the message
        bool m_bBothRead;        // both copies read afterwards
    };
    const oSCase aCases[] = {
        {"main damaged", "bytes:damaged", "good", "main", "damaged", true},
        {"main emptied", "bytes:", "good", "main", "damaged", true},
        {"main missing", nullptr, "good", "main", "missing", true},
        {"backup damaged", "good", "bytes:damaged", "backup", "damaged", true},
        {"backup halved", "good", "half", "backup", "damaged", true},
        {"backup a folder", "good", "folder", "backup", "a folder", false},
        // A named pipe is named as what it is, and never waited on.
        {"main a named pipe", "pipe", "good", "main", "a named pipe", true},
        {"backup a named pipe", "good", "pipe", "backup", "a named pipe", true},
        {"backup missing", "good", nullptr, nullptr, nullptr, false},
        {"both good", "good", "good", nullptr, nullptr, true},
    };
    for (const oSCase& rCase : aCases)
    {
        oCSaveTestFolder oFolder;
        oSSaveSystem& rSystem = oFolder.m_oSystem;
        oCLocalGameInfo& rGlobal = *oGetLocalGameInfo();
        rGlobal.Clear();
        std::string sGood;
        {
            oCLocalGameInfo oSaved;
            oSaved.AddProfile() = oFilledProfile("someone else");
            ASSERT_TRUE(oSaveUserProfiles(rSystem, oSaved));
            sGood = oFolder.Read("UserProfiles.ob");
            oFolder.Remove("UserProfiles.ob");
            oFolder.Remove("UserProfiles.BACKUP.ob");
        }
        const auto Place = [&](const char* a_pWhat, const std::string& a_sName) {
            if (!a_pWhat)
                return;
            const std::string sWhat(a_pWhat);
            if (sWhat == "folder")
                std::filesystem::create_directory(oFolder.Native(a_sName));
            else if (sWhat == "pipe")
                ASSERT_EQ(::mkfifo(oFolder.Native(a_sName).c_str(), 0600), 0);
            else if (sWhat == "good")
                oFolder.Write(a_sName, sGood);
            else if (sWhat == "half")
                oFolder.Write(a_sName, sGood.substr(0, sGood.size() / 2));
            else
                oFolder.Write(a_sName, sWhat.substr(6));
        };
        Place(rCase.m_pMain, "UserProfiles.ob");
        Place(rCase.m_pBackup, "UserProfiles.BACKUP.ob");

        ::testing::internal::CaptureStderr();
        const bool bSetUp = oSetupUserProfiles(rSystem);
        const std::string sReport = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(bSetUp) << rCase.m_pName;
        ASSERT_EQ(rGlobal.GetProfiles().Count(), 1u) << rCase.m_pName;
        EXPECT_EQ(std::string(rGlobal.GetProfiles()[0].m_sUserName.GetText()), "someone else") << rCase.m_pName;
        if (rCase.m_pReported)
        {
            const std::string sBad = std::string(rCase.m_pReported) == "main" ? "UserProfiles.ob\" is "
                                                                               : "UserProfiles.BACKUP.ob\" is ";
            EXPECT_NE(std::string::npos, sReport.find(sBad + rCase.m_pState)) << rCase.m_pName << ": " << sReport;
        }
        else
        {
            EXPECT_EQ("", sReport) << rCase.m_pName;
        }
        EXPECT_EQ(sGood, oFolder.Read("UserProfiles.ob")) << rCase.m_pName;
        if (rCase.m_bBothRead)
        {
            EXPECT_EQ(sGood, oFolder.Read("UserProfiles.BACKUP.ob")) << rCase.m_pName;
        }
        if (rCase.m_pBackup && std::string(rCase.m_pBackup) == "folder")
        {
            EXPECT_NE(std::string::npos, sReport.find("could not be written back")) << sReport;
        }
    }
}

// Both copies are folders: nothing can be written there. Start-up says so and
// keeps the profiles under the next name, where the next run finds them.
TEST_F(oCGlobalGameInfoTest, ProfilesWhoseCopiesAreBothFoldersAreKeptUnderANewName)
{
    oCSaveTestFolder oFolder;
    oSSaveSystem& rSystem = oFolder.m_oSystem;
    oCLocalGameInfo& rGlobal = *oGetLocalGameInfo();
    rGlobal.Clear();
    std::filesystem::create_directory(oFolder.Native("UserProfiles.ob"));
    std::filesystem::create_directory(oFolder.Native("UserProfiles.BACKUP.ob"));
    EXPECT_EQ(std::string("UserProfiles-2"), oGetUserProfilesSaveName(rSystem).GetText());

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(oSetupUserProfiles(rSystem));
    const std::string sReport = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, sReport.find("are folders")) << sReport;
    EXPECT_NE(std::string::npos, sReport.find("UserProfiles-2.ob")) << sReport;
    ASSERT_EQ(rGlobal.GetProfiles().Count(), 1u);
    const oCString sIdentifier = rGlobal.GetProfiles()[0].m_sIdentifier;
    EXPECT_TRUE(oFolder.Exists("UserProfiles-2.ob"));
    EXPECT_TRUE(oFolder.Exists("UserProfiles-2.BACKUP.ob"));

    // The next run reads the same profile back from there.
    rGlobal.Clear();
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(oSetupUserProfiles(rSystem));
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(rGlobal.GetProfiles().Count(), 1u);
    EXPECT_TRUE(rGlobal.GetProfiles()[0].m_sIdentifier.Equals(sIdentifier));
    EXPECT_TRUE(std::filesystem::is_directory(oFolder.Native("UserProfiles.ob")));
}
