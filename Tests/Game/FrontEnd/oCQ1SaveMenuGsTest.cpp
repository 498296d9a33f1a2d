/*
 * Drives the save menu and the help panel through window trees built by hand, with no level
 * loaded. A fixture writes a small text table, mounts it, sets up a game and its scene, and gives
 * the menu its tree and a callback that records results. A test first puts data into slots, then
 * pushes the menu, then feeds it one action at a time or runs game frames, and reads back slots,
 * focus, texts and visibility. Parts are found by window name, so the names in the tree builders
 * must match those the menu looks up. The last tests check how the play state and the main menu
 * open the save menu.
 */
#include "Game/FrontEnd/oCQ1SaveMenuGs.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Game/Texts/oCLocalText.h"
#include "Engine/Game/Texts/oLocalTexts.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Ui/Game/oCUINavigable.h"
#include "Engine/Ui/Game/oCUINavigableZone.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1HelpPanel.h"
#include "Game/FrontEnd/oCQ1MainMenuGs.h"
#include "Game/FrontEnd/oCQ1ModalSystemMessageGs.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oQ1LookTransition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{
using oSaveMenuActions = oQ1Menu::oSNavigationActions;

// The name is what ties a window to the menu: lookups go by it, so a misspelt name here shows up
// as a missing part in the tests.
oCUIWindow* SaveMenuNamed(oCUIWindow* a_pParent, const char* a_pName)
{
    oCUIWindow* pWindow = a_pParent->CreateChild<oCUIWindow>();
    pWindow->SetName(a_pName);
    return pWindow;
}

// Returns the window in its own class, so that a caller can hide it, give it a texture or link it
// in the same statement without a cast.
template <class T> T* SaveMenuNamedOf(oCUIWindow* a_pParent, const char* a_pName)
{
    T* pWindow = a_pParent->CreateChild<T>();
    pWindow->SetName(a_pName);
    return pWindow;
}

// A part with its background, shadow and "TITLE".
oCUIWindow* SaveMenuAddTitled(oCUIWindow* a_pParent, const char* a_pName)
{
    oCUIWindow* pPart = SaveMenuNamed(a_pParent, a_pName);
    SaveMenuNamedOf<oCUIPicture>(pPart, "BG");
    SaveMenuNamedOf<oCUIPicture>(pPart, "BG_SHADOW")->SetVisible(false, true);
    SaveMenuNamedOf<oCUILabel>(pPart, "TITLE");
    return pPart;
}

// Used twice over: straight under the autosave frame, which has no empty state, and under the
// FILLED_FRAME of the numbered slots and the transition frames. A part added here appears in both
// kinds.
void SaveMenuAddFilledParts(oCUIWindow* a_pFilled)
{
    SaveMenuAddTitled(a_pFilled, "TITLE_FRAME");
    SaveMenuAddTitled(a_pFilled, "LOCATION");
    SaveMenuAddTitled(a_pFilled, "COMPLETION");
    SaveMenuNamedOf<oCUILabel>(a_pFilled, "TIME");
    SaveMenuNamedOf<oCUILabel>(a_pFilled, "DIFFICULTY");
    oCUIWindow* pPictures = SaveMenuNamed(a_pFilled, "PICTURE_FRAME");
    SaveMenuNamedOf<oCUIPicture>(pPictures, "PICTURE_BG")->SetVisible(false, true);
    SaveMenuNamedOf<oCUIPicture>(pPictures, "PICTURE_SAVE");
}

// A slot frame carries both states side by side and the menu shows one of them. Both hold a
// TITLE_FRAME, so the name alone doesn't tell the two apart: a lookup has to start from
// FILLED_FRAME or EMPTY_FRAME.
void SaveMenuAddSlotParts(oCUIWindow* a_pFrame)
{
    SaveMenuAddFilledParts(SaveMenuNamed(a_pFrame, "FILLED_FRAME"));
    SaveMenuAddTitled(SaveMenuNamed(a_pFrame, "EMPTY_FRAME"), "TITLE_FRAME");
}

// Texture handles the level pictures stand for (never drawn).
int s_aiLevelTextures[6];

// The save menu's window tree as the sample level has it: the zone with
// its four slot frames and the autosave frame (navigables linked by name),
// the transition frames, the arrows, the templates and the prompts.
oCUIWindow* NewSaveMenuTree()
{
    // The root comes back as a plain pointer. The callers hand it to a holder's AttachWindow and
    // don't delete it themselves.
    oCUIWindow* pRoot = new oCUIWindow;
    SaveMenuNamedOf<oCUILabel>(SaveMenuNamed(pRoot, "TITLE_FRAME"), "LABEL");
    oCUIWindow* pCenter = SaveMenuNamed(pRoot, "CENTER_FRAME");
    auto* pZone = SaveMenuNamedOf<oCUINavigableZone>(pCenter, "SAVE_FRAME");
    const char* const apNames[] = {"SAVE_0_FRAME", "SAVE_1_FRAME", "SAVE_2_FRAME", "SAVE_3_FRAME", "AUTOSAVE_FRAME"};
    // Indexes 0 to 3 are the carousel frames and 4 is the autosave frame, the same numbers the
    // tests later pass to GetFrame and expect from GetSelectedFrame.
    for (int i = 0; i < 5; ++i)
    {
        auto* pFrame = SaveMenuNamedOf<oCUINavigable>(pZone, apNames[i]);
        pZone->AddNavigable(pFrame);
        if (i == 4)
        {
            // The autosave frame stands where SAVE_0_FRAME would, so its next neighbour is
            // SAVE_1_FRAME and it has none before it.
            pFrame->SetNeighbourNames(oCString(), oCString(), oCString(), oCString("SAVE_1_FRAME"));
            SaveMenuAddFilledParts(pFrame);
        }
        else
        {
            // The third name is the frame before and the fourth the frame after. For i = 2 they
            // are SAVE_1_FRAME and SAVE_3_FRAME; frame 0 links back to the autosave frame, and
            // frame 3 has an empty name after it because the menu scrolls there.
            pFrame->SetNeighbourNames(oCString(), oCString(), oCString(i == 0 ? "AUTOSAVE_FRAME" : apNames[i - 1]),
                                      oCString(i == 3 ? "" : apNames[i + 1]));
            SaveMenuAddSlotParts(pFrame);
        }
        SaveMenuNamedOf<oCUIGameButton>(pFrame, "BUTTON")->SetNavigable(true);
    }
    // These frames start hidden but have the same inner parts as the slot frames, so part names
    // such as FILLED_FRAME occur several times in the zone.
    for (const char* pName : {"ANIMATION_HELP_SAVE_LEFT", "ANIMATION_HELP_SAVE_RIGHT"})
    {
        oCUIWindow* pTransition = SaveMenuNamed(pZone, pName);
        pTransition->SetVisible(false, true);
        SaveMenuAddSlotParts(pTransition);
    }
    SaveMenuNamed(pCenter, "AUTOSAVE_DESAC")->SetVisible(false, true);
    oCUIWindow* pArrows = SaveMenuNamed(pRoot, "CENTER_ARROW_FRAME");
    for (const char* pSide : {"LEFT", "RIGHT"})
    {
        oCUIWindow* pArrow = SaveMenuNamed(pArrows, pSide);
        const std::string sSide(pSide);
        SaveMenuNamedOf<oCUIPicture>(pArrow, (sSide + "_INDICATOR").c_str());
        SaveMenuNamedOf<oCUIGameButton>(pArrow, "BUTTON");
    }
    oCUIWindow* pTemplate = SaveMenuNamed(pRoot, "TEMPLATE");
    pTemplate->SetVisible(false, true);
    oCUIWindow* pPictures = SaveMenuNamed(pTemplate, "PICTURE_FRAME");
    // The names count from 1 and the handles from 0: PICTURE_SAVE_LVL3 gets &s_aiLevelTextures[2].
    // As the six addresses differ, a test can tell from the handle alone which level's picture a
    // slot took.
    for (int i = 0; i < 6; ++i)
        SaveMenuNamedOf<oCUIPicture>(pPictures, ("PICTURE_SAVE_LVL" + std::to_string(i + 1)).c_str())
            ->SetTexture(&s_aiLevelTextures[i]);
    // The two looks get different tints and text colours, so that a frame dressed from the wrong
    // template can be told from a right one. The empty templates keep their default colours.
    for (const bool bSelected : {true, false})
    {
        oCUIWindow* pFilled = SaveMenuNamed(pTemplate, bSelected ? "FILLED_FRAME_SELECTED" : "FILLED_FRAME_UNSELECTED");
        for (const char* pPart : {"TITLE_FRAME", "LOCATION", "COMPLETION"})
        {
            oCUIWindow* pStyled = SaveMenuAddTitled(pFilled, pPart);
            // The cast holds because SaveMenuAddTitled makes "BG" as an oCUIPicture; FindChild
            // itself gives back the base class.
            static_cast<oCUIPicture*>(pStyled->FindChild("BG"))->m_oTint =
                bSelected ? oCColor(0.0f, 1.0f, 1.0f, 1.0f) : oCColor(0.2f, 0.13f, 0.07f, 1.0f);
            pStyled->FindChild("TITLE")->SetTextColor(bSelected ? oCColor(0.1f, 0.1f, 0.1f, 1.0f)
                                                                : oCColor(1.0f, 1.0f, 1.0f, 1.0f));
        }
        SaveMenuAddTitled(SaveMenuNamed(pTemplate, bSelected ? "EMPTY_FRAME_SELECTED" : "EMPTY_FRAME_UNSELECTED"), "TITLE_FRAME");
    }
    for (const char* pPrompt : {"BACK_INPUT", "SELECT_INPUT"})
    {
        oCUIWindow* pFrame = SaveMenuNamed(pRoot, pPrompt);
        SaveMenuNamedOf<oCUIGameButton>(pFrame, "BUTTON");
        SaveMenuNamedOf<oCUILabel>(pFrame, "LABEL");
    }
    return pRoot;
}

// Stands in for the opener of the menu. It keeps a list and not just the last value, so a test can
// also see that nothing was reported yet or that a result came twice.
struct oSSaveMenuResults
{
    std::vector<bool> m_vResults;
    // The callback is a plain function with an object pointer beside it, hence the static method
    // and the cast. The pointer must be the oSSaveMenuResults that was set together with it.
    static void Record(void* a_pObject, bool a_bResult)
    {
        static_cast<oSSaveMenuResults*>(a_pObject)->m_vResults.push_back(a_bResult);
    }
};

// The front end's texts the menu shows, as a common text table.
const std::vector<std::pair<std::string, std::string>> s_vSaveMenuTexts = {
    {"SaveMenu_Game", "Game"},       {"SaveMenu_Hours", "h"},
    {"SaveMenu_Minutes", "min"},     {"Option_AutoSave", "Autosave"},
    {"Level_Zadaz", "Zadaz"},        {"Level_Grece", "Greece"},
    {"Level_Rome", "Rome"},          {"Difficulty_Title1", "Easy"},
    {"Difficulty_Title3", "Hard"},   {"MenuText_Extreme", "Extreme"},
    {"MenuText_Save", "Save game"},  {"MenuText_Charger", "Load game"},
    {"Popup_SelectSlotTitle", "Slot"}, {"Popup_SelectSlotDesc", "Save into slot {}?"},
    {"Popup_SelectSlotOverWriteDesc", "Overwrite slot {}?"},
};

// A game with its scene (saves made current), the common texts mounted,
// and a save menu over a hand-made tree.
// The level pictures' handles are plain integers: while a test runs,
// pictures take them without counting references (the program's calls
// would treat them as textures).
struct oSUncountedPictures
{
    // The table in force is copied and two entries are cleared, so the other window calls go on
    // working as before.
    oSUncountedPictures() : m_oSaved(oGetUIWindowResourceCalls())
    {
        oSUIWindowResourceCalls oCalls = m_oSaved;
        oCalls.m_pfnRetainTexture = nullptr;
        oCalls.m_pfnReleaseTexture = nullptr;
        oSetUIWindowResourceCalls(&oCalls);
    }
    // Puts the saved table back for the tests that follow, since the table is shared by the whole
    // process. Copying is forbidden because a second object would restore it too, and too early.
    ~oSUncountedPictures() { oSetUIWindowResourceCalls(&m_oSaved); }
    oSUncountedPictures(const oSUncountedPictures&) = delete;
    oSUncountedPictures& operator=(const oSUncountedPictures&) = delete;
    const oSUIWindowResourceCalls m_oSaved;
};

// The member order matters. m_oUncounted comes first, so it is built before the other members and
// destroyed after them: a picture that lets go of its handle late still finds the cleared calls.
struct oSSaveMenuFixture
{
    oSUncountedPictures m_oUncounted;
    oCResourcesTestTree m_oTree;
    oCQ1Game m_oGame;
    oCQ1GameScene m_oScene;
    oSTime m_oTime;
    // Belongs to the fixture until Push hands it to the game; m_bPushed records which of the two
    // has to free it.
    oCQ1SaveMenuGs* m_pMenu = nullptr;
    oCUIWindow* m_pRoot = nullptr;
    bool m_bPushed = false;
    oSSaveMenuResults m_oResults;
    // m_oActions holds pointers into this array, so both have to live in the same object and stay
    // where they are.
    oSInputAction m_aActions[oSaveMenuActions::Count];
    oSaveMenuActions m_oActions;

    oSSaveMenuFixture()
    {
        // Two arrays in step: the text at an index belongs to the id at the same index, so both
        // must be filled in the same loop and order.
        oCTVector<oCString> vIds;
        oCTVector<oCString> vRaw;
        for (const auto& rRow : s_vSaveMenuTexts)
        {
            vIds.Add(oCString(oSStringRef(rRow.first)));
            vRaw.Add(oCString(oSStringRef(rRow.second)));
        }
        // The ids go into the table's main file and the texts into a file of their own, whose path
        // MakeColumnPath derives for the column "RAW".
        m_oTree.MakeFolder("Texts");
        const std::string sPath = m_oTree.Root() + "Texts\\Common~GAM.csv";
        EXPECT_TRUE(oCLocalText::SaveTextArray(oSStringRef(sPath), vIds));
        EXPECT_TRUE(oCLocalText::SaveTextArray(oCLocalText::MakeColumnPath(oSStringRef(sPath), oSStringRef("RAW")), vRaw));
        // Order counts here: the text files are written, then the tree is mounted, the resource
        // manager started, and the common texts resolved from it. Resolving before the mount would
        // leave the menu without its texts.
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
        oGetCommonTexts().Resolve(nullptr);
        // The scene is tied to the game before it becomes the current one, and both are done
        // before the menu exists, since the menu works on the saves of the current scene.
        m_oScene.Attach(&m_oGame);
        oCQ1GameScene::SetCurrent(&m_oScene);
        m_pMenu = oMetaNew<oCQ1SaveMenuGs>();
        m_pRoot = NewSaveMenuTree();
        EXPECT_TRUE(m_pMenu->GetHolder().AttachWindow(nullptr, m_pRoot));
        // Set before a push, so that leaving the menu by any route has somewhere to report. The
        // target is a member of the fixture and outlives the menu's stay in the game.
        m_pMenu->m_bUseResultCallback = true;
        m_pMenu->m_oResultCallback = {&m_oResults, &oSSaveMenuResults::Record};
        for (std::uint32_t i = 0; i < oSaveMenuActions::Count; ++i)
            m_oActions.m_apActions[i] = &m_aActions[i];
    }
    ~oSSaveMenuFixture()
    {
        // The states go first, while the scene, the texts and m_oResults still exist, because a
        // menu may report its result as it leaves. The rest is taken down in roughly the reverse
        // order of the constructor: scene, texts, resources, archives.
        m_oGame.PopAllStates(m_oTime);
        // A menu the test never pushed is still the fixture's.
        if (!m_bPushed)
            oMetaDelete(m_pMenu);
        oCQ1GameScene::SetCurrent(nullptr);
        m_oScene.Detach();
        oGetCommonTexts().Release();
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }
    // The cast gives null if the scene's saves context is of another class. The tests use the
    // result unchecked, so they rely on the scene making this kind.
    oCQ1SavesSceneContext* Saves() { return dynamic_cast<oCQ1SavesSceneContext*>(m_oScene.GetSavesContext()); }
    // The slot holds a save with these values.
    oCQ1GameSaveSlot& Fill(std::uint32_t a_uSlot)
    {
        // m_bOk is what makes a slot count as filled. The returned slot is a reference into the
        // saves, so a test sets chapter, difficulty and times on it directly before the menu is
        // opened.
        Saves()->GetSlotRecord(a_uSlot)->m_bOk = true;
        return *Saves()->GetQ1Slot(a_uSlot);
    }
    // The menu's inputs are plain fields that have to be set before PushState, as the tests expect
    // the start position right after it with no frame run. ASSERT_TRUE returns from the function
    // it stands in, so this helper is void and a failure here doesn't by itself stop the test that
    // called it.
    void Push(bool a_bSaveMode, bool a_bAutoSave, std::uint32_t a_uSlot)
    {
        m_pMenu->m_bSaveMode = a_bSaveMode;
        m_pMenu->m_bAutoSaveAvailable = a_bAutoSave;
        m_pMenu->m_uSelectedSlot = a_uSlot;
        m_bPushed = true;
        ASSERT_TRUE(m_oGame.PushState(m_oTime, m_pMenu));
    }
    // One frame of the menu's input with the action fired (Count: none).
    void Step(oSaveMenuActions::EAction a_eAction = oSaveMenuActions::Count)
    {
        // Both flags are cleared for the whole array, so a stroke lasts a single step, and one
        // that was consumed in an earlier step can be fired again.
        for (oSInputAction& rAction : m_aActions)
            rAction.m_bJustStroke = rAction.m_bConsumed = false;
        if (a_eAction < oSaveMenuActions::Count)
            m_aActions[a_eAction].m_bJustStroke = true;
        // Goes straight to the menu and not through the game's update, so no time passes and no
        // state is pushed or popped by the game loop. Tests that need that call Run.
        m_pMenu->UpdateNavigation(m_oActions);
    }
    // Game frames of a tenth of a second.
    void Run(int a_iFrames)
    {
        // Total and delta advance together, so code using either sees the same clock. Run(5) is
        // half a second of game time, in which a question can close and the menu come back.
        for (int i = 0; i < a_iFrames; ++i)
        {
            m_oTime.m_fTotal += 0.1f;
            m_oTime.m_fDelta = 0.1f;
            m_oGame.Update(m_oTime);
        }
    }
    oCUIWindow* Window(const char* a_pName) const { return m_pRoot->FindDescendant(a_pName); }
    // Reads the four carousel frames and leaves out frame 4, the autosave. With the autosave
    // shown, frame 0 is hidden but still counts as slot 0, so the list is then 0, 1, 2, 3.
    std::vector<std::uint32_t> ShownSlots() const
    {
        std::vector<std::uint32_t> vSlots;
        for (std::uint32_t i = 0; i < 4; ++i)
            vSlots.push_back(m_pMenu->GetFrame(i).m_uSlot);
        return vSlots;
    }
    std::string Text(const oCUILabel* a_pLabel) const { return a_pLabel ? a_pLabel->GetText().GetText() : "<none>"; }
};
} // namespace

// Where the carousel starts: the autosave frame in SAVE_0_FRAME's place
// only when loading with a save in slot 0 and slot 0 preset; otherwise the
// preset slot (slot 1 for slot 0 without the autosave), the last four slots
// shown for a preset past 16, and a preset past the last slot counts as the
// last one.
TEST(oCQ1SaveMenuGs, TheCarouselStartsOnThePresetSlot)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bSave;
        bool m_bAutoSave;
        std::uint32_t m_uPreset;
        std::uint32_t m_uSlot;
        std::uint32_t m_uFrame;
        bool m_bAutoSaveShown;
        std::uint32_t m_uFirst;
        std::uint32_t m_uArrowPosition;
    };
    // For preset 18 the window of four can start no later than 16, so the slot lands in frame 18 -
    // 16 = 2. The arrow position is the slot itself when the autosave can be reached (5 gives 5),
    // and one less when it can't (18 gives 17), because slot 1 is then position 0.
    const oSCase aCases[] = {
        {"load with the autosave, slot 0", false, true, 0, 0, 4, true, 0, 0},
        {"load without the autosave, slot 0", false, false, 0, 1, 0, false, 1, 0},
        {"save never shows the autosave", true, true, 0, 1, 0, false, 1, 0},
        {"load with the autosave, slot 5", false, true, 5, 5, 0, false, 5, 5},
        {"preset 16", false, false, 16, 16, 0, false, 16, 15},
        {"preset 18", false, false, 18, 18, 2, false, 16, 17},
        {"preset 19", true, false, 19, 19, 3, false, 16, 18},
        {"preset 25 is the last slot", true, false, 25, 19, 3, false, 16, 18},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oSSaveMenuFixture oFixture;
        // Slot 0 is filled in all the cases, so what differs between the rows is the mode, the
        // autosave flag and the preset, not the data.
        oFixture.Fill(0);
        oFixture.Push(rCase.m_bSave, rCase.m_bAutoSave, rCase.m_uPreset);
        oCQ1SaveMenuGs& rMenu = *oFixture.m_pMenu;
        EXPECT_EQ(rMenu.GetSelectedSlot(), rCase.m_uSlot);
        EXPECT_EQ(rMenu.GetSelectedFrame(), rCase.m_uFrame);
        EXPECT_EQ(rMenu.IsAutoSaveDisplayed(), rCase.m_bAutoSaveShown);
        const std::uint32_t uFirst = rCase.m_uFirst;
        EXPECT_EQ(oFixture.ShownSlots(), (std::vector<std::uint32_t>{uFirst, uFirst + 1, uFirst + 2, uFirst + 3}));
        EXPECT_EQ(oFixture.Window("AUTOSAVE_FRAME")->IsVisible(), rCase.m_bAutoSaveShown);
        EXPECT_EQ(oFixture.Window("SAVE_0_FRAME")->IsVisible(), !rCase.m_bAutoSaveShown);
        // The arrows count 20 positions with the autosave, 19 without.
        EXPECT_EQ(rMenu.GetArrows().m_uCount, rCase.m_bAutoSave && !rCase.m_bSave ? 20u : 19u);
        EXPECT_EQ(rMenu.GetArrowPosition(), rCase.m_uArrowPosition);
        const oSQ1SaveSlotFrame& rFrame = rMenu.GetFrame(rCase.m_uFrame);
        ASSERT_NE(rMenu.GetZone(), nullptr);
        EXPECT_EQ(rMenu.GetZone()->GetFocus(), rFrame.m_pFrame) << "the focus on the selected frame";
        EXPECT_TRUE(rFrame.m_pPictureBackground->IsVisible());
        EXPECT_TRUE(static_cast<oCUIPicture*>(rFrame.m_pTitleFrame->FindChild("BG"))->m_oTint ==
                    oCColor(0.0f, 1.0f, 1.0f, 1.0f))
            << "the selected look";
        // Several windows in the tree are named "LABEL". This lookup has to reach the one under
        // the top TITLE_FRAME, which is built before those of the prompts.
        EXPECT_STREQ(oFixture.Window("LABEL")->GetText().GetText(), rCase.m_bSave ? "Save game" : "Load game");
    }
}

// A slot with data shows its title, level, picture, difficulty,
// completion and total time; an empty one only its title, in its empty frame.
TEST(oCQ1SaveMenuGs, FilledAndEmptySlotsShowTheirFrames)
{
    oSSaveMenuFixture oFixture;
    oCQ1GameSaveSlot& rSlot = oFixture.Fill(2);
    rSlot.m_uChapter = 3;
    // Difficulty 2 is expected to show "Hard", the text of Difficulty_Title3: the number in the id
    // is one above the value. The value 3 takes MenuText_Extreme and doesn't follow that pattern.
    rSlot.m_uDifficulty = 2;
    rSlot.m_fCompletion = 0.999f;
    // The sum is 1000 + 2000 + 725.9 = 3725.9 s, which is 62 whole minutes, so the slot shows 1 h
    // 2 min and the seconds are dropped.
    const float afTimes[oCQ1GameSaveSlot::ChapterCount] = {1000.0f, 2000.0f, 725.9f, 0.0f, 0.0f, 0.0f};
    std::copy(afTimes, afTimes + oCQ1GameSaveSlot::ChapterCount, rSlot.m_afChapterTimes);
    oCQ1GameSaveSlot& rRome = oFixture.Fill(4);
    rRome.m_uChapter = 6;
    rRome.m_uDifficulty = 3;
    rRome.m_fCompletion = 1.0f;
    // Starting on slot 1 puts slots 1 to 4 into frames 0 to 3. So the filled slots 2 and 4 are
    // read from frames 1 and 3 below, and the empty slot 3 from frame 2.
    oFixture.Push(false, false, 1);
    const oSQ1SaveSlotFrame& rFilled = oFixture.m_pMenu->GetFrame(1);
    ASSERT_EQ(rFilled.m_uSlot, 2u);
    EXPECT_FALSE(rFilled.m_bEmpty);
    EXPECT_TRUE(rFilled.m_pFilledFrame->IsVisible());
    EXPECT_FALSE(rFilled.m_pEmptyFrame->IsVisible());
    EXPECT_EQ(oFixture.Text(rFilled.m_pTitleLabel), "Game 2");
    EXPECT_EQ(oFixture.Text(rFilled.m_pLocationLabel), "Greece");
    EXPECT_EQ(oFixture.Text(rFilled.m_pDifficultyLabel), "Hard");
    EXPECT_EQ(oFixture.Text(rFilled.m_pCompletionLabel), "99 %") << "a ratio just under 1";
    EXPECT_EQ(oFixture.Text(rFilled.m_pTimeLabel), "1h2min") << "3725.9 s";
    // Chapters count from 1 and the handles from 0, so chapter 3 takes index 2, and chapter 6
    // further down takes index 5.
    EXPECT_EQ(rFilled.m_pPicture->GetTexture(), &s_aiLevelTextures[2]);
    const oSQ1SaveSlotFrame& rLast = oFixture.m_pMenu->GetFrame(3);
    EXPECT_EQ(oFixture.Text(rLast.m_pLocationLabel), "Rome");
    EXPECT_EQ(oFixture.Text(rLast.m_pDifficultyLabel), "Extreme");
    EXPECT_EQ(oFixture.Text(rLast.m_pCompletionLabel), "100 %");
    EXPECT_EQ(rLast.m_pPicture->GetTexture(), &s_aiLevelTextures[5]);
    const oSQ1SaveSlotFrame& rEmpty = oFixture.m_pMenu->GetFrame(2);
    ASSERT_EQ(rEmpty.m_uSlot, 3u);
    EXPECT_TRUE(rEmpty.m_bEmpty);
    EXPECT_TRUE(rEmpty.m_pEmptyFrame->IsVisible());
    EXPECT_FALSE(rEmpty.m_pFilledFrame->IsVisible());
    EXPECT_EQ(oFixture.Text(rEmpty.m_pEmptyTitleLabel), "Game 3");
    // The autosave notice follows the settings.
    EXPECT_FALSE(oFixture.Window("AUTOSAVE_DESAC")->IsVisible());
}

// The setting is changed before the push and the notice is read with no frame run in between, so
// the menu has to look at the settings as it opens.
TEST(oCQ1SaveMenuGs, TheAutoSaveNoticeShowsWhileTheAutoSaveIsOff)
{
    oSSaveMenuFixture oFixture;
    oFixture.Saves()->GetQ1Settings()->m_bAutoSave = false;
    oFixture.Push(false, false, 1);
    EXPECT_TRUE(oFixture.Window("AUTOSAVE_DESAC")->IsVisible());
}

// The time of the six play times in whole minutes, the completion in whole
// percents; values no slot should hold are bounded.
TEST(oCQ1SaveMenuGs, TimeAndCompletionTexts)
{
    const oCString sHours("h");
    const oCString sMinutes("min");
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInf = std::numeric_limits<float>::infinity();
    // The times are added before they are cut to minutes: 3599 + 1 gives a full hour, where
    // cutting each time first would give 59 minutes. Infinity and 1e30 end at 1193046h28min, which
    // is what 4294967295 s, the largest 32-bit unsigned value, comes to. Not-a-number and negative
    // times count as zero.
    const std::pair<std::vector<float>, const char*> aTimes[] = {
        {{3725.9f}, "1h2min"},           {{0.0f}, "0h0min"},
        {{59.9f}, "0h0min"},             {{3599.0f, 1.0f}, "1h0min"},
        {{600.0f, 600.0f, 600.0f, 600.0f, 600.0f, 600.0f}, "1h0min"},
        {{fNaN}, "0h0min"},              {{-100.0f}, "0h0min"},
        {{fInf}, "1193046h28min"},       {{1e30f}, "1193046h28min"},
    };
    for (const auto& rCase : aTimes)
        EXPECT_STREQ(oCQ1SaveMenuGs::MakeTimeText(rCase.first.data(), std::uint32_t(rCase.first.size()), sHours,
                                                  sMinutes)
                         .GetText(),
                     rCase.second)
            << rCase.first[0];
    // The percent is cut and not rounded, so 0.999 stays at 99 and 100 is kept for a complete
    // game. Values outside 0 to 1 go to the nearer end, and not-a-number goes to 0.
    const std::pair<float, const char*> aCompletions[] = {
        {0.999f, "99 %"}, {1.0f, "100 %"}, {0.0f, "0 %"}, {0.5f, "50 %"},
        {fNaN, "0 %"},    {-1.0f, "0 %"},  {2.0f, "100 %"}, {fInf, "100 %"},
    };
    for (const auto& rCase : aCompletions)
        EXPECT_STREQ(oCQ1SaveMenuGs::MakeCompletionText(rCase.first).GetText(), rCase.second) << rCase.first;
}

// Right and Left walk the frames, then scroll one slot at a time; the
// frames are refilled at the next update; nothing moves past slot 19 or
// before slot 1 without the autosave.
TEST(oCQ1SaveMenuGs, MovingScrollsOneSlotAndStopsAtTheEnds)
{
    oSSaveMenuFixture oFixture;
    // Preset 4 shows slots 4 to 7 with the first frame selected, so three moves reach slot 7 in
    // frame 3 without scrolling, and the fourth has to scroll.
    oFixture.Push(false, false, 4);
    oCQ1SaveMenuGs& rMenu = *oFixture.m_pMenu;
    for (int i = 0; i < 3; ++i)
        oFixture.Step(oSaveMenuActions::Right);
    ASSERT_EQ(rMenu.GetSelectedFrame(), 3u);
    ASSERT_EQ(rMenu.GetSelectedSlot(), 7u);
    oFixture.Step(oSaveMenuActions::Right);
    EXPECT_EQ(rMenu.GetSelectedSlot(), 8u) << "scrolled by one";
    EXPECT_EQ(rMenu.GetSelectedFrame(), 3u);
    EXPECT_EQ(oFixture.ShownSlots(), (std::vector<std::uint32_t>{5, 6, 7, 8}));
    // The slot numbers of the frames change at once while their texts wait for the next update.
    // Between the two, a frame's number and its labels don't belong together.
    EXPECT_TRUE(rMenu.IsRefreshPending());
    oFixture.Step();
    EXPECT_FALSE(rMenu.IsRefreshPending());
    EXPECT_EQ(oFixture.Text(rMenu.GetFrame(3).m_pEmptyTitleLabel), "Game 8") << "refilled";
    EXPECT_EQ(rMenu.GetArrowPosition(), 7u);
    // From slot 8 it takes 11 moves to reach 19. The other nine presses check that pushing against
    // the end changes nothing.
    for (int i = 0; i < 20; ++i)
        oFixture.Step(oSaveMenuActions::Right);
    EXPECT_EQ(rMenu.GetSelectedSlot(), 19u);
    EXPECT_EQ(oFixture.ShownSlots(), (std::vector<std::uint32_t>{16, 17, 18, 19}));
    EXPECT_FALSE(rMenu.MoveNext()) << "past the last slot";
    for (int i = 0; i < 3; ++i)
        oFixture.Step(oSaveMenuActions::Left);
    ASSERT_EQ(rMenu.GetSelectedFrame(), 0u);
    oFixture.Step(oSaveMenuActions::Left);
    EXPECT_EQ(rMenu.GetSelectedSlot(), 15u) << "scrolled back by one";
    EXPECT_EQ(oFixture.ShownSlots(), (std::vector<std::uint32_t>{15, 16, 17, 18}));
    // Fourteen moves lead from slot 15 to slot 1; the rest of the 30 press against the start.
    for (int i = 0; i < 30; ++i)
        oFixture.Step(oSaveMenuActions::Left);
    EXPECT_EQ(rMenu.GetSelectedSlot(), 1u);
    EXPECT_EQ(oFixture.ShownSlots(), (std::vector<std::uint32_t>{1, 2, 3, 4}));
    EXPECT_FALSE(rMenu.MovePrevious()) << "no autosave before slot 1";
    EXPECT_EQ(rMenu.GetArrowPosition(), 0u);
}

// With the autosave, Left from slot 1 brings the autosave frame back in
// SAVE_0_FRAME's place; Left there does nothing; Right scrolls it away.
TEST(oCQ1SaveMenuGs, TheAutoSaveFrameComesBackBeforeSlotOne)
{
    oSSaveMenuFixture oFixture;
    oFixture.Fill(0);
    oFixture.Push(false, true, 1);
    oCQ1SaveMenuGs& rMenu = *oFixture.m_pMenu;
    // Having an autosave isn't enough to show it: with slot 1 preset, the frame stays away until
    // the player moves back to it.
    ASSERT_FALSE(rMenu.IsAutoSaveDisplayed());
    oFixture.Step(oSaveMenuActions::Left);
    EXPECT_TRUE(rMenu.IsAutoSaveDisplayed());
    EXPECT_EQ(rMenu.GetSelectedSlot(), 0u);
    EXPECT_EQ(rMenu.GetSelectedFrame(), 4u);
    EXPECT_EQ(rMenu.GetZone()->GetFocus(), rMenu.GetFrame(4).m_pFrame);
    // An empty step, because moving only marks the frames for a refill; which windows are visible
    // and what they say is put right in the next update.
    oFixture.Step();
    EXPECT_TRUE(oFixture.Window("AUTOSAVE_FRAME")->IsVisible());
    EXPECT_FALSE(oFixture.Window("SAVE_0_FRAME")->IsVisible());
    EXPECT_EQ(oFixture.Text(rMenu.GetFrame(4).m_pTitleLabel), "Autosave");
    EXPECT_EQ(oFixture.ShownSlots(), (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_FALSE(rMenu.MovePrevious()) << "nothing before the autosave";
    oFixture.Step(oSaveMenuActions::Right);
    EXPECT_EQ(rMenu.GetSelectedSlot(), 1u);
    // The moves go to slots 2, 3 and 4. Slots 0 to 3 were shown, so the third one scrolls, slot 0
    // drops out, and the autosave frame goes with it.
    for (int i = 0; i < 3; ++i)
        oFixture.Step(oSaveMenuActions::Right);
    EXPECT_EQ(rMenu.GetSelectedSlot(), 4u);
    EXPECT_FALSE(rMenu.IsAutoSaveDisplayed()) << "scrolled away";
    oFixture.Step();
    EXPECT_FALSE(oFixture.Window("AUTOSAVE_FRAME")->IsVisible());
    EXPECT_TRUE(oFixture.Window("SAVE_0_FRAME")->IsVisible());
    EXPECT_EQ(oFixture.ShownSlots(), (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

// Loading: an empty slot takes no press; a filled one becomes the current
// slot and the result true goes to the opener once.
TEST(oCQ1SaveMenuGs, LoadingChoosesOnlyAFilledSlot)
{
    oSSaveMenuFixture oFixture;
    oFixture.Fill(3);
    oFixture.Push(false, false, 1);
    oCQ1SaveMenuGs& rMenu = *oFixture.m_pMenu;
    // An ignored press must neither report nor finish the menu, or the opener would go on to load
    // a slot with no data.
    oFixture.Step(oSaveMenuActions::Validate);
    EXPECT_TRUE(oFixture.m_oResults.m_vResults.empty()) << "slot 1 is empty";
    EXPECT_FALSE(rMenu.IsFinished());
    oFixture.Step(oSaveMenuActions::Right);
    oFixture.Step(oSaveMenuActions::Right);
    ASSERT_EQ(rMenu.GetSelectedSlot(), 3u);
    oFixture.Step(oSaveMenuActions::Validate);
    EXPECT_EQ(oFixture.m_oResults.m_vResults, std::vector<bool>{true});
    EXPECT_EQ(oFixture.Saves()->GetCurrentSlot(), 3);
    EXPECT_TRUE(rMenu.IsFinished());
    // Leaving a menu that has no result yet reports false. Here true was already given, so the pop
    // must add nothing to the list.
    oFixture.m_oGame.PopAllStates(oFixture.m_oTime);
    EXPECT_EQ(oFixture.m_oResults.m_vResults, std::vector<bool>{true}) << "reported once";
}

// Saving asks first, with the overwrite question for a slot with data;
// no leaves the menu open, yes chooses the slot.
TEST(oCQ1SaveMenuGs, SavingAsksAndNoLeavesTheMenuOpen)
{
    oSSaveMenuFixture oFixture;
    oFixture.Fill(2);
    oFixture.Push(true, false, 2);
    oCQ1SaveMenuGs& rMenu = *oFixture.m_pMenu;
    oFixture.Step(oSaveMenuActions::Validate);
    // The question is on top of the game's states as soon as the press is handled, before any game
    // frame runs. The cast gives null if some other state is on top.
    auto* pMessage = dynamic_cast<oCQ1ModalSystemMessageGs*>(oFixture.m_oGame.GetTopState());
    ASSERT_NE(pMessage, nullptr);
    EXPECT_STREQ(pMessage->m_sTitle.GetText(), "Slot");
    EXPECT_STREQ(pMessage->m_sMessage.GetText(), "Overwrite slot 2?");
    EXPECT_EQ(pMessage->m_iKind, 1);
    EXPECT_FALSE(pMessage->m_bShowMainBackground);
    EXPECT_FALSE(oFixture.m_pRoot->IsVisible()) << "hidden under the question";
    pMessage->Cancel();
    // The answer takes effect over game frames and not inside Cancel, so a few are run before the
    // menu is expected on top and visible again.
    oFixture.Run(5);
    EXPECT_EQ(oFixture.m_oGame.GetTopState(), &rMenu);
    EXPECT_TRUE(oFixture.m_pRoot->IsVisible());
    EXPECT_FALSE(rMenu.IsFinished());
    EXPECT_TRUE(oFixture.m_oResults.m_vResults.empty());
    oFixture.Step(oSaveMenuActions::Right);
    ASSERT_EQ(rMenu.GetSelectedSlot(), 3u);
    oFixture.Step(oSaveMenuActions::Validate);
    pMessage = dynamic_cast<oCQ1ModalSystemMessageGs*>(oFixture.m_oGame.GetTopState());
    ASSERT_NE(pMessage, nullptr) << "the button takes a second press";
    EXPECT_STREQ(pMessage->m_sMessage.GetText(), "Save into slot 3?");
    pMessage->Accept();
    oFixture.Run(5);
    EXPECT_EQ(oFixture.m_oResults.m_vResults, std::vector<bool>{true});
    EXPECT_EQ(oFixture.Saves()->GetCurrentSlot(), 3);
    // The fixture pushed nothing but the menu, so once the question and the menu have closed the
    // game has no states left.
    EXPECT_EQ(oFixture.m_oGame.GetStateCount(), 0u) << "the menu and the question closed";
}

// Backing out (Cancel, or the back prompt) reports false at the leave.
TEST(oCQ1SaveMenuGs, BackingOutReportsFalse)
{
    // Each way out gets a fixture of its own, so the list of results starts empty both times.
    for (const bool bPrompt : {false, true})
    {
        oSSaveMenuFixture oFixture;
        oFixture.Fill(1);
        oFixture.Push(false, false, 1);
        if (bPrompt)
            static_cast<oCUIGameButton*>(oFixture.Window("BACK_INPUT")->FindChild("BUTTON"))->Press();
        else
            oFixture.Step(oSaveMenuActions::Cancel);
        EXPECT_TRUE(oFixture.m_pMenu->IsFinished()) << bPrompt;
        // Backing out finishes the menu but reports nothing yet; the false comes when the state is
        // popped.
        EXPECT_TRUE(oFixture.m_oResults.m_vResults.empty());
        oFixture.m_oGame.PopAllStates(oFixture.m_oTime);
        EXPECT_EQ(oFixture.m_oResults.m_vResults, std::vector<bool>{false}) << bPrompt;
    }
}

// A save point opens the menu in save mode on its slot above the play state.
TEST(oCQ1SaveMenuGs, ASavePointOpensTheMenuOnItsSlot)
{
    oSSaveMenuFixture oFixture;
    // The play state makes a menu of its own here. The fixture's menu is never pushed in this
    // test, so the fixture's destructor frees it.
    auto* pPlay = oMetaNew<oCQ1PlayGs>();
    pPlay->m_pScene = &oFixture.m_oScene;
    ASSERT_TRUE(oFixture.m_oGame.PushState(oFixture.m_oTime, pPlay));
    pPlay->OnSavePointRequested(25);
    // The new menu waits as a pending child until the next game update pushes it. That gap is used
    // to give it a window tree, which must be there before Run(1).
    auto* pMenu = dynamic_cast<oCQ1SaveMenuGs*>(pPlay->GetPendingChild());
    ASSERT_NE(pMenu, nullptr);
    EXPECT_TRUE(pMenu->m_bSaveMode);
    EXPECT_TRUE(pMenu->m_bShowMainBackground);
    EXPECT_TRUE(pMenu->m_bUseResultCallback);
    ASSERT_TRUE(pMenu->GetHolder().AttachWindow(nullptr, NewSaveMenuTree()));
    oFixture.Run(1);
    ASSERT_EQ(oFixture.m_oGame.GetTopState(), pMenu);
    // The requested slot 25 is past the end, so the menu opens on the last one, 19, which sits in
    // frame 19 - 16 = 3.
    EXPECT_EQ(pMenu->GetSelectedSlot(), 19u);
    EXPECT_EQ(pMenu->GetSelectedFrame(), 3u);
    oFixture.m_oGame.PopAllStates(oFixture.m_oTime);
}

namespace
{
// The help panel's window: its picture, look label, debug element and the
// line parent (with a y of its own).
oCUIWindow* NewHelpPanelTree(bool a_bLabel)
{
    oCUIWindow* pRoot = new oCUIWindow;
    SaveMenuNamedOf<oCUIPicture>(pRoot, "HELP_CONTROL_PANEL");
    if (a_bLabel)
        SaveMenuNamedOf<oCUILabel>(pRoot, "RENDER_TYPE_LABEL");
    SaveMenuNamed(pRoot, "SIXAXIS_DEBUG");
    // Both offsets are other than zero, so the test can see that opening clears the y and leaves
    // the x of 30 alone.
    SaveMenuNamed(pRoot, "START_POS_MODIFIER")->SetPosition(30, 45);
    return pRoot;
}

// Null entries in the child list aren't counted, so the result is the number of real windows.
std::uint32_t HelpPanelChildCount(const oCUIWindow* a_pWindow)
{
    std::uint32_t uCount = 0;
    for (oCUIWindow* pChild : a_pWindow->GetChildren())
        uCount += pChild != nullptr;
    return uCount;
}
} // namespace

// Opening finds the elements, hides the debug element, makes the 29 lines
// (20 to 580 at x 0) and names the look; a second bind makes no more lines,
// and a second opening after a close makes them again in the new window.
TEST(oCQ1HelpPanel, OpensWithItsLinesAndNamesTheLook)
{
    // The look is state shared by the whole process. It is reset so that the first name doesn't
    // depend on which tests ran before.
    oGetQ1LookTransition() = oSQ1LookTransition();
    oCQ1HelpPanel oPanel;
    for (int iOpening = 0; iOpening < 2; ++iOpening)
    {
        SCOPED_TRACE(iOpening);
        ASSERT_TRUE(oPanel.GetHolder().AttachWindow(nullptr, NewHelpPanelTree(true)));
        oPanel.Open(nullptr, nullptr);
        ASSERT_NE(oPanel.GetHelpControlPanel(), nullptr);
        ASSERT_NE(oPanel.GetSixAxisDebug(), nullptr);
        EXPECT_FALSE(oPanel.GetSixAxisDebug()->IsVisible());
        oCUIWindow* pLines = oPanel.GetStartPosModifier();
        ASSERT_NE(pLines, nullptr);
        EXPECT_EQ(pLines->m_iY, 0) << "no vertical offset";
        EXPECT_EQ(pLines->m_iX, 30);
        // Open has already bound the window, so this is the second bind. The exact child count
        // after it shows that the lines were found again and not added twice.
        oPanel.BindWindow();
        ASSERT_EQ(HelpPanelChildCount(pLines), oCQ1HelpPanel::LineCount);
        for (std::uint32_t i = 0; i < oCQ1HelpPanel::LineCount; ++i)
        {
            const oCUILabel* pLine = oPanel.GetLine(i);
            ASSERT_NE(pLine, nullptr);
            EXPECT_EQ(pLine->GetParent(), pLines);
            EXPECT_EQ(pLine->m_iX, 0);
            EXPECT_EQ(pLine->m_iY, 20 * std::int32_t(i + 1));
            EXPECT_TRUE(pLine->IsVisible());
            EXPECT_STREQ(pLine->GetText().GetText(), "");
        }
        EXPECT_EQ(oPanel.GetLine(19)->m_iY, 400);
        EXPECT_EQ(oPanel.GetLine(28)->m_iY, 580);
        ASSERT_NE(oPanel.GetRenderTypeLabel(), nullptr);
        // Expected in the second round too, although SetRenderType(true) changed the label in the
        // first: the name shown at opening doesn't come from the earlier call.
        EXPECT_STREQ(oPanel.GetRenderTypeLabel()->GetText().GetText(), "Rendu Remaster");
        oPanel.SetRenderType(true);
        EXPECT_STREQ(oPanel.GetRenderTypeLabel()->GetText().GetText(), "Rendu Original");
        // Closing has to clear the pointers the panel kept into its window, because the next round
        // attaches a new tree and the old elements must no longer be reached.
        oPanel.Close();
        EXPECT_EQ(oPanel.GetHolder().GetRootWindow(), nullptr);
        EXPECT_EQ(oPanel.GetLine(0), nullptr);
        EXPECT_EQ(oPanel.GetRenderTypeLabel(), nullptr);
    }
}

// Without its label the panel names nothing and the look toggle still works.
TEST(oCQ1HelpPanel, AMissingLookLabelShowsNothing)
{
    oCQ1HelpPanel oPanel;
    ASSERT_TRUE(oPanel.GetHolder().AttachWindow(nullptr, NewHelpPanelTree(false)));
    oPanel.Open(nullptr, nullptr);
    EXPECT_EQ(oPanel.GetRenderTypeLabel(), nullptr);
    // With no label to write to, the call must simply do nothing, and the lines made at opening
    // must still be there afterwards.
    oPanel.SetRenderType(true);
    EXPECT_NE(oPanel.GetLine(0), nullptr);
    oPanel.Close();
}

// The main menu's load opens the menu in load mode on the saves context's
// current slot, with the autosave when slot 0 holds a save.
TEST(oCQ1SaveMenuGs, TheMainMenuOpensItToLoad)
{
    for (const bool bSlot0 : {false, true})
    {
        oSSaveMenuFixture oFixture;
        if (bSlot0)
            oFixture.Fill(0);
        oFixture.Fill(5);
        oFixture.Saves()->SetCurrentSlot(5);
        auto* pMainMenu = oMetaNew<oCQ1MainMenuGs>();
        // The main menu gets a bare window with no parts, which is enough here because its load
        // entry is pressed by code and not through a button.
        ASSERT_TRUE(pMainMenu->GetHolder().AttachWindow(nullptr, new oCUIWindow));
        ASSERT_TRUE(oFixture.m_oGame.PushState(oFixture.m_oTime, pMainMenu));
        pMainMenu->Press(oCQ1MainMenuGs::Load);
        // No game frame is run, so the child stays pending and never needs a window tree. The
        // checks read the fields the main menu set on it.
        auto* pMenu = dynamic_cast<oCQ1SaveMenuGs*>(pMainMenu->GetPendingChild());
        ASSERT_NE(pMenu, nullptr) << bSlot0;
        EXPECT_FALSE(pMenu->m_bSaveMode);
        EXPECT_FALSE(pMenu->m_bShowMainBackground);
        EXPECT_TRUE(pMenu->m_bUseResultCallback);
        // This is the preset as handed over, before the menu opens and works out the slot and
        // frame to start on.
        EXPECT_EQ(pMenu->m_uSelectedSlot, 5u);
        EXPECT_EQ(pMenu->m_bAutoSaveAvailable, bSlot0);
        oFixture.m_oGame.PopAllStates(oFixture.m_oTime);
    }
}
