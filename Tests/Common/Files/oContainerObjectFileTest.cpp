/*
 * Saves objects that hold containers as text and as bytes, loads them into fresh objects and
 * compares the two, then feeds the loaders files that were altered or refer to an object of the
 * wrong class. Fill gives the holder known content and ExpectSameContent checks what came back.
 * Smaller classes isolate a single vector, so that its words can be found and replaced in a saved
 * file. Each Serialize serves both directions, so the order of its calls is the layout of the
 * file. Objects that a successful load creates are destroyed by the holder's owning vector or by
 * the test.
 */
#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oTSerializeVector.h"

#include "ObjectFileTestHelpers.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

// Classes of the container round trips: a holder with one container of each
// element kind, the items its pointer vectors refer to, and a sample class
// stored by value.
namespace oContainerTestIds
{
// These ids must differ from one another and from the literal ids 0x7E581005 to 0x7E581007 given
// to the smaller classes further down.
inline constexpr std::uint32_t Item = 0x7E581001;
inline constexpr std::uint32_t Other = 0x7E581002;
inline constexpr std::uint32_t Sample = 0x7E581003;
inline constexpr std::uint32_t Holder = 0x7E581004;
} // namespace oContainerTestIds

// Carries one integer, so that a test can tell which item a loaded pointer refers to: Fill gives
// its two items 10 and 20.
class oCContainerTestItem : public oISerializable
{
    oMETA_CLASS_DECLARE(oCContainerTestItem);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override { return a_rSerializer.SerializeInt32(&m_iValue, "m_iValue"); }

    std::int32_t m_iValue = 0;
};

// Adds no content. A vector of oISerializable pointers accepts it, but a vector of
// oCContainerTestItem pointers has to refuse it, since neither class derives from the other.
class oCContainerTestOther : public oISerializable
{
    oMETA_CLASS_DECLARE(oCContainerTestOther);

public:
    oMETA_CLASS_VIRTUALS()
};

class oCContainerTestSample : public oISerializable
{
    oMETA_CLASS_DECLARE(oCContainerTestSample);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        // The && stops at the first failure, so the label is not touched when the weight could not
        // be read.
        return a_rSerializer.SerializeFloat(&m_fWeight, "m_fWeight") && a_rSerializer.SerializeString(&m_sLabel, "m_sLabel");
    }

    // The default is not zero, so an untouched sample can be told from cleared memory: the first
    // sample of Fill has to come back as 1.0.
    float m_fWeight = 1.0f;
    oCString m_sLabel;
};

oCONTAINER_OBJECT_POINTER(oCContainerTestItem);
oCONTAINER_EMBEDDED_OBJECT(oCContainerTestSample);

class oCContainerTestHolder : public oISerializable
{
    oMETA_CLASS_DECLARE(oCContainerTestHolder);

public:
    oMETA_CLASS_VIRTUALS()
    oCContainerTestHolder() = default;
    // A copy would hold the same owned pointers, and both destructors would destroy them.
    oCContainerTestHolder(const oCContainerTestHolder&) = delete;
    ~oCContainerTestHolder() override
    {
        // Only m_vpOwned is walked. The entries of m_vpItems are null or point at the same
        // objects, and destroying those too would end an item twice.
        for (oISerializable* pObject : m_vpOwned)
            oDestroySerializable(pObject);
    }

    // A member added or moved here changes saving and loading together. A failed step returns
    // false at once and leaves the members after it as they were.
    bool Serialize(oISerializer& a_rSerializer) override
    {
        oISerializer& s = a_rSerializer;
        // Stores the owned objects in the place of the typed items, to give
        // a reader references of a class the items vector does not take.
        oCTVector<oCContainerTestItem*>* pvItems = &m_vpItems;
        // The flag counts only while writing. A load fills the typed vector whatever the flag
        // says, and that is how it meets an object of the other class.
        const bool bSwap = s.IsWriting() && s_bWriteOwnedAsItems;
        if (!oTSerializeVector(s, m_vfValues, "m_vfValues") || !oTSerializeVector(s, m_vsNames, "m_vsNames") ||
            !oTSerializeVector(s, m_vwsTitles, "m_vwsTitles") || !oTSerializeVector(s, m_vv3Points, "m_vv3Points") ||
            !oTSerializeVector(s, m_vm4Frames, "m_vm4Frames") || !oTSerializeOwnedVector(s, m_vpOwned, "m_vpOwned"))
            return false;
        // Both branches pass the key m_vpItems, so one pointer vector stands at this place either
        // way. With the swap, the owned pointers are written a second time here, after their own
        // place above.
        if (!(bSwap ? oTSerializeVector(s, m_vpOwned, "m_vpItems") : oTSerializeVector(s, *pvItems, "m_vpItems")))
            return false;
        return oTSerializeVector(s, m_voSamples, "m_voSamples") && oTSerializeVector(s, m_vKeys, "m_vKeys") &&
               oTSerializeArray(s, m_afTen, "m_afTen") && oTSerializeArray(s, m_asThree, "m_asThree") &&
               oTSerializePlainArray(s, m_acColors, "m_acColors") && oTSerializePlainArray(s, m_abFlags, "m_abFlags") &&
               s.SerializeInt32(&m_iEnd, "m_iEnd");
    }

    // Shared by all holders, so it has to go back to false after a save, or later tests would
    // write the wrong vector.
    static inline bool s_bWriteOwnedAsItems = false;

    oCTVector<float> m_vfValues;
    oCTVector<oCString> m_vsNames;
    oCTVector<oCWString> m_vwsTitles;
    oCTVector<oCVec3> m_vv3Points;
    oCTVector<oCMatrix4> m_vm4Frames;
    // The destructor hands these to oDestroySerializable, so an object on the stack must not be
    // added.
    oCTVector<oISerializable*> m_vpOwned;       // owned
    // An item has to be in m_vpOwned as well, or nothing in the holder would destroy it.
    oCTVector<oCContainerTestItem*> m_vpItems; // weak
    oCTVector<oCContainerTestSample> m_voSamples;
    oCTVector<oSTRampKey<oCColor>> m_vKeys;
    float m_afTen[10] = {};
    oCString m_asThree[3];
    // These rely on the default constructor, which has to give (1, 1, 1, 1): ExpectSameContent
    // asks for that in the first entry, which Fill leaves alone.
    oCColor m_acColors[3];
    bool m_abFlags[2] = {};
    // Comes last in the stream, so it reads back as 1234 only if the containers before it consumed
    // just what they wrote.
    std::int32_t m_iEnd = 0;
};

// One vector between two words, to splice older vector forms into files.
class oCContainerTestFloats : public oISerializable
{
    oMETA_CLASS_DECLARE(oCContainerTestFloats);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        return a_rSerializer.SerializeInt32(&m_iBegin, "m_iBegin") && oTSerializeVector(a_rSerializer, m_vf, "m_vf") &&
               a_rSerializer.SerializeInt32(&m_iEnd, "m_iEnd");
    }

    std::int32_t m_iBegin = 0;
    oCTVector<float> m_vf;
    std::int32_t m_iEnd = 0;
};

// Writes its untyped vector where a reader expects the typed one.
class oCContainerTestMismatch : public oISerializable
{
    oMETA_CLASS_DECLARE(oCContainerTestMismatch);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        if (a_rSerializer.IsWriting())
            return oTSerializeVector(a_rSerializer, m_vpAny, "m_vpItems");
        return oTSerializeVector(a_rSerializer, m_vpItems, "m_vpItems");
    }

    // Filled by the test and used for writing, while m_vpItems is used for reading. Neither is
    // destroyed by this class, so a refused object finds no owner here.
    oCTVector<oISerializable*> m_vpAny;
    oCTVector<oCContainerTestItem*> m_vpItems;
};

oMETA_CLASS_DEFINE_CONCRETE(oCContainerTestMismatch, 0x7E581007, oISerializable, oEMetaRoute::Virtual)

// Weak references only: the caller destroys what a load created.
class oCContainerTestRefs : public oISerializable
{
    oMETA_CLASS_DECLARE(oCContainerTestRefs);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override { return oTSerializeVector(a_rSerializer, m_vpWeak, "m_vpWeak"); }

    oCTVector<oISerializable*> m_vpWeak;
};

oMETA_CLASS_DEFINE_CONCRETE(oCContainerTestRefs, 0x7E581006, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCContainerTestFloats, 0x7E581005, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCContainerTestItem, oContainerTestIds::Item, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCContainerTestOther, oContainerTestIds::Other, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCContainerTestSample, oContainerTestIds::Sample, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCContainerTestHolder, oContainerTestIds::Holder, oISerializable, oEMetaRoute::Virtual)

namespace
{
// The caller takes ownership of the item; Fill passes it on by adding it to m_vpOwned.
oCContainerTestItem* NewItem(std::int32_t a_iValue)
{
    oCContainerTestItem* pItem = oNewTestObject<oCContainerTestItem>();
    pItem->m_iValue = a_iValue;
    return pItem;
}

// Expects an empty holder, because it appends: a second call would double the counts that
// ExpectSameContent asks for. Many values are repeated there as literals, so the two functions
// have to change together.
void Fill(oCContainerTestHolder& a_rHolder)
{
    a_rHolder.m_vfValues.Add(1.5f);
    a_rHolder.m_vfValues.Add(-0.25f);
    a_rHolder.m_vsNames.Add(oCString("first name"));
    // The empty string and the one with a backslash are edge cases of the text form: one leaves
    // nothing to write as a value, the other must not be read back as an escape.
    a_rHolder.m_vsNames.Add(oCString(""));
    a_rHolder.m_vsNames.Add(oCString("third\\with a backslash"));
    oCWString wsTitle;
    wsTitle.AssignWidened(oSStringRef("title"));
    // 0x263A does not fit in one byte, so a title cut down to narrow characters would no longer
    // compare equal.
    wsTitle.AppendChar(char16_t(0x263A));
    a_rHolder.m_vwsTitles.Add(wsTitle);
    a_rHolder.m_vv3Points.Add(oCVec3(1, 2, 3));
    a_rHolder.m_vv3Points.Add(oCVec3(-4, 5.5f, 0));
    oCMatrix4 m4;
    m4[3] = 7.0f;
    a_rHolder.m_vm4Frames.Add(m4);
    oCContainerTestItem* pA = NewItem(10);
    oCContainerTestItem* pB = NewItem(20);
    a_rHolder.m_vpOwned.Add(pA);
    a_rHolder.m_vpOwned.Add(pB);
    // The entries B, null, B, A repeat one item and do not follow the order of m_vpOwned, so they
    // come back right only if each reference is resolved by itself and not by position.
    a_rHolder.m_vpItems.Add(pB);
    a_rHolder.m_vpItems.Add(nullptr);
    a_rHolder.m_vpItems.Add(pB);
    a_rHolder.m_vpItems.Add(pA);
    a_rHolder.m_voSamples.Add(oCContainerTestSample());
    a_rHolder.m_voSamples.Add(oCContainerTestSample());
    // Changed in place after the Add, so the first sample keeps its defaults.
    a_rHolder.m_voSamples[1].m_fWeight = 0.5f;
    a_rHolder.m_voSamples[1].m_sLabel = oCString("second sample");
    a_rHolder.m_vKeys.Add({0.5f, oCColor(0.25f, 0.5f, 0.75f, 1.0f)});
    // Multiples of 1.25 up to 11.25 are exact in a float and short in decimal, so even the text
    // round trip can be compared for equality.
    for (int i = 0; i < 10; ++i)
        a_rHolder.m_afTen[i] = float(i) * 1.25f;
    a_rHolder.m_asThree[1] = oCString("middle");
    a_rHolder.m_acColors[2] = oCColor(0, 0, 0, 0.5f);
    a_rHolder.m_abFlags[1] = true;
    a_rHolder.m_iEnd = 1234;
}

// An ASSERT in here leaves only this function, not the calling test. Each vector's count is
// asserted before its elements are indexed, so a short vector ends the comparison instead of being
// read past its end.
void ExpectSameContent(const oCContainerTestHolder& a_rIn, const oCContainerTestHolder& a_rOut)
{
    ASSERT_EQ(a_rOut.m_vfValues.Count(), 2u);
    EXPECT_EQ(a_rOut.m_vfValues[1], -0.25f);
    ASSERT_EQ(a_rOut.m_vsNames.Count(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Text(a_rOut.m_vsNames[i]), Text(a_rIn.m_vsNames[i]));
    ASSERT_EQ(a_rOut.m_vwsTitles.Count(), 1u);
    EXPECT_TRUE(a_rOut.m_vwsTitles[0].Equals(a_rIn.m_vwsTitles[0]));
    ASSERT_EQ(a_rOut.m_vv3Points.Count(), 2u);
    EXPECT_EQ(a_rOut.m_vv3Points[1], oCVec3(-4, 5.5f, 0));
    ASSERT_EQ(a_rOut.m_vm4Frames.Count(), 1u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a_rOut.m_vm4Frames[0][i], a_rIn.m_vm4Frames[0][i]);
    ASSERT_EQ(a_rOut.m_vpOwned.Count(), 2u);
    auto* pA = dynamic_cast<oCContainerTestItem*>(a_rOut.m_vpOwned[0]);
    auto* pB = dynamic_cast<oCContainerTestItem*>(a_rOut.m_vpOwned[1]);
    // A null from either cast means that no item was restored in that place. The two pointers then
    // serve as the identities that the entries of m_vpItems are compared with.
    ASSERT_TRUE(pA && pB);
    EXPECT_EQ(pA->m_iValue, 10);
    EXPECT_EQ(pB->m_iValue, 20);
    ASSERT_EQ(a_rOut.m_vpItems.Count(), 4u);
    EXPECT_EQ(a_rOut.m_vpItems[0], pB) << "a shared target is one object after loading";
    EXPECT_EQ(a_rOut.m_vpItems[1], nullptr);
    EXPECT_EQ(a_rOut.m_vpItems[2], pB);
    EXPECT_EQ(a_rOut.m_vpItems[3], pA);
    ASSERT_EQ(a_rOut.m_voSamples.Count(), 2u);
    EXPECT_EQ(a_rOut.m_voSamples[0].m_fWeight, 1.0f);
    EXPECT_EQ(a_rOut.m_voSamples[1].m_fWeight, 0.5f);
    EXPECT_EQ(Text(a_rOut.m_voSamples[1].m_sLabel), "second sample");
    ASSERT_EQ(a_rOut.m_vKeys.Count(), 1u);
    EXPECT_EQ(a_rOut.m_vKeys[0].m_fX, 0.5f);
    EXPECT_EQ(a_rOut.m_vKeys[0].m_Value, oCColor(0.25f, 0.5f, 0.75f, 1.0f));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a_rOut.m_afTen[i], a_rIn.m_afTen[i]);
    EXPECT_EQ(Text(a_rOut.m_asThree[1]), "middle");
    EXPECT_EQ(a_rOut.m_acColors[0], oCColor(1, 1, 1, 1));
    EXPECT_EQ(a_rOut.m_acColors[2], oCColor(0, 0, 0, 0.5f));
    EXPECT_FALSE(a_rOut.m_abFlags[0]);
    EXPECT_TRUE(a_rOut.m_abFlags[1]);
    EXPECT_EQ(a_rOut.m_iEnd, 1234);
}
} // namespace

TEST(oContainerObjectFile, EveryElementKindRoundTripsThroughTheTextFile)
{
    oCContainerTestHolder oIn;
    Fill(oIn);
    const std::string sText = oSaveText(&oIn);
    // A failed save comes back as this text, so it is ruled out before the loader sees it.
    ASSERT_NE(sText, "<failed>");
    oCContainerTestHolder oOut;
    ASSERT_TRUE(oLoadText(sText, &oOut)) << sText;
    ExpectSameContent(oIn, oOut);
}

TEST(oContainerObjectFile, EveryElementKindRoundTripsThroughTheBinaryFile)
{
    oCContainerTestHolder oIn;
    Fill(oIn);
    const std::vector<uint8_t> vBytes = oSaveBinary(&oIn);
    ASSERT_FALSE(vBytes.empty());
    oCContainerTestHolder oOut;
    ASSERT_TRUE(oLoadBinary(vBytes, &oOut));
    ExpectSameContent(oIn, oOut);
}

TEST(oContainerObjectFile, TextShowsElementNamesAndArrayCommentsButNotMemberNames)
{
    oCContainerTestHolder oIn;
    Fill(oIn);
    const std::string sText = oSaveText(&oIn);
    // Array[9] is the last of the ten floats. The object count is one of objects, not of
    // references: Fill adds two owned pointers and three weak ones that are not null, all to the
    // same two items.
    for (const char* pPart : {"Vector.Length", "Vector[0]", "Vector[2]", "// typeof(_oCArray)", "Array.Length",
                              "Array[9]", "<array>[1]", "*Objects=2"})
        EXPECT_NE(sText.find(pPart), std::string::npos) << pPart << "\n" << sText;
    for (const char* pMember : {"m_vfValues", "m_vpItems", "m_afTen", "m_acColors", "m_abFlags"})
        EXPECT_EQ(sText.find(pMember), std::string::npos) << pMember;

    const std::vector<uint8_t> vBytes = oSaveBinary(&oIn);
    const std::string sBytes(vBytes.begin(), vBytes.end());
    EXPECT_EQ(sBytes.find("typeof"), std::string::npos) << "the binary file stores no comments";
    EXPECT_EQ(sBytes.find("Vector"), std::string::npos) << "nor keys";
}

TEST(oContainerObjectFile, TypedPointerVectorRefusesObjectsOfAnotherClass)
{
    for (bool bBinary : {false, true})
    {
        oCContainerTestHolder oIn;
        // The holder owns this object, so it can be stored and loaded through m_vpOwned, and it is
        // the typed vector that has to refuse it.
        oIn.m_vpOwned.Add(oNewTestObject<oCContainerTestOther>());
        oCContainerTestHolder::s_bWriteOwnedAsItems = true;
        const std::string sText = bBinary ? std::string() : oSaveText(&oIn);
        const std::vector<uint8_t> vBytes = bBinary ? oSaveBinary(&oIn) : std::vector<uint8_t>();
        // Set back before the load, so nothing after this point writes the swapped form.
        oCContainerTestHolder::s_bWriteOwnedAsItems = false;
        oCContainerTestHolder oOut;
        EXPECT_FALSE(bBinary ? oLoadBinary(vBytes, &oOut) : oLoadText(sText, &oOut));
        // The refusal fails the load but does not shrink the vector: its one entry is there and
        // stays null.
        EXPECT_EQ(oOut.m_vpItems.Count(), 1u);
        EXPECT_EQ(oOut.m_vpItems[0], nullptr) << "never an object of the wrong class";
    }
}

namespace
{
// Changes the first match only, so the pattern must not occur earlier in the file. Without a match
// it records a failure and returns with the string unchanged, while the test runs on. Patterns
// with zero bytes work, since std::string goes by length.
void Replace(std::string& a_rsIn, const std::string& a_sFind, const std::string& a_sWith)
{
    const size_t uAt = a_rsIn.find(a_sFind);
    ASSERT_NE(uAt, std::string::npos) << a_sFind;
    a_rsIn.replace(uAt, a_sFind.size(), a_sWith);
}

// Copies each word as it lies in memory. On a little-endian machine Words({11, 2}) gives 0B 00 00
// 00 02 00 00 00.
std::string Words(std::initializer_list<uint32_t> a_luWords)
{
    std::string s;
    for (uint32_t u : a_luWords)
        s.append(reinterpret_cast<const char*>(&u), 4);
    return s;
}

// The characters follow their 4-byte length without a terminating zero: oISerializable becomes the
// word 14 and 14 characters, 18 bytes in all.
std::string BinaryString(const std::string& a_s)
{
    return Words({uint32_t(a_s.size())}) + a_s;
}

// Needs a fresh object, because it appends. The object's content is then stored as 11, 2, 1.5,
// 2.5, 77, and the outer two values show whether a load kept its place around the vector.
oCContainerTestFloats& Sample(oCContainerTestFloats& a_rObject)
{
    a_rObject.m_iBegin = 11;
    a_rObject.m_vf.Add(1.5f);
    a_rObject.m_vf.Add(2.5f);
    a_rObject.m_iEnd = 77;
    return a_rObject;
}
} // namespace

TEST(oContainerObjectFile, OlderTypeBlockAheadOfAVectorLoadsInBothFormats)
{
    // With oISerializable the block has one record. With the other name a second record for
    // oISerializable follows, so the loader has to cope with both lengths.
    for (const char* pClass : {"oISerializable", "oCSomeElement"})
    {
        const bool bSecond = std::string(pClass) != "oISerializable";
        oCContainerTestFloats oIn;
        Sample(oIn);

        const std::vector<uint8_t> vBytes = oSaveBinary(&oIn);
        std::string sBytes(vBytes.begin(), vBytes.end());
        float af[2] = {1.5f, 2.5f};
        const std::string sElements(reinterpret_cast<const char*>(af), 8);
        // 0xAABB1111 stands where the count would be. It is far above 1000001, which the next test
        // sees refused, so it cannot be a valid count. Each record is a name and two words.
        std::string sBlock = Words({0xAABB1111u}) + BinaryString(pClass) + Words({1, 2});
        if (bSecond)
            sBlock += BinaryString("oISerializable") + Words({3, 4});
        // Searching for the count together with its elements avoids an earlier word that happens
        // to be 2. With one record the content becomes 11, 0xAABB1111, the name, 1, 2, 2, 1.5,
        // 2.5, 0, 77. The added 0 has to be consumed, or m_iEnd would take it instead of 77.
        Replace(sBytes, Words({2}) + sElements, sBlock + Words({2}) + sElements + Words({0}));
        oCContainerTestFloats oBinary;
        ASSERT_TRUE(oLoadBinary(std::vector<uint8_t>(sBytes.begin(), sBytes.end()), &oBinary)) << pClass;
        ASSERT_EQ(oBinary.m_vf.Count(), 2u);
        EXPECT_EQ(oBinary.m_vf[1], 2.5f);
        EXPECT_EQ(oBinary.m_iEnd, 77) << "the word after the elements is consumed";

        std::string sText = oSaveText(&oIn);
        // 2864386321 is 0xAABB1111 in decimal. This first line keeps the key Vector.Length; the
        // lines after it, the real count among them, have an empty key.
        std::string sTextBlock = "u|Vector.Length=2864386321\ns|=" + std::string(pClass) + "\nu|=1\nu|=2\n";
        if (bSecond)
            sTextBlock += "s|=oISerializable\nu|=3\nu|=4\n";
        Replace(sText, "u|Vector.Length=2\n", sTextBlock + "u|=2\n");
        Replace(sText, "f|Vector[1]=2.5\n", "f|Vector[1]=2.5\nu|=0\n");
        oCContainerTestFloats oText;
        ASSERT_TRUE(oLoadText(sText, &oText)) << sText;
        ASSERT_EQ(oText.m_vf.Count(), 2u);
        EXPECT_EQ(oText.m_vf[0], 1.5f);
        EXPECT_EQ(oText.m_iEnd, 77);
    }
}

TEST(oContainerObjectFile, VectorCountAboveTheLimitFailsTheLoadInBothFormats)
{
    oCContainerTestFloats oIn;
    Sample(oIn);
    const std::vector<uint8_t> vBytes = oSaveBinary(&oIn);
    std::string sBytes(vBytes.begin(), vBytes.end());
    // The 11 of m_iBegin is part of the pattern, so that an earlier word of value 2 is not changed
    // by mistake.
    Replace(sBytes, Words({11, 2}), Words({11, 1000001}));
    oCContainerTestFloats oBinary;
    EXPECT_FALSE(oLoadBinary(std::vector<uint8_t>(sBytes.begin(), sBytes.end()), &oBinary));
    EXPECT_EQ(oBinary.m_vf.Count(), 0u);

    std::string sText = oSaveText(&oIn);
    Replace(sText, "u|Vector.Length=2\n", "u|Vector.Length=1000001\n");
    oCContainerTestFloats oText;
    EXPECT_FALSE(oLoadText(sText, &oText));
    EXPECT_EQ(oText.m_vf.Count(), 0u);
}

TEST(oContainerObjectFile, PointerVectorStoresEachTargetOnceAndTheRootNever)
{
    oCContainerTestRefs oRoot;
    // Root and item live on the stack: the root holds weak pointers and destroys nothing when it
    // ends.
    oCContainerTestItem oItem;
    oItem.m_iValue = 5;
    for (oISerializable* p : {static_cast<oISerializable*>(&oRoot), static_cast<oISerializable*>(&oItem),
                              static_cast<oISerializable*>(&oItem), static_cast<oISerializable*>(nullptr),
                              static_cast<oISerializable*>(&oRoot)})
        oRoot.m_vpWeak.Add(p);
    const std::string sText = oSaveText(&oRoot);
    // Five entries lead to one stored object. The item counts once for its two references, the
    // null has no object, and the root is not listed among them.
    EXPECT_NE(sText.find("*Objects=1\n"), std::string::npos) << sText;
    const std::vector<uint8_t> vBytes = oSaveBinary(&oRoot);

    for (bool bBinary : {false, true})
    {
        oCContainerTestRefs oOut;
        ASSERT_TRUE(bBinary ? oLoadBinary(vBytes, &oOut) : oLoadText(sText, &oOut));
        ASSERT_EQ(oOut.m_vpWeak.Count(), 5u);
        // A reference to the root resolves to the object passed to the loader, not to a new one.
        EXPECT_EQ(oOut.m_vpWeak[0], &oOut);
        EXPECT_EQ(oOut.m_vpWeak[4], &oOut);
        EXPECT_EQ(oOut.m_vpWeak[3], nullptr);
        EXPECT_EQ(oOut.m_vpWeak[1], oOut.m_vpWeak[2]);
        auto* pItem = dynamic_cast<oCContainerTestItem*>(oOut.m_vpWeak[1]);
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->m_iValue, 5);
        // Entries 1 and 2 are the same object, so it is destroyed once. Entries 0 and 4 are oOut
        // itself, on the stack, and must be left alone.
        oDestroySerializable(pItem);
    }
}

TEST(oContainerObjectFile, RefusedObjectHeldNowhereElseEndsWithTheFailedLoad)
{
    // Leak detection checks that the loader ends the refused object.
    oCContainerTestMismatch oIn;
    oCContainerTestOther oOther;
    // Two references to one object: both entries are refused, yet the object must be ended only
    // once.
    oIn.m_vpAny.Add(&oOther);
    oIn.m_vpAny.Add(&oOther);
    const std::string sText = oSaveText(&oIn);
    const std::vector<uint8_t> vBytes = oSaveBinary(&oIn);
    for (bool bBinary : {false, true})
    {
        oCContainerTestMismatch oOut;
        EXPECT_FALSE(bBinary ? oLoadBinary(vBytes, &oOut) : oLoadText(sText, &oOut));
        ASSERT_EQ(oOut.m_vpItems.Count(), 2u);
        EXPECT_EQ(oOut.m_vpItems[0], nullptr);
    }
}
