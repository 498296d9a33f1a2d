#include "Game/FrontEnd/oCQ1PlayGs.h"

#include "Common/Reflection/oMetaAlloc.h"
#include "Game/FrontEnd/oCQ1DifficultySelectMenuGs.h"
#include "Game/World/oCQ1Game.h"

#include <gtest/gtest.h>

TEST(oCQ1PlayGs, OnlyTheShopTheLevelSelectorAndTheCreditsLeaveTheGameRunning)
{
    struct oSCase
    {
        const char* m_pcClass;
        bool m_bPauses;
    };
    const oSCase aCases[] = {
        {"oCQ1ShopMenuGs", false},
        {"oCQ1LevelSelectorGs", false},
        {"oCQ1GameCreditsGs", false},
        {"oCGameCreditsGs", true}, // the engine's credits are another class
        {"oCQ1PauseMenuGs", true},
        {"oCQ1SaveMenuGs", true},
        {"oCQ1ModalSystemMessageGs", true},
        {nullptr, true},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oCQ1PlayGs::PausesGame(rCase.m_pcClass), rCase.m_bPauses)
            << (rCase.m_pcClass ? rCase.m_pcClass : "null");
}

// A menu opened above the play state pauses the legacy game until it closes.
TEST(oCQ1PlayGs, AMenuAboveThePlayStatePausesTheGameUntilItCloses)
{
    oCQ1Game oGame;
    oSTime oTime;
    oCQ1PlayGs* pPlay = oMetaNew<oCQ1PlayGs>();
    ASSERT_TRUE(oGame.PushState(oTime, pPlay));
    EXPECT_FALSE(oGame.GetLifeCycle().IsPaused());
    auto* pMenu = oMetaNew<oCQ1DifficultySelectMenuGs>();
    ASSERT_TRUE(oGame.PushState(oTime, pMenu));
    EXPECT_TRUE(oGame.GetLifeCycle().IsPaused());
    pMenu->RequestClose();
    for (int i = 0; i < 3; ++i)
        oGame.Update(oTime);
    EXPECT_EQ(oGame.GetTopState(), pPlay);
    EXPECT_FALSE(oGame.GetLifeCycle().IsPaused());
    oGame.PopAllStates(oTime);
    EXPECT_TRUE(oGame.GetLifeCycle().IsPaused());
}
