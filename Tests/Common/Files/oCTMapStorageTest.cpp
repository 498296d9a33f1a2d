/*
 * Tests the map storage in both file formats, alone and as a member, along with the classes that
 * store through it or once did. The two holder classes give a map and a float ramp an object to
 * live in, so their Serialize runs as part of a whole file. Older files are made from current
 * ones: the ramp tests write a map in place of the ramp and lower the version, and the memo tests
 * edit saved text or bytes. MapStorageEntries turns a map into a vector of pairs, so comparisons
 * see order and duplicates.
 */
#include "ObjectFileTestHelpers.h"

#include "Common/Files/oCEditorMemoCamera.h"
#include "Common/Files/oCEditorMemoTreeViewStatus.h"
#include "Common/Files/oCTMapStorage.h"
#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Kernel/Math/oCVec2Ramp.h"
#include "Common/Reflection/oCMetaClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <string>
#include <utility>
#include <vector>

namespace
{
using oCStringBoolStorage = oCTMapStorage<oCTString<char>, bool>;

// A plain function wins over the template below when both match, so maps with string keys come
// here and are compared as std::string.
std::vector<std::pair<std::string, bool>> MapStorageEntries(const oCStringBoolStorage& a_rMap)
{
    std::vector<std::pair<std::string, bool>> vEntries;
    for (const auto& rEntry : a_rMap)
        vEntries.emplace_back(std::string(rEntry.m_Key.GetText(), rEntry.m_Key.Length()), rEntry.m_Value);
    return vEntries;
}

template <class K, class V>
std::vector<std::pair<K, V>> MapStorageEntries(const oCTMapStorage<K, V>& a_rMap)
{
    std::vector<std::pair<K, V>> vEntries;
    for (const auto& rEntry : a_rMap)
        vEntries.emplace_back(rEntry.m_Key, rEntry.m_Value);
    return vEntries;
}
} // namespace

// Holds a map storage member the way its owners do: handed to the
// serializer's object operation.
class oCMapStorageHolder : public oISerializable
{
    oMETA_CLASS_DECLARE(oCMapStorageHolder);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override { return a_rSerializer.SerializeObject(&m_oMap, "m_oMap"); }

    oCStringBoolStorage m_oMap;
};

// A float ramp inside an object. With s_pvFormer set, writing stores those
// entries in the form ramps had before object files 1.12 (a map storage).
class oCRampHolder : public oISerializable
{
    oMETA_CLASS_DECLARE(oCRampHolder);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        // Only writing is diverted. On reading, the ramp itself must recognise the former form
        // from the file's version.
        if (a_rSerializer.IsWriting() && s_pvFormer)
        {
            oCTMapStorage<float, float> oMap;
            for (const auto& [fX, fValue] : *s_pvFormer)
                oMap.Append(fX)->m_Value = fValue;
            return a_rSerializer.SerializeObject(&oMap, nullptr);
        }
        return m_oRamp.Serialize(a_rSerializer);
    }

    oCFloatRamp m_oRamp;
    // Shared by all holders, so whoever sets it must reset it before another holder is saved.
    static inline const std::vector<std::pair<float, float>>* s_pvFormer = nullptr;
};

oMETA_CLASS_DEFINE_CONCRETE(oCMapStorageHolder, 0x7E5A0201, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCRampHolder, 0x7E5A0202, oISerializable, oEMetaRoute::Virtual)

namespace
{
// The bytes of a holder written now, with the file version word set to 11.
std::vector<uint8_t> FormerRampFile(const std::vector<std::pair<float, float>>& a_rvEntries)
{
    oCRampHolder oWriter;
    oCRampHolder::s_pvFormer = &a_rvEntries;
    std::vector<uint8_t> vBytes = oSaveBinary(&oWriter);
    oCRampHolder::s_pvFormer = nullptr;
    if (vBytes.size() >= 4)
        vBytes[0] = 11;
    return vBytes;
}
} // namespace

TEST(oCTMapStorage, RoundTripsInStoredOrderInBothFormats)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<std::pair<std::string, bool>> m_vEntries;
    };
    const oSCase aCases[] = {
        {"empty", {}},
        {"unsorted", {{"zeta", true}, {"alpha", false}, {"mid", true}}},
        {"duplicate keys", {{"same", true}, {"other", false}, {"same", false}}},
    };
    for (const oSCase& rCase : aCases)
    {
        oCMapStorageHolder oSaved;
        for (const auto& [sKey, bValue] : rCase.m_vEntries)
            oSaved.m_oMap.Append(oCTString<char>(sKey.c_str()))->m_Value = bValue;
        for (bool bBinary : {false, true})
        {
            oCMapStorageHolder oLoaded;
            // Loading has to replace the content. If entries were added to what is there, "left
            // over" would show up in the comparison.
            oLoaded.m_oMap.Append(oCTString<char>("left over"))->m_Value = true;
            const bool bOk = bBinary ? oLoadBinary(oSaveBinary(&oSaved), &oLoaded)
                                     : oLoadText(oSaveText(&oSaved), &oLoaded);
            ASSERT_TRUE(bOk) << rCase.m_pName << " binary " << bBinary;
            EXPECT_EQ(MapStorageEntries(oLoaded.m_oMap), rCase.m_vEntries) << rCase.m_pName << " binary " << bBinary;
        }
    }
}

TEST(oCTMapStorage, EmptyMapIsTheCountAloneUnderItsInterfaceName)
{
    oCMapStorageHolder oSaved;
    const std::string sText = oSaveText(&oSaved);
    // The map is stored under the interface's name and not under one for its key and value types,
    // which agrees with the meta class and id checked below.
    EXPECT_NE(std::string::npos, sText.find("oIMapStorage[")) << sText;
    EXPECT_EQ(std::string::npos, sText.find("Key")) << sText;
    EXPECT_EQ(oCStringBoolStorage().GetMetaClass(), oIMapStorage::GetStaticMetaClass());
    EXPECT_EQ(oCStringBoolStorage().GetClassId(), oIMapStorage::ClassId);
}

TEST(oCTMapStorage, ReadFailingOnTheThirdOfFiveLeavesTheMapEmpty)
{
    oCMapStorageHolder oSaved;
    for (const char* pKey : {"a", "b", "c", "d", "e"})
        oSaved.m_oMap.Append(oCTString<char>(pKey))->m_Value = true;
    const std::vector<uint8_t> vFull = oSaveBinary(&oSaved);
    // Each entry is a string of one character (4 + 1 bytes) and a Boolean
    // (4 bytes): cut inside the third entry's key, then check the cut is
    // where the third entry is by loading a file cut after it.
    std::size_t uThird = 0;
    // Starts at 4 so that i - 4 is a valid index. The four bytes before a character are its
    // string's length word, whose lowest byte is 1 for a key of one letter.
    for (std::size_t i = 4; i < vFull.size(); ++i)
        if (vFull[i] == 'c' && vFull[i - 4] == 1)
            uThird = i;
    ASSERT_NE(0u, uThird);
    // The end is exclusive, so the "c" itself is cut off: the length still promises one character
    // that the file does not have.
    std::vector<uint8_t> vCut(vFull.begin(), vFull.begin() + std::ptrdiff_t(uThird));

    oCMapStorageHolder oLoaded;
    EXPECT_FALSE(oLoadBinary(vCut, &oLoaded));
    // The first two entries were complete, yet they must not stay behind after the failure.
    EXPECT_EQ(0u, oLoaded.m_oMap.GetCount());
}

TEST(oCTMapStorage, NumericInstancesKeepTheirValueItems)
{
    // These maps are saved as the root object themselves, without a holder around them.
    oCTMapStorage<float, oCColor> oColours;
    oColours.Append(0.25f)->m_Value = oCColor(0.1f, 0.2f, 0.3f, 0.4f);
    oCTMapStorage<float, oCVec2> oPoints;
    oPoints.Append(2.0f)->m_Value = oCVec2(3.0f, -4.0f);
    oCTMapStorage<std::uint32_t, bool> oNumbered;
    oNumbered.Append(7u)->m_Value = true;

    // A new colour entry starts opaque white.
    oCTMapStorage<float, oCColor> oFresh;
    EXPECT_EQ(oCColor(1, 1, 1, 1), oFresh.Append(0.0f)->m_Value);

    const std::vector<uint8_t> vColours = oSaveBinary(&oColours);
    oCTMapStorage<float, oCColor> oColoursBack;
    ASSERT_TRUE(oLoadBinary(vColours, &oColoursBack));
    ASSERT_EQ(1u, oColoursBack.GetCount());
    // Find needs the very same float key. The binary form gives 0.25 back bit for bit, and the
    // colour's parts too.
    EXPECT_EQ(oCColor(0.1f, 0.2f, 0.3f, 0.4f), *oColoursBack.Find(0.25f));

    oCTMapStorage<float, oCVec2> oPointsBack;
    // The text form is used with 2, 3 and -4, which are exact both as floats and in decimal, so
    // they can be compared for equality.
    ASSERT_TRUE(oLoadText(oSaveText(&oPoints), &oPointsBack));
    ASSERT_EQ(1u, oPointsBack.GetCount());
    EXPECT_EQ(3.0f, oPointsBack.Find(2.0f)->m_fX);
    EXPECT_EQ(-4.0f, oPointsBack.Find(2.0f)->m_fY);

    oCTMapStorage<std::uint32_t, bool> oNumberedBack;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oNumbered), &oNumberedBack));
    const std::vector<std::pair<std::uint32_t, bool>> vNumbered{{7u, true}};
    EXPECT_EQ(vNumbered, MapStorageEntries(oNumberedBack));
}

TEST(oCTMapStorage, CopyCopiesEveryEntryInOrder)
{
    oCStringBoolStorage oSource;
    // Added as "b" before "a", so a copy that sorted its keys would differ.
    oSource.Append(oCTString<char>("b"))->m_Value = true;
    oSource.Append(oCTString<char>("a"))->m_Value = false;
    oCStringBoolStorage oCopy(oSource);
    EXPECT_EQ(MapStorageEntries(oSource), MapStorageEntries(oCopy));
    EXPECT_EQ(0u, oGetNamedStateStorage().GetCount());
}

TEST(oCTMapStorage, FormerRampFormSortsStablyAndResetsTheRange)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<std::pair<float, float>> m_vStored;
        std::vector<std::pair<float, float>> m_vKeys;
    };
    const oSCase aCases[] = {
        {"empty", {}, {}},
        {"equal keys keep stored order",
         {{0.5f, 1.0f}, {0.0f, 2.0f}, {1.0f, 3.0f}, {0.5f, 4.0f}},
         {{0.0f, 2.0f}, {0.5f, 1.0f}, {0.5f, 4.0f}, {1.0f, 3.0f}}},
        {"descending", {{3.0f, 3.0f}, {2.0f, 2.0f}, {1.0f, 1.0f}}, {{1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 3.0f}}},
    };
    for (const oSCase& rCase : aCases)
    {
        oCRampHolder oLoaded;
        // The ramp begins with a key and a narrow range of its own, so both must be replaced. Even
        // the empty file has to remove key 9 and widen the range to the limits of float.
        oLoaded.m_oRamp.SetKey(9.0f, 9.0f);
        oLoaded.m_oRamp.SetRange(0.0f, 1.0f);
        ASSERT_TRUE(oLoadBinary(FormerRampFile(rCase.m_vStored), &oLoaded)) << rCase.m_pName;
        std::vector<std::pair<float, float>> vKeys;
        for (uint32_t i = 0; i < oLoaded.m_oRamp.GetKeyCount(); ++i)
            vKeys.emplace_back(oLoaded.m_oRamp.GetKey(i).m_fX, oLoaded.m_oRamp.GetKey(i).m_Value);
        EXPECT_EQ(rCase.m_vKeys, vKeys) << rCase.m_pName;
        EXPECT_EQ(-FLT_MAX, oLoaded.m_oRamp.GetXMin()) << rCase.m_pName;
        EXPECT_EQ(FLT_MAX, oLoaded.m_oRamp.GetXMax()) << rCase.m_pName;
    }
}

TEST(oCTMapStorage, FormerRampFormThatFailsLeavesTheRampUnchanged)
{
    std::vector<uint8_t> vBytes = FormerRampFile({{0.5f, 1.0f}, {0.0f, 2.0f}});
    // The file ends inside the second entry.
    vBytes.resize(vBytes.size() - 12);
    oCRampHolder oLoaded;
    oLoaded.m_oRamp.SetKey(9.0f, 9.0f);
    // The first entry is complete in the file. The ramp may therefore change only once all entries
    // have been read, or key 9 would already be lost.
    EXPECT_FALSE(oLoadBinary(vBytes, &oLoaded));
    ASSERT_EQ(1u, oLoaded.m_oRamp.GetKeyCount());
    EXPECT_EQ(9.0f, oLoaded.m_oRamp.GetKey(0).m_fX);
}

TEST(oCEditorMemoTreeViewStatus, RoundTripsBothMapsAndDropsTheFormerNumberedMap)
{
    oCEditorMemoTreeViewStatus oSaved;
    oSaved.m_oFirst.Append(oCTString<char>("Root"))->m_Value = true;
    oSaved.m_oSecond.Append(oCTString<char>("Leaf"))->m_Value = false;
    const std::string sText = oSaveText(&oSaved);
    oCEditorMemoTreeViewStatus oLoaded;
    ASSERT_TRUE(oLoadText(sText, &oLoaded));
    EXPECT_EQ(MapStorageEntries(oSaved.m_oFirst), MapStorageEntries(oLoaded.m_oFirst));
    EXPECT_EQ(MapStorageEntries(oSaved.m_oSecond), MapStorageEntries(oLoaded.m_oSecond));

    // A 1.0 memo holds one map from item number to state: read and dropped.
    std::string sOld = oReplaceFirst(sText, "oCEditorMemoTreeViewStatus[56978649](1.1)",
                                     "oCEditorMemoTreeViewStatus[56978649](1.0)");
    // Keeps the saved text up to the object and writes its body by hand: one nested map with a
    // count of 1, key 3 and value 1.
    sOld = sOld.substr(0, sOld.find("Object=C2")) + "Object=C2\n{\n(null)=C1\n{\nu|=1\nu|Key=3\nb|Value=1\n}\n}\n";
    oCEditorMemoTreeViewStatus oFormer;
    ASSERT_TRUE(oLoadText(sOld, &oFormer));
    // The file did hold an entry, so the empty maps show that it was dropped and not converted.
    EXPECT_EQ(0u, oFormer.m_oFirst.GetCount());
    EXPECT_EQ(0u, oFormer.m_oSecond.GetCount());
    // A damaged former map fails the read.
    EXPECT_FALSE(oLoadText(oReplaceFirst(sOld, "u|Key=3", "s|Key=x"), &oFormer));
}

TEST(oCEditorMemoTreeViewStatus, MetaClassBuildsAndCopiesBothMaps)
{
    oIMetaClass* pClass = oCEditorMemoTreeViewStatus::GetStaticMetaClass();
    // Checked before creating, since the steps below rely on the class being able to build its
    // object.
    ASSERT_TRUE(oIsCreatableSerializableClass(pClass));
    oISerializable* pMade = oCreateSerializable(pClass);
    ASSERT_NE(nullptr, pMade);
    auto* pMemo = static_cast<oCEditorMemoTreeViewStatus*>(pMade);
    EXPECT_EQ(0u, pMemo->m_oFirst.GetCount());
    pMemo->m_oSecond.Append(oCTString<char>("x"))->m_Value = true;
    // The copy outlives pMade, which is destroyed first, so its maps must not lean on the
    // original's entries.
    oCEditorMemoTreeViewStatus oCopy(*pMemo);
    EXPECT_EQ(MapStorageEntries(pMemo->m_oSecond), MapStorageEntries(oCopy.m_oSecond));
    oDestroySerializable(pMade);
}

TEST(oCEditorMemoCamera, WritesVersion11AndReads10WithZeroVectors)
{
    oCEditorMemoCamera oSaved;
    for (int i = 0; i < 6; ++i)
    {
        // Gives 1.5, 3, 4.5, 6, 7.5 and 9, with vectors such as (2, -2, 0.25). The values differ
        // by index, so an exchange of two fields shows.
        oSaved.m_afValues[i] = 1.5f * float(i + 1);
        oSaved.m_av3Vectors[i] = oCVec3(float(i), float(-i), 0.25f);
    }
    const std::string sText = oSaveText(&oSaved);
    ASSERT_NE(sText.find("oCEditorMemoCamera[32347560](1.1)"), std::string::npos) << sText;
    oCEditorMemoCamera oLoaded;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oLoaded)) << sText;
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(oLoaded.m_afValues[i], 1.5f * float(i + 1));
        EXPECT_EQ(oLoaded.m_av3Vectors[i].m_fY, float(-i));
        EXPECT_EQ(oLoaded.m_av3Vectors[i].m_fZ, 0.25f);
    }

    // A 1.0 memo stops after the six numbers: the vectors stay zero.
    std::string sOld = oReplaceFirst(sText, "oCEditorMemoCamera[32347560](1.1)", "oCEditorMemoCamera[32347560](1.0)");
    std::size_t uCut = 0;
    // Each step finds the next number and moves 2 past its "f|" so that the same one is not found
    // again. After six steps uCut is inside the sixth number's line, and the line end found next
    // closes the part to keep.
    for (int i = 0; i < 6; ++i)
        uCut = sOld.find("f|", uCut) + 2;
    uCut = sOld.find('\n', uCut) + 1;
    sOld = sOld.substr(0, uCut) + "}\n";
    oCEditorMemoCamera oFormer;
    ASSERT_TRUE(oLoadText(sOld, &oFormer)) << sOld;
    // 1.5 * 6 = 9, the last number before the cut, so all six were read.
    EXPECT_EQ(oFormer.m_afValues[5], 9.0f);
    for (const oCVec3& rv3 : oFormer.m_av3Vectors)
        EXPECT_TRUE(rv3.m_fX == 0.0f && rv3.m_fY == 0.0f && rv3.m_fZ == 0.0f);
    // Cut inside the numbers: the read fails.
    EXPECT_FALSE(oLoadText(sOld.substr(0, sOld.find("f|", sOld.find("f|") + 2)) + "}\n", &oFormer));

    oCEditorMemoCamera oCopy(oSaved);
    EXPECT_EQ(oCopy.m_av3Vectors[3].m_fX, 3.0f);

    // The binary form of 1.0: the class entry says minor 0 and the six
    // vectors are gone.
    std::vector<uint8_t> vBytes = oSaveBinary(&oSaved);
    // Swaps the first occurrence of one byte run for another, which may differ in length. The
    // ASSERT leaves only the lambda, so a run that is not found is reported and vBytes stays as it
    // was.
    const auto Replace = [&vBytes](const oCBinaryFileBuilder& a_rOld, const oCBinaryFileBuilder& a_rNew)
    {
        const auto it = std::search(vBytes.begin(), vBytes.end(), a_rOld.Bytes().begin(), a_rOld.Bytes().end());
        ASSERT_NE(it, vBytes.end());
        // Kept as an index because erase and insert invalidate iterators into the vector.
        const std::ptrdiff_t iAt = it - vBytes.begin();
        vBytes.erase(it, it + std::ptrdiff_t(a_rOld.Bytes().size()));
        vBytes.insert(vBytes.begin() + iAt, a_rNew.Bytes().begin(), a_rNew.Bytes().end());
    };
    oCBinaryFileBuilder oEntry, oOldEntry, oValues, oValuesOnly;
    // The two entries differ only in the last word, the minor version, 1 against 0.
    oEntry.String("oCEditorMemoCamera").Word(oCEditorMemoCamera::ClassId).Word(1).Word(1);
    oOldEntry.String("oCEditorMemoCamera").Word(oCEditorMemoCamera::ClassId).Word(1).Word(0);
    for (int i = 0; i < 6; ++i)
    {
        oValues.Float(oSaved.m_afValues[i]);
        oValuesOnly.Float(oSaved.m_afValues[i]);
    }
    // oValues now holds 6 + 18 = 24 floats, or 96 bytes, and is replaced by the 24 bytes of the
    // six numbers. Searching for the whole run avoids a chance match on a single float.
    for (const oCVec3& rv3 : oSaved.m_av3Vectors)
        oValues.Float(rv3.m_fX).Float(rv3.m_fY).Float(rv3.m_fZ);
    Replace(oEntry, oOldEntry);
    Replace(oValues, oValuesOnly);
    oCEditorMemoCamera oFromBinary;
    ASSERT_TRUE(oLoadBinary(vBytes, &oFromBinary));
    // 1.5 * 2 = 3 at index 1 shows that the numbers are still read from the right place in the
    // shortened file.
    EXPECT_EQ(oFromBinary.m_afValues[1], 3.0f);
    for (const oCVec3& rv3 : oFromBinary.m_av3Vectors)
        EXPECT_TRUE(rv3.m_fX == 0.0f && rv3.m_fY == 0.0f && rv3.m_fZ == 0.0f);
}
