#include "Kernel/Threads/oSInitHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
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

namespace
{
enum class eHookAct
{
    Nothing,
    UnregisterSelf,
    UnregisterNext,
    DestroySelf,
    DestroyNext,
    AddLower,
    RebuildSelf,
    RebuildNext,
};

// Four hooks A 300, S 200, B 100, C 50, each in storage of its own on the
// heap; S acts once, in the start pass or in the stop pass. "Next" is the
// hook the pass reaches after S: B when starting, A when stopping.
struct oSActingHooks
{
    oSInitHookList* m_pList = nullptr;
    eHookAct m_eAct = eHookAct::Nothing;
    bool m_bActOnStart = true;
    std::unique_ptr<std::optional<oSInitHook>> m_apHooks[4]; // A, S, B, C
    std::optional<oSInitHook> m_oAdded;
};
oSActingHooks* g_pActing = nullptr;

void HookX(bool b) { Record("X", b); }
void HookD(bool b) { Record("D", b); }

void HookS(bool b)
{
    Record("S", b);
    oSActingHooks& rHooks = *g_pActing;
    if (b != rHooks.m_bActOnStart)
        return;
    const eHookAct eAct = std::exchange(rHooks.m_eAct, eHookAct::Nothing);
    std::optional<oSInitHook>& rSelf = *rHooks.m_apHooks[1];
    const int iNext = b ? 2 : 0;
    std::optional<oSInitHook>& rNext = *rHooks.m_apHooks[iNext];
    const uint32_t uNextPriority = b ? 100 : 300;
    switch (eAct)
    {
    case eHookAct::Nothing: break;
    case eHookAct::UnregisterSelf: rHooks.m_pList->Unregister(*rSelf); break;
    case eHookAct::UnregisterNext: rHooks.m_pList->Unregister(*rNext); break;
    case eHookAct::DestroySelf: rHooks.m_apHooks[1].reset(); break;
    case eHookAct::DestroyNext: rHooks.m_apHooks[iNext].reset(); break;
    case eHookAct::AddLower: rHooks.m_oAdded.emplace(*rHooks.m_pList, &HookD, 150); break;
    case eHookAct::RebuildSelf:
        rSelf.reset();
        rSelf.emplace(*rHooks.m_pList, &HookX, 200);
        break;
    case eHookAct::RebuildNext:
        rNext.reset();
        rNext.emplace(*rHooks.m_pList, &HookX, uNextPriority);
        break;
    }
}
} // namespace

// A hook that leaves the list, destroys or rebuilds a hook in its storage, or
// registers one, while the pass calls it: the pass goes on with the hooks it
// has not reached, each told apart by identity (one built in a destroyed
// one's storage is another hook, started in this pass when it sits ahead of
// the pass); a hook that went is not touched again.
TEST_F(oSInitHookTest, HookChangingTheHooksWhileCalledKeepsThePassOnTrack)
{
    using oStrings = std::vector<std::string>;
    struct oSCase
    {
        const char* m_pName;
        eHookAct m_eAct;
        bool m_bActOnStart;
        uint32_t m_uStartVisits;
        uint32_t m_uStopVisits;
        oStrings m_asCalls;
    };
    const oSCase aCases[] = {
        {"nothing", eHookAct::Nothing, true, 4, 4, {"+A", "+S", "+B", "+C", "-C", "-B", "-S", "-A"}},
        {"start: unregister self", eHookAct::UnregisterSelf, true, 4, 3, {"+A", "+S", "+B", "+C", "-C", "-B", "-A"}},
        {"start: unregister the next", eHookAct::UnregisterNext, true, 3, 3, {"+A", "+S", "+C", "-C", "-S", "-A"}},
        {"start: destroy self", eHookAct::DestroySelf, true, 4, 3, {"+A", "+S", "+B", "+C", "-C", "-B", "-A"}},
        {"start: destroy the next", eHookAct::DestroyNext, true, 3, 3, {"+A", "+S", "+C", "-C", "-S", "-A"}},
        {"start: add a lower one", eHookAct::AddLower, true, 5, 5,
         {"+A", "+S", "+D", "+B", "+C", "-C", "-B", "-D", "-S", "-A"}},
        {"start: rebuild self in place", eHookAct::RebuildSelf, true, 5, 4,
         {"+A", "+S", "+X", "+B", "+C", "-C", "-B", "-X", "-A"}},
        {"start: rebuild the next in place", eHookAct::RebuildNext, true, 4, 4,
         {"+A", "+S", "+X", "+C", "-C", "-X", "-S", "-A"}},
        {"stop: unregister self", eHookAct::UnregisterSelf, false, 4, 4, {"+A", "+S", "+B", "+C", "-C", "-B", "-S", "-A"}},
        {"stop: unregister the next", eHookAct::UnregisterNext, false, 4, 3, {"+A", "+S", "+B", "+C", "-C", "-B", "-S"}},
        {"stop: destroy self", eHookAct::DestroySelf, false, 4, 4, {"+A", "+S", "+B", "+C", "-C", "-B", "-S", "-A"}},
        {"stop: destroy the next", eHookAct::DestroyNext, false, 4, 3, {"+A", "+S", "+B", "+C", "-C", "-B", "-S"}},
        // Registered behind the pass: not reached. Not started: not stopped.
        {"stop: add a lower one", eHookAct::AddLower, false, 4, 4, {"+A", "+S", "+B", "+C", "-C", "-B", "-S", "-A"}},
        // Registered ahead of the pass: reached, but it never started.
        {"stop: rebuild self in place", eHookAct::RebuildSelf, false, 4, 5,
         {"+A", "+S", "+B", "+C", "-C", "-B", "-S", "-A"}},
        {"stop: rebuild the next in place", eHookAct::RebuildNext, false, 4, 4,
         {"+A", "+S", "+B", "+C", "-C", "-B", "-S"}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        g_aInitHookCalls.clear();
        oSActingHooks oHooks;
        oHooks.m_pList = &m_oList;
        oHooks.m_eAct = rCase.m_eAct;
        oHooks.m_bActOnStart = rCase.m_bActOnStart;
        g_pActing = &oHooks;
        const oFnInitHook apfnHooks[4] = {&HookA, &HookS, &HookB, &HookC};
        const uint32_t auPriorities[4] = {300, 200, 100, 50};
        for (int i = 0; i < 4; ++i)
        {
            oHooks.m_apHooks[i] = std::make_unique<std::optional<oSInitHook>>();
            oHooks.m_apHooks[i]->emplace(m_oList, apfnHooks[i], auPriorities[i]);
        }
        m_oList.Sort();
        EXPECT_EQ(m_oList.Run(true), rCase.m_uStartVisits);
        EXPECT_EQ(m_oList.Run(false), rCase.m_uStopVisits);
        EXPECT_EQ(g_aInitHookCalls, rCase.m_asCalls);
        EXPECT_FALSE(m_oList.IsRunning());
        for (const oSInitHook* pHook : m_oList.GetHooks())
            EXPECT_FALSE(pHook->m_bStarted);
        g_pActing = nullptr;
    }
    EXPECT_FALSE(m_oList.IsInitialised());
}

namespace
{
enum class eListAct
{
    Nothing,
    DestroyTheList,
    RebuildTheListInPlace,
    // Runs the same pass again from inside, whose call of S destroys the list.
    DestroyTheListInANestedPass,
};

// The list and four hooks A 300, S 200, B 100, C 50, each in storage of its
// own on the heap; S acts once, in the start pass or in the stop pass. A list
// destroyed frees its storage; one rebuilt keeps it.
struct oSListActingHooks
{
    std::unique_ptr<std::optional<oSInitHookList>> m_pList;
    oSInitHookList* List() const { return m_pList && m_pList->has_value() ? &**m_pList : nullptr; }
    eListAct m_eAct = eListAct::Nothing;
    bool m_bActOnStart = true;
    uint32_t m_uNestedVisits = 0;
    std::unique_ptr<std::optional<oSInitHook>> m_apHooks[4]; // A, S, B, C
};
oSListActingHooks* g_pListActing = nullptr;

void HookListS(bool b)
{
    Record("S", b);
    oSListActingHooks& rHooks = *g_pListActing;
    if (b != rHooks.m_bActOnStart)
        return;
    switch (std::exchange(rHooks.m_eAct, eListAct::Nothing))
    {
    case eListAct::Nothing: break;
    case eListAct::DestroyTheList: rHooks.m_pList.reset(); break;
    case eListAct::RebuildTheListInPlace:
        rHooks.m_pList->reset();
        rHooks.m_pList->emplace();
        break;
    case eListAct::DestroyTheListInANestedPass:
        rHooks.m_eAct = eListAct::DestroyTheList;
        rHooks.m_uNestedVisits = rHooks.List()->Run(b);
        break;
    }
}
} // namespace

// A hook that destroys the list while a pass calls it (also from a pass run
// inside it, or building another list in its storage) ends the pass there:
// nothing of the list is touched after, the pass answers the hooks visited,
// and the hooks the list held are let go (their destruction touches no list).
TEST(oSInitHookListLife, AHookDestroyingTheListEndsThePass)
{
    using oStrings = std::vector<std::string>;
    struct oSCase
    {
        const char* m_pName;
        eListAct m_eAct;
        bool m_bActOnStart;
        uint32_t m_uStartVisits;
        uint32_t m_uStopVisits;
        uint32_t m_uNestedVisits;
        oStrings m_asCalls;
        bool m_abStartedAfter[4];
    };
    const oSCase aCases[] = {
        {"nothing", eListAct::Nothing, true, 4, 4, 0,
         {"+A", "+S", "+B", "+C", "-C", "-B", "-S", "-A"}, {false, false, false, false}},
        {"start: destroy the list", eListAct::DestroyTheList, true, 2, 0, 0, {"+A", "+S"}, {true, true, false, false}},
        {"start: rebuild the list in place", eListAct::RebuildTheListInPlace, true, 2, 0, 0, {"+A", "+S"},
         {true, true, false, false}},
        {"start: destroy the list in a nested pass", eListAct::DestroyTheListInANestedPass, true, 2, 0, 2,
         {"+A", "+S", "+S"}, {true, true, false, false}},
        {"stop: destroy the list", eListAct::DestroyTheList, false, 4, 3, 0,
         {"+A", "+S", "+B", "+C", "-C", "-B", "-S"}, {true, false, false, false}},
        {"stop: rebuild the list in place", eListAct::RebuildTheListInPlace, false, 4, 3, 0,
         {"+A", "+S", "+B", "+C", "-C", "-B", "-S"}, {true, false, false, false}},
        {"stop: destroy the list in a nested pass", eListAct::DestroyTheListInANestedPass, false, 4, 3, 3,
         {"+A", "+S", "+B", "+C", "-C", "-B", "-S", "-S"}, {true, false, false, false}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        g_aInitHookCalls.clear();
        oSListActingHooks oHooks;
        oHooks.m_pList = std::make_unique<std::optional<oSInitHookList>>();
        oHooks.m_pList->emplace();
        oHooks.m_eAct = rCase.m_eAct;
        oHooks.m_bActOnStart = rCase.m_bActOnStart;
        g_pListActing = &oHooks;
        const oFnInitHook apfnHooks[4] = {&HookA, &HookListS, &HookB, &HookC};
        const uint32_t auPriorities[4] = {300, 200, 100, 50};
        for (int i = 0; i < 4; ++i)
        {
            oHooks.m_apHooks[i] = std::make_unique<std::optional<oSInitHook>>();
            oHooks.m_apHooks[i]->emplace(**oHooks.m_pList, apfnHooks[i], auPriorities[i]);
        }
        oHooks.List()->Sort();
        EXPECT_EQ(oHooks.List()->Run(true), rCase.m_uStartVisits);
        // A list that went passes nothing more: a rebuilt one is empty.
        const uint32_t uStop = oHooks.List() ? oHooks.List()->Run(false) : 0;
        EXPECT_EQ(uStop, rCase.m_uStopVisits);
        EXPECT_EQ(oHooks.m_uNestedVisits, rCase.m_uNestedVisits);
        EXPECT_EQ(g_aInitHookCalls, rCase.m_asCalls);
        const bool bListWent = rCase.m_eAct != eListAct::Nothing;
        if (const oSInitHookList* pList = oHooks.List())
        {
            EXPECT_FALSE(pList->IsRunning());
            EXPECT_EQ(pList->GetCount(), bListWent ? 0u : 4u);
        }
        for (int i = 0; i < 4; ++i)
        {
            const oSInitHook& rHook = **oHooks.m_apHooks[i];
            EXPECT_EQ(rHook.m_bStarted, rCase.m_abStartedAfter[i]) << i;
            if (bListWent)
            {
                EXPECT_EQ(rHook.GetList(), nullptr) << i;
                EXPECT_EQ(rHook.m_pOwner, nullptr) << i;
            }
        }
        // The hooks go after the list that let them go, or before it.
        for (auto& rpHook : oHooks.m_apHooks)
            rpHook.reset();
        EXPECT_TRUE(!oHooks.List() || !oHooks.List()->IsInitialised());
        g_pListActing = nullptr;
    }
}
