/*
 * Checks the null and local managers behind the achievements, additional-content and shop
 * interfaces. Each interface has one slot for the installed instance; start-up hooks, constructors
 * and destructors change it, and the fixture saves all three slots before a test and writes them
 * back after it. A manager built with false stays out of its slot and is called directly. Further
 * tests follow the manager's list of registered states through linking, moving and destruction,
 * and the package records through querying, copying and storing.
 */
#include "Engine/Game/Achievements/oCAdditionalContent.h"
#include "Engine/Game/Achievements/oCLocalAchievementsManager.h"
#include "Engine/Game/Achievements/oCNullAchievementsManager.h"
#include "Engine/Game/Achievements/oIAdditionalContentManager.h"
#include "Engine/Game/Achievements/oIShopManager.h"

#include "Common/Files/oObjectLoadSave.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace
{
// Puts back whatever the start-up hooks installed, whatever a test did.
class oCPlatformManagersTest : public ::testing::Test
{
protected:
    // The test framework builds a new fixture for each test, so the slots are saved before the
    // test body can change them.
    oCPlatformManagersTest()
        : m_pAchievements(oIAchievementsManager::GetInstance())
        , m_pContent(oIAdditionalContentManager::GetInstance())
        , m_pShop(oIShopManager::GetInstance())
    {
    }
    // Runs after the test body's own managers are gone, so their destructors cannot clear a slot
    // that has just been restored. Writing to the slot directly also works when the saved pointer
    // is null.
    ~oCPlatformManagersTest() override
    {
        *oIAchievementsManager::GetInstanceSlot() = m_pAchievements;
        *oIAdditionalContentManager::GetInstanceSlot() = m_pContent;
        *oIShopManager::GetInstanceSlot() = m_pShop;
    }

    // Not owned, and null if nothing was installed.
    oIAchievementsManager* m_pAchievements;
    oIAdditionalContentManager* m_pContent;
    oIShopManager* m_pShop;
};

oSAchievementState oMakeState(const char* a_pName)
{
    oSAchievementState oState;
    oState.m_sName = a_pName;
    return oState;
}
} // namespace

TEST_F(oCPlatformManagersTest, StartUpHooksFillOnlyTheInterfacesWithoutAnInstance)
{
    // One slot is filled and the other two are emptied, so the same round of hooks has to skip the
    // first and fill the rest.
    oCLocalAchievementsManager oLocal(true);
    oIAdditionalContentManager::ClearInstance();
    oIShopManager::ClearInstance();
    oNullAchievementsManagerHook(true);
    oNullAdditionalContentManagerHook(true);
    oNullShopManagerHook(true);
    EXPECT_EQ(oIAchievementsManager::GetInstance(), &oLocal);
    EXPECT_EQ(oIAdditionalContentManager::GetInstance(), &oGetStaticNullAdditionalContentManager());
    EXPECT_EQ(oIShopManager::GetInstance(), &oGetStaticNullShopManager());

    // Stopping leaves everything installed.
    oNullAchievementsManagerHook(false);
    EXPECT_EQ(oIAchievementsManager::GetInstance(), &oLocal);
    // With the slot empty, the same hook that did nothing before now installs the static null
    // manager.
    oIAchievementsManager::ClearInstance();
    oNullAchievementsManagerHook(true);
    EXPECT_EQ(oIAchievementsManager::GetInstance(), &oGetStaticNullAchievementsManager());
}

TEST_F(oCPlatformManagersTest, ConstructionInstallsOnRequestAndDestructionClearsOnlyItsOwnInstance)
{
    oCLocalAchievementsManager oInstalled(true);
    {
        // Built in reserve, then destroyed: the installed one stays.
        oCLocalAchievementsManager oReserve(false);
        EXPECT_EQ(oIAchievementsManager::GetInstance(), &oInstalled);
    }
    EXPECT_EQ(oIAchievementsManager::GetInstance(), &oInstalled);
    // Clears the slot only if it holds the given manager; another one is installed, so nothing
    // happens.
    oIAchievementsManager::ClearInstanceIf(&oGetStaticNullAchievementsManager());
    EXPECT_EQ(oIAchievementsManager::GetInstance(), &oInstalled);
    {
        oCNullAdditionalContentManager oContent(true);
        EXPECT_EQ(oIAdditionalContentManager::GetInstance(), &oContent);
    }
    // Destroying the installed manager leaves the slot empty; whatever was installed before it
    // does not come back.
    EXPECT_EQ(oIAdditionalContentManager::GetInstance(), nullptr);
}

// The answers of each achievements manager, fresh and after the same unlock
// twice, and after reset all.
TEST_F(oCPlatformManagersTest, AchievementManagersAnswerQueriesAndUnlocks)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bLocal;
        bool m_bAvailable;
        bool m_bAchievedAfterUnlock;
        bool m_bResetAll;
    };
    // The null manager accepts an unlock but remembers nothing and refuses the reset. The local
    // one remembers the name until the reset.
    const oSCase aCases[] = {
        {"null", false, false, false, false},
        {"local", true, true, true, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCNullAchievementsManager oNull(false);
        oCLocalAchievementsManager oLocal(false);
        // The two classes have no common type of their own for the conditional, so one side is
        // cast to the interface.
        oIAchievementsManager& rManager = rCase.m_bLocal ? static_cast<oIAchievementsManager&>(oLocal) : oNull;
        const oSAchievementState oState = oMakeState("ACH_FINISH_EASY");
        const oSAchievementState oOther = oMakeState("ACH_FINISH_HARD");
        // Starts as true, so the first query has to write its false.
        bool bAchieved = true;
        EXPECT_EQ(rManager.IsAvailable(), rCase.m_bAvailable);
        EXPECT_TRUE(rManager.Query(oState, bAchieved));
        EXPECT_FALSE(bAchieved);
        EXPECT_TRUE(rManager.Unlock(oState));
        // Unlocking again is no error: it succeeds like the first time.
        EXPECT_TRUE(rManager.Unlock(oState));
        EXPECT_TRUE(rManager.Query(oState, bAchieved));
        EXPECT_EQ(bAchieved, rCase.m_bAchievedAfterUnlock);
        // An unlock must not affect another name.
        EXPECT_TRUE(rManager.Query(oOther, bAchieved));
        EXPECT_FALSE(bAchieved);
        EXPECT_EQ(rManager.ResetAll(), rCase.m_bResetAll);
        EXPECT_TRUE(rManager.Query(oState, bAchieved));
        EXPECT_FALSE(bAchieved);
    }
}

TEST_F(oCPlatformManagersTest, LocalManagerKeepsOneNamePerAchievementAndComparesCase)
{
    oCLocalAchievementsManager oLocal(false);
    oLocal.Unlock(oMakeState("ACH_SMASH"));
    oLocal.Unlock(oMakeState("ACH_SMASH"));
    oLocal.Unlock(oMakeState("ach_smash"));
    // Three unlocks leave two names: the repeated one is stored once, the lower-case one counts as
    // a different achievement.
    ASSERT_EQ(oLocal.GetUnlockedNames().Count(), 2u);
    oLocal.ResetAll();
    EXPECT_EQ(oLocal.GetUnlockedNames().Count(), 0u);
    // The reset also gives the memory of the list back, not just its entries.
    EXPECT_EQ(oLocal.GetUnlockedNames().Capacity(), 0u);
}

TEST_F(oCPlatformManagersTest, StateListLinksAtTheHeadAndUnlinksFromTheMiddle)
{
    oCNullAchievementsManager oManager(false);
    oSAchievementState aStates[3] = {oMakeState("A"), oMakeState("B"), oMakeState("C")};
    for (oSAchievementState& rState : aStates)
        oManager.Register(rState);
    EXPECT_EQ(oManager.GetStates().GetCount(), 3u);
    // A new state goes to the head, so registering A, B, C gives the order C, B, A.
    EXPECT_EQ(oManager.GetStates().GetFirst(), &aStates[2]);
    EXPECT_EQ(oManager.GetStates().GetLast(), &aStates[0]);
    EXPECT_EQ(aStates[1].m_pManager, &oManager);

    // B sits in the middle; taking it out must join C and A in both directions and leave B without
    // manager and list.
    oManager.Unregister(aStates[1]);
    EXPECT_EQ(oManager.GetStates().GetCount(), 2u);
    EXPECT_EQ(oManager.GetStates().GetFirst(), &aStates[2]);
    EXPECT_EQ(oManager.GetStates().GetLast(), &aStates[0]);
    EXPECT_EQ(aStates[2].GetNext(), &aStates[0]);
    EXPECT_EQ(aStates[0].GetPrevious(), &aStates[2]);
    EXPECT_EQ(aStates[1].m_pManager, nullptr);
    EXPECT_FALSE(aStates[1].IsLinked());
    EXPECT_EQ(aStates[1].GetList(), nullptr);

    // Registering twice changes nothing; a state of another manager moves.
    oManager.Register(aStates[0]);
    EXPECT_EQ(oManager.GetStates().GetCount(), 2u);
    oCLocalAchievementsManager oOther(false);
    // Registering with another manager takes the state out of the first list, which leaves C there
    // alone. A state is in one list at a time.
    oOther.Register(aStates[0]);
    EXPECT_EQ(oManager.GetStates().GetCount(), 1u);
    EXPECT_EQ(oManager.GetStates().GetFirst(), &aStates[2]);
    EXPECT_EQ(oOther.FindState("A"), &aStates[0]);
    EXPECT_EQ(oOther.FindState("a"), nullptr);

    // Unregistering a state from a manager whose list does not hold it
    // leaves both lists alone.
    oManager.Unregister(aStates[0]);
    EXPECT_EQ(oOther.GetStates().GetCount(), 1u);
    EXPECT_EQ(aStates[0].m_pManager, &oOther);
    EXPECT_EQ(oManager.GetStates().GetCount(), 1u);
}

TEST_F(oCPlatformManagersTest, DestroyingAManagerOrAStateLeavesNoDanglingLink)
{
    // Outlives the manager it is registered with, whose destructor has to clear the state's
    // manager pointer and link.
    oSAchievementState oState = oMakeState("ACH_BOING");
    {
        oCLocalAchievementsManager oManager(false);
        oManager.Register(oState);
        {
            // The opposite order: this state dies first and has to take itself out of the list, or
            // the manager would keep a pointer to a dead object.
            oSAchievementState oShortLived = oMakeState("ACH_SWITCH");
            oManager.Register(oShortLived);
        }
        EXPECT_EQ(oManager.GetStates().GetCount(), 1u);
        EXPECT_EQ(oManager.FindState("ACH_SWITCH"), nullptr);
    }
    EXPECT_EQ(oState.m_pManager, nullptr);
    EXPECT_FALSE(oState.IsLinked());
}

TEST_F(oCPlatformManagersTest, UnlockByNameGoesThroughTheRegisteredState)
{
    oCLocalAchievementsManager oManager(true);
    oSAchievementState oState = oMakeState("ACH_GOLD_ALL");
    oManager.Register(oState);
    // Names are compared with case, so no registered state is found and nothing is unlocked; the
    // final count of one confirms it.
    EXPECT_FALSE(oManager.UnlockByName("ACH_GOLD_all"));
    EXPECT_TRUE(oManager.UnlockByName("ACH_GOLD_ALL"));
    // The registered state changes along with the manager's list of names, so later questions to
    // the state agree with it.
    EXPECT_EQ(oState.m_eState, oEAchievementState::Achieved);
    ASSERT_EQ(oManager.GetUnlockedNames().Count(), 1u);
}

// The additional-content managers by package path.
TEST_F(oCPlatformManagersTest, AdditionalContentStateFollowsThePackageFile)
{
    const std::filesystem::path oFolder = std::filesystem::path(::testing::TempDir()) / "oPlatformManagersContent";
    std::filesystem::create_directories(oFolder);
    const std::string sFile = (oFolder / "Pack.dat").string();
    // An empty file is enough: the local manager's answer depends on the file being there, not on
    // its contents.
    std::FILE* pFile = std::fopen(sFile.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fclose(pFile);

    struct oSCase
    {
        const char* m_pPath;
        std::uint32_t m_uNullState;
        std::uint32_t m_uLocalState;
    };
    // The table keeps bare pointers into this string and the file name above, so both have to
    // outlive it.
    const std::string sMissing = (oFolder / "Missing.dat").string();
    const oSCase aCases[] = {
        {sFile.c_str(), 0, 3},
        {sMissing.c_str(), 0, 0},
        {"", 0, 0},
    };
    oCNullAdditionalContentManager oNull(false);
    oCLocalAdditionalContentManager oLocal(false);
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pPath);
        oCAdditionalContent oPackage;
        oPackage.m_sFilePath = rCase.m_pPath;
        EXPECT_EQ(oNull.GetState(oPackage), rCase.m_uNullState);
        EXPECT_EQ(oLocal.GetState(oPackage), rCase.m_uLocalState);
        // The answers to Install do not follow the state: the null manager accepts all three paths
        // and the local one refuses them all, even the file that exists.
        EXPECT_TRUE(oNull.Install(oPackage));
        EXPECT_FALSE(oLocal.Install(oPackage));
    }
    std::filesystem::remove_all(oFolder);
}

TEST_F(oCPlatformManagersTest, AdditionalContentStoresItsFieldsAndCopiesTheRunTimeWords)
{
    oCAdditionalContent oPackage;
    // The starting values are neither zero nor equal to those set below, so a field that is not
    // stored would show after loading.
    EXPECT_EQ(oPackage.m_iValue, INT32_MIN);
    EXPECT_EQ(oPackage.m_uRuntimeCount, 4u);
    oPackage.m_uPlatformId = 1234567;
    oPackage.m_u64Value = 0x0123456789ABCDEFull;
    oPackage.m_iValue = -5;
    oPackage.m_sText1 = "one";
    oPackage.m_sText2 = "two";
    oPackage.m_sFilePath = "Dlc\\Pack.dat";
    oPackage.m_sText4 = "four";
    // A run-time word: the copy constructor takes it over, but saving leaves it out, so the loaded
    // record has 0 and not 9.
    oPackage.m_uRuntimeWord = 9;

    const oCAdditionalContent oCopy(oPackage);
    EXPECT_EQ(oCopy.m_uRuntimeWord, 9u);
    // Like a state, a copied record does not join a list.
    EXPECT_FALSE(oCopy.IsLinked());

    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oPackage, vBytes));
    oCAdditionalContent oRead;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
    // The stored fields were given different values, so two fields swapped between writing and
    // reading would be noticed.
    EXPECT_EQ(oRead.m_uPlatformId, 1234567u);
    EXPECT_EQ(oRead.m_u64Value, 0x0123456789ABCDEFull);
    EXPECT_EQ(oRead.m_iValue, -5);
    EXPECT_STREQ(oRead.m_sText1.GetText(), "one");
    EXPECT_STREQ(oRead.m_sText2.GetText(), "two");
    EXPECT_STREQ(oRead.m_sFilePath.GetText(), "Dlc\\Pack.dat");
    EXPECT_STREQ(oRead.m_sText4.GetText(), "four");
    EXPECT_EQ(oRead.m_uRuntimeWord, 0u);
}
