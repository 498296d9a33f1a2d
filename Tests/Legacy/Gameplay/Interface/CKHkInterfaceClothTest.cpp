/*
 * Checks the outfit screen for two heroes with four outfits each: what unlocks an outfit, how
 * input changes and stores the choice, how the figures move, which texts show and how the record
 * loads and saves. The fixture fills one CKHkInterfaceCloth by hand, hooks it into a front-end
 * group and prepares it. A test then sets the player's laurels and progress words, enters the
 * screen through the group's go-to message and runs frames that feed actions straight to the hook.
 * Progress words have to be written before the screen opens, since opening picks the outfits from
 * them.
 */
#include "KCollectionTestHelpers.h"

#include "Legacy/Gameplay/Interface/CKHkInterfaceCloth.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Tools/LegacyRecords/oLegacyCollectionRecords.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
class CKHkInterfaceClothTest : public KCollectionTest
{
protected:
    // The base fixture goes first because the menu and the texts come from its helpers. Prepare
    // runs last, once the pointers and values are in place; in GoogleTest a fatal failure here
    // skips the test body, so no test runs on a hook that did not prepare.
    void SetUp() override
    {
        KCollectionTest::SetUp();
        Menu();
        CKHkInterfaceCloth& c = m_oCloth;
        c.m_i32MenuIndex = 0;
        c.m_pFrontEnd = &m_oGroup;
        c.m_u8ScreenId = CKHkInterfaceBase::ScreenCloth;
        for (int h = 0; h < 2; ++h)
        {
            for (int k = 0; k < 4; ++k)
                c.m_apOutfits[h][k] = &m_aoModels[h][k];
            c.m_apPoses[h] = &m_aoPoses[h];
        }
        c.m_pClothNode = Text();
        c.m_pLaurelsOwnedText = Text();
        c.m_pLaurelsNeededText = Text();
        c.m_pConfirmPrompt = Text();
        c.m_pTurntable = &m_oTurntable;
        // At a speed of 2 per second the way from scale 0.5 to 1 takes 0.25 s.
        c.m_fActiveScale = 1.0f;
        c.m_fInactiveScale = 0.5f;
        c.m_fScaleSpeed = 2.0f;
        c.m_fMoveSpeed = 1.0f;
        // The places are grouped by state, then by hero: entry h is where hero h stands when
        // active, entry 2 + h where it waits. Swapping the two groups would send the heroes the
        // wrong way.
        c.m_av3Places[0] = {0.25f, 0.0f, 0.0f}; // first active
        c.m_av3Places[1] = {0.75f, 0.0f, 0.0f}; // second active
        c.m_av3Places[2] = {0.0f, 0.0f, 1.0f};  // first inactive
        c.m_av3Places[3] = {1.0f, 0.0f, 1.0f};  // second inactive
        c.m_fTurnSpeed = 1.0f;
        // Laurels needed for chapter n stand in variable n - 1: 10 each.
        c.m_bHasLaurelTable = true;
        for (std::uint32_t i = 0; i < 6; ++i)
        {
            c.m_au32NeededVarIds[i] = i;
            m_oLoc.SetVariable(i, 10);
        }
        m_oGroup.AddHook(&m_oCloth);
        InstallFrontEndSounds(m_oGroup);
        ASSERT_EQ(1, c.Prepare(KSaveLevel));
    }
    // The group is cleared while the hook and everything the base fixture set up still exist.
    void TearDown() override
    {
        m_oGroup.Clear();
        KCollectionTest::TearDown();
    }
    // Enters the screen by message, as the front end does, then drains the recorded sounds, so
    // that a later Sounds() returns just what the test's own frames played.
    void Open()
    {
        std::uint8_t u = CKHkInterfaceBase::ScreenCloth;
        m_oGroup.OnMessage(CKGrpFrontEnd::MessageGoTo, &u);
        Sounds();
    }
    // Runs one frame on the hook itself, not through the group. The actions have to be pressed
    // before UpdateScreen reads them; the default empty list gives a frame without input.
    void Frame(std::vector<int> a_vPressed = {})
    {
        Press(std::move(a_vPressed));
        m_oCloth.UpdateScreen(Time());
    }
    bool Shown(int a_iHero, int a_iOutfit) const { return !(m_aoModels[a_iHero][a_iOutfit].m_uFlags & CSGLeaf::FlagHidden); }
    // The outfit each hero shows (-1 none, -2 more than one).
    std::vector<int> ShownOutfits() const
    {
        std::vector<int> v;
        for (int h = 0; h < 2; ++h)
        {
            int iShown = -1;
            // The first visible model replaces -1 and a further one turns the result into -2,
            // which then stays. With outfits 1 and 3 both visible the value goes -1, 1, -2, so two
            // models left on screen cannot pass for a valid choice.
            for (int k = 0; k < 4; ++k)
                if (Shown(h, k))
                    iShown = iShown == -1 ? k : -2;
            v.push_back(iShown);
        }
        return v;
    }

    // Members are destroyed in reverse order, so the hook and the models go before the group that
    // refers to them.
    CKGrpFrontEnd m_oGroup;
    CKHkInterfaceCloth m_oCloth;
    CAnimatedNode m_aoModels[2][4];
    CAnimationDictionary m_aoPoses[2];
    CSGLeaf m_oTurntable;
};
} // namespace

// Outfits 1 to 3 belong to chapters 1, 3, 5 for the first hero and 6, 4, 2 for the second. Owning
// exactly the needed number is enough: chapter 1 with 10 of 10 unlocks, chapter 2 with 9 of 10
// does not. Outfit 0 needs no laurels.
TEST_F(CKHkInterfaceClothTest, OutfitsAreWonByTheLaurelsOfTheirChapter)
{
    // Chapters 1-6 own 10, 9, 10, 0, 12, 10 laurels (10 needed each).
    const std::uint8_t auOwned[6] = {10, 9, 10, 0, 12, 10};
    std::copy(std::begin(auOwned), std::end(auOwned), m_pPlayer->m_au8ChapterLaurels);
    const struct
    {
        int m_iHero, m_iOutfit;
        bool m_bUnlocked;
    } aCases[] = {{0, 0, true}, {0, 1, true},  {0, 2, true}, {0, 3, true},  // chapters 1, 3, 5
                  {1, 0, true}, {1, 1, true},  {1, 2, false}, {1, 3, false}}; // chapters 6, 4, 2
    for (const auto& c : aCases)
        EXPECT_EQ(c.m_bUnlocked, m_oCloth.IsUnlocked(c.m_iHero, c.m_iOutfit)) << c.m_iHero << " " << c.m_iOutfit;
    // Without the table of needed laurels only outfit 0 is won.
    m_oCloth.m_bHasLaurelTable = false;
    for (const auto& c : aCases)
        EXPECT_EQ(c.m_iOutfit == 0, m_oCloth.IsUnlocked(c.m_iHero, c.m_iOutfit)) << c.m_iHero << " " << c.m_iOutfit;
}

TEST_F(CKHkInterfaceClothTest, UpAndDownCycleTheActiveHerosOutfitAndThePromptFollowsTheUnlocks)
{
    m_pPlayer->m_uProgressA = 0;
    Open();
    EXPECT_EQ((std::vector<int>{0, 0}), ShownOutfits());
    EXPECT_EQ(0, m_oCloth.GetActiveHero());
    EXPECT_TRUE(m_oCloth.m_pClothNode->IsVisible());
    EXPECT_FALSE(m_oTurntable.m_uFlags & CSGLeaf::FlagHidden);
    Frame();
    EXPECT_TRUE(m_oCloth.m_pConfirmPrompt->IsVisible()); // outfit 0 for both
    // Each row gives the action and the outfits both heroes wear after it. Up from outfit 0 wraps
    // to 3 and down from 3 wraps to 0. Left and right change only the active hero, so the rows
    // after ActionRight alter the second column while the first stays at 1.
    const struct
    {
        int m_iAction;
        int m_iFirst, m_iSecond;
    } aSteps[] = {{CKHkInterfaceBase::ActionUp, 3, 0},        {CKHkInterfaceBase::ActionDownAlt, 0, 0},
                  {CKHkInterfaceBase::ActionDown, 1, 0},      {CKHkInterfaceBase::ActionRight, 1, 0},
                  {CKHkInterfaceBase::ActionUpAlt, 1, 3},     {CKHkInterfaceBase::ActionDown, 1, 0},
                  {CKHkInterfaceBase::ActionLeftAlt, 1, 0}};
    for (const auto& s : aSteps)
    {
        SCOPED_TRACE(s.m_iAction);
        Frame({s.m_iAction});
        EXPECT_EQ(s.m_iFirst, m_oCloth.GetOutfit(0));
        EXPECT_EQ(s.m_iSecond, m_oCloth.GetOutfit(1));
        EXPECT_EQ((std::vector<int>{s.m_iFirst, s.m_iSecond}), ShownOutfits());
        // No laurels: only outfit 0 of both lets the prompt show.
        EXPECT_EQ(s.m_iFirst == 0 && s.m_iSecond == 0, m_oCloth.m_pConfirmPrompt->IsVisible());
    }
    EXPECT_EQ(0, m_oCloth.GetActiveHero()); // right, then left
    // One sound for each of the seven steps; the frame without input before them adds none.
    EXPECT_EQ((std::vector<std::string>(7, "Start 0")), Sounds());
}

TEST_F(CKHkInterfaceClothTest, ValidateStoresBothOutfitsAndBackStoresNothing)
{
    m_pPlayer->m_au8ChapterLaurels[0] = 10; // the first hero's outfit 1
    // Back goes first, so no earlier validation has set the game's chosen outfit to 1 when 0 is
    // expected.
    for (bool bValidate : {false, true})
    {
        SCOPED_TRACE(bValidate);
        // The player record's word: both outfits 0 and its four flags set.
        m_pPlayer->m_uProgressA = 0xF0;
        Open();
        Frame({CKHkInterfaceBase::ActionDown});
        Sounds();
        Frame({bValidate ? CKHkInterfaceBase::ActionValidate : CKHkInterfaceBase::ActionBack});
        EXPECT_EQ(0, m_oGroup.GetCurrentScreen());
        // The low two bits hold the first hero's outfit and the next two the second's. Storing
        // outfits 1 and 0 over 0xF0 gives 0xF1: the upper four bits have to survive the write.
        EXPECT_EQ(bValidate ? 0xF1u : 0xF0u, m_pPlayer->m_uProgressA);
        EXPECT_EQ(bValidate ? 1 : 0, m_oGame.GetChosenOutfit(0));
        EXPECT_EQ(0, m_oGame.GetChosenOutfit(1));
        EXPECT_EQ((std::vector<std::string>{bValidate ? "Start 1" : "Start 2"}), Sounds());
        // Left: the models, the cloth node and the turntable hide.
        EXPECT_EQ((std::vector<int>{-1, -1}), ShownOutfits());
        EXPECT_FALSE(m_oCloth.m_pClothNode->IsVisible());
        EXPECT_TRUE(m_oTurntable.m_uFlags & CSGLeaf::FlagHidden);
    }
    // A locked choice cannot be validated.
    m_pPlayer->m_uProgressA = 0;
    Open();
    Frame({CKHkInterfaceBase::ActionUp}); // outfit 3: chapter 5, no laurels
    Frame({CKHkInterfaceBase::ActionValidate});
    EXPECT_EQ(CKHkInterfaceBase::ScreenCloth, m_oGroup.GetCurrentScreen());
    EXPECT_EQ(0u, m_pPlayer->m_uProgressA);
}

// On opening, a chapter flag with enough laurels selects the outfit that chapter wins and makes
// its hero active; the other hero keeps the stored outfit. In the row for chapter 4 the won outfit
// equals the stored one, so only the active hero shows that the flag was taken.
TEST_F(CKHkInterfaceClothTest, ANewlyWonOutfitIsPreselectedAndItsFlagConsumed)
{
    m_pPlayer->m_uProgressA = 1 | 2 << 2; // stored: outfits 1 and 2
    const struct
    {
        int m_iChapter;
        std::uint8_t m_uLaurels;
        int m_iFirst, m_iSecond, m_iActive;
    } aCases[] = {
        {3, 10, 2, 2, 0}, // the first hero's outfit 2
        {4, 10, 1, 2, 1}, // the second hero's outfit 2
        {2, 10, 1, 3, 1}, // the second hero's outfit 3
        {5, 9, 1, 2, 0},  // not enough laurels: the stored outfits
        {1, 0, 0, 0, 1},  // chapter 1's flag: outfit 0 of both, the second hero last
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.m_iChapter);
        std::fill(std::begin(m_pPlayer->m_au8ChapterLaurels), std::end(m_pPlayer->m_au8ChapterLaurels), std::uint8_t(0));
        m_pPlayer->m_au8ChapterLaurels[c.m_iChapter - 1] = c.m_uLaurels;
        // Chapter n has its flag at bit n + 14, so chapters 1 to 6 use bits 15 to 20. Bit 3 lies
        // outside that range and shows whether clearing the flags touches its neighbours.
        m_pPlayer->m_uProgressC = 1u << (c.m_iChapter + 14) | 1u << 3;
        Open();
        EXPECT_EQ(c.m_iFirst, m_oCloth.GetOutfit(0));
        EXPECT_EQ(c.m_iSecond, m_oCloth.GetOutfit(1));
        EXPECT_EQ(c.m_iActive, m_oCloth.GetActiveHero());
        EXPECT_EQ(1u << 3, m_pPlayer->m_uProgressC); // the six flags cleared, nothing else
        // Leaves the screen, so that the next row's Open enters it afresh and reads the new flags.
        m_oGroup.SetCurrentScreen(0);
    }
}

TEST_F(CKHkInterfaceClothTest, HeroesGrowAndMoveToTheirPlacesWithoutOvershooting)
{
    Open();
    Frame();
    const float fDelta = CKHkInterfaceBase::FrameDelta(Time());
    ASSERT_GT(fDelta, 0.0f);
    // References, not copies: the same two names show the current motion after each later frame.
    const CKHkInterfaceCloth::SHeroMotion& rFirst = m_oCloth.m_aMotion[0];
    const CKHkInterfaceCloth::SHeroMotion& rSecond = m_oCloth.m_aMotion[1];
    // Both heroes start at the inactive scale and place, and one frame moves only the active one.
    // With a frame of 1/16 s the first hero goes from 0.5 to 0.625; std::min covers a frame long
    // enough to reach the target at once.
    EXPECT_FLOAT_EQ(std::min(1.0f, 0.5f + 2.0f * fDelta), rFirst.m_fScale);
    EXPECT_FLOAT_EQ(0.5f, rSecond.m_fScale);
    // From (0, 0, 1) towards (0.25, 0, 0): one step along the line.
    const float fLength = std::sqrt(0.25f * 0.25f + 1.0f);
    EXPECT_NEAR(0.25f * fDelta / fLength, rFirst.m_vPosition.x, 1e-5f);
    EXPECT_NEAR(1.0f - fDelta / fLength, rFirst.m_vPosition.z, 1e-5f);
    for (int i = 0; i < 60; ++i)
        Frame();
    // Compared exactly, because a hero has to land on its target and stay there. A step that
    // overshot and swung back would leave a value close to it, but not equal.
    EXPECT_EQ(1.0f, rFirst.m_fScale);
    EXPECT_EQ(0.25f, rFirst.m_vPosition.x);
    EXPECT_EQ(0.0f, rFirst.m_vPosition.z);
    // The other side becomes active (the input comes after the moves of
    // the frame): the first shrinks back from the next frame on.
    Frame({CKHkInterfaceBase::ActionRight});
    EXPECT_EQ(1, m_oCloth.GetActiveHero());
    EXPECT_EQ(1.0f, rFirst.m_fScale);
    Frame();
    EXPECT_FLOAT_EQ(std::max(0.5f, 1.0f - 2.0f * fDelta), rFirst.m_fScale);
    for (int i = 0; i < 60; ++i)
        Frame();
    EXPECT_EQ(0.5f, rFirst.m_fScale);
    EXPECT_EQ(1.0f, rSecond.m_fScale);
    EXPECT_EQ(0.75f, rSecond.m_vPosition.x);
}

TEST_F(CKHkInterfaceClothTest, TheTurntableAngleStaysBelowAFullTurn)
{
    // Fast enough to pass many full turns: at 1/16 s a frame adds 2.5 radians, so 200 frames add
    // 500, about 79 turns. The angle has to wrap each time it reaches the limit.
    m_oCloth.m_fTurnSpeed = 40.0f;
    Open();
    EXPECT_EQ(0.0f, m_oCloth.m_fTurnAngle);
    for (int i = 0; i < 200; ++i)
    {
        Frame();
        ASSERT_GE(m_oCloth.m_fTurnAngle, 0.0f);
        ASSERT_LT(m_oCloth.m_fTurnAngle, 6.2831855f);
    }
}

// Opening leaves the texts hidden and the first frame shows them, whether or not the chapter has
// progress. Only the numbers depend on it: variables 8 and 9 receive the owned and needed laurels,
// here 7 and 12, once chapter 3 has progress.
TEST_F(CKHkInterfaceClothTest, TheLaurelTextsShowTheActiveOutfitsChapterOnceItIsOpen)
{
    m_pPlayer->m_au8ChapterLaurels[2] = 7;
    m_oLoc.SetVariable(2, 12); // chapter 3 needs 12
    m_pPlayer->m_uProgressA = 2; // the first hero's outfit 2: chapter 3
    for (int iProgress : {0, 1})
    {
        SCOPED_TRACE(iProgress);
        m_oGame.SetChapterProgress(2, iProgress);
        // -1 is no possible laurel count, so finding it afterwards proves that the screen did not
        // write the variable.
        m_oLoc.SetVariable(8, -1);
        m_oLoc.SetVariable(9, -1);
        Open();
        EXPECT_FALSE(m_oCloth.m_pLaurelsOwnedText->IsVisible());
        Frame();
        EXPECT_TRUE(m_oCloth.m_pLaurelsOwnedText->IsVisible());
        EXPECT_TRUE(m_oCloth.m_pLaurelsNeededText->IsVisible());
        EXPECT_EQ(iProgress ? 7 : -1, m_oLoc.GetVariable(8));
        EXPECT_EQ(iProgress ? 12 : -1, m_oLoc.GetVariable(9));
        float fX = 0.0f, fY = 0.0f;
        m_oCloth.m_pLaurelsOwnedText->GetPosition(&fX, &fY);
        EXPECT_EQ(0.25f, fX); // the active hero's active place
        m_oGroup.SetCurrentScreen(0);
    }
}

TEST_F(CKHkInterfaceClothTest, TheRecordLoadsAndSavesBackWithOrWithoutTheLaurelTable)
{
    KInterfaceTestReferences oTable;
    // A reference in the record is an index into this list, so the order matters: group 0, cloth
    // node 1, poses 2 and 3, turntable 4, then the models from 5 to 12, the first hero's four
    // before the second's.
    oTable.m_vpObjects = {&m_oGroup, m_oCloth.m_pClothNode, &m_aoPoses[0], &m_aoPoses[1], &m_oTurntable};
    for (auto& rModels : m_aoModels)
        for (CAnimatedNode& r : rModels)
            oTable.m_vpObjects.push_back(&r);
    oSLegacyInterfaceCloth oRecord;
    oRecord.m_oBase.m_iMenuIndex = 0;
    oRecord.m_oBase.m_uFrontEnd = 0;
    oRecord.m_auRefs[0] = 1;
    for (std::uint32_t i = 0; i < 8; ++i)
        oRecord.m_auRefs[1 + i] = 5 + i;
    oRecord.m_auRefs[9] = 2;
    oRecord.m_auRefs[10] = 3;
    oRecord.m_auRefs[15] = 4;
    oRecord.m_afValues = {1.5f, 0.5f, 2.0f, 3.0f, 0.1f, 0.9f, -1.0f, 0.7f, 2.5f};
    oRecord.m_afPlaces[11] = 4.0f;
    oRecord.m_uLockedColour = 0x80FFFFFFu;
    // None of the checks below reads this word by name; only the round trip covers it.
    oRecord.m_auKeptWords[3] = 9;
    for (bool bTable : {false, true})
    {
        SCOPED_TRACE(bTable);
        oRecord.m_vNeededVariables = bTable ? std::vector<std::uint32_t>{5, 4, 3, 2, 1, 0} : std::vector<std::uint32_t>{};
        const std::vector<std::uint8_t> vRecord = oLegacyInterfaceClothData(oRecord);
        // A table cut short is no table: the rest of the record still loads.
        const auto pLoaded = CheckRecordRoundTrip<CKHkInterfaceCloth>(vRecord, oTable, CKHkInterfaceBase::ScreenCloth, !bTable);
        EXPECT_EQ(bTable, pLoaded->m_bHasLaurelTable);
        EXPECT_EQ(bTable ? 5u : 0u, pLoaded->m_au32NeededVarIds[0]);
        EXPECT_EQ(&m_aoModels[1][3], pLoaded->m_apOutfits[1][3]);
        EXPECT_EQ(&m_aoPoses[1], pLoaded->m_apPoses[1]);
        EXPECT_EQ(&m_oTurntable, pLoaded->m_pTurntable);
        EXPECT_EQ(2.5f, pLoaded->m_fTurntableScale);
        // The twelve floats are four places of three coordinates, so float 11 is the z of place 3.
        EXPECT_EQ(4.0f, pLoaded->m_av3Places[3].z);
        EXPECT_EQ(0x80FFFFFFu, pLoaded->m_u32LockedColor);
    }
    // A pose set where a model stands.
    oRecord.m_auRefs[3] = 2;
    // Reference 3 is the first hero's outfit 2, and index 2 names a pose set. The rest of the
    // record is what loaded in the last pass, so the wrong type alone makes the load return 0.
    EXPECT_EQ(0, LoadWith<CKHkInterfaceCloth>(oLegacyInterfaceClothData(oRecord), oTable));
}
