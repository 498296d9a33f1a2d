/*
 * Checks how oCTVector contents are written to a tape and read back, for scalars, strings,
 * records, enumerations, object pointers and objects stored by value. Most tests go through
 * RoundTrip, which writes a vector, rewinds the same tape and reads into a vector that already
 * holds an old element. The others hand-build a tape with ReadingTape to announce elements that
 * are not there, exceed the count limit or add a type block. The log shows which calls and keys
 * were used, and the tape position shows whether everything was consumed.
 */
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Math/oCColorRamp.h"

#include "Kernel/oCTapeSerializer.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using oCTape = oCTapeSerializer;
using Log = std::vector<std::string>;

// The items are taken exactly as given, with no count added. The caller supplies the count as an
// item, which lets a test leave it out or put a type block before it.
oCTape ReadingTape(std::vector<oCTape::oSItem> a_vItems)
{
    oCTape oTape;
    oTape.m_vTape = std::move(a_vItems);
    oTape.StartReading();
    return oTape;
}

// Writes a_vIn, reads the tape back into a vector already holding an old
// element, and returns what was read.
template<class T>
oCTVector<T> RoundTrip(oCTVector<T>& a_vIn, const T& a_Old, Log* a_pWriteLog = nullptr, Log* a_pReadLog = nullptr)
{
    oCTape oTape;
    EXPECT_TRUE(oTSerializeVector(oTape, a_vIn, "m_vValues"));
    if (a_pWriteLog)
        *a_pWriteLog = oTape.m_vLog;
    oTape.StartReading();
    // The write log has been copied by now. Clearing it leaves only the read calls for a_pReadLog.
    oTape.m_vLog.clear();
    oCTVector<T> vOut;
    // The old element must be gone after the read. If reading appended instead of replacing, the
    // counts checked by the callers would be one too high.
    vOut.Add(a_Old);
    EXPECT_TRUE(oTSerializeVector(oTape, vOut, "m_vValues"));
    EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
    if (a_pReadLog)
        *a_pReadLog = oTape.m_vLog;
    return vOut;
}

// Auto has the value 2, so a default of Auto can be told apart from zeroed memory, which would
// give Off.
enum class oETestMode : uint32_t
{
    Off,
    On,
    Auto
};
} // namespace
// The unnamed namespace is closed before this line and reopened after it, so the macro expands at
// global scope.
oCONTAINER_ENUM(oETestMode, oETestMode::Auto);
namespace
{

// Stand-in for a serialisable class stored by value: the tape records only
// the address handed to SerializeObject.
struct oSEmbedded
{
    int m_i = 5;
};
// oSEmbedded does not derive from oISerializable, so the result is usable as an address only.
// Calling a method through it would be undefined behaviour.
oISerializable* EmbeddedAddress(void* a_p)
{
    return reinterpret_cast<oISerializable*>(a_p);
}
// The initialisers are positional and must follow the field order of oSContainerElement. Size and
// alignment come from the type itself, so they stay right if oSEmbedded changes.
constexpr oSContainerElement s_oEmbedded = {sizeof(oSEmbedded),
                                            alignof(oSEmbedded),
                                            oEContainerElementKind::EmbeddedObject,
                                            oEContainerScalar::None,
                                            nullptr,
                                            &EmbeddedAddress,
                                            nullptr,
                                            &oTConstructElement<oSEmbedded>,
                                            nullptr};
} // namespace

TEST(oTSerializeVector, EmptyVectorWritesOnlyItsLengthAndReadsBackWithoutStorage)
{
    oCTVector<float> v;
    Log vWrite, vRead;
    oCTVector<float> vOut = RoundTrip(v, 3.0f, &vWrite, &vRead);
    EXPECT_EQ(vWrite, (Log{"u:Vector.Length"}));
    EXPECT_EQ(vRead, (Log{"u:"}));
    EXPECT_EQ(vOut.Count(), 0u);
    // RoundTrip put 3.0 into the target beforehand, so a capacity of 0 and null data mean that the
    // old storage was released, not just emptied.
    EXPECT_EQ(vOut.Capacity(), 0u);
    EXPECT_EQ(vOut.Data(), nullptr);
}

TEST(oTSerializeVector, ScalarsAreWrittenUnderElementNamesAndReadWithEmptyKeys)
{
    Log vWrite, vRead;
    {
        oCTVector<float> v;
        v.Add(1.5f);
        v.Add(-2.0f);
        oCTVector<float> vOut = RoundTrip(v, 9.0f, &vWrite, &vRead);
        EXPECT_EQ(vWrite, (Log{"u:Vector.Length", "f:Vector[0]", "f:Vector[1]"}));
        EXPECT_EQ(vRead, (Log{"u:", "f:", "f:"}));
        ASSERT_EQ(vOut.Count(), 2u);
        EXPECT_EQ(vOut[1], -2.0f);
    }
    {
        oCTVector<uint32_t> v;
        // The largest uint32_t value would not survive a detour through a signed 32-bit integer or
        // a float.
        v.Add(0xFFFFFFFFu);
        oCTVector<uint32_t> vOut = RoundTrip(v, 1u, &vWrite);
        EXPECT_EQ(vWrite, (Log{"u:Vector.Length", "u:Vector[0]"}));
        EXPECT_EQ(vOut[0], 0xFFFFFFFFu);
    }
    {
        oCTVector<int32_t> v;
        v.Add(-7);
        oCTVector<int32_t> vOut = RoundTrip(v, 1, &vWrite);
        EXPECT_EQ(vWrite, (Log{"u:Vector.Length", "i:Vector[0]"}));
        EXPECT_EQ(vOut[0], -7);
    }
    {
        oCTVector<bool> v;
        v.Add(true);
        v.Add(false);
        oCTVector<bool> vOut = RoundTrip(v, false, &vWrite);
        EXPECT_EQ(vWrite, (Log{"u:Vector.Length", "b:Vector[0]", "b:Vector[1]"}));
        EXPECT_TRUE(vOut[0]);
        EXPECT_FALSE(vOut[1]);
    }
    {
        oCTVector<oCString> v;
        v.Add(oCString("first"));
        v.Add(oCString(""));
        // The old text is replaced by "first", and the empty second string still takes a slot of
        // its own, so the count stays 2.
        oCTVector<oCString> vOut = RoundTrip(v, oCString("an old text that is owned"), &vWrite);
        EXPECT_EQ(vWrite, (Log{"u:Vector.Length", "s:Vector[0]", "s:Vector[1]"}));
        ASSERT_EQ(vOut.Count(), 2u);
        EXPECT_EQ(Text(vOut[0]), "first");
        EXPECT_EQ(vOut[1].Length(), 0u);
    }
    {
        oCTVector<oCWString> v;
        v.Add(oCWString(u"wide \u00e9"));
        oCTVector<oCWString> vOut = RoundTrip(v, oCWString(u"old"), &vWrite);
        EXPECT_EQ(vWrite, (Log{"u:Vector.Length", "w:Vector[0]"}));
        EXPECT_EQ(std::u16string(vOut[0].GetText(), vOut[0].Length()), u"wide \u00e9");
    }
}

TEST(oTSerializeVector, RecordsAndSelfSerialisingElementsChooseTheirOwnKeys)
{
    Log vWrite;
    oCTVector<oCVec3> v;
    v.Add(oCVec3(1, 2, 3));
    oCTVector<oCVec3> vOut = RoundTrip(v, oCVec3(), &vWrite);
    EXPECT_EQ(vWrite, (Log{"u:Vector.Length", "f:<null>", "f:<null>", "f:<null>"}));
    EXPECT_EQ(vOut[0], oCVec3(1, 2, 3));

    oCTVector<oCMatrix4> vm;
    vm.Add(oCMatrix4());
    RoundTrip(vm, oCMatrix4(), &vWrite);
    // One length plus sixteen floats makes 17 entries, so entry 16 is the last float of the
    // matrix.
    EXPECT_EQ(vWrite.size(), 17u);
    EXPECT_EQ(vWrite[16], "f:value[]");

    oCTVector<oCControlPoint> vc;
    vc.Add(oCControlPoint());
    vc[0].m_fX = 0.25f;
    vc[0].m_eControl = oSControlPointControl::Constant;
    oCTVector<oCControlPoint> vcOut = RoundTrip(vc, oCControlPoint(), &vWrite);
    // A control point makes eight calls: six floats, one bool and one int32. Adding, removing or
    // reordering a serialised field changes this list and the stored layout with it.
    EXPECT_EQ(vWrite, (Log{"u:Vector.Length", "f:<null>", "f:<null>", "f:<null>", "f:<null>", "f:<null>", "f:<null>",
                           "b:<null>", "i:<null>"}));
    EXPECT_EQ(vcOut[0].m_fX, 0.25f);
    EXPECT_EQ(vcOut[0].m_eControl, oSControlPointControl::Constant);

    oCTVector<oSTriangle> vt;
    vt.Add({{1, 2, 3}});
    oCTVector<oSTriangle> vtOut = RoundTrip(vt, oSTriangle{{7, 7, 7}}, &vWrite);
    EXPECT_EQ(vWrite, (Log{"u:Vector.Length", "u:<null>", "u:<null>", "u:<null>"}));
    EXPECT_EQ(vtOut[0].m_au32[2], 3u);
}

TEST(oTSerializeVector, ReadAllocatesExactlyTheStoredCount)
{
    oCTVector<oCVec2> v;
    for (int i = 0; i < 9; ++i)
        v.Add(oCVec2(float(i), 1));
    // Adding one at a time overshoots: nine elements end up with room for 16. The read knows the
    // count in advance and reserves just 9.
    EXPECT_EQ(v.Capacity(), 16u);
    oCTVector<oCVec2> vOut = RoundTrip(v, oCVec2());
    EXPECT_EQ(vOut.Count(), 9u);
    EXPECT_EQ(vOut.Capacity(), 9u);
    EXPECT_EQ(vOut[8], oCVec2(8, 1));
}

// The vector takes its announced size before the first element is read, so after a failure the
// count is still the announced one. Callers must look at the return value, not at the count, to
// know whether the contents came from the stream.
TEST(oTSerializeVector, NewElementsStartInTheirDefaultState)
{
    // Two elements announced, none supplied: the read fails at the first one
    // and leaves both in their default state.
    {
        oCTape oTape = ReadingTape({oCTape::MakeUInt32(2)});
        oCTVector<oCColor> v;
        EXPECT_FALSE(oTSerializeVector(oTape, v, nullptr));
        ASSERT_EQ(v.Count(), 2u);
        EXPECT_EQ(v[1], oCColor(1, 1, 1, 1));
    }
    {
        oCTape oTape = ReadingTape({oCTape::MakeUInt32(1)});
        oCTVector<oCMatrix4> v;
        EXPECT_FALSE(oTSerializeVector(oTape, v, nullptr));
        ASSERT_EQ(v.Count(), 1u);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(v[0][i], 0.0f) << "matrices start as zeros, not identity";
    }
    {
        oCTape oTape = ReadingTape({oCTape::MakeUInt32(1)});
        oCTVector<oSTRampKey<oCColor>> v;
        EXPECT_FALSE(oTSerializeVector(oTape, v, nullptr));
        ASSERT_EQ(v.Count(), 1u);
        EXPECT_EQ(v[0].m_fX, 0.0f);
        // The key's value gets the colour's own default of four ones, while its position starts at
        // 0.
        EXPECT_EQ(v[0].m_Value, oCColor(1, 1, 1, 1));
    }
    {
        oCTape oTape = ReadingTape({oCTape::MakeUInt32(2)});
        oCTVector<oISerializable*> v;
        EXPECT_FALSE(oTSerializeVector(oTape, v, nullptr));
        ASSERT_EQ(v.Count(), 2u);
        EXPECT_EQ(v[0], nullptr);
        EXPECT_EQ(v[1], nullptr);
    }
}

TEST(oTSerializeVector, EnumerationsTravelAsUInt32AndStartAtTheirDefault)
{
    oCTVector<oETestMode> v;
    v.Add(oETestMode::On);
    Log vWrite;
    oCTVector<oETestMode> vOut = RoundTrip(v, oETestMode::Off, &vWrite);
    EXPECT_EQ(vWrite, (Log{"u:Vector.Length", "u:Vector[0]"}));
    EXPECT_EQ(vOut[0], oETestMode::On);

    // Two elements are announced but only one value follows. The stored 0 turns element 0 into
    // Off, and element 1 keeps its default, Auto.
    oCTape oTape = ReadingTape({oCTape::MakeUInt32(2), oCTape::MakeUInt32(0)});
    EXPECT_FALSE(oTSerializeVector(oTape, v, nullptr));
    ASSERT_EQ(v.Count(), 2u);
    EXPECT_EQ(v[0], oETestMode::Off);
    EXPECT_EQ(v[1], oETestMode::Auto);
}

TEST(oTSerializeVector, FailingElementKeepsTheOnesReadBeforeIt)
{
    // The third item is a float where a string is asked for, so element 2 is refused and stays
    // empty, while "a" and "b" remain.
    oCTape oTape = ReadingTape({oCTape::MakeUInt32(3), oCTape::MakeString("a"), oCTape::MakeString("b"), oCTape::MakeFloat(1)});
    oCTVector<oCString> v;
    EXPECT_FALSE(oTSerializeVector(oTape, v, nullptr));
    ASSERT_EQ(v.Count(), 3u);
    EXPECT_EQ(Text(v[0]), "a");
    EXPECT_EQ(Text(v[1]), "b");
    EXPECT_EQ(v[2].Length(), 0u);
}

TEST(oTSerializeVector, ReadDiscardsPreviousElementsEvenWhenItFails)
{
    // The tape has not even a count, yet the old string is dropped. A caller that needs the old
    // contents after a failed read must keep a copy.
    oCTape oTape = ReadingTape({});
    oCTVector<oCString> v;
    v.Add(oCString("owned text that must be freed"));
    EXPECT_FALSE(oTSerializeVector(oTape, v, nullptr));
    EXPECT_EQ(v.Count(), 0u);
    EXPECT_EQ(v.Capacity(), 0u);
}

TEST(oTSerializeVector, OneMillionElementsProceedOneMoreFailsLeavingTheVectorEmpty)
{
    // No element follows the count: the read fails at element 0, after the
    // count was accepted (the vector then holds the announced elements).
    oCTape oAtLimit = ReadingTape({oCTape::MakeUInt32(1000000u)});
    oCTVector<uint32_t> v;
    EXPECT_FALSE(oTSerializeVector(oAtLimit, v, nullptr));
    EXPECT_EQ(v.Count(), 1000000u);
    EXPECT_EQ(v.Capacity(), 1000000u);
    EXPECT_EQ(v[999999], 0u);

    // The limit includes 1000000 itself. The vector still holds a million elements from the read
    // above, and the refused count must release them as well.
    oCTape oAbove = ReadingTape({oCTape::MakeUInt32(1000001u)});
    EXPECT_FALSE(oTSerializeVector(oAbove, v, nullptr));
    EXPECT_EQ(v.Count(), 0u);
    EXPECT_EQ(v.Capacity(), 0u);
}

TEST(oTSerializeVector, CountIsAskedAgainWhenTheFirstReadFails)
{
    oCTape oTape = ReadingTape({oCTape::MakeUInt32(1), oCTape::MakeFloat(4)});
    // Only call 0 fails, and it leaves the count on the tape, so the second attempt reads 1 and
    // the element follows. The log therefore has two length calls before the float.
    oTape.m_iFailAtCall = 0;
    oCTVector<float> v;
    ASSERT_TRUE(oTSerializeVector(oTape, v, nullptr));
    ASSERT_EQ(v.Count(), 1u);
    EXPECT_EQ(v[0], 4.0f);
    EXPECT_EQ(oTape.m_vLog, (Log{"u:", "u:", "f:"}));

    oCTape oEmpty = ReadingTape({});
    EXPECT_FALSE(oTSerializeVector(oEmpty, v, nullptr));
    EXPECT_EQ(oEmpty.m_vLog, (Log{"u:", "u:"})) << "two attempts in all";
}

// A block starts with 0xAABB1111 where the count would stand; as a count it would be far above the
// limit of one million. After it come a class name and two words, then the real count, the
// elements and one closing word. A first name other than "oISerializable" is followed by a second
// name with two more words.
TEST(oTSerializeVector, TypeBlockIsReadAndDroppedAroundTheElements)
{
    struct oSCase
    {
        const char* m_pFirstClass;
        uint32_t m_uCount;
    };
    // The lower-case name shows that the comparison is case-sensitive, since it needs the second
    // entry. The cases with count 0 show that the closing word is read even when there are no
    // elements.
    const oSCase aCases[] = {{"oISerializable", 2}, {"oCFoo", 2}, {"oiserializable", 1}, {"oISerializable", 0},
                             {"oCBar", 0}};
    for (const oSCase& c : aCases)
    {
        std::vector<oCTape::oSItem> vItems = {oCTape::MakeUInt32(0xAABB1111u), oCTape::MakeString(c.m_pFirstClass),
                                              oCTape::MakeUInt32(10), oCTape::MakeUInt32(11)};
        const bool bSecond = std::string(c.m_pFirstClass) != "oISerializable";
        if (bSecond)
            vItems.insert(vItems.end(), {oCTape::MakeString("oISerializable"), oCTape::MakeUInt32(12), oCTape::MakeUInt32(13)});
        vItems.push_back(oCTape::MakeUInt32(c.m_uCount));
        for (uint32_t i = 0; i < c.m_uCount; ++i)
            vItems.push_back(oCTape::MakeFloat(float(i) + 0.5f));
        vItems.push_back(oCTape::MakeUInt32(99));
        oCTape oTape = ReadingTape(vItems);
        oCTVector<float> v;
        ASSERT_TRUE(oTSerializeVector(oTape, v, nullptr)) << c.m_pFirstClass;
        EXPECT_EQ(v.Count(), c.m_uCount);
        // With a count of 0 the unsigned subtraction below would wrap round and index far outside
        // the vector.
        if (c.m_uCount)
        {
            EXPECT_EQ(v[c.m_uCount - 1], float(c.m_uCount - 1) + 0.5f);
        }
        // For "oCFoo" with 2 elements that is 4 + 3 + 1 + 2 + 1 = 11 items; for "oISerializable"
        // with none it is 4 + 1 + 1 = 6.
        EXPECT_EQ(oTape.m_uPosition, vItems.size()) << c.m_pFirstClass << ": every item, the final word included";
    }
}

TEST(oTSerializeVector, TypeBlockFailuresAreIgnoredButItsCountIsChecked)
{
    // Both class names are missing (the tape refuses the string calls
    // without consuming anything): those failures are ignored, only the
    // count after the block matters.
    oCTape oTape = ReadingTape({oCTape::MakeUInt32(0xAABB1111u), oCTape::MakeUInt32(1), oCTape::MakeUInt32(2),
                                oCTape::MakeUInt32(3), oCTape::MakeUInt32(4), oCTape::MakeUInt32(0)});
    oCTVector<float> v;
    v.Add(1.0f);
    // The words 1 and 2 go to the first entry, 3 and 4 to the second, and 0 is the count. The
    // closing word is absent too, and that does not fail the read either.
    EXPECT_TRUE(oTSerializeVector(oTape, v, nullptr));
    EXPECT_EQ(v.Count(), 0u);
    EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());

    oCTape oNoCount = ReadingTape({oCTape::MakeUInt32(0xAABB1111u), oCTape::MakeString("oISerializable"),
                                   oCTape::MakeUInt32(0), oCTape::MakeUInt32(0)});
    // Both zeros belong to the block's first entry, so neither can serve as the count, and the
    // read fails.
    EXPECT_FALSE(oTSerializeVector(oNoCount, v, nullptr));
}

TEST(oTSerializeVector, ObjectPointersAreWrittenAsReferencesUnderElementNames)
{
    // The address is made up and must not be dereferenced. The test works because the tape stores
    // a reference as a plain value and hands the same one back.
    oISerializable* const pA = reinterpret_cast<oISerializable*>(uintptr_t(0x1000));
    oCTVector<oISerializable*> v;
    v.Add(pA);
    // A null pointer is written as an element like the others, which keeps the positions of its
    // neighbours.
    v.Add(nullptr);
    Log vWrite, vRead;
    oCTVector<oISerializable*> vOut = RoundTrip(v, pA, &vWrite, &vRead);
    EXPECT_EQ(vWrite, (Log{"u:Vector.Length", "R:Vector[0]", "R:Vector[1]"}));
    EXPECT_EQ(vRead, (Log{"u:", "R:", "R:"}));
    ASSERT_EQ(vOut.Count(), 2u);
    EXPECT_EQ(vOut[0], pA);
    EXPECT_EQ(vOut[1], nullptr);
}

TEST(oTSerializeVector, EmbeddedObjectsAreSerialisedInPlace)
{
    oSEmbedded aObjects[2];
    oCTape oTape;
    // The element description is passed by hand here, so the type needs no registration as a
    // container element.
    ASSERT_TRUE(oWriteVectorElements(oTape, aObjects, 2, s_oEmbedded));
    EXPECT_EQ(oTape.m_vLog, (Log{"u:Vector.Length", "O:Vector[0]", "O:Vector[1]"}));
    // Item 0 is the length, so item 2 belongs to the second object. Its address must be that of
    // the array element itself, not of a temporary copy.
    EXPECT_EQ(oTape.m_vTape[2].m_u64Value, reinterpret_cast<uintptr_t>(&aObjects[1]));
}

TEST(oTSerializeVector, ColorRampKeepsItsKeysThroughTheVectorForm)
{
    oCColorRamp oRamp;
    oRamp.SetKey(0.0f, oCColor(1, 0, 0, 1));
    oRamp.SetKey(1.0f, oCColor(0, 0, 1, 0.5f));
    oCTape oTape;
    ASSERT_TRUE(oRamp.Serialize(oTape));
    // Reserved word, range, then the keys: position and four floats each.
    ASSERT_EQ(oTape.m_vLog.size(), 3u + 1u + 2u * 5u);
    EXPECT_EQ(oTape.m_vLog[3], "u:Vector.Length");
    EXPECT_EQ(oTape.m_vLog[4], "f:<null>");
    oTape.StartReading();
    oCColorRamp oIn;
    // The same Serialize method writes and reads; the state of the tape decides the direction.
    ASSERT_TRUE(oIn.Serialize(oTape));
    ASSERT_EQ(oIn.GetKeyCount(), 2u);
    EXPECT_EQ(oIn.GetKey(1).m_Value, oCColor(0, 0, 1, 0.5f));
}
