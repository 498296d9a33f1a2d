#include "Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_aInitHookCalls;

void Record(const char* a_pName, bool a_bStart)
{
    g_aInitHookCalls.push_back(std::string(a_bStart ? "+" : "-") + a_pName);
}

void HookA(bool b) { Record("A", b); }
void HookB(bool b) { Record("B", b); }
void HookC(bool b) { Record("C", b); }
void HookZero(bool b) { Record("0", b); }

class oSInitHookTest : public ::testing::Test
{
protected:
    void SetUp() override { g_aInitHookCalls.clear(); }
    oSInitHookList m_oList;
};

// A hook registered in this file from a static initialiser, in the process list.
oSInitHook g_oTestTargetHook(&oNullInitHook, 42);
} // namespace

TEST_F(oSInitHookTest, EqualPrioritiesStartInRegistrationOrderAndStopReversed)
{
    oSInitHook oA(m_oList, &HookA, 100);
    oSInitHook oB(m_oList, &HookB, 100);
    oSInitHook oC(m_oList, &HookC, 200);
    m_oList.Sort();
    EXPECT_EQ(m_oList.Run(true), 3u);
    EXPECT_EQ(m_oList.Run(false), 3u);
    EXPECT_EQ(g_aInitHookCalls, (std::vector<std::string>{"+C", "+A", "+B", "-B", "-A", "-C"}));
}

TEST_F(oSInitHookTest, PrioritiesCompareUnsigned)
{
    oSInitHook oA(m_oList, &HookA, 0x80000000u);
    oSInitHook oB(m_oList, &HookB, 1);
    oSInitHook oZero(m_oList, &HookZero, 0);
    m_oList.Sort();
    m_oList.Run(true);
    m_oList.Run(false);
    EXPECT_EQ(g_aInitHookCalls, (std::vector<std::string>{"+A", "+B", "+0", "-0", "-B", "-A"}));
}

namespace
{
oSInitHookList* g_pNestedList = nullptr;
uint32_t g_uNestedPriority = 0;
std::unique_ptr<oSInitHook> g_pNestedHook;

void HookNested(bool b)
{
    Record("N", b);
}

void HookRegistering(bool b)
{
    Record("R", b);
    if (b)
        g_pNestedHook = std::make_unique<oSInitHook>(*g_pNestedList, &HookNested, g_uNestedPriority);
}
} // namespace

TEST_F(oSInitHookTest, LowerHookRegisteredDuringPassStartsInSamePass)
{
    g_pNestedList = &m_oList;
    g_uNestedPriority = 50;
    {
        oSInitHook oR(m_oList, &HookRegistering, 100);
        oSInitHook oA(m_oList, &HookA, 10);
        m_oList.Sort();
        m_oList.Run(true);
        EXPECT_EQ(g_aInitHookCalls, (std::vector<std::string>{"+R", "+N", "+A"}));
        m_oList.Run(false);
        g_pNestedHook.reset();
    }
    EXPECT_FALSE(m_oList.IsInitialised());
}

TEST_F(oSInitHookTest, HigherHookRegisteredDuringPassWaitsForNextPass)
{
    g_pNestedList = &m_oList;
    g_uNestedPriority = 500;
    oSInitHook oR(m_oList, &HookRegistering, 100);
    m_oList.Sort();
    m_oList.Run(true);
    EXPECT_EQ(g_aInitHookCalls, (std::vector<std::string>{"+R"}));
    EXPECT_EQ(m_oList.GetHooks().GetFirst(), g_pNestedHook.get());
    m_oList.Run(true);
    EXPECT_EQ(g_aInitHookCalls, (std::vector<std::string>{"+R", "+N"}));
    m_oList.Run(false);
    g_pNestedHook.reset();
}

TEST_F(oSInitHookTest, HookWithoutFunctionIsSkippedAndNotCounted)
{
    oSInitHook oNull(m_oList, nullptr, 300);
    oSInitHook oEmpty(m_oList, &oNullInitHook, 200);
    oSInitHook oA(m_oList, &HookA, 100);
    m_oList.Sort();
    EXPECT_EQ(m_oList.GetCount(), 3u);
    EXPECT_EQ(m_oList.Run(true), 1u);
    EXPECT_EQ(m_oList.Run(false), 1u);
    EXPECT_EQ(g_aInitHookCalls, (std::vector<std::string>{"+A", "-A"}));
    EXPECT_FALSE(oNull.m_bStarted);
}

TEST_F(oSInitHookTest, SecondStartPassStartsNothing)
{
    oSInitHook oA(m_oList, &HookA, 1);
    oSInitHook oB(m_oList, &HookB, 2);
    m_oList.Sort();
    m_oList.Run(true);
    m_oList.Run(true);
    m_oList.Run(false);
    m_oList.Run(false);
    EXPECT_EQ(g_aInitHookCalls, (std::vector<std::string>{"+B", "+A", "-A", "-B"}));
}

TEST_F(oSInitHookTest, EmptyListRunsNothing)
{
    EXPECT_EQ(m_oList.Run(true), 0u);
    m_oList.Sort();
    EXPECT_FALSE(m_oList.IsInitialised());
}

TEST_F(oSInitHookTest, LastUnregisterResetsList)
{
    {
        oSInitHook oA(m_oList, &HookA, 1);
        EXPECT_TRUE(m_oList.IsInitialised());
    }
    EXPECT_FALSE(m_oList.IsInitialised());
    EXPECT_EQ(m_oList.GetCount(), 0u);
    oSInitHook oB(m_oList, &HookB, 1);
    EXPECT_EQ(m_oList.GetCount(), 1u);
}

namespace
{
void HookThrowing(bool b)
{
    Record("T", b);
    if (b)
        throw std::runtime_error("start failed");
}
} // namespace

TEST_F(oSInitHookTest, ThrowingHookLeavesPassAndStaysStopped)
{
    oSInitHook oA(m_oList, &HookA, 300);
    oSInitHook oT(m_oList, &HookThrowing, 200);
    oSInitHook oB(m_oList, &HookB, 100);
    m_oList.Sort();
    EXPECT_THROW(m_oList.Run(true), std::runtime_error);
    EXPECT_FALSE(m_oList.IsRunning());
    EXPECT_FALSE(oT.m_bStarted);
    m_oList.Run(false);
    EXPECT_EQ(g_aInitHookCalls, (std::vector<std::string>{"+A", "+T", "-A"}));
}

// Hooks registered by static initialisers of library files that nothing in
// this program refers to must still be in the process list: the linker keeps
// whole libraries.
TEST(oSInitHookProcessList, HoldsHooksOfEveryFileOfTheTarget)
{
    std::vector<uint32_t> aKernelPriorities;
    bool bTestHookFound = false;
    for (oSInitHook* pHook : oGetInitHookList().GetHooks())
    {
        if (pHook->m_uPriority >= 10000)
            aKernelPriorities.push_back(pHook->m_uPriority);
        bTestHookFound |= pHook == &g_oTestTargetHook;
    }
    std::sort(aKernelPriorities.begin(), aKernelPriorities.end());
    // The COM apartment and the shared node pools.
    EXPECT_EQ(aKernelPriorities, (std::vector<uint32_t>{10000, 30000}));
    EXPECT_TRUE(bTestHookFound);
}
