#include "Engine/Game/Achievements/oCLocalGameInfo.h"
#include "Engine/Game/Saves/SaveTestObjects.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Application/oCrashHandler.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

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
