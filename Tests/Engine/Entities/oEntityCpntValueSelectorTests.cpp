/*
 * Drives the two selecting components through small entities whose conditions, values and case
 * operands come from constant components, and records what arrives on the Float output. A test
 * adds settings, spawns, subscribes a handler, activates the selector and then pushes new values
 * through the constants, comparing the list heard so far after the steps. Start activation is
 * switched off where values are recorded, because the first value is sent inside the activation
 * and a handler can be attached only after the spawn. The last test needs no entity: it saves
 * settings as text, edits that text and loads it again.
 */
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntValueSelector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oEntityFlowTestKit;

namespace oValueSelectorTest
{

// Keeps the values in arrival order with repeats included, so a value sent once too often shows up
// as an extra element in the comparison.
struct oSHeardFloats
{
    std::vector<float> m_v;
    // Static because an output stores a receiver pointer and a plain function. The cast is
    // unchecked: a_p must be the oSHeardFloats whose address was registered with this function.
    static void On(void* a_p, const oCEntityValueUnion& a_r) { static_cast<oSHeardFloats*>(a_p)->m_v.push_back(a_r.AsFloat()); }
};

// A value selector "VS" of Float entries whose conditions are Bool
// constants "C0", "C1", ... and values Float constants "V0", "V1", ...
struct oSValueSelectorEntity : oSFlowEntity
{
    oCEntityCpntValueSelectorSettings* m_pSelector = nullptr;
    oSHeardFloats m_oHeard;

    // The loop runs over a_vbConditions, so a_vfValues needs at least as many elements. {false,
    // true} with {1, 2} gives entry 0 the pair C0 false and V0 1, and entry 1 the pair C1 true and
    // V1 2.
    oSValueSelectorEntity(const std::vector<bool>& a_vbConditions, const std::vector<float>& a_vfValues)
    {
        m_pSelector = Add<oCEntityCpntValueSelectorSettings>("VS");
        m_pSelector->m_bActivatedOnStart = false;
        for (std::size_t i = 0; i < a_vbConditions.size(); ++i)
        {
            const std::string sC = "C" + std::to_string(i), sV = "V" + std::to_string(i);
            AddConstant(sC.c_str(), oCEntityValueUnion(bool(a_vbConditions[i])));
            AddConstant(sV.c_str(), oCEntityValueUnion(a_vfValues[i]));
            oCEntityCpntValueSelectorEntrySettings oEntry;
            // The default repeats the constant's own value, so the entry holds the same condition
            // whether or not the constant has sent anything before the selector is activated.
            oEntry.m_oConditionPicker = ValuePicker(sC.c_str(), BoolOutput, oCEntityValueUnion(bool(a_vbConditions[i])));
            oEntry.m_oValuePicker = ValuePicker(sV.c_str(), FloatOutput, oCEntityValueUnion(a_vfValues[i]));
            m_pSelector->m_vEntries.Add(oEntry);
        }
    }
    // Call it after all settings are added and before the activation: the spawn builds the
    // components from the settings, and a handler added after RequestActivate would miss the first
    // value.
    void SpawnAndListen()
    {
        Spawn();
        Named("VS")->GetOutput(FloatOutput)->Add({&m_oHeard, &oSHeardFloats::On});
    }
};
} // namespace oValueSelectorTest
using namespace oValueSelectorTest;

TEST(oCEntityCpntValueSelector, EmitsTheChosenValueAtOnceAndOnlyWhenTheChoiceOrItsValueChanges)
{
    {
        // Entry 0 fails and entry 1 qualifies, so the activation has to send 2.
        oSValueSelectorEntity o({false, true}, {1.0f, 2.0f});
        // New settings ask for activation on start, which is why the fixture clears the flag
        // itself.
        EXPECT_TRUE(oCEntityCpntValueSelectorSettings().GetDefaultActivatedOnStart());
        o.SpawnAndListen();
        o.Named("VS")->RequestActivate();
        EXPECT_EQ(o.m_oHeard.m_v, (std::vector<float>{2.0f}));
        // Another entry's value: stored, not sent; the chosen one's: sent.
        o.Push("V0", oCEntityValueUnion(5.0f));
        o.Push("V1", oCEntityValueUnion(3.0f));
        EXPECT_EQ(o.m_oHeard.m_v, (std::vector<float>{2.0f, 3.0f}));
        // The first condition turns true: its (stored) value at once.
        o.Push("C0", oCEntityValueUnion(true));
        // Both conditions are true now and the lower entry wins. Hearing 5 and not the initial 1
        // proves that the push to V0 was kept while entry 1 was chosen.
        EXPECT_EQ(o.m_oHeard.m_v, (std::vector<float>{2.0f, 3.0f, 5.0f}));
        // An empty queue shows that the values went out inside the Push calls and not through
        // deferred messages.
        EXPECT_EQ(o.Queued(), 0u);
        // A change that picks the same entry again sends nothing.
        o.Push("C1", oCEntityValueUnion(false));
        // C0 is still true and comes first, so C1 turning false leaves entry 0 chosen.
        EXPECT_EQ(o.m_oHeard.m_v.size(), 3u);
        // No entry qualifies: nothing sent, the choice cleared.
        o.Push("C0", oCEntityValueUnion(false));
        EXPECT_EQ(o.m_oHeard.m_v.size(), 3u);
        EXPECT_EQ(o.Named<oCEntityCpntValueSelector>("VS")->GetSelected(), nullptr);
        // With both conditions false this 6 is stored but has no way out yet; it is heard at the
        // very end, when entry 0 wins again.
        o.Push("V0", oCEntityValueUnion(6.0f));
        EXPECT_EQ(o.m_oHeard.m_v.size(), 3u);
        // Deactivation sends nothing; a new activation sends the first
        // qualifying value again even though it did not change.
        o.Push("C1", oCEntityValueUnion(true));
        // Entry 1 still holds the 3 pushed earlier. It is sent although 3 was heard before,
        // because the choice went from none to entry 1.
        EXPECT_EQ(o.m_oHeard.m_v, (std::vector<float>{2.0f, 3.0f, 5.0f, 3.0f}));
        o.Named("VS")->RequestDeactivate();
        o.Push("C0", oCEntityValueUnion(true));
        o.Push("V1", oCEntityValueUnion(4.0f));
        EXPECT_EQ(o.m_oHeard.m_v.size(), 4u);
        o.Named("VS")->RequestActivate();
        // C0 turned true while the selector was off, so entry 0 wins over entry 1 and sends its
        // stored 6; the 4 pushed to V1 is not heard.
        EXPECT_EQ(o.m_oHeard.m_v, (std::vector<float>{2.0f, 3.0f, 5.0f, 3.0f, 6.0f}));
    }
    {
        // Nothing qualifies at activation, or no entries: nothing is sent.
        for (bool bEntries : {false, true})
        {
            // The first pass has no entries at all, the second has one entry whose condition is
            // false.
            oSValueSelectorEntity o(bEntries ? std::vector<bool>{false} : std::vector<bool>{},
                                    bEntries ? std::vector<float>{1.0f} : std::vector<float>{});
            o.SpawnAndListen();
            o.Named("VS")->RequestActivate();
            EXPECT_TRUE(o.m_oHeard.m_v.empty());
        }
    }
}

TEST(oCEntityCpntValueSelector, TheOutputAnswersTheIdOfItsValueType)
{
    struct oSCase
    {
        std::int32_t m_iType;
        // The single output id that must answer for this type; each other id tried has to give
        // null.
        std::uint32_t m_uAnswers;
    };
    for (const oSCase& c : {oSCase{0, FloatOutput}, oSCase{1, IntOutput}, oSCase{2, BoolOutput},
                            oSCase{8, oEntityValueOutputId + 8}})
    {
        SCOPED_TRACE(c.m_iType);
        // A new entity for each case, since the type has to be set in the settings before the
        // spawn creates the outputs.
        oSFlowEntity o;
        o.Add<oCEntityCpntValueSelectorSettings>("VS")->m_eValueType = c.m_iType;
        o.Add<oCEntityCpntValueSwitchSelectorSettings>("VW")->m_eValueType = c.m_iType;
        o.Spawn();
        for (const char* p : {"VS", "VW"})
            for (std::uint32_t u = 0; u < oCEntityValueUnion::TypeCount; ++u)
                EXPECT_EQ(o.Named(p)->GetOutput(oEntityValueOutputId + u) != nullptr,
                          oEntityValueOutputId + u == c.m_uAnswers)
                    << p << u;
    }
}

TEST(oCEntityCpntValueSwitchSelector, TheFirstPassingCaseIsEmittedAndEveryInputIsWatched)
{
    oSFlowEntity o;
    auto* pSwitch = o.Add<oCEntityCpntValueSwitchSelectorSettings>("VW");
    pSwitch->m_bActivatedOnStart = false;
    o.AddConstant("S", oCEntityValueUnion(std::int32_t(2)));
    o.AddConstant("K", oCEntityValueUnion(std::int32_t(1)));
    pSwitch->m_oSwitchValuePicker = ValuePicker("S", IntOutput, oCEntityValueUnion(std::int32_t(2)));
    struct oSEntry
    {
        std::uint32_t m_uOperator;
        float m_fValue;
    };
    // The order of the entries is the order of the tests: s < k sends 10, s = 2 sends 20. Operator
    // 9 is in the list to show that it does not pass; otherwise 30 would be heard once the first
    // two fail.
    for (const oSEntry& e : {oSEntry{3, 10.0f}, oSEntry{0, 20.0f}, oSEntry{9, 30.0f}})
    {
        oCEntityCpntValueSwitchSelectorEntrySettings oEntry;
        oEntry.m_uOperator = e.m_uOperator;
        // No source is named for the value, so the default is what the entry emits.
        oEntry.m_oValuePicker.m_oDefaultValue = oCEntityValueUnion(e.m_fValue);
        // Only the first entry takes its case value from a component, the constant K; the other
        // two compare with the fixed default 2.
        oEntry.m_oCaseValuePicker = ValuePicker(e.m_uOperator == 3 ? "K" : nullptr, IntOutput,
                                                oCEntityValueUnion(std::int32_t(e.m_uOperator == 3 ? 1 : 2)));
        pSwitch->m_vEntries.Add(oEntry);
    }
    o.Spawn();
    oSHeardFloats oHeard;
    o.Named("VW")->GetOutput(FloatOutput)->Add({&oHeard, &oSHeardFloats::On});
    o.Named("VW")->RequestActivate();
    // s 2: (2 < 1) fails, (2 = 2) passes.
    EXPECT_EQ(oHeard.m_v, (std::vector<float>{20.0f}));
    // With s 0 the first entry passes (0 < 1) and takes over from the second, which no longer
    // matches.
    o.Push("S", oCEntityValueUnion(std::int32_t(0)));
    EXPECT_EQ(oHeard.m_v, (std::vector<float>{20.0f, 10.0f}));
    // The case value is watched: k 0 makes (0 < 0) fail and nothing passes.
    o.Push("K", oCEntityValueUnion(std::int32_t(0)));
    EXPECT_EQ(oHeard.m_v.size(), 2u);
    EXPECT_EQ(o.Named<oCEntityCpntValueSwitchSelector>("VW")->GetSelected(), nullptr);
    // (2 < 0) fails and (2 = 2) passes, so 20 is sent again after the choice had been empty.
    o.Push("S", oCEntityValueUnion(std::int32_t(2)));
    EXPECT_EQ(oHeard.m_v, (std::vector<float>{20.0f, 10.0f, 20.0f}));
    EXPECT_EQ(o.Queued(), 0u);
}

TEST(oCEntityCpntValueSelectorSettings, StoredFormsReadBackVersionZeroHasNoEntriesAndBadTypesFail)
{
    oCEntityCpntValueSelectorSettings oSettings;
    // Type 1 goes with the Int output, matching the value picker of the entry below.
    oSettings.m_eValueType = 1;
    oCEntityCpntValueSelectorEntrySettings oEntry;
    oEntry.m_oConditionPicker = ValuePicker("Cond", BoolOutput, oCEntityValueUnion(true));
    oEntry.m_oValuePicker = ValuePicker("Val", IntOutput, oCEntityValueUnion(std::int32_t(7)));
    oSettings.m_vEntries.Add(oEntry);
    const std::string sText = SaveText(oSettings);
    // The stamp holds the class id and version. The version 0 text below is made by replacing this
    // part, so it must appear exactly like this.
    EXPECT_NE(sText.find("oCEntityCpntValueSelectorSettings[275758955](1.1)"), std::string::npos) << sText;
    oCEntityCpntValueSelectorSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(oBack.m_eValueType, 1);
    ASSERT_EQ(oBack.m_vEntries.Count(), 1u);
    EXPECT_EQ(oBack.m_vEntries[0].m_oValuePicker.m_oDefaultValue.AsInt(), 7);
    EXPECT_EQ(oBack.m_vEntries[0].m_oConditionPicker.m_iOutputId, std::int32_t(BoolOutput));
    // Saving the loaded object again must give the same text, which also covers fields that are
    // not compared one by one.
    EXPECT_EQ(SaveText(oBack), sText);
    // Version 0: the entries are not read (the file ends after the type).
    std::string sOld = Replaced(sText, "[275758955](1.1)", "[275758955](1.0)");
    // The search starts at the object so that the class table before it cannot match. The line
    // found is 11 characters long with its newline, so uType + 11 is the first position after the
    // type, where the closing brace is put.
    const std::size_t uType = sOld.find("i|(null)=1\n", sOld.find("\nObject="));
    ASSERT_NE(uType, std::string::npos);
    sOld = sOld.substr(0, uType + 11) + "}\n";
    oCEntityCpntValueSelectorSettings oOld;
    ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
    EXPECT_TRUE(oOld.m_vEntries.IsEmpty());
    // A stored type that is none of the nine fails the read, in both kinds.
    oCEntityCpntValueSwitchSelectorSettings oSwitch;
    oSwitch.m_eValueType = 2;
    oSwitch.m_vEntries.Add(oCEntityCpntValueSwitchSelectorEntrySettings());
    const std::string sSwitch = SaveText(oSwitch);
    EXPECT_NE(sSwitch.find("oCEntityCpntValueSwitchSelectorSettings[317132615](1.0)"), std::string::npos);
    oCEntityCpntValueSwitchSelectorSettings oSwitchBack;
    ASSERT_TRUE(LoadText(sSwitch, oSwitchBack));
    EXPECT_EQ(oSwitchBack.m_eValueType, 2);
    EXPECT_EQ(SaveText(oSwitchBack), sSwitch);
    // One below the range 0 to 8, one above it, and the largest 32-bit signed number.
    for (const char* pBad : {"-1", "9", "2147483647"})
    {
        SCOPED_TRACE(pBad);
        oCEntityCpntValueSelectorSettings oBad;
        // The text is the one that loaded before except for the replaced number, so the failure
        // comes from the type.
        EXPECT_FALSE(LoadText(Replaced(sText, "i|(null)=1\n", std::string("i|(null)=") + pBad + "\n"), oBad));
        oCEntityCpntValueSwitchSelectorSettings oBadSwitch;
        EXPECT_FALSE(LoadText(Replaced(sSwitch, "i|(null)=2\n", std::string("i|(null)=") + pBad + "\n"), oBadSwitch));
    }
}
