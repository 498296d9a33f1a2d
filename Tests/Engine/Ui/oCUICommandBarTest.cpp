/*
 * Checks a command bar through its public objects: commands are added by category, executed
 * through buttons, shortcuts and menu entries, and written out as a shortcut table or script line.
 * A shared fixture replaces the window system's hooks, so each test decides which window has the
 * focus and which one is modal by assigning plain variables. UpdateCommands turns that focus into
 * each command's m_bContextActive, which OnShortcut then reads, so tests call it after moving the
 * focus. The later tests cover two windows built around the bar and refresh delegates that change
 * or destroy the bar while it is being updated.
 */
#include "Common/Reflection/oCMetaArgument.h"
#include "Common/Reflection/oIDocWriter.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Engine/Ui/oCUICommandBar.h"
#include "Engine/Ui/oCUICommandBarWnd.h"
#include "Engine/Ui/oCUICommandCategory.h"
#include "Engine/Ui/oCUIMemStatWindow.h"
#include "Engine/Ui/oCUIPerformanceWindow.h"
#include "Engine/Ui/oCUiReflexiveCommand.h"
#include "Engine/Ui/oCUiSlotCommand.h"
#include "Engine/UiToolkit/oCUI2DBoard.h"
#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oCUIMenu.h"
#include "Engine/UiToolkit/oCUIPictureButton.h"
#include "Engine/UiToolkit/oSUIMouseState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The hook is a plain function pointer without a user argument, so the modal window has to reach
// it through a file-level variable. Null means that no modal window is up.
oCUIWindow* s_pModal = nullptr;
oCUIWindow* GetTestModal()
{
    return s_pModal;
}
// Points at the running fixture's m_vpDeleted, for the same reason: the delete hook receives the
// window and nothing else.
std::vector<oCUIWindow*>* s_pDeleted = nullptr;
// Only records the window. The fixture's destructor does the deleting, so a window queued during a
// test can still be read until that test ends.
void QueueTestDelete(oCUIWindow* a_pWindow)
{
    s_pDeleted->push_back(a_pWindow);
}

// Matches the delegate signature: the first argument is the pointer given to Set, here an int
// counter, and the second is ignored. The counter must outlive every run of the command.
intptr_t CountExecution(void* a_pCount, void*)
{
    ++*static_cast<int*>(a_pCount);
    return 0;
}

struct oSBarFixture : ::testing::Test
{
    oSBarFixture()
    {
        s_pDeleted = &m_vpDeleted;
        oSUIWindowInputState oState;
        // The hook gets the address of m_pFocus, not its value, so a test moves the focus by
        // assigning the member, with no further call.
        oState.m_ppFocus = &m_pFocus;
        oSetUIWindowInputState(&oState);
        oSUIWindowManagerCalls oManager;
        oManager.m_pfnGetTopModal = &GetTestModal;
        oManager.m_pfnQueueDelete = &QueueTestDelete;
        oSetUIWindowManagerCalls(&oManager);
        s_pModal = nullptr;
        m_oDesktop.SetSize(800, 600);
    }
    ~oSBarFixture() override
    {
        // Cleared before the loop, since the focus could otherwise point at a window that the loop
        // has just freed.
        m_pFocus = nullptr;
        for (oCUIWindow* pWindow : m_vpDeleted)
            delete pWindow;
        // The hooks are taken out after the queued windows are gone but before m_oDesktop is
        // destroyed, because members are destroyed after this body has run.
        oSetUIWindowManagerCalls(nullptr);
        oSetUIWindowInputState(nullptr);
        s_pModal = nullptr;
    }
    oCUIWindow* m_pFocus = nullptr;
    std::vector<oCUIWindow*> m_vpDeleted;
    // Declared last and therefore destroyed first, while m_pFocus and m_vpDeleted still exist.
    oCUIDesktop m_oDesktop;
};

TEST_F(oSBarFixture, CategoriesAreMatchedExactlyAndCommandsRegisterTheirShortcuts)
{
    oCUICommandBar oBar;
    oCUiSlotCommand* pSave = oBar.AddSlotCommand("Save", "File");
    oCUiSlotCommand* pOpen = oBar.AddSlotCommand("Open", "file"); // another category
    oCUiReflexiveCommand* pGrid = oBar.AddReflexiveCommand("Grid", "File", "", 19, 2); // Ctrl+S
    // Save and Grid share "File", while "file" differs in case and gets its own entry: three
    // commands, two categories.
    ASSERT_EQ(oBar.m_vpCategories.Count(), 2u);
    EXPECT_STREQ(oBar.m_vpCategories[0]->m_sName.c_str(), "File");
    EXPECT_EQ(oBar.m_vpCategories[0]->m_vpCommands.Count(), 2u);
    EXPECT_EQ(pOpen->m_pCategory, oBar.m_vpCategories[1]);
    EXPECT_TRUE(pSave->m_bCompactVisible);
    EXPECT_FALSE(pGrid->m_bCompactVisible);
    EXPECT_STREQ(pSave->m_oShortcut.m_sGroup.c_str(), "Editor|File");
    EXPECT_STREQ(pGrid->m_oShortcut.m_sName.c_str(), "Grid");
    EXPECT_FALSE(pSave->m_oShortcut.IsActive()); // no key
    EXPECT_TRUE(pGrid->m_oShortcut.IsActive());
    EXPECT_STREQ(pGrid->GetShortcutText().c_str(), "Ctrl+S");
    pGrid->SetShortcut(0, 0);
    EXPECT_FALSE(pGrid->m_oShortcut.IsActive());

    // The shortcut table: a section per category.
    struct oCTableWriter : oIDocWriter
    {
        void BeginDocument(const oSStringRef&) override {}
        void Heading1(const oSStringRef&) override {}
        // Together with the header, cell and end-of-table overrides this builds a compact trace:
        // "#" opens a section, brackets hold column titles, "|" ends a cell and "/" ends a table.
        // The other callbacks leave no mark.
        void Heading2(const oSStringRef& a_rText) override { m_sOut += "#" + Text(a_rText) + ";"; }
        void Heading3(const oSStringRef&) override {}
        void Heading4(const oSStringRef&) override {}
        void BeginBlock(bool) override {}
        void EndBlock() override {}
        void Bold(oCTString<char>&, const oSStringRef&) override {}
        void Italic(oCTString<char>&, const oSStringRef&) override {}
        void BeginList() override {}
        void ListItem(const oSStringRef&) override {}
        void EndList() override {}
        void Paragraph(const oSStringRef&, const oCColor* = nullptr) override {}
        void Link(const oSStringRef&, const oSStringRef&) override {}
        void TableHeader(const oSStringRef* a_pTitles, uint32_t a_uCount) override
        {
            for (uint32_t i = 0; i < a_uCount; ++i)
                m_sOut += "[" + Text(a_pTitles[i]) + "]";
        }
        void BeginRow() override {}
        void Cell(const oSStringRef& a_rText) override { m_sOut += Text(a_rText) + "|"; }
        void EndRow() override {}
        void EndTable() override { m_sOut += "/"; }
        void Image(const oSStringRef&, std::int32_t) override {}
        void EndDocument() override {}
        // Copies by pointer and length, so the result does not depend on a terminating zero in the
        // referenced text.
        static std::string Text(const oSStringRef& a_rText) { return std::string(a_rText.GetText(), a_rText.Length()); }
        std::string m_sOut;
    } oWriter;
    // Save takes the combination that Grid gave up above. The table then has one filled shortcut
    // cell and two empty ones, which appear as "Grid||" and "Open||".
    pSave->SetShortcut(19, 2);
    oBar.WriteShortcutTable(oWriter);
    EXPECT_EQ(oWriter.m_sOut, "#File;[Command][Shortcut]Save|Ctrl+S|Grid||/#file;[Command][Shortcut]Open||/");
}

// The bar belongs to pTool. The edit and the excluded window are children of pTool just like
// pInside, so being inside the tool is not enough to make shortcuts live; pContext lies outside it
// and counts because it is listed.
TEST_F(oSBarFixture, ShortcutsLiveOnlyWithTheFocusInTheBarsContextAndNeverInAnEdit)
{
    oCUIWindow* pTool = m_oDesktop.CreateChild<oCUIWindow>();
    oCUIWindow* pInside = pTool->CreateChild<oCUIWindow>();
    oCUIEdit* pEdit = pTool->CreateChild<oCUIEdit>();
    oCUIWindow* pExcluded = pTool->CreateChild<oCUIWindow>();
    oCUIWindow* pContext = m_oDesktop.CreateChild<oCUIWindow>();
    oCUIWindow* pElsewhere = m_oDesktop.CreateChild<oCUIWindow>();
    oCUICommandBar oBar;
    int iRuns = 0, iGlobalRuns = 0;
    oCUiSlotCommand* pCommand = oBar.AddSlotCommand("Run", "Tools");
    pCommand->m_oExecuteDelegate.Set(&iRuns, &CountExecution);
    oCUiSlotCommand* pGlobal = oBar.AddSlotCommand("Always", "Tools");
    pGlobal->m_oExecuteDelegate.Set(&iGlobalRuns, &CountExecution);
    // Frees this command from the focus rule: it is expected to run once in every row below, even
    // with no focus or with the focus in the edit.
    pGlobal->m_bGlobalShortcut = true;
    oBar.CreateBarWindow(pTool);
    oBar.m_vpExclusionWindows.Add(pExcluded);
    oBar.m_vpContextWindows.Add(pContext);
    const struct
    {
        oCUIWindow* m_pFocus;
        bool m_bLive;
    } aCases[] = {
        {pTool, true}, {pInside, true}, {pContext, true}, {nullptr, false},
        {pEdit, false}, {pExcluded, false}, {pElsewhere, false},
    };
    for (const auto& rCase : aCases)
    {
        m_pFocus = rCase.m_pFocus;
        // Has to come before OnShortcut, which relies on the m_bContextActive computed here from
        // the new focus.
        oBar.UpdateCommands(0.016f);
        EXPECT_EQ(pCommand->m_bContextActive, rCase.m_bLive) << (rCase.m_pFocus ? rCase.m_pFocus->m_iX : -1);
        // Both counters restart for each row, so the expected values are 0 or 1 and not running
        // totals.
        iRuns = iGlobalRuns = 0;
        pCommand->OnShortcut();
        pGlobal->OnShortcut();
        EXPECT_EQ(iRuns, rCase.m_bLive ? 1 : 0);
        EXPECT_EQ(iGlobalRuns, 1);
        EXPECT_FALSE(pCommand->m_bFromButton);
    }
    // A disabled bar, or a bar window blocked by a modal window: not live.
    m_pFocus = pInside;
    // The focus is on pInside, a live row of the table, so the disabled bar alone accounts for the
    // change. The bar is enabled again before the blocked window is tried, to keep the two causes
    // apart.
    oBar.SetEnabled(false);
    oBar.UpdateCommands(0.0f);
    EXPECT_FALSE(pCommand->m_bContextActive);
    oBar.SetEnabled(true);
    oBar.m_pBarWindow->m_bBlocked = true;
    oBar.UpdateCommands(0.0f);
    EXPECT_FALSE(pCommand->m_bContextActive);
    oBar.m_pBarWindow->m_bBlocked = false;
    // The bar window updates its bar every frame from its desktop.
    m_pFocus = pEdit;
    // Set to true by hand so that the false below can only come from an update. With the focus in
    // the edit, the desktop's Update has to reach UpdateCommands for the flag to drop.
    pCommand->m_bContextActive = true;
    m_oDesktop.Update(oSTime{});
    EXPECT_FALSE(pCommand->m_bContextActive);
    m_pFocus = nullptr;
}

TEST_F(oSBarFixture, SlotCommandsRespectEnabledAndModalButMenuEntriesForceTheRun)
{
    oCUICommandBar oBar;
    int iRuns = 0;
    oCUiSlotCommand* pEmpty = oBar.AddSlotCommand("Empty", "Tools");
    pEmpty->Execute(); // no delegate: nothing
    oCUiSlotCommand* pCommand = oBar.AddSlotCommand("Run", "Tools");
    pCommand->m_oExecuteDelegate.Set(&iRuns, &CountExecution);
    pCommand->OnButton();
    EXPECT_EQ(iRuns, 1);
    EXPECT_TRUE(pCommand->m_bFromButton);
    oCUIWindow oModal;
    // oModal is a local of this test, so the pointer is reset below before the window goes out of
    // scope.
    s_pModal = &oModal;
    pCommand->Execute();
    EXPECT_EQ(iRuns, 1); // a modal window is up
    // Skips the modal check but not the enabled check: it runs here, and no longer does once the
    // command is disabled below.
    pCommand->ExecuteForced();
    EXPECT_EQ(iRuns, 2);
    s_pModal = nullptr;
    pCommand->SetEnabled(false);
    pCommand->OnButton();
    // UpdateCommands is not called in this test, so the flag is set by hand. Otherwise the
    // shortcut could be ignored for lack of context and not because the command is disabled.
    pCommand->m_bContextActive = true;
    pCommand->OnShortcut();
    pCommand->ExecuteForced();
    EXPECT_EQ(iRuns, 2); // disabled: ignored everywhere
    oCString sScript;
    pCommand->WriteScript(sScript);
    EXPECT_STREQ(sScript.c_str(), "// Unscripted command ");

    // A reflexive command writes its call as a line of script.
    struct oCSetSize : oIMetaMethod
    {
        // ResizeArguments comes before GetArgument, so that the two arguments exist when they are
        // named. These names end up in the script line.
        oCSetSize()
        {
            SetName(oSStringRef("SetSize"));
            ResizeArguments(2);
            GetArgument(0).SetName(oSStringRef("x"));
            GetArgument(1).SetName(oSStringRef("y"));
        }
        bool IsConst() const override { return false; }
        // Treats the target object as an int and counts the call, ignoring arguments and result.
        // It fits only a target such as iCalls below.
        void Invoke(void* a_pObject, const oCTVector<oCVariant>*, oCVariant*) override { ++*static_cast<int*>(a_pObject); }
    } oMethod;
    oCUiReflexiveCommand* pGrid = oBar.AddReflexiveCommand("Grid size", "Grid", "", 0, 0);
    sScript.Reset();
    pGrid->WriteScript(sScript);
    EXPECT_STREQ(sScript.c_str(), ""); // no target
    int iCalls = 0;
    // The object is what Invoke receives, and the text is what the script puts before the dot:
    // "Grid" and the method's own name give "Grid.SetSize". The arguments appear by name, x and y,
    // not by value.
    pGrid->SetTarget(&iCalls, "Grid", &oMethod);
    pGrid->WriteScript(sScript);
    EXPECT_STREQ(sScript.c_str(), "Grid.SetSize(x, y);");
    pGrid->Execute();
    EXPECT_EQ(iCalls, 1);
}

TEST_F(oSBarFixture, TheBarWindowShowsTheButtonsOfTheCategoriesModeAndTheMoreMenuTheRest)
{
    oCUIWindow* pTool = m_oDesktop.CreateChild<oCUIWindow>();
    pTool->SetSize(600, 200);
    oCUICommandBar oBar;
    oCUiSlotCommand* pA = oBar.AddSlotCommand("A", "Tools");
    oCUiSlotCommand* pB = oBar.AddSlotCommand("B", "Tools");
    oCUiSlotCommand* pHiddenOne = oBar.AddSlotCommand("C", "Tools");
    pHiddenOne->SetCompactVisible(false);
    pHiddenOne->m_sDescription.AssignCStr("the third");
    oBar.AddSlotCommand("D", "View");
    oCUICommandBarWnd* pWindow = oBar.CreateBarWindow(pTool);
    ASSERT_NE(pWindow, nullptr);
    EXPECT_EQ(pWindow->m_iHeight, 52);
    EXPECT_EQ(pWindow->m_uAnchors, 13u);
    oCUIPictureButton* pButtonA = oBar.FindCommandButton(pA);
    ASSERT_NE(pButtonA, nullptr);
    EXPECT_EQ(pButtonA->m_iWidth, 48); // 52 less the insets
    EXPECT_EQ(pA->m_pButton, pButtonA);
    EXPECT_STREQ(pButtonA->GetTooltip().c_str(), "A");
    oCUICommandCategory* pTools = oBar.m_vpCategories[0];
    oCUIWindow* pMore = pTools->m_pContainer->FindChild("CmdBarMoreBtn");
    ASSERT_NE(pMore, nullptr);
    // m_abShown follows the order A, B, C. C is not compact visible, so compact mode shows two
    // buttons and offers the third through "More..."; expanded shows all three and needs no menu;
    // collapsed shows none and keeps the menu.
    const struct
    {
        int32_t m_iMode;
        bool m_abShown[3];
        bool m_bMore;
    } aCases[] = {
        {oCUICommandCategory::ModeCompact, {true, true, false}, true},
        {oCUICommandCategory::ModeExpanded, {true, true, true}, false},
        {oCUICommandCategory::ModeCollapsed, {false, false, false}, true},
    };
    for (const auto& rCase : aCases)
    {
        pTools->SetMode(rCase.m_iMode);
        EXPECT_EQ(oBar.FindCommandButton(pA)->IsVisible(), rCase.m_abShown[0]) << rCase.m_iMode;
        EXPECT_EQ(oBar.FindCommandButton(pB)->IsVisible(), rCase.m_abShown[1]) << rCase.m_iMode;
        EXPECT_EQ(oBar.FindCommandButton(pHiddenOne)->IsVisible(), rCase.m_abShown[2]) << rCase.m_iMode;
        EXPECT_EQ(pMore->IsVisible(), rCase.m_bMore) << rCase.m_iMode;
    }
    // Every command compact visible: no "More..." in compact mode.
    pHiddenOne->SetCompactVisible(true);
    pTools->SetMode(oCUICommandCategory::ModeCompact);
    EXPECT_FALSE(pMore->IsVisible());
    pHiddenOne->SetCompactVisible(false);
    pTools->SetMode(oCUICommandCategory::ModeCompact);
    // The menu offers the commands not shown; choosing one forces its run.
    int iRuns = 0;
    pHiddenOne->m_oExecuteDelegate.Set(&iRuns, &CountExecution);
    oCUIMenu* pMenu = static_cast<oCUIMenu*>(pTools->OpenMoreMenu(pMore));
    ASSERT_NE(pMenu, nullptr);
    // A and B have visible buttons in compact mode and D belongs to another category, which leaves
    // C as the single row.
    ASSERT_EQ(pMenu->GetRowCount(), 1u);
    EXPECT_STREQ(pMenu->GetRow(0)->m_sText.c_str(), "C");
    EXPECT_STREQ(pMenu->GetRow(0)->m_sSecondText.c_str(), "the third");
    oSUIMenuChosenEvent oChosen;
    // A plain Execute would be refused with this modal window set and iRuns would stay 0, so the
    // count of 1 shows that the row took the forced path.
    s_pModal = pMenu; // the menu is up
    pMenu->GetRow(0)->m_voChosenHandlers.m_aEntries[0].Invoke(&oChosen);
    EXPECT_EQ(iRuns, 1);
    s_pModal = nullptr;
    // The qualified name calls the base class version directly, bypassing any override in the menu
    // class. s_pModal was cleared first because it pointed at this menu, which is deleted next.
    pMenu->oCUIWindow::Close();
    delete pMenu;
    // A double click on the label expands its category and collapses the
    // others to compact's lowest bit (0).
    oSUIMouseEvent oDouble;
    oDouble.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bDoubleClicked = true;
    oCUIWindow* pLabel = pTools->m_pContainer->FindChild("CmdBarCatBtn");
    ASSERT_NE(pLabel, nullptr);
    pLabel->m_oMouseDelegate.Invoke(&oDouble);
    EXPECT_EQ(pTools->m_iMode, oCUICommandCategory::ModeExpanded);
    EXPECT_EQ(oBar.m_vpCategories[1]->m_iMode, oCUICommandCategory::ModeCollapsed);
    // The same gesture on a category that is already expanded goes the other way and brings both
    // categories back to compact mode.
    pLabel->m_oMouseDelegate.Invoke(&oDouble);
    EXPECT_EQ(pTools->m_iMode, oCUICommandCategory::ModeCompact);
    EXPECT_EQ(oBar.m_vpCategories[1]->m_iMode, oCUICommandCategory::ModeCompact);
}

// The bar's life is tied to being attached: there is none after construction, AddChild brings it
// into being, and Close removes it while the window object itself still exists.
TEST_F(oSBarFixture, TheMemoryStatisticsFrameHasOneBarAndGoesWithIt)
{
    oCUIMemStatWindow* pStats = new oCUIMemStatWindow;
    EXPECT_EQ(pStats->GetCommandBar(), nullptr);
    m_oDesktop.AddChild(pStats);
    oCUICommandBar* pBar = pStats->GetCommandBar();
    ASSERT_NE(pBar, nullptr);
    ASSERT_EQ(pBar->m_vpCategories.Count(), 1u);
    EXPECT_STREQ(pBar->m_vpCategories[0]->m_sName.c_str(), "Timers");
    ASSERT_EQ(pBar->m_vpCategories[0]->m_vpCommands.Count(), 1u);
    oIUiCommand* pDump = pBar->m_vpCategories[0]->m_vpCommands[0];
    EXPECT_STREQ(pDump->m_sName.c_str(), "Text dump");
    EXPECT_TRUE(pDump->m_bCompactVisible);
    pDump->Execute(); // does nothing
    ASSERT_NE(pStats->GetTreeView(), nullptr);
    ASSERT_NE(pStats->GetGraph(), nullptr);
    EXPECT_EQ(pStats->GetGraph()->m_iX, 310);
    // Selecting also sets the graph's m_bChanged, not just the stored value.
    pStats->SetSelection(4);
    EXPECT_EQ(pStats->GetSelectedValue(), 4);
    EXPECT_TRUE(pStats->GetGraph()->m_bChanged);
    pStats->Close();
    EXPECT_EQ(pStats->GetCommandBar(), nullptr);
    delete pStats;
}

TEST_F(oSBarFixture, ThePerformanceChoicesActAsRadioButtonsAndMemoryStatsShowsItsWindow)
{
    oCUIPerformanceWindow* pPanel = new oCUIPerformanceWindow;
    m_oDesktop.AddChild(pPanel);
    ASSERT_NE(pPanel->GetTimingBox(), nullptr);
    EXPECT_TRUE(pPanel->IsMainLoopTimingOn());
    EXPECT_FALSE(pPanel->GetMemStatWindow()->IsVisible());
    oSUIMouseEvent oClick;
    oClick.m_oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = true;
    // The second click hits a box that is already checked. A plain check box would toggle off; a
    // radio choice stays on, so both passes expect the same result.
    for (int i = 0; i < 2; ++i)
    {
        pPanel->GetMemoryBox()->OnMouseButton(oClick);
        EXPECT_TRUE(pPanel->GetMemoryBox()->IsChecked()) << i;
        EXPECT_FALSE(pPanel->IsMainLoopTimingOn()) << i;
        EXPECT_TRUE(pPanel->GetMemStatWindow()->IsVisible()) << i;
    }
    // Choosing the other option undoes everything the memory choice did, including hiding the
    // statistics window.
    pPanel->GetTimingBox()->OnMouseButton(oClick);
    EXPECT_TRUE(pPanel->IsMainLoopTimingOn());
    EXPECT_FALSE(pPanel->GetMemoryBox()->IsChecked());
    EXPECT_FALSE(pPanel->GetMemStatWindow()->IsVisible());
    delete pPanel;
}
} // namespace

// Refresh delegates that add commands or delete the bar while the bar tells
// its commands (run under AddressSanitizer).
TEST_F(oSBarFixture, RefreshDelegatesMayAddCommandsOrDeleteTheBar)
{
    struct oSRefresher
    {
        // Points at the test's own pBar variable, so the delegate can set it to null and the loop
        // can see that the bar is gone.
        oCUICommandBar** m_ppBar = nullptr;
        bool m_bDelete = false;
        int m_iAdd = 0;
        std::string m_sLog;
        static intptr_t Refresh(void* a_pSelf, void* a_pCommand)
        {
            oSRefresher& rSelf = *static_cast<oSRefresher*>(a_pSelf);
            // Logged before anything else, because the command can no longer be read once the bar
            // has been deleted.
            rSelf.m_sLog += std::string(static_cast<oIUiCommand*>(a_pCommand)->m_sName.c_str()) + ";";
            if (rSelf.m_iAdd > 0)
            {
                // Counted down before the addition, so with m_iAdd at 1 only the first command
                // told adds one and the log stays finite.
                --rSelf.m_iAdd;
                oCUiSlotCommand* pNew = (*rSelf.m_ppBar)->AddSlotCommand("New", "Later");
                // The new command gets the same delegate, so the log shows in which frame it is
                // first told.
                pNew->m_oRefreshDelegate.Set(&rSelf, &oSRefresher::Refresh);
            }
            if (rSelf.m_bDelete)
            {
                // The flag lives in the refresher, outside the bar. From the delete on, the
                // delegate touches nothing but the refresher and the test's pointer.
                rSelf.m_bDelete = false;
                delete *rSelf.m_ppBar;
                *rSelf.m_ppBar = nullptr;
            }
            return 0;
        }
    };
    // In the second row A adds New while the bar is telling its commands: B still follows, but New
    // waits for the next frame, giving "A;B;" and then "A;B;New;". In the deleting rows A destroys
    // the bar, so B is not told, and an addition made just before changes nothing.
    const struct
    {
        const char* m_pWhat;
        bool m_bDelete;
        int m_iAdd;
        const char* m_pFirst;  // the commands told in the first frame
        const char* m_pSecond; // and in the next one (no bar: none)
    } aCases[] = {
        {"delete the bar", true, 0, "A;", ""},
        {"add a command", false, 1, "A;B;", "A;B;New;"},
        {"add, then delete", true, 1, "A;", ""},
    };
    for (const auto& rCase : aCases)
    {
        oCUICommandBar* pBar = new oCUICommandBar;
        oSRefresher oRefresher;
        oRefresher.m_ppBar = &pBar;
        oCUiSlotCommand* pA = pBar->AddSlotCommand("A", "Tools");
        oCUiSlotCommand* pB = pBar->AddSlotCommand("B", "Tools");
        pA->m_oRefreshDelegate.Set(&oRefresher, &oSRefresher::Refresh);
        pB->m_oRefreshDelegate.Set(&oRefresher, &oSRefresher::Refresh);
        oRefresher.m_bDelete = rCase.m_bDelete;
        oRefresher.m_iAdd = rCase.m_iAdd;
        pBar->UpdateCommands(0.016f);
        EXPECT_EQ(oRefresher.m_sLog, rCase.m_pFirst) << rCase.m_pWhat;
        // The delegate nulls pBar through m_ppBar, so a null pointer here means that the deletion
        // happened during UpdateCommands.
        EXPECT_EQ(pBar == nullptr, rCase.m_bDelete) << rCase.m_pWhat;
        oRefresher.m_sLog.clear();
        if (pBar)
            pBar->UpdateCommands(0.016f);
        EXPECT_EQ(oRefresher.m_sLog, rCase.m_pSecond) << rCase.m_pWhat;
        // Frees the bar in the row that kept it; in the other rows pBar is null and the delete
        // does nothing.
        delete pBar;
    }
}
