#include "Legacy/Cinematics/KStateTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// An owner whose states are members of a part of it (the adjustment).
struct KStateTablePart
{
    std::vector<std::string> m_vCalls;
    int m_iUpdateAnswer = 0;
};

struct KStateTableOwner
{
    int m_iBefore = 0;
    KStateTablePart m_oPart;
};

int StateTableCallback(void* a_pOwner, int a_iState, int a_iPhase, int a_iArgument)
{
    KStateTablePart* pPart = static_cast<KStateTablePart*>(a_pOwner);
    pPart->m_vCalls.push_back(std::to_string(a_iState) + ":" + std::to_string(a_iPhase) + ":" +
                              std::to_string(a_iArgument));
    return a_iPhase == KStateTable::PhaseUpdate ? pPart->m_iUpdateAnswer : 0;
}

int StateTableZero(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return StateTableCallback(a_pOwner, 0, a_iPhase, a_iArgument);
}

int StateTableOne(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return StateTableCallback(a_pOwner, 1, a_iPhase, a_iArgument);
}

int StateTableTwo(void* a_pOwner, int a_iPhase, int a_iArgument)
{
    return StateTableCallback(a_pOwner, 2, a_iPhase, a_iArgument);
}

// The three states, called on the owner's part.
struct KStateTableEntries
{
    explicit KStateTableEntries(KStateTableOwner& a_rOwner)
    {
        const std::ptrdiff_t iPart =
            reinterpret_cast<char*>(&a_rOwner.m_oPart) - reinterpret_cast<char*>(&a_rOwner);
        m_aEntries[0] = {&StateTableZero, iPart};
        m_aEntries[1] = {&StateTableOne, iPart};
        m_aEntries[2] = {&StateTableTwo, iPart};
    }
    KStateEntry m_aEntries[3];
};
} // namespace

TEST(KStateTableTest, SwitchingLeavesTheCurrentStateWithTheNewOneAndEntersTheNewWithThePrevious)
{
    KStateTableOwner oOwner;
    KStateTableEntries oEntries(oOwner);
    KStateTable oTable{&oOwner, oEntries.m_aEntries, 3, KStateTable::NoState};
    std::vector<std::string>& rCalls = oOwner.m_oPart.m_vCalls;

    // From no state: nothing leaves; state 1 enters with 255.
    EXPECT_EQ(KStateTable::NoState, SetStateWithCallbacks(oTable, 1));
    EXPECT_EQ((std::vector<std::string>{"1:1:255"}), rCalls);
    EXPECT_EQ(1, oTable.m_uCurrent);
    rCalls.clear();
    EXPECT_EQ(1, SetStateWithCallbacks(oTable, 2));
    EXPECT_EQ((std::vector<std::string>{"1:2:2", "2:1:1"}), rCalls);
    rCalls.clear();
    // The same state again leaves and enters it again.
    EXPECT_EQ(2, SetStateWithCallbacks(oTable, 2));
    EXPECT_EQ((std::vector<std::string>{"2:2:2", "2:1:2"}), rCalls);
    rCalls.clear();
    // The update phase answers the callback's value.
    oOwner.m_oPart.m_iUpdateAnswer = 7;
    EXPECT_EQ(7, oTable.Call(oTable.m_uCurrent, KStateTable::PhaseUpdate, 0));
    EXPECT_EQ((std::vector<std::string>{"2:0:0"}), rCalls);
    rCalls.clear();
    // No state: the current one leaves, none enters.
    EXPECT_EQ(2, SetStateWithCallbacks(oTable, KStateTable::NoState));
    EXPECT_EQ((std::vector<std::string>{"2:2:255"}), rCalls);
    EXPECT_EQ(KStateTable::NoState, oTable.m_uCurrent);
}

TEST(KStateTableTest, AStateOutsideTheTableOrWithoutCallbackIsRefusedOrSilent)
{
    KStateTableOwner oOwner;
    KStateTableEntries oEntries(oOwner);
    KStateTable oTable{&oOwner, oEntries.m_aEntries, 2, 0};
    // State 2 exists in the entries but not in the table's count.
    EXPECT_EQ(0, SetStateWithCallbacks(oTable, 2));
    EXPECT_EQ(0, SetStateWithCallbacks(oTable, 200));
    EXPECT_EQ(0, oTable.m_uCurrent);
    EXPECT_TRUE(oOwner.m_oPart.m_vCalls.empty());
    EXPECT_EQ(0, oTable.Call(5, KStateTable::PhaseUpdate, 0));

    const KStateEntry aEmpty[2] = {};
    KStateTable oSilent{&oOwner, aEmpty, 2, 0};
    EXPECT_EQ(0, SetStateWithCallbacks(oSilent, 1));
    EXPECT_EQ(1, oSilent.m_uCurrent);
    KStateTable oNoEntries{&oOwner, nullptr, 2, 0};
    EXPECT_EQ(0, SetStateWithCallbacks(oNoEntries, 1));
    EXPECT_TRUE(oOwner.m_oPart.m_vCalls.empty());
}

TEST(KStateTableTest, UpdateRunsTheCurrentStateAndSwitchesOnlyWhenItAnswersAnotherOne)
{
    KStateTableOwner oOwner;
    KStateTableEntries oEntries(oOwner);
    KStateTable oTable;
    EXPECT_EQ(0, oTable.m_uCount);
    EXPECT_EQ(KStateTable::NoState, oTable.m_uCurrent);
    oTable.Build(&oOwner, oEntries.m_aEntries, 3);
    EXPECT_EQ(3, oTable.m_uCount);
    EXPECT_EQ(KStateTable::NoState, oTable.m_uCurrent);
    std::vector<std::string>& rCalls = oOwner.m_oPart.m_vCalls;
    // No current state: nothing is called.
    EXPECT_EQ(KStateTable::NoState, oTable.Update());
    EXPECT_TRUE(rCalls.empty());

    SetStateWithCallbacks(oTable, 1);
    rCalls.clear();
    struct SCase
    {
        int m_iAnswer;
        std::uint8_t m_uAfter;
        std::vector<std::string> m_vCalls;
    };
    const SCase aCases[] = {
        // Its own state: no switch.
        {1, 1, {"1:0:0"}},
        // Another state: leave with it, enter with the one left.
        {2, 2, {"1:0:0", "1:2:2", "2:1:1"}},
        // A state past the count (refused) or not a state at all: no switch.
        {3, 2, {"2:0:0"}},
        {-1, 2, {"2:0:0"}},
        {256, 2, {"2:0:0"}},
        // No state: the current one leaves, none enters.
        {KStateTable::NoState, KStateTable::NoState, {"2:0:0", "2:2:255"}},
    };
    for (const SCase& r : aCases)
    {
        oOwner.m_oPart.m_iUpdateAnswer = r.m_iAnswer;
        EXPECT_EQ(r.m_uAfter, oTable.Update()) << r.m_iAnswer;
        EXPECT_EQ(r.m_vCalls, rCalls) << r.m_iAnswer;
        rCalls.clear();
    }
    EXPECT_EQ(KStateTable::NoState, oTable.Update());
    EXPECT_TRUE(rCalls.empty());
}

TEST(KStateTableTest, BuildOwnsACopyOfTheEntriesAndDestroyFreesIt)
{
    KStateTableOwner oOwner;
    KStateTable oTable;
    {
        KStateTableEntries oEntries(oOwner);
        oTable.Build(&oOwner, oEntries.m_aEntries, 3);
        oEntries.m_aEntries[1] = {};
    }
    // The copy does not follow the given array.
    EXPECT_NE(nullptr, oTable.m_pEntries);
    SetStateWithCallbacks(oTable, 1);
    EXPECT_EQ((std::vector<std::string>{"1:1:255"}), oOwner.m_oPart.m_vCalls);
    oTable.Destroy();
    EXPECT_EQ(nullptr, oTable.m_pEntries);
    EXPECT_EQ(0, oTable.m_uCount);
    EXPECT_EQ(KStateTable::NoState, oTable.m_uCurrent);
    // A destroyed table refuses every state but none.
    EXPECT_EQ(KStateTable::NoState, SetStateWithCallbacks(oTable, 0));
    EXPECT_EQ(KStateTable::NoState, oTable.m_uCurrent);
}
