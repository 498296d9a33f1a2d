/*
 * Runs the trio's menu and in-game display one frame at a time against set input and player
 * values, then reads back node positions, visibility, texts and input groups. Both fixtures wire a
 * hook and a life object by hand on top of the shared base fixture, whose game object receives the
 * chosen level and supplies the player. A test changes the input or the player first and then
 * updates, because the life reacts only inside an update. The last test takes the in-game life
 * through its level and save-game records instead.
 */
#include "KInGameDisplayTestHelpers.h"

#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKTorvikHkInGameInterface.h"
#include "Legacy/Gameplay/Interface/CKTorvikHkInterface.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Tools/LegacyRecords/oLegacyInGameRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Screen = CKHkInterfaceBase;
using TrioLife = CKTorvikHkInGameInterfaceLife;

// A health row whose cells record the picture each was last given (-1
// hidden).
class KTrioHealthRow : public CBillboardList2d
{
public:
    // Six items match the six entries of the picture array, which the overrides index without a
    // bounds check.
    KTrioHealthRow() { SetItemCount(6); }
    bool SetItemTexture(std::uint32_t a_uTexture, std::uint32_t a_uItem) override
    {
        m_aiPictures[a_uItem] = std::int32_t(a_uTexture);
        return true;
    }
    bool HideItem(std::uint32_t a_uItem) override
    {
        m_aiPictures[a_uItem] = -1;
        return true;
    }
    std::vector<std::int32_t> Pictures() const { return {m_aiPictures, m_aiPictures + 6}; }
    // The -2 marks a cell that was neither set nor hidden yet, so an expected -1 or picture number
    // also proves that the display touched the cell.
    std::int32_t m_aiPictures[6] = {-2, -2, -2, -2, -2, -2};
};


// The size handed over bounds the write to 64 bytes, far more than texts such as X1000 need.
std::string Narrow(const IKText2d* a_pText)
{
    char acText[64] = {};
    IKText2d::Narrow(acText, sizeof acText, a_pText->GetCharacters());
    return acText;
}
} // namespace

// The trio menu: a menu of four level items and a second list with the
// node shown once a level is chosen.
class KTorvikMenuInterfaceTest : public KInterfaceTest
{
protected:
    // The hook is assigned before Start, and the second node begins hidden so that seeing it later
    // proves a validation showed it.
    void SetUp() override
    {
        KInterfaceTest::SetUp();
        m_pMenu = Menu();
        for (int i = 0; i < 4; ++i)
            Button(m_pMenu);
        m_pAfter = Text();
        m_pMenu->AddNode(m_pAfter);
        m_pAfter->Hide();
        m_oLife.m_pHook = &m_oHook;
        m_oLife.Start();
    }
    // The press is set before the update so that the life sees it in the same frame. Nothing is
    // released here; that is left to the caller.
    void Frame(std::vector<int> a_vPressed)
    {
        Press(std::move(a_vPressed));
        m_oLife.Update(Time());
    }
    // Which input groups answer: "menus", "gameplay", "both" or "none".
    std::string Groups()
    {
        // Presses one action for each group and reads each through its own input map, where a
        // group that is off gives 0. No update runs in between, so the probe cannot validate the
        // menu, and the release leaves no press behind for the next frame.
        Press({Screen::ActionValidate}, {0});
        const bool bMenus = Screen::ActionState(Screen::FindInputMap(Screen::InterfaceMapName, 1), Screen::ActionValidate) != 0;
        const bool bPlay = Screen::ActionState(Screen::FindInputMap(Screen::HeroMapName, 0), 0) != 0;
        Release();
        return bMenus && bPlay ? "both" : bMenus ? "menus" : bPlay ? "gameplay" : "none";
    }

    CContainer2d* m_pMenu = nullptr;
    CText2d* m_pAfter = nullptr;
    CKTorvikHkInterface m_oHook;
    CKTorvikHkInterfaceLife m_oLife;
};

TEST_F(KTorvikMenuInterfaceTest, ValidatingTheChosenItemMakesItTheNextLevel)
{
    struct SCase
    {
        // The item's index is one less than its level: item 2 leads to level 3.
        int m_iItem; // -1: none selected
        int m_iNextLevel;
    };
    for (const SCase& c : {SCase{0, 1}, SCase{1, 2}, SCase{2, 3}, SCase{3, 4}, SCase{-1, -1}})
    {
        SCOPED_TRACE(c.m_iItem);
        // Both values start from ones that tell the outcomes apart: a chosen level turns sector 5
        // into -2, while validating with no selection leaves -1 and 5 as they are.
        m_oGame.SetNextLevel(-1);
        m_oGame.SetNextSector(5);
        // Starting again brings back the items and the menu's input group that the previous
        // round's validation took away.
        m_oLife.Start();
        EXPECT_TRUE(m_pMenu->GetButtons()->GetNode2dAt(3)->IsVisible());
        EXPECT_EQ("both", Groups());
        // The -1 case has to deselect by hand, since an item may still be selected from the round
        // before.
        if (c.m_iItem >= 0)
            m_pMenu->SelectAt(std::uint32_t(c.m_iItem));
        else if (IKButton2d* pSelected = m_pMenu->GetSelectedChild())
            pSelected->Deselect();
        Frame({Screen::ActionValidate});
        Release();
        EXPECT_EQ(c.m_iNextLevel, m_oGame.GetNextLevel());
        EXPECT_EQ(c.m_iItem >= 0 ? -2 : 5, m_oGame.GetNextSector());
        // The switch to the second node and to gameplay input happens even when nothing was
        // selected.
        EXPECT_FALSE(m_pMenu->GetButtons()->GetNode2dAt(0)->IsVisible());
        EXPECT_TRUE(m_pAfter->IsVisible());
        EXPECT_EQ("gameplay", Groups());
        // Hidden by hand, so that the next round's check cannot pass on this round's result.
        m_pAfter->Hide();
    }
    m_oLife.Stop();
    EXPECT_EQ("both", Groups());
}

TEST_F(KTorvikMenuInterfaceTest, UpAndDownMoveTheSelectionButNotTheirAlternates)
{
    // Item 1 has a neighbour on both sides, so neither step depends on what happens at the ends of
    // the list.
    m_pMenu->SelectAt(1);
    Frame({Screen::ActionDown});
    EXPECT_EQ(2, Selected(m_pMenu));
    Frame({Screen::ActionUp});
    EXPECT_EQ(1, Selected(m_pMenu));
    Frame({Screen::ActionUpAlt});
    Frame({Screen::ActionDownAlt});
    EXPECT_EQ(1, Selected(m_pMenu));
    // Moving the selection alone never picks a level.
    EXPECT_EQ(-1, m_oGame.GetNextLevel());
}

// This game's simpler in-game display.
class KTorvikInGameInterfaceTest : public KInterfaceTest
{
protected:
    // At 0.02 a frame, 40 frames make 0.8 and 200 frames make 4.0, which puts them before and well
    // after the hide delays of 1.0.
    static constexpr float Dt = 0.02f;

    void SetUp() override
    {
        KInterfaceTest::SetUp();
        m_oLife.m_pGameManager = &m_oGame;
        m_oLife.m_pHook = &m_oHook;
        m_oLife.m_pHealthIcons = &m_oRow;
        m_oLife.m_pMoneyIcon = &m_oMoneyIcon;
        m_oLife.m_pEnergyMarker = &m_oMarker;
        m_oLife.m_pMoneyText = Text();
        m_oLife.m_pCounterText = Text();
        m_oLife.m_v2HealthPos = {0.1f, 0.9f};
        m_oLife.m_v2MoneyIconPos = {0.8f, 0.9f};
        m_oLife.m_v2MoneyTextPos = {0.85f, 0.9f};
        m_oLife.m_v2EnergyPos = {0.5f, 0.1f};
        m_oLife.m_fHealthHideDelay = 1.0f;
        m_oLife.m_fMoneyHideDelay = 1.0f;
        m_oLife.m_fSlideInSpeed = 1.0f;
        m_oLife.m_fHealthSlideOutSpeed = 1.0f;
        m_oLife.m_fMoneySlideOutSpeed = 1.0f;
        // The interval equals one frame, so the money takes one counting step per update and a
        // test can record every value.
        m_oLife.m_fStepInterval = Dt;
        const std::uint32_t auSteps[6] = {1, 5, 10, 50, 100, 500};
        std::copy(std::begin(auSteps), std::end(auSteps), m_oLife.m_au32StepSizes);
        // With 1 here each size is used twice before the next: 1, 2, then 7, 12, then 22, 32.
        m_oLife.m_u32TicksPerSpeed = 1;
        m_oLife.m_u32MoneyMax = 99999;
        m_oLife.m_fBounceSpeed = 1.0f;
        m_oLife.m_fBounceAmplitude = 0.05f;
        for (IKNode2d* p : {static_cast<IKNode2d*>(&m_oRow), static_cast<IKNode2d*>(&m_oMoneyIcon),
                            static_cast<IKNode2d*>(m_oLife.m_pMoneyText)})
        {
            // A y of 1.2 lies above the resting height of 0.9, so these nodes must slide in before
            // they are at their place.
            const float afAbove[2] = {0.5f, 1.2f};
            p->SetPosition(afAbove);
        }
        // The same point as the marker's configured position, so the bounce starts from its
        // centre.
        const float afRest[2] = {0.5f, 0.1f};
        m_oMarker.SetPosition(afRest);
        // The player's health and the last shown health agree, so a health change comes only from
        // what a test sets afterwards.
        Player().m_u8Health = 15;
        m_oLife.m_u32LastHealth = 15;
        m_oLife.m_bHealthShown = 1;
    }
    // The clock is a member, so time runs on from one call to the next.
    void Frames(int a_iCount)
    {
        for (int i = 0; i < a_iCount; ++i)
            m_oLife.Update(&m_oTime.Step(Dt));
    }
    CKTorvikPlayer& Player() { return *m_oGame.GetCurrentPlayer(); }

    CKTorvikHkInGameInterface m_oHook;
    TrioLife m_oLife;
    KTrioHealthRow m_oRow;
    CBillboard2d m_oMoneyIcon;
    CBillboard2d m_oMarker;
    KDisplayTestTime m_oTime;
};

// Step sizes 1, 5, 10, 50, 100, 500, two steps at each size before it grows,
// and shrinking again near the end.
TEST_F(KTorvikInGameInterfaceTest, TheMoneyCountsInAcceleratingSteps)
{
    Player().m_uMoney = 1000;
    std::vector<std::uint32_t> vShown;
    // The limit of 40 frames makes a count that never arrives fail the comparison below instead of
    // looping forever.
    for (int i = 0; i < 40 && (vShown.empty() || vShown.back() != 1000); ++i)
    {
        Frames(1);
        vShown.push_back(m_oLife.m_u32ShownMoney);
    }
    // Two steps each of 1, 5, 10, 50 and 100 reach 332, and one of 500 gives 832. Another 500
    // would pass 1000, so the sizes shrink to what still fits: 100, 50, 10 and 5 lead to 997, and
    // three steps of 1 finish.
    EXPECT_EQ((std::vector<std::uint32_t>{1, 2, 7, 12, 22, 32, 82, 132, 232, 332, 832, 932, 982, 992, 997, 998, 999, 1000}),
              vShown);
    EXPECT_EQ("X1000", Narrow(m_oLife.m_pMoneyText));
    EXPECT_TRUE(m_oLife.m_pMoneyText->IsVisible());
    // Left alone it slides up out of view after the delay.
    Frames(200);
    EXPECT_FALSE(m_oLife.m_pMoneyText->IsVisible());
    EXPECT_FALSE(m_oMoneyIcon.IsVisible());
    // The index is back at the smallest size, so the next count accelerates from 1 again.
    EXPECT_EQ(0u, m_oLife.m_u32StepIndex);
    // The text shows at most the money maximum.
    m_oLife.m_u32MoneyMax = 500;
    // The player's money has not changed, so the flag is raised by hand to have the text printed
    // under the new maximum.
    m_oLife.m_bMoneyDirty = 1;
    Frames(1);
    EXPECT_EQ("X500", Narrow(m_oLife.m_pMoneyText));
}

TEST_F(KTorvikInGameInterfaceTest, TheHealthRowShowsFullAndPartialHearts)
{
    struct SCase
    {
        int m_iHealth;
        std::vector<std::int32_t> m_viPictures;
    };
    // A heart holds five health: 13 is two full hearts (5, 5) and a partial one (3). At least
    // three hearts stay in the row, so 5 gives one full and two empty ones, and the rest are
    // hidden.
    const SCase aCases[] = {
        {13, {5, 5, 3, -1, -1, -1}},
        {5, {5, 0, 0, -1, -1, -1}},
        {30, {5, 5, 5, 5, 5, 5}},
        {4, {4, 0, 0, -1, -1, -1}},
    };
    // The cases share one row, so going from 30 to 4 also checks that cells filled before are
    // hidden again.
    for (const SCase& c : aCases)
    {
        Player().m_u8Health = std::uint8_t(c.m_iHealth);
        Frames(1);
        EXPECT_EQ(c.m_viPictures, m_oRow.Pictures()) << c.m_iHealth;
        EXPECT_TRUE(m_oRow.IsVisible());
    }
}

TEST_F(KTorvikInGameInterfaceTest, TheHealthSlidesOutOnlyAboveFive)
{
    for (int iHealth : {5, 12})
    {
        Player().m_u8Health = std::uint8_t(iHealth);
        // The 0.3 of travel fits into these 40 frames, and their 0.8 is still short of the hide
        // delay, so both rounds find the row at rest.
        Frames(40); // arrives at 0.9 from 1.2
        EXPECT_FLOAT_EQ(0.9f, m_oRow.GetY()) << iHealth;
        EXPECT_EQ(1, m_oLife.m_bHealthShown);
        Frames(200);
        EXPECT_EQ(iHealth <= 5, m_oRow.IsVisible()) << iHealth;
    }
}

TEST_F(KTorvikInGameInterfaceTest, TheEnergyMarkerBouncesWhileEnergyIsLeft)
{
    Player().m_u32Energy = 10;
    // Both start outside the swing, so the first frame replaces them.
    float fLow = 1.0f, fHigh = 0.0f;
    for (int i = 0; i < 30; ++i)
    {
        Frames(1);
        fLow = std::min(fLow, m_oMarker.GetX());
        fHigh = std::max(fHigh, m_oMarker.GetX());
        // The x and the y move by the same step.
        EXPECT_NEAR(m_oMarker.GetX() - 0.5f, m_oMarker.GetY() - 0.1f, 1e-5f);
    }
    // The ends are the resting x of 0.5 less and plus the amplitude of 0.05.
    EXPECT_NEAR(0.45f, fLow, 1e-5f);
    EXPECT_NEAR(0.55f, fHigh, 1e-5f);
    EXPECT_TRUE(m_oMarker.IsVisible());
    Player().m_u32Energy = 0;
    Frames(1);
    EXPECT_FALSE(m_oMarker.IsVisible());
    // Without energy the marker is put back at rest with its direction reset, so a later bounce
    // does not begin from where this one broke off.
    EXPECT_FLOAT_EQ(0.5f, m_oMarker.GetX());
    EXPECT_FLOAT_EQ(0.1f, m_oMarker.GetY());
    EXPECT_EQ(TrioLife::BouncePlus, m_oLife.m_u8BounceDir);
}

TEST_F(KTorvikInGameInterfaceTest, StartPrintsTheTimerAndTheCounterShowsWhileItRuns)
{
    // The value has to be in place before Start, because the text is checked right after it with
    // no update in between.
    Player().m_u32TimerValue = 42;
    m_oLife.Start();
    EXPECT_EQ("X42", Narrow(m_oLife.m_pCounterText));
    Player().m_fTimerLeft = 3.0f;
    Frames(1);
    EXPECT_TRUE(m_oLife.m_pCounterText->IsVisible());
    Player().m_fTimerLeft = 0.0f;
    Frames(1);
    EXPECT_FALSE(m_oLife.m_pCounterText->IsVisible());
}

// The level record and the save image's record read back; the step index
// stays among the six sizes.
TEST_F(KTorvikInGameInterfaceTest, TheRecordsReadBackAndKeepTheCounters)
{
    KInterfaceTestReferences oTable;
    // The position in this list is the number a record uses for the object: 0 is the hook, 1 the
    // health row, 2 the money icon and 3 the text.
    oTable.m_vpObjects = {&m_oHook, &m_oRow, &m_oMoneyIcon, m_oLife.m_pMoneyText, &m_oLife};
    oSLegacyTrioInGameLife oRecord;
    oRecord.m_uHook = 0;
    oRecord.m_uFlags = 0x10;
    oRecord.m_uSpare = 4;
    oRecord.m_uHealthIcons = 1;
    oRecord.m_uMoneyIcon = 2;
    oRecord.m_uEnergyMarker = 2;
    oRecord.m_uMoneyText = 3;
    oRecord.m_afMoneyTextPos = {0.25f, 0.75f};
    oRecord.m_auStepSizes = {1, 2, 3, 4, 5, 6};
    oRecord.m_uShownMoney = 321;
    oRecord.m_uLastHealth = 9;
    for (bool bLevel : {true, false})
    {
        SCOPED_TRACE(bLevel);
        const int iKind = bLevel ? KSaveLevel : KSaveGame;
        const std::vector<std::uint8_t> vRecord = oLegacyTrioInGameLifeData(oRecord, bLevel);
        // A new life for each kind, so every value checked below comes from this record.
        TrioLife oLoaded;
        {
            KMemBytes oBytes(vRecord);
            oBytes.m_oFile.SetReader(&oTable);
            ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, iKind));
        }
        // The test puts no manager into the record; loading ties the life to the running game.
        EXPECT_EQ(&m_oGame, static_cast<CKTorvikGameManager*>(oLoaded.m_pGameManager));
        EXPECT_EQ(&m_oRow, oLoaded.m_pHealthIcons);
        EXPECT_FLOAT_EQ(0.75f, oLoaded.m_v2MoneyTextPos.m_fY);
        EXPECT_EQ(321u, oLoaded.m_u32ShownMoney);
        EXPECT_EQ(6u, oLoaded.m_au32StepSizes[5]);
        if (bLevel)
            EXPECT_EQ(&m_oHook, oLoaded.m_pHook);
        // The writer numbers objects by the same table, so the saved bytes can be compared with
        // the record whole.
        KInterfaceTestWriter oWriter(&oTable);
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        ASSERT_EQ(1, oLoaded.Save(&oOut.m_oFile, iKind));
        EXPECT_EQ(vRecord, oOut.Used());
        // A record that lacks just its last byte must be refused.
        KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.end() - 1));
        oCut.m_oFile.SetReader(&oTable);
        EXPECT_EQ(0, oLoaded.Load(&oCut.m_oFile, iKind));
    }
    // An index of 9 does not fail the load; it is brought down to 5, the last of the six sizes.
    oRecord.m_uStepIndex = 9;
    KMemBytes oBytes(oLegacyTrioInGameLifeData(oRecord, true));
    oBytes.m_oFile.SetReader(&oTable);
    TrioLife oLoaded;
    ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    EXPECT_EQ(5u, oLoaded.m_u32StepIndex);
    // A valid index again, which leaves the wrong object type as the reason for the refusal.
    oRecord.m_uStepIndex = 0;
    oRecord.m_uHealthIcons = 3; // a text for the health row
    KMemBytes oWrong(oLegacyTrioInGameLifeData(oRecord, true));
    oWrong.m_oFile.SetReader(&oTable);
    EXPECT_EQ(0, oLoaded.Load(&oWrong.m_oFile, KSaveLevel));
}
