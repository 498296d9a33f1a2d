/*
 * Checks the kinds of game call that do something by themselves: picking one of several signals at
 * random, branching on a test, logging a line and asking the scene for another level. Most tests
 * attach the call to the signal of a started scene, fire it and advance a frame; calls that fire
 * signals of their own are then judged by what the nested test calls wrote to the global journal.
 * Others save a call and load it into a new object to see that nested signals, tests and back
 * links are rebuilt. A call added to a signal is destroyed by that signal, while one that stays on
 * its own has to be given to oDestroySerializable.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/GameObjects/Calls/oCConditionalGameCall.h"
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"
#include "Engine/World/GameObjects/Calls/oCRandomGameCall.h"
#include "Engine/World/GameObjects/Calls/oCSetMasterLevelGameCall.h"
#include "GameCallTestObjects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// A template because it serves both calls and the entries of a random call.
template <class T>
std::string KindLabelOf(const T& a_rObject)
{
    oCString sLabel;
    a_rObject.AppendLabel(sLabel);
    return sLabel.GetText();
}

// Entry i gets weight i of the list. The call belongs to the caller until it is added to a signal.
oCRandomGameCall* NewRandomCall(const std::vector<float>& a_rvfWeights)
{
    oCRandomGameCall* pCall = NewGameCallObject<oCRandomGameCall>();
    for (float fWeight : a_rvfWeights)
        pCall->AddEntry()->m_fProbability = fWeight;
    return pCall;
}
} // namespace

TEST(oCRandomGameCall, WeightedPicksByRandomValue)
{
    struct oSCase
    {
        std::vector<float> m_vfWeights;
        std::int32_t m_iRandom;
        std::uint32_t m_uExpected;
    };
    // The random value is taken modulo 1000, scaled to the sum of the weights and compared with
    // the running sum. For weights 1 and 3, 250 gives 0.25 * 4 = 1, which still belongs to entry
    // 0, and 251 gives 1.004, which falls to entry 1. With all weights 0 the value picks by
    // remainder: 7 mod 3 is 1 and 9 mod 3 is 0.
    const oSCase aCases[] = {
        {{1.0f, 3.0f}, 250, 0},   // 0.25 * 4 is exactly 1 in single precision
        {{1.0f, 3.0f}, 251, 1},   //
        {{1.0f, 3.0f}, 1250, 0},  // modulo 1000
        {{0.0f, 1.0f}, 0, 1},     // a drawn value of 0 never picks a weight of 0
        {{0.0f, 1.0f}, 2000, 1},  //
        {{1.0f, 0.0f}, 999, 0},   // nor does the last-entry fallback
        {{5.0f}, 999, 0},         // one entry is always drawn
        {{0.0f, 0.0f, 0.0f}, 7, 1}, // all 0: uniform, r mod n
        {{0.0f, 0.0f, 0.0f}, 9, 0},
        {{-1.0f, 2.0f}, 0, 1},    // a negative weight counts as 0
    };
    for (const oSCase& rCase : aCases)
    {
        oCRandomGameCall* pCall = NewRandomCall(rCase.m_vfWeights);
        // DrawEntry takes the random value as an argument, so the draw can be checked without a
        // scene or a generator.
        EXPECT_EQ(pCall->DrawEntry(rCase.m_iRandom), rCase.m_uExpected)
            << rCase.m_vfWeights.size() << " entries, r " << rCase.m_iRandom;
        oDestroySerializable(pCall);
    }
    // 1, 0, 1: the middle entry is never drawn.
    oCRandomGameCall* pCall = NewRandomCall({1.0f, 0.0f, 1.0f});
    // These 1000 values cover each remainder the draw can see. At 500 the scaled value is 0.5 * 2
    // = 1, where the running sums of entries 0 and 1 are equal, so the entry of weight 0 has to be
    // passed over.
    for (std::int32_t r = 0; r < 1000; ++r)
        EXPECT_NE(pCall->DrawEntry(r), 1u) << r;
    oDestroySerializable(pCall);
}

TEST(oCRandomGameCall, FiresTheDrawnEntrysSignalAndKeepsEntriesRegisteredWithIt)
{
    oCGameCallTestScene oTest;
    // Weights 0 and 1 make entry 1 the certain pick, whatever random value the scene supplies.
    oCRandomGameCall* pCall = NewRandomCall({0.0f, 1.0f});
    pCall->GetEntries()[0]->m_oSignal.AddCall(NewTestCall("never"));
    oTest.m_oSignal.AddCall(pCall);
    // Added while the call's signal is registered: registered at once.
    oCRandomGameCallEntry* pAdded = pCall->AddEntry();
    // Set to 0 so that entry 1 remains the only one that can be drawn.
    pAdded->m_fProbability = 0.0f;
    EXPECT_TRUE(pAdded->m_oSignal.IsRegistered());
    // Its calls' pointers resolve through the random call.
    EXPECT_EQ(static_cast<oIGoPtrOwnerRelay*>(pAdded)->GetRelayTarget(), static_cast<oIGoPtrOwner*>(pCall));
    // Zero delay lets the nested call run in the same pass as the random call. The "@3" in the
    // journal shows that the firing's context is handed on to the drawn signal.
    pCall->GetEntries()[1]->m_oSignal.AddCall(NewTestCall("drawn"));
    GameCallJournal().clear();
    oTest.m_oSignal.Trigger(oTest.Context(3.0f));
    oTest.Advance(0.1f);
    EXPECT_EQ(GameCallJournal(), "drawn@3 ");

    // An inserted duplicate sits after its source and owns its own calls.
    oCRandomGameCallEntry* pCopy = pCall->InsertEntry(1);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCall->GetEntries()[2], pCopy);
    EXPECT_NE(pCopy->m_oSignal.GetCalls()[0], pCall->GetEntries()[1]->m_oSignal.GetCalls()[0]);
    EXPECT_TRUE(pCopy->m_oSignal.IsRegistered());
    EXPECT_EQ(KindLabelOf(*pCopy), "Signal 2 ( 50%)");
    EXPECT_EQ(KindLabelOf(*pCall->GetEntries()[0]), "Signal 0 (  0%)");

    // A removed entry's pending calls never run.
    pCall->GetEntries()[2]->m_oSignal.GetCalls()[0]->m_bEnable = true;
    // The delay keeps the entry queued long enough for its owner to be removed. Time then moves 2
    // s on, past its due time.
    static_cast<oIGameCall*>(pCall->GetEntries()[2]->m_oSignal.GetCalls()[0])->m_fDelay = 1.0f;
    pCall->GetEntries()[2]->m_oSignal.Trigger(oTest.Context());
    pCall->RemoveEntry(2);
    GameCallJournal().clear();
    oTest.Advance(2.0f);
    EXPECT_EQ(GameCallJournal(), "");
    EXPECT_EQ(oTest.m_oScene.GetGameCallStep().GetQueuedCount(), 0u);
}

TEST(oCRandomGameCall, AStoredCallKeepsItsEntriesAndTheirCalls)
{
    oCTVector<uint8_t> vBytes;
    {
        oCGameCallSignal oSignal;
        oCRandomGameCall* pCall = NewRandomCall({2.0f, 6.0f});
        pCall->GetEntries()[1]->m_oSignal.AddCall(NewTestCall("E"));
        oSignal.AddCall(pCall);
        ASSERT_TRUE(SaveToBinaryBuffer(pCall, vBytes));
    }
    oCRandomGameCall* pRead = NewGameCallObject<oCRandomGameCall>();
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
    ASSERT_EQ(pRead->GetEntries().Count(), 2u);
    EXPECT_EQ(pRead->GetEntries()[1]->m_fProbability, 6.0f);
    // The link from an entry to its call has to be set anew on loading, and the label's share of 2
    // / (2 + 6) = 25% needs the weights of all entries.
    EXPECT_EQ(pRead->GetEntries()[1]->GetCall(), pRead);
    EXPECT_EQ(pRead->GetEntries()[1]->m_oSignal.GetAttachedCalls().GetCount(), 1u);
    EXPECT_EQ(KindLabelOf(*pRead->GetEntries()[0]), "Signal 0 ( 25%)");
    EXPECT_EQ(KindLabelOf(*pRead), "Random signals");
    oDestroySerializable(pRead);
}

TEST(oCConditionalGameCall, BranchesOnTheEffectiveResult)
{
    struct oSCase
    {
        std::int32_t m_iAnswer; // -1: no test; -2: a test that cannot be evaluated
        bool m_bNegate;
        std::string m_sExpected;
    };
    // Without a test, or with one that cannot be evaluated, neither branch fires; the second case
    // still shows "evalT" because the test was asked. Negation turns the answer round before the
    // branch is chosen.
    const oSCase aCases[] = {
        {-1, false, ""},
        {-2, false, "evalT "},
        {1, false, "evalT yes "},
        {0, false, "evalT no "},
        {1, true, "evalT no "},
        {0, true, "evalT yes "},
    };
    for (const oSCase& rCase : aCases)
    {
        oCGameCallTestScene oTest;
        auto* pCall = NewGameCallObject<oCConditionalGameCall>();
        // Translates the table's codes: -1 leaves the probe empty, while -2 becomes the test
        // object's own -1, its answer for not evaluable.
        if (rCase.m_iAnswer != -1)
            pCall->m_oProbe.SetTest(NewTestTest("T", rCase.m_iAnswer == -2 ? -1 : rCase.m_iAnswer, rCase.m_bNegate));
        pCall->m_oSignalSuccess.AddCall(NewTestCall("yes"));
        pCall->m_oSignalFailure.AddCall(NewTestCall("no"));
        oTest.m_oSignal.AddCall(pCall);
        // Adding the call to a registered signal registers both branch signals and the probe along
        // with it. An unregistered branch would queue nothing when fired.
        EXPECT_TRUE(pCall->m_oSignalSuccess.IsRegistered());
        EXPECT_TRUE(pCall->m_oProbe.IsRegistered());
        GameCallJournal().clear();
        oTest.m_oSignal.Trigger(oTest.Context());
        oTest.Advance(0.1f);
        EXPECT_EQ(GameCallJournal(), rCase.m_sExpected) << rCase.m_iAnswer << " " << rCase.m_bNegate;
    }
}

TEST(oCConditionalGameCall, LabelAndStoredForm)
{
    auto* pCall = NewGameCallObject<oCConditionalGameCall>();
    EXPECT_EQ(KindLabelOf(*pCall), "None ?");
    pCall->m_oProbe.SetTest(NewTestTest("Lit", 1, true));
    pCall->m_oSignalFailure.AddCall(NewTestCall("F", 2.0f));
    // The negated test is labelled just like a plain one, so the label alone does not show
    // negation.
    EXPECT_EQ(KindLabelOf(*pCall), "Lit ?");
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(pCall, vBytes));
    auto* pRead = NewGameCallObject<oCConditionalGameCall>();
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
    ASSERT_NE(pRead->m_oProbe.GetTest(), nullptr);
    EXPECT_TRUE(pRead->m_oProbe.GetTest()->m_bNegate);
    // The loaded test must refer to the probe that now holds it, not to the one it was saved from.
    EXPECT_EQ(pRead->m_oProbe.GetTest()->GetContext(), &pRead->m_oProbe);
    EXPECT_EQ(pRead->m_oSignalFailure.GetAttachedCalls().GetCount(), 1u);
    EXPECT_EQ(pRead->m_oSignalSuccess.GetAttachedCalls().GetCount(), 0u);
    oDestroySerializable(pRead);
    oDestroySerializable(pCall);
}

TEST(oCLogGameCall, DoesNothingIsLabelledByLevelAndRefusesAnUnknownLevel)
{
    oCGameCallTestScene oTest;
    auto* pCall = NewGameCallObject<oCLogGameCall>();
    pCall->m_sMsg = "door opened";
    pCall->m_eLevel = oSLogLevel::Warn;
    EXPECT_EQ(KindLabelOf(*pCall), "Warn door opened");
    oTest.m_oSignal.AddCall(pCall);
    oTest.m_oSignal.Trigger(oTest.Context());
    oTest.Advance(0.1f);
    EXPECT_EQ(oTest.m_oScene.GetGameCallStep().GetQueuedCount(), 0u);

    oCString sText;
    ASSERT_TRUE(SaveToText(pCall, sText));
    auto* pRead = NewGameCallObject<oCLogGameCall>();
    ASSERT_TRUE(LoadFromText(sText, pRead));
    EXPECT_EQ(pRead->m_eLevel, oSLogLevel::Warn);
    // Saving writes the value as it stands; the refusal comes on loading. The text is emptied in
    // the same call so that the second save does not add to the first.
    pCall->m_eLevel = static_cast<oSLogLevel::EType>(6);
    ASSERT_TRUE(SaveToText(pCall, sText = ""));
    EXPECT_FALSE(LoadFromText(sText, pRead));
    // Only the loaded call is destroyed here, as pCall belongs to the scene's signal.
    oDestroySerializable(pRead);
}

// A log call prints its line when its signal's call runs, not when the
// signal fires, and once per run.
TEST(oCLogGameCall, PrintsItsLevelAndMessageWhenItRuns)
{
    oCGameCallTestScene oTest;
    auto* pCall = NewGameCallObject<oCLogGameCall>();
    pCall->m_sMsg = "door opened";
    pCall->m_eLevel = oSLogLevel::Warn;
    oTest.m_oSignal.AddCall(pCall);
    FILE* pOutput = std::tmpfile();
    ASSERT_NE(pOutput, nullptr);
    // Sends console output to a temporary file without colour codes, so the printed lines can be
    // compared as plain text.
    oConsoleSetStreams(pOutput, nullptr, oEConsoleColors::Never);
    // Returns everything printed so far. After the flush the write position gives the length, and
    // a failed ftell counts as 0. The final seek puts the position back at the end, which C also
    // requires between reading a stream and writing to it again.
    auto Printed = [pOutput]
    {
        std::fflush(pOutput);
        const long lEnd = std::ftell(pOutput);
        std::string sText(static_cast<std::size_t>(lEnd > 0 ? lEnd : 0), '\0');
        std::rewind(pOutput);
        sText.resize(std::fread(sText.data(), 1, sText.size(), pOutput));
        std::fseek(pOutput, 0, SEEK_END);
        return sText;
    };
    oTest.m_oSignal.Trigger(oTest.Context());
    const std::string sBeforeTheStep = Printed();
    oTest.Advance(0.1f);
    oTest.m_oSignal.Trigger(oTest.Context());
    oTest.Advance(0.1f);
    const std::string sAfter = Printed();
    // The console must let go of the file before it is closed, or its next line would go to a
    // closed stream.
    oConsoleSetStreams(nullptr, nullptr);
    std::fclose(pOutput);
    EXPECT_EQ(sBeforeTheStep, "");
    EXPECT_EQ(sAfter, "WARN *  Log: door opened\nWARN *  Log: door opened\n");
}

TEST(oCSetMasterLevelGameCall, AsksTheSceneOfTheFiringForItsLevel)
{
    oCGameCallTestScene oTest;
    auto* pCall = NewGameCallObject<oCSetMasterLevelGameCall>();
    EXPECT_EQ(KindLabelOf(*pCall), "This level");
    oTest.m_oSignal.AddCall(pCall);
    // "This level" without a sender changes nothing.
    oTest.m_oSignal.Trigger(oTest.Context());
    // A frame of zero length is enough, since a call with zero delay is due at the time of the
    // firing.
    oTest.Advance(0.0f);
    EXPECT_FALSE(oTest.m_oScene.HasPendingMasterLevel());
    // Without a scene in the context neither.
    pCall->SetLevelRef(oCResourceRef("Levels", "Next.level.ot", nullptr));
    oSGameCallContext oNoScene;
    oTest.m_oSignal.Trigger(oNoScene);
    oTest.Advance(0.0f);
    EXPECT_FALSE(oTest.m_oScene.HasPendingMasterLevel());
    // The reference was passed in without a class, so SetLevelRef has to fill in the one for
    // levels.
    EXPECT_EQ(pCall->m_oLevelRef.GetMetaClass(), oCGameStream::GetStaticMetaClass());
    EXPECT_EQ(KindLabelOf(*pCall), "[Levels\\Next.level.ot]");
}
