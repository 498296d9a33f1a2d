#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIMenu.h"
#include "Engine/UiToolkit/oUIContextMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<oCUIWindow*>* s_pContextQueue = nullptr;
void ContextQueueDelete(oCUIWindow* a_pWindow)
{
    s_pContextQueue->push_back(a_pWindow);
}
void RecordRun(void* a_pRuns, const oSUIPopupDescription& a_rDescription)
{
    static_cast<std::vector<const void*>*>(a_pRuns)->push_back(a_rDescription.m_pTag);
}

struct oSContextFixture : ::testing::Test
{
    oSContextFixture()
    {
        s_pContextQueue = &m_vpQueue;
        oSUIWindowManagerCalls oManager;
        oManager.m_pfnQueueDelete = &ContextQueueDelete;
        oSetUIWindowManagerCalls(&oManager);
        oSUIWindowInputState oState;
        oState.m_ppFocus = &m_pFocus;
        oSetUIWindowInputState(&oState);
        m_oDesktop.SetSize(800, 600);
    }
    ~oSContextFixture() override
    {
        m_pFocus = nullptr;
        oSetUIWindowInputState(nullptr);
        for (oCUIWindow* pWindow : m_vpQueue)
            delete pWindow;
        oSetUIWindowManagerCalls(nullptr);
        s_pContextQueue = nullptr;
    }
    oSUIPopupDescription Command(const char* a_pLabel, int32_t a_iId, bool a_bMulti, const char* a_pReason = "")
    {
        oSUIPopupDescription oDescription;
        oDescription.m_sLabel.AssignCStr(a_pLabel);
        oDescription.m_iCommandId = a_iId;
        oDescription.m_iCommandKey = 7;
        oDescription.m_bMultiSelection = a_bMulti;
        oDescription.m_sDisabledReason.AssignCStr(a_pReason);
        oDescription.m_bEnabled = a_pReason[0] == 0;
        oDescription.m_sHelp.AssignCStr("Help text");
        oDescription.m_pHandlerObject = &m_vpRuns;
        oDescription.m_pfnHandler = &RecordRun;
        return oDescription;
    }

    std::vector<oCUIWindow*> m_vpQueue;
    std::vector<const void*> m_vpRuns;
    oCUIWindow* m_pFocus = nullptr;
    oCUIDesktop m_oDesktop;
};

TEST_F(oSContextFixture, CommandsOfSeveralObjectsShareARow)
{
    oCTVector<oSUIPopupCategory> vCategories;
    oCTVector<oSUIPopupDescription> vDescriptions;
    _oCPopupMenu oCollected(&vCategories, &vDescriptions, nullptr);
    int aiObjects[3] = {};
    oSUIPopupCategory oCategory;
    oCategory.m_asTexts[0].AssignCStr("Edit");
    oCollected.AddCategory(oCategory);
    // Three objects offer "Rename", one without multi-selection; the first
    // one alone offers "Tools/Bake", twice the same reason.
    for (int i = 0; i < 3; ++i)
    {
        oCollected.SetTag(&aiObjects[i]);
        oCollected.AddItem(Command("Rename", 5, i != 1));
        if (i == 0)
            oCollected.AddItem(Command("Tools/Bake", 6, true, "No mesh"));
    }
    oCollected.SetTag(&aiObjects[2]);
    oCollected.AddItem(Command("Tools/Bake", 6, true, "No mesh"));
    oSUIContextMenu oContext;
    oContext.Begin();
    oContext.Fill(oCollected);
    oCUIMenu* pMenu = oContext.m_pMenu;
    ASSERT_NE(pMenu, nullptr);
    const struct
    {
        const char* m_pText;
        bool m_bHeader, m_bDisabled;
        const char* m_pTooltip;
    } aRows[] = {
        {"Edit", true, true, ""},
        {"Rename [3]", false, true,
         "Applies to 3 elements\n\nHelp text\n\nDisabled because of :\nDoes not support multi-selection"},
        {"Tools", false, false, ""},
    };
    ASSERT_EQ(pMenu->GetRowCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        const oSUIMenuItem& rRow = *pMenu->GetRow(i);
        EXPECT_STREQ(rRow.m_sText.GetText(), aRows[i].m_pText);
        EXPECT_EQ(rRow.m_bHeader, aRows[i].m_bHeader) << i;
        EXPECT_EQ(rRow.m_bDisabled, aRows[i].m_bDisabled) << i;
        EXPECT_STREQ(rRow.m_sSecondText.GetText(), aRows[i].m_pTooltip) << i;
    }
    oCUIMenu* pTools = pMenu->GetRow(2)->m_pSubMenu;
    ASSERT_NE(pTools, nullptr);
    ASSERT_EQ(pTools->GetRowCount(), 1u);
    const oSUIMenuItem& rBake = *pTools->GetRow(0);
    EXPECT_STREQ(rBake.m_sText.GetText(), "Bake [2]");
    EXPECT_TRUE(rBake.m_bDisabled);
    EXPECT_STREQ(rBake.m_sSecondText.GetText(),
                 "Applies to 2 elements\n\nHelp text\n\nDisabled because of :\nNo mesh");
    // Choosing a row runs the command for every object of its group.
    pTools->SetHighlight(0);
    pTools->GetRow(0)->m_bDisabled = false;
    pTools->SetHighlight(0);
    pTools->Run();
    ASSERT_EQ(m_vpRuns.size(), 2u);
    EXPECT_EQ(m_vpRuns[0], &aiObjects[0]);
    EXPECT_EQ(m_vpRuns[1], &aiObjects[2]);
    // Shown, then closed: the groups go with the close (the leak check sees
    // them otherwise).
    oContext.Show(&m_oDesktop, nullptr);
    EXPECT_EQ(oContext.m_pMenu, nullptr);
    EXPECT_TRUE(pMenu->IsVisible());
    pMenu->CloseAll();
}

TEST_F(oSContextFixture, AnEmptyContextMenuIsNotShown)
{
    oCTVector<oSUIPopupCategory> vCategories;
    oCTVector<oSUIPopupDescription> vDescriptions;
    _oCPopupMenu oCollected(&vCategories, &vDescriptions, nullptr);
    oSUIContextMenu oContext;
    oContext.Begin();
    oContext.Fill(oCollected);
    oCUIMenu* pMenu = oContext.m_pMenu;
    oContext.Show(&m_oDesktop, nullptr);
    EXPECT_EQ(pMenu->GetParent(), nullptr);
    ASSERT_EQ(m_vpQueue.size(), 1u);
    EXPECT_EQ(m_vpQueue[0], pMenu);
}
} // namespace
