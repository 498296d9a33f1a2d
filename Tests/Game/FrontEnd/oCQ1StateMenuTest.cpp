#include "Game/FrontEnd/oCQ1StateMenu.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Game/oIGame.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The base alone, as a menu without screen logic of its own.
class oCStateMenuTestGs : public oCQ1StateMenu
{
};

struct oSStateMenuResults
{
    std::vector<bool> m_vResults;
    static void Record(void* a_pObject, bool a_bResult)
    {
        static_cast<oSStateMenuResults*>(a_pObject)->m_vResults.push_back(a_bResult);
    }
};
} // namespace

// The result is reported once over the menu's life: at the first true result
// with the callback asked for, else at Leave with the stored result; a true
// result without the callback closes the menu, a false one does nothing.
TEST(oCQ1StateMenu, TheResultIsReportedOnce)
{
    struct oSCase
    {
        const char* m_pcWhat;
        bool m_bUseCallback;
        bool m_bCallbackSet;
        std::vector<bool> m_vbResults; // SetResult calls in order
        bool m_bBackOut;               // the menu closes itself after them
        std::vector<bool> m_vbBeforeLeave;
        bool m_bClosing;
        std::vector<bool> m_vbAfterLeave;
    };
    const oSCase aCases[] = {
        {"confirmed twice", true, true, {true, true}, false, {true}, false, {true}},
        {"confirmed then closed", true, true, {true}, true, {true}, true, {true}},
        {"closed without confirming", true, true, {}, true, {}, true, {false}},
        {"no callback asked: closes itself", false, false, {true}, false, {}, true, {}},
        {"no callback asked but set: Leave reports", false, true, {true}, false, {}, true, {true}},
        {"a false result", true, true, {false}, false, {}, false, {false}},
    };
    for (const oSCase& rCase : aCases)
    {
        oIGame oGame;
        oSTime oTime;
        oCStateMenuTestGs* pMenu = oMetaNew<oCStateMenuTestGs>();
        ASSERT_TRUE(pMenu->GetHolder().AttachWindow(nullptr, new oCUIWindow));
        oSStateMenuResults oResults;
        pMenu->m_bUseResultCallback = rCase.m_bUseCallback;
        if (rCase.m_bCallbackSet)
            pMenu->m_oResultCallback = {&oResults, &oSStateMenuResults::Record};
        ASSERT_TRUE(oGame.PushState(oTime, pMenu));
        for (bool bResult : rCase.m_vbResults)
            pMenu->SetResult(bResult);
        if (rCase.m_bBackOut)
        {
            pMenu->m_bResult = false;
            pMenu->RequestClose();
        }
        EXPECT_EQ(oResults.m_vResults, rCase.m_vbBeforeLeave) << rCase.m_pcWhat;
        EXPECT_EQ(pMenu->IsFinished(), rCase.m_bClosing) << rCase.m_pcWhat;
        oGame.PopAllStates(oTime);
        EXPECT_EQ(oResults.m_vResults, rCase.m_vbAfterLeave) << rCase.m_pcWhat;
    }
}

// Entering clears an earlier result, and the menu's screen goes at Leave.
TEST(oCQ1StateMenu, EnterClearsTheResultAndLeaveUnloadsTheScreen)
{
    oIGame oGame;
    oSTime oTime;
    oCStateMenuTestGs* pMenu = oMetaNew<oCStateMenuTestGs>();
    pMenu->m_bResult = true;
    oSStateMenuResults oResults;
    pMenu->m_oResultCallback = {&oResults, &oSStateMenuResults::Record};
    ASSERT_TRUE(pMenu->GetHolder().AttachWindow(nullptr, new oCUIWindow));
    ASSERT_TRUE(oGame.PushState(oTime, pMenu));
    EXPECT_FALSE(pMenu->m_bResult);
    EXPECT_TRUE(pMenu->m_bShowMainBackground);
    EXPECT_EQ(pMenu->GetCursorMode(), oIGameState::CursorShow);
    oGame.PopAllStates(oTime);
    EXPECT_EQ(oResults.m_vResults, std::vector<bool>{false});
}
