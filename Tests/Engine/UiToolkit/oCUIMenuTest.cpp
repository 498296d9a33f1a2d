/*
 * Takes a menu through rows, filter, keys, mouse, sub-menus and closing, then through callbacks
 * that change or destroy it while it is calling them. oSMenuFixture puts a clock, a Ctrl state, a
 * font, a focus pointer and a delete queue under the test's control. A test sets these, sends
 * events with Release, TypeChar and Mouse, and reads the menu back. Closing a menu that has
 * m_bDeleteOnClose set queues it for the fixture to free; tests that need it afterwards clear the
 * flag. The later tests arm a hook that acts once in the middle of a walk, then check what is
 * left.
 */
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIHighlightWindow.h"
#include "Engine/UiToolkit/oCUIMenu.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
double s_dMenuTime = 100.0;
bool s_bMenuCtrl = false;
float s_fMenuLineHeight = 10.0f;
// The delete call is a plain function with no user argument, so it reaches the current fixture's
// queue through this pointer. It is null while no fixture exists.
std::vector<oCUIWindow*>* s_pMenuQueue = nullptr;

double MenuTime()
{
    return s_dMenuTime;
}
bool MenuKeyHeld(uint32_t a_uKey)
{
    return a_uKey == oUIKey_Ctrl && s_bMenuCtrl;
}
bool MenuMeasure(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                 float& a_rfHeight)
{
    a_rfWidth = 6.0f * a_fScale * float(std::string(a_pText).size());
    // One line whatever the text or scale, so a row's position is its index times this height.
    a_rfHeight = s_fMenuLineHeight;
    return true;
}
float MenuLineHeight(const void*)
{
    return s_fMenuLineHeight;
}
float MenuAdvance(const void*, uint32_t a_uCode)
{
    // The same 6 pixels a character as MenuMeasure at scale 1, for codes 32 to 126. Other codes
    // get a negative advance, which no real glyph here has.
    return a_uCode >= 32 && a_uCode < 127 ? 6.0f : -1.0f;
}
// Records the window and frees nothing; the fixture's destructor or the test does that.
void MenuQueueDelete(oCUIWindow* a_pWindow)
{
    s_pMenuQueue->push_back(a_pWindow);
}

// Belongs on a row's chosen list only, since it casts the event to oSUIMenuChosenEvent.
// CountClosed leaves its event alone because the closed list passes another type.
intptr_t CountChosen(void* a_pCount, void* a_pEvent)
{
    EXPECT_NE(static_cast<oSUIMenuChosenEvent*>(a_pEvent)->m_pRow, nullptr);
    ++*static_cast<int*>(a_pCount);
    return 0;
}
intptr_t CountClosed(void* a_pCount, void*)
{
    ++*static_cast<int*>(a_pCount);
    return 0;
}

struct oSMenuFixture : ::testing::Test
{
    oSMenuFixture()
    {
        // The statics outlive a fixture, so a test that moved the clock or held Ctrl would
        // otherwise leak into the next.
        s_dMenuTime = 100.0;
        s_bMenuCtrl = false;
        s_fMenuLineHeight = 10.0f;
        s_pMenuQueue = &m_vpQueue;
        oSUIShellCalls oCalls;
        oCalls.m_pfnGetUITime = &MenuTime;
        oCalls.m_pfnIsKeyHeld = &MenuKeyHeld;
        oSetUIShellCalls(&oCalls);
        oSUILabelTextCalls oText;
        oText.m_pfnMeasure = &MenuMeasure;
        oText.m_pfnGetLineHeight = &MenuLineHeight;
        oText.m_pfnGetGlyphAdvance = &MenuAdvance;
        oSetUILabelTextCalls(&oText);
        oSUIWindowManagerCalls oManager;
        oManager.m_pfnQueueDelete = &MenuQueueDelete;
        oSetUIWindowManagerCalls(&oManager);
        oSUIWindowInputState oState;
        // Focus changes are written straight to m_pFocus, which lets tests compare it.
        oState.m_ppFocus = &m_pFocus;
        oSetUIWindowInputState(&oState);
        m_oDesktop.SetSize(800, 600);
        m_pMenu = new oCUIMenu;
    }
    ~oSMenuFixture() override
    {
        // The focus goes first, so no window deleted below is still the focused one.
        m_pFocus = nullptr;
        oSetUIWindowInputState(nullptr);
        // A menu has one owner at this point: its parent, the queue, or the fixture when it has
        // neither. Deleting it here in the other two cases would free it twice.
        if (!m_pMenu->GetParent() && !IsQueued(m_pMenu))
            delete m_pMenu;
        for (oCUIWindow* pWindow : m_vpQueue)
            delete pWindow;
        oSetUIWindowManagerCalls(nullptr);
        oSetUILabelTextCalls(nullptr);
        oSetUIShellCalls(nullptr);
        s_pMenuQueue = nullptr;
    }
    bool IsQueued(const oCUIWindow* a_pWindow) const
    {
        for (const oCUIWindow* p : m_vpQueue)
            if (p == a_pWindow)
                return true;
        return false;
    }
    // The menu acts when a key goes up, so this one event stands for a whole key stroke.
    void Release(oCUIMenu* a_pMenu, uint32_t a_uKey)
    {
        oSUIKeyEvent oEvent;
        oEvent.m_pWindow = a_pMenu;
        oEvent.m_uKey = a_uKey;
        oEvent.m_bDown = false;
        a_pMenu->OnKey(oEvent);
    }
    void TypeChar(char a_c)
    {
        oSUIKeyEvent oEvent;
        // Through uint8_t, so that a char above 127 does not turn into a huge code by sign
        // extension.
        oEvent.m_uChar = static_cast<uint8_t>(a_c);
        m_pMenu->OnKey(oEvent);
    }
    // Positions are inside the menu: with rows 10 high, y 5 is the first row and y 15 the second.
    // A click takes two calls, one pressed and one released.
    void Mouse(oCUIMenu* a_pMenu, int32_t a_iX, int32_t a_iY, bool a_bPressed = false, bool a_bReleased = false,
               int32_t a_iWheel = 0)
    {
        oSUIMouseState oMouse;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = a_bPressed;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = a_bPressed;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bReleased = a_bReleased;
        oMouse.m_iWheel = a_iWheel;
        a_pMenu->DispatchMouse(a_iX, a_iY, oMouse);
    }
    // Writes headers with a "#" and the rows of a sub-menu in braces after their row, recursively,
    // so a whole tree compares as one string.
    std::string Texts(const oCUIMenu& a_rMenu) const
    {
        std::string s;
        for (uint32_t i = 0; i < a_rMenu.GetRowCount(); ++i)
        {
            const oSUIMenuItem& rRow = *a_rMenu.GetRow(i);
            s += (s.empty() ? "" : ",") + std::string(rRow.m_bHeader ? "#" : "") + rRow.m_sText.GetText();
            if (rRow.m_pSubMenu)
                s += "{" + Texts(*rRow.m_pSubMenu) + "}";
        }
        return s;
    }
    std::string Shown(const oCUIMenu& a_rMenu) const
    {
        std::string s;
        for (uint32_t i = 0; i < a_rMenu.GetRowCount(); ++i)
            if (a_rMenu.Matches(*a_rMenu.GetRow(i)))
                s += (s.empty() ? "" : ",") + std::string(a_rMenu.GetRow(i)->m_sText.GetText());
        return s;
    }

    std::vector<oCUIWindow*> m_vpQueue;
    oCUIWindow* m_pFocus = nullptr;
    oCUIDesktop m_oDesktop;
    oCUIMenu* m_pMenu = nullptr;
};

TEST_F(oSMenuFixture, RowsByPathAndSection)
{
    const struct
    {
        const char* m_pName;
        std::vector<const char*> m_vAdds;
        const char* m_pRows;
    } aCases[] = {
        {"a path twice", {"a/b/c", "a/b/c"}, "a{b{c,c}}"},
        {"two leaves under one row", {"x/one", "x/two", "y"}, "x{one,two},y"},
        {"a new section at the end", {"r1", "S|s1"}, "r1,#S,s1"},
        {"a row before the next header", {"A|a1", "B|b1", "A|a2"}, "#A,a1,a2,#B,b1"},
        {"a section inside a path", {"m/T|t1", "m/plain"}, "m{#T,t1,plain}"},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        m_pMenu->ClearRows();
        for (const char* pAdd : rCase.m_vAdds)
            m_pMenu->AddItemByPath(pAdd);
        EXPECT_EQ(Texts(*m_pMenu), rCase.m_pRows);
    }
}

TEST_F(oSMenuFixture, TheFilterKeepsRowsWithEveryWordAndHeaders)
{
    // The fourth text makes two rows, the header H and "Recent files", so the rows number 0 to 5.
    for (const char* pText : {"Open File", "Save file as", "Close", "H|Recent files", "file open"})
        m_pMenu->AddItemBySection(pText);
    const struct
    {
        const char* m_pFilter;
        // Words match in any order and case, and a double space adds no empty word. The header
        // stays even when no row matches.
        const char* m_pShown;
    } aCases[] = {{"", "Open File,Save file as,Close,H,Recent files,file open"},
                  {"file", "Open File,Save file as,H,Recent files,file open"},
                  {"FILE OPEN", "Open File,H,file open"},
                  {"open  file", "Open File,H,file open"},
                  {"zzz", "H"}};
    for (const auto& rCase : aCases)
    {
        m_pMenu->SetFilter(rCase.m_pFilter);
        EXPECT_EQ(Shown(*m_pMenu), rCase.m_pShown) << rCase.m_pFilter;
    }
    // Typing and Backspace edit the filter; Ctrl+Backspace clears it.
    m_pMenu->SetFilter("");
    TypeChar('s');
    TypeChar('a');
    EXPECT_STREQ(m_pMenu->GetFilter().GetText(), "sa");
    // "Save file as", row 1, is the one row that contains "sa", and typing moved the highlight to
    // it.
    EXPECT_EQ(m_pMenu->GetHighlight(), 1);
    Release(m_pMenu, oUIKey_Backspace);
    EXPECT_STREQ(m_pMenu->GetFilter().GetText(), "s");
    s_bMenuCtrl = true;
    Release(m_pMenu, oUIKey_Backspace);
    EXPECT_STREQ(m_pMenu->GetFilter().GetText(), "");
    // The filter line takes a row's height.
    m_pMenu->SetFilter("close");
    // The filter line takes y 0 to 10, so Close, the first row shown, starts at 10. A row filtered
    // out has no position and answers -1. Filter line, Close and H make the content 30 high.
    EXPECT_EQ(m_pMenu->GetRowY(2), 10);
    EXPECT_EQ(m_pMenu->GetRowY(0), -1);
    EXPECT_EQ(m_pMenu->m_iContentHeight, 30);
}

TEST_F(oSMenuFixture, KeysMoveOverHeadersAndRunOnRelease)
{
    int iChosen = 0, iClosed = 0;
    m_pMenu->AddItemBySection("S|one");
    oSUIMenuItem* pTwo = m_pMenu->AddItem("two");
    m_pMenu->AddItem("off")->m_bDisabled = true;
    for (uint32_t i = 0; i < m_pMenu->GetRowCount(); ++i)
        oSubscribeCallback(m_pMenu->GetRow(i)->m_voChosenHandlers, &iChosen, &CountChosen);
    oSubscribeCallback(m_pMenu->m_voClosedHandlers, &iClosed, &CountClosed);
    // The menu has to outlive its close, because its visibility, rows and width are read
    // afterwards.
    m_pMenu->m_bDeleteOnClose = false;
    m_pMenu->PopupAt(&m_oDesktop, nullptr);
    // Row 0 is the header: the popup's first highlight leaves none.
    EXPECT_EQ(m_pMenu->GetHighlight(), -1);
    const struct
    {
        uint32_t m_uKey;
        // The rows are a header, one, two and a disabled one. The first Down passes over the
        // header to 1, and the second Up finds nothing to go to above and stays at 1. The last
        // Down reaches the disabled row, which clears the highlight.
        int32_t m_iHighlight;
    } aMoves[] = {{oUIKey_Down, 1}, {oUIKey_Down, 2}, {oUIKey_Up, 1}, {oUIKey_Up, 1}, {oUIKey_Down, 2},
                  {oUIKey_Down, -1}};
    for (const auto& rMove : aMoves)
    {
        Release(m_pMenu, rMove.m_uKey);
        EXPECT_EQ(m_pMenu->GetHighlight(), rMove.m_iHighlight) << rMove.m_uKey;
    }
    // A key going down does nothing.
    oSUIKeyEvent oDown;
    oDown.m_uKey = oUIKey_Down;
    oDown.m_bDown = true;
    m_pMenu->OnKey(oDown);
    // The event is left unmarked, so the key press remains available to others.
    EXPECT_FALSE(oDown.m_bStop);
    // Return on nothing (the disabled row cleared the highlight) runs nothing.
    Release(m_pMenu, oUIKey_Return);
    EXPECT_EQ(iChosen, 0);
    EXPECT_TRUE(m_pMenu->IsVisible());
    // Gives the next call a highlight to lose: a disabled row clears what was highlighted instead
    // of leaving it on row 1.
    m_pMenu->SetHighlight(1);
    m_pMenu->SetHighlight(3);
    EXPECT_EQ(m_pMenu->GetHighlight(), -1);
    m_pMenu->SetHighlight(0);
    EXPECT_EQ(m_pMenu->GetHighlight(), -1);
    m_pMenu->SetHighlight(2);
    EXPECT_EQ(m_pMenu->GetRow(2), pTwo);
    Release(m_pMenu, oUIKey_Return);
    EXPECT_EQ(iChosen, 1);
    EXPECT_EQ(iClosed, 1);
    EXPECT_FALSE(m_pMenu->IsVisible());
    // The chosen row flashed: a highlight window over the row's full width.
    oCUIHighlightWindow* pFlash = dynamic_cast<oCUIHighlightWindow*>(m_oDesktop.GetLastChild());
    ASSERT_NE(pFlash, nullptr);
    EXPECT_EQ(pFlash->m_iWidth, m_pMenu->m_iWidth);
    EXPECT_EQ(pFlash->m_iHeight, 10);
}

TEST_F(oSMenuFixture, ClicksRunRowsAndCloseOnDisabledOnes)
{
    int iChosen = 0, iClosed = 0;
    oSubscribeCallback(m_pMenu->AddItem("run")->m_voChosenHandlers, &iChosen, &CountChosen);
    m_pMenu->AddItem("off")->m_bDisabled = true;
    oSubscribeCallback(m_pMenu->m_voClosedHandlers, &iClosed, &CountClosed);
    m_pMenu->m_bDeleteOnClose = false;
    m_pMenu->PopupAt(&m_oDesktop, nullptr);
    // On the disabled row (y 15): closes, runs nothing.
    Mouse(m_pMenu, 5, 15, true);
    Mouse(m_pMenu, 5, 15, false, true);
    EXPECT_EQ(iChosen, 0);
    EXPECT_EQ(iClosed, 1);
    // The same menu opens again after a close, as m_bDeleteOnClose is off, and the closed count
    // goes on to 2.
    m_pMenu->PopupAt(&m_oDesktop, nullptr);
    Mouse(m_pMenu, 5, 5, true);
    Mouse(m_pMenu, 5, 5, false, true);
    EXPECT_EQ(iChosen, 1);
    EXPECT_EQ(iClosed, 2);
}

TEST_F(oSMenuFixture, HoveringOpensTheSubMenuAfterHalfASecond)
{
    m_pMenu->AddItemByPath("more/inner");
    m_pMenu->AddItem("other");
    m_pMenu->m_bDeleteOnClose = false;
    m_pMenu->PopupAt(&m_oDesktop, nullptr);
    oCUIMenu* pSub = m_pMenu->GetRow(0)->m_pSubMenu;
    ASSERT_NE(pSub, nullptr);
    // Goes to the second row first, so that the move back to the first is a change of highlight at
    // time 100.0 and starts the wait.
    Mouse(m_pMenu, 5, 15);
    Mouse(m_pMenu, 5, 5);
    const struct
    {
        double m_dTime;
        // Exactly half a second is not enough: at 100.5 the sub-menu is still closed, at 100.51 it
        // opens.
        bool m_bOpen;
    } aSteps[] = {{100.2, false}, {100.5, false}, {100.51, true}};
    for (const auto& rStep : aSteps)
    {
        s_dMenuTime = rStep.m_dTime;
        Mouse(m_pMenu, 5, 5);
        EXPECT_EQ(m_pMenu->GetOpenSubMenu() == pSub, rStep.m_bOpen) << rStep.m_dTime;
    }
    EXPECT_TRUE(pSub->IsVisible());
    // The sub-menu is a child of the desktop beside its menu, not of the menu itself.
    EXPECT_EQ(pSub->GetParent(), &m_oDesktop);
    // Highlighting another row closes it.
    Mouse(m_pMenu, 5, 15);
    EXPECT_EQ(m_pMenu->GetOpenSubMenu(), nullptr);
    EXPECT_FALSE(pSub->IsVisible());
}

TEST_F(oSMenuFixture, TheWheelScrollsByWholeLines)
{
    for (int i = 0; i < 100; ++i)
        m_pMenu->AddItem("row");
    m_pMenu->m_bDeleteOnClose = false;
    m_pMenu->PopupAt(&m_oDesktop, nullptr);
    // The insets take 5 at the top and 5 at the bottom of 110.
    m_pMenu->SetSize(100, 110); // a client of 100: overflow 100 - 1000 = -900
    const struct
    {
        int32_t m_iWheel;
        // One wheel step is 120 pixels, 12 rows of 10. The last step up finds the list at its top
        // and leaves it at 0.
        int32_t m_iScrollY;
    } aSteps[] = {{-1, -120}, {-1, -240}, {1, -120}, {1, 0}, {1, 0}};
    for (const auto& rStep : aSteps)
    {
        Mouse(m_pMenu, 5, 5, false, false, rStep.m_iWheel);
        EXPECT_EQ(m_pMenu->m_iScrollY, rStep.m_iScrollY);
    }
    // Ten steps would reach -1200, so the scroll is held at the overflow of -900.
    for (int i = 0; i < 10; ++i)
        Mouse(m_pMenu, 5, 5, false, false, -1);
    EXPECT_EQ(m_pMenu->m_iScrollY, -900);
    // A menu whose rows fit does not move.
    oCUIMenu* pShort = new oCUIMenu;
    pShort->AddItem("a");
    pShort->m_bDeleteOnClose = false;
    pShort->PopupAt(&m_oDesktop, nullptr);
    pShort->SetSize(100, 110);
    Mouse(pShort, 5, 5, false, false, -1);
    EXPECT_EQ(pShort->m_iScrollY, 0);
}

TEST_F(oSMenuFixture, AFontWithoutLineHeightUsesOnePixel)
{
    s_fMenuLineHeight = 0.0f;
    m_pMenu->AddItem("a");
    m_pMenu->AddItem("b");
    m_pMenu->m_bDeleteOnClose = false;
    m_pMenu->PopupAt(&m_oDesktop, nullptr);
    // A line height of 0 would put both rows at the same y. With 1 instead, the content is 2 high.
    EXPECT_EQ(m_pMenu->GetLineHeight(), 1);
    EXPECT_EQ(m_pMenu->m_iContentHeight, 2);
    m_pMenu->SetSize(100, 5);
    Mouse(m_pMenu, 5, 5, false, false, -1);
    Mouse(m_pMenu, 5, 1);
    EXPECT_EQ(m_pMenu->GetHighlight(), 1);
}

TEST_F(oSMenuFixture, EscapeClosesFromTheTopAndQueuesTheDeletion)
{
    m_pMenu->AddItemByPath("more/inner");
    // m_bDeleteOnClose is left as it was made, so this close queues the menu for deletion.
    m_pMenu->PopupAt(&m_oDesktop, nullptr);
    m_pMenu->SetHighlight(0);
    Release(m_pMenu, oUIKey_Right);
    oCUIMenu* pSub = m_pMenu->GetOpenSubMenu();
    ASSERT_NE(pSub, nullptr);
    EXPECT_EQ(m_pFocus, pSub);
    EXPECT_TRUE(m_pMenu->IsVisible());
    // Sent to the sub-menu, which has the focus, yet the menu that opened it closes and is queued.
    Release(pSub, oUIKey_Escape);
    EXPECT_FALSE(m_pMenu->IsVisible());
    EXPECT_TRUE(IsQueued(m_pMenu));
}
} // namespace

#include "Common/Reflection/oERunMode.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oCUISpinner.h"

namespace
{
bool RejectAll(void*, oIMetaClass*)
{
    return false;
}

TEST_F(oSMenuFixture, TheClassChooserGroupsTheDerivedClasses)
{
    int iChosen = 0;
    oCTVector<oSCallback> vHandlers;
    // The list given to the chooser ends up on the class row, whose chosen list is checked to hold
    // one entry.
    vHandlers.Add(oSCallback{&iChosen, &CountChosen});
    oIMetaClass* pSpinner = oCUISpinner::GetStaticMetaClass();
    const struct
    {
        const char* m_pName;
        oERunMode m_eMode;
        bool m_bHidden;
        oFnUIClassFilter m_pfnFilter;
        // oCUISpinner is the one class offered below oCUIEdit. A development run adds the class
        // name in brackets, and a class that is hidden or refused takes its header away with it.
        const char* m_pRows;
    } aCases[] = {
        {"default run", oERunMode::Default, false, nullptr, "#New Default,New oCUISpinner"},
        {"development run", oERunMode::Development, false, nullptr, "#New Default,New oCUISpinner (oCUISpinner)"},
        {"a hidden class", oERunMode::Default, true, nullptr, ""},
        {"a filter refusing", oERunMode::Default, false, &RejectAll, ""},
    };
    // The run mode and the flags of the meta class are shared by the whole process, so both are
    // saved here and put back after the loop.
    const oERunMode eMode = oGetRunMode();
    const uint32_t uFlags = pSpinner->GetFlags();
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSetRunMode(rCase.m_eMode);
        pSpinner->SetFlag(oEMetaItemFlag::Abstract, rCase.m_bHidden);
        m_pMenu->ClearRows();
        oUIFillClassChooser(*m_pMenu, oCUIEdit::GetStaticMetaClass(), rCase.m_pfnFilter, nullptr, "New ", vHandlers);
        EXPECT_EQ(Texts(*m_pMenu), rCase.m_pRows);
        // The two cases that offer the class have two rows, the others none, where GetRow(0) would
        // have nothing to give.
        if (m_pMenu->GetRowCount() == 2)
        {
            EXPECT_TRUE(m_pMenu->GetRow(0)->m_bDisabled);
            EXPECT_EQ(m_pMenu->GetRow(1)->m_iIndent, 10);
            // The row carries its class as user data, which is how a handler can tell which one
            // was chosen.
            EXPECT_EQ(m_pMenu->GetRow(1)->m_pUserData, pSpinner);
            EXPECT_EQ(m_pMenu->GetRow(1)->m_voChosenHandlers.m_aEntries.Count(), 1u);
        }
    }
    pSpinner->SetFlag(oEMetaItemFlag::Abstract, (uFlags & 0x40u) != 0);
    oSetRunMode(eMode);
}
} // namespace

namespace
{
oCUIWindow* s_pFocusOnPop = nullptr;
// Moves the focus off the menu while the menu's own close is still running.
void PopMovesFocus(oCUIWindow* a_pWindow)
{
    // As the manager does: the window hides and the focus goes elsewhere.
    a_pWindow->SetVisible(false, true);
    oCUIWindow::SetFocus(s_pFocusOnPop);
}
// Does what the test needs of a modal push: the window is marked modal, shown and given the focus.
void PushInPlace(oCUIWindow* a_pWindow, oCUIDesktop*, bool)
{
    a_pWindow->m_bModal = true;
    a_pWindow->SetVisible(true, true);
    oCUIWindow::SetFocus(a_pWindow);
}

TEST_F(oSMenuFixture, AFocusMovedByThePopClosesTheMenuOnce)
{
    // Starts from the calls the fixture installed, so the clock and the key state stay while push
    // and pop are replaced.
    oSUIShellCalls oCalls = oGetUIShellCalls();
    oCalls.m_pfnPushModal = &PushInPlace;
    oCalls.m_pfnPopModal = &PopMovesFocus;
    oSetUIShellCalls(&oCalls);
    oCUIWindow* pOther = m_oDesktop.CreateChild<oCUIWindow>();
    s_pFocusOnPop = pOther;
    int iClosed = 0;
    m_pMenu->AddItem("a");
    oSubscribeCallback(m_pMenu->m_voClosedHandlers, &iClosed, &CountClosed);
    m_pMenu->PopupAt(&m_oDesktop, nullptr);
    EXPECT_EQ(m_pFocus, m_pMenu);
    Release(m_pMenu, oUIKey_Escape);
    // Losing the focus in the middle of the close could start a second one, which would make this
    // 2.
    EXPECT_EQ(iClosed, 1);
    EXPECT_EQ(m_pFocus, pOther);
    s_pFocusOnPop = nullptr;
}
} // namespace

// A chosen handler that deletes its menu: the handlers after it are not run
// (their event names the freed menu and row).
TEST_F(oSMenuFixture, AChosenHandlerThatDeletesTheMenuEndsTheRun)
{
    struct oSHandlers
    {
        oSMenuFixture* m_pFixture;
        int m_iLater = 0;
        void Delete(oSUIMenuChosenEvent*)
        {
            oCUIMenu* pMenu = m_pFixture->m_pMenu;
            // Replaced before the old menu is deleted, so the fixture has a live menu to free in
            // its destructor.
            m_pFixture->m_pMenu = new oCUIMenu; // the fixture deletes this one
            delete pMenu;
        }
        // Reads the event's row, so a call made after the deletion would follow a pointer to a
        // freed event target.
        void Later(oSUIMenuChosenEvent* a_pEvent) { m_iLater += a_pEvent->m_pRow != nullptr; }
    } oHandlers{this};
    oSUIMenuItem* pRow = m_pMenu->AddItem("run");
    for (const oSCallback& rHandler :
         {oSCallback::Bind<&oSHandlers::Delete>(&oHandlers), oSCallback::Bind<&oSHandlers::Later>(&oHandlers)})
        oSubscribeCallback(pRow->m_voChosenHandlers, rHandler.m_pObject, rHandler.m_pfnFunction);
    m_pMenu->m_bDeleteOnClose = false;
    m_pMenu->PopupAt(&m_oDesktop, nullptr);
    // Kept apart from m_pMenu, which Delete changes during the second Mouse call.
    oCUIMenu* pMenu = m_pMenu;
    Mouse(pMenu, 5, 5, true);
    Mouse(pMenu, 5, 5, false, true);
    EXPECT_EQ(oHandlers.m_iLater, 0);
}

namespace
{
// A desktop child that runs a hook when told its siblings changed (each
// window added to the desktop tells it), once, when the hook says so.
struct oCSiblingHookWindow : oCUIWindow
{
    std::function<bool()> m_fnHook; // true: done, not called again
    void OnSiblingsChanged() override
    {
        // Cleared after the hook has returned, not from inside it, because assigning would destroy
        // the closure while it runs. A hook that answers false stays armed.
        if (m_fnHook && m_fnHook())
            m_fnHook = nullptr;
    }
};

// What a hook or handler does in the middle of a walk. Each test applies it to the list it walks:
// rows, or the handlers of a row or a menu.
enum class eMenuWalkCase
{
    Nothing,
    RemoveSelf,
    RemoveNext,
    AddSome,
    RebuildInPlace,
    DestroyOwner,
};

struct oSMenuWalkCase
{
    const char* m_pName;
    eMenuWalkCase m_eCase;
    const char* m_pExpected; // each row, "+" when its sub-menu is on the desktop; "gone" for a deleted menu
};

// The row is destroyed and another built in its storage, holding a fresh
// sub-menu: it is another row.
void RebuildRowInPlace(oCUIMenu& a_rMenu, oSUIMenuItem* a_pRow, const char* a_pText)
{
    // Kept until the new sub-menu exists, so the two cannot have the same address.
    oCUIMenu* pOld = a_pRow->m_pSubMenu;
    a_pRow->~oSUIMenuItem();
    // Same address, new object. Code that knows a row by its pointer alone would take this for the
    // old row.
    new (a_pRow) oSUIMenuItem;
    a_pRow->m_sText.AssignCStr(a_pText);
    a_rMenu.CreateSubMenu(a_pRow);
    delete pOld;
}

std::string RowsOnDesktop(const oCUIMenu& a_rMenu, const oCUIDesktop& a_rDesktop)
{
    std::string s;
    for (uint32_t i = 0; i < a_rMenu.GetRowCount(); ++i)
    {
        const oSUIMenuItem& rRow = *a_rMenu.GetRow(i);
        s += (s.empty() ? "" : ",") + std::string(rRow.m_sText.GetText());
        if (rRow.m_pSubMenu && rRow.m_pSubMenu->GetParent() == &a_rDesktop)
            s += "+";
    }
    return s;
}
} // namespace

// A menu joining the desktop brings its sub-menus: a handler run while row
// a's sub-menu is added (a sibling told of it) changes the rows or deletes
// the menu. A row gone is passed over, rows added (or one rebuilt in a gone
// one's storage) wait, and the walk ends with the menu.
TEST_F(oSMenuFixture, SubMenusJoinTheDesktopWhileHandlersChangeTheRows)
{
    const oSMenuWalkCase aCases[] = {
        {"nothing", eMenuWalkCase::Nothing, "a+,b+,c+"},
        {"remove self", eMenuWalkCase::RemoveSelf, "b+,c+"},
        {"remove next", eMenuWalkCase::RemoveNext, "a+,c+"},
        {"add some", eMenuWalkCase::AddSome, "a+,b+,c+,n,n,n,n,n,n,n,n,n,n,n,n,n,n,n,n"},
        {"rebuild in place", eMenuWalkCase::RebuildInPlace, "a+,b2,c+"},
        {"destroy the owner", eMenuWalkCase::DestroyOwner, "gone"},
    };
    for (const oSMenuWalkCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCUIMenu* pMenu = new oCUIMenu;
        pMenu->m_bDeleteOnClose = false;
        // Three rows let the hook act while the walk is at a, with b and c still to come.
        oSUIMenuItem* apRows[3] = {pMenu->AddItem("a"), pMenu->AddItem("b"), pMenu->AddItem("c")};
        for (oSUIMenuItem* pRow : apRows)
            pMenu->CreateSubMenu(pRow)->m_bDeleteOnClose = false;
        // Kept because the hook needs it after row a, which holds the pointer, may have been
        // removed.
        oCUIMenu* pSubA = apRows[0]->m_pSubMenu;
        // Tells whether the menu still exists without touching it, which is needed when the hook
        // may have deleted it.
        oCLifeGuard oMenuAlive(pMenu->GetLifeAnchor());
        // On the desktop before the menu is added, so that it hears of the menu and of each
        // sub-menu that follows.
        oCSiblingHookWindow* pHook = m_oDesktop.CreateChild<oCSiblingHookWindow>();
        pHook->m_fnHook = [&]() {
            // The menu itself joins first and also causes a call. Answering false keeps the hook
            // armed until sub-menu a is on the desktop.
            if (pSubA->GetParent() != &m_oDesktop)
                return false;
            switch (rCase.m_eCase)
            {
                case eMenuWalkCase::Nothing:
                    break;
                case eMenuWalkCase::RemoveSelf:
                    pMenu->RemoveRow(apRows[0]);
                    break;
                case eMenuWalkCase::RemoveNext:
                    pMenu->RemoveRow(apRows[1]);
                    break;
                case eMenuWalkCase::AddSome:
                    // Enough rows for the vector to move its storage.
                    for (int i = 0; i < 16; ++i)
                        pMenu->CreateSubMenu(pMenu->AddItem("n"))->m_bDeleteOnClose = false;
                    break;
                case eMenuWalkCase::RebuildInPlace:
                    RebuildRowInPlace(*pMenu, apRows[1], "b2");
                    // GetRow(1) is the rebuilt row, and its sub-menu is new, so the flag has to be
                    // cleared again.
                    pMenu->GetRow(1)->m_pSubMenu->m_bDeleteOnClose = false;
                    break;
                case eMenuWalkCase::DestroyOwner:
                    pMenu->CloseAndDelete();
                    break;
            }
            return true;
        };
        m_oDesktop.AddChild(pMenu);
        if (oMenuAlive.IsAlive())
        {
            EXPECT_EQ(RowsOnDesktop(*pMenu, m_oDesktop), rCase.m_pExpected);
            pMenu->CloseAndDelete();
        }
        else
            EXPECT_STREQ("gone", rCase.m_pExpected);
        pHook->CloseAndDelete();
        // Sub-menus that joined may still be on the desktop. Removing them gives the next case an
        // empty one.
        m_oDesktop.DeleteAllChildren();
    }
}

// Clearing the rows closes and deletes each sub-menu, last row first; the
// sub-menu's deletion tells its closed callbacks, which change the rows of
// the menu cleared or delete it: every row still there goes, the clear ends
// with the menu.
TEST_F(oSMenuFixture, ClearingTheRowsWhileASubMenuCallbackChangesThem)
{
    // Rows added or rebuilt during the clear go as well, so every case in which the menu survives
    // ends without rows.
    const oSMenuWalkCase aCases[] = {
        {"nothing", eMenuWalkCase::Nothing, ""},
        {"remove self", eMenuWalkCase::RemoveSelf, ""},
        {"remove next", eMenuWalkCase::RemoveNext, ""},
        {"add some", eMenuWalkCase::AddSome, ""},
        {"rebuild in place", eMenuWalkCase::RebuildInPlace, ""},
        {"destroy the owner", eMenuWalkCase::DestroyOwner, "gone"},
    };
    struct oSHook
    {
        std::function<void()> m_fn;
        static intptr_t Run(void* a_pHook, void*)
        {
            oSHook& rHook = *static_cast<oSHook*>(a_pHook);
            if (rHook.m_fn)
            {
                // Taken out before the call, so a nested call finds nothing to run and the closure
                // outlives its own run. A moved-from function has no specified content, hence the
                // explicit null on the next line.
                const std::function<void()> fn = std::move(rHook.m_fn);
                rHook.m_fn = nullptr;
                fn();
            }
            return 0;
        }
    };
    for (const oSMenuWalkCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCUIMenu* pMenu = new oCUIMenu;
        oSUIMenuItem* apRows[3] = {pMenu->AddItem("a"), pMenu->AddItem("b"), pMenu->AddItem("c")};
        for (oSUIMenuItem* pRow : apRows)
            pMenu->CreateSubMenu(pRow);
        oSHook oHook;
        // The last row's sub-menu goes first.
        (void)oSubscribeCallback(apRows[2]->m_pSubMenu->m_voClosedCallbacks, &oHook, &oSHook::Run);
        oCLifeGuard oMenuAlive(pMenu->GetLifeAnchor());
        oHook.m_fn = [&]() {
            switch (rCase.m_eCase)
            {
                case eMenuWalkCase::Nothing:
                    break;
                case eMenuWalkCase::RemoveSelf:
                    pMenu->RemoveRow(apRows[2]); // taken out already: not a row
                    break;
                case eMenuWalkCase::RemoveNext:
                    pMenu->RemoveRow(apRows[1]);
                    break;
                case eMenuWalkCase::AddSome:
                    for (int i = 0; i < 16; ++i)
                        pMenu->CreateSubMenu(pMenu->AddItem("n"));
                    break;
                case eMenuWalkCase::RebuildInPlace:
                    RebuildRowInPlace(*pMenu, apRows[1], "b2");
                    break;
                case eMenuWalkCase::DestroyOwner:
                    // The menu is destroyed inside its own ClearRows, which has to stop there; the
                    // guard then keeps the test off it too.
                    delete pMenu;
                    break;
            }
        };
        pMenu->ClearRows();
        if (oMenuAlive.IsAlive())
        {
            EXPECT_EQ(RowsOnDesktop(*pMenu, m_oDesktop), rCase.m_pExpected);
            delete pMenu;
        }
        else
            EXPECT_STREQ("gone", rCase.m_pExpected);
    }
}

// A menu deleted before any close tells its closed callbacks in place: a
// callback that destroys a later one's user (which removes its entry) keeps
// that one from being called, one added is called too; a sub-menu deleted
// with the menu tells its own callbacks, which may change the rows left.
TEST_F(oSMenuFixture, ADeletedMenuTellsItsClosedCallbacksWhileTheyChange)
{
    struct oSUser
    {
        oCUIMenu* m_pMenu = nullptr;
        std::string* m_pLog = nullptr;
        std::string m_sName;
        // Takes its entry off the menu's list, which is how deleting a user in the middle of the
        // walk keeps it from being told. With m_pMenu null it leaves the menu alone.
        ~oSUser()
        {
            if (m_pMenu)
                m_pMenu->UnsubscribeClosedCallback(this, &oSUser::Told);
        }
        static intptr_t Told(void* a_pUser, void*)
        {
            oSUser& rUser = *static_cast<oSUser*>(a_pUser);
            *rUser.m_pLog += rUser.m_sName;
            return 0;
        }
    };
    struct oSHook
    {
        std::function<void()> m_fn;
        static intptr_t Run(void* a_pHook, void*)
        {
            oSHook& rHook = *static_cast<oSHook*>(a_pHook);
            if (rHook.m_fn)
            {
                const std::function<void()> fn = std::move(rHook.m_fn);
                rHook.m_fn = nullptr;
                fn();
            }
            return 0;
        }
    };
    struct oSCase
    {
        const char* m_pName;
        int m_iCase;
        const char* m_pExpected;
    };
    // The hook is first on the list and logs nothing. Removing itself still leaves "ab", while
    // removing or deleting a leaves "b". One added during the walk is told in the same walk,
    // giving "abz"; the handler lists tested further down make it wait.
    const oSCase aCases[] = {
        {"nothing", 0, "ab"},
        {"remove self", 1, "ab"},
        {"remove next", 2, "b"},
        {"add one", 3, "abz"},
        {"destroy a later user", 4, "b"},
        {"a sub-menu's callback adds and removes rows", 5, "ab"},
    };
    // The menu ends deleted, closed with a manager (which deletes it later)
    // or closed without one (which deletes it after its callbacks).
    enum class oEEnd
    {
        Delete,
        CloseQueued,
        CloseAtOnce,
    };
    // Each act is tried with each way of ending, and the log has to be the same for all three.
    for (const oEEnd eEnd : {oEEnd::Delete, oEEnd::CloseQueued, oEEnd::CloseAtOnce})
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(eEnd == oEEnd::Delete ? "delete" : eEnd == oEEnd::CloseQueued ? "close queued" : "close at once");
        SCOPED_TRACE(rCase.m_pName);
        std::string sLog;
        oCUIMenu* pMenu = new oCUIMenu;
        oSUIMenuItem* apRows[3] = {pMenu->AddItem("x"), pMenu->AddItem("y"), pMenu->AddItem("z")};
        for (oSUIMenuItem* pRow : apRows)
            pMenu->CreateSubMenu(pRow);
        oSHook oHook;
        (void)oSubscribeCallback(pMenu->m_voClosedCallbacks, &oHook, &oSHook::Run);
        oSUser* pA = new oSUser{pMenu, &sLog, "a"};
        (void)oSubscribeCallback(pMenu->m_voClosedCallbacks, pA, &oSUser::Told);
        oSUser* pB = new oSUser{pMenu, &sLog, "b"};
        (void)oSubscribeCallback(pMenu->m_voClosedCallbacks, pB, &oSUser::Told);
        // Not subscribed at first; case 3 adds it from the hook.
        oSUser oZ{pMenu, &sLog, "z"};
        oSHook oSubHook;
        (void)oSubscribeCallback(apRows[0]->m_pSubMenu->m_voClosedCallbacks, &oSubHook, &oSHook::Run);
        oHook.m_fn = [&]() {
            switch (rCase.m_iCase)
            {
                case 1:
                    pMenu->UnsubscribeClosedCallback(&oHook, &oSHook::Run);
                    break;
                case 2:
                    pMenu->UnsubscribeClosedCallback(pA, &oSUser::Told);
                    break;
                case 4:
                    delete pA;
                    pA = nullptr;
                    break;
                case 3:
                    (void)oSubscribeCallback(pMenu->m_voClosedCallbacks, &oZ, &oSUser::Told);
                    break;
                default:
                    break;
            }
        };
        if (rCase.m_iCase == 5)
            oSubHook.m_fn = [&]() {
                // The sub-menu's callback runs while its owner is being destroyed, so these rows
                // are added to a menu on its way out.
                for (int i = 0; i < 16; ++i)
                    pMenu->CreateSubMenu(pMenu->AddItem("n"));
                // The pointer from the start is still good after 16 additions: growing the list
                // does not move the rows themselves.
                pMenu->RemoveRow(apRows[2]);
            };
        if (eEnd == oEEnd::Delete)
            delete pMenu;
        else if (eEnd == oEEnd::CloseQueued)
        {
            // The callbacks are told during this close. The delete below must not tell them again,
            // or the log would read "abab".
            pMenu->Close(true);
            ASSERT_EQ(m_vpQueue.size(), 1u);
            // The test frees the menu itself, so the entry has to go or the fixture would free it
            // a second time.
            m_vpQueue.clear();
            delete pMenu;
        }
        else
        {
            // Without a delete call the close frees the menu at once, so pMenu is not used after
            // it. The calls are installed again for the next case.
            oSetUIWindowManagerCalls(nullptr);
            pMenu->Close(true);
            oSUIWindowManagerCalls oManager;
            oManager.m_pfnQueueDelete = &MenuQueueDelete;
            oSetUIWindowManagerCalls(&oManager);
        }
        EXPECT_EQ(sLog, rCase.m_pExpected);
        // The menu is gone: the users left must not reach it.
        oZ.m_pMenu = nullptr;
        for (oSUser* pUser : {pA, pB})
            if (pUser)
            {
                pUser->m_pMenu = nullptr;
                delete pUser;
            }
        oZ.m_sName.clear();
    }
}

namespace
{
// One handler of a row's chosen list or of a menu's closed list: it notes its
// letter and what its event names, then runs its act once.
struct oSListHandler
{
    std::string* m_pLog = nullptr;
    char m_c = 0;
    bool m_bChosen = false;
    std::function<void()> m_fnAct;
    static intptr_t Call(void* a_pHandler, void* a_pEvent)
    {
        oSListHandler& rHandler = *static_cast<oSListHandler*>(a_pHandler);
        // Reading the text through the event needs a live row. For a closed list the check is that
        // the window was hidden before its handlers are told.
        if (rHandler.m_bChosen)
            EXPECT_NE(static_cast<oSUIMenuChosenEvent*>(a_pEvent)->m_pRow->m_sText.GetText(), nullptr);
        else
            EXPECT_TRUE(static_cast<oSUIPopupCloseEvent*>(a_pEvent)->m_pWindow->IsVisible() == false);
        *rHandler.m_pLog += rHandler.m_c;
        if (rHandler.m_fnAct)
        {
            // Moved to a local and cleared first, so the act runs once and a second run only logs
            // the letter.
            std::function<void()> fnAct = std::move(rHandler.m_fnAct);
            rHandler.m_fnAct = nullptr;
            fnAct();
        }
        return 0;
    }
};

struct oSListWalkCase
{
    const char* m_pName;
    eMenuWalkCase m_eCase;
    const char* m_pFirst;  // the letters called by the first run or close
    const char* m_pSecond; // by a second one, on what stands
};
} // namespace

// A row's chosen handlers (owned by the row) and a menu's closed handlers
// (owned by the menu) are called in place, those there when the run or the
// close starts: B changes the list or destroys its owner. One removed before
// its call is not called, one added waits for the next time, and a list gone
// (its owner destroyed, or another built in its storage) calls no more.
TEST_F(oSMenuFixture, ChosenAndClosedHandlersMeetTheListAsItStandsWhileAHandlerChangesIt)
{
    // B acts in the first run. Removing itself, it leaves C to be called and is absent the second
    // time, "AC". Removing C gives "AB" twice, and an added D shows up in the second run only. A
    // rebuilt owner starts with an empty list, so its second run logs nothing.
    const oSListWalkCase aCases[] = {
        {"nothing", eMenuWalkCase::Nothing, "ABC", "ABC"},
        {"remove self", eMenuWalkCase::RemoveSelf, "ABC", "AC"},
        {"remove next", eMenuWalkCase::RemoveNext, "AB", "AB"},
        {"add one", eMenuWalkCase::AddSome, "ABC", "ABCD"},
        {"rebuild the owner in place", eMenuWalkCase::RebuildInPlace, "AB", ""},
        {"destroy the owner", eMenuWalkCase::DestroyOwner, "AB", ""},
    };
    for (const bool bChosen : {true, false})
        for (const oSListWalkCase& rCase : aCases)
        {
            SCOPED_TRACE(std::string(bChosen ? "chosen: " : "closed: ") + rCase.m_pName);
            std::string sLog;
            oSListHandler aHandlers[4];
            for (int i = 0; i < 4; ++i)
                aHandlers[i] = oSListHandler{&sLog, char('A' + i), bChosen, nullptr};
            oCUIMenu* pMenu = new oCUIMenu;
            pMenu->m_bDeleteOnClose = false;
            oSUIMenuItem* pRow = pMenu->AddItem("b");
            // Points into the row or the menu. It is used before the owner is destroyed, not
            // after.
            oSCallbackVector* pList = bChosen ? &pRow->m_voChosenHandlers : &pMenu->m_voClosedHandlers;
            for (int i = 0; i < 3; ++i)
                oSubscribeCallback(*pList, &aHandlers[i], &oSListHandler::Call);
            bool bMenuGone = false;
            aHandlers[1].m_fnAct = [&]() {
                switch (rCase.m_eCase)
                {
                    case eMenuWalkCase::Nothing:
                        break;
                    case eMenuWalkCase::RemoveSelf:
                        oUnsubscribeCallback(*pList, &aHandlers[1], &oSListHandler::Call);
                        break;
                    case eMenuWalkCase::RemoveNext:
                        oUnsubscribeCallback(*pList, &aHandlers[2], &oSListHandler::Call);
                        break;
                    case eMenuWalkCase::AddSome:
                        oSubscribeCallback(*pList, &aHandlers[3], &oSListHandler::Call);
                        break;
                    case eMenuWalkCase::RebuildInPlace:
                        if (bChosen)
                        {
                            pRow->~oSUIMenuItem();
                            new (pRow) oSUIMenuItem;
                            pRow->m_sText.AssignCStr("b2");
                        }
                        else
                        {
                            // Ends the menu inside its own Close and builds another at the same
                            // address, with no handlers. pMenu stays usable and the final delete
                            // still matches the original allocation.
                            pMenu->~oCUIMenu();
                            new (pMenu) oCUIMenu;
                            pMenu->m_bDeleteOnClose = false;
                        }
                        break;
                    case eMenuWalkCase::DestroyOwner:
                        // Removing the row destroys the chosen list it owns while that list is
                        // being walked. The menu stays, and the second run clicks on a menu
                        // without rows.
                        if (bChosen)
                            pMenu->RemoveRow(pRow);
                        else
                        {
                            delete pMenu;
                            // pMenu itself is left pointing at freed memory, so this flag is what
                            // keeps the second run and the cleanup away from it.
                            bMenuGone = true;
                        }
                        break;
                }
            };
            // The closed case calls Close on a menu that was not popped up. The second close tells
            // the handlers again, as the "ABC" in both columns shows.
            auto RunOrClose = [&]() {
                if (!bChosen)
                {
                    pMenu->Close(true);
                    return;
                }
                pMenu->PopupAt(&m_oDesktop, nullptr);
                Mouse(pMenu, 5, 5, true);
                Mouse(pMenu, 5, 5, false, true);
            };
            RunOrClose();
            EXPECT_EQ(sLog, rCase.m_pFirst);
            sLog.clear();
            if (!bMenuGone)
            {
                RunOrClose();
                EXPECT_EQ(sLog, rCase.m_pSecond);
                // A run of a chosen row has put the menu on the desktop, so it is taken off before
                // it is deleted.
                if (pMenu->GetParent())
                    pMenu->GetParent()->RemoveChild(pMenu);
                delete pMenu;
            }
        }
}

// The chosen row is told by its life: a chosen handler that removes the row,
// clears the rows or destroys the row and builds another in its storage
// leaves no chosen row (the one there is another row, chosen only when it
// runs); one that adds a row or does nothing leaves the row chosen.
TEST_F(oSMenuFixture, TheChosenRowIsToldByItsLifeWhileItsHandlerChangesTheRows)
{
    enum class eAct
    {
        Nothing,
        RemoveTheRow,
        AddARow,
        RebuildTheRowInPlace,
        ClearTheRows,
        DeleteTheMenu,
    };
    struct oSCase
    {
        const char* m_pName;
        eAct m_eAct;
        bool m_bStillChosen;
    };
    const oSCase aCases[] = {
        {"nothing", eAct::Nothing, true},
        {"remove the row", eAct::RemoveTheRow, false},
        {"add a row", eAct::AddARow, true},
        {"rebuild the row in place", eAct::RebuildTheRowInPlace, false},
        {"clear the rows", eAct::ClearTheRows, false},
        {"delete the menu", eAct::DeleteTheMenu, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::string sLog;
        // The act is filled in further down, because it needs the menu and the row.
        oSListHandler oHandler{&sLog, 'A', true, nullptr};
        oCUIMenu* pMenu = new oCUIMenu;
        pMenu->m_bDeleteOnClose = false;
        (void)pMenu->AddItem("a");
        oSUIMenuItem* pRow = pMenu->AddItem("b");
        oSubscribeCallback(pRow->m_voChosenHandlers, &oHandler, &oSListHandler::Call);
        oHandler.m_fnAct = [&]()
        {
            switch (rCase.m_eAct)
            {
            case eAct::Nothing:
                break;
            case eAct::RemoveTheRow:
                pMenu->RemoveRow(pRow);
                break;
            case eAct::AddARow:
                (void)pMenu->AddItem("c");
                break;
            case eAct::RebuildTheRowInPlace:
                pRow->~oSUIMenuItem();
                new (pRow) oSUIMenuItem;
                pRow->m_sText.AssignCStr("b2");
                // The old row's list went with it, so the handler is subscribed anew. Its act is
                // already spent, so the later run of this row just logs a second A.
                oSubscribeCallback(pRow->m_voChosenHandlers, &oHandler, &oSListHandler::Call);
                break;
            case eAct::ClearTheRows:
                pMenu->ClearRows();
                break;
            case eAct::DeleteTheMenu:
                delete pMenu;
                // Tells the code after Run that the menu is gone, since pMenu is captured by
                // reference.
                pMenu = nullptr;
                break;
            }
        };
        EXPECT_EQ(pMenu->GetChosen(), nullptr);
        // Row 1 is "b", the one with the handler; Run takes the highlighted row.
        pMenu->SetHighlight(1);
        // False means a handler deleted the menu, and the caller must not touch it any more.
        EXPECT_EQ(pMenu->Run(), rCase.m_eAct != eAct::DeleteTheMenu);
        EXPECT_EQ(sLog, "A");
        if (!pMenu)
            continue;
        // The rebuilt row has the address of the chosen one, yet null is expected: the chosen row
        // is known by its life, not by its address.
        EXPECT_EQ(pMenu->GetChosen(), rCase.m_bStillChosen ? pRow : nullptr);
        // The row built in the storage is chosen when it runs itself.
        if (rCase.m_eAct == eAct::RebuildTheRowInPlace)
        {
            // Highlighted again, as the row here is a new one. Running it makes it the chosen row
            // at the same address as before.
            pMenu->SetHighlight(1);
            EXPECT_TRUE(pMenu->Run());
            EXPECT_EQ(pMenu->GetChosen(), pRow);
            EXPECT_EQ(sLog, "AA");
        }
        delete pMenu;
    }
}
