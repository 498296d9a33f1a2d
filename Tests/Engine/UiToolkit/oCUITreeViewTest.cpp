#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIMenu.h"
#include "Engine/UiToolkit/oCUIScrollPanel.h"
#include "Engine/UiToolkit/oCUITreeView.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oSUIKeyEvent.h"
#include "Engine/UiToolkit/oSUIMouseState.h"
#include "Engine/UiToolkit/oUIShellCalls.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
bool s_bTreeShift = false;
bool s_bTreeCtrl = false;
float s_fTreeLine = 10.0f;
int s_aiTexture[8] = {};

bool TreeKeyHeld(uint32_t a_uKey)
{
    return (a_uKey == oUIKey_Shift && s_bTreeShift) || (a_uKey == oUIKey_Ctrl && s_bTreeCtrl);
}
// Every relayout measures the line once: the calls count the relayouts.
uint32_t s_uTreeLineQueries = 0;
float TreeLine(const void*)
{
    ++s_uTreeLineQueries;
    return s_fTreeLine;
}
void* TreeFindTexture(const char* a_pPath)
{
    const std::string sPath(a_pPath);
    if (sPath == "Editor/Icon/open-close-open.png")
        return &s_aiTexture[0];
    if (sPath == "Editor/Icon/open-close-close.png")
        return &s_aiTexture[1];
    if (sPath == "Icon/folder.png")
        return &s_aiTexture[2];
    return nullptr;
}
// Expanders 10 x 10; state images 8 wide (column 0) and 6 wide (column 1).
bool TreeTextureSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    const int* p = static_cast<const int*>(a_pTexture);
    a_riWidth = p == &s_aiTexture[3] ? 8 : p == &s_aiTexture[4] ? 6 : 10;
    a_riHeight = a_riWidth;
    return true;
}
intptr_t TreeCountCommand(void* a_pCount, void* a_pEvent)
{
    EXPECT_TRUE(static_cast<oSUICommandEvent*>(a_pEvent)->m_bCommitted);
    ++*static_cast<int*>(a_pCount);
    return 0;
}
intptr_t TreeColumnClick(void* a_pColumn, void* a_pEvent)
{
    *static_cast<int*>(a_pColumn) = static_cast<oSUITreeItemClickEvent*>(a_pEvent)->m_iColumn;
    return 0;
}

struct oSDrawn
{
    std::string m_sWhat;
    int32_t m_iX, m_iY, m_iWidth;
    oCColor m_oColor;
};

class oCTreeDrawer : public oIUIDrawer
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
    void FillRectangle(int32_t a_iX, int32_t a_iY, int32_t a_iW, int32_t, const oCColor& a_rColor) override
    {
        m_voDrawn.push_back({"fill", a_iX, a_iY, a_iW, a_rColor});
    }
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void* a_pTexture, int32_t a_iX, int32_t a_iY, int32_t a_iW, int32_t, const oCColor& a_rColor) override
    {
        m_voDrawn.push_back({"tex" + std::to_string(static_cast<int*>(a_pTexture) - s_aiTexture), a_iX, a_iY, a_iW,
                             a_rColor});
    }
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t a_iX0, int32_t a_iY0, int32_t a_iX1, int32_t, float, const oCColor& a_rColor) override
    {
        m_voDrawn.push_back({"line", a_iX0, a_iY0, a_iX1 - a_iX0, a_rColor});
    }
    void DrawTextInBox(const char* a_pText, int32_t a_iX, int32_t a_iY, int32_t a_iW, int32_t, int32_t, int32_t,
                       const oCColor& a_rColor, const void*, float, bool, const oIUICharFilter*) override
    {
        m_voDrawn.push_back({std::string("text:") + a_pText, a_iX, a_iY, a_iW, a_rColor});
    }
    std::string Texts() const
    {
        std::string s;
        for (const oSDrawn& r : m_voDrawn)
            if (r.m_sWhat.compare(0, 5, "text:") == 0)
                s += (s.empty() ? "" : ",") + r.m_sWhat.substr(5) + "@" + std::to_string(r.m_iX) + "," +
                     std::to_string(r.m_iY);
        return s;
    }
    std::vector<oSDrawn> m_voDrawn;
};

struct oSTreeFixture : ::testing::Test
{
    oSTreeFixture()
    {
        s_bTreeShift = s_bTreeCtrl = false;
        s_fTreeLine = 10.0f;
        oSUIShellCalls oCalls;
        oCalls.m_pfnIsKeyHeld = &TreeKeyHeld;
        oSetUIShellCalls(&oCalls);
        oSUILabelTextCalls oText;
        oText.m_pfnGetLineHeight = &TreeLine;
        oSetUILabelTextCalls(&oText);
        oSUIWindowResourceCalls oResources;
        oResources.m_pfnFindTexture = &TreeFindTexture;
        oResources.m_pfnGetTextureSize = &TreeTextureSize;
        oSetUIWindowResourceCalls(&oResources);
        oSUIWindowInputState oState;
        oState.m_ppFocus = &m_pFocus;
        oSetUIWindowInputState(&oState);
        m_pTree = new oCUITreeView;
        m_pTree->m_oCommandDelegate.Set(&m_iCommands, &TreeCountCommand);
        m_pTree->SetSize(200, 100);
    }
    ~oSTreeFixture() override
    {
        delete m_pTree;
        m_pFocus = nullptr;
        oSetUIWindowInputState(nullptr);
        oSetUIWindowResourceCalls(nullptr);
        oSetUILabelTextCalls(nullptr);
        oSetUIShellCalls(nullptr);
    }
    // a (b (b1, b2), c), d, e with b collapsed.
    void Fill()
    {
        m_pA = m_pTree->CreateItem("a", true);
        m_pB = m_pTree->CreateItem(m_pA, "b", false);
        m_pB1 = m_pTree->CreateItem(m_pB, "b1", true);
        m_pB2 = m_pTree->CreateItem(m_pB, "b2", true);
        m_pC = m_pTree->CreateItem(m_pA, "c", true);
        m_pD = m_pTree->CreateItem("d", true);
        m_pE = m_pTree->CreateItem("e", true);
    }
    std::string Shown() const
    {
        oCTVector<oSUITreeItem*> vp;
        m_pTree->CollectShown(vp);
        std::string s;
        for (const oSUITreeItem* p : vp)
            s += (s.empty() ? "" : ",") + std::string(p->m_sText.GetText());
        return s;
    }
    std::string Selection() const
    {
        std::string s;
        for (const oSUITreeItem* p : m_pTree->GetSelection())
            s += (s.empty() ? "" : ",") + std::string(p->m_sText.GetText());
        return s;
    }
    // A click on the text of a row (the row index of the shown rows).
    void Mouse(int32_t a_iRow, bool a_bPress, bool a_bRelease, bool a_bRight = false, int32_t a_iX = 100)
    {
        oSUIMouseState oMouse;
        oSUIMouseButton& rButton = oMouse.m_aButtons[a_bRight ? oSUIMouseState::Right : oSUIMouseState::Left];
        rButton.m_bPressed = a_bPress;
        rButton.m_bDown = a_bPress;
        rButton.m_bReleased = a_bRelease;
        m_pTree->DispatchMouse(a_iX, a_iRow * 10 + 5, oMouse);
    }
    void Click(int32_t a_iRow)
    {
        Mouse(a_iRow, true, false);
        Mouse(a_iRow, false, true);
    }
    void KeyUp(uint32_t a_uKey, bool a_bDown = false)
    {
        oSUIKeyEvent oEvent;
        oEvent.m_pWindow = m_pTree;
        oEvent.m_uKey = a_uKey;
        oEvent.m_bDown = a_bDown;
        m_pTree->OnKey(oEvent);
        m_bLastStop = oEvent.m_bStop;
    }
    std::string Draw(oCTreeDrawer& a_rDrawer, int32_t a_iClipTop = 0, int32_t a_iClipHeight = 1000)
    {
        a_rDrawer.m_aiClipRect[0] = 0;
        a_rDrawer.m_aiClipRect[1] = a_iClipTop;
        a_rDrawer.m_aiClipRect[2] = 1000;
        a_rDrawer.m_aiClipRect[3] = a_iClipHeight;
        m_pTree->Draw(a_rDrawer);
        return a_rDrawer.Texts();
    }

    oCUIWindow* m_pFocus = nullptr;
    oCUITreeView* m_pTree = nullptr;
    int m_iCommands = 0;
    bool m_bLastStop = false;
    oSUITreeItem *m_pA = nullptr, *m_pB = nullptr, *m_pB1 = nullptr, *m_pB2 = nullptr, *m_pC = nullptr,
                 *m_pD = nullptr, *m_pE = nullptr;
};

TEST_F(oSTreeFixture, ItemsPathsCountsAndSorting)
{
    Fill();
    EXPECT_EQ(m_pB1->m_uDepth, 3u);
    EXPECT_EQ(m_pTree->GetPath(m_pB2).GetText(), std::string("Root/a/b/b2"));
    EXPECT_EQ(m_pTree->CountItems(m_pTree->GetRoot()), 8u);
    EXPECT_EQ(m_pC->IndexInParent(), 1);
    EXPECT_EQ(m_pTree->GetRoot()->IndexInParent(), -1);
    m_pC->m_bHeader = true;
    oCTVector<oSUITreeItem*> vp, vpHeaders;
    m_pTree->CollectItems(m_pA, vp, false);
    m_pTree->CollectItems(m_pA, vpHeaders, true);
    EXPECT_EQ(vp.Count(), 3u);
    EXPECT_EQ(vpHeaders.Count(), 4u);
    int iData = 0;
    m_pB2->m_pUserData = &iData;
    EXPECT_EQ(m_pTree->FindByUserData(m_pTree->GetRoot(), &iData), m_pB2);
    EXPECT_EQ(m_pTree->FindByUserData(m_pD, &iData), nullptr);

    // Byte-wise: capitals before small letters; recursive reaches every level.
    oSUITreeItem* pTop = m_pTree->CreateItem("s", true);
    for (const char* p : {"b", "B", "a"})
        m_pTree->CreateItem(m_pTree->CreateItem(pTop, p, true), "z", true);
    m_pTree->CreateItem(pTop->m_vpChildren[0], "y", true);
    m_pTree->SortChildren(pTop, true);
    std::string s;
    for (const oSUITreeItem* p : pTop->m_vpChildren)
        s += p->m_sText.GetText();
    EXPECT_EQ(s, "Bab");
    EXPECT_EQ(std::string(pTop->m_vpChildren[2]->m_vpChildren[0]->m_sText.GetText()), "y");
}

TEST_F(oSTreeFixture, APathResolvedTwiceCreatesItsItemsOnce)
{
    for (int i = 0; i < 2; ++i)
    {
        oSUITreeItem* pC = m_pTree->FindOrCreatePath("a/b/c", "Icon/folder.png");
        ASSERT_NE(pC, nullptr);
        EXPECT_EQ(std::string(pC->m_sText.GetText()), "c");
        EXPECT_FALSE(pC->m_bExpanded);
        EXPECT_EQ(pC->m_pIcon, nullptr);
    }
    EXPECT_EQ(m_pTree->CountItems(m_pTree->GetRoot()), 4u);
    oSUITreeItem* pA = m_pTree->GetRoot()->m_vpChildren[0];
    oSUITreeItem* pB = pA->m_vpChildren[0];
    EXPECT_TRUE(pA->m_bExpanded && pB->m_bExpanded);
    EXPECT_EQ(pA->m_pIcon, &s_aiTexture[2]);
    EXPECT_EQ(pB->m_pIcon, &s_aiTexture[2]);
    // An item with user data is not a path's item.
    int iData = 0;
    pA->m_pUserData = &iData;
    m_pTree->FindOrCreatePath("a/b/c", nullptr);
    EXPECT_EQ(m_pTree->CountItems(m_pTree->GetRoot()), 7u);
}

// Each item a path made relaid the whole tree out: 20,000 levels took 15 s.
// A path's items are measured once, whatever its depth.
TEST_F(oSTreeFixture, APathOfManyLevelsRelaysTheViewOutOnce)
{
    std::string sPath;
    for (int i = 0; i < 20000; ++i)
        sPath += (i ? "/" : "") + std::to_string(i % 10);
    s_uTreeLineQueries = 0;
    oSUITreeItem* pLeaf = m_pTree->FindOrCreatePath(sPath.c_str(), nullptr);
    ASSERT_NE(pLeaf, nullptr);
    EXPECT_EQ(pLeaf->m_uDepth, 20000u);
    EXPECT_EQ(s_uTreeLineQueries, 1u);
    // Every level shows (the parts are made expanded, the leaf collapsed).
    EXPECT_EQ(m_pTree->m_iContentHeight, 20000 * 10);
    // Found again: nothing made, nothing measured, the same leaf.
    s_uTreeLineQueries = 0;
    EXPECT_EQ(m_pTree->FindOrCreatePath(sPath.c_str(), nullptr), pLeaf);
    EXPECT_EQ(s_uTreeLineQueries, 0u);
    // A suspended view stays suspended and is not measured.
    m_pTree->SuspendLayout();
    m_pTree->FindOrCreatePath("x/y", nullptr);
    EXPECT_TRUE(m_pTree->IsLayoutSuspended());
    EXPECT_EQ(s_uTreeLineQueries, 0u);
}

TEST_F(oSTreeFixture, ShownRowsRelayoutAndTheFilter)
{
    // With the root hidden and nothing else, the size stays.
    m_pTree->m_iContentWidth = 7;
    m_pTree->m_iContentHeight = 9;
    m_pTree->UpdateContentSize();
    EXPECT_EQ(m_pTree->m_iContentWidth, 7);
    EXPECT_EQ(m_pTree->m_iContentHeight, 9);
    Fill();
    EXPECT_EQ(Shown(), "a,b,c,d,e");
    EXPECT_EQ(m_pTree->m_iContentWidth, 300);
    EXPECT_EQ(m_pTree->m_iContentHeight, 50);
    m_pTree->SetShowRoot(true);
    EXPECT_EQ(Shown(), "Root,a,b,c,d,e");
    m_pTree->SetShowRoot(false);

    m_pB1->m_sText.AssignCStr("xCDyyAB");
    m_pB2->m_sText.AssignCStr("abc");
    m_pD->m_sText.AssignCStr("cd ab");
    const struct
    {
        const char* m_pFilter;
        const char* m_pShown;
    } aCases[] = {
        {"ab cd", "xCDyyAB,cd ab"}, // collapsed branches show their matches
        {"AB", "xCDyyAB,abc,cd ab"},
        {"ab  cd ", "xCDyyAB,cd ab"},
        {"zz", ""},
    };
    for (const auto& rCase : aCases)
    {
        m_pTree->SetFilter(rCase.m_pFilter, 0xFFFFFFFFu);
        EXPECT_EQ(Shown(), rCase.m_pShown) << rCase.m_pFilter;
    }
    m_pTree->SetFilter("ab cd", 0xFFFFFFFFu);
    EXPECT_EQ(m_pTree->m_iContentHeight, 20);
    // Matches are a flat list: every row at the same x.
    oCTreeDrawer oDrawer;
    EXPECT_EQ(Draw(oDrawer), "xCDyyAB@15,0,cd ab@15,10");
    int32_t iX = 0, iY = 0;
    m_pTree->GetItemPos(m_pD, iX, iY);
    EXPECT_EQ(iX, 15);
    EXPECT_EQ(iY, 10);
}

TEST_F(oSTreeFixture, TheFilterDepthAsksTheTypeOfBoundValues)
{
    Fill();
    oCUIMenu oMenu;
    oCUIWindow oWindow;
    m_pB1->m_oSubject.m_oValue = oCVariant(&oMenu, oCUIMenu::GetStaticMetaClass());
    m_pC->m_oSubject.m_oValue = oCVariant(&oWindow, oCUIWindow::GetStaticMetaClass());
    oCUITreeView::SetTypeQueryMetaClass(oCUIMenu::GetStaticMetaClass());
    m_pTree->SetFilter("", 1);
    EXPECT_TRUE(m_pTree->MatchesFilter(m_pB1));
    EXPECT_FALSE(m_pTree->MatchesFilter(m_pC));
    EXPECT_TRUE(m_pTree->MatchesFilter(m_pD)); // not bound
    m_pTree->SetFilter("", 2);
    EXPECT_TRUE(m_pTree->MatchesFilter(m_pC)); // not deeper than the depth
    oCUITreeView::SetTypeQueryMetaClass(nullptr);
    m_pTree->SetFilter("", 1);
    EXPECT_FALSE(m_pTree->MatchesFilter(m_pB1));
    oSUITreeItem* pFound = m_pTree->FindBySubject(m_pTree->GetRoot(), m_pC->m_oSubject);
    EXPECT_EQ(pFound, m_pC);
}

TEST_F(oSTreeFixture, ExpansionIsSavedAndRestored)
{
    Fill();
    int iData = 0;
    m_pD->m_pUserData = &iData;
    m_pTree->CreateItem(m_pD, "d1", true);
    m_pB->m_bExpanded = true;
    m_pC->m_bExpanded = false;
    oCTVector<oSUITreeExpansion> vSaved;
    m_pTree->SaveExpansion(vSaved);
    std::string s;
    for (const oSUITreeExpansion& r : vSaved)
        s += std::string(r.m_sPath.GetText()) + (r.m_pUserData ? "*" : "") + ";";
    // Leaves without children count as expanded when their flag says so.
    EXPECT_EQ(s, "Root;Root/a;Root/a/b;Root/a/b/b1;Root/a/b/b2;Root/d*;Root/d/d1;Root/e;");

    m_pTree->SetExpanded(m_pTree->GetRoot(), false, true);
    m_pTree->RestoreExpansion(vSaved);
    EXPECT_TRUE(m_pTree->GetRoot()->m_bExpanded);
    EXPECT_TRUE(m_pA->m_bExpanded && m_pB->m_bExpanded && m_pD->m_bExpanded);
    EXPECT_FALSE(m_pC->m_bExpanded);
    // The user data finds the item whatever its text.
    m_pD->m_sText.AssignCStr("renamed");
    m_pA->m_sText.AssignCStr("renamed");
    m_pTree->RestoreExpansion(vSaved);
    EXPECT_TRUE(m_pD->m_bExpanded);
    EXPECT_FALSE(m_pA->m_bExpanded);
    EXPECT_FALSE(m_pB->m_bExpanded); // collapsed with its collapsed ancestor
    // An empty list collapses everything but the root.
    m_pTree->RestoreExpansion(oCTVector<oSUITreeExpansion>());
    EXPECT_TRUE(m_pTree->GetRoot()->m_bExpanded);
    EXPECT_FALSE(m_pD->m_bExpanded || m_pE->m_bExpanded);
    // While the root shows, nothing is saved.
    m_pTree->SetShowRoot(true);
    oCTVector<oSUITreeExpansion> vNone;
    m_pTree->SaveExpansion(vNone);
    EXPECT_EQ(vNone.Count(), 0u);
}

TEST_F(oSTreeFixture, ShiftTakesTheSameRangeBeforeAndAfterTheAnchor)
{
    Fill();
    m_pB->m_bExpanded = true; // rows: a, b, b1, b2, c, d, e
    m_pB1->m_bHeader = true;
    m_pC->m_bDisabled = true;
    const struct
    {
        int32_t m_iAnchor, m_iShift;
        const char* m_pSelection;
    } aCases[] = {
        {1, 5, "b,b2,d"},
        {5, 1, "d,b,b2"},
        {0, 0, "a"},
    };
    for (const auto& rCase : aCases)
    {
        s_bTreeShift = false;
        Click(rCase.m_iAnchor);
        s_bTreeShift = true;
        Click(rCase.m_iShift);
        EXPECT_EQ(Selection(), rCase.m_pSelection) << rCase.m_iAnchor << " to " << rCase.m_iShift;
    }
    // Without multiple selection, Shift selects one item.
    s_bTreeShift = false;
    Click(0);
    m_pTree->m_bMultiSelect = false;
    s_bTreeShift = true;
    Click(5);
    EXPECT_EQ(Selection(), "d");
}

TEST_F(oSTreeFixture, CtrlSelectsOnThePressAndDeselectsOnTheRelease)
{
    Fill(); // rows: a, b, c, d, e
    Click(0);
    s_bTreeCtrl = true;
    const struct
    {
        int32_t m_iRow;
        bool m_bPress, m_bRelease;
        const char* m_pSelection;
    } aSteps[] = {
        {2, true, false, "a,c"}, // an unselected item joins on the press
        {2, false, true, "a,c"}, // its release does nothing
        {0, true, false, "a,c"}, // a selected item waits for the release
        {0, false, true, "c"},
    };
    for (const auto& rStep : aSteps)
    {
        Mouse(rStep.m_iRow, rStep.m_bPress, rStep.m_bRelease);
        EXPECT_EQ(Selection(), rStep.m_pSelection) << rStep.m_iRow << rStep.m_bPress;
    }
    // A press on a selected item of a multi-selection keeps it until the
    // release, which selects that item alone.
    Mouse(3, true, false);
    s_bTreeCtrl = false;
    EXPECT_EQ(Selection(), "c,d");
    Mouse(3, false, true);
    EXPECT_EQ(Selection(), "c,d");
    Mouse(2, true, false);
    EXPECT_EQ(Selection(), "c,d");
    Mouse(2, false, true);
    EXPECT_EQ(Selection(), "c");
    // A click off the rows or on a disabled item clears the selection.
    const int iBefore = m_iCommands;
    m_pE->m_bDisabled = true;
    Mouse(4, true, false);
    EXPECT_EQ(Selection(), "");
    EXPECT_EQ(m_iCommands, iBefore + 1);
}

TEST_F(oSTreeFixture, ARightClickKeepsTheSelectionAndAsksForTheContextMenu)
{
    Fill();
    Click(0);
    s_bTreeCtrl = true;
    Click(2);
    s_bTreeCtrl = false;
    int iContext = 0;
    m_pTree->m_oContextDelegate.Set(&iContext, [](void* a_pCount, void*) -> intptr_t {
        ++*static_cast<int*>(a_pCount);
        return 0;
    });
    Mouse(2, true, false, true);
    Mouse(2, false, true, true);
    EXPECT_EQ(Selection(), "a,c");
    EXPECT_EQ(iContext, 1);
    // The right button alone never changes the selection, even on an
    // unselected item; its release still asks for the context menu.
    Mouse(3, true, false, true);
    EXPECT_EQ(Selection(), "a,c");
    Mouse(3, false, true, true);
    EXPECT_EQ(iContext, 2);
}

TEST_F(oSTreeFixture, RegionsExpandAndReportColumns)
{
    Fill();
    m_pTree->SetStateImage(0, 0, &s_aiTexture[3]);
    m_pTree->SetStateImage(1, 0, &s_aiTexture[4]);
    m_pTree->SetStateImage(1, 2, &s_aiTexture[5]);
    m_pA->m_aiColumnState[1] = 2;
    oCTreeDrawer oDrawer;
    Draw(oDrawer);
    const int32_t* piEdges = m_pTree->GetColumnEdges();
    EXPECT_EQ(std::vector<int32_t>(piEdges, piEdges + 6), (std::vector<int32_t>{0, 8, 14, 14, 14, 14}));
    // Row a: expander, column 0 at state 0, column 1 at state 2, the text.
    std::string sRowA;
    for (const oSDrawn& r : oDrawer.m_voDrawn)
        if (r.m_iY < 10)
            sRowA += r.m_sWhat + "@" + std::to_string(r.m_iX) + " ";
    EXPECT_EQ(sRowA, "tex1@0 tex3@15 tex5@23 text:a@29 ");
    int iColumn = -1;
    m_pTree->m_oItemClickDelegate.Set(&iColumn, &TreeColumnClick);
    Mouse(0, true, false, false, 15 + 10); // column 1
    EXPECT_EQ(iColumn, 1);
    EXPECT_EQ(Selection(), "");
    // The expander toggles the item: b's children show.
    Mouse(1, true, false, false, 20); // b is at x 30: 20 is its expander
    EXPECT_EQ(Shown(), "a,b,b1,b2,c,d,e");
    // A header's text toggles its expansion instead of selecting it.
    m_pA->m_bHeader = true;
    Mouse(0, true, false, false, 100);
    EXPECT_EQ(Shown(), "a,d,e");
    EXPECT_EQ(Selection(), "");
    int32_t iRegion = -1;
    EXPECT_EQ(m_pTree->HitTest(100, 25, iRegion), m_pE);
    EXPECT_EQ(iRegion, oCUITreeView::RegionText);
    EXPECT_EQ(m_pTree->GetHoverItem(), m_pE);
    EXPECT_EQ(m_pTree->HitTest(100, 95, iRegion), nullptr);
    EXPECT_EQ(m_pTree->GetHoverItem(), nullptr);
}

TEST_F(oSTreeFixture, KeysMoveAndExpandOnRelease)
{
    Fill(); // a (b (b1, b2) collapsed, c), d, e
    const struct
    {
        oSUITreeItem* oSTreeFixture::*m_pStart;
        uint32_t m_uKey;
        const char* m_pSelection;
    } aCases[] = {
        {&oSTreeFixture::m_pB, oUIKey_Up, "a"},   // a first child: its parent
        {&oSTreeFixture::m_pC, oUIKey_Up, "b"},   // the previous sibling
        {&oSTreeFixture::m_pA, oUIKey_Down, "b"}, // an expanded item: its first child
        {&oSTreeFixture::m_pB, oUIKey_Down, "c"}, // collapsed: the next sibling
        {&oSTreeFixture::m_pC, oUIKey_Down, "d"}, // a last child: the parent's next sibling
        {&oSTreeFixture::m_pE, oUIKey_Down, "e"}, // nothing after: unchanged
        {&oSTreeFixture::m_pB, oUIKey_Left, "a"}, // collapsed: the parent
    };
    for (const auto& rCase : aCases)
    {
        m_pTree->Select(this->*rCase.m_pStart, false);
        KeyUp(rCase.m_uKey);
        EXPECT_EQ(Selection(), rCase.m_pSelection) << (this->*rCase.m_pStart)->m_sText.GetText() << rCase.m_uKey;
        EXPECT_TRUE(m_bLastStop);
    }
    // Up with several selected starts from the first selected.
    m_pTree->Select(m_pC, false);
    m_pTree->ToggleSelection(m_pE);
    KeyUp(oUIKey_Up);
    EXPECT_EQ(Selection(), "b");
    // Right expands a collapsed item, then enters it; Left collapses it.
    KeyUp(oUIKey_Right);
    EXPECT_TRUE(m_pB->m_bExpanded);
    EXPECT_EQ(Selection(), "b");
    KeyUp(oUIKey_Right);
    EXPECT_EQ(Selection(), "b1");
    m_pTree->Select(m_pB, false);
    KeyUp(oUIKey_Left);
    EXPECT_FALSE(m_pB->m_bExpanded);
    // Keys going down, and other keys, do nothing and travel on.
    KeyUp(oUIKey_Down, true);
    EXPECT_EQ(Selection(), "b");
    EXPECT_FALSE(m_bLastStop);
    KeyUp(oUIKey_Return);
    EXPECT_FALSE(m_bLastStop);
    // Star expands the selection's whole branches.
    m_pA->m_bExpanded = false;
    m_pTree->Select(m_pA, false);
    KeyUp(oUIKey_Star);
    EXPECT_TRUE(m_pA->m_bExpanded && m_pB->m_bExpanded);
    // Key moves notify.
    const int iBefore = m_iCommands;
    KeyUp(oUIKey_Down);
    EXPECT_EQ(m_iCommands, iBefore + 1);
}

TEST_F(oSTreeFixture, FlagsLeaveTheSelection)
{
    Fill();
    m_pTree->Select(m_pB1, false);
    m_pTree->ToggleSelection(m_pA);
    m_pTree->SetFlag1Upward(m_pB1, false);
    EXPECT_FALSE(m_pB1->m_bFlag1 || m_pB->m_bFlag1 || m_pA->m_bFlag1);
    EXPECT_EQ(Selection(), "");
    m_pTree->SetFlag1Recursive(m_pTree->GetRoot(), true);
    m_pTree->SetFlag2Recursive(m_pB, false);
    m_pTree->RecomputeFlags();
    EXPECT_FALSE(m_pB->m_bFlag2);
    EXPECT_TRUE(m_pA->m_bFlag2); // c keeps it
    m_pTree->SetFlag3Upward(m_pB2, true);
    m_pTree->RecomputeFlags();
    EXPECT_TRUE(m_pB->m_bFlag3 && m_pA->m_bFlag3 && m_pTree->GetRoot()->m_bFlag3);
    // Pruning takes the leaves out, not the branches.
    oCTVector<oSUITreeItem*> vp;
    vp.Add(m_pB1);
    vp.Add(m_pB);
    vp.Add(m_pC);
    m_pTree->SetSelection(vp, false);
    m_pTree->PruneSelection();
    EXPECT_EQ(Selection(), "b,c");
}

TEST_F(oSTreeFixture, DeletingItemsLetsGoOfTheHoverItemAndTheDropTarget)
{
    Fill();
    m_pB->m_bExpanded = true;
    m_pTree->Select(m_pB2, false);
    m_pTree->SetHoverItem(m_pB1);
    m_pTree->m_pDropTarget = m_pB2;
    m_pTree->DeleteChildren(m_pB);
    EXPECT_EQ(Selection(), "");
    EXPECT_EQ(m_pTree->GetHoverItem(), nullptr);
    EXPECT_EQ(m_pTree->m_pDropTarget, nullptr);
    // A draw after the deletion reads nothing freed (ASan).
    oCTreeDrawer oDrawer;
    EXPECT_EQ(Draw(oDrawer), "a@15,0,b@30,10,c@30,20,d@15,30,e@15,40");
    m_pTree->Clear();
    EXPECT_EQ(m_pTree->CountItems(m_pTree->GetRoot()), 1u);
    // A deep tree is deleted without recursion.
    oSUITreeItem* p = m_pTree->GetRoot();
    for (int i = 0; i < 20000; ++i)
        p = m_pTree->CreateItem(p, "x", false);
}

TEST_F(oSTreeFixture, DrawingClipsRowsAndMarksSelectionHeadersAndTheDropTarget)
{
    Fill();
    m_pB->m_bExpanded = true; // rows: a, b, b1, b2, c, d, e
    m_pTree->m_bDrawFrame = false;
    m_pTree->Select(m_pC, false);
    m_pD->m_bHeader = true;
    m_pE->m_oBackColor = oCColor(1.0f, 0.0f, 0.0f, 0.5f);
    m_pB1->m_oTextColor = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    m_pTree->m_pDropTarget = m_pB2;
    m_pTree->m_eDropPos = oCUITreeView::DropInto;
    m_pTree->SetAlpha(0.5f);
    oCTreeDrawer oDrawer;
    // Rows above the clip top take their height; a row below its bottom ends.
    EXPECT_EQ(Draw(oDrawer, 25, 20), "b1@45,20,b2@45,30,c@30,40");
    oCTreeDrawer oAll;
    Draw(oAll);
    std::string sMarks;
    for (const oSDrawn& r : oAll.m_voDrawn)
    {
        if (r.m_sWhat == "fill" || r.m_sWhat == "line")
            sMarks += r.m_sWhat + "@" + std::to_string(r.m_iX) + "," + std::to_string(r.m_iY) + "/" +
                      std::to_string(r.m_iWidth) + " ";
        if (r.m_sWhat == "text:b1")
            EXPECT_FLOAT_EQ(r.m_oColor.m_fG, 1.0f);
        if (r.m_sWhat == "text:a")
            EXPECT_FLOAT_EQ(r.m_oColor.m_fA, 0.5f);
    }
    // b2: the left edge line, the tick and the fill; c selected; d a header;
    // e its own background.
    EXPECT_EQ(sMarks, "line@45,30/0 line@45,35/3 fill@45,30/190 fill@30,40/190 fill@15,50/190 fill@15,60/190 ");
    // A row right of the clip is skipped with its branch and takes no height.
    oCTreeDrawer oNarrow;
    oNarrow.m_aiClipRect[2] = 20;
    oNarrow.m_aiClipRect[3] = 1000;
    m_pTree->Draw(oNarrow);
    EXPECT_EQ(oNarrow.Texts(), "a@15,0,d@15,10,e@15,20");
}

TEST_F(oSTreeFixture, ItemPositionsAndLineHeightZero)
{
    Fill();
    int32_t iX = 0, iY = 0;
    m_pTree->GetItemPos(m_pB1, iX, iY);
    EXPECT_EQ(iX, oCUITreeView::kiInvalidPos);
    EXPECT_EQ(iY, oCUITreeView::kiInvalidPos);
    m_pTree->GetItemPos(m_pC, iX, iY);
    EXPECT_EQ(iX, 30);
    EXPECT_EQ(iY, 20);
    m_pTree->GetItemPos(nullptr, iX, iY);
    EXPECT_EQ(iX, oCUITreeView::kiInvalidPos);
    // A font without line height gives rows of one pixel.
    s_fTreeLine = 0.0f;
    int32_t iRegion = 0;
    EXPECT_EQ(m_pTree->HitTest(100, 3, iRegion), m_pD);
    m_pTree->UpdateContentSize();
    EXPECT_EQ(m_pTree->m_iContentHeight, 5);
    // Null items change nothing.
    m_pTree->SetExpanded(nullptr, true, true);
    m_pTree->DeleteChildren(nullptr);
    EXPECT_EQ(m_pTree->CreateItem(nullptr, "x", true), nullptr);
    EXPECT_EQ(m_pTree->FindOrCreatePath(nullptr, "x", nullptr), nullptr);
}
TEST_F(oSTreeFixture, EnsureVisibleScrollsTheHoldingPanelToTheRow)
{
    oCUIDesktop oDesktop;
    oDesktop.SetSize(800, 600);
    oCUIScrollPanel* pPanel = oDesktop.CreateChild<oCUIScrollPanel>();
    pPanel->SetPosition(0, 0);
    pPanel->SetSize(300, 200);
    pPanel->SetUp(0.0f, 1, false, false);
    oCUIWindow& rLayer = *pPanel->GetScrollLayer();
    oCUITreeView* pTree = rLayer.CreateChild<oCUITreeView>();
    pTree->SetPosition(0, 20);
    oSUITreeItem* pLast = nullptr;
    for (int i = 0; i < 30; ++i)
        pLast = pTree->CreateItem("row", true);
    rLayer.SetSize(rLayer.m_iWidth, 500);
    pPanel->UpdateBar();
    // The last row's bottom: 20 + the tree's top inset 5 + 290 + 10.
    pTree->EnsureVisible(pLast);
    EXPECT_LT(rLayer.m_iY, 0);
    EXPECT_LE(325 + rLayer.m_iY, 200);
    EXPECT_GE(315 + rLayer.m_iY, 0);
    // A hidden row asks nothing.
    const int32_t iOffset = rLayer.m_iY;
    pTree->SetExpanded(pTree->GetRoot(), false, false);
    pTree->EnsureVisible(pLast);
    EXPECT_EQ(rLayer.m_iY, iOffset);
}
} // namespace

// Handlers that delete items or the view while the view walks its items or
// stands on itself (run under AddressSanitizer).
TEST_F(oSTreeFixture, ResizeNoticesOfAnExpansionMayDeleteTheItemsBeingWalked)
{
    struct oSDeleter
    {
        oCUITreeView* m_pTree;
        oSUITreeItem* m_pGone;
        int m_iResizes = 0;
        static intptr_t Resized(void* a_pSelf, void*)
        {
            oSDeleter& rSelf = *static_cast<oSDeleter*>(a_pSelf);
            ++rSelf.m_iResizes;
            if (oSUITreeItem* pGone = rSelf.m_pGone)
            {
                rSelf.m_pGone = nullptr;
                rSelf.m_pTree->DeleteChildren(pGone);
            }
            return 0;
        }
    };
    const struct
    {
        const char* m_pWhat;
        int m_iAct; // 0 expand b's branch, 1 open b1's ancestors, 2 the star key on b
        const char* m_pShown;
    } aCases[] = {
        {"expand a branch", 0, "a,d,e"},
        {"open the ancestors", 1, "a,d,e"},
        {"star key", 2, "a,d,e"},
    };
    for (const auto& rCase : aCases)
    {
        m_pTree->DeleteChildren(m_pTree->GetRoot());
        Fill();
        m_pTree->SetAutoHeight(true);
        if (rCase.m_iAct == 1)
            m_pTree->SetExpanded(m_pA, false, false);
        // The first relayout that changes the height has its notice delete
        // a's children (b, b1, b2 and c): the very items the walk goes on
        // with.
        oSDeleter oDeleter{m_pTree, m_pA};
        m_pTree->m_oResizedDelegate.Set(&oDeleter, &oSDeleter::Resized);
        switch (rCase.m_iAct)
        {
        case 0:
            m_pTree->SetExpanded(m_pB, true, true);
            break;
        case 1:
        {
            oCTVector<oSUITreeItem*> vpItems;
            vpItems.Add(m_pB1);
            vpItems.Add(m_pC);
            m_pTree->ExpandAncestors(vpItems);
            break;
        }
        default:
            m_pTree->Select(m_pB, false);
            KeyUp(oUIKey_Star);
            break;
        }
        m_pTree->m_oResizedDelegate = oSCallback();
        EXPECT_GE(oDeleter.m_iResizes, 1) << rCase.m_pWhat;
        EXPECT_EQ(Shown(), rCase.m_pShown) << rCase.m_pWhat;
    }
}

TEST_F(oSTreeFixture, ASelectionHandlerOrColumnDelegateThatDeletesTheViewEndsTheClick)
{
    struct oSKiller
    {
        oCUITreeView** m_ppTree;
        int m_iCalls = 0;
        static intptr_t Kill(void* a_pSelf, void*)
        {
            oSKiller& rSelf = *static_cast<oSKiller*>(a_pSelf);
            ++rSelf.m_iCalls;
            delete *rSelf.m_ppTree;
            *rSelf.m_ppTree = nullptr;
            return 0;
        }
    };
    const struct
    {
        const char* m_pWhat;
        int32_t m_iRow, m_iX;
        bool m_bColumn; // the column delegate kills, else the command handler
    } aCases[] = {
        {"selection cleared on an empty row", 9, 100, false},
        {"column clicked", 0, 16, true},
    };
    for (const auto& rCase : aCases)
    {
        if (!m_pTree)
        {
            m_pTree = new oCUITreeView;
            m_pTree->SetSize(200, 100);
        }
        // Column 0 (8 wide) right after the indent of 15; a draw places it.
        m_pTree->SetStateImage(0, 0, &s_aiTexture[3]);
        Fill();
        oCTreeDrawer oDrawer;
        Draw(oDrawer);
        oSKiller oKiller{&m_pTree};
        int iContext = 0;
        if (rCase.m_bColumn)
            m_pTree->m_oItemClickDelegate.Set(&oKiller, &oSKiller::Kill);
        else
            m_pTree->m_oCommandDelegate.Set(&oKiller, &oSKiller::Kill);
        m_pTree->m_oContextDelegate.Set(&iContext, [](void* a_pCount, void*) -> intptr_t {
            ++*static_cast<int*>(a_pCount);
            return 0;
        });
        // The right button pressed and released in one step: the press acts,
        // the release would ask for the context menu.
        oSUIMouseState oMouse;
        oSUIMouseButton& rRight = oMouse.m_aButtons[oSUIMouseState::Right];
        rRight.m_bPressed = rRight.m_bReleased = true;
        m_pTree->DispatchMouse(rCase.m_iX, rCase.m_iRow * 10 + 5, oMouse);
        EXPECT_EQ(oKiller.m_iCalls, 1) << rCase.m_pWhat;
        EXPECT_EQ(m_pTree, nullptr) << rCase.m_pWhat;
        EXPECT_EQ(iContext, 0) << rCase.m_pWhat;
    }
}
