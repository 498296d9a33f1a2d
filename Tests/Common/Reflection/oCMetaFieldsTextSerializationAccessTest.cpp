/*
 * Drives the field-list serialisation of reflected objects against an in-memory tape and checks
 * both the exact order of what is written and what a read makes of it. Writing tests hand an
 * object to oProcess and compare the tape's log of calls with its stored entries; round trips then
 * call StartReading on the same tape and process a second object. Old or damaged data is built by
 * hand with oSFieldTape, whose chained calls must follow the stored order: a count, then for a
 * field its id, type key, indexed flag, optional element count and values. Successful reads of
 * such data are mostly checked for consuming the whole tape too, since one entry too many or too
 * few shifts the fields that follow.
 */
#include "FieldTestClasses.h"

#include "Kernel/oCTapeSerializer.h"
#include "Kernel/Math/oCVec3.h"
#include "Common/Reflection/oCMetaFieldsTextSerializationAccess.h"
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oCTNativeMetaClass.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oTMetaTypeOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Moves a_rObject through the text-serialisation access its class carries.
template<class T>
bool oProcess(oISerializer& a_rSerializer, T& a_rObject)
{
    // The subject refers to the caller's object by address, so a read changes that object
    // directly. The null aspect stands for the default aspect of the class.
    oCSubject oSubject(oCVariant(&a_rObject, oTMetaClassOf<T>::Get()), nullptr, 0);
    oITextSerializationAccess* pAccess = oGetSubjectAccess<oITextSerializationAccess>(oSubject);
    // A class without this access gives false as well, so a failed call means either a missing
    // access or a failed walk.
    return pAccess && pAccess->Process(a_rSerializer, oSubject, "Object");
}

// Builds the stored form of field lists by hand, for old or damaged data.
struct oSFieldTape
{
    oCTapeSerializer m_oTape;

    // The entries are pushed by hand and the tape is then only read, so it starts in reading mode.
    oSFieldTape() { m_oTape.m_bWriting = false; }
    // The appenders add one entry each and return the tape, so a test can spell out the stored
    // order as one chain.
    oSFieldTape& UInt(std::uint32_t a_u)
    {
        m_oTape.m_vTape.push_back(oCTapeSerializer::MakeUInt32(a_u));
        return *this;
    }
    oSFieldTape& Int(std::int32_t a_i)
    {
        m_oTape.m_vTape.push_back(oCTapeSerializer::MakeInt32(a_i));
        return *this;
    }
    oSFieldTape& Float(float a_f)
    {
        m_oTape.m_vTape.push_back(oCTapeSerializer::MakeFloat(a_f));
        return *this;
    }
    oSFieldTape& Bool(bool a_b)
    {
        m_oTape.m_vTape.push_back(oCTapeSerializer::MakeBool(a_b));
        return *this;
    }
    // Field id, a one-component type key of a_uTypeId, and the indexed flag
    // with its count when a_iIndexMax is not negative.
    oSFieldTape& Field(std::uint32_t a_uId, std::uint32_t a_uTypeId, std::int32_t a_iIndexMax = -1)
    {
        // These are the entries the writer produces: the id, a key length of 1, the type id, a
        // false that belongs to the key, and the indexed flag. Field(id, 15) gives id, 1, 15,
        // false, false; Field(id, 9, 5) gives id, 1, 9, false, true, 5. The values are appended
        // separately and must match the count.
        UInt(a_uId).UInt(1).UInt(a_uTypeId).Bool(false).Bool(a_iIndexMax >= 0);
        // Zero counts as indexed, so an array stored without elements differs from a plain field,
        // which has no count at all.
        if (a_iIndexMax >= 0)
            UInt(static_cast<std::uint32_t>(a_iIndexMax));
        return *this;
    }
    // True when reading stopped exactly at the end. A field skipped with the wrong number of
    // entries leaves the position elsewhere, even if the values that were checked look right.
    bool AllRead() const { return m_oTape.m_uPosition == m_oTape.m_vTape.size(); }
};

// Type ids for hand-built type keys. The first write test ties oUIntId to what is really stored
// for an unsigned field.
constexpr std::uint32_t oFloatId = 15;
constexpr std::uint32_t oIntId = 8;
constexpr std::uint32_t oUIntId = 7;
constexpr std::uint32_t oBoolId = 9;

oCFieldTestRecord oMakeRecord()
{
    oCFieldTestRecord o;
    o.m_uBaseValue = 77;
    o.m_fSpeed = 2.5f;
    o.m_iCount = -12;
    o.m_sName = "crate";
    o.m_abFlags[0] = true;
    // Only the first and last flags are set, so the elements read true, false, true and one
    // shifted by a place shows up.
    o.m_abFlags[2] = true;
    // This value needs all 64 bits and the negative delta below needs more than 32, so a detour
    // through a 32-bit integer would change either of them.
    o.m_u64Big = 0xFEDCBA9876543210ull;
    // The title has a letter outside ASCII, so a conversion that keeps only 7-bit text would be
    // noticed.
    o.m_wsTitle = u"Tür";
    o.m_oTint = oCColor(0.25f, 0.5f, 0.75f, 1.0f);
    // This field is not saved. It is set so that the round trip can show a 0 in the target, which
    // proves that the 9 was not stored.
    o.m_fScratch = 9.0f;
    o.m_i64Delta = -0x123456789ALL;
    o.m_bMask = true;
    o.m_fRatio = 0.125f;
    return o;
}
} // namespace

// Fixes the stored layout on a class with a single saved field. The hand-built tapes repeat this
// order, so a change here has to be made in oSFieldTape::Field too.
TEST(oCMetaFieldsTextSerializationAccess, WritesEachSavedFieldWithIdTypeKeyIndexedFlagAndValue)
{
    oCFieldTestBase oBase;
    oBase.m_uBaseValue = 5;
    oCTapeSerializer oTape;
    ASSERT_TRUE(oProcess(oTape, oBase));
    const std::vector<std::string> vExpected = {"u:Fields count", "u:Field id", "u:<null>", "u:<null>", "b:<null>",
                                                "b:Field indexed", "u:Field value"};
    EXPECT_EQ(oTape.m_vLog, vExpected);
    // While writing, log and tape grow together, one entry per call, so an index names the same
    // entry in both. Later tests search the log for a key and read the tape at that index.
    ASSERT_EQ(oTape.m_vTape.size(), vExpected.size());
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 1.0);
    EXPECT_EQ(oTape.m_vTape[1].m_dValue, double(oFieldTestIds::BaseValue));
    // The type key of an unsigned field takes three entries: 1 component, type id 7, and false.
    EXPECT_EQ(oTape.m_vTape[2].m_dValue, 1.0);
    EXPECT_EQ(oTape.m_vTape[3].m_dValue, double(oUIntId));
    EXPECT_EQ(oTape.m_vTape[4].m_dValue, 0.0);
    EXPECT_EQ(oTape.m_vTape[5].m_dValue, 0.0);
    EXPECT_EQ(oTape.m_vTape[6].m_dValue, 5.0);
}

TEST(oCMetaFieldsTextSerializationAccess, WritesBaseFieldsFirstAndSkipsUnsavedFieldsAndProperties)
{
    oCFieldTestRecord oRecord = oMakeRecord();
    oCTapeSerializer oTape;
    ASSERT_TRUE(oProcess(oTape, oRecord));
    ASSERT_FALSE(oTape.m_vTape.empty());
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 11.0); // twelve attributes, one unsaved
    // The whole log is scanned for the id key, so ids from nested lists are collected along with
    // the record's own, in writing order.
    std::vector<std::uint32_t> vIds;
    // The last entry is left out of the scan: a field id is followed by its key, flag and values,
    // so it cannot stand at the end.
    for (std::size_t i = 0; i + 1 < oTape.m_vLog.size(); ++i)
        if (oTape.m_vLog[i] == "u:Field id")
            vIds.push_back(static_cast<std::uint32_t>(oTape.m_vTape[i].m_dValue));
    namespace Id = oFieldTestIds;
    // The colour's own field list (its four channels) nests after its id.
    const std::vector<std::uint32_t> vExpected = {Id::BaseValue, Id::Speed, Id::Count, Id::Name, Id::Flags,
                                                  Id::Big,       Id::Title, Id::Tint,  17842,    17843,
                                                  17844,         17845,     Id::Delta, Id::Mask, Id::Ratio};
    // Fifteen ids stand against a count of 11, because the four channels are counted by the
    // colour's own list and not by the record's.
    EXPECT_EQ(vIds, vExpected);
}

TEST(oCMetaFieldsTextSerializationAccess, IndexedFieldWritesItsElementCountAndEveryElement)
{
    oCFieldTestRecord oRecord = oMakeRecord();
    oCTapeSerializer oTape;
    ASSERT_TRUE(oProcess(oTape, oRecord));
    // Zero serves as "not found": entry 0 is the field count, so a field id cannot be there.
    std::size_t uAt = 0;
    for (std::size_t i = 0; i < oTape.m_vLog.size(); ++i)
        if (oTape.m_vLog[i] == "u:Field id" && oTape.m_vTape[i].m_dValue == double(oFieldTestIds::Flags))
            uAt = i;
    ASSERT_NE(uAt, 0u);
    const std::vector<std::string> vExpected = {"u:Field id", "u:<null>", "u:<null>", "b:<null>", "b:Field indexed",
                                                "u:Field index max", "b:Field value", "b:Field value", "b:Field value"};
    // The range has to fit before the iterators below are formed, or they would run past the end
    // of the log.
    ASSERT_LE(uAt + vExpected.size(), oTape.m_vLog.size());
    EXPECT_EQ(std::vector<std::string>(oTape.m_vLog.begin() + uAt, oTape.m_vLog.begin() + uAt + vExpected.size()),
              vExpected);
    // Offsets count from the field id: +4 is the indexed flag, +5 the element count of 3, and +6
    // to +8 are the flags true, false, true from oMakeRecord.
    EXPECT_EQ(oTape.m_vTape[uAt + 4].m_dValue, 1.0);
    EXPECT_EQ(oTape.m_vTape[uAt + 5].m_dValue, 3.0);
    EXPECT_EQ(oTape.m_vTape[uAt + 6].m_dValue, 1.0);
    EXPECT_EQ(oTape.m_vTape[uAt + 7].m_dValue, 0.0);
    EXPECT_EQ(oTape.m_vTape[uAt + 8].m_dValue, 1.0);
}

// Having nothing to save is a success, and the zero is still written: a reader expects a count at
// the start of a list, also when the list is nested in another object.
TEST(oCMetaFieldsTextSerializationAccess, ClassWithoutSavedFieldsWritesOnlyAZeroCount)
{
    oCFieldTestEmpty oEmpty;
    oCTapeSerializer oTape;
    ASSERT_TRUE(oProcess(oTape, oEmpty));
    EXPECT_EQ(oTape.m_vLog, std::vector<std::string>{"u:Fields count"});
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 0.0);
}

TEST(oCMetaFieldsTextSerializationAccess, ReadingBackRestoresEverySavedField)
{
    oCFieldTestRecord oSource = oMakeRecord();
    oCTapeSerializer oTape;
    ASSERT_TRUE(oProcess(oTape, oSource));
    // Without this switch the second pass would write oRead's values instead of reading into it.
    oTape.StartReading();

    oCFieldTestRecord oRead;
    ASSERT_TRUE(oProcess(oTape, oRead));
    // Reader and writer agree on the length of each field, the nested colour included, only if the
    // position ends exactly here.
    EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
    EXPECT_EQ(oRead.m_uBaseValue, 77u);
    EXPECT_EQ(oRead.m_fSpeed, 2.5f);
    EXPECT_EQ(oRead.m_iCount, -12);
    EXPECT_EQ(oRead.m_sName, oCTString<char>("crate"));
    EXPECT_TRUE(oRead.m_abFlags[0]);
    EXPECT_FALSE(oRead.m_abFlags[1]);
    EXPECT_TRUE(oRead.m_abFlags[2]);
    EXPECT_EQ(oRead.m_u64Big, 0xFEDCBA9876543210ull);
    EXPECT_EQ(oRead.m_wsTitle, oCTString<char16_t>(u"Tür"));
    EXPECT_EQ(oRead.m_oTint.m_fR, 0.25f);
    EXPECT_EQ(oRead.m_oTint.m_fG, 0.5f);
    EXPECT_EQ(oRead.m_oTint.m_fB, 0.75f);
    EXPECT_EQ(oRead.m_oTint.m_fA, 1.0f);
    EXPECT_EQ(oRead.m_fScratch, 0.0f); // not saved
    EXPECT_EQ(oRead.m_i64Delta, -0x123456789ALL);
    EXPECT_TRUE(oRead.m_bMask);
    EXPECT_EQ(oRead.m_fRatio, 0.125f);
}

// A value is written under "Field value" but read with an empty key, so the last logged call is
// "u:", the kind letter with nothing after the colon.
TEST(oCMetaFieldsTextSerializationAccess, ReadsValuesWithAnEmptyKey)
{
    oSFieldTape oData;
    oData.UInt(1).Field(oFieldTestIds::BaseValue, oUIntId).UInt(3);
    oCFieldTestBase oBase;
    ASSERT_TRUE(oProcess(oData.m_oTape, oBase));
    EXPECT_EQ(oBase.m_uBaseValue, 3u);
    EXPECT_EQ(oData.m_oTape.m_vLog.back(), "u:");
}

// Five flags are stored for a field of three. The first three fill it, and the other two must be
// read and dropped, or the speed field's id would be looked for among them.
TEST(oCMetaFieldsTextSerializationAccess, StoredArrayLongerThanTheFieldFillsItAndSkipsTheRest)
{
    oSFieldTape oData;
    oData.UInt(2).Field(oFieldTestIds::Flags, oBoolId, 5).Bool(true).Bool(true).Bool(true).Bool(false).Bool(true);
    oData.Field(oFieldTestIds::Speed, oFloatId).Float(4.0f);
    oCFieldTestRecord oRecord;
    ASSERT_TRUE(oProcess(oData.m_oTape, oRecord));
    EXPECT_TRUE(oData.AllRead());
    EXPECT_TRUE(oRecord.m_abFlags[0] && oRecord.m_abFlags[1] && oRecord.m_abFlags[2]);
    EXPECT_EQ(oRecord.m_fSpeed, 4.0f);
}

// One flag is stored, so only element 0 is assigned. Elements 1 and 2 are set to true beforehand,
// so a read that cleared missing elements would be seen.
TEST(oCMetaFieldsTextSerializationAccess, StoredArrayShorterThanTheFieldLeavesTheLastElements)
{
    oSFieldTape oData;
    oData.UInt(1).Field(oFieldTestIds::Flags, oBoolId, 1).Bool(true);
    oCFieldTestRecord oRecord;
    oRecord.m_abFlags[1] = true;
    oRecord.m_abFlags[2] = true;
    ASSERT_TRUE(oProcess(oData.m_oTape, oRecord));
    EXPECT_TRUE(oData.AllRead());
    EXPECT_TRUE(oRecord.m_abFlags[0] && oRecord.m_abFlags[1] && oRecord.m_abFlags[2]);
}

// An indexed field with count 0 is followed directly by the next field's id. The speed keeps its
// 1.5, and the count field still reads its 6, so no value was taken for the empty array.
TEST(oCMetaFieldsTextSerializationAccess, StoredCountOfZeroReadsNothing)
{
    oSFieldTape oData;
    oData.UInt(2).Field(oFieldTestIds::Speed, oFloatId, 0).Field(oFieldTestIds::Count, oIntId).Int(6);
    oCFieldTestRecord oRecord;
    oRecord.m_fSpeed = 1.5f;
    ASSERT_TRUE(oProcess(oData.m_oTape, oRecord));
    EXPECT_TRUE(oData.AllRead());
    EXPECT_EQ(oRecord.m_fSpeed, 1.5f);
    EXPECT_EQ(oRecord.m_iCount, 6);
}

// A field that was an array when stored and is plain now takes element 0. The 2.0 and 3.0 still
// have to be consumed so that the count field is found.
TEST(oCMetaFieldsTextSerializationAccess, PlainFieldStoredWithSeveralValuesKeepsTheFirst)
{
    oSFieldTape oData;
    oData.UInt(2).Field(oFieldTestIds::Speed, oFloatId, 3).Float(1.0f).Float(2.0f).Float(3.0f);
    oData.Field(oFieldTestIds::Count, oIntId).Int(8);
    oCFieldTestRecord oRecord;
    ASSERT_TRUE(oProcess(oData.m_oTape, oRecord));
    EXPECT_TRUE(oData.AllRead());
    EXPECT_EQ(oRecord.m_fSpeed, 1.0f);
    EXPECT_EQ(oRecord.m_iCount, 8);
}

TEST(oCMetaFieldsTextSerializationAccess, RemovedFieldIsSkippedWhenItsTypeStillExists)
{
    oSFieldTape oData;
    // The record has no field 4242, and the stored type key is what tells the reader to pass over
    // one float.
    oData.UInt(3).Field(4242, oFloatId).Float(9.0f);
    // A removed colour: its own field list is read and dropped.
    oData.Field(4243, oTMetaClassOf<oCColor>::Get()->GetId()).UInt(1).Field(17842, oFloatId).Float(0.5f);
    // The 3 arrives only if both removed fields were consumed to their last entry, the nested
    // channel included.
    oData.Field(oFieldTestIds::Count, oIntId).Int(3);
    oCFieldTestRecord oRecord;
    ASSERT_TRUE(oProcess(oData.m_oTape, oRecord));
    EXPECT_TRUE(oData.AllRead());
    EXPECT_EQ(oRecord.m_iCount, 3);
    EXPECT_EQ(oRecord.m_fSpeed, 0.0f);
}

// An unknown type does not tell how many entries its value takes, so the place of the next field
// is lost. The whole read fails instead of going on at a guessed position.
TEST(oCMetaFieldsTextSerializationAccess, RemovedFieldOfAnUnknownTypeFailsTheRead)
{
    oSFieldTape oData;
    oData.UInt(1).Field(4242, 0x7E57FFFF).Float(9.0f);
    oCFieldTestRecord oRecord;
    EXPECT_FALSE(oProcess(oData.m_oTape, oRecord));
}

// A field whose type changed since the file was written must not be read as
// its new type: the stored values are consumed in their stored type and the
// field keeps its value.
TEST(oCMetaFieldsTextSerializationAccess, FieldWithAChangedTypeIsSkippedThroughItsStoredType)
{
    oSFieldTape oData;
    oData.UInt(2).Field(oFieldTestIds::Speed, oIntId).Int(7);
    oData.Field(oFieldTestIds::Count, oIntId).Int(4);
    oCFieldTestRecord oRecord;
    // The field starts at 1.5 so that a stored 7 reaching it, converted or as raw bits, would be
    // seen.
    oRecord.m_fSpeed = 1.5f;
    ASSERT_TRUE(oProcess(oData.m_oTape, oRecord));
    EXPECT_TRUE(oData.AllRead());
    EXPECT_EQ(oRecord.m_fSpeed, 1.5f);
    EXPECT_EQ(oRecord.m_iCount, 4);
}

// A stored field that now names a property (or another kind of member) has
// nothing to read into; its values are still consumed, so the next field
// reads its own values.
TEST(oCMetaFieldsTextSerializationAccess, StoredFieldNamingAPropertyIsSkipped)
{
    oSFieldTape oData;
    oData.UInt(2).Field(oFieldTestIds::Area, oFloatId).Float(100.0f);
    oData.Field(oFieldTestIds::Count, oIntId).Int(5);
    oCFieldTestRecord oRecord;
    oRecord.m_fSpeed = 1.0f;
    ASSERT_TRUE(oProcess(oData.m_oTape, oRecord));
    EXPECT_TRUE(oData.AllRead());
    EXPECT_EQ(oRecord.m_fSpeed, 1.0f);
    EXPECT_EQ(oRecord.m_iCount, 5);
}

// The nesting depth comes from the data, so the reader limits it. The outermost list counts as a
// level: MaxReadDepth - 1 nested fields make MaxReadDepth lists, which still pass, and one more
// field fails the read.
TEST(oCMetaFieldsTextSerializationAccess, NestedFieldListsDeeperThanTheLimitFailTheRead)
{
    const std::uint32_t uColorId = oTMetaClassOf<oCColor>::Get()->GetId();
    // Each level is a removed colour field whose list holds the next.
    auto oNest = [uColorId](oSFieldTape& a_rData, std::uint32_t a_uDepth) {
        // A depth of 2 gives 1, field 4242, 1, field 4242, 0. The value of each field is the list
        // that follows, and the final 0 is the innermost list, which has no fields.
        for (std::uint32_t i = 0; i < a_uDepth; ++i)
            a_rData.UInt(1).Field(4242, uColorId);
        a_rData.UInt(0);
    };
    oSFieldTape oShallow;
    oNest(oShallow, oCMetaFieldsTextSerializationAccess::MaxReadDepth - 1);
    oCFieldTestBase oBase;
    EXPECT_TRUE(oProcess(oShallow.m_oTape, oBase));
    EXPECT_TRUE(oShallow.AllRead());

    oSFieldTape oDeep;
    oNest(oDeep, oCMetaFieldsTextSerializationAccess::MaxReadDepth);
    EXPECT_FALSE(oProcess(oDeep.m_oTape, oBase));
}

// Counts the serializer calls of one complete write, then repeats the walk once per call with just
// that call failing, both writing and reading. A result dropped anywhere in the walk shows up as a
// success for that call number. The loop relies on a read making at least as many calls as the
// write.
TEST(oCMetaFieldsTextSerializationAccess, AnySerializerFailureFailsTheWalk)
{
    oCFieldTestRecord oRecord = oMakeRecord();
    oCTapeSerializer oCount;
    ASSERT_TRUE(oProcess(oCount, oRecord));
    const int iCalls = oCount.m_iCalls;
    for (int i = 0; i < iCalls; ++i)
    {
        // Each run gets a new tape, because the call counter, log and position belong to the tape
        // and would carry over.
        oCTapeSerializer oWrite;
        oWrite.m_iFailAtCall = i;
        EXPECT_FALSE(oProcess(oWrite, oRecord)) << "write, call " << i;

        oCTapeSerializer oRead;
        // The read gets a copy of the complete tape, so the injected failure is the only reason it
        // has to fail.
        oRead.m_vTape = oCount.m_vTape;
        oRead.StartReading();
        oRead.m_iFailAtCall = i;
        oCFieldTestRecord oTarget;
        EXPECT_FALSE(oProcess(oRead, oTarget)) << "read, call " << i;
    }
}

// The write reports failure instead of leaving the field out, so incomplete data is not taken for
// a finished save.
TEST(oCMetaFieldsTextSerializationAccess, SavedFieldWhoseTypeHasNoAdapterFailsTheWrite)
{
    oCFieldTestOpaque oOpaque;
    oCTapeSerializer oTape;
    EXPECT_FALSE(oProcess(oTape, oOpaque));
}

// Two subjects are refused: one without a value, and one whose value is a pointer to an object.
// The empty log shows that both are turned away before the first serializer call.
TEST(oCMetaFieldsTextSerializationAccess, SubjectThatIsNotAnObjectFails)
{
    // The access is called directly because oProcess builds its subject on an object, which is
    // just what these cases must not have.
    oCMetaFieldsTextSerializationAccess oAccess;
    oCTapeSerializer oTape;
    oCSubject oEmpty;
    EXPECT_FALSE(oAccess.Process(oTape, oEmpty, "Object"));

    oCFieldTestBase oBase;
    oCFieldTestBase* pBase = &oBase;
    // The variant refers to the variable pBase, not to oBase, and its type is the pointer type.
    oCSubject oPointer(oCVariant(&pBase, oGetStaticPointerMetaType<oCFieldTestBase>()), nullptr, 0);
    EXPECT_FALSE(oAccess.Process(oTape, oPointer, "Object"));
    EXPECT_TRUE(oTape.m_vLog.empty());
}

// The colour uses the general field list with its channels as ordinary fields. It is the same list
// that appears nested in the record's tint.
TEST(oCMetaFieldsTextSerializationAccess, ColorIsStoredAsItsFourChannels)
{
    oCColor oColor(0.1f, 0.2f, 0.3f, 0.4f);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oProcess(oTape, oColor));
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 4.0);
    std::vector<double> vIds;
    for (std::size_t i = 0; i < oTape.m_vLog.size(); ++i)
        if (oTape.m_vLog[i] == "u:Field id")
            vIds.push_back(oTape.m_vTape[i].m_dValue);
    EXPECT_EQ(vIds, (std::vector<double>{17842, 17843, 17844, 17845}));

    oTape.StartReading();
    oCColor oRead;
    ASSERT_TRUE(oProcess(oTape, oRead));
    // 0.1f has no exact binary form, so exact equality shows that the float passed through without
    // rounding.
    EXPECT_EQ(oRead.m_fR, 0.1f);
    EXPECT_EQ(oRead.m_fG, 0.2f);
    EXPECT_EQ(oRead.m_fB, 0.3f);
    EXPECT_EQ(oRead.m_fA, 0.4f);
}

// The 3D vector is stored as its three components; a vector stored as an
// empty field list (older files) reads as nothing and keeps its value.
TEST(oCMetaFieldsTextSerializationAccess, Vec3IsStoredAsItsThreeComponents)
{
    oCVec3 oVector(1.0f, 2.0f, 3.0f);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oProcess(oTape, oVector));
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 3.0);
    std::vector<double> vIds;
    for (std::size_t i = 0; i < oTape.m_vLog.size(); ++i)
        if (oTape.m_vLog[i] == "u:Field id")
            vIds.push_back(oTape.m_vTape[i].m_dValue);
    EXPECT_EQ(vIds, (std::vector<double>{0x641528, 0x641529, 0x64152A}));

    oTape.StartReading();
    oCVec3 oRead;
    ASSERT_TRUE(oProcess(oTape, oRead));
    EXPECT_EQ(oRead, oCVec3(1.0f, 2.0f, 3.0f));

    oSFieldTape oOld;
    oOld.UInt(0);
    oCVec3 oKept(4.0f, 5.0f, 6.0f);
    ASSERT_TRUE(oProcess(oOld.m_oTape, oKept));
    EXPECT_TRUE(oOld.AllRead());
    EXPECT_EQ(oKept, oCVec3(4.0f, 5.0f, 6.0f));
}

// A property that is saved is read back through its accessors (its value
// nested as a field list here); a saved property without setter is skipped
// in its stored type, as is one that is not saved (above).
TEST(oCMetaFieldsTextSerializationAccess, SavedPropertyIsReadBackThroughItsSetter)
{
    oCFieldTestPlaced oSource;
    // The setter is used on the source only to fill it. The write counter is checked on the object
    // that is read, where the calls come from the serialisation.
    oSource.SetPlace(oCVec3(-1.0f, 0.5f, 8.0f));
    oSource.m_fHeight = 3.0f;
    oCTapeSerializer oTape;
    ASSERT_TRUE(oProcess(oTape, oSource));
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 2.0); // the place and the height, not the unsaved area
    oTape.StartReading();
    oCFieldTestPlaced oRead;
    ASSERT_TRUE(oProcess(oTape, oRead));
    EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
    EXPECT_EQ(oRead.m_v3Place, oCVec3(-1.0f, 0.5f, 8.0f));
    // One setter call for three components: the nested list is read completely first and the
    // finished vector is handed over once, so the setter does not see a half-read place.
    EXPECT_EQ(oRead.m_iPlaceWrites, 1);
    EXPECT_EQ(oRead.m_fHeight, 0.0f); // written through a getter alone

    // The same identifiers stored with another type are skipped.
    oSFieldTape oRetyped;
    oRetyped.UInt(2).Field(oFieldTestIds::Place, oFloatId).Float(2.0f);
    oRetyped.Field(oFieldTestIds::Height, oFloatId).Float(2.0f);
    oCFieldTestPlaced oOther;
    ASSERT_TRUE(oProcess(oRetyped.m_oTape, oOther));
    EXPECT_TRUE(oRetyped.AllRead());
    // No setter call at all, so the stored float did not reach the vector property even as a
    // default or partly filled value.
    EXPECT_EQ(oOther.m_iPlaceWrites, 0);
    EXPECT_EQ(oOther.m_fHeight, 0.0f);
}
