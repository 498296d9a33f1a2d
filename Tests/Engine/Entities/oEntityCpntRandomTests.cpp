/*
 * Checks the basic, ranged and weighted random components against a separate copy of their
 * generator. A test puts a seed in a persistent record, spawns an entity with it, activates the
 * component and compares what it switched on or published with values worked out by oSReference
 * from the same seed. Further tests cover the choice by weights, the edition notes, older stored
 * forms and a sample template. The engine generator behind oSRand and oRand is shared state, so
 * tests that depend on it reseed it first. An entity is despawned before the next spawn, and
 * recorders end before the entity they listen to.
 */
#include "oEntityCpntComputeTestKit.h"
#include "oEntityFlowTestKit.h"
#include "oSampleEntityTemplates.h"

#include "Common/Files/oObjectLoadSave.h"

#include "Kernel/Math/oRandom.h"
#include "Engine/Entities/oCEntityCpntBasicRandom.h"
#include "Engine/Entities/oCEntityCpntRangedRandom.h"
#include "Engine/Entities/oCEntityCpntStringFormatValue.h"
#include "Engine/Entities/oCEntityCpntWeightedRandom.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace oRandomTest
{
using namespace oEntityComputeKit;

// The generator as the components define it, written out on its own.
struct oSReference
{
    // The seed is stepped once here, before any sample is taken. Seed 0 gives state 2531011 and
    // seed 1 gives 2745024. A component that has been seeded but has not drawn must hold this same
    // state.
    explicit oSReference(std::uint32_t a_uSeed) : m_uState(a_uSeed * 214013u + 2531011u) {}
    std::int32_t Sample()
    {
        // Steps first, then reads, so the state set by the constructor is never returned as a
        // sample. Unsigned arithmetic wraps at 32 bits, which the sequence relies on.
        m_uState = m_uState * 214013u + 2531011u;
        // Takes bits 16 to 30, so samples run from 0 to 32767. Seed 0 gives 7719 as its first
        // sample and seed 1 gives 18467.
        return std::int32_t((m_uState >> 16) & 0x7FFF);
    }
    std::uint32_t m_uState;
};

// Supplies records to the spawn through a function and an untyped pointer, which must therefore be
// an oSRecords. The records belong to the test that made them, which keeps them alive across
// respawns.
struct oSRecords
{
    static const oCEntityCpntPersistentDataList* List(void* a_p) { return &static_cast<oSRecords*>(a_p)->m_vpRecords; }
    oCEntityCpntPersistentDataList m_vpRecords;
};

// An entity spawned with the records (none: no source).
struct oSRandomEntity : oSComputeEntity
{
    // Can be called again on the same object to respawn from the same template. It overwrites
    // m_pEntity, so the earlier entity must be despawned first or the test loses its way to it.
    // With a null record the spawn data names no source at all.
    void SpawnWith(oCEntityCpntPersistentData* a_pRecord)
    {
        m_oWorld.RegisterAll();
        oCEntitySpawnData oData;
        if (a_pRecord != nullptr)
        {
            // Without this a respawn would list the record a second time.
            m_oRecords.m_vpRecords.Clear();
            m_oRecords.m_vpRecords.Add(a_pRecord);
            oData.m_pPersistentDataSource = &m_oRecords;
            oData.m_pfnPersistentData = &oSRecords::List;
        }
        m_pEntity = m_oContext.CreateEntity(&m_pGo->GetSettings());
        m_oContext.GetDefaultSpawner().AttachSpawned(m_pEntity, &oData);
    }
    // Activates the component a_uCount times; the probes it activated.
    std::vector<std::string> Draws(const char* a_pName, std::uint32_t a_uCount)
    {
        std::vector<std::string> v;
        for (std::uint32_t i = 0; i < a_uCount; ++i)
        {
            // Empties the journal, so what is read below comes from this activation alone.
            Journal().clear();
            Named(a_pName)->RequestActivate();
            // The component must have switched itself off again, or the next request would not be
            // a fresh activation.
            EXPECT_FALSE(Named(a_pName)->IsActive()) << "one activation, one draw";
            std::string s;
            for (const std::string& r : Journal())
                if (r.rfind("activate ", 0) == 0)
                    s += r.substr(9);
            v.push_back(s);
        }
        return v;
    }
    oSRecords m_oRecords;
};

} // namespace oRandomTest

using namespace oRandomTest;
using oEntityFlowTestKit::StoredFields;
using oEntityFlowTestKit::StoredJoin;
using oEntityFlowTestKit::StoredWithVersion;
using oEntityFlowTestKit::StoredBaseFields;
using oEntityFlowTestKit::LoadText;
using oEntityFlowTestKit::SaveText;

// Expected results are computed before the spawn from the seed alone. The chance is left at its
// default, which the split at sample 16383 takes to be 0.5.
TEST(oCEntityCpntBasicRandom, DrawsRepeatFromTheSavedSeedAndFollowTheChance)
{
    oSRandomEntity o;
    oCEntityCpntBasicRandomSettings* p = o.Add<oCEntityCpntBasicRandomSettings>("Coin");
    PickCpnt(p->m_oActivateOnSuccess, "Heads");
    PickCpnt(p->m_oActivateOnFailure, "Tails");
    // The probes switch off by themselves, so a later draw of the same side can activate them and
    // be journaled again.
    o.AddProbe("Heads")->m_bAutoDeactivate = true;
    o.AddProbe("Tails")->m_bAutoDeactivate = true;
    EXPECT_TRUE(p->m_bAutoDeactivate);
    EXPECT_FALSE(p->m_bActivatedOnStart);

    oCEntityCpntBasicRandomPersistentData oRecord;
    oRecord.m_uRandomSeed = 1234;
    oSReference oReference(1234);
    std::vector<std::string> vExpected;
    for (int i = 0; i < 12; ++i)
        // The unit value of samples up to 16383 is at most 0.5.
        vExpected.push_back(oReference.Sample() <= 16383 ? "Heads" : "Tails");

    o.SpawnWith(&oRecord);
    EXPECT_EQ(o.Draws("Coin", 12), vExpected);
    o.m_pEntity->Despawn();
    // The same record object is used again, so this also shows that drawing does not write an
    // advanced state back into its seed.
    o.SpawnWith(&oRecord);
    EXPECT_EQ(o.Draws("Coin", 12), vExpected) << "a respawn repeats the draws";
    o.m_pEntity->Despawn();

    // Without a record of its own kind the engine generator seeds it.
    oCEntityCpntPersistentData oPlain;
    // Reads the number the engine generator gives next, then reseeds so that the spawn draws that
    // same number.
    oSRand(99);
    const std::int32_t iSeed = oRand();
    oSRand(99);
    o.SpawnWith(&oPlain);
    // The state is the drawn seed after the one starting step, with no sample taken: a basic
    // random draws nothing while spawning.
    EXPECT_EQ(o.Named<oCEntityCpntBasicRandom>("Coin")->GetRandomState(), std::uint32_t(iSeed) * 214013u + 2531011u);
    o.m_pEntity->Despawn();
}

TEST(oCEntityCpntBasicRandom, ChanceEdgesDecideByTheUnitValue)
{
    // Sample 0 (unit 0) and a larger one, against the chances.
    struct oSCase
    {
        // Success means the unit value is at most the chance. Chance 0 therefore still succeeds on
        // sample 0, since 0 <= 0, while -0.5 never succeeds. A comparison with NaN is false, which
        // gives the failure side. At 1 every unit value passes.
        float m_fChance;
        const char* m_pOnZero;
        const char* m_pOnOther;
    } const aCases[] = {
        {1.0f, "Heads", "Heads"},
        {0.0f, "Heads", "Tails"},
        {-0.5f, "Tails", "Tails"},
        {std::numeric_limits<float>::quiet_NaN(), "Tails", "Tails"},
    };
    // A seed whose first sample is 0 and another whose first is not.
    std::uint32_t uZeroSeed = 0, uOtherSeed = 1;
    // About one seed in 32768 starts with sample 0, so this range should hold some sixty of them,
    // and the first ends the search.
    for (std::uint32_t u = 0; u < 2000000; ++u)
        if (oSReference(u).Sample() == 0)
        {
            uZeroSeed = u;
            break;
        }
    // Catches a search that found nothing: uZeroSeed would still be 0, whose first sample is 7719.
    ASSERT_EQ(oSReference(uZeroSeed).Sample(), 0);
    ASSERT_GT(oSReference(uOtherSeed).Sample(), 0);
    for (const oSCase& r : aCases)
        for (std::uint32_t uSeed : {uZeroSeed, uOtherSeed})
        {
            // The chance belongs to the template, so each pairing of case and seed builds its own.
            oSRandomEntity o;
            oCEntityCpntBasicRandomSettings* p = o.Add<oCEntityCpntBasicRandomSettings>("Coin");
            PickCpnt(p->m_oActivateOnSuccess, "Heads");
            PickCpnt(p->m_oActivateOnFailure, "Tails");
            p->m_oChance.m_oDefaultValue.SetFloat(r.m_fChance);
            o.AddProbe("Heads")->m_bAutoDeactivate = true;
            o.AddProbe("Tails")->m_bAutoDeactivate = true;
            oCEntityCpntBasicRandomPersistentData oRecord;
            oRecord.m_uRandomSeed = uSeed;
            o.SpawnWith(&oRecord);
            EXPECT_EQ(o.Draws("Coin", 1)[0], uSeed == uZeroSeed ? r.m_pOnZero : r.m_pOnOther) << r.m_fChance;
            o.m_pEntity->Despawn();
        }
}

// Repeats the component's formula on the reference samples. Bounds may come in either order, and
// both ends can be drawn.
TEST(oCEntityCpntRangedRandom, DrawsBetweenItsBoundsOnTheOutputOfItsType)
{
    constexpr std::int32_t iIntMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t iIntMax = std::numeric_limits<std::int32_t>::max();
    struct oSCase
    {
        const char* m_pName;
        // Picks the value type and, added to ValueOutputId, the id of the output that carries it.
        // Here 0 is checked as a float, while 1 and 7 are checked as integers.
        std::int32_t m_eType;
        float m_fMin, m_fMax;
        std::int32_t m_iMin, m_iMax;
    } const aCases[] = {
        {"swapped Int bounds", 1, 0, 0, 5, 3},
        {"equal Float bounds", 0, 2.5f, 2.5f, 0, 0},
        {"swapped Float bounds", 0, 4.0f, -2.0f, 0, 0},
        // The span of the whole Int range does not fit in 32 bits.
        {"the whole Int range", 1, 0, 0, iIntMin, iIntMax},
        {"a span past 32 bits", 7, 0, 0, iIntMax, -10},
    };
    for (const oSCase& r : aCases)
    {
        oSRandomEntity o;
        oCEntityCpntRangedRandomSettings* p = o.Add<oCEntityCpntRangedRandomSettings>("Range");
        p->m_eValueType = r.m_eType;
        p->m_oFloatMin.m_oDefaultValue.SetFloat(r.m_fMin);
        p->m_oFloatMax.m_oDefaultValue.SetFloat(r.m_fMax);
        p->m_oIntMin.m_oDefaultValue.SetInt(r.m_iMin);
        p->m_oIntMax.m_oDefaultValue.SetInt(r.m_iMax);
        oCEntityCpntRangedRandomPersistentData oRecord;
        oRecord.m_uRandomSeed = 42;
        o.SpawnWith(&oRecord);
        auto* pRange = o.Named<oCEntityCpntRangedRandom>("Range");
        // The one value output answers to the id of the chosen type, so a link made for that type
        // finds it.
        EXPECT_EQ(pRange->GetOutput(oCEntityCpntRangedRandom::ValueOutputId + std::uint32_t(r.m_eType)),
                  &pRange->m_oValueOutput);
        if (r.m_eType != 0)
            EXPECT_NE(pRange->GetOutput(oCEntityCpntRangedRandom::ValueOutputId), &pRange->m_oValueOutput)
                << "the Float output is another";
        // Held by pointer so that it can be ended before the entity, and with it the output, is
        // despawned.
        auto oValues = std::make_unique<oSRecorder>();
        oValues->Listen(pRange->m_oValueOutput);
        // Unlike the other two kinds, a ranged random has already drawn once by the time it is
        // spawned. Without the extra sample below, every expected value would be one draw behind.
        oSReference oReference(42);
        oReference.Sample(); // the draw when links were resolved
        for (int i = 0; i < 6; ++i)
        {
            pRange->RequestActivate();
            const std::int32_t iSample = oReference.Sample();
            // One activation publishes exactly one value; a second publication would go unnoticed
            // if only the last one were compared.
            ASSERT_EQ(oValues->Count(), std::size_t(i + 1)) << r.m_pName;
            if (r.m_eType == 0)
            {
                const float fLo = std::min(r.m_fMin, r.m_fMax), fHi = std::max(r.m_fMin, r.m_fMax);
                // Compared exactly, so the order of the operations matters as well as the formula.
                // Equal bounds have a span of 0 and give 2.5 for every sample; bounds 4 and -2 are
                // put in order first, and a unit of 0.5 would give 1.
                EXPECT_EQ(oValues->Last().AsFloat(), oRandomUnitFromDraw(iSample) * (fHi - fLo) + fLo) << r.m_pName;
            }
            else
            {
                // In 64 bits the span cannot overflow. The whole Int range has 4294967296 values,
                // and from -10 to the largest Int there are 2147483658, more than a signed 32-bit
                // number holds.
                const std::int64_t iLo = std::min(r.m_iMin, r.m_iMax), iHi = std::max(r.m_iMin, r.m_iMax);
                // The + 1 makes the upper bound reachable. Bounds 5 and 3 become 3 to 5, a span of
                // 3, so sample 7 gives 3 + 1 = 4. When the span is larger than 32767 the modulo
                // changes nothing and the result stays within 32767 of the lower bound.
                EXPECT_EQ(oValues->Last().AsInt(), std::int32_t(iLo + iSample % (iHi - iLo + 1))) << r.m_pName;
                EXPECT_GE(oValues->Last().AsInt(), iLo) << r.m_pName;
                EXPECT_LE(oValues->Last().AsInt(), iHi) << r.m_pName;
            }
        }
        // Ends the listening while the output still exists.
        oValues.reset();
        o.m_pEntity->Despawn();
    }
}

// The cases fit this rule: r is the sample modulo the total weight plus one, and the first entry
// whose running weight reaches r is chosen.
TEST(oCEntityCpntWeightedRandom, TheSampleChoosesAnEntryByItsRunningWeights)
{
    constexpr std::int32_t iIntMax = std::numeric_limits<std::int32_t>::max();
    struct oSCase
    {
        const char* m_pName;
        std::vector<std::int32_t> m_viWeights;
        // Pairs of a sample and the index it must choose. For weights 2 and 3 the total is 5, so
        // sample 3 stays 3, passes the running 2 and takes index 1, while sample 6 wraps to 0 and
        // takes index 0. For 3, -7 and 2 the running weights are 3, 3 and 5, so sample 4 skips the
        // middle entry and takes index 2.
        std::vector<std::pair<std::int32_t, std::int32_t>> m_vSampleChoice;
    } const aCases[] = {
        {"all weights 0 choose the first", {0, 0, 0}, {{0, 0}, {1, 0}, {32767, 0}}},
        {"[0, 5]: the first takes r = 0 only", {0, 5}, {{0, 0}, {6, 0}, {1, 1}, {5, 1}, {7, 1}}},
        {"[2, 3]", {2, 3}, {{0, 0}, {2, 0}, {3, 1}, {5, 1}, {6, 0}}},
        // A total of -1 would divide by zero: below 0 weighs nothing.
        {"negative weights weigh nothing", {-1, 0}, {{0, 0}, {123, 0}}},
        {"a negative weight beside others", {3, -7, 2}, {{3, 0}, {4, 2}, {5, 2}}},
        // Past 32 bits the total would wrap negative.
        {"weights summing past 32 bits", {iIntMax, iIntMax}, {{0, 0}, {32767, 0}}},
    };
    for (const oSCase& r : aCases)
        for (const auto& rPair : r.m_vSampleChoice)
            EXPECT_EQ(oCEntityCpntWeightedRandom::ChooseEntry(rPair.first, r.m_viWeights.data(),
                                                              std::uint32_t(r.m_viWeights.size())),
                      rPair.second)
                << r.m_pName << ", sample " << rPair.first;
}

TEST(oCEntityCpntWeightedRandom, ActivatesTheChosenEntryAndRepeatsFromTheSavedSeed)
{
    oSRandomEntity o;
    oCEntityCpntWeightedRandomSettings* p = o.Add<oCEntityCpntWeightedRandomSettings>("Pick");
    // No component named "Gone" is added to the entity, so that entry can be chosen but has
    // nothing to activate.
    const char* apNames[] = {"A", "B", "Gone"};
    // The total is 7, so r is the sample modulo 8: 0 and 1 choose A, 2 to 5 choose B, 6 and 7
    // choose the entry without a component.
    const std::int32_t aiWeights[] = {1, 4, 2};
    for (int i = 0; i < 3; ++i)
    {
        oCWeightedRandomPicker oEntry;
        PickCpnt(oEntry.m_oCpnt, apNames[i]);
        oEntry.m_oWeight.m_oDefaultValue.SetInt(aiWeights[i]);
        p->m_vEntries.Add(oEntry);
    }
    o.AddProbe("A")->m_bAutoDeactivate = true;
    o.AddProbe("B")->m_bAutoDeactivate = true;
    oCEntityCpntWeightedRandomPersistentData oRecord;
    oRecord.m_uRandomSeed = 5;
    oSReference oReference(5);
    std::vector<std::string> vExpected;
    for (int i = 0; i < 10; ++i)
    {
        // Uses the component's own choice function, since the rule has its own test. What is
        // checked here is the order of the samples and the activation that follows.
        const std::int32_t iChoice = oCEntityCpntWeightedRandom::ChooseEntry(oReference.Sample(), aiWeights, 3);
        // The entry naming no component of the entity does nothing.
        vExpected.push_back(iChoice == 2 ? "" : apNames[iChoice]);
    }
    o.SpawnWith(&oRecord);
    EXPECT_EQ(o.Draws("Pick", 10), vExpected) << "stored constant weights kept through SetOwner";
    o.m_pEntity->Despawn();
    o.SpawnWith(&oRecord);
    EXPECT_EQ(o.Draws("Pick", 10), vExpected);
    o.m_pEntity->Despawn();
}

// Notes are counted per pair of equal entries, not per entry: two give 1 note, three give 3, for
// the pairs 0-1, 0-2 and 1-2.
TEST(oCEntityCpntWeightedRandomSettings, EntriesNamingOneComponentGiveANotePerPair)
{
    for (std::uint32_t uSame : {2u, 3u})
    {
        oSRandomEntity o;
        oCEntityCpntWeightedRandomSettings* p = o.Add<oCEntityCpntWeightedRandomSettings>("Pick");
        for (std::uint32_t i = 0; i < uSame; ++i)
        {
            oCWeightedRandomPicker oEntry;
            PickCpnt(oEntry.m_oCpnt, "Door");
            p->m_vEntries.Add(oEntry);
        }
        // An entry with a name of its own, which must add no note.
        oCWeightedRandomPicker oOther;
        PickCpnt(oOther.m_oCpnt, "Lamp");
        p->m_vEntries.Add(oOther);
        o.AddProbe("Door");
        o.AddProbe("Lamp");
        oSCheckReport oReport;
        p->CollectEditionNotes(1, oReport, nullptr);
        std::vector<std::string> vs;
        // The severity is put before the text, so one string comparison covers both.
        for (const oSCheckReport::oSEntry* pEntry : oReport.GetEntries())
            vs.push_back(std::to_string(pEntry->m_uSeverity) + " " + pEntry->m_sText.GetText());
        // The constructor with a count and a value repeats the same note 1 or 3 times, so the
        // wording must match in each.
        EXPECT_EQ(vs, std::vector<std::string>(uSame == 2 ? 1 : 3, "1 Weighted Random (Pick) : Door cpnt is already set"));
    }
    oCWeightedRandomPicker oEntry;
    EXPECT_EQ(oEntry.m_oWeight.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Int);
    EXPECT_EQ(oEntry.m_oWeight.m_oDefaultValue.AsInt(), 1) << "a new entry weighs 1";
    oCString s;
    oEntry.GetDisplayName(s);
    EXPECT_STREQ(s.GetText(), "<None> (w : 1)");
    PickCpnt(oEntry.m_oCpnt, "Door");
    oEntry.m_oWeight.m_oDefaultValue.SetInt(7);
    // Reuses the string from the earlier call, so the name has to be written over and not added
    // to.
    oEntry.GetDisplayName(s);
    EXPECT_STREQ(s.GetText(), "Door (w : 7)");
}

// Older forms are made by cutting up the text of a current save and putting bare values where
// pickers now stand. This keeps the base fields identical to what the saver writes. The replaced
// values differ from the saved ones, so a result can only come from the old text.
TEST(oCEntityCpntRandomSettings, StoredFormsReadBackAndOlderVersionsConvert)
{
    // Basic random 1.0: a bare chance before the two pickers, no picker.
    {
        oCEntityCpntBasicRandomSettings oSaved;
        PickCpnt(oSaved.m_oActivateOnSuccess, "Heads");
        oSaved.m_oChance.m_oDefaultValue.SetFloat(0.75f);
        const std::string sText = SaveText(oSaved);
        oCEntityCpntBasicRandomSettings oBack;
        ASSERT_TRUE(LoadText(sText, oBack));
        // Saving the loaded object again and comparing the text covers all stored fields at once.
        EXPECT_EQ(SaveText(oBack), sText);
        std::string sHead;
        const std::vector<std::string> vs = StoredFields(sText, sHead);
        // The two pickers and the chance follow the base fields. The slices below rely on this
        // count and order, so a newly stored field has to be reflected here.
        ASSERT_EQ(vs.size(), StoredBaseFields + 3);
        // Puts the bare chance before the two pickers and drops the last current field, the chance
        // in its new form.
        const std::string sOld = StoredWithVersion(sHead, oCEntityCpntBasicRandomSettings::ClassId, 1, 0) +
                                 StoredJoin(vs, 0, StoredBaseFields) + "f|(null)=0.3\n" + StoredJoin(vs, StoredBaseFields, StoredBaseFields + 2) +
                                 "}\n";
        oCEntityCpntBasicRandomSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        // The bare number must arrive as a float constant, and not as the name of an output to
        // read from.
        EXPECT_EQ(oOld.m_oChance.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Float);
        EXPECT_FLOAT_EQ(oOld.m_oChance.m_oDefaultValue.AsFloat(), 0.3f);
        EXPECT_FALSE(oOld.m_oChance.NamesOutput());
        // The pickers come after the bare chance, so a correct name shows that the loader consumed
        // the chance and stayed in step.
        EXPECT_STREQ(oOld.m_oActivateOnSuccess.GetEffectiveName().GetNameString().GetText(), "Heads");
    }
    // Ranged random: 1.1 holds bare bounds after the type, 1.0 nothing.
    {
        oCEntityCpntRangedRandomSettings oSaved;
        oSaved.m_eValueType = 1;
        oSaved.m_oIntMax.m_oDefaultValue.SetInt(9);
        const std::string sText = SaveText(oSaved);
        oCEntityCpntRangedRandomSettings oBack;
        ASSERT_TRUE(LoadText(sText, oBack));
        EXPECT_EQ(SaveText(oBack), sText);
        EXPECT_EQ(oBack.m_oIntMax.m_oDefaultValue.AsInt(), 9);
        std::string sHead;
        const std::vector<std::string> vs = StoredFields(sText, sHead);
        // The type and the four bounds follow the base fields.
        ASSERT_EQ(vs.size(), StoredBaseFields + 5);
        // Keeps the base fields and the type, then adds the bounds as float minimum, float
        // maximum, integer minimum and integer maximum. All four differ, so a swapped pair would
        // show.
        const std::string sV11 = StoredWithVersion(sHead, oCEntityCpntRangedRandomSettings::ClassId, 2, 1) +
                                 StoredJoin(vs, 0, StoredBaseFields + 1) +
                                 "f|(null)=-1.5\nf|(null)=2.5\ni|(null)=-4\ni|(null)=8\n}\n";
        oCEntityCpntRangedRandomSettings oV11;
        ASSERT_TRUE(LoadText(sV11, oV11)) << sV11;
        EXPECT_EQ(oV11.m_eValueType, 1);
        EXPECT_EQ(oV11.m_oFloatMin.m_oDefaultValue.AsFloat(), -1.5f);
        EXPECT_EQ(oV11.m_oFloatMax.m_oDefaultValue.AsFloat(), 2.5f);
        EXPECT_EQ(oV11.m_oIntMin.m_oDefaultValue.AsInt(), -4);
        EXPECT_EQ(oV11.m_oIntMax.m_oDefaultValue.AsInt(), 8);
        // Stops after the base fields. The saved type 1 is cut off with the rest, so the loaded
        // type must be 0.
        const std::string sV10 = StoredWithVersion(sHead, oCEntityCpntRangedRandomSettings::ClassId, 2, 0) +
                                 StoredJoin(vs, 0, StoredBaseFields) + "}\n";
        oCEntityCpntRangedRandomSettings oV10;
        ASSERT_TRUE(LoadText(sV10, oV10)) << sV10;
        EXPECT_EQ(oV10.m_eValueType, 0);
        EXPECT_EQ(oV10.m_oFloatMax.m_oDefaultValue.AsFloat(), 0.0f) << "1.0 files: every bound 0";
        // A bound absent from the text must still carry the integer tag, not merely read as 0.
        EXPECT_EQ(oV10.m_oIntMax.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Int);
        EXPECT_EQ(oV10.m_oIntMax.m_oDefaultValue.AsInt(), 0);
    }
    // Weighted random: a 1.0 entry holds a bare weight after its picker.
    {
        oCEntityCpntWeightedRandomSettings oSaved;
        oCWeightedRandomPicker oEntry;
        PickCpnt(oEntry.m_oCpnt, "A");
        oEntry.m_oWeight.m_oDefaultValue.SetInt(6);
        oSaved.m_vEntries.Add(oEntry);
        const std::string sText = SaveText(oSaved);
        oCEntityCpntWeightedRandomSettings oBack;
        ASSERT_TRUE(LoadText(sText, oBack));
        EXPECT_EQ(SaveText(oBack), sText);
        ASSERT_EQ(oBack.m_vEntries.Count(), 1u);
        EXPECT_EQ(oBack.m_vEntries[0].m_oWeight.m_oDefaultValue.AsInt(), 6);
        // The entry's weight picker replaced by a bare u32.
        const std::size_t uWeight = sText.find("(null)=C3\n", sText.find("Vector[0]="));
        ASSERT_NE(uWeight, std::string::npos);
        // The cut includes both closing braces; with their line ends they make the 4 characters
        // added here.
        const std::size_t uEnd = sText.find("}\n}\n", uWeight) + 4;
        std::string sOld = sText.substr(0, uWeight) + "u|(null)=3\n" + sText.substr(uEnd);
        // The entry has its own version mark, apart from that of the settings around it. Lowering
        // it is what makes the loader expect a bare weight.
        sOld = oEntityFlowTestKit::Replaced(sOld, "[" + std::to_string(oCWeightedRandomPicker::ClassId) + "](1.1)",
                                            "[" + std::to_string(oCWeightedRandomPicker::ClassId) + "](1.0)");
        oCEntityCpntWeightedRandomSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        ASSERT_EQ(oOld.m_vEntries.Count(), 1u);
        // The current save held 6, so 3 shows that the bare weight was converted.
        EXPECT_EQ(oOld.m_vEntries[0].m_oWeight.m_oDefaultValue.AsInt(), 3);
        // The owner's typing keeps a stored weight.
        oOld.SetOwner(nullptr);
        EXPECT_EQ(oOld.m_vEntries[0].m_oWeight.m_oDefaultValue.AsInt(), 3);
        oOld.ClearOwner(nullptr);
    }
}

TEST(oCEntityCpntRandomPersistentData, TheSeedIsSavedCopiedAndDrawnAtFilling)
{
    oCEntityCpntRangedRandomPersistentData oData;
    // The hash and the text are set together from the same word, so the id compared after loading
    // belongs to the name.
    oData.m_oName.SetHashAndName(oCHashId(oSStringRef("Range")).GetHash(), oCString("Range"));
    oData.m_bActivated = true;
    // Larger than the greatest signed 32-bit number, so a seed stored as signed or cut short would
    // not come back equal.
    oData.m_uRandomSeed = 0xDEADBEEF;
    const std::string sText = SaveText(oData);
    oCEntityCpntRangedRandomPersistentData oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    EXPECT_EQ(oBack.m_uRandomSeed, 0xDEADBEEFu);
    EXPECT_TRUE(oBack.m_bActivated);
    EXPECT_EQ(oBack.GetNameId(), oData.GetNameId());
    oCEntityCpntRangedRandomPersistentData oCopy(oData);
    EXPECT_EQ(oCopy.m_uRandomSeed, 0xDEADBEEFu);
    oCEntityCpntRangedRandomPersistentData oOther;
    oOther.CopyFrom(oData);
    EXPECT_EQ(oOther.m_uRandomSeed, 0xDEADBEEFu);
    // The seed must also be reachable by its id through reflection.
    EXPECT_NE(oCEntityCpntRangedRandomPersistentData::GetStaticMetaClass()->FindAttributeById(
                  oCEntityCpntRangedRandomPersistentData::RandomSeedMemberId, true),
              nullptr);

    // Each kind makes its own record and draws the seed from the engine
    // generator.
    oCEntityCpntBasicRandomSettings oBasic;
    oCEntityCpntRangedRandomSettings oRanged;
    oCEntityCpntWeightedRandomSettings oWeighted;
    oSRand(3);
    // A braced list is evaluated from left to right, so the seeds are stored in the order they
    // were drawn.
    const std::int32_t aiSeeds[] = {oRand(), oRand(), oRand()};
    oSRand(3);
    std::uint32_t i = 0;
    // The order must match that of aiSeeds, because each FillPersistentData takes the next number
    // from the shared generator. The casts give the list one element type, which the loop needs.
    for (const oIEntityCpntSettings* pSettings : {static_cast<const oIEntityCpntSettings*>(&oBasic),
                                                   static_cast<const oIEntityCpntSettings*>(&oRanged),
                                                   static_cast<const oIEntityCpntSettings*>(&oWeighted)})
    {
        // The new record belongs to the caller, which destroys it at the end of the pass.
        oCEntityCpntPersistentData* pRecord = pSettings->CreatePersistentData();
        pSettings->FillPersistentData(*pRecord);
        std::uint32_t uSeed = 0;
        // The casts find out which kind of record was really made; a plain base record would match
        // none and be reported.
        if (auto* p = dynamic_cast<oCEntityCpntBasicRandomPersistentData*>(pRecord))
            uSeed = p->m_uRandomSeed;
        else if (auto* p2 = dynamic_cast<oCEntityCpntRangedRandomPersistentData*>(pRecord))
            uSeed = p2->m_uRandomSeed;
        else if (auto* p3 = dynamic_cast<oCEntityCpntWeightedRandomPersistentData*>(pRecord))
            uSeed = p3->m_uRandomSeed;
        else
            ADD_FAILURE() << "record of kind " << i;
        EXPECT_EQ(uSeed, std::uint32_t(aiSeeds[i])) << i;
        oDestroySerializable(pRecord);
        ++i;
    }
}

// The sample writer's dice template, written and read back: the roll
// drawn at spawn, mixed with 10 and shown; each new roll is shown again,
// and a respawn from the same saved seed rolls the same numbers.
TEST(oCEntityCpntRangedRandom, TheSampleDiceShowTheRollMixedWithTen)
{
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char aTemplate[] = "/tmp/oEntityDiceXXXXXX";
    const std::string sRoot = std::string(mkdtemp(aTemplate)) + "/";
    ASSERT_TRUE(oSampleWriteEntityTemplates(sRoot));
    oSRandomEntity o;
    ASSERT_TRUE(LoadObjectFile(&o.m_pGo->GetSettings(), oCString(oSStringRef((sRoot + "Entities/Dice.ot").c_str())),
                               false));
    ASSERT_EQ(o.m_pGo->GetSettings().GetCpntSettings().Count(), 3u);
    oCEntityCpntPersistentData* pRecord = nullptr;
    // Finds the roll by its persistence flag rather than its name, and makes its record the way
    // the engine would fill one.
    for (oIEntityCpntSettings* p : o.m_pGo->GetSettings().GetCpntSettings())
        if (p->m_bPersistent)
        {
            pRecord = p->CreatePersistentData();
            p->FillPersistentData(*pRecord);
        }
    auto* pSeeded = dynamic_cast<oCEntityCpntRangedRandomPersistentData*>(pRecord);
    ASSERT_NE(pSeeded, nullptr) << "the roll keeps a seed";
    // Replaces the seed just drawn from the engine generator, so the rolls are the same on each
    // run.
    pSeeded->m_uRandomSeed = 2024;
    std::vector<std::string> vFirst;
    for (int iSpawn = 0; iSpawn < 2; ++iSpawn)
    {
        o.SpawnWith(pRecord);
        oSReference oReference(2024);
        std::vector<std::string> vTexts;
        {
            // The enclosing braces end this recorder before the entity is despawned.
            oSRecorder oText;
            auto* pText = o.Named<oCEntityCpntStringFormatValue>("Text");
            ASSERT_NE(pText, nullptr);
            oText.Listen(pText->m_oTextOutput);
            // The text shown since the spawn (published again by a new
            // activation), then after two new rolls.
            ASSERT_TRUE(pText->IsActive());
            // The roll made at spawn was shown before the recorder listened. Switching the text
            // off and on publishes it again, without a new roll.
            pText->RequestDeactivate();
            pText->RequestActivate();
            o.Named("Roll")->RequestActivate();
            o.Named("Roll")->RequestActivate();
            for (const std::string& s : oText.Strings())
                vTexts.push_back(s);
        }
        std::vector<std::string> vExpected;
        // Three rolls are expected for two activations, the first being the one made at spawn, so
        // here no reference sample is skipped.
        for (int i = 0; i < 3; ++i)
        {
            // The range formula for bounds 1 and 6. A sample of 18467 leaves 5, giving a roll of 6
            // and the text "Roll 6 + 10 = 16".
            const int iRoll = 1 + oReference.Sample() % 6;
            vExpected.push_back("Roll " + std::to_string(iRoll) + " + 10 = " + std::to_string(iRoll + 10));
        }
        // Each new roll reaches the text twice: itself, then the mix.
        ASSERT_GE(vTexts.size(), 3u);
        EXPECT_EQ(vTexts.front(), vExpected[0]);
        // With one text shown again and two for each new roll there are five, and index 5 / 2 = 2
        // is the second text of the first new roll, once the mix has caught up. The text before it
        // may still pair the new roll with the old sum.
        EXPECT_EQ(vTexts[vTexts.size() / 2], vExpected[1]) << ::testing::PrintToString(vTexts);
        EXPECT_EQ(vTexts.back(), vExpected[2]) << ::testing::PrintToString(vTexts);
        // The second spawn must repeat the whole list, including the texts in between that are not
        // checked one by one.
        if (iSpawn == 0)
            vFirst = vTexts;
        else
            EXPECT_EQ(vTexts, vFirst);
        o.m_pEntity->Despawn();
    }
    // Done after the last despawn, because both spawns were given this same record.
    oDestroySerializable(pRecord);
    // Files go first, then their folder, then the root, since a directory can be removed only when
    // it is empty.
    for (const char* p : {"Tester.ot", "Flow.ot", "Spawner.ot", "SpawnedChild.ot", "Dice.ot"})
        std::remove((sRoot + "Entities/" + p).c_str());
    std::remove((sRoot + "Entities").c_str());
    std::remove(sRoot.c_str());
}
