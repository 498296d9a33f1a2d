/*
 * Runs single achieved values and their state records against the scripted service and checks both
 * the service's counters and the resulting state. The main test is a table: each case's function
 * builds a value from a template state, drives it and copies the value's state back into the
 * template, which the loop then compares. Constructing the service installs it and destroying it
 * puts the previous one back, so a service has to live as long as the values that ask it. The
 * record test goes through the binary object file instead, with a holder that can also write older
 * or odd records.
 */
#include "AchievementTestObjects.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Game/Achievements/oCNullAchievementsManager.h"
#include "Engine/Game/Achievements/oILiveStatValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// The progression tests use this class as well and rely on this one definition, so both test files
// have to be linked into the same program.
oMETA_CLASS_DEFINE_CONCRETE(oCTestProgression, oCTestProgression::ClassId, oIAchievementProgression,
                            oEMetaRoute::Virtual)

// Stores one achievement state record; writes the first format (format word
// 1, no requested flag) or any state word on request.
class oCStateRecordHolder : public oISerializable
{
    oMETA_CLASS_DECLARE(oCStateRecordHolder);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A3402;
    oMETA_CLASS_VIRTUALS()

    bool Serialize(oISerializer& a_rSerializer) override
    {
        // Reading goes through the state's own code even for a hand-made record; the two flags
        // influence writing alone. A loaded record therefore tests the real reader.
        if (!a_rSerializer.IsWriting() || !m_bHandMade)
            return m_oState.Serialize(a_rSerializer);
        // Format 1 ends after the state word, format 2 adds the requested flag. The order below,
        // format word, state word, flag, is the one the state's reader has to find.
        std::uint32_t uFormat = m_bFirstFormat ? 1 : 2;
        bool bRequested = m_oState.m_bUnlockRequested;
        return a_rSerializer.SerializeUInt32(&uFormat, nullptr) && a_rSerializer.SerializeUInt32(&m_uRawState, nullptr) &&
               (m_bFirstFormat || a_rSerializer.SerializeBool(&bRequested, nullptr));
    }

    oSAchievementState m_oState;
    bool m_bHandMade = false;
    bool m_bFirstFormat = false;
    // Kept as a plain word, so that a number outside the enumeration, such as 77, can be written
    // too.
    std::uint32_t m_uRawState = 0;
};
oMETA_CLASS_DEFINE_CONCRETE(oCStateRecordHolder, oCStateRecordHolder::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
// A fresh state with just its name set; the scripted service looks achievements up by that name.
oSAchievementState oNamed(const char* a_pName)
{
    oSAchievementState oState;
    oState.m_sName = a_pName;
    return oState;
}

// Restores the achievements switch.
struct oSSwitchGuard
{
    // Turns the switch on instead of going back to a remembered setting, so the tests count on it
    // being on when they start.
    ~oSSwitchGuard() { oSetAchievementsEnabled(true); }
};
} // namespace

// What a value asks of the service and what its state becomes, case by case.
TEST(oAchievedValues, ValuesAskTheServiceAtMostAsOftenAsTheirStateRequires)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iRefusals;
        bool m_bSwitchOn;
        // Receives the template state and must leave the value's final state in it, because the
        // value itself dies inside the function.
        std::function<void(oSAchievementState&)> m_fnRun;
        // Exact totals for the whole run of the function, not upper limits.
        int m_iQueries;
        int m_iUnlocks;
        oEAchievementState m_eState;
    };
    const oSCase aCases[] = {
        {"counter 3 + 3 at target 5 unlocks once, a further add does nothing", 0, true,
         [](oSAchievementState& a_rTemplate)
         {
             // Target 5: the first add gives 3 and leaves the goal open, the second gives 6 and
             // unlocks it.
             oCAchievedUInt oValue(a_rTemplate, 5);
             oValue.Add(3);
             EXPECT_EQ(oValue.GetAchievementState().m_eState, oEAchievementState::NotAchieved);
             oValue.Add(3);
             oValue.Add(3);
             // 6 and not 9: once the goal is achieved, a further add no longer changes the count.
             EXPECT_EQ(oValue.GetCount(), 6u);
             a_rTemplate = oValue.GetAchievementState();
         },
         1, 1, oEAchievementState::Achieved},
        {"refused float unlock at 10.2 asks again only past 10.7", 1, true,
         [](oSAchievementState& a_rTemplate)
         {
             // Target 10 with a threshold of 0.5. The unlock at 10.2 is refused, yet 10.2 is kept
             // as the last reported amount. 10.6 and 10.69 lie less than 0.5 above it and cause no
             // call; 10.8 lies 0.6 above it and brings the second unlock, which is accepted.
             oCAchievedFloat oValue(a_rTemplate, 10.0f);
             oValue.SetThreshold(0.5f);
             oValue.Set(9.0f);
             oValue.Set(10.2f);
             EXPECT_EQ(oValue.GetLastReported(), 10.2f);
             oValue.Set(10.6f);
             oValue.Set(10.69f);
             a_rTemplate = oValue.GetAchievementState();
             EXPECT_EQ(a_rTemplate.m_eState, oEAchievementState::NotAchieved);
             oValue.Set(10.8f);
             a_rTemplate = oValue.GetAchievementState();
         },
         1, 2, oEAchievementState::Achieved},
        {"switch off: the unlock stays local and succeeds", 0, false,
         [](oSAchievementState& a_rTemplate)
         {
             // The service is installed here too, but with the switch off it sees neither a query
             // nor an unlock; the state turns to achieved by itself.
             oCAchievedBool oValue(a_rTemplate);
             EXPECT_TRUE(oValue.Unlock());
             oValue.Complete();
             a_rTemplate = oValue.GetAchievementState();
         },
         0, 0, oEAchievementState::Achieved},
        {"NaN target: completing only sets the amount", 0, true,
         [](oSAchievementState& a_rTemplate)
         {
             // No ordered comparison with NaN is true, so the amount never counts as having
             // reached the target and nothing is asked or unlocked.
             oCAchievedFloat oValue(a_rTemplate, std::numeric_limits<float>::quiet_NaN());
             oValue.Complete();
             // NaN is not equal to itself, so an equality check could not confirm the amount.
             EXPECT_TRUE(std::isnan(oValue.GetAmount()));
             EXPECT_FALSE(oValue.IsComplete());
             a_rTemplate = oValue.GetAchievementState();
         },
         0, 0, oEAchievementState::Unknown},
        {"a target equal to the last reported amount is not reported again", 0, true,
         [](oSAchievementState& a_rTemplate)
         {
             // The last reported amount starts at 0, so completing to a target of 0 is no change
             // worth reporting. The state stays unknown because the service is not asked.
             oCAchievedFloat oValue(a_rTemplate, 0.0f);
             oValue.Complete();
             EXPECT_EQ(oValue.GetAmount(), 0.0f);
             a_rTemplate = oValue.GetAchievementState();
         },
         0, 0, oEAchievementState::Unknown},
        {"a fresh value's state is unknown until first asked", 0, true,
         [](oSAchievementState& a_rTemplate)
         {
             oCAchievedUInt oValue(a_rTemplate, 2);
             // Reading the member does not ask the service. The first GetState call does and keeps
             // the answer, so the second call costs no further query.
             EXPECT_EQ(oValue.GetAchievementState().m_eState, oEAchievementState::Unknown);
             EXPECT_EQ(oValue.GetAchievementState().GetState(), oEAchievementState::NotAchieved);
             EXPECT_EQ(oValue.GetAchievementState().GetState(), oEAchievementState::NotAchieved);
             a_rTemplate = oValue.GetAchievementState();
         },
         1, 0, oEAchievementState::NotAchieved},
        {"setting a counter past its target unlocks without asking first", 0, true,
         [](oSAchievementState& a_rTemplate)
         {
             // 2 is below the target and 4 equals it: meeting the target exactly is enough. Both
             // sets together cost one query and one unlock.
             oCAchievedUInt oValue(a_rTemplate, 4);
             oValue.Set(2);
             oValue.Set(4);
             a_rTemplate = oValue.GetAchievementState();
         },
         1, 1, oEAchievementState::Achieved},
        {"a flag already achieved on the service is not unlocked again", 0, true,
         [](oSAchievementState& a_rTemplate)
         {
             // The loop below marks this name as unlocked on the service, so the one query answers
             // achieved and the unlock is left out.
             a_rTemplate.m_sName = "ACH_DONE";
             oCAchievedBool oValue(a_rTemplate);
             oValue.Complete();
             EXPECT_TRUE(oValue.IsComplete());
             a_rTemplate = oValue.GetAchievementState();
         },
         1, 0, oEAchievementState::Achieved},
        {"a counter completed is unlocked at once", 0, true,
         [](oSAchievementState& a_rTemplate)
         {
             // Completing a counter raises its count to the target, here from 0 to 7.
             oCAchievedUInt oValue(a_rTemplate, 7);
             oValue.Complete();
             EXPECT_EQ(oValue.GetCount(), 7u);
             a_rTemplate = oValue.GetAchievementState();
         },
         1, 1, oEAchievementState::Achieved},
    };
    // Covers a case that throws while the switch is off; the normal path turns it on again at the
    // end of each pass.
    oSSwitchGuard oGuard;
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // A new service for each case, so the counters start at zero and no unlock carries over to
        // the next case.
        oCScriptedAchievementsManager oService;
        oService.m_oUnlocked.insert("ACH_DONE");
        oService.m_iRefusals = rCase.m_iRefusals;
        oSetAchievementsEnabled(rCase.m_bSwitchOn);
        oSAchievementState oState = oNamed("ACH_GOAL");
        rCase.m_fnRun(oState);
        EXPECT_EQ(oService.m_iQueries, rCase.m_iQueries);
        EXPECT_EQ(oService.m_iUnlocks, rCase.m_iUnlocks);
        EXPECT_EQ(oState.m_eState, rCase.m_eState);
        oSetAchievementsEnabled(true);
    }
}

TEST(oAchievedValues, AFailedQueryLeavesTheStateUnknownAndARefusedUnlockFails)
{
    oCScriptedAchievementsManager oService;
    oService.m_bFailQueries = true;
    oSAchievementState oState = oNamed("ACH_X");
    // Starts as true so that a failed query writing to it would show: the caller's variable has to
    // stay untouched.
    bool bAchieved = true;
    EXPECT_FALSE(oState.IsAchieved(bAchieved));
    EXPECT_TRUE(bAchieved);
    EXPECT_EQ(oState.m_eState, oEAchievementState::Unknown);
    // One refusal: the first unlock fails and the state stays unknown, but the request is
    // remembered. The second try is accepted.
    oService.m_iRefusals = 1;
    EXPECT_FALSE(oState.Unlock());
    EXPECT_TRUE(oState.m_bUnlockRequested);
    EXPECT_TRUE(oState.IsUnlockedOrRequested());
    EXPECT_EQ(oState.m_eState, oEAchievementState::Unknown);
    EXPECT_TRUE(oState.Unlock());
    EXPECT_EQ(oState.m_eState, oEAchievementState::Achieved);
    oState.Reset();
    EXPECT_EQ(oState.m_eState, oEAchievementState::Unknown);
    EXPECT_FALSE(oState.m_bUnlockRequested);
}

TEST(oAchievedValues, WithOnlyTheNullManagerACompletedValueIsAchieved)
{
    // The static null manager outlives the test and does not put the old instance back, so the
    // slot is saved and restored by hand.
    oIAchievementsManager* pPrevious = oIAchievementsManager::GetInstance();
    oGetStaticNullAchievementsManager().SetInstance();
    {
        // The inner scope destroys the value, and with it the registered state, before the
        // manager's list is checked for being empty.
        oCAchievedBool oValue(oNamed("ACH_FINISH_EASY"));
        oValue.GetAchievementState().Register();
        EXPECT_EQ(oValue.GetAchievementState().GetState(), oEAchievementState::NotAchieved);
        oValue.Complete();
        // The null manager goes on answering "not achieved" after an unlock, so this result comes
        // from the state kept in the value.
        EXPECT_EQ(oValue.GetAchievementState().m_eState, oEAchievementState::Achieved);
    }
    EXPECT_EQ(oGetStaticNullAchievementsManager().GetStates().GetCount(), 0u);
    *oIAchievementsManager::GetInstanceSlot() = pPrevious;
}

TEST(oAchievedValues, DefaultsCopiesAndResets)
{
    const oCAchievedUInt oCounter;
    // The default targets are the largest values of their types, so a value made without a target
    // is not complete at 0.
    EXPECT_EQ(oCounter.GetTarget(), 0xFFFFFFFFu);
    EXPECT_EQ(oCounter.GetCount(), 0u);
    const oCAchievedFloat oAmount;
    EXPECT_EQ(oAmount.GetTarget(), 3.4028235e38f);
    EXPECT_FALSE(oAmount.IsComplete());

    oCScriptedAchievementsManager oService;
    oCAchievedUInt oValue(oNamed("ACH_COUNT"), 3);
    oValue.GetAchievementState().Register();
    oValue.Add(4);
    // The copy takes over name, count, state and manager pointer but does not join the manager's
    // list, which still holds one entry.
    const oCAchievedUInt oCopy(oValue);
    EXPECT_EQ(oCopy.GetAchievementState().m_pManager, &oService);
    EXPECT_FALSE(oCopy.GetAchievementState().IsLinked());
    EXPECT_STREQ(oCopy.GetAchievementState().m_sName.GetText(), "ACH_COUNT");
    EXPECT_EQ(oCopy.GetCount(), 4u);
    EXPECT_EQ(oCopy.GetAchievementState().m_eState, oEAchievementState::Achieved);
    EXPECT_EQ(oService.GetStates().GetCount(), 1u);

    // Reset clears progress, state and request but leaves the value registered.
    oValue.Reset();
    EXPECT_EQ(oValue.GetCount(), 0u);
    EXPECT_EQ(oValue.GetAchievementState().m_eState, oEAchievementState::Unknown);
    EXPECT_FALSE(oValue.GetAchievementState().m_bUnlockRequested);
    EXPECT_TRUE(oValue.GetAchievementState().IsRegistered());

    // A count near the top stays reached instead of wrapping.
    oCAchievedUInt oHigh(oNamed("ACH_HIGH"), 0xFFFFFFF0u);
    // Two refusals keep the goal open; an achieved counter would ignore the add below.
    oService.m_iRefusals = 2;
    oHigh.Set(0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 would wrap to 0x10, which is below the target; the count stops at
    // 0xFFFFFFFF instead.
    oHigh.Add(0x20);
    EXPECT_EQ(oHigh.GetCount(), 0xFFFFFFFFu);
    EXPECT_TRUE(oHigh.IsComplete());
}

TEST(oAchievedValues, StateRecordRoundTripsAndReadsTheFirstFormat)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bHandMade;
        bool m_bFirstFormat;
        // Written as it stands by a hand-made record, otherwise through the state's enumeration
        // value.
        std::uint32_t m_uStoredState;
        oEAchievementState m_eRead;
        bool m_bRequestedRead;
    };
    const oSCase aCases[] = {
        {"written by the state", false, false, 1, oEAchievementState::Achieved, true},
        {"first format: no requested flag", true, true, 0, oEAchievementState::NotAchieved, false},
        {"a state word out of range reads unknown", true, false, 77, oEAchievementState::Unknown, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCStateRecordHolder oWritten;
        oWritten.m_bHandMade = rCase.m_bHandMade;
        oWritten.m_bFirstFormat = rCase.m_bFirstFormat;
        oWritten.m_uRawState = rCase.m_uStoredState;
        oWritten.m_oState.m_eState = static_cast<oEAchievementState>(rCase.m_uStoredState);
        // Set in all three cases, so a false after reading can come only from the first format,
        // which does not store the flag.
        oWritten.m_oState.m_bUnlockRequested = true;
        oCTVector<uint8_t> vBytes;
        ASSERT_TRUE(SaveToBinaryBuffer(&oWritten, vBytes));
        oCStateRecordHolder oRead;
        ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        EXPECT_EQ(oRead.m_oState.m_eState, rCase.m_eRead);
        EXPECT_EQ(oRead.m_oState.m_bUnlockRequested, rCase.m_bRequestedRead);
    }
}
