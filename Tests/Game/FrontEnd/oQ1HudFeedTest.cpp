/*
 * Feeds hand-filled interface records and challenge structures to the HUD feed and checks what
 * comes out: widget visibility and text, achievement counts, game parameters and listener calls.
 * The main fixture binds a sample screen to a HUD; a test passes a record to FeedHud, then reads
 * the remaster look's frames. The feed's state is static, shared by the whole process (flags,
 * burst events, progression, current challenge, listener lists), so the fixtures reset it around
 * each test and the plain tests undo what they register. Challenges are handed over by address:
 * the feed reads the test's own object at each frame, so later edits to it show without another
 * SetGameMode.
 */
#include "Game/FrontEnd/oQ1HudFeed.h"

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCIntRect.h"
#include "Engine/Game/Achievements/oIAchievedValue.h"
#include "Engine/Ui/Game/oC2dUiGameObjects.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1AchievementProgression.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/oCUIGauge.h"
#include "Game/FrontEnd/oCQ1BasicHud.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oLegacySoundBridge.h"
#include "Game/FrontEnd/oQ1LegacyInterface.h"
#include "Game/World/oQ1LookTransition.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "oQ1CinematicBarsFixture.h"
#include "oSampleHudLevel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

namespace
{
// Serializables go back through their meta class.
struct oSHudFeedDeleter
{
    void operator()(oISerializable* a_pObject) const { oDestroySerializable(a_pObject); }
};

// A hero in a chapter: 13 life points over 3 lives, 42 collectibles with
// their indicator shown.
oSQ1LegacyInterface HeroInLevel()
{
    // The starting point the tests edit: they change one or two fields and feed the copy, so a
    // difference in the HUD comes from those fields.
    oSQ1LegacyInterface oLegacy;
    oLegacy.m_bHasManager = true;
    oLegacy.m_iLevel = 1;
    oLegacy.m_bHasHeroInterface = true;
    oLegacy.m_iLifePoints = 13;
    oLegacy.m_iLives = 3;
    // Puts state 1 in the indicator's field, which starts at bit 6. States 1 and 2 show the
    // collectibles; 0 and 3 do not.
    oLegacy.m_uInterfaceWord = 1u << 6;
    oLegacy.m_aiVariables[oSQ1LegacyInterface::CollectibleVariable] = 42;
    return oLegacy;
}

// Gives each test a bound 1280x720 HUD and a feed with nothing left over from the test before. The
// feed keeps a raw pointer to the fixture's progression, so TearDown has to take it back before
// the fixture goes.
class oQ1HudFeedTest : public ::testing::Test
{
protected:
    // The shared state is cleared first, then the values are created before the feed learns of the
    // progression, and the screen is built before the HUD binds to its root element. A failed bind
    // is fatal, so gtest skips the test body but still runs TearDown.
    void SetUp() override
    {
        oQ1LegacyInterface::SetCurrent(oSQ1LegacyInterface());
        oGetQ1LookTransition().m_bOriginalLookAsked = false;
        oQ1HudFeed::GetFlags() = oQ1HudFeed::oSFlags();
        oQ1HudFeed::ClearBurstEvents();
        m_oProgression.CreateValues();
        oQ1HudFeed::SetProgression(&m_oProgression);
        m_pScreen.reset(oSampleNewHudScreen());
        ASSERT_TRUE(m_oHud.BindDesc(&m_pScreen->m_oRootElement, nullptr, oCIntRect(0, 0, 1280, 720), nullptr));
    }
    // Leaves an empty current record as well as no progression, since both are static and the next
    // test, with or without this fixture, would otherwise see them.
    void TearDown() override
    {
        m_oHud.Release();
        oQ1HudFeed::SetProgression(nullptr);
        oQ1LegacyInterface::SetCurrent(oSQ1LegacyInterface());
    }
    // Side 0 is the top side. It stands for the HUD being up in most checks, as the feed hides it
    // for a tutorial, an open map, bars or a missing hero.
    bool RemasterTopShown() const { return m_oHud.GetLook(oCQ1BasicHud::LookRemaster).m_apSides[0]->IsVisible(); }
    bool PlayerShown() const { return m_oHud.GetLook(oCQ1BasicHud::LookRemaster).m_pPlayerFrame->IsVisible(); }
    // Tells the frame's own visibility, not whether its side is up: the tutorial and map cases
    // expect true here while the top side is hidden.
    bool CollectiblesShown() const
    {
        return m_oHud.GetLook(oCQ1BasicHud::LookRemaster).m_pCollectibleFrame->IsVisible();
    }

    // Members are destroyed in reverse order, so the HUD goes first, then the screen description
    // it was bound to, then the progression. Keep the HUD declared after the screen.
    oCQ1AchievementProgression m_oProgression;
    std::unique_ptr<oC2dWindowDescGo, oSHudFeedDeleter> m_pScreen;
    oCQ1BasicHud m_oHud;
};
} // namespace

// The feed over the interface word and the manager's flags: states 0 to 3
// of the collectibles' indicator, bits 20 and 28, no hero interface, the
// tutorial shown and the map open.
TEST_F(oQ1HudFeedTest, HudFollowsTheInterfaceWordAndFlags)
{
    // One row of input and expected result. The state is a plain number from 0 to 3, shifted into
    // place when the record is filled; m_bCollectibles is compared only when the row has a hero.
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uCollectibleState;
        std::uint32_t m_uFlags;
        bool m_bHero;
        bool m_bTutorial;
        bool m_bMap;
        bool m_bTopShown;
        bool m_bCollectibles;
    };
    const oSCase aCases[] = {
        {"state 0", 0, 0, true, false, false, true, false},
        {"state 1", 1, 0, true, false, false, true, true},
        {"state 2", 2, 0, true, false, false, true, true},
        {"state 3", 3, 0, true, false, false, true, false},
        {"bit 20", 1, 1u << 20, true, false, false, false, false},
        {"bit 28", 1, 1u << 28, true, false, false, true, true},
        {"no hero interface", 1, 0, false, false, false, false, false},
        {"tutorial", 1, 0, true, true, false, false, true},
        {"map open", 1, 0, true, false, true, false, true},
    };
    int iMap = 0;
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Binding again for each row gives fresh widgets, so visibility left by the row before
        // cannot make this one pass.
        m_oHud.Release();
        ASSERT_TRUE(m_oHud.BindDesc(&m_pScreen->m_oRootElement, nullptr, oCIntRect(0, 0, 1280, 720), nullptr));
        oSQ1LegacyInterface oLegacy = HeroInLevel();
        // Replaces the whole word, so no other bit of it plays a part: state 3 gives 3 << 6 =
        // 0xC0, state 0 gives 0.
        oLegacy.m_uInterfaceWord = rCase.m_uCollectibleState << 6;
        oLegacy.m_uFlags = rCase.m_uFlags;
        oLegacy.m_bHasHeroInterface = rCase.m_bHero;
        oQ1HudFeed::GetFlags().m_bTutorialShown = rCase.m_bTutorial;
        if (rCase.m_bMap)
            oQ1HudFeed::RequestLevelSelector(&iMap);
        oQ1HudFeed::FeedHud(m_oHud, oLegacy, 0.016f, 0.0f, false);
        EXPECT_EQ(RemasterTopShown(), rCase.m_bTopShown);
        if (rCase.m_bHero)
        {
            EXPECT_EQ(CollectiblesShown(), rCase.m_bCollectibles);
        }
        // The map request and the tutorial flag belong to the feed, not to the record, and SetUp
        // runs once for the whole table. Left on, they would hide the top side in every later row.
        if (rCase.m_bMap)
            oQ1HudFeed::CloseLevelSelector();
        oQ1HudFeed::GetFlags().m_bTutorialShown = false;
    }
}

// While a cinematic's letterbox bars show, the HUD keeps out of them whole:
// no side, no lives, even over a legacy cinematic (bit 28),
// which keeps its top side without bars; once the bars go it comes back.
TEST_F(oQ1HudFeedTest, TheHudKeepsOutOfACinematicsBars)
{
    oSQ1CinematicBars oBars;
    // The second pass raises the legacy cinematic's bit. That bit alone leaves the top side up, so
    // a hidden top side there can only come from the bars.
    for (const std::uint32_t uFlags : {0u, 1u << 28})
    {
        SCOPED_TRACE(uFlags);
        oSQ1LegacyInterface oLegacy = HeroInLevel();
        oLegacy.m_uFlags = uFlags;
        ASSERT_TRUE(oBars.Show());
        oQ1HudFeed::FeedHud(m_oHud, oLegacy, 0.016f, 0.0f, false);
        // The sides hidden hide every indicator in them.
        EXPECT_FALSE(RemasterTopShown());
        EXPECT_FALSE(PlayerShown());
        oBars.Hide();
        // The same record is fed again with only the bars gone, so the HUD's return depends on
        // nothing else. Visibility changes at the next feed, not at Hide itself.
        oQ1HudFeed::FeedHud(m_oHud, oLegacy, 0.016f, 0.0f, false);
        EXPECT_TRUE(RemasterTopShown());
        EXPECT_TRUE(PlayerShown());
    }
}

// Shown by the feed: 13 points over 3 lives and the collectibles' count.
TEST_F(oQ1HudFeedTest, LivesAndCollectiblesReachTheHud)
{
    oQ1HudFeed::FeedHud(m_oHud, HeroInLevel(), 0.016f, 0.0f, false);
    EXPECT_TRUE(PlayerShown());
    const oCQ1BasicHud::oSLookGroup& rGroup = m_oHud.GetLook(oCQ1BasicHud::LookRemaster);
    // One entry for each life: 3 lives give 3, whatever the 13 points are.
    EXPECT_EQ(rGroup.m_vpLives.Count(), 3u);
    EXPECT_STREQ(rGroup.m_pCollectibleLabel->GetText().GetText(), "42");
    EXPECT_FALSE(oQ1HudFeed::IsPauseBlocked());
    oSQ1LegacyInterface oDead = HeroInLevel();
    // No life points left is what blocks the pause. The lives stay at 3, so it is the points that
    // decide, not the lives.
    oDead.m_iLifePoints = 0;
    oQ1HudFeed::FeedHud(m_oHud, oDead, 0.016f, 0.0f, false);
    EXPECT_TRUE(oQ1HudFeed::IsPauseBlocked());
    oCQ1PlayGs oPlay;
    // BlockPause copies the state left by the last FeedHud into the play state, in both
    // directions: set here after the record with 0 points, cleared below after one with 13. It has
    // to follow the feed, or it hands on the state of an earlier frame.
    oQ1HudFeed::BlockPause(&oPlay);
    EXPECT_TRUE(oPlay.m_bPauseBlocked) << "the play state may not pause";
    oQ1HudFeed::FeedHud(m_oHud, HeroInLevel(), 0.016f, 0.0f, false);
    oQ1HudFeed::BlockPause(&oPlay);
    EXPECT_FALSE(oPlay.m_bPauseBlocked);
    // A null play state is accepted; there is nothing to write to.
    oQ1HudFeed::BlockPause(nullptr);
}

// A default record has no manager. The level query then answers -1, and the feed hides the HUD's
// root itself, not just its sides.
TEST_F(oQ1HudFeedTest, NoManagerReadsNothing)
{
    const oSQ1LegacyInterface oNone;
    EXPECT_FALSE(oQ1HudFeed::IsCinematic(oNone));
    EXPECT_EQ(oQ1HudFeed::GetCurrentLegacyLevel(oNone), -1);
    oQ1HudFeed::FeedHud(m_oHud, oNone, 0.016f, 0.0f, false);
    EXPECT_FALSE(m_oHud.GetHudRoot()->IsVisible());
    EXPECT_FALSE(RemasterTopShown());
}

// 20 events within 30 s unlock the burst achievement; 19 do not, nor 20
// with a gap of 31 s in the middle.
TEST_F(oQ1HudFeedTest, TwentyBurstEventsWithinThirtySecondsUnlock)
{
    oIAchievedValue* pBurst = m_oProgression.GetValue(oQ1HudFeed::BurstAchievement);
    ASSERT_NE(pBurst, nullptr);
    // Events at 0, 1, ... 18 s: 19 of them, all within the window and one short of the unlock. Old
    // events are dropped before each new one is recorded, so the count tested on recording holds
    // recent ones only.
    for (int i = 0; i < 19; ++i)
    {
        oQ1HudFeed::DropOldBurstEvents(float(i));
        oQ1HudFeed::RecordBurstEvent(float(i));
    }
    EXPECT_FALSE(pBurst->IsComplete());
    EXPECT_EQ(oQ1HudFeed::GetBurstEventCount(), 19u);
    // The last of the 19 was at 18 s, 32 s before this, so even the newest is outside the 30 s
    // window. All of them go and the event recorded next stands alone.
    oQ1HudFeed::DropOldBurstEvents(50.0f);
    oQ1HudFeed::RecordBurstEvent(50.0f);
    EXPECT_FALSE(pBurst->IsComplete()) << "the 31 s gap dropped the first 19";
    EXPECT_EQ(oQ1HudFeed::GetBurstEventCount(), 1u);
    // Adds events at 51 to 69 s to the one at 50 s. At the twentieth the oldest is 19 s old, so
    // none has been dropped and the achievement completes; unlocking also empties the list, hence
    // the count of 0.
    for (int i = 1; i < 20; ++i)
    {
        oQ1HudFeed::DropOldBurstEvents(50.0f + float(i));
        oQ1HudFeed::RecordBurstEvent(50.0f + float(i));
    }
    EXPECT_TRUE(pBurst->IsComplete());
    EXPECT_EQ(oQ1HudFeed::GetBurstEventCount(), 0u);
}

// Each beaten enemy counts once for the enemies achievement, once more for
// the bonus one while the potion is above 0; the legacy call table reaches
// the count while installed, and only counts it aside without the entry.
TEST_F(oQ1HudFeedTest, BeatenEnemiesCountOnceEach)
{
    // GetValue returns the general interface and the count is on oCAchievedUInt only. A value of
    // another kind gives a null pointer, which the assertions stop before it is used.
    auto* pEnemies = dynamic_cast<oCAchievedUInt*>(m_oProgression.GetValue(oQ1HudFeed::EnemiesAchievement));
    auto* pBonus = dynamic_cast<oCAchievedUInt*>(m_oProgression.GetValue(oQ1HudFeed::BonusEnemiesAchievement));
    ASSERT_NE(pEnemies, nullptr);
    ASSERT_NE(pBonus, nullptr);
    // From here until Uninstall the legacy call goes through the table into the feed. Two enemies
    // of different kinds give a count of 2, and no bonus as the current record has no potion.
    oQ1HudFeed::Install();
    KLegacyEnemyBeaten(3);
    KLegacyEnemyBeaten(oQ1HudFeed::PirateKind);
    EXPECT_EQ(pEnemies->GetCount(), 2u);
    EXPECT_EQ(pBonus->GetCount(), 0u);
    oSQ1LegacyInterface oPotion = HeroInLevel();
    oPotion.m_fPotion = 1.0f;
    // The legacy call carries only the enemy's kind, so the feed takes the potion from the current
    // record. Without this step the bonus count would stay at 0.
    oQ1LegacyInterface::SetCurrent(oPotion);
    KLegacyEnemyBeaten(5);
    EXPECT_EQ(pEnemies->GetCount(), 3u);
    EXPECT_EQ(pBonus->GetCount(), 1u);
    oQ1HudFeed::Uninstall();
    // The untold count belongs to the legacy side and SetUp does not reset it, so the test
    // compares with its value just before the call.
    const unsigned uUntold = KLegacyUntoldEnemiesBeaten();
    KLegacyEnemyBeaten(5);
    EXPECT_EQ(pEnemies->GetCount(), 3u);
    EXPECT_EQ(KLegacyUntoldEnemiesBeaten(), uUntold + 1);
}

TEST(oQ1HudFeedQueries, InterfaceQueriesAndTextTables)
{
    oSQ1LegacyInterface oLegacy;
    oLegacy.m_bHasManager = true;
    // A value no query here returns, so the 0 expected below shows that the id is written even
    // when there is no interaction.
    std::int32_t iId = -5;
    oCString sText;
    // 14: no interaction.
    oLegacy.m_uInteractionWord = 14u << 4;
    EXPECT_FALSE(oQ1HudFeed::GetInteractionText(oLegacy, iId, sText));
    EXPECT_EQ(iId, 0);
    // 15 has no text entry: no text rather than a read past the entries.
    oLegacy.m_uInteractionWord = 15u << 4;
    EXPECT_FALSE(oQ1HudFeed::GetInteractionText(oLegacy, iId, sText));
    // The interaction number sits from bit 4 up and picks the text entry: 3 << 4 reads entry 3. An
    // entry of -1 still counts as success and passes through as the id, so callers must handle -1
    // themselves.
    oLegacy.m_uInteractionWord = 3u << 4;
    oLegacy.m_aiTextEntries[3] = -1;
    EXPECT_TRUE(oQ1HudFeed::GetInteractionText(oLegacy, iId, sText));
    EXPECT_EQ(iId, -1);
    EXPECT_STREQ(sText.c_str(), "");

    oLegacy.m_uLockSlot = 2;
    oLegacy.m_sLockClassName = oCString("MEC_VERROU_CENTURION");
    // The slot is 2 as well, but the type comes from the class name: the next check keeps the
    // slot, changes the name and gets 9.
    EXPECT_EQ(oQ1HudFeed::GetLockType(oLegacy), 2);
    oLegacy.m_sLockClassName = oCString("MEC_SOMETHING_ELSE");
    EXPECT_EQ(oQ1HudFeed::GetLockType(oLegacy), 9) << "an unknown lock shows the default icon";
    oLegacy.m_uLockSlot = oSQ1LegacyInterface::NoLockSlot;
    EXPECT_EQ(oQ1HudFeed::GetLockType(oLegacy), 9);

    oLegacy.m_fPotion = 3.0f;
    // A maximum of 0 must give an empty gauge rather than a division by zero. With a maximum of 4
    // the fill is 3 / 4 = 0.75.
    oLegacy.m_fPotionMax = 0.0f;
    EXPECT_FLOAT_EQ(oQ1HudFeed::GetPotionFill(oLegacy), 0.0f);
    oLegacy.m_fPotionMax = 4.0f;
    EXPECT_FLOAT_EQ(oQ1HudFeed::GetPotionFill(oLegacy), 0.75f);

    oLegacy.m_auComboThresholds[0] = 5;
    oLegacy.m_auComboThresholds[1] = 10;
    oLegacy.m_auComboThresholds[2] = 20;
    // The level is the number of thresholds reached, a count equal to a threshold included: 9
    // reaches only 5 and gives 1, 10 gives 2, and 25 is past all three and gives 3.
    const std::uint32_t auCounts[] = {0, 5, 9, 10, 25};
    const std::int32_t aiLevels[] = {0, 1, 1, 2, 3};
    for (std::uint32_t u = 0; u < 5; ++u)
    {
        oLegacy.m_uComboCount = auCounts[u];
        EXPECT_EQ(oQ1HudFeed::GetComboLevel(oLegacy), aiLevels[u]) << auCounts[u];
    }
    // State 4 in the field at bit 12 is the activated combo. The count is still 25 from the loop,
    // so level 3 would come out if the state were not looked at first.
    oLegacy.m_uInterfaceWord = 4u << 12;
    EXPECT_EQ(oQ1HudFeed::GetComboLevel(oLegacy), 0) << "an activated combo has no level";

    // Lookups past the last entry or below 0 answer -1 instead of reading outside the table: names
    // end at 5 and combo captions at 7.
    EXPECT_EQ(oQ1HudFeed::GetComboNameText(0), 887);
    EXPECT_EQ(oQ1HudFeed::GetComboNameText(5), 886);
    EXPECT_EQ(oQ1HudFeed::GetComboNameText(6), -1);
    EXPECT_EQ(oQ1HudFeed::GetComboCaptionText(7), 62);
    EXPECT_EQ(oQ1HudFeed::GetComboCaptionText(8), -1);
    EXPECT_EQ(oQ1HudFeed::GetComboCaptionText(-1), -1);
    EXPECT_EQ(oQ1HudFeed::GetShopCaptionText(3), 220);
    EXPECT_EQ(oQ1HudFeed::GetShopCaptionText(6), -1);

    // Each hero has two bits. For hero 1 and skin 1, 0xF loses bits 2 and 3, leaving 0x3, then
    // gains 1 << 2, which makes 0x7. Hero 2 is out of range and the word comes back unchanged.
    EXPECT_EQ(oQ1HudFeed::SetHeroSkin(0, 0, 3), 3u);
    EXPECT_EQ(oQ1HudFeed::SetHeroSkin(0xFu, 1, 1), 0x7u);
    EXPECT_EQ(oQ1HudFeed::SetHeroSkin(0x5u, 2, 1), 0x5u);
}

TEST(oQ1HudFeedQueries, RequestsRaiseTheirListsAndKeepTheSelectorData)
{
    struct oSSeen
    {
        int m_iCalls = 0;
        std::int32_t m_iValue = 0;
    } oSeen;
    // The callback is a plain function pointer, so the lambda captures nothing and gets its
    // counter through the user pointer registered with it.
    const oQ1HudFeed::oSListener oListener{&oSeen, [](void* a_pUser, std::int32_t a_iValue, std::int32_t, const void*)
                                           {
                                               auto* pSeen = static_cast<oSSeen*>(a_pUser);
                                               ++pSeen->m_iCalls;
                                               pSeen->m_iValue = a_iValue;
                                           }};
    oQ1HudFeed::GetLevelSelectorListeners().Add(oListener);
    int iData = 0;
    oQ1HudFeed::RequestLevelSelector(&iData);
    EXPECT_EQ(oQ1HudFeed::GetLevelSelectorData(), &iData);
    EXPECT_EQ(oSeen.m_iCalls, 1);
    EXPECT_EQ(oSeen.m_iValue, 1);
    oQ1HudFeed::CloseLevelSelector();
    EXPECT_EQ(oQ1HudFeed::GetLevelSelectorData(), nullptr);
    // The list is static and holds the address of a local, so it has to be emptied before this
    // test returns; a later request would call into a dead object.
    oQ1HudFeed::GetLevelSelectorListeners().Clear();
}

// A game manager without a player record: its flags and level reach the
// record, but no hero interface; without a running legacy game nothing is
// read and no skin is written.
TEST(oQ1HudFeedQueries, TheManagerRecordHasNoHeroWithoutAPlayer)
{
    CKTorvikGameManager oManager;
    oManager.m_u32GameFlags = oSQ1LegacyInterface::FlagCinematic;
    oSQ1LegacyInterface oLegacy;
    // A leftover value on purpose: reading back 0 shows that ReadManager clears the record before
    // it fills it.
    oLegacy.m_iLives = 9;
    oQ1LegacyInterface::ReadManager(oManager, oLegacy);
    EXPECT_TRUE(oLegacy.m_bHasManager);
    EXPECT_TRUE(oQ1HudFeed::IsCinematic(oLegacy));
    EXPECT_FALSE(oLegacy.m_bHasHeroInterface);
    EXPECT_EQ(oLegacy.m_iLives, 0) << "the record starts empty";
    // The record still says it has a manager from the read above, so Read has to clear it too when
    // no legacy game runs.
    oQ1LegacyInterface::Read(oLegacy);
    EXPECT_FALSE(oLegacy.m_bHasManager);
    EXPECT_FALSE(oQ1LegacyInterface::WriteHeroSkin(0, 1));
    EXPECT_FALSE(oQ1LegacyInterface::WriteHeroSkin(2, 1));
}

namespace
{
// The feed's challenge state goes back to none after each test.
class oQ1HudFeedGameModeTest : public oQ1HudFeedTest
{
protected:
    // Runs before the base TearDown, while the HUD is still bound. The challenges and steles are
    // locals of the tests, so the feed must forget their addresses here.
    void TearDown() override
    {
        oQ1HudFeed::SetGameMode(nullptr);
        oQ1HudFeed::SetParkourStele(nullptr);
        // The information's hold is the feed's: none for the next test.
        oCQ1BasicHud::SetCurrent(&m_oHud);
        oQ1HudFeed::ShowGameModeInfo(nullptr);
        oCQ1BasicHud::SetCurrent(nullptr);
        oQ1HudFeedTest::TearDown();
    }
    const oCQ1BasicHud::oSGameModePanel& Panel() const
    {
        return m_oHud.GetLook(oCQ1BasicHud::LookRemaster).m_oGameMode;
    }
    static float Parameter(oEQ1GameParameter a_eParameter) { return oGetGameParameter(a_eParameter); }
};

// False makes a collect challenge, true a time attack. The medal times rise from gold to bronze: a
// run of 39.5 s is under 40 and earns gold.
oSQ1GameMode Challenge(bool a_bTimeAttack, std::int32_t a_iState)
{
    oSQ1GameMode oMode;
    oMode.m_bTimeAttack = a_bTimeAttack;
    oMode.m_iState = a_iState;
    oMode.m_fGoldTime = 40.0f;
    oMode.m_fSilverTime = 60.0f;
    oMode.m_fBronzeTime = 80.0f;
    return oMode;
}
} // namespace

// A running challenge keeps the HUD up when the indicators are hidden; a
// collect challenge in its run hides the interaction prompt.
TEST_F(oQ1HudFeedGameModeTest, ARunningChallengeKeepsTheHud)
{
    // The sample HUD has no interaction prompt: give the remaster look one.
    m_oHud.Release();
    // The prompt has to be in the description before BindDesc, which builds the look from it;
    // hence the release first and the new bind after. The cast holds because the child is created
    // from oC2dElementDesc's own meta class.
    oC2dElementDesc* pLook = m_pScreen->m_oRootElement.FindByName("REMASTER");
    ASSERT_NE(pLook, nullptr);
    static_cast<oC2dElementDesc*>(pLook->AddNewChild(oC2dElementDesc::GetStaticMetaClass()))->m_sName =
        oCString("INTERACTION");
    ASSERT_TRUE(m_oHud.BindDesc(&m_pScreen->m_oRootElement, nullptr, oCIntRect(0, 0, 1280, 720), nullptr));
    oSQ1LegacyInterface oLegacy = HeroInLevel();
    oLegacy.m_uFlags = oSQ1LegacyInterface::FlagIndicatorsHidden;
    oLegacy.m_uInterfaceWord |= 1u << 21;
    oQ1HudFeed::FeedHud(m_oHud, oLegacy, 0.016f, 0.0f, false);
    EXPECT_FALSE(RemasterTopShown());
    // The record is the same as in the feed just above, which hid the top side, so the challenge
    // alone brings it back.
    oSQ1GameMode oMode = Challenge(false, oSQ1GameMode::StateCountdown);
    oQ1HudFeed::SetGameMode(&oMode);
    oQ1HudFeed::FeedHud(m_oHud, oLegacy, 0.016f, 0.0f, false);
    EXPECT_TRUE(RemasterTopShown());

    // With the hiding flag gone and an interaction set, the prompt depends only on the challenge's
    // state in the two feeds that follow.
    oLegacy.m_uFlags = 0;
    oLegacy.m_uInteractionWord = 3u << 4;
    oQ1HudFeed::FeedHud(m_oHud, oLegacy, 0.016f, 0.0f, false);
    const oCUIWindow* pInteraction = m_oHud.GetLook(oCQ1BasicHud::LookRemaster).m_pInteraction;
    ASSERT_NE(pInteraction, nullptr);
    EXPECT_TRUE(pInteraction->IsVisible()) << "the countdown keeps the prompt";
    oMode.m_iState = oSQ1GameMode::StateRunning;
    oQ1HudFeed::FeedHud(m_oHud, oLegacy, 0.016f, 0.0f, false);
    EXPECT_FALSE(pInteraction->IsVisible());
}

// The countdown, then each kind's counter and sound parameters; the
// counter frames show only while a challenge runs; not playing, nothing.
TEST_F(oQ1HudFeedGameModeTest, ChallengePhasesFeedTheirPanels)
{
    oSQ1GameMode oMode = Challenge(true, oSQ1GameMode::StateCountdown);
    // The time already counted, not the time left: 0.5 s into the countdown leaves 3.5 s, and the
    // label cuts the fraction to show 3.
    oMode.m_fCountdown = 0.5f;
    oQ1HudFeed::SetGameMode(&oMode);
    oQ1HudFeed::FeedGameModes(&m_oHud, 1.0f, 0.016f, false);
    EXPECT_FALSE(Panel().m_pReadyGo->IsVisible()) << "not playing";
    oQ1HudFeed::FeedGameModes(&m_oHud, 1.0f, 0.016f, true);
    EXPECT_TRUE(Panel().m_pReadyGo->IsVisible());
    EXPECT_STREQ(Panel().m_pReadyGo->GetText().GetText(), "3") << "3.5 s left, cut to 3";
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimeAttackActive), 1.0f);
    EXPECT_FALSE(Panel().m_pCounterFrame->IsVisible());

    oMode.m_iState = oSQ1GameMode::StateRunning;
    oMode.m_fElapsed = 12.0f;
    // The gauge shows the part of the granted freeze that is left, 1 / 4 = 0.25. While any is left
    // the frozen frame replaces the standard one and the freeze parameter is 1; at 0 both go back.
    oMode.m_fFreeze = 1.0f;
    oMode.m_fFreezeGranted = 4.0f;
    oQ1HudFeed::FeedGameModes(&m_oHud, 2.0f, 0.016f, true);
    EXPECT_TRUE(Panel().m_pGo->IsVisible()) << "go holds into the run";
    EXPECT_TRUE(Panel().m_pCounterFrame->IsVisible());
    EXPECT_TRUE(Panel().m_pAttackFrameFrozen->IsVisible());
    EXPECT_FLOAT_EQ(Panel().m_pAttackGauge->GetValue(), 0.25f);
    EXPECT_STREQ(Panel().m_pAttackFrozenTime->GetText().GetText(), "00:12:00");
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimerParkourFreeze), 1.0f);
    oMode.m_fFreeze = 0.0f;
    oQ1HudFeed::FeedGameModes(&m_oHud, 2.1f, 0.016f, true);
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimerParkourFreeze), 0.0f);
    EXPECT_TRUE(Panel().m_pAttackFrameStd->IsVisible());
    EXPECT_FALSE(Panel().m_pParkourFrame->IsVisible());

    oSQ1GameMode oCollect = Challenge(false, oSQ1GameMode::StateRunning);
    // A collect challenge counts down: 100 - 25 leaves 75 s, shown as 01:15:00, and the parameter
    // gets the part left, 75 / 100 = 0.75.
    oCollect.m_fTimeLimit = 100.0f;
    oCollect.m_fElapsed = 25.0f;
    oCollect.m_uBonusTaken = 2;
    oCollect.m_uBonusTotal = 9;
    oQ1HudFeed::SetGameMode(&oCollect);
    oQ1HudFeed::FeedGameModes(&m_oHud, 3.0f, 0.016f, true);
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimerParkour), 0.75f);
    EXPECT_TRUE(Panel().m_pParkourFrame->IsVisible());
    EXPECT_FALSE(Panel().m_pAttackFrame->IsVisible());
    EXPECT_STREQ(Panel().m_pParkourTime->GetText().GetText(), "01:15:00");
    EXPECT_STREQ(Panel().m_pParkourCurrent->GetText().GetText(), "2");
    EXPECT_STREQ(Panel().m_pParkourTotal->GetText().GetText(), "9");

    oQ1HudFeed::SetGameMode(nullptr);
    oQ1HudFeed::FeedGameModes(&m_oHud, 3.1f, 0.016f, true);
    EXPECT_FALSE(Panel().m_pCounterFrame->IsVisible());
    EXPECT_FALSE(Panel().m_pParkourFrame->IsVisible());
    EXPECT_FALSE(Panel().m_pGo->IsVisible()) << "no run: the go label goes at once";
}

// The end of a challenge: parameters back to 0, the challenge of that kind
// forgotten, and by result the victory (1), time's up (2), information (3)
// or out-of-zone (other) panel.
TEST_F(oQ1HudFeedGameModeTest, TheEndOfAChallengeShowsItsResult)
{
    struct oSCase
    {
        std::int32_t m_iResult;
        bool m_bVictory;
        bool m_bGameOver;
        bool m_bTimesUp;
        bool m_bInformation;
    };
    // Time's up shares the game over frame with the out-of-zone result and adds its own label.
    // Results 0 and -4 stand for every value without a case of its own, negative ones included.
    for (const oSCase& rCase : {oSCase{1, true, false, false, false}, oSCase{2, false, true, true, false},
                                oSCase{3, false, false, false, true}, oSCase{0, false, true, false, false},
                                oSCase{-4, false, true, false, false}})
    {
        SCOPED_TRACE(rCase.m_iResult);
        m_oHud.Release();
        ASSERT_TRUE(m_oHud.BindDesc(&m_pScreen->m_oRootElement, nullptr, oCIntRect(0, 0, 1280, 720), nullptr));
        oSQ1GameMode oMode = Challenge(true, oSQ1GameMode::StateRunning);
        oMode.m_fLastTime = 39.5f;
        oQ1HudFeed::SetGameMode(&oMode);
        // Raised by hand, as no frame is fed here: the zeros expected below are then the work of
        // EndGameMode and not a starting value.
        oSetGameParameter(oEQ1GameParameter::TimeAttackActive, 1.0f);
        oSetGameParameter(oEQ1GameParameter::TimerParkourFreeze, 1.0f);
        oQ1HudFeed::EndGameMode(&m_oHud, true, rCase.m_iResult, true);
        EXPECT_EQ(oQ1HudFeed::GetGameMode(), nullptr);
        EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimeAttackActive), 0.0f);
        EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::TimerParkourFreeze), 0.0f);
        EXPECT_EQ(Panel().m_pVictoryFrame->IsVisible(), rCase.m_bVictory);
        EXPECT_EQ(Panel().m_pGameOverFrame->IsVisible(), rCase.m_bGameOver);
        if (rCase.m_bGameOver)
        {
            EXPECT_EQ(Panel().m_pTimesUp->IsVisible(), rCase.m_bTimesUp);
        }
        if (rCase.m_bVictory)
        {
            EXPECT_TRUE(Panel().m_apVictoryMedalsWon[0]->IsVisible()) << "39.5 s is gold";
            // The fields are minutes, seconds and hundredths: 39.5 s reads 00:39:50.
            EXPECT_STREQ(Panel().m_pVictoryTime->GetText().GetText(), "00:39:50");
        }
        EXPECT_EQ(m_oHud.GetIconAttack()->IsVisible(), rCase.m_bInformation);
    }
    // The end of the other kind keeps the running challenge.
    oSQ1GameMode oCollect = Challenge(false, oSQ1GameMode::StateRunning);
    oQ1HudFeed::SetGameMode(&oCollect);
    oSetGameParameter(oEQ1GameParameter::ParkourActive, 1.0f);
    // The first flag is the kind that ends. True means a time attack, which does not match the
    // collect challenge in place, so the pointer and the active parameter stay. EndParkour below
    // ends the matching kind and clears both.
    oQ1HudFeed::EndGameMode(&m_oHud, true, 1, false);
    EXPECT_EQ(oQ1HudFeed::GetGameMode(), &oCollect);
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::ParkourActive), 1.0f);
    oQ1HudFeed::EndParkour(2);
    EXPECT_EQ(oQ1HudFeed::GetGameMode(), nullptr);
    EXPECT_FLOAT_EQ(Parameter(oEQ1GameParameter::ParkourActive), 0.0f);
}

// Counts go to a collect challenge, seconds to a time attack (its time and
// the time shown); seconds that are not finite and no challenge change
// nothing.
TEST_F(oQ1HudFeedGameModeTest, CountsAndSecondsGoToTheirKind)
{
    // No challenge is set yet, so both calls have to return without touching one.
    oQ1HudFeed::AddGameModeCount();
    oQ1HudFeed::AddGameModeTime(3.0f);
    oSQ1GameMode oCollect = Challenge(false, oSQ1GameMode::StateRunning);
    oQ1HudFeed::SetGameMode(&oCollect);
    oQ1HudFeed::AddGameModeCount();
    oQ1HudFeed::AddGameModeCount();
    oQ1HudFeed::AddGameModeTime(3.0f);
    EXPECT_EQ(oCollect.m_uBonusTaken, 2u);
    EXPECT_FLOAT_EQ(oCollect.m_fFreeze, 0.0f);
    oSQ1GameMode oAttack = Challenge(true, oSQ1GameMode::StateRunning);
    oAttack.m_fFreeze = 0.5f;
    oAttack.m_fFreezeGranted = 1.0f;
    oQ1HudFeed::SetGameMode(&oAttack);
    // Adds 3 s to the freeze left (0.5 to 3.5) and to the freeze granted (1 to 4), so the gauge's
    // ratio stays at or below 1. The NaN and the infinity after it must be dropped, as either
    // would spoil every later sum.
    oQ1HudFeed::AddGameModeTime(3.0f);
    oQ1HudFeed::AddGameModeTime(std::nanf(""));
    oQ1HudFeed::AddGameModeTime(INFINITY);
    oQ1HudFeed::AddGameModeCount();
    EXPECT_FLOAT_EQ(oAttack.m_fFreeze, 3.5f);
    EXPECT_FLOAT_EQ(oAttack.m_fFreezeGranted, 4.0f);
    EXPECT_EQ(oAttack.m_uBonusTaken, 0u);
}

// The information shows for 10 s of the feed's frames, only with the HUD
// bound; a stele in reach shows its panel while no challenge runs.
TEST_F(oQ1HudFeedGameModeTest, InformationHoldsTenSecondsAndTheSteleShowsInReach)
{
    oSQ1GameMode oMode = Challenge(false, oSQ1GameMode::StateCountdown);
    oQ1HudFeed::ShowGameModeInfo(&oMode);
    EXPECT_FLOAT_EQ(oQ1HudFeed::GetGameModeInfoTime(), 0.0f) << "no current HUD";
    oCQ1BasicHud::SetCurrent(&m_oHud);
    oQ1HudFeed::ShowGameModeInfo(&oMode);
    EXPECT_FLOAT_EQ(oQ1HudFeed::GetGameModeInfoTime(), 10.0f);
    EXPECT_TRUE(m_oHud.GetIconParkour()->IsVisible());
    EXPECT_TRUE(m_oHud.GetGameModeUnlock()->IsVisible());
    // The hold runs down by the frame length, the third argument, not by the clock in the second,
    // which moves only from 1 to 3 here: 4 + 5.5 = 9.5 s keeps the icon, and 0.5 more reaches 10
    // and hides it.
    oQ1HudFeed::FeedGameModes(&m_oHud, 1.0f, 4.0f, true);
    oQ1HudFeed::FeedGameModes(&m_oHud, 2.0f, 5.5f, true);
    EXPECT_TRUE(m_oHud.GetIconParkour()->IsVisible()) << "9.5 s";
    oQ1HudFeed::FeedGameModes(&m_oHud, 3.0f, 0.5f, true);
    EXPECT_FALSE(m_oHud.GetIconParkour()->IsVisible());
    EXPECT_FALSE(m_oHud.GetGameModeActivated()->IsVisible());

    oSQ1GameMode oStele = Challenge(true, oSQ1GameMode::StateIdle);
    oQ1HudFeed::SetParkourStele(&oStele);
    oQ1HudFeed::SetGameMode(nullptr);
    oQ1HudFeed::FeedGameModes(&m_oHud, 4.0f, 0.1f, true);
    EXPECT_TRUE(Panel().m_pSteleFrame->IsVisible());
    EXPECT_TRUE(Panel().m_pHeaderAttack->IsVisible());
    // The stele stays in reach; setting a challenge is enough to hide its panel at the next feed.
    oQ1HudFeed::SetGameMode(&oMode);
    oQ1HudFeed::FeedGameModes(&m_oHud, 4.1f, 0.1f, true);
    EXPECT_FALSE(Panel().m_pSteleFrame->IsVisible());
}

// A listener that closes another's menu: the menu unregisters its listener as
// it goes, and it is not called with the freed menu.
TEST(oQ1HudFeedHandlers, AListenerRemovedByAnEarlierOneIsNotCalled)
{
    // Registers itself for as long as it lives, with its own address as the user pointer. Remove
    // finds the entry by the same pair of address and function, so both must match what Add was
    // given.
    struct oSMenu
    {
        int m_iCalls = 0;
        oSMenu() { oQ1HudFeed::GetShopListeners().Add(oQ1HudFeed::oSListener{this, &Called}); }
        ~oSMenu() { oQ1HudFeed::GetShopListeners().Remove(oQ1HudFeed::oSListener{this, &Called}); }
        static void Called(void* a_pMenu, std::int32_t, std::int32_t, const void*)
        {
            ++static_cast<oSMenu*>(a_pMenu)->m_iCalls;
        }
    };
    struct oSCloser
    {
        oSMenu* m_pMenu = nullptr;
        static void Close(void* a_pCloser, std::int32_t, std::int32_t, const void*)
        {
            // The pointer is nulled before the delete, so a second call would delete null, which
            // does nothing. The delete runs the menu's destructor, which changes the listener list
            // while the request is still going through it.
            delete std::exchange(static_cast<oSCloser*>(a_pCloser)->m_pMenu, nullptr);
        }
    } oCloser;
    const oQ1HudFeed::oSListener oCloserListener{&oCloser, &oSCloser::Close};
    // Added before the menu so that it is called first; the other way round the menu would be
    // called while still alive and the case would not arise.
    oQ1HudFeed::GetShopListeners().Add(oCloserListener);
    oCloser.m_pMenu = new oSMenu;
    oQ1HudFeed::RequestShop(nullptr);
    EXPECT_EQ(oCloser.m_pMenu, nullptr);
    EXPECT_TRUE(oQ1HudFeed::GetShopListeners().Remove(oCloserListener));
    // Only the closer was removed by hand, so an empty list shows that the menu's own removal,
    // made in the middle of the request, took effect.
    EXPECT_TRUE(oQ1HudFeed::GetShopListeners().IsEmpty());
}
