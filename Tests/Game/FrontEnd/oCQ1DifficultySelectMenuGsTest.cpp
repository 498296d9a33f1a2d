#include "Game/FrontEnd/oCQ1DifficultySelectMenuGs.h"

#include "Common/Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Ui/oCUIGameButton.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class oCFrontEndTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        oSortInitHooks();
        oRunInitHooks(true);
    }
    void TearDown() override { oRunInitHooks(false); }
};
::testing::Environment* const s_pFrontEndTestEnvironment =
    ::testing::AddGlobalTestEnvironment(new oCFrontEndTestEnvironment);

// A plain state to stack above the menu.
class oCDifficultyTestGs : public oIGameState
{
};

struct oSDifficultyResults
{
    std::vector<bool> m_vResults;
    static void Record(void* a_pObject, bool a_bResult)
    {
        static_cast<oSDifficultyResults*>(a_pObject)->m_vResults.push_back(a_bResult);
    }
};

// A menu whose description holds the two-button bar.
oCQ1DifficultySelectMenuGs* DifficultyTestMenu(oCUIGameButton*& a_rpSelect, oCUIGameButton*& a_rpBack)
{
    oCQ1DifficultySelectMenuGs* pMenu = oMetaNew<oCQ1DifficultySelectMenuGs>();
    oCUIWindow* pRoot = new oCUIWindow;
    for (const char* pcBar : {"SELECT_INPUT", "BACK_INPUT"})
    {
        oCUIWindow* pBar = new oCUIWindow;
        pBar->SetName(pcBar);
        oCUIGameButton* pButton = new oCUIGameButton;
        pButton->SetName("BUTTON");
        pBar->AddChild(pButton);
        pRoot->AddChild(pBar);
        (pcBar[0] == 'S' ? a_rpSelect : a_rpBack) = pButton;
    }
    EXPECT_TRUE(pMenu->GetHolder().AttachWindow(nullptr, pRoot));
    return pMenu;
}
} // namespace

TEST(oCQ1DifficultySelectMenuGs, SelectDeliversOnceAndClosesTheStatesAbove)
{
    struct oSCase
    {
        bool m_bImmediate;
        bool m_bBound;
        int m_iClicks;
        std::vector<bool> m_vAfterClicks;
        std::vector<bool> m_vAfterLeave;
    };
    const oSCase aCases[] = {
        {true, true, 2, {true}, {true}},  // twice: once
        {false, true, 1, {}, {true}},     // delivered by Leave
        {true, false, 1, {}, {}},         // unbound: marked delivered all the same
    };
    for (const oSCase& rCase : aCases)
    {
        oIGame oGame;
        oSTime oTime;
        oGame.PushState(oTime, oMetaNew<oCDifficultyTestGs>());
        oCUIGameButton* pSelect = nullptr;
        oCUIGameButton* pBack = nullptr;
        oCQ1DifficultySelectMenuGs* pMenu = DifficultyTestMenu(pSelect, pBack);
        oSDifficultyResults oResults;
        pMenu->m_bUseResultCallback = rCase.m_bImmediate;
        if (rCase.m_bBound)
            pMenu->m_oResultCallback = {&oResults, &oSDifficultyResults::Record};
        oGame.PushState(oTime, pMenu);
        oCDifficultyTestGs* pAbove = oMetaNew<oCDifficultyTestGs>();
        oCDifficultyTestGs* pTop = oMetaNew<oCDifficultyTestGs>();
        oGame.PushState(oTime, pAbove);
        oGame.PushState(oTime, pTop);
        for (int i = 0; i < rCase.m_iClicks; ++i)
            pSelect->Press();
        EXPECT_TRUE(pMenu->m_bResult);
        EXPECT_TRUE(pMenu->IsFinished());
        EXPECT_TRUE(pAbove->IsFinished());
        EXPECT_TRUE(pTop->IsFinished());
        EXPECT_EQ(pMenu->m_bResultReported, rCase.m_bImmediate);
        EXPECT_EQ(oResults.m_vResults, rCase.m_vAfterClicks);
        for (int i = 0; i < 4; ++i)
            oGame.Update(oTime);
        EXPECT_EQ(oGame.GetStateCount(), 1u);
        EXPECT_EQ(oResults.m_vResults, rCase.m_vAfterLeave);
        oGame.PopAllStates(oTime);
    }
}

TEST(oCQ1DifficultySelectMenuGs, BackOnlyClosesTheMenu)
{
    oIGame oGame;
    oSTime oTime;
    oCUIGameButton* pSelect = nullptr;
    oCUIGameButton* pBack = nullptr;
    oCQ1DifficultySelectMenuGs* pMenu = DifficultyTestMenu(pSelect, pBack);
    oSDifficultyResults oResults;
    pMenu->m_oResultCallback = {&oResults, &oSDifficultyResults::Record};
    oGame.PushState(oTime, pMenu);
    pBack->Press();
    EXPECT_TRUE(pMenu->IsFinished());
    EXPECT_FALSE(pMenu->m_bResult);
    oGame.Update(oTime);
    EXPECT_EQ(oGame.GetStateCount(), 0u);
    EXPECT_EQ(oResults.m_vResults, std::vector<bool>{false});
}
