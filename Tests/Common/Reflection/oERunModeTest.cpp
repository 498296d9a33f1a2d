#include "Common/Reflection/oERunMode.h"

#include <gtest/gtest.h>

TEST(oERunMode, SwitchesSelectTheModeAndTheLastOneWins)
{
    struct oSCase
    {
        std::vector<const char*> m_vArgs;
        oERunMode m_eStart;
        oERunMode m_eExpected;
    };
    const oSCase aCases[] = {
        {{"game"}, oERunMode::Default, oERunMode::Default},
        {{"game", "-dev"}, oERunMode::Default, oERunMode::Development},
        {{"game", "-dev", "-demo"}, oERunMode::Default, oERunMode::Default},
        {{"game", "-demo", "-dev"}, oERunMode::Default, oERunMode::Development},
        {{"game", "-devx", "-level=1"}, oERunMode::Default, oERunMode::Default},
        {{"game"}, oERunMode::Development, oERunMode::Development},
        // The program name is not a switch.
        {{"-dev"}, oERunMode::Default, oERunMode::Default},
    };
    for (const oSCase& rCase : aCases)
    {
        oSetRunMode(rCase.m_eStart);
        oApplyRunModeSwitches(static_cast<int>(rCase.m_vArgs.size()), rCase.m_vArgs.data());
        EXPECT_EQ(oGetRunMode(), rCase.m_eExpected);
        EXPECT_EQ(oIsDevelopmentRunMode(), rCase.m_eExpected == oERunMode::Development);
    }
    oSetRunMode(oERunMode::Default);
}
