/*
 * Drives the condition selector and the switch selector through whole entities: settings are
 * built, the entity is spawned, values are pushed, and the running components are compared with
 * what the entry order predicts. Activation chooses at once, while a later change only queues a
 * message, so the tests call RunDeferredCalls before they expect a new choice. Settings are
 * changed before Spawn and the shared Journal is cleared just before the moves a test wants to
 * see. The last test saves both settings types as text and loads them back, including an older
 * version and truncated input.
 */
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oEntityFlowTestKit;

namespace oSelectorTest
{

// A selector "Sel" over components "A", "B", ... whose conditions are Bool
// constants "CA", "CB", ... starting from the given values.
struct oSSelectorEntity : oSFlowEntity
{
    oCEntityCpntSelectorSettings* m_pSelector = nullptr;

    // Entry i gets the component named by the letter 'A' + i and the constant "C" plus that
    // letter. For example {false, true} gives A watching CA = false and B watching CB = true.
    // Nothing is spawned here, so a test can still alter the settings through m_pSelector before
    // it calls Spawn.
    explicit oSSelectorEntity(const std::vector<bool>& a_vbConditions, const std::vector<bool>& a_vbInterruptible = {})
    {
        m_pSelector = Add<oCEntityCpntSelectorSettings>("Sel");
        for (std::size_t i = 0; i < a_vbConditions.size(); ++i)
        {
            const std::string sName(1, char('A' + i));
            const std::string sCondition = "C" + sName;
            AddTest(sName.c_str());
            AddConstant(sCondition.c_str(), oCEntityValueUnion(bool(a_vbConditions[i])));
            oCEntityCpntSelectorEntrySettings oEntry;
            Pick(oEntry.m_oCpntPicker, sName.c_str());
            // The picker's default repeats the constant's starting value, so the first choice is
            // the same whichever of the two is read.
            oEntry.m_oConditionPicker = ValuePicker(sCondition.c_str(), BoolOutput, oCEntityValueUnion(bool(a_vbConditions[i])));
            // The flag list may be shorter than the condition list. The size test comes first to
            // keep the index in range, and entries beyond the list are not interruptible.
            oEntry.m_bInterruptible = i < a_vbInterruptible.size() && a_vbInterruptible[i];
            m_pSelector->m_vEntries.Add(oEntry);
        }
    }
    // Lists the running components as letters in entry order. Comparing with "B" therefore also
    // proves that A and C are stopped; two running at once would give "AB".
    std::string ActiveSet(std::size_t a_uCount) const
    {
        std::string s;
        for (std::size_t i = 0; i < a_uCount; ++i)
            if (Active(std::string(1, char('A' + i)).c_str()))
                s += char('A' + i);
        return s;
    }
};
} // namespace oSelectorTest
using namespace oSelectorTest;

TEST(oCEntityCpntSelector, ActivationRunsTheFirstEntryWhoseConditionIsTrue)
{
    struct oSCase
    {
        std::vector<bool> m_vbConditions;
        const char* m_pActive;
    };
    // Entry order decides between several true conditions: {true, true} gives A alone. The empty
    // list and the all-false list both leave nothing running.
    const oSCase aCases[] = {
        {{}, ""}, {{false, false}, ""}, {{false, true, true}, "B"}, {{true, true}, "A"}, {{false, false, true}, "C"},
    };
    for (const oSCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pActive);
        oSSelectorEntity o(c.m_vbConditions);
        EXPECT_EQ(o.m_pSelector->GetSortPriority(), 990);
        EXPECT_TRUE(o.m_pSelector->m_bDeactivateSelected);
        o.Spawn();
        o.Named("Sel")->RequestActivate();
        // The selector itself stays active even in the rows where it found nothing to run.
        EXPECT_TRUE(o.Active("Sel"));
        EXPECT_EQ(o.ActiveSet(c.m_vbConditions.size()), c.m_pActive);
        // The choice was made inside the activation call, so no message is left waiting.
        EXPECT_EQ(o.Queued(), 0u);
        o.Named("Sel")->RequestDeactivate();
        // The chosen component stops together with the selector, because the deactivate-selected
        // flag was left at its default of true.
        EXPECT_EQ(o.ActiveSet(c.m_vbConditions.size()), "");
    }
}

TEST(oCEntityCpntSelector, ChangesChooseAgainAtTheNextDeliveryAndTheOldComponentStopsFirst)
{
    {
        // Not interruptible: B stays when A's condition turns true, until B
        // deactivates; then the next delivery chooses A.
        oSSelectorEntity o({false, true});
        o.Spawn();
        o.Named("Sel")->RequestActivate();
        o.Push("CA", oCEntityValueUnion(true));
        // The change queues a message although it will not alter the choice; whether B may be
        // interrupted is decided only on delivery.
        EXPECT_EQ(o.Queued(), 1u);
        EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
        EXPECT_EQ(o.ActiveSet(2), "B");
        o.Named("B")->RequestDeactivate();
        // B's stop only queues a message, so for a moment nothing runs. CB is still true, but CA
        // is true as well and A comes first in the order, so the delivery picks A and not B again.
        EXPECT_EQ(o.ActiveSet(2), "");
        EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
        EXPECT_EQ(o.ActiveSet(2), "A");
    }
    {
        // Interruptible: B's condition turning false hands over to C at the
        // delivery, B deactivated before C activates; then to nothing.
        oSSelectorEntity o({false, true, true}, {true, true, true});
        o.Spawn();
        o.Named("Sel")->RequestActivate();
        EXPECT_EQ(o.ActiveSet(3), "B");
        // Cleared so that the comparison below sees the handover alone, without the moves of the
        // activation.
        Journal().clear();
        o.Push("CB", oCEntityValueUnion(false));
        EXPECT_EQ(o.ActiveSet(3), "B"); // until the delivery
        EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
        EXPECT_EQ(Journal(), (std::vector<std::string>{"deactivate B", "activate C"}));
        o.Push("CC", oCEntityValueUnion(false));
        EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
        EXPECT_EQ(o.ActiveSet(3), "");
        // Two changes before a delivery make two re-evaluations.
        o.Push("CA", oCEntityValueUnion(true));
        o.Push("CB", oCEntityValueUnion(true));
        // Messages are not merged. Both conditions are already true when the first one is
        // delivered, so it picks A, and the second leaves A in place.
        EXPECT_EQ(o.Queued(), 2u);
        EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
        EXPECT_EQ(o.ActiveSet(3), "A");
    }
    {
        // A chosen component that stops by itself runs again at the next
        // delivery; conditions changing while the selector is off do nothing.
        oSSelectorEntity o({true});
        o.Spawn();
        o.Named("Sel")->RequestActivate();
        o.Named("A")->RequestDeactivate();
        // The selector notices the stop through the component itself; no condition has changed, so
        // CA is still true when the message is delivered.
        EXPECT_EQ(o.Queued(), 1u);
        EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
        EXPECT_TRUE(o.Active("A"));
        o.Named("Sel")->RequestDeactivate();
        EXPECT_FALSE(o.Active("A"));
        o.Push("CA", oCEntityValueUnion(false));
        // Turning CA back to true matters for the next step: the reactivated selector must find a
        // passing condition and watch it again.
        o.Push("CA", oCEntityValueUnion(true));
        EXPECT_EQ(o.Queued(), 0u);
        // Despawning withdraws messages still queued.
        o.Named("Sel")->RequestActivate();
        o.Push("CA", oCEntityValueUnion(false));
        EXPECT_EQ(o.Queued(), 1u);
        // Despawn comes before the entity is destroyed, and the queue is checked between the two,
        // so it is Despawn that must clear the message.
        o.m_pEntity->Despawn();
        EXPECT_EQ(o.Queued(), 0u);
        o.m_pEntity.reset();
    }
    {
        // Without deactivate-selected the chosen component keeps running;
        // the next activation chooses anew without stopping it.
        oSSelectorEntity o({true, true});
        // Must be set before Spawn, like the other settings here.
        o.m_pSelector->m_bDeactivateSelected = false;
        o.Spawn();
        o.Named("Sel")->RequestActivate();
        o.Named("Sel")->RequestDeactivate();
        EXPECT_EQ(o.ActiveSet(2), "A");
        o.Named("A")->RequestDeactivate();
        EXPECT_EQ(o.Queued(), 0u); // no longer watched
        // A is started by hand so that the selector's next choice is already running. The empty
        // journal below then proves that A was neither stopped nor started a second time.
        o.Named("A")->RequestActivate();
        Journal().clear();
        o.Named("Sel")->RequestActivate();
        EXPECT_EQ(o.ActiveSet(2), "A");
        EXPECT_EQ(Journal(), (std::vector<std::string>{}));
    }
}

// A chosen component that stops as it starts makes each delivery post the
// next message: each run of the queue retries it a bounded number of times
// and returns, frame after frame.
TEST(oCEntityCpntSelector, AComponentThatStopsAsItStartsIsRetriedABoundedNumberOfTimesPerRun)
{
    oSSelectorEntity o({true});
    // Looks up A's settings by the hash of its name, since the constructor keeps no pointer to
    // them, and makes A switch itself off on activation.
    o.m_pGo->GetSettings().FindCpntSettings<oCTestCpntSettings>(oCHashId(oSStringRef("A")).GetHash())->m_bAutoDeactivate =
        true;
    o.Spawn();
    o.Named("Sel")->RequestActivate();
    // A has already started and stopped within the activation call, and its stop has queued the
    // first retry.
    EXPECT_EQ(o.Queued(), 1u);
    for (int iFrame = 0; iFrame < 3; ++iFrame)
    {
        Journal().clear();
        EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
        // Each delivery writes two journal lines, "activate A" and "deactivate A", so the size is
        // twice the limit of calls per receiver. Without that limit the run would never end,
        // because each retry queues the next one.
        EXPECT_EQ(Journal().size(), 2u * oCEntitySceneContext::MaxCallsPerReceiver) << iFrame;
        // The last retry of a run leaves its message behind, and the next frame carries on from
        // it.
        EXPECT_EQ(o.Queued(), 1u);
    }
    o.Named("Sel")->RequestDeactivate();
    EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
    // The queue is checked after one more run, so it must be empty whether the waiting message is
    // withdrawn on deactivation or ignored on delivery.
    EXPECT_EQ(o.Queued(), 0u);
}

// Links unresolved while a choice runs: the deactivation that follows
// touches no entry, and the chosen component is no longer watched.
TEST(oCEntityCpntSelector, UnresolvedWhileActiveItForgetsItsChoice)
{
    {
        oSSelectorEntity o({true});
        o.Spawn();
        o.Named("Sel")->RequestActivate();
        o.Named("Sel")->UnresolveLinks();
        // Unresolving the links also deactivates the selector; no request for that is made here.
        EXPECT_FALSE(o.Active("Sel"));
        o.Named("A")->RequestDeactivate();
        EXPECT_EQ(o.Queued(), 0u);
        EXPECT_EQ(o.Named<oCEntityCpntSelector>("Sel")->GetSelected(), nullptr);
    }
    {
        oSFlowEntity o;
        // The switch value, the operator and the case value all keep their defaults, and with
        // those the single entry passes.
        auto* pSwitch = o.Add<oCEntityCpntSwitchSelectorSettings>("Sw");
        o.AddTest("A");
        oCEntityCpntSwitchSelectorEntrySettings oEntry;
        Pick(oEntry.m_oCpntPicker, "A");
        pSwitch->m_vEntries.Add(oEntry);
        o.Spawn();
        o.Named("Sw")->RequestActivate();
        EXPECT_TRUE(o.Active("A"));
        o.Named("Sw")->UnresolveLinks();
        o.Named("A")->RequestDeactivate();
        EXPECT_EQ(o.Queued(), 0u);
    }
}

TEST(oCEntityCpntSwitchSelector, TheFirstEntryWhoseCasePassesRunsAndAutoDeactivatedOnesOnlyStart)
{
    struct oSCase
    {
        std::int32_t m_iSwitch;
        // The index in this list gives the component's letter, so the second pair belongs to B.
        std::vector<std::pair<std::uint32_t, std::int32_t>> m_vEntries; // operator, case
        const char* m_pActive;
    };
    // Many rows pair a failing entry with a passing one. With switch 3, operator 2 fails against 3
    // and passes against 2, giving B; two equal entries give A, the first. The row with -1 needs a
    // signed comparison. In the last row the difference of the two values, 4294967295, does not
    // fit in 32 bits, so comparing by subtraction would fail. The smallest value is written as
    // -2147483647 - 1 because 2147483648 is too large for a 32-bit int.
    const oSCase aCases[] = {
        {3, {{2, 5}, {4, 3}}, "B"}, {3, {{7, 3}}, ""},       {3, {{0, 3}, {0, 3}}, "A"}, {3, {{1, 3}, {1, 4}}, "B"},
        {3, {{2, 3}, {2, 2}}, "B"}, {-1, {{3, 0}}, "A"},     {3, {{3, 3}, {5, 3}}, "B"}, {3, {{4, 4}, {4, 3}}, "B"},
        {0, {{6, 0}, {5, 0}}, "B"}, {2147483647, {{2, -2147483647 - 1}}, "A"},
    };
    for (const oSCase& c : aCases)
        for (bool bAuto : {false, true})
        {
            SCOPED_TRACE(std::to_string(c.m_iSwitch) + c.m_pActive + (bAuto ? " auto" : ""));
            oSFlowEntity o;
            auto* pSwitch = o.Add<oCEntityCpntSwitchSelectorSettings>("Sw");
            EXPECT_EQ(pSwitch->GetSortPriority(), 990);
            pSwitch->m_bAutoDeactivate = bAuto;
            o.AddConstant("S", oCEntityValueUnion(std::int32_t(c.m_iSwitch)));
            pSwitch->m_oSwitchValuePicker = ValuePicker("S", IntOutput, oCEntityValueUnion(std::int32_t(c.m_iSwitch)));
            for (std::size_t i = 0; i < c.m_vEntries.size(); ++i)
            {
                const std::string sName(1, char('A' + i));
                o.AddTest(sName.c_str());
                oCEntityCpntSwitchSelectorEntrySettings oEntry;
                EXPECT_TRUE(oEntry.m_bInterruptible);
                oEntry.m_uOperator = c.m_vEntries[i].first;
                // The case picker names no source component, so its default value serves as the
                // case.
                oEntry.m_oCaseValuePicker.m_oDefaultValue = oCEntityValueUnion(c.m_vEntries[i].second);
                Pick(oEntry.m_oCpntPicker, sName.c_str());
                pSwitch->m_vEntries.Add(oEntry);
            }
            o.Spawn();
            o.Named("Sw")->RequestActivate();
            std::string sActive;
            for (std::size_t i = 0; i < c.m_vEntries.size(); ++i)
                if (o.Active(std::string(1, char('A' + i)).c_str()))
                    sActive += char('A' + i);
            EXPECT_EQ(sActive, c.m_pActive);
            // With auto-deactivation the selector is already off when the activation call returns,
            // while the component it chose keeps running.
            EXPECT_EQ(o.Active("Sw"), !bAuto);
            // Deactivation stops the chosen component unless it only started it.
            o.Named("Sw")->RequestDeactivate();
            // Rows that expect nothing have an empty string here, which is no component name to
            // look up.
            if (*c.m_pActive != 0)
            {
                EXPECT_EQ(o.Active(c.m_pActive), bAuto);
            }
        }
}

TEST(oCEntityCpntSwitchSelector, ASwitchChangeChoosesAgainAtTheNextDelivery)
{
    oSFlowEntity o;
    auto* pSwitch = o.Add<oCEntityCpntSwitchSelectorSettings>("Sw");
    o.AddConstant("S", oCEntityValueUnion(std::int32_t(2)));
    o.AddConstant("K", oCEntityValueUnion(std::int32_t(2)));
    pSwitch->m_oSwitchValuePicker = ValuePicker("S", IntOutput, oCEntityValueUnion(std::int32_t(2)));
    const char* apNames[] = {"A", "B"};
    for (const char* p : apNames)
    {
        o.AddTest(p);
        oCEntityCpntSwitchSelectorEntrySettings oEntry;
        // Both entries read the same constant K, so one push changes both cases. At the start s =
        // 2 and k = 2: A's 2 < 2 fails and B's 2 = 2 passes.
        oEntry.m_oCaseValuePicker = ValuePicker("K", IntOutput, oCEntityValueUnion(std::int32_t(2)));
        oEntry.m_uOperator = p[0] == 'A' ? 3 : 0; // A: s < k; B: s = k
        Pick(oEntry.m_oCpntPicker, p);
        pSwitch->m_vEntries.Add(oEntry);
    }
    o.Spawn();
    o.Named("Sw")->RequestActivate();
    EXPECT_TRUE(o.Active("B"));
    o.Push("S", oCEntityValueUnion(std::int32_t(0)));
    // The push alone changes nothing yet. On delivery s = 0, so 0 < 2 passes for A, and B may be
    // replaced because switch entries are interruptible by default.
    EXPECT_TRUE(o.Active("B"));
    EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
    EXPECT_TRUE(o.Active("A"));
    EXPECT_FALSE(o.Active("B"));
    // A case value change is watched too: k = 0 makes neither pass.
    o.Push("K", oCEntityValueUnion(std::int32_t(0)));
    // With s = 0 and k = 0, A's 0 < 0 fails and B's 0 = 0 passes, so B takes over again.
    EXPECT_TRUE(o.m_oContext.RunDeferredCalls());
    EXPECT_FALSE(o.Active("A"));
    EXPECT_TRUE(o.Active("B"));
}

TEST(oCEntityCpntSelectorSettings, StoredFormsReadBackAndVersionZeroKeepsDeactivateSelected)
{
    oCEntityCpntSelectorSettings oSettings;
    // False is the opposite of the default, so a load that skipped the flag would be noticed.
    oSettings.m_bDeactivateSelected = false;
    oCEntityCpntSelectorEntrySettings oEntry;
    Pick(oEntry.m_oCpntPicker, "Run");
    oEntry.m_oConditionPicker = ValuePicker("Cond", BoolOutput, oCEntityValueUnion(true));
    oEntry.m_bInterruptible = true;
    oSettings.m_vEntries.Add(oEntry);
    const std::string sText = SaveText(oSettings);
    EXPECT_NE(sText.find("oCEntityCpntSelectorSettings[272384464](1.1)"), std::string::npos) << sText;
    oCEntityCpntSelectorSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_FALSE(oBack.m_bDeactivateSelected);
    ASSERT_EQ(oBack.m_vEntries.Count(), 1u);
    EXPECT_EQ(oBack.m_vEntries[0].m_oCpntPicker.GetEffectiveName().GetNameString(), oCString("Run"));
    EXPECT_EQ(oBack.m_vEntries[0].m_oConditionPicker.m_iOutputId, std::int32_t(BoolOutput));
    EXPECT_TRUE(oBack.m_vEntries[0].m_bInterruptible);
    // Saving the loaded copy must give the same text, which also covers the fields not compared
    // one by one.
    EXPECT_EQ(SaveText(oBack), sText);
    // Version 0 has no flag after the entries.
    const std::size_t uLast = sText.rfind("b|(null)=0\n");
    // The flag is written last, so the last Bool line with value 0 is the one to remove.
    ASSERT_NE(uLast, std::string::npos);
    std::string sOld = Replaced(sText, "[272384464](1.1)", "[272384464](1.0)");
    // 11 is the length of that line with its line break. Header and body must change together: a
    // 1.0 header with the flag still present would not be the old form.
    sOld.erase(sOld.rfind("b|(null)=0\n"), 11);
    oCEntityCpntSelectorSettings oOld;
    ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
    // The old text holds no value for the flag, so the fresh object keeps its default of true.
    EXPECT_TRUE(oOld.m_bDeactivateSelected);
    EXPECT_EQ(oOld.m_vEntries.Count(), 1u);

    oCEntityCpntSwitchSelectorSettings oSwitch;
    oSwitch.m_oSwitchValuePicker = ValuePicker("S", IntOutput, oCEntityValueUnion(std::int32_t(4)));
    oCEntityCpntSwitchSelectorEntrySettings oCase;
    oCase.m_uOperator = 5;
    // Again the opposite of the default, so the value read back must come from the text.
    oCase.m_bInterruptible = false;
    Pick(oCase.m_oCpntPicker, "Run");
    oSwitch.m_vEntries.Add(oCase);
    const std::string sSwitch = SaveText(oSwitch);
    EXPECT_NE(sSwitch.find("oCEntityCpntSwitchSelectorSettings[282748885](1.0)"), std::string::npos) << sSwitch;
    oCEntityCpntSwitchSelectorSettings oSwitchBack;
    ASSERT_TRUE(LoadText(sSwitch, oSwitchBack));
    ASSERT_EQ(oSwitchBack.m_vEntries.Count(), 1u);
    EXPECT_EQ(oSwitchBack.m_vEntries[0].m_uOperator, 5u);
    EXPECT_FALSE(oSwitchBack.m_vEntries[0].m_bInterruptible);
    EXPECT_EQ(oSwitchBack.m_oSwitchValuePicker.m_oDefaultValue.AsInt(), 4);
    EXPECT_EQ(SaveText(oSwitchBack), sSwitch);
    // Cut short anywhere in the body, the read fails.
    for (std::size_t u = sSwitch.find("\nObject=") + 10; u + 4 < sSwitch.size(); u += 17)
    {
        // The cuts start two characters after "Object=", move on by 17 each time and always remove
        // more than four characters from the end. A fresh object each time keeps one failed load
        // from affecting the next.
        oCEntityCpntSwitchSelectorSettings oCut;
        EXPECT_FALSE(LoadText(sSwitch.substr(0, u), oCut)) << u;
    }
}
