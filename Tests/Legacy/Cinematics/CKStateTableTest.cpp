#include "Legacy/Cinematics/CKStateTable.h"

#include <gtest/gtest.h>

#include <memory>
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
    return a_iPhase == CKStateTable::PhaseUpdate ? pPart->m_iUpdateAnswer : 0;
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
    CKStateTable oTable{&oOwner, oEntries.m_aEntries, 3, CKStateTable::NoState};
    std::vector<std::string>& rCalls = oOwner.m_oPart.m_vCalls;

    // From no state: nothing leaves; state 1 enters with 255.
    EXPECT_EQ(CKStateTable::NoState, SetStateWithCallbacks(oTable, 1));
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
    EXPECT_EQ(7, oTable.Call(oTable.m_uCurrent, CKStateTable::PhaseUpdate, 0));
    EXPECT_EQ((std::vector<std::string>{"2:0:0"}), rCalls);
    rCalls.clear();
    // No state: the current one leaves, none enters.
    EXPECT_EQ(2, SetStateWithCallbacks(oTable, CKStateTable::NoState));
    EXPECT_EQ((std::vector<std::string>{"2:2:255"}), rCalls);
    EXPECT_EQ(CKStateTable::NoState, oTable.m_uCurrent);
}

TEST(KStateTableTest, AStateOutsideTheTableOrWithoutCallbackIsRefusedOrSilent)
{
    KStateTableOwner oOwner;
    KStateTableEntries oEntries(oOwner);
    CKStateTable oTable{&oOwner, oEntries.m_aEntries, 2, 0};
    // State 2 exists in the entries but not in the table's count.
    EXPECT_EQ(0, SetStateWithCallbacks(oTable, 2));
    EXPECT_EQ(0, SetStateWithCallbacks(oTable, 200));
    EXPECT_EQ(0, oTable.m_uCurrent);
    EXPECT_TRUE(oOwner.m_oPart.m_vCalls.empty());
    EXPECT_EQ(0, oTable.Call(5, CKStateTable::PhaseUpdate, 0));

    const KStateEntry aEmpty[2] = {};
    CKStateTable oSilent{&oOwner, aEmpty, 2, 0};
    EXPECT_EQ(0, SetStateWithCallbacks(oSilent, 1));
    EXPECT_EQ(1, oSilent.m_uCurrent);
    CKStateTable oNoEntries{&oOwner, nullptr, 2, 0};
    EXPECT_EQ(0, SetStateWithCallbacks(oNoEntries, 1));
    EXPECT_TRUE(oOwner.m_oPart.m_vCalls.empty());
}

TEST(KStateTableTest, UpdateRunsTheCurrentStateAndSwitchesOnlyWhenItAnswersAnotherOne)
{
    KStateTableOwner oOwner;
    KStateTableEntries oEntries(oOwner);
    CKStateTable oTable;
    EXPECT_EQ(0, oTable.m_uCount);
    EXPECT_EQ(CKStateTable::NoState, oTable.m_uCurrent);
    oTable.Build(&oOwner, oEntries.m_aEntries, 3);
    EXPECT_EQ(3, oTable.m_uCount);
    EXPECT_EQ(CKStateTable::NoState, oTable.m_uCurrent);
    std::vector<std::string>& rCalls = oOwner.m_oPart.m_vCalls;
    // No current state: nothing is called.
    EXPECT_EQ(CKStateTable::NoState, oTable.Update());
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
        {CKStateTable::NoState, CKStateTable::NoState, {"2:0:0", "2:2:255"}},
    };
    for (const SCase& r : aCases)
    {
        oOwner.m_oPart.m_iUpdateAnswer = r.m_iAnswer;
        EXPECT_EQ(r.m_uAfter, oTable.Update()) << r.m_iAnswer;
        EXPECT_EQ(r.m_vCalls, rCalls) << r.m_iAnswer;
        rCalls.clear();
    }
    EXPECT_EQ(CKStateTable::NoState, oTable.Update());
    EXPECT_TRUE(rCalls.empty());
}

TEST(KStateTableTest, BuildOwnsACopyOfTheEntriesAndDestroyFreesIt)
{
    KStateTableOwner oOwner;
    CKStateTable oTable;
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
    EXPECT_EQ(CKStateTable::NoState, oTable.m_uCurrent);
    // A destroyed table refuses every state but none.
    EXPECT_EQ(CKStateTable::NoState, SetStateWithCallbacks(oTable, 0));
    EXPECT_EQ(CKStateTable::NoState, oTable.m_uCurrent);
}

namespace
{
// A table held by an owner that its own callbacks may rebuild, destroy or
// free while the table calls them.
struct KHostileOwner
{
    enum EAct
    {
        None,
        DestroyTable,
        RebuildSmaller,
        FreeOwner,
        SwitchInside,
    };
    CKStateTable m_oTable;
    std::vector<std::string>* m_pvCalls = nullptr;
    std::unique_ptr<KHostileOwner>* m_ppSelf = nullptr;
    EAct m_eOnLeave = None;
    EAct m_eOnUpdate = None;
    int m_iUpdateAnswer = 0;

    static int Act(KHostileOwner& a_rOwner, EAct a_eAct)
    {
        switch (a_eAct)
        {
        case None: break;
        case DestroyTable: a_rOwner.m_oTable.Destroy(); break;
        case RebuildSmaller:
        {
            const KStateEntry aOne[1] = {{&Callback, 0}};
            a_rOwner.m_oTable.Build(&a_rOwner, aOne, 1);
            break;
        }
        case FreeOwner: a_rOwner.m_ppSelf->reset(); return 1;
        case SwitchInside:
            a_rOwner.m_eOnLeave = None;
            SetStateWithCallbacks(a_rOwner.m_oTable, 0);
            break;
        }
        return 0;
    }
    static int Callback(void* a_pOwner, int a_iPhase, int a_iArgument)
    {
        KHostileOwner& rOwner = *static_cast<KHostileOwner*>(a_pOwner);
        rOwner.m_pvCalls->push_back(std::to_string(a_iPhase) + ":" + std::to_string(a_iArgument));
        if (a_iPhase == CKStateTable::PhaseLeave && Act(rOwner, rOwner.m_eOnLeave) != 0)
            return 0;
        if (a_iPhase == CKStateTable::PhaseUpdate)
        {
            const int iAnswer = rOwner.m_iUpdateAnswer;
            Act(rOwner, rOwner.m_eOnUpdate);
            return iAnswer;
        }
        return 0;
    }
};
} // namespace

// Callbacks that destroy or rebuild their table, free its owner or switch
// from inside a leave: the switch stops where the table was changed (a
// state left and refused by the new table leaves none current: not the
// destroyed table's count 0 with state 2), and a freed table is not touched.
TEST(KStateTableTest, CallbacksChangingTheirOwnTable)
{
    struct SCase
    {
        const char* m_pName;
        KHostileOwner::EAct m_eOnLeave;
        KHostileOwner::EAct m_eOnUpdate;
        std::vector<std::string> m_vCalls; // of Update from state 1 answering 2
        std::uint8_t m_uCount;
        std::uint8_t m_uCurrent;
    };
    const SCase aCases[] = {
        {"nothing", KHostileOwner::None, KHostileOwner::None, {"0:0", "2:2", "1:1"}, 3, 2},
        {"leave destroys the table", KHostileOwner::DestroyTable, KHostileOwner::None, {"0:0", "2:2"}, 0,
         CKStateTable::NoState},
        {"leave rebuilds a smaller table", KHostileOwner::RebuildSmaller, KHostileOwner::None, {"0:0", "2:2"}, 1,
         CKStateTable::NoState},
        {"leave switches to another state", KHostileOwner::SwitchInside, KHostileOwner::None,
         {"0:0", "2:2", "2:0", "1:1"}, 3, 0},
        // The answer is refused by the new table; the current state stays
        // (as a rebuild keeps it).
        {"update rebuilds a smaller table", KHostileOwner::None, KHostileOwner::RebuildSmaller, {"0:0"}, 1, 1},
        {"leave frees the owner", KHostileOwner::FreeOwner, KHostileOwner::None, {"0:0", "2:2"}, 0, 0},
        {"update frees the owner", KHostileOwner::None, KHostileOwner::FreeOwner, {"0:0"}, 0, 0},
    };
    for (const SCase& r : aCases)
    {
        std::vector<std::string> vCalls;
        auto pOwner = std::make_unique<KHostileOwner>();
        pOwner->m_pvCalls = &vCalls;
        pOwner->m_ppSelf = &pOwner;
        const KStateEntry aEntries[3] = {{&KHostileOwner::Callback, 0}, {&KHostileOwner::Callback, 0},
                                         {&KHostileOwner::Callback, 0}};
        pOwner->m_oTable.Build(pOwner.get(), aEntries, 3);
        SetStateWithCallbacks(pOwner->m_oTable, 1);
        vCalls.clear();
        pOwner->m_eOnLeave = r.m_eOnLeave;
        pOwner->m_eOnUpdate = r.m_eOnUpdate;
        pOwner->m_iUpdateAnswer = 2;
        CKStateTable& rTable = pOwner->m_oTable;
        const std::uint8_t uAnswer = rTable.Update();
        EXPECT_EQ(vCalls, r.m_vCalls) << r.m_pName;
        if (!pOwner)
            continue;
        EXPECT_EQ(uAnswer, r.m_uCurrent) << r.m_pName;
        EXPECT_EQ(rTable.m_uCount, r.m_uCount) << r.m_pName;
        EXPECT_EQ(rTable.m_uCurrent, r.m_uCurrent) << r.m_pName;
    }
}

// A current state that a rebuilt table no longer holds, or one without a
// callback, answers nothing: the update leaves the table where it is
// instead of moving it to state 0.
TEST(KStateTableTest, UpdateOfAStateWithoutCallbackStays)
{
    KStateTableOwner oOwner;
    KStateTableEntries oEntries(oOwner);
    CKStateTable oTable;
    oTable.Build(&oOwner, oEntries.m_aEntries, 3);
    SetStateWithCallbacks(oTable, 2);
    oTable.Build(&oOwner, oEntries.m_aEntries, 2);
    oOwner.m_oPart.m_vCalls.clear();
    EXPECT_EQ(2, oTable.Update());
    EXPECT_EQ(2, oTable.m_uCurrent);
    EXPECT_TRUE(oOwner.m_oPart.m_vCalls.empty());

    KStateEntry aHoles[2] = {oEntries.m_aEntries[0], {}};
    oTable.Build(&oOwner, aHoles, 2);
    SetStateWithCallbacks(oTable, 1);
    oOwner.m_oPart.m_vCalls.clear();
    EXPECT_EQ(1, oTable.Update());
    EXPECT_TRUE(oOwner.m_oPart.m_vCalls.empty());
}
