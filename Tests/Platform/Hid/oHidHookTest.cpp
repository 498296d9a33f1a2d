#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Platform/Hid/oPlatformHid.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string& HidLog()
{
    static std::string s_sLog;
    return s_sLog;
}
int s_iHidInitResult = 0;
int HidTestInit()
{
    HidLog() += "init ";
    return s_iHidInitResult;
}
int HidTestExit()
{
    HidLog() += "exit ";
    return 0;
}
const oSPlatformHidBackend s_oHidTestBackend = {&HidTestInit, &HidTestExit};
} // namespace

TEST(oHidHook, StartsUnlessDisabledAndStopsOnlyAfterASuccessfulStart)
{
    struct oSCase
    {
        const char* m_pArgument;
        int m_iInitResult;
        const char* m_pLog;
        int m_iKept;
    };
    const oSCase aCases[] = {
        {"-dev", 0, "init exit ", 0},
        {"-disablehid", 0, "", 1},
        {"-disablehid=1", 0, "", 1},    // the switch followed by '=' still counts
        {"-disablehidden", 0, "init exit ", 0}, // followed by a letter it does not
        {"-dev", -1, "init ", -1},     // a failed start is kept and nothing is stopped (last: it stays)
    };
    const oSPlatformHidBackend* pPrevious = oSetPlatformHidBackend(&s_oHidTestBackend);
    for (const oSCase& rCase : aCases)
    {
        const char* const apArgs[] = {"game", rCase.m_pArgument};
        oSCommandLine oLine;
        oLine.Set(2, apArgs);
        oSetCommandLine(&oLine);
        HidLog().clear();
        s_iHidInitResult = rCase.m_iInitResult;
        ASSERT_EQ(oGetHidHookResult(), 1) << "nothing started before";
        oHidHook(true);
        EXPECT_EQ(oGetHidHookResult(), rCase.m_iKept) << rCase.m_pArgument;
        oHidHook(false);
        EXPECT_EQ(HidLog(), rCase.m_pLog) << rCase.m_pArgument;
        oSetCommandLine(nullptr);
    }
    oSetPlatformHidBackend(pPrevious);
}

TEST(oHidHook, TheLibraryItselfStartsAndStops)
{
    EXPECT_EQ(oPlatformHidInit(), 0);
    EXPECT_EQ(oPlatformHidExit(), 0);
}

TEST(oHidHook, IsAStartUpHookOfPriority3000)
{
    std::uint32_t uFound = 0;
    for (oSInitHook* pHook : oGetInitHookList().GetHooks())
        if (pHook->m_pfnHook == &oHidHook)
        {
            ++uFound;
            EXPECT_EQ(pHook->m_uPriority, 3000u);
        }
    EXPECT_EQ(uFound, 1u);
}
