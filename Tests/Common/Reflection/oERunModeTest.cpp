#include "Common/Reflection/oERunMode.h"

#include "Kernel/Process/oSCommandLine.h"

#include <gtest/gtest.h>

#include <vector>

TEST(oERunMode, ValuesAreDevelopmentZeroAndDefaultOne)
{
    EXPECT_EQ(static_cast<uint32_t>(oERunMode::Development), 0u);
    EXPECT_EQ(static_cast<uint32_t>(oERunMode::Default), 1u);
}

TEST(oERunMode, DevWinsOverDemoWhereverEitherStands)
{
    struct oSCase
    {
        std::vector<const char*> m_vArgs;
        oERunMode m_eStart;
        oERunMode m_eExpected;
    };
    const oSCase aCases[] = {
        {{"game"}, oERunMode::Default, oERunMode::Default},
        {{"game"}, oERunMode::Development, oERunMode::Development},
        {{"game", "-dev"}, oERunMode::Default, oERunMode::Development},
        {{"game", "-dev", "-demo"}, oERunMode::Default, oERunMode::Development},
        {{"game", "-demo", "-dev"}, oERunMode::Default, oERunMode::Development},
        {{"game", "-demo"}, oERunMode::Development, oERunMode::Default},
        {{"game", "-dev=x"}, oERunMode::Default, oERunMode::Development},
        {{"game", "-devx", "-level=1"}, oERunMode::Default, oERunMode::Default},
        {{"game", "-devx", "-demo"}, oERunMode::Development, oERunMode::Default},
        {{"game", "-demox"}, oERunMode::Development, oERunMode::Development},
    };
    for (const oSCase& rCase : aCases)
    {
        oSCommandLine oLine;
        oLine.Set(static_cast<int>(rCase.m_vArgs.size()), rCase.m_vArgs.data());
        oSetRunMode(rCase.m_eStart);
        oApplyRunModeSwitches(oLine);
        EXPECT_EQ(oGetRunMode(), rCase.m_eExpected) << rCase.m_vArgs.back();
        EXPECT_EQ(oIsDevelopmentRunMode(), rCase.m_eExpected == oERunMode::Development);
    }
    oSetRunMode(oERunMode::Default);
}
