/*
 * Drives a drop-down box on a small desktop by keys, mouse presses and direct calls, and checks
 * the selected index, the commands raised, the drawn text and the list menu. A fixture first
 * installs replacement text measuring, window deletion and focus state, then builds the box with
 * three items. Windows handed over for deletion are only collected, and the fixture frees them
 * when the test ends. Texts measure a fixed 5 pixels per character, so the expected widths can be
 * worked out by hand.
 */
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIDropDown.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oCUIMenu.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The deletion callback is a plain function without a context argument, so it reaches the running
// fixture's queue through this pointer. It is set only between the fixture's constructor and
// destructor, and the callback dereferences it unchecked.
std::vector<oCUIWindow*>* s_pDropQueue = nullptr;
void DropQueueDelete(oCUIWindow* a_pWindow)
{
    // Nothing is freed here: the window stays allocated until the fixture's destructor walks the
    // queue. That walk deletes every entry, so a window must be queued at most once.
    s_pDropQueue->push_back(a_pWindow);
}
float DropAdvance(const void*, uint32_t)
{
    return 5.0f;
}
float DropLine(const void*)
{
    return 10.0f;
}
// Must agree with DropAdvance and DropLine: a text of n characters is 5n wide and 10 high, so
// "short" is 25 x 10. The width limit and the filter are ignored, and the text must not be null.
bool DropMeasure(const void*, const char* a_pText, float, const oIUICharFilter*, float& a_rfWidth, float& a_rfHeight)
{
    a_rfWidth = 5.0f * float(std::string(a_pText).size());
    a_rfHeight = 10.0f;
    return true;
}
// The context pointer is the fixture's m_iCommands, bound in its constructor, so the count covers
// the whole test.
intptr_t CountDropCommand(void* a_pCount, void*)
{
    ++*static_cast<int*>(a_pCount);
    return 0;
}

// Keeps the texts drawn.
class oCDropDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override { ++m_iTextures; }
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char* a_pText, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
        m_vsTexts.push_back(a_pText);
    }
    std::vector<std::string> m_vsTexts;
    int m_iTextures = 0;
};

struct oSDropFixture : ::testing::Test
{
    // The replacement calls go in before the box is created, so the box never works without them.
    oSDropFixture()
    {
        s_pDropQueue = &m_vpQueue;
        oSUILabelTextCalls oText;
        oText.m_pfnMeasure = &DropMeasure;
        oText.m_pfnGetLineHeight = &DropLine;
        oText.m_pfnGetGlyphAdvance = &DropAdvance;
        oSetUILabelTextCalls(&oText);
        oSUIWindowManagerCalls oManager;
        oManager.m_pfnQueueDelete = &DropQueueDelete;
        oSetUIWindowManagerCalls(&oManager);
        oSUIWindowInputState oState;
        oState.m_ppFocus = &m_pFocus;
        oSetUIWindowInputState(&oState);
        m_oDesktop.SetSize(800, 600);
        m_pBox = m_oDesktop.CreateChild<oCUIDropDown>();
        m_pBox->SetSize(100, 14);
        m_pBox->m_oCommandDelegate.Set(&m_iCommands, &CountDropCommand);
        // Each item's value is its text length: pear 4, apple 5, fig 3. The values differ, which
        // lets the tests look items up by value without ambiguity.
        for (const char* pText : {"pear", "apple", "fig"})
            m_pBox->AddItem(pText, int32_t(std::string(pText).size()), nullptr, 0, nullptr);
    }
    // The order matters: the box is closed while the deletion callback is still installed, so what
    // it queues is freed by the loop below. Only then are the calls removed and the queue pointer
    // cleared. The desktop, being a member, is destroyed after this body.
    ~oSDropFixture() override
    {
        m_pFocus = nullptr;
        oSetUIWindowInputState(nullptr);
        m_pBox->CloseAndDelete();
        for (oCUIWindow* pWindow : m_vpQueue)
            delete pWindow;
        oSetUIWindowManagerCalls(nullptr);
        oSetUILabelTextCalls(nullptr);
        s_pDropQueue = nullptr;
    }
    // Hands the key straight to the box, so the box needs no focus for it.
    void Key(uint32_t a_uKey)
    {
        oSUIKeyEvent oEvent;
        oEvent.m_uKey = a_uKey;
        oEvent.m_bDown = true;
        m_pBox->OnKey(oEvent);
    }
    void Press()
    {
        oSUIMouseState oMouse;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = true;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = true;
        m_pBox->DispatchMouse(5, 5, oMouse);
    }

    std::vector<oCUIWindow*> m_vpQueue;
    oCUIWindow* m_pFocus = nullptr;
    oCUIDesktop m_oDesktop;
    oCUIDropDown* m_pBox = nullptr;
    int m_iCommands = 0;
};

// The cases share one box and run in order: each starts from the selection the previous one left,
// and the command count is a running total. For example, "down" moves from 0 to 1 and raises
// command 2, while selecting "apple" by text moves from 2 to 1 and leaves the count at 3.
// Inserting or reordering a case changes the expectations after it.
TEST_F(oSDropFixture, KeysAndSelectionsStayInsideTheItems)
{
    EXPECT_EQ(m_pBox->GetSelectedIndex(), oCUIDropDown::kiNoSelection);
    const struct
    {
        const char* m_pName;
        int m_iOp; // 0 Up, 1 Down, 2 Select, 3 SelectIndex, 4 by text, 5 by value
        int32_t m_iArgument;
        const char* m_pText;
        int32_t m_iSelected;
        int m_iCommands;
    } aCases[] = {
        {"down without selection", 1, 0, nullptr, -16, 0},
        {"up without selection", 0, 0, nullptr, -16, 0},
        {"select past the end", 2, 3, nullptr, -16, 0},
        {"select -1", 2, -1, nullptr, -16, 0},
        {"index past the end", 3, 7, nullptr, -16, 0},
        {"text no item has", 4, 0, "plum", -16, 0},
        {"value no item carries", 5, 99, nullptr, -16, 0},
        {"select the first", 2, 0, nullptr, 0, 1},
        {"up on the first", 0, 0, nullptr, 0, 1},
        {"down", 1, 0, nullptr, 1, 2},
        {"down onto the last", 1, 0, nullptr, 2, 3},
        {"down on the last", 1, 0, nullptr, 2, 3},
        {"by text, no command", 4, 0, "apple", 1, 3},
        {"by value, no command", 5, 4, nullptr, 0, 3},
        {"text no item has keeps it", 4, 0, "plum", 0, 3},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        switch (rCase.m_iOp)
        {
        case 0: Key(oUIKey_Up); break;
        case 1: Key(oUIKey_Down); break;
        case 2: m_pBox->Select(rCase.m_iArgument); break;
        case 3: m_pBox->SelectIndex(rCase.m_iArgument); break;
        case 4: m_pBox->SelectByText(rCase.m_pText); break;
        default: m_pBox->SelectByValue(rCase.m_iArgument); break;
        }
        EXPECT_EQ(m_pBox->GetSelectedIndex(), rCase.m_iSelected);
        EXPECT_EQ(m_iCommands, rCase.m_iCommands);
    }
    EXPECT_STREQ(m_pBox->GetText().GetText(), "pear");
    EXPECT_STREQ(m_pBox->GetTooltip().GetText(), "pear");
}

TEST_F(oSDropFixture, ADisabledNeighbourStopsTheKeys)
{
    // AddItem returns the new item's index, here 3, directly after "fig" at 2. Without this item,
    // Down would stop merely because 2 was the last index.
    m_pBox->GetItem(uint32_t(m_pBox->AddItem("kiwi", 4, nullptr, 0, "green"))).m_bEnabled = false;
    m_pBox->SelectIndex(2);
    Key(oUIKey_Down);
    EXPECT_EQ(m_pBox->GetSelectedIndex(), 2);
    EXPECT_EQ(m_iCommands, 0);
}

TEST_F(oSDropFixture, SortingKeepsTheSelectedValue)
{
    m_pBox->SelectIndex(0); // "pear", value 4
    // The order is by text, not by value, which would give fig, pear, apple. The selected item
    // moves from 0 to 2, and the index follows it without raising a command.
    m_pBox->SortItems();
    std::string sOrder;
    for (uint32_t i = 0; i < m_pBox->GetItemCount(); ++i)
        sOrder += std::string(i ? "," : "") + m_pBox->GetItem(i).m_sText.GetText();
    EXPECT_EQ(sOrder, "apple,fig,pear");
    EXPECT_EQ(m_pBox->GetSelectedIndex(), 2);
    EXPECT_EQ(m_iCommands, 0);
}

TEST_F(oSDropFixture, LongTextsShowTheirEnd)
{
    const struct
    {
        const char* m_pText;
        bool m_bOpen;
        const char* m_pShown;
    } aCases[] = {
        // Client 98 x 12: text from 2, arrow of 12 -> 84 pixels, 16 characters.
        {"short", false, "short"},
        {"abcdefghijklmnopqrstuvwxyz", false, "...nopqrstuvwxyz"},
    };
    for (const auto& rCase : aCases)
    {
        m_pBox->SetText(rCase.m_pText);
        oCDropDrawer oDrawer;
        m_pBox->Draw(oDrawer);
        ASSERT_EQ(oDrawer.m_vsTexts.size(), 1u);
        // The alphabet needs 130 pixels and only 84 are there. Three dots and the last 13 letters
        // make 16 characters, or 80 pixels; one more letter would need 85.
        EXPECT_EQ(oDrawer.m_vsTexts[0], rCase.m_pShown);
    }
}

TEST_F(oSDropFixture, ThePressOpensTheListAndAChosenRowSelects)
{
    m_pBox->GetItem(uint32_t(m_pBox->AddItem("kiwi", 4, nullptr, 0, nullptr))).m_bEnabled = false;
    Press();
    ASSERT_TRUE(m_pBox->IsOpen());
    oCUIMenu* pMenu = m_pBox->GetMenu();
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->GetRowCount(), 4u);
    EXPECT_TRUE(pMenu->GetRow(3)->m_bDisabled);
    // The menu starts at the box's height of 14, so the list hangs directly below it.
    EXPECT_EQ(pMenu->m_iY, 14);
    // A second press while open does nothing.
    Press();
    EXPECT_EQ(m_pBox->GetMenu(), pMenu);
    // A disabled row changes nothing.
    pMenu->SetHighlight(3);
    // Run reports true even for the disabled row, so the unchanged selection is what shows that
    // nothing was chosen.
    ASSERT_TRUE(pMenu->Run());
    EXPECT_EQ(m_pBox->GetSelectedIndex(), -16);
    pMenu->SetHighlight(1);
    oSUIKeyEvent oReturn;
    oReturn.m_uKey = oUIKey_Return;
    pMenu->OnKey(oReturn);
    // Return takes the highlighted row 1, "apple", raises one command, closes the list and gives
    // the focus back to the box.
    EXPECT_EQ(m_pBox->GetSelectedIndex(), 1);
    EXPECT_EQ(m_iCommands, 1);
    EXPECT_FALSE(m_pBox->IsOpen());
    EXPECT_EQ(m_pBox->GetMenu(), nullptr);
    EXPECT_EQ(m_pFocus, m_pBox);
}

TEST_F(oSDropFixture, ADisabledBoxOrParentDoesNotOpen)
{
    m_pBox->SetEnabled(false);
    Press();
    EXPECT_FALSE(m_pBox->IsOpen());
    m_pBox->SetEnabled(true);
    oCUIWindow* pParent = m_oDesktop.CreateChild<oCUIWindow>();
    oCUIDropDown* pInner = pParent->CreateChild<oCUIDropDown>();
    // The inner box has an item and stays enabled itself, so the disabled parent is what keeps it
    // closed.
    pInner->AddItem("x", 1, nullptr, 0, nullptr);
    pParent->SetEnabled(false);
    oSUIMouseState oMouse;
    oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = true;
    pInner->DispatchMouse(2, 2, oMouse);
    EXPECT_FALSE(pInner->IsOpen());
}

TEST_F(oSDropFixture, TheEmbeddedEditCopiesItsTextIntoTheBox)
{
    m_pBox->SetEditable(true);
    ASSERT_NE(m_pBox->GetEdit(), nullptr);
    m_pBox->SelectIndex(2);
    EXPECT_STREQ(m_pBox->GetEdit()->GetText().GetText(), "fig");
    m_pBox->GetEdit()->SetText("typed");
    // The edit's text is set directly, and this notification stands in for the user's typing
    // before the box's own text is checked.
    m_pBox->GetEdit()->NotifyEdited(false);
    EXPECT_STREQ(m_pBox->GetText().GetText(), "typed");
    m_pBox->SetEditable(false);
    EXPECT_EQ(m_pBox->GetEdit(), nullptr);
}
} // namespace
