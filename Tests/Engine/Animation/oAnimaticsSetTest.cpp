/*
 * Exercises animatics sets, groups, alternates and probability records through their public
 * members, both built in memory and read from files. Helpers write a set as text, line by line, or
 * a former binary layout, word by word; the tests load the result and compare the fields with
 * exact values. Two weight vectors run through most tests: a group's stored defaults and the
 * probabilities its picks use, which must match the alternates in count. Other tests follow the
 * links between sets, groups, records and timelines, and destroy the ends in either order to see
 * the pointers cleared. Built files can also be written out as fuzz seeds.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Math/oRandom.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimaticsGroup.h"
#include "Engine/Animation/oCAnimaticsGroupProbabilities.h"
#include "Engine/Animation/oCAnimaticsSet.h"
#include "Engine/Animation/oCExternalAnimaticsGroup.h"
#include "Engine/Animation/oCEventTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace AnimaticsSetTest
{
// With KORVEL_ANIMATICS_SEEDS set to a folder, the files these tests build
// are written there as seeds of the animatics load fuzz target: the kind
// byte (0 set, 1 group, 2 external group, 3 record; 4 added for text), then
// the file.
void Seed(const std::string& a_sName, std::uint8_t a_u8Kind, const void* a_pData, std::size_t a_uSize)
{
    const char* pDir = std::getenv("KORVEL_ANIMATICS_SEEDS");
    // Without the variable a seed call does nothing, so the tests can call it freely and an
    // ordinary run leaves no files behind.
    if (pDir == nullptr)
        return;
    std::ofstream oFile(std::string(pDir) + "/" + a_sName, std::ios::binary);
    oFile.put(char(a_u8Kind));
    oFile.write(static_cast<const char*>(a_pData), std::streamsize(a_uSize));
}

// Writes the object in both saved forms, as two files told apart by suffix. The kind is at most 3,
// so the or with 4 adds the text mark: a group, kind 1, goes out as 1 in binary and 5 in text. A
// save that fails only leaves out its seed and does not fail the calling test.
void SeedObject(const std::string& a_sName, std::uint8_t a_u8Kind, oISerializable* a_pObject)
{
    oCTVector<std::uint8_t> vBytes;
    if (SaveToBinaryBuffer(a_pObject, vBytes))
        Seed(a_sName + "-binary", a_u8Kind, vBytes.Data(), vBytes.Count());
    oCString sText;
    if (SaveToText(a_pObject, sText))
        Seed(a_sName + "-text", std::uint8_t(a_u8Kind | 4), sText.GetText(), sText.Length());
}

// The part of the class table that does not vary. Objects name their class by its index here, C3
// for an alternate and C1 for its timeline, and the number after "<" is the parent's id, so the
// order of these lines must not change. SetText adds classes 4 and 5 behind them.
const char* const kpClasses = "*Class0=oISerializable[1941868](1.0)\n"
                              "*Class1=oCCinematic[20520020](1.2)<[1941868]\n"
                              "*Class2=oCAnimatic[109162378](1.5)<[1941868]\n"
                              "*Class3=oCAlternateAnimatic[109162379](1.0)<[109162378]\n";

// Writes a vector as its length followed by one line per entry. std::to_string prints six
// decimals, so 5 becomes "5.000000"; the tests that damage a text search for exactly that
// spelling.
std::string Floats(const std::vector<float>& a_rvValues)
{
    std::string s = "u|Vector.Length=" + std::to_string(a_rvValues.size()) + "\n";
    for (std::size_t i = 0; i < a_rvValues.size(); ++i)
        s += "f|Vector[" + std::to_string(i) + "]=" + std::to_string(a_rvValues[i]) + "\n";
    return s;
}

// A set of one group "Walk" of the stored minor a_iGroupMinor whose
// alternates keep the given probabilities (clip i is "i.oanim"); the
// defaults vector is written when given.
std::string SetText(int a_iGroupMinor, const std::vector<float>& a_rvAlternates, const std::vector<float>* a_pvDefaults)
{
    // The alternates take object numbers 0 to n-1 and the group takes n, so the group's references
    // and the root's reference both follow from this count. With two alternates the table has
    // three objects: 0 and 1 are C3, 2 is C4.
    const std::size_t n = a_rvAlternates.size();
    std::string s = "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=6\n";
    s += kpClasses;
    s += "*Class4=oCAnimaticsGroup[109162380](1." + std::to_string(a_iGroupMinor) + ")<[1941868]\n";
    s += "*Class5=oCAnimaticsSet[109162381](1.0)<[1941868]\n";
    s += "*Objects=" + std::to_string(n + 1) + "\n";
    for (std::size_t i = 0; i < n; ++i)
        s += "*SingleObject" + std::to_string(i) + "=C3\n";
    s += "*SingleObject" + std::to_string(n) + "=C4\n";
    // The fields carry no names, so their type and order must be right: the clip reference, the
    // nested timeline, the play speed, the revert flag and last the alternate's own probability.
    // The timeline's braces come between the clip and the speed.
    for (std::size_t i = 0; i < n; ++i)
        s += "SingleObject" + std::to_string(i) + "=C3\n{\ns|(null)=Anims\ns|(null)=" + std::to_string(i) +
             ".oanim\n(null)=C1\n{\nu|Vector.Length=0\nf|(null)=5\nb|(null)=0\n}\nf|(null)=1\nb|(null)=0\nf|(null)=" +
             std::to_string(a_rvAlternates[i]) + "\n}\n";
    s += "SingleObject" + std::to_string(n) + "=C4\n{\ns|(null)=Walk\nu|Vector.Length=" + std::to_string(n) + "\n";
    for (std::size_t i = 0; i < n; ++i)
        s += "Vector[" + std::to_string(i) + "]=&" + std::to_string(i) + "\n";
    // The blend-in is written as "0.5" while the probabilities go through std::to_string, so this
    // line stays unique in the text and can be replaced without touching a weight.
    s += "f|(null)=0.5\n";
    // A 1.0 group has no such vector, so its caller passes null; for the later minors it follows
    // the blend-in.
    if (a_pvDefaults)
        s += Floats(*a_pvDefaults);
    // The root comes last and is the set itself, holding one reference to object n, the group.
    s += "}\nObject=C5\n{\nu|Vector.Length=1\nVector[0]=&" + std::to_string(n) + "\n}\n";
    return s;
}

// Copies into a standard vector so that whole weight lists can be compared and printed by gtest.
// The comparison is exact, without a tolerance, and covers the count as well as the order.
std::vector<float> Values(const oCTVector<float>& a_rv) { return std::vector<float>(a_rv.begin(), a_rv.end()); }

// An empty vector counts as finite, so the callers check the count separately.
bool AllFinite(const oCTVector<float>& a_rv)
{
    for (const float f : a_rv)
        if (!std::isfinite(f))
            return false;
    return true;
}

// Starts from text already in the string, which shows whether AppendLabel adds to it or replaces
// it. The call goes through the base class reference, and the results for an alternate and a plain
// animatic differ, so it depends on the object's real type.
std::string Label(const oCAnimatic& a_r)
{
    oCString s("was here");
    a_r.AppendLabel(s);
    return s.GetText();
}
std::string Name(const oCAnimatic& a_r)
{
    oCString s;
    a_r.AppendName(s);
    return s.GetText();
}

// The draws oRand makes after oSRand(a_uSeed).
std::vector<std::uint32_t> Draws(std::uint32_t a_uSeed, int a_iCount)
{
    // The seed is a by-value copy, so the caller's number stays usable for oSRand and for further
    // calls.
    std::vector<std::uint32_t> v;
    for (int i = 0; i < a_iCount; ++i)
        v.push_back(std::uint32_t(oRandomDraw(a_uSeed)));
    return v;
}

// A seed whose first draw r has r mod 1000 equal to or unlike 0.
std::uint32_t SeedWithFirstDrawModThousand(bool a_bZero)
{
    // Tries the seeds from 1 upwards and returns the first that fits; there is no upper limit.
    // Searching instead of fixing a seed keeps the tests independent of the numbers the generator
    // happens to produce.
    for (std::uint32_t u = 1;; ++u)
        if ((Draws(u, 1)[0] % 1000u == 0) == a_bZero)
            return u;
}

// Loads the same two alternates, weighing 0.25 and 3, under each group version and with stored
// vectors of different lengths. The expected list always has two entries, one for each alternate.
TEST(oCAnimaticsGroup, StoredDefaultsComeFromTheVersionAndFitTheAlternates)
{
    const std::vector<float> vfShort = {5.0f};
    const std::vector<float> vfPair = {5.0f, 6.0f};
    const std::vector<float> vfLong = {5.0f, 6.0f, 7.0f};
    const struct
    {
        int m_iMinor;
        const std::vector<float>* m_pvStored;
        std::vector<float> m_vfExpected;
    } aCases[] = {
        {0, nullptr, {0.25f, 3.0f}}, // 1.0: the alternates' own probabilities
        {1, &vfPair, {5.0f, 6.0f}},  // 1.1 and later ignore those
        {2, &vfPair, {5.0f, 6.0f}},
        {2, &vfShort, {5.0f, 1.0f}}, // a missing entry is 1
        {2, &vfLong, {5.0f, 6.0f}},  // an extra one goes
    };
    for (const auto& c : aCases)
    {
        // The alternates' own weights are written in all cases, so a version that should ignore
        // them would show 0.25 and 3 if it did not.
        const std::string sText = SetText(c.m_iMinor, {0.25f, 3.0f}, c.m_pvStored);
        // The name holds the minor and the number of stored defaults, for example
        // "set-group-1.2-1-text" for the vector that is one entry short, so no two cases write to
        // the same file.
        Seed("set-group-1." + std::to_string(c.m_iMinor) + "-" + std::to_string(c.m_pvStored ? c.m_pvStored->size() : 0) +
                 "-text",
             4, sText.data(), sText.size());
        oCAnimaticsSet oSet;
        ASSERT_TRUE(LoadFromText(oCString(sText.c_str()), &oSet)) << sText;
        // An assertion that stops the test, because the next line indexes the vector.
        ASSERT_EQ(oSet.m_vpInternalGroups.Count(), 1u);
        oCAnimaticsGroup& rGroup = *oSet.m_vpInternalGroups[0];
        // The text holds no back pointers; the load has to set the group's link to its set and
        // each alternate's link to its group.
        EXPECT_EQ(rGroup.m_pSet, &oSet);
        EXPECT_STREQ(rGroup.m_sName.GetText(), "Walk");
        EXPECT_EQ(rGroup.m_fBlendInDuration, 0.5f);
        ASSERT_EQ(rGroup.GetAlternateCount(), 2u);
        for (oCAlternateAnimatic* p : rGroup.m_vpAlternates)
            EXPECT_EQ(p->m_pGroup, &rGroup);
        // After a load the probabilities in use start out equal to the defaults, so both vectors
        // are held against the same list.
        EXPECT_EQ(Values(rGroup.m_vfDefaultProbabilities), c.m_vfExpected) << c.m_iMinor;
        EXPECT_EQ(Values(rGroup.m_vfProbabilities), c.m_vfExpected) << c.m_iMinor;
        EXPECT_STREQ(rGroup.m_vpAlternates[1]->m_rAnimation.GetPath().GetText(), "1.oanim");
    }
}

// The words a damaged file holds where a weight, a blend-in or a speed
// should be, written over a marker value of a binary file.
std::vector<std::uint8_t> WithWordAt(const oCTVector<std::uint8_t>& a_rvBytes, float a_fMarker, std::uint32_t a_uWord)
{
    std::vector<std::uint8_t> v(a_rvBytes.begin(), a_rvBytes.end());
    std::uint8_t au8Marker[4];
    std::memcpy(au8Marker, &a_fMarker, 4);
    // Searches at every byte offset, as a float need not lie on a word boundary, and replaces only
    // the first match, so a marker must be a value that occurs nowhere earlier in the file.
    // Writing the bound as i + 4 keeps the unsigned arithmetic right for files shorter than four
    // bytes.
    for (std::size_t i = 0; i + 4 <= v.size(); ++i)
        if (std::memcmp(v.data() + i, au8Marker, 4) == 0)
        {
            std::memcpy(v.data() + i, &a_uWord, 4);
            return v;
        }
    // Reports the failure but goes on with the unchanged bytes, so a changed save layout is named
    // here and not only by the load that then unexpectedly succeeds.
    ADD_FAILURE() << "marker " << a_fMarker << " not in the file";
    return v;
}

// A single value that is not finite must fail the whole load, whether it stands in a text or a
// binary file, and what the failed load leaves behind must still have finite defaults, one for
// each alternate.
TEST(oCAnimaticsGroup, NotFiniteStoredValuesFailTheRead)
{
    // Text: NaN and infinities where the file holds weights, the blend-in
    // and a speed.
    const std::vector<float> vfDefaults = {5.0f, 6.0f};
    const std::string sGood = SetText(2, {0.25f, 3.0f}, &vfDefaults);
    // Each text is damaged in one value only, so a failed load can be put down to it. The infinite
    // alternate weight stands in a 1.2 group, where that weight no longer sets the default, and it
    // must fail the read all the same.
    const struct
    {
        const char* m_pWhat;
        std::string m_sText;
    } aTexts[] = {
        {"default nan", oReplaceFirst(sGood, "f|Vector[1]=6.000000", "f|Vector[1]=nan")},
        {"default -inf", oReplaceFirst(sGood, "f|Vector[0]=5.000000", "f|Vector[0]=-inf")},
        {"alternate nan, 1.0 group", SetText(0, {0.25f, std::nanf("")}, nullptr)},
        {"alternate inf", SetText(2, {INFINITY, 3.0f}, &vfDefaults)},
        {"blend-in nan", oReplaceFirst(sGood, "f|(null)=0.5\n", "f|(null)=nan\n")},
        {"play speed inf", oReplaceFirst(sGood, "f|(null)=1\nb|(null)=0\n", "f|(null)=inf\nb|(null)=0\n")},
    };
    for (const auto& c : aTexts)
    {
        SCOPED_TRACE(c.m_pWhat);
        std::string sSeed = std::string("set-") + c.m_pWhat + "-text";
        // The case names hold spaces and a comma, which become dashes in the file name: "alternate
        // nan, 1.0 group" gives "set-alternate-nan--1.0-group-text".
        for (char& rc : sSeed)
            rc = rc == ' ' || rc == ',' ? '-' : rc;
        Seed(sSeed, 4, c.m_sText.data(), c.m_sText.size());
        oCAnimaticsSet oSet;
        EXPECT_FALSE(LoadFromText(oCString(c.m_sText.c_str()), &oSet)) << c.m_sText;
        // A failed read may or may not have left groups in the set. The loop accepts both and
        // checks only the groups that are there.
        for (oCAnimaticsGroup* p : oSet.m_vpInternalGroups)
        {
            EXPECT_EQ(p->m_vfDefaultProbabilities.Count(), p->GetAlternateCount());
            EXPECT_TRUE(AllFinite(p->m_vfDefaultProbabilities));
        }
    }

    // Binary: the quiet and signalling NaN words and an infinity over a
    // group's default, an alternate's weight and a probability record.
    oCAnimaticsGroup oGroup;
    EXPECT_NE(oGroup.AddAlternate(), nullptr);
    EXPECT_NE(oGroup.AddAlternate(), nullptr);
    // The markers differ from each other and from the default weight of 1, and as halves they are
    // exact in a float, so their byte patterns can be searched for.
    oGroup.SetDefaultProbability(0, 1234.5f);
    // Set directly on the alternate, since the default just above belongs to the group's vector
    // and this is a separate stored field.
    oGroup.m_vpAlternates[1]->m_fAlternateProbability = 2345.5f;
    oCTVector<std::uint8_t> vGroup;
    ASSERT_TRUE(SaveToBinaryBuffer(&oGroup, vGroup));
    oCAnimaticsGroupProbabilities oRecord;
    oRecord.m_vfValues.Add(1.0f);
    oRecord.m_vfValues.Add(3456.5f);
    oCTVector<std::uint8_t> vRecord;
    ASSERT_TRUE(SaveToBinaryBuffer(&oRecord, vRecord));
    // All four words have every exponent bit set. The first three also have mantissa bits, which
    // makes them NaN with either sign; 0x7F800000 has none and is positive infinity.
    for (const std::uint32_t uWord : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x7FC00000u, 0x7F800000u})
    {
        SCOPED_TRACE(uWord);
        for (const float fMarker : {1234.5f, 2345.5f})
        {
            const std::vector<std::uint8_t> v = WithWordAt(vGroup, fMarker, uWord);
            oCTVector<std::uint8_t> vDamaged;
            // The loader takes the engine's own vector type, so the patched bytes are copied over
            // one by one.
            for (std::uint8_t u : v)
                vDamaged.Add(u);
            Seed("group-word-" + std::to_string(uWord) + (fMarker == 1234.5f ? "-default" : "-alternate") + "-binary", 1,
                 v.data(), v.size());
            oCAnimaticsGroup oRead;
            EXPECT_FALSE(LoadFromBinaryBuffer(vDamaged, &oRead)) << fMarker;
            EXPECT_EQ(oRead.m_vfDefaultProbabilities.Count(), oRead.GetAlternateCount());
            EXPECT_TRUE(AllFinite(oRead.m_vfDefaultProbabilities));
        }
        // The record's first value stays 1, so the load must look beyond the first entry to refuse
        // this file.
        const std::vector<std::uint8_t> v = WithWordAt(vRecord, 3456.5f, uWord);
        oCTVector<std::uint8_t> vDamaged;
        for (std::uint8_t u : v)
            vDamaged.Add(u);
        Seed("probabilities-word-" + std::to_string(uWord) + "-binary", 3, v.data(), v.size());
        oCAnimaticsGroupProbabilities oRead;
        EXPECT_FALSE(LoadFromBinaryBuffer(vDamaged, &oRead));
        EXPECT_TRUE(AllFinite(oRead.m_vfValues));
    }
    // The undamaged files still load.
    oCAnimaticsGroup oRead;
    // Loading the same bytes unpatched shows that the failures above came from the replaced word
    // and not from the file. The second default is 1 and not 2345.5, because a group saved at the
    // current version ignores the alternates' own weights.
    EXPECT_TRUE(LoadFromBinaryBuffer(vGroup, &oRead));
    EXPECT_EQ(Values(oRead.m_vfDefaultProbabilities), (std::vector<float>{1234.5f, 1.0f}));
    oCAnimaticsGroupProbabilities oReadRecord;
    EXPECT_TRUE(LoadFromBinaryBuffer(vRecord, &oReadRecord));
}

// Builds one set with values that differ from the defaults, saves it as text and as binary, and
// expects the same fields from both.
TEST(oCAnimaticsSet, SavedSetsReadBackInBothForms)
{
    oCAnimaticsSet oSet;
    // AppendGroup gives a group that already has one alternate, which is why index 0 can be used
    // at once, while a group built on its own starts empty.
    oCAnimaticsGroup* pIdle = oSet.AppendGroup();
    pIdle->m_sName.AssignCStr("Idle");
    pIdle->SetBlendInDuration(0.3f);
    pIdle->m_vpAlternates[0]->m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("wave.oanim"));
    pIdle->m_vpAlternates[0]->m_rAnimation.UpdateEmpty();
    oCAlternateAnimatic* pSecond = pIdle->AddAlternate();
    pSecond->m_fPlaySpeed = 2.0f;
    pSecond->m_bRevertAnimation = true;
    // Only the second alternate is changed, so the expected list of 1 and 3 shows both an
    // untouched default and a set one.
    pIdle->SetDefaultProbability(1, 3.0f);
    oSet.AppendGroup()->m_sName.AssignCStr("Run");
    SeedObject("set", 0, &oSet);
    SeedObject("group", 1, pIdle);
    oCExternalAnimaticsGroup oExternal;
    oExternal.CopyAlternatesFrom(*pIdle);
    SeedObject("external-group", 2, &oExternal);
    oCAnimaticsGroupProbabilities oRecord;
    oRecord.AttachToGroupWithDefaults(pIdle);
    oRecord.m_vResources.Add(oCResourceRef(oSStringRef("Anims"), oSStringRef("wave.oanim"), nullptr));
    SeedObject("probabilities", 3, &oRecord);
    for (const bool bBinary : {false, true})
    {
        oCAnimaticsSet oRead;
        // The set is not empty before the load. If the read added to its groups instead of
        // replacing them, the count below would be 3 and not 2.
        oRead.AppendGroup(); // replaced by the read
        if (bBinary)
        {
            oCTVector<std::uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oSet, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oSet, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead));
        }
        ASSERT_EQ(oRead.m_vpInternalGroups.Count(), 2u) << bBinary;
        const oCAnimaticsGroup& rIdle = *oRead.m_vpInternalGroups[0];
        EXPECT_STREQ(rIdle.m_sName.GetText(), "Idle");
        // Compared exactly: 0.3 has no finite binary form, so the text must carry enough digits to
        // give back the same float.
        EXPECT_EQ(rIdle.m_fBlendInDuration, 0.3f);
        ASSERT_EQ(rIdle.GetAlternateCount(), 2u);
        EXPECT_STREQ(rIdle.m_vpAlternates[0]->m_rAnimation.GetPath().GetText(), "wave.oanim");
        EXPECT_EQ(rIdle.m_vpAlternates[1]->m_fPlaySpeed, 2.0f);
        EXPECT_TRUE(rIdle.m_vpAlternates[1]->m_bRevertAnimation);
        EXPECT_EQ(Values(rIdle.m_vfDefaultProbabilities), (std::vector<float>{1.0f, 3.0f}));
        EXPECT_EQ(Values(rIdle.m_vfProbabilities), (std::vector<float>{1.0f, 3.0f}));
        EXPECT_STREQ(oRead.m_vpInternalGroups[1]->m_sName.GetText(), "Run");
        EXPECT_EQ(oRead.m_vpInternalGroups[1]->m_pSet, &oRead);
    }
}

// Gives one alternate all the weight, so that any draw but the special one must land on it and the
// expected index does not depend on the generator's numbers. A draw that is 0 modulo 1000 takes
// index 0 even when that alternate weighs nothing.
TEST(oCAnimaticsGroup, PickDrawsByWeight)
{
    const std::uint32_t uZero = SeedWithFirstDrawModThousand(true);
    const std::uint32_t uOther = SeedWithFirstDrawModThousand(false);
    const struct
    {
        std::vector<float> m_vfWeights;
        std::uint32_t m_uSeed;
        std::int32_t m_iExpected; // -2: the draw mod the count
    } aCases[] = {
        {{1.0f, 0.0f, 0.0f}, uOther, 0},
        {{0.0f, 1.0f, 0.0f}, uOther, 1},
        {{0.0f, 0.0f, 1.0f}, uOther, 2},
        {{0.0f, 1.0f, 0.0f}, uZero, 0}, // r mod 1000 = 0 takes the first
        {{0.0f, 0.0f, 1.0f}, uZero, 0},
        {{0.0f, 0.0f, 0.0f}, uOther, -2}, // no weight: uniform
        {{0.0f, 0.0f, 0.0f}, uZero, -2},
    };
    for (const auto& c : aCases)
    {
        oCAnimaticsGroup oGroup;
        for (std::size_t i = 0; i < c.m_vfWeights.size(); ++i)
            EXPECT_NE(oGroup.AddAlternate(), nullptr);
        oCTVector<float> vfWeights;
        for (float f : c.m_vfWeights)
            vfWeights.Add(f);
        ASSERT_TRUE(oGroup.SetProbabilities(vfWeights));
        oSRand(c.m_uSeed);
        // With no weight at all the pick is the raw draw modulo 3, the number of alternates in
        // each case. The generator was seeded one line earlier and Pick comes after, so this
        // relies on Draws leaving the state of oRand alone.
        const std::int32_t iExpected = c.m_iExpected == -2 ? std::int32_t(Draws(c.m_uSeed, 1)[0] % 3u) : c.m_iExpected;
        EXPECT_EQ(oGroup.Pick(), iExpected) << c.m_uSeed;
    }
    // One alternate: 0 without drawing; none: -1.
    oCAnimaticsGroup oOne;
    EXPECT_NE(oOne.AddAlternate(), nullptr);
    oSRand(uOther);
    EXPECT_EQ(oOne.Pick(), 0);
    // The next number from oRand is still the first one of the seed, which proves that the pick
    // above consumed none.
    EXPECT_EQ(std::uint32_t(oRand()), Draws(uOther, 1)[0]);
    EXPECT_EQ(oCAnimaticsGroup().Pick(), -1);
    // A vector of another count is refused: the choice would read past it.
    oCTVector<float> vfShort;
    vfShort.Add(1.0f);
    oCAnimaticsGroup oTwo;
    EXPECT_NE(oTwo.AddAlternate(), nullptr);
    EXPECT_NE(oTwo.AddAlternate(), nullptr);
    // The refusal must also leave the old vector in place, still with one entry for each of the
    // two alternates.
    EXPECT_FALSE(oTwo.SetProbabilities(vfShort));
    EXPECT_EQ(oTwo.m_vfProbabilities.Count(), 2u);
}

// Adding, duplicating and removing an alternate must change both weight vectors at the same index,
// or later weights would belong to the wrong alternate.
TEST(oCAnimaticsGroup, AlternatesKeepTheirProbabilitiesInStepAndCopiesStartAtOne)
{
    oCAnimaticsGroup oGroup;
    oGroup.m_sName.AssignCStr("G");
    oGroup.AddAlternate()->m_rAnimation.Set(oSStringRef("A"), oSStringRef("a.oanim"));
    EXPECT_NE(oGroup.AddAlternate(), nullptr);
    oGroup.SetDefaultProbability(0, 4.0f);
    oGroup.SetProbability(0, 5.0f);
    // The copy goes in directly behind its source and takes both of its weights. Defaults 4, 1
    // become 4, 4, 1 and the probabilities in use 5, 1 become 5, 5, 1.
    oCAlternateAnimatic* pCopy = oGroup.DuplicateAlternate(0);
    ASSERT_EQ(oGroup.IndexOfAlternate(pCopy), 1);
    EXPECT_STREQ(pCopy->m_rAnimation.GetPath().GetText(), "a.oanim");
    EXPECT_EQ(pCopy->m_pGroup, &oGroup);
    EXPECT_EQ(Values(oGroup.m_vfDefaultProbabilities), (std::vector<float>{4.0f, 4.0f, 1.0f}));
    EXPECT_EQ(Values(oGroup.m_vfProbabilities), (std::vector<float>{5.0f, 5.0f, 1.0f}));
    EXPECT_EQ(pCopy->_Ui_GetDefaultProbability(), 4.0f);
    // The setter reaches the group's vector through the alternate's own position and changes the
    // default only; the probability in use stays 5.
    pCopy->_Ui_SetDefaultProbability(2.0f);
    EXPECT_EQ(oGroup.m_vfDefaultProbabilities[1], 2.0f);
    EXPECT_EQ(oGroup.m_vfProbabilities[1], 5.0f);
    // Removing the source moves the copy to index 0 and leaves the defaults 2, 1. The lookup by
    // clip then finds the copy, as the first alternate with that path is gone.
    oGroup.RemoveAlternate(0);
    EXPECT_EQ(Values(oGroup.m_vfDefaultProbabilities), (std::vector<float>{2.0f, 1.0f}));
    EXPECT_EQ(oGroup.FindAlternateByClipReference(pCopy->m_rAnimation), pCopy);
    oCResourceRef oOther(oSStringRef("A"), oSStringRef("A.oanim"), nullptr);
    EXPECT_EQ(oGroup.FindAlternateByClipReference(oOther), nullptr); // case counts
    // A copied group takes the name and the clips but none of the weights: both vectors restart at
    // 1. Its alternates are its own and point back to the copy, not to the source.
    const oCAnimaticsGroup oCopied(oGroup);
    EXPECT_STREQ(oCopied.m_sName.GetText(), "G");
    EXPECT_EQ(Values(oCopied.m_vfDefaultProbabilities), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(Values(oCopied.m_vfProbabilities), (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(oCopied.m_vpAlternates[0]->m_pGroup, &oCopied);
    EXPECT_STREQ(oCopied.m_vpAlternates[0]->m_rAnimation.GetPath().GetText(), "a.oanim");
}

// An alternate puts its group's name before the clip, as "G(P)" in a label and "G:P" in a name,
// and leaves that part out when it has no group.
TEST(oCAnimaticsGroup, LabelsAndNamesShowTheGroupAndTheClip)
{
    oCAnimaticsGroup oGroup;
    oGroup.m_sName.AssignCStr("G");
    oCAlternateAnimatic* p = oGroup.AddAlternate();
    p->m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("P"));
    EXPECT_EQ(Label(*p), "was hereG(P)");
    EXPECT_EQ(Name(*p), "G:P");
    oCAlternateAnimatic oAlone;
    oAlone.m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("P"));
    EXPECT_EQ(Label(oAlone), "was here(P)");
    EXPECT_EQ(Name(oAlone), "P");
    oCAnimatic oAnimatic(oSStringRef("Anims"), oSStringRef("P"));
    // A plain animatic replaces the text it is given, so "was here" is gone, while an alternate
    // adds to it. The group's label below replaces the "x" in the same way.
    EXPECT_EQ(Label(oAnimatic), "P");
    oCString s("x");
    oGroup.AppendLabel(s);
    EXPECT_STREQ(s.GetText(), "G");
}

TEST(oCAnimaticsGroupProbabilities, RecordsApplyNormaliseAndUnlinkWithTheirGroup)
{
    // On the heap so that the group can be deleted while the record is still alive.
    auto* pGroup = new oCAnimaticsGroup;
    EXPECT_NE(pGroup->AddAlternate(), nullptr);
    EXPECT_NE(pGroup->AddAlternate(), nullptr);
    pGroup->SetDefaultProbability(1, 3.0f);
    oCAnimaticsGroupProbabilities oRecord;
    oRecord.AttachToGroupWithDefaults(pGroup);
    EXPECT_EQ(oRecord.m_pTargetGroup, pGroup);
    EXPECT_EQ(pGroup->m_vpAttachedProbabilities.Count(), 1u);
    EXPECT_EQ(Values(oRecord.m_vfValues), (std::vector<float>{1.0f, 3.0f}));
    // The share of the record's own total: 3 / (1 + 3) = 0.75.
    EXPECT_FLOAT_EQ(oRecord.GetNormalizedValue(1), 0.75f);
    // Changing the record's values does not touch the group until they are applied.
    oRecord.m_vfValues[0] = 0.0f;
    EXPECT_TRUE(oRecord.ApplyToGroup());
    EXPECT_EQ(Values(pGroup->m_vfProbabilities), (std::vector<float>{0.0f, 3.0f}));
    // Three values no longer fit the group's two alternates, so applying them is refused.
    oRecord.m_vfValues.Add(2.0f);
    EXPECT_FALSE(oRecord.ApplyToGroup());
    oRecord.m_vfValues.Clear();
    oRecord.m_vfValues.Add(0.0f);
    oRecord.m_vfValues.Add(0.0f);
    oRecord.m_vfValues.Add(0.0f);
    // A total of zero would mean dividing by zero, so each entry gets an equal share instead. The
    // share is one third because it counts the record's three values, not the group's two
    // alternates.
    EXPECT_FLOAT_EQ(oRecord.GetNormalizedValue(2), 1.0f / 3.0f);
    // The group goes first: the record forgets it.
    delete pGroup;
    EXPECT_EQ(oRecord.m_pTargetGroup, nullptr);
    // A record without a group refuses to apply but can still be asked.
    EXPECT_FALSE(oRecord.ApplyToGroup());
    // The record goes first: the group forgets it.
    oCAnimaticsGroup oGroup;
    {
        oCAnimaticsGroupProbabilities oShort;
        oShort.AttachToGroup(&oGroup);
        EXPECT_EQ(oGroup.m_vpAttachedProbabilities.Count(), 1u);
    }
    EXPECT_EQ(oGroup.m_vpAttachedProbabilities.Count(), 0u);
}

// Groups inside the set are numbered from 0 upwards and external ones from -2 downwards, so one
// signed index covers both. -1 is the index of no group.
TEST(oCAnimaticsSet, ExternalIdsRunDownAndAreNeverReused)
{
    oCExternalAnimaticsGroup aoGroups[3];
    for (oCExternalAnimaticsGroup& r : aoGroups)
        EXPECT_NE(r.AddAlternate(), nullptr);
    // On the heap so that the set can be deleted before the external groups, which the test owns.
    auto* pSet = new oCAnimaticsSet;
    pSet->AppendGroup();
    EXPECT_EQ(pSet->AddExternalGroup(&aoGroups[0]), -2);
    EXPECT_EQ(pSet->AddExternalGroup(&aoGroups[1]), -3);
    EXPECT_EQ(pSet->AddExternalGroup(&aoGroups[1]), -3); // already registered
    EXPECT_EQ(aoGroups[0].m_pSet, pSet);
    pSet->RemoveExternalGroup(&aoGroups[0]);
    EXPECT_EQ(aoGroups[0].m_pSet, nullptr);
    EXPECT_FALSE(pSet->HasExternalId(-2));
    EXPECT_EQ(pSet->GroupAt(-2), nullptr);
    // The id -2 was freed by the removal but is not given out again; the count goes on to -4. Even
    // the group that held -2 gets a new id, -5, when it returns, so an old id cannot come to mean
    // another group.
    EXPECT_EQ(pSet->AddExternalGroup(&aoGroups[2]), -4);
    EXPECT_EQ(pSet->AddExternalGroup(&aoGroups[0]), -5);
    EXPECT_EQ(pSet->GroupAt(-3), &aoGroups[1]);
    EXPECT_EQ(pSet->GroupAt(0), pSet->m_vpInternalGroups[0]);
    EXPECT_EQ(pSet->GroupAt(1), nullptr);
    EXPECT_EQ(pSet->GroupAt(-1), nullptr);
    EXPECT_EQ(pSet->IndexOfGroup(&aoGroups[2]), -4);
    // A value that no lookup here returns, so an index that was left unwritten would show.
    std::int32_t iIndex = 7;
    EXPECT_TRUE(pSet->FindGroupOfAlternate(aoGroups[2].m_vpAlternates[0], &iIndex));
    EXPECT_EQ(iIndex, -4);
    EXPECT_TRUE(pSet->FindGroupOfAlternate(pSet->m_vpInternalGroups[0]->m_vpAlternates[0], &iIndex));
    EXPECT_EQ(iIndex, 0);
    // A group that goes leaves the set; the set that goes forgets the rest.
    {
        oCExternalAnimaticsGroup oShort;
        pSet->AddExternalGroup(&oShort);
    }
    // The three groups still registered are those of the array; the fourth took itself out when
    // its scope ended.
    EXPECT_EQ(pSet->GetExternalGroupCount(), 3u);
    delete pSet;
    for (oCExternalAnimaticsGroup& r : aoGroups)
        EXPECT_EQ(r.m_pSet, nullptr);
}

// A context given to an inactive set reaches the timelines only on activation. From then on the
// set passes changes on to internal and external groups alike.
TEST(oCAnimaticsSet, ActivationArmsTheTimelinesAndTheContextReachesThem)
{
    oCAnimaticsSet oSet;
    oCAnimaticsGroup* pGroup = oSet.AppendGroup();
    oCExternalAnimaticsGroup oExternal;
    EXPECT_NE(oExternal.AddAlternate(), nullptr);
    oSet.AddExternalGroup(&oExternal);
    // These addresses belong to no object. The test only compares them, so nothing called while
    // they are the context may read through them.
    auto* pScene = reinterpret_cast<oCGameScene*>(std::uintptr_t(0x1000));
    auto* pLevel = reinterpret_cast<oCGameLevel*>(std::uintptr_t(0x2000));
    oSet.SetContext(pScene, pLevel);
    // Inactive: only kept.
    EXPECT_EQ(pGroup->m_vpAlternates[0]->m_oCinematic.GetContext().m_pScene, nullptr);
    oSet.Activate();
    // Activating the set marks its own group as active but not the external one, although the
    // timelines of both are collected: one from each group makes two.
    EXPECT_TRUE(pGroup->IsActive());
    EXPECT_FALSE(oExternal.IsActive());
    EXPECT_EQ(oSet.m_vpCinematics.Count(), 2u);
    // An empty clip reference is no error: nothing to play.
    EXPECT_TRUE(pGroup->m_vpAlternates[0]->IsCinematicActive());
    EXPECT_EQ(pGroup->m_vpAlternates[0]->GetClip(), nullptr);
    for (oCCinematic* p : oSet.m_vpCinematics)
    {
        EXPECT_EQ(p->GetContext().m_pScene, pScene);
        EXPECT_EQ(p->GetContext().m_pLevel, pLevel);
        EXPECT_EQ(p->GetContext().m_pNamedEventReceiver, &oSet);
    }
    oCMatrix4 m4;
    m4.SetTranslationPart(oCVec3(4.0f, 0.0f, 0.0f));
    oSet.SetCinematicsTransform(m4);
    // The transform was given to the set alone, so finding it in the external group's timeline
    // shows that it is passed on to those as well.
    EXPECT_EQ(oExternal.m_vpAlternates[0]->m_oCinematic.GetContext().m_m4Placement.GetTranslation().m_fX, 4.0f);
    // Groups added now wait for the next activation.
    oCAnimaticsGroup* pLate = oSet.AppendGroup();
    EXPECT_FALSE(pLate->IsActive());
    EXPECT_EQ(oSet.m_vpCinematics.Count(), 2u);
    // Leaving an active set takes the group's timeline off the list and clears its context, so it
    // keeps no pointer to the scene.
    oSet.RemoveExternalGroup(&oExternal);
    EXPECT_EQ(oSet.m_vpCinematics.Count(), 1u);
    EXPECT_EQ(oExternal.m_vpAlternates[0]->m_oCinematic.GetContext().m_pScene, nullptr);
    oSet.Deactivate();
    EXPECT_FALSE(pGroup->IsActive());
    EXPECT_FALSE(pGroup->m_vpAlternates[0]->IsCinematicActive());
    EXPECT_EQ(oSet.m_vpCinematics.Count(), 0u);
    // Shrinks the set from two groups to one, which drops the late group; pLate is not used from
    // here on.
    oSet.ResizeGroups(1);
    EXPECT_EQ(oSet.m_vpInternalGroups.Count(), 1u);
    oSet.ResizeGroups(3);
    EXPECT_EQ(oSet.m_vpInternalGroups.Count(), 3u);
    // Groups made by growing the set start with one alternate, like those from AppendGroup.
    EXPECT_EQ(oSet.m_vpInternalGroups[2]->GetAlternateCount(), 1u);
}

// Every timeline of an active set lists the set's timelines as its
// siblings (the stop-event blocs walk them); a group that leaves, the
// deactivation and the set's end take them out of every list, so none
// points at a timeline that went.
TEST(oCAnimaticsSet, EveryTimelineListsTheSetsTimelinesAsSiblings)
{
    // Returns a copy of the list with const pointers, so that it can be compared with the expected
    // lists as a whole. The order counts too: internal groups first, then the external one.
    const auto Siblings = [](const oCCinematic& a_rCinematic) {
        const oCTVector<oCCinematic*>& rv = a_rCinematic.GetContext().m_vpSiblings;
        return std::vector<const oCCinematic*>(rv.begin(), rv.end());
    };
    auto* pSet = new oCAnimaticsSet;
    pSet->AppendGroup();
    pSet->AppendGroup();
    oCExternalAnimaticsGroup oExternal;
    EXPECT_NE(oExternal.AddAlternate(), nullptr);
    pSet->AddExternalGroup(&oExternal);
    pSet->Activate();
    oCCinematic& rFirst = pSet->m_vpInternalGroups[0]->m_vpAlternates[0]->m_oCinematic;
    oCCinematic& rSecond = pSet->m_vpInternalGroups[1]->m_vpAlternates[0]->m_oCinematic;
    oCCinematic& rExternal = oExternal.m_vpAlternates[0]->m_oCinematic;
    const std::vector<const oCCinematic*> vAll = {&rFirst, &rSecond, &rExternal};
    // Each timeline is in its own list as well, so all three lists are equal.
    for (const oCCinematic* p : vAll)
        EXPECT_EQ(Siblings(*p), vAll);
    // The second timeline belongs to the removed group, so neither its reference nor vAll, which
    // holds its address, is read after this.
    pSet->RemoveGroupAt(1);
    EXPECT_EQ(Siblings(rFirst), (std::vector<const oCCinematic*>{&rFirst, &rExternal}));
    EXPECT_EQ(Siblings(rExternal), (std::vector<const oCCinematic*>{&rFirst, &rExternal}));
    pSet->RemoveExternalGroup(&oExternal);
    EXPECT_EQ(Siblings(rFirst), (std::vector<const oCCinematic*>{&rFirst}));
    EXPECT_TRUE(Siblings(rExternal).empty());
    // An external group that joins an active set is listed straight away, without another
    // activation, unlike a group from AppendGroup.
    pSet->AddExternalGroup(&oExternal);
    EXPECT_EQ(Siblings(rExternal), (std::vector<const oCCinematic*>{&rFirst, &rExternal}));
    pSet->Deactivate();
    EXPECT_TRUE(Siblings(rFirst).empty());
    EXPECT_TRUE(Siblings(rExternal).empty());
    pSet->Activate();
    // Two and not more: activating again builds the list anew and does not add to entries from
    // before.
    EXPECT_EQ(Siblings(rExternal).size(), 2u);
    // This destroys the first timeline with the set. The external group is the test's own, so its
    // timeline can still be checked for pointers left behind.
    delete pSet;
    EXPECT_TRUE(Siblings(rExternal).empty()) << "the set's own timeline went with it";
}

// Renames a class inside a freshly saved text and loads it again. The class id in brackets stays
// as saved; only the name or the version differs.
TEST(oCAnimatic, FormerClassNamesLoadAsTheClassTheReaderExpects)
{
    oCAnimaticsSet oSet;
    oCAnimaticsGroup* pGroup = oSet.AppendGroup();
    pGroup->m_vpAlternates[0]->m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("old.oanim"));
    pGroup->m_vpAlternates[0]->m_fPlaySpeed = 3.0f;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSet, sText));
    std::string s = sText.GetText();
    // An animatic alone, stored under the former name.
    {
        oCAnimatic oSource(oSStringRef("Anims"), oSStringRef("alone.oanim"));
        oCString sAlone;
        ASSERT_TRUE(SaveToText(&oSource, sAlone));
        std::string sOld = sAlone.GetText();
        // The search includes the bracket so that it cannot stop at a longer class name, and 11 is
        // the length of what it finds. If the text did not contain it, replace would throw
        // std::out_of_range, so a changed format does not go unnoticed.
        sOld.replace(sOld.find("oCAnimatic["), 11, "oCAnimRefWithEvents[");
        oCAnimatic oRead;
        ASSERT_TRUE(LoadFromText(oCString(sOld.c_str()), &oRead)) << sOld;
        // The same inside a group, where an alternate is expected.
        std::string sGroup = s;
        // The one former name now has to give an alternate, the class a group expects here, and
        // not the plain animatic it gave above. The play speed of 3 shows that the fields behind
        // the name are still read.
        sGroup.replace(sGroup.find("oCAlternateAnimatic["), 20, "oCAnimRefWithEvents[");
        Seed("set-former-alternate-text", 4, sGroup.data(), sGroup.size());
        oCAnimaticsSet oReadSet;
        ASSERT_TRUE(LoadFromText(oCString(sGroup.c_str()), &oReadSet)) << sGroup;
        ASSERT_EQ(oReadSet.m_vpInternalGroups.Count(), 1u);
        ASSERT_EQ(oReadSet.m_vpInternalGroups[0]->GetAlternateCount(), 1u);
        EXPECT_EQ(oReadSet.m_vpInternalGroups[0]->m_vpAlternates[0]->m_fPlaySpeed, 3.0f);
        EXPECT_STREQ(oRead.m_rAnimation.GetPath().GetText(), "alone.oanim");
    }
    // A group stored at 1.1 read where an external group is expected.
    {
        oCAnimaticsGroup oSource;
        oSource.m_sName.AssignCStr("Ext");
        EXPECT_NE(oSource.AddAlternate(), nullptr);
        oCString sGroup;
        ASSERT_TRUE(SaveToText(&oSource, sGroup));
        std::string sOld = sGroup.GetText();
        // Only the version digit changes, since a 1.1 group has the same text fields as a 1.2 one;
        // 32 is the length of the replaced piece.
        sOld.replace(sOld.find("oCAnimaticsGroup[109162380](1.2)"), 32, "oCAnimaticsGroup[109162380](1.1)");
        Seed("external-group-1.1-text", 6, sOld.data(), sOld.size());
        oCExternalAnimaticsGroup oRead;
        ASSERT_TRUE(LoadFromText(oCString(sOld.c_str()), &oRead)) << sOld;
        EXPECT_STREQ(oRead.m_sName.GetText(), "Ext");
        EXPECT_EQ(oRead.GetAlternateCount(), 1u);
        // -1 means that no set has registered the group yet; an id is given out by
        // AddExternalGroup.
        EXPECT_EQ(oRead.m_iExternalId, -1);
    }
}

// Binary files of the layouts no saver writes any more, spelled out word by
// word: a class table, the object table, the objects' records, the root's.
struct oSFormerFile
{
    static constexpr std::uint32_t Serializable = 1941868;
    oCBinaryFileBuilder m_oBytes;
    std::uint32_t m_uObjects = 0;

    // The header and the class table: 0 the root's class (a_sRoot at
    // a_uRootMinor), 1 oISerializable, 2 oCAlternateAnimatic, 3 oCAnimatic
    // at 1.0, 4 oCEventTrack, 5 the string key, 6 the key base.
    oSFormerFile(const std::string& a_sRoot, std::uint32_t a_uRootId, std::uint32_t a_uRootMinor,
                 std::uint32_t a_uObjects)
        : m_uObjects(a_uObjects)
    {
        // The 7 is the number of classes that follow. Records name a class by its position in this
        // table, so adding or moving an entry also changes the 4 and 5 written below and the
        // numbers given to Objects. The root's parent entry is oISerializable, which itself has no
        // parent and holds 0xFFFFFFFF there.
        m_oBytes.Word(16).Word(0).Begin().Word(7);
        m_oBytes.Class(a_sRoot, a_uRootId, 1, a_uRootMinor, Serializable)
            .Class("oISerializable", Serializable, 1, 0, 0xFFFFFFFFu)
            .Class("oCAlternateAnimatic", oCAlternateAnimatic::ClassId, 1, 0, oCAnimatic::ClassId)
            .Class("oCAnimatic", oCAnimatic::ClassId, 1, 0, Serializable)
            .Class("oCEventTrack", oCEventTrack::ClassId, 1, 0, Serializable)
            .Class("oCEventTrackKeyString", oCEventTrackKeyString::ClassId, 1, 0, oIEventTrackKey::ClassId)
            .Class("oIEventTrackKey", oIEventTrackKey::ClassId, 1, 0, Serializable)
            .End();
    }
    // The object table: each object's class index.
    oSFormerFile& Objects(const std::vector<std::uint32_t>& a_rvClasses)
    {
        // A count and then one class index for each object. The position in this list is the
        // number other records use to refer to the object, and the objects' records must follow in
        // the same order.
        m_oBytes.Begin().Word(std::uint32_t(a_rvClasses.size()));
        for (std::uint32_t u : a_rvClasses)
            m_oBytes.Word(u);
        m_oBytes.End();
        return *this;
    }
    // An animatic's 1.0 fields: its clip reference and its event track,
    // whose keys are the objects a_rvKeys of the object table.
    oSFormerFile& Animatic10(const std::string& a_sPath, const std::vector<std::uint32_t>& a_rvKeys)
    {
        // Writes only the fields, with the track as a block of its own inside. The caller opens
        // the surrounding record and closes it, because an alternate still has its probability to
        // add after these fields.
        m_oBytes.String("Anims").String(a_sPath).Begin().Word(4).Word(std::uint32_t(a_rvKeys.size()));
        for (std::uint32_t u : a_rvKeys)
            m_oBytes.Word(u);
        m_oBytes.End();
        return *this;
    }
    oSFormerFile& Key(float a_fTime, const std::string& a_sName)
    {
        // 5 is the key's class index in the table.
        m_oBytes.Begin().Word(5).Float(a_fTime).String(a_sName).End();
        return *this;
    }
    std::vector<std::uint8_t> Bytes() const { return m_oBytes.Bytes(); }
};

// Each block writes the object table, then the objects' records in table order, then the root's
// record with class index 0.
TEST(oCAnimatic, FormerBinaryLayoutsLoad)
{
    // An animatic 1.0 alone: its clip and an event track of one key, which
    // is read and dropped; what 1.0 lacks keeps its default.
    {
        oSFormerFile f("oCAnimatic", oCAnimatic::ClassId, 0, 1);
        f.Objects({5}).Key(0.5f, "Hit");
        f.m_oBytes.Begin().Word(0);
        f.Animatic10("old.oanim", {0});
        f.m_oBytes.End();
        // The animatic already has a clip, so the path checked below can only come from the file.
        oCAnimatic oRead(oSStringRef("Anims"), oSStringRef("before.oanim"));
        ASSERT_TRUE(oLoadBinary(f.Bytes(), &oRead));
        EXPECT_STREQ(oRead.m_rAnimation.GetPath().GetText(), "old.oanim");
        EXPECT_EQ(oRead.m_fPlaySpeed, 1.0f);
        EXPECT_FALSE(oRead.m_bRevertAnimation);
        // A track cut short fails the file.
        std::vector<std::uint8_t> vCut = f.Bytes();
        // The root's record is the last thing in the file and ends with its track, so taking 12
        // bytes off the end cuts into the track.
        vCut.resize(vCut.size() - 12);
        oCAnimatic oCut;
        EXPECT_FALSE(oLoadBinary(vCut, &oCut));
    }
    // A group 1.0 of two alternates (animatics 1.0, the first with a key
    // whose record comes after both alternates'): the alternates' own
    // probabilities become the defaults.
    {
        oSFormerFile f("oCAnimaticsGroup", oCAnimaticsGroup::ClassId, 0, 3);
        f.Objects({2, 2, 5});
        f.m_oBytes.Begin().Word(2);
        // The first alternate names key object 2, whose record is written only after both
        // alternates, so the reader has to cope with a reference to an object it has not read yet.
        f.Animatic10("a.oanim", {2}).m_oBytes.Float(0.25f).End();
        f.m_oBytes.Begin().Word(2);
        f.Animatic10("b.oanim", {}).m_oBytes.Float(3.0f).End();
        f.Key(0.1f, "Step");
        // The name, two alternates as objects 0 and 1, and the blend-in. A 1.0 group ends there,
        // without a vector of defaults.
        f.m_oBytes.Begin().Word(0).String("Walk").Word(2).Word(0).Word(1).Float(0.5f).End();
        // Bytes returns a new vector at each call. Both temporaries live until the end of the
        // statement, so the pointer stays valid while the seed is written.
        Seed("group-1.0-binary", 1, f.Bytes().data(), f.Bytes().size());
        oCAnimaticsGroup oRead;
        ASSERT_TRUE(oLoadBinary(f.Bytes(), &oRead));
        EXPECT_STREQ(oRead.m_sName.GetText(), "Walk");
        EXPECT_EQ(oRead.m_fBlendInDuration, 0.5f);
        ASSERT_EQ(oRead.GetAlternateCount(), 2u);
        EXPECT_STREQ(oRead.m_vpAlternates[0]->m_rAnimation.GetPath().GetText(), "a.oanim");
        EXPECT_STREQ(oRead.m_vpAlternates[1]->m_rAnimation.GetPath().GetText(), "b.oanim");
        EXPECT_EQ(oRead.m_vpAlternates[1]->m_pGroup, &oRead);
        EXPECT_EQ(Values(oRead.m_vfDefaultProbabilities), (std::vector<float>{0.25f, 3.0f}));
        EXPECT_EQ(Values(oRead.m_vfProbabilities), (std::vector<float>{0.25f, 3.0f}));
    }
    // A group stored at 1.1 read where an external group is expected: it
    // loads as one, with its stored defaults fitted to its one alternate.
    {
        oSFormerFile f("oCAnimaticsGroup", oCAnimaticsGroup::ClassId, 1, 1);
        f.Objects({2});
        f.m_oBytes.Begin().Word(2);
        f.Animatic10("ext.oanim", {}).m_oBytes.Float(1.0f).End();
        // The record has one alternate but two defaults, 4 and 9. The fit keeps 4 and drops 9, and
        // the alternate's own weight of 1 is not used at this version.
        f.m_oBytes.Begin().Word(0).String("Ext").Word(1).Word(0).Float(0.2f).Word(2).Float(4.0f).Float(9.0f).End();
        Seed("external-group-1.1-binary", 2, f.Bytes().data(), f.Bytes().size());
        oCExternalAnimaticsGroup oRead;
        ASSERT_TRUE(oLoadBinary(f.Bytes(), &oRead));
        EXPECT_STREQ(oRead.m_sName.GetText(), "Ext");
        ASSERT_EQ(oRead.GetAlternateCount(), 1u);
        EXPECT_STREQ(oRead.m_vpAlternates[0]->m_rAnimation.GetPath().GetText(), "ext.oanim");
        EXPECT_EQ(Values(oRead.m_vfDefaultProbabilities), (std::vector<float>{4.0f}));
        EXPECT_EQ(oRead.m_iExternalId, -1);
    }
}
} // namespace AnimaticsSetTest
