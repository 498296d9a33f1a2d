/*
 * Checks the display shown during play: its record, its layout on entering, and how its elements
 * are hidden and brought back. Each element has a small state packed into one flag word, with a
 * second word holding saved copies while the pause or a cinematic hides the display. The tests set
 * states directly, show nodes by hand where a later check needs them visible, call an operation
 * and compare both words and the nodes. The game manager's flags tell which kind of hiding is in
 * force.
 */
#include "KInGameDisplayTestHelpers.h"

#include "Tools/LegacyRecords/oLegacyInGameRecords.h"

#include <gtest/gtest.h>

namespace
{
using Display = CKHkInterfaceInGame;
using Game = CKTorvikGameManager;

// Every element field holds a state of its own width (1, 2, 3 ...).
void GiveEveryElementAState(Display& a_rDisplay)
{
    // States run 1, 2, 3, 1 and so on with the index, except that the power element gets 2. None
    // is 0, so an element that gets cleared always shows, and the shake element and what follows
    // are left out.
    for (int i = 0; i < Display::ElementShake; ++i)
        a_rDisplay.SetState(Display::EElement(i), i == Display::ElementPower ? 2u : 1u + std::uint32_t(i % 3));
}

bool TextShown(const Display& a_rDisplay, int a_iText)
{
    return a_rDisplay.m_apTexts[a_iText]->IsVisible();
}
} // namespace

class CKHkInterfaceInGameTest : public KInGameDisplayTest
{
};

TEST_F(CKHkInterfaceInGameTest, TheRecordLoadsAndSavesBackAndAlwaysNamesScreenNine)
{
    CKGrpFrontEnd oGroup;
    KInterfaceTestReferences oTable;
    // The record refers to objects by their place here: 1 is a life icon, 2 an effect, 3 a text, 4
    // the sound list, 5 a gauge and 6 a box.
    oTable.m_vpObjects = {&oGroup, m_oDisplay.m_apLifeIcons[0], m_oDisplay.m_pLifeLossFx, m_oDisplay.m_apTexts[0],
                          &m_oSoundList, m_oDisplay.m_pPowerGauge, m_oDisplay.m_apBoxes[0]};
    oSLegacyInterfaceInGame oRecord;
    oRecord.m_oBase.m_iMenuIndex = 3;
    oRecord.m_oBase.m_uFrontEnd = 0;
    // Here and below the last entry of an array is filled, so that a wrong length or a shifted
    // field would put the value in another place.
    oRecord.m_auLifeIcons[29] = 1;
    oRecord.m_uLifeLossFx = 2;
    oRecord.m_uSelectFx = 2;
    oRecord.m_uMoneyIcon = 1;
    oRecord.m_auTexts[6] = 3;
    oRecord.m_uSounds = 4;
    oRecord.m_uPowerGauge2 = 5;
    oRecord.m_auBoxes[6] = 6;
    // Entry 12 ends up as variable 52 and hint value -12, the two values checked after loading.
    for (int i = 0; i < 13; ++i)
    {
        oRecord.m_aiTextVars[std::size_t(i)] = 40 + i;
        oRecord.m_aiHintValues[std::size_t(i)] = -i;
    }
    oRecord.m_uKeptA = 0xA1B2C3D4u;
    oRecord.m_afGeneral[8] = 8.5f;
    oRecord.m_afHealth[10] = 10.5f;
    oRecord.m_afLevelItem[4] = 4.5f;
    oRecord.m_uShakeCount = 7;
    oRecord.m_fCollectWobbleSpeed = 3.0f;
    oRecord.m_uKeptB = 0x01020304u;
    oRecord.m_fTimerBoxX = 0.77f;
    const std::vector<std::uint8_t> vRecord = oLegacyInterfaceInGameData(oRecord);

    Display oLoaded;
    {
        KMemBytes oBytes(vRecord);
        // The reader turns the indexes of the record into pointers, so it has to be in place
        // before Load.
        oBytes.m_oFile.SetReader(&oTable);
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(Display::ScreenInGame, oLoaded.m_u8ScreenId);
    EXPECT_EQ(3, oLoaded.m_i32MenuIndex);
    EXPECT_EQ(m_oDisplay.m_apLifeIcons[0], oLoaded.m_apLifeIcons[29]);
    EXPECT_EQ(nullptr, oLoaded.m_apLifeIcons[0]);
    // Two fields name the same effect, and both receive the pointer.
    EXPECT_EQ(m_oDisplay.m_pLifeLossFx, oLoaded.m_pSelectFx);
    EXPECT_EQ(m_oDisplay.m_apTexts[0], oLoaded.m_apTexts[Display::TextMessage]);
    EXPECT_EQ(&m_oSoundList, oLoaded.m_pScreenSounds);
    EXPECT_EQ(m_oDisplay.m_pPowerGauge, oLoaded.m_pPowerGauge2);
    EXPECT_EQ(m_oDisplay.m_apBoxes[0], oLoaded.m_apBoxes[Display::BoxPower]);
    EXPECT_EQ(52, oLoaded.m_ai32TextVars[12]);
    EXPECT_EQ(-12, oLoaded.m_ai32HintValues[12]);
    EXPECT_EQ(7, oLoaded.m_u8PowerShakeCount);
    EXPECT_FLOAT_EQ(4.5f, oLoaded.m_afLevelItem[4]);
    EXPECT_FLOAT_EQ(0.77f, oLoaded.m_fTimerBoxX);

    // The kept words and blocks go back unchanged.
    KInterfaceTestWriter oWriter(&oTable);
    KMemBytes oOut({});
    oOut.m_oFile.SetWriter(&oWriter);
    ASSERT_EQ(1, oLoaded.Save(&oOut.m_oFile, KSaveLevel));
    // Comparing whole records covers the fields that have no check of their own, such as the kept
    // words.
    EXPECT_EQ(vRecord, oOut.Used());
    KMemBytes oNothing({});
    // No writer is set here: for this kind of save nothing is written, so no reference needs one.
    EXPECT_EQ(1, oLoaded.Save(&oNothing.m_oFile, KSaveGame));
    EXPECT_TRUE(oNothing.Used().empty());

    // Other kinds read nothing and still name screen 9.
    oLoaded.m_u8ScreenId = 0;
    KMemBytes oEmpty({});
    // Succeeds on an empty buffer, and the screen number cleared above is set again although
    // nothing was read.
    EXPECT_EQ(1, oLoaded.Load(&oEmpty.m_oFile, KSaveGame));
    EXPECT_EQ(Display::ScreenInGame, oLoaded.m_u8ScreenId);

    // A record cut anywhere, or a reference of another kind, fails.
    for (std::size_t uCut : {vRecord.size() - 1, vRecord.size() - 60, std::size_t(40)})
    {
        // The cuts take off one byte, take off 60, or leave just the first 40, so reading runs out
        // at the end, shortly before it and near the start.
        KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.begin() + std::ptrdiff_t(uCut)));
        oCut.m_oFile.SetReader(&oTable);
        EXPECT_EQ(0, oLoaded.Load(&oCut.m_oFile, KSaveLevel)) << uCut;
    }
    for (int iWrong : {0, 1, 2})
    {
        // Starts from the good record each time, so that one wrong reference alone has to make the
        // load fail.
        oSLegacyInterfaceInGame oBad = oRecord;
        if (iWrong == 0)
            oBad.m_auTexts[0] = 1; // a scene node for a text
        else if (iWrong == 1)
            oBad.m_uLifeLossFx = 3; // a text for an effect
        else
            oBad.m_uPowerGauge = 1; // a plain node for a gauge
        KMemBytes oBytes(oLegacyInterfaceInGameData(oBad));
        oBytes.m_oFile.SetReader(&oTable);
        EXPECT_EQ(0, oLoaded.Load(&oBytes.m_oFile, KSaveLevel)) << iWrong;
    }
}

TEST_F(CKHkInterfaceInGameTest, PrepareMarksTheEffectsAndFixesTheCollectibleWobble)
{
    // 1 and 2 stand for whatever a record brings; Prepare replaces them with 35 and 20.
    m_oDisplay.m_fCollectWobbleSpeed = 1.0f;
    m_oDisplay.m_fCollectWobbleAmplitude = 2.0f;
    m_oDisplay.m_u32SavedStates = 0xFFFFFFFFu;
    ASSERT_EQ(1, m_oDisplay.Prepare(KSaveLevel));
    EXPECT_FLOAT_EQ(35.0f, m_oDisplay.m_fCollectWobbleSpeed);
    EXPECT_FLOAT_EQ(20.0f, m_oDisplay.m_fCollectWobbleAmplitude);
    // The low 23 bits hold the saved element states and are cleared. The nine bits above them,
    // 0xFF800000, are not part of those states and stay.
    EXPECT_EQ(0xFF800000u, m_oDisplay.m_u32SavedStates);
    for (const INodeFx* pFx : {m_oDisplay.m_pSpinnerFx, m_oDisplay.m_pPowerFrameFx, m_oDisplay.m_pSelectFx,
                               m_oDisplay.m_pLifeLossFx, m_oDisplay.m_apHeroPowerFx[3]})
        EXPECT_TRUE(pFx->m_uFlags & Display::EffectNodeFlag);
    const GfxVector3 v = KDisplayPosition(m_oDisplay.m_pSpinnerFx);
    EXPECT_FLOAT_EQ(0.1f, v.x);
    EXPECT_FLOAT_EQ(0.43f, v.y);
    // The power frame effect takes the frame scale on all three axes.
    EXPECT_NEAR(0.1f, KDisplayHeight(m_oDisplay.m_pPowerFrameFx), 1e-5f);
    EXPECT_NEAR(0.1f, KDisplayWidth(m_oDisplay.m_pPowerFrameFx), 1e-5f);
}

TEST_F(CKHkInterfaceInGameTest, EnterWithoutAMenuDoesNothing)
{
    // With no menu Enter has to stop before touching anything. A full Enter would clear the
    // element states set below, hide the energy bar and put 0.1 in place of the 0.5.
    m_oDisplay.m_i32MenuIndex = -1;
    GiveEveryElementAState(m_oDisplay);
    const std::uint32_t uFlags = m_oDisplay.m_u32ScreenFlags;
    Player().m_uMoney = 300;
    m_oLoc.SetVariable(0, -1);
    m_oDisplay.m_afEnergy[Display::EnergyShownY] = 0.5f;
    m_oDisplay.Enter();
    EXPECT_EQ(uFlags, m_oDisplay.m_u32ScreenFlags);
    EXPECT_EQ(-1, Var(0));
    EXPECT_TRUE(Shown(m_oDisplay.m_pEnergyBar));
    EXPECT_FLOAT_EQ(0.5f, m_oDisplay.m_afEnergy[Display::EnergyShownY]);
}

TEST_F(CKHkInterfaceInGameTest, EnterLaysTheDisplayOutFromTheCurrentValues)
{
    Player().m_uMoney = 250;
    Player().m_u32TimerValue = 7;
    Player().m_u8Health = 13;
    Player().m_au8ChapterLaurels[1] = 4;
    m_oGame.m_oDisplay.m_u32Collected = 3;
    // Level 2 is the second chapter, so the item count is read from entry 1 (4) and the total from
    // variable 21 (9).
    m_oGame.m_i32NumLevel = 2;
    m_oLoc.SetVariable(21, 9);
    // States and text left from an earlier visit, which Enter must clear and not carry over.
    GiveEveryElementAState(m_oDisplay);
    m_oDisplay.m_apTexts[Display::TextMessage]->SetText("left over");
    m_oDisplay.Enter();

    // The low four bits are masked out, as they are not element states; everything above them has
    // to be 0.
    EXPECT_EQ(0u, m_oDisplay.m_u32ScreenFlags & ~0xFu);
    EXPECT_EQ(250, Var(Display::VarMoney));
    EXPECT_EQ(7, Var(Display::VarTimer));
    EXPECT_EQ(3, Var(Display::VarCollect));
    EXPECT_EQ(4, Var(Display::VarLevelItems));
    EXPECT_EQ(9, Var(Display::VarLevelItemTotal));
    // The shown values start equal to the player's, so entering by itself leaves no difference for
    // the display to react to.
    EXPECT_EQ(250u, m_oDisplay.m_u32ShownMoney);
    EXPECT_EQ(13, m_oDisplay.m_i32ShownHealth);
    EXPECT_EQ(0u, m_oDisplay.m_apTexts[Display::TextMessage]->GetTotalLength());
    EXPECT_EQ(Display::MoneyTextColour, m_oDisplay.m_apTexts[Display::TextMoney]->GetColour());
    for (const CSGLeaf* pIcon : m_oDisplay.m_apLifeIcons)
        EXPECT_FALSE(Shown(pIcon));
    // Everything starts hidden; an element shows its text once something starts it.
    for (int i = 0; i < Display::TextCount; ++i)
        EXPECT_FALSE(TextShown(m_oDisplay, i)) << i;
    EXPECT_FALSE(Shown(m_oDisplay.m_pEnergyBar));
    // The tuning words Enter sets.
    EXPECT_FLOAT_EQ(0.1f, m_oDisplay.m_afEnergy[Display::EnergyShownY]);
    EXPECT_FLOAT_EQ(0.879f, m_oDisplay.m_afSelect[Display::SelectX]);
    // Places of the layout table (2D nodes and scene nodes).
    struct SPlace
    {
        const char* m_pName;
        float m_fX, m_fY, m_fExpectedX, m_fExpectedY;
    };
    // 2D nodes carry their own x and y, while scene nodes are asked through the helper, so two
    // small functions bring both to the same pair.
    auto At2d = [](IKNode2d* p) { return std::pair<float, float>(p->GetX(), p->GetY()); };
    auto At = [](CSGLeaf* p) { return std::pair<float, float>(KDisplayPosition(p).x, KDisplayPosition(p).y); };
    const std::pair<float, float> aGot[] = {
        At2d(m_oDisplay.m_apTexts[Display::TextMoney]), At2d(m_oDisplay.m_apBoxes[Display::TextMoney]),
        At(m_oDisplay.m_pMoneyIcon), At2d(m_oDisplay.m_apTexts[Display::TextCollect]),
        At2d(m_oDisplay.m_apBoxes[Display::TextCollect]), At(m_oDisplay.m_pTimerIcon), At(m_oDisplay.m_pSpinner),
        At2d(m_oDisplay.m_apTexts[Display::TextSelect]), At(m_oDisplay.m_apSelectIcons[14]),
        At(m_oDisplay.m_pLevelItemIcon), At(m_oDisplay.m_pEnergyBar), At(m_oDisplay.m_apHeroPowerFx[2])};
    // Entry i here belongs to entry i of the list above, so the two must be changed together. A
    // failure prints i.
    const std::pair<float, float> aWanted[] = {{0.88f, 0.915f}, {0.96f, 0.915f}, {0.9f, 0.925f}, {0.85f, 0.789f},
                                               {0.93f, 0.789f}, {0.9f, 0.645f},  {0.066f, 0.413f}, {0.879f, 0.384f},
                                               {0.879f, 0.5f},  {0.382f, 0.1f},  {0.08f, 0.1f},   {0.879f, 0.25f}};
    for (std::size_t i = 0; i < std::size(aWanted); ++i)
    {
        EXPECT_FLOAT_EQ(aWanted[i].first, aGot[i].first) << i;
        EXPECT_FLOAT_EQ(aWanted[i].second, aGot[i].second) << i;
    }
    EXPECT_FLOAT_EQ(-0.063f, KDisplayPosition(m_oDisplay.m_pSpinner).z);
    // The power frame and gauges are scaled (x, y, -x) and turned half
    // round: the x axis points the other way, the mirrored z comes back.
    const GfxMatrix* pFrame = m_oDisplay.m_pPowerFrame->GetFrame() ? &m_oDisplay.m_pPowerFrame->GetFrame()->m_oModel : nullptr;
    // A node without a frame has no matrix to read, so the test stops here and does not go on to
    // use a null pointer.
    ASSERT_NE(nullptr, pFrame);
    // The x scale of 0.1 is turned to -0.1, and the z scale of -0.1 is turned to 0.1.
    EXPECT_NEAR(-0.1f, pFrame->m_vRight.x, 1e-5f);
    EXPECT_NEAR(0.1f, pFrame->m_vAt.z, 1e-5f);
    EXPECT_TRUE(m_vMenus[0]->m_oMenu.IsVisible());
}

// The level item count and total come from the six chapters only (one byte
// and one total variable per chapter); another level reads none of them.
TEST_F(CKHkInterfaceInGameTest, OnlyTheSixChaptersHaveALevelItemCount)
{
    struct SCase
    {
        int m_iLevel;
        bool m_bRead;
    };
    // 1 and 6 are the ends of the valid range; 0, 7 and 8 lie just outside it and must not be used
    // as an index into the six entries.
    for (const SCase& c : {SCase{0, false}, SCase{1, true}, SCase{6, true}, SCase{7, false}, SCase{8, false}})
    {
        for (int i = 0; i < 6; ++i)
        {
            Player().m_au8ChapterLaurels[i] = std::uint8_t(10 + i);
            m_oLoc.SetVariable(std::uint32_t(20 + i), 30 + i);
        }
        // -5 is a mark that no chapter holds: it is still there when nothing was read.
        m_oLoc.SetVariable(Display::VarLevelItems, -5);
        m_oLoc.SetVariable(Display::VarLevelItemTotal, -5);
        m_oGame.m_i32NumLevel = c.m_iLevel;
        m_oDisplay.Enter();
        // Level n reads entry n - 1. Level 1 gives count 10 and total 30, level 6 gives count 15
        // and total 35, which is 9 + n and 29 + n.
        EXPECT_EQ(c.m_bRead ? 9 + c.m_iLevel : -5, Var(Display::VarLevelItems)) << c.m_iLevel;
        EXPECT_EQ(c.m_bRead ? 29 + c.m_iLevel : -5, Var(Display::VarLevelItemTotal)) << c.m_iLevel;
        // Nor does the counter start over a level without items.
        m_oGame.m_u32GameFlags |= Game::FlagAction15;
        // One frame with the action flag set is enough to start the counter in a chapter, giving
        // state 1. The flag is taken away again so that it does not carry into the next level.
        Frames(1);
        m_oGame.m_u32GameFlags &= ~Game::FlagAction15;
        EXPECT_EQ(c.m_bRead ? 1u : 0u, m_oDisplay.GetState(Display::ElementLevelItem)) << c.m_iLevel;
    }
}

// The hint table holds indexes 0 to 12; 13, 14 (none) and 15 answer nothing.
TEST_F(CKHkInterfaceInGameTest, TheHintValueIsAnsweredForTheThirteenHintsOnly)
{
    struct SCase
    {
        int m_iHint;
        bool m_bValue;
    };
    for (const SCase& c : {SCase{0, true}, SCase{12, true}, SCase{13, false}, SCase{14, false}, SCase{15, false}})
    {
        m_oGame.SetHintIndex(c.m_iHint);
        // The -1 must survive a refused hint: the function answers false and leaves the caller's
        // variable alone.
        std::int32_t iValue = -1;
        EXPECT_EQ(c.m_bValue, m_oDisplay.GetHintValue(&iValue)) << c.m_iHint;
        // An answered hint gives 100 plus its index, so 12 gives 112.
        EXPECT_EQ(c.m_bValue ? 100 + c.m_iHint : -1, iValue) << c.m_iHint;
    }
}

// Hidden for the pause and for a cinematic, then restored in either order:
// the flag bits are back to clear, the element states are kept, and the
// nodes of the running elements are shown again.
TEST_F(CKHkInterfaceInGameTest, PauseAndCinematicHideAndRestoreInEitherOrder)
{
    for (bool bPauseFirst : {true, false})
    {
        m_oDisplay.Enter();
        // Done after Enter, which clears the element states.
        GiveEveryElementAState(m_oDisplay);
        m_oDisplay.m_i32SelectIcon = 4;
        const std::uint32_t uStates = m_oDisplay.m_u32ScreenFlags;
        // Enter hid the energy bar, so nodes are shown by hand; otherwise the checks for hidden
        // nodes below would prove nothing.
        for (CSGLeaf* p : {m_oDisplay.m_pEnergyBar, m_oDisplay.m_pPowerFrame, m_oDisplay.m_pMoneyIcon})
            KDisplayShow(p, true);
        m_oDisplay.HideForPause();
        EXPECT_TRUE(m_oGame.GetGameFlag(Game::FlagHiddenForPause));
        // The second hiding comes on top of the first, so both game flags are set at once and each
        // restore has its own to clear.
        m_oDisplay.HideForCinematic();
        EXPECT_TRUE(m_oGame.GetGameFlag(Game::FlagHiddenForCinematic));
        EXPECT_FALSE(Shown(m_oDisplay.m_pEnergyBar));
        EXPECT_FALSE(Shown(m_oDisplay.m_pPowerFrame));
        EXPECT_FALSE(Shown(m_oDisplay.m_pMoneyIcon));
        // Hiding keeps a copy of the state in the saved word and leaves the running state as it
        // is.
        EXPECT_EQ(m_oDisplay.GetState(Display::ElementEnergy), m_oDisplay.GetSaved(Display::ElementEnergy));
        if (bPauseFirst)
        {
            m_oDisplay.RestoreAfterPause();
            m_oDisplay.ShowAfterCinematic();
        }
        else
        {
            m_oDisplay.ShowAfterCinematic();
            m_oDisplay.RestoreAfterPause();
        }
        EXPECT_FALSE(m_oGame.GetGameFlag(Game::FlagHiddenForPause)) << bPauseFirst;
        EXPECT_FALSE(m_oGame.GetGameFlag(Game::FlagHiddenForCinematic)) << bPauseFirst;
        // The hero powers went with nothing held; every other state stays.
        const std::uint32_t uHeroMask = 3u << 19;
        // The hero powers take two bits from bit 19. They are left out of the comparison because
        // they end at 0, which the next check covers.
        EXPECT_EQ(uStates & ~uHeroMask, m_oDisplay.m_u32ScreenFlags & ~uHeroMask) << bPauseFirst;
        EXPECT_EQ(0u, m_oDisplay.GetState(Display::ElementHeroPowers));
        EXPECT_TRUE(Shown(m_oDisplay.m_pEnergyBar)) << bPauseFirst;
        EXPECT_TRUE(Shown(m_oDisplay.m_pPowerFrame)) << bPauseFirst;
        EXPECT_TRUE(Shown(m_oDisplay.m_pMoneyIcon)) << bPauseFirst;
        // Of the selection icons just the one chosen by the index, 4, comes back; its neighbour
        // stays hidden.
        EXPECT_TRUE(Shown(m_oDisplay.m_apSelectIcons[4])) << bPauseFirst;
        EXPECT_FALSE(Shown(m_oDisplay.m_apSelectIcons[5])) << bPauseFirst;
        EXPECT_TRUE(TextShown(m_oDisplay, Display::TextTimer)) << bPauseFirst;
    }
}

TEST_F(CKHkInterfaceInGameTest, ASecondHideForCinematicChangesNothing)
{
    m_oDisplay.Enter();
    m_oDisplay.SetState(Display::ElementEnergy, 2);
    m_oDisplay.HideForCinematic();
    EXPECT_EQ(2u, m_oDisplay.GetSaved(Display::ElementEnergy));
    // Changes the state and shows the bar again after the first hide, so a second hide that did
    // its work would save 3 over the 2 and hide the bar.
    m_oDisplay.SetState(Display::ElementEnergy, 3);
    KDisplayShow(m_oDisplay.m_pEnergyBar, true);
    m_oDisplay.HideForCinematic();
    // Still the 2 from the first call. Were it overwritten, the end of the cinematic would bring
    // back a state from the middle of it.
    EXPECT_EQ(2u, m_oDisplay.GetSaved(Display::ElementEnergy));
    EXPECT_TRUE(Shown(m_oDisplay.m_pEnergyBar));
    // Only the health and money run during the cinematic.
    Player().m_u32Energy = 50;
    m_oDisplay.SetState(Display::ElementEnergy, 0);
    Player().m_uMoney = 20;
    Frames(1);
    // Energy of 50 would give the element a reason to run, yet it stays at 0 while the money
    // element starts with state 1.
    EXPECT_EQ(0u, m_oDisplay.GetState(Display::ElementEnergy));
    EXPECT_EQ(1u, m_oDisplay.GetState(Display::ElementMoney));
}

// Coming back from the pause, Enter takes the saved states back and shows
// the elements again; the game manager's operations reach the display.
TEST_F(CKHkInterfaceInGameTest, EnterAfterThePauseRestoresTheSavedStates)
{
    m_oDisplay.Enter();
    m_oDisplay.SetState(Display::ElementMoney, 2);
    m_oDisplay.SetState(Display::ElementLevelItem, 2);
    // Goes through the game manager, not the display, to show that the call is passed on and has
    // the same effect.
    m_oGame.HideForPause();
    EXPECT_TRUE(m_oGame.GetGameFlag(Game::FlagHiddenForPause));
    EXPECT_EQ(2u, m_oDisplay.GetSaved(Display::ElementMoney));
    // Something else (the pause screen) changes the flags meanwhile.
    m_oDisplay.SetState(Display::ElementMoney, 0);
    // With both running states at 0, the 2 found after Enter can have come from the saved word
    // alone.
    m_oDisplay.SetState(Display::ElementLevelItem, 0);
    Frames(3); // paused: nothing runs
    m_oDisplay.Enter();
    EXPECT_FALSE(m_oGame.GetGameFlag(Game::FlagHiddenForPause));
    EXPECT_EQ(2u, m_oDisplay.GetState(Display::ElementMoney));
    EXPECT_EQ(2u, m_oDisplay.GetState(Display::ElementLevelItem));
    // Taking the states back empties their saved copies, so a later Enter does not bring them back
    // a second time.
    EXPECT_EQ(0u, m_oDisplay.GetSaved(Display::ElementMoney));
    EXPECT_TRUE(Shown(m_oDisplay.m_pMoneyIcon));
    EXPECT_TRUE(Shown(m_oDisplay.m_pLevelItemIcon));
    m_oGame.HideForCinematic();
    EXPECT_TRUE(m_oGame.GetGameFlag(Game::FlagHiddenForCinematic));
    m_oGame.ShowAfterCinematic();
    EXPECT_FALSE(m_oGame.GetGameFlag(Game::FlagHiddenForCinematic));
}

TEST_F(CKHkInterfaceInGameTest, ResetDisplayClearsTheGaugesTheSelectionAndTheTimer)
{
    m_oDisplay.Enter();
    GiveEveryElementAState(m_oDisplay);
    // Fills all 23 saved bits, so every element has a saved state and a part that is not cleared
    // shows up.
    m_oDisplay.m_u32SavedStates = 0x7FFFFFu;
    m_oDisplay.m_u32Pulses |= Display::PulseSelectShown;
    m_oDisplay.m_i32SelectIcon = 2;
    // The icon and the spinner are shown by hand, so that finding them hidden later is the work of
    // the reset.
    KDisplayShow(m_oDisplay.m_apSelectIcons[2], true);
    KDisplayShow(m_oDisplay.m_pSpinner, true);
    m_oDisplay.ResetDisplay();
    // Both words have to be cleared for these five: a saved state left behind would return with
    // the next Enter after a pause.
    for (Display::EElement e : {Display::ElementPower, Display::ElementSpinner, Display::ElementSelect,
                                Display::ElementHeroPowers, Display::ElementTimer})
    {
        EXPECT_EQ(0u, m_oDisplay.GetState(e)) << e;
        EXPECT_EQ(0u, m_oDisplay.GetSaved(e)) << e;
    }
    // Money stands for the elements the reset does not touch; its running and its saved state both
    // survive.
    EXPECT_NE(0u, m_oDisplay.GetState(Display::ElementMoney));
    EXPECT_NE(0u, m_oDisplay.GetSaved(Display::ElementMoney));
    EXPECT_FALSE(Shown(m_oDisplay.m_apSelectIcons[2]));
    EXPECT_FALSE(Shown(m_oDisplay.m_pSpinner));
    EXPECT_EQ(0u, m_oDisplay.m_u32Pulses & Display::PulseSelectShown);
    // The hero power state is cleared, but this effect node stays shown: the reset does not hide
    // it.
    EXPECT_TRUE(Shown(m_oDisplay.m_apHeroPowerFx[0]));
}
