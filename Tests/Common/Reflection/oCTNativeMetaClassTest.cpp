/*
 * Checks the meta classes of the built-in value types, first as registry entries with a fixed
 * position, name, identifier and size, then as sets of operations that construct, copy and compare
 * values. A table holds the expected entries in registry order, and its row number doubles as the
 * index into the registry and into the start-up snapshot. The operations work on untyped
 * addresses, so the caller must supply storage that fits the class. Equality depends on the type:
 * stored bytes for integers and bool, IEEE rules for floating point, the address for text
 * pointers.
 */
#include "ReflectionTestEnvironment.h"

#include "Common/Reflection/oCTNativeMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
struct oSBuiltinRow
{
    const char* m_szName;
    std::uint32_t m_uId;
    // A function to call and not the class itself, so filling the table does not need the classes
    // to exist yet.
    oIMetaClass* (*m_pfnGet)();
    // Size and alignment are 0 for void. The pointer rows use sizeof and alignof, so they hold for
    // 32-bit and 64-bit builds alike.
    std::uint32_t m_uSize;
    std::uint32_t m_uAlign;
};

// The classes that open the class registry, in their fixed order, with
// their fixed identifiers and names (object files store both).
const oSBuiltinRow s_aBuiltins[] = {
    {"void", 2, &oTMetaClassOf<void>::Get, 0, 0},
    {"oCNullClass", 1, &oTMetaClassOf<oCNullClass>::Get, 1, 1},
    {"oDouble", 16, &oTMetaClassOf<double>::Get, 8, 8},
    {"oFloat", 15, &oTMetaClassOf<float>::Get, 4, 4},
    {"oInt8", 4, &oTMetaClassOf<signed char>::Get, 1, 1},
    {"oUInt8", 3, &oTMetaClassOf<unsigned char>::Get, 1, 1},
    {"oInt16", 6, &oTMetaClassOf<short>::Get, 2, 2},
    {"oUInt16", 5, &oTMetaClassOf<unsigned short>::Get, 2, 2},
    {"oInt", 8, &oTMetaClassOf<int>::Get, 4, 4},
    {"oUInt", 7, &oTMetaClassOf<unsigned int>::Get, 4, 4},
    {"oInt64", 23, &oTMetaClassOf<long long>::Get, 8, 8},
    {"oUInt64", 22, &oTMetaClassOf<unsigned long long>::Get, 8, 8},
    {"oBool", 9, &oTMetaClassOf<bool>::Get, 1, 1},
    {"oChar", 10, &oTMetaClassOf<char>::Get, 1, 1},
    {"oCharW", 21, &oTMetaClassOf<char16_t>::Get, 2, 2},
    {"oSz", 11, &oTMetaClassOf<const char*>::Get, sizeof(void*), alignof(void*)},
    {"oSzW", 12, &oTMetaClassOf<const char16_t*>::Get, sizeof(void*), alignof(void*)},
    {"oPtr", 13, &oTMetaClassOf<void*>::Get, sizeof(void*), alignof(void*)},
};
} // namespace

TEST(oCTNativeMetaClass, BuiltinClassesOpenTheRegistryInTheirFixedOrder)
{
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    ASSERT_NE(pClasses, nullptr);
    // Fatal on purpose, since the loop indexes the registry by table row and would run past the
    // end of a shorter one. More entries are fine, as other classes follow the built-in ones.
    ASSERT_GE(pClasses->Count(), std::size(s_aBuiltins));
    for (std::uint32_t i = 0; i < std::size(s_aBuiltins); ++i)
    {
        const oSBuiltinRow& rRow = s_aBuiltins[i];
        SCOPED_TRACE(rRow.m_szName);
        oIMetaClass* pClass = (*pClasses)[i];
        // Row i must be registry entry i, so a class registered too early shifts all rows after
        // it. Position and identifier are independent: oDouble is at index 2 but has identifier
        // 16.
        EXPECT_EQ(pClass, rRow.m_pfnGet());
        EXPECT_STREQ(pClass->GetNameText(), rRow.m_szName);
        EXPECT_EQ(pClass->GetId(), rRow.m_uId);
        EXPECT_EQ(pClass->GetSizeAlign()->m_uSize, rRow.m_uSize);
        EXPECT_EQ(pClass->GetSizeAlign()->m_uAlign, rRow.m_uAlign);
        EXPECT_TRUE(pClass->HasFlag(oEMetaItemFlag::Native));
        EXPECT_FALSE(pClass->HasFlag(oEMetaItemFlag::Abstract));
        EXPECT_EQ(pClass->GetBase(), nullptr);
        // No label: the display name is the registered name.
        EXPECT_STREQ(pClass->GetDisplayNameText(), rRow.m_szName);
        EXPECT_EQ(oFindMetaClassById(rRow.m_uId), pClass);
    }
}

TEST(oCTNativeMetaClass, NativeClassesHaveNoRegistrationEntry)
{
    const oSRegistrySnapshot& rSnapshot = oGetRegistrySnapshot();
    // Needed before the loop, which uses table positions as indices into the snapshot's list.
    ASSERT_TRUE(rSnapshot.m_bTaken);
    EXPECT_TRUE(rSnapshot.m_bListsParallel);
    for (std::uint32_t i = 0; i < std::size(s_aBuiltins); ++i)
        EXPECT_FALSE(rSnapshot.m_vbHasRegistration[i]) << s_aBuiltins[i].m_szName;
}

TEST(oCTNativeMetaClass, FlagsAreNativeAndUiVisibleOnly)
{
    oIMetaClass* pFloat = oTMetaClassOf<float>::Get();
    EXPECT_TRUE(pFloat->HasFlag(oEMetaItemFlag::UiVisible));
    EXPECT_FALSE(pFloat->HasFlag(oEMetaItemFlag::ScriptExposed));
    EXPECT_TRUE(pFloat->HasFlag(oEMetaItemFlag::Native));
    EXPECT_FALSE(pFloat->HasFlag(oEMetaItemFlag::Abstract));
}

TEST(oCTNativeMetaClass, TypeNameDescriptorIsASharedLiteral)
{
    const oSStringRef& rName = oCTNativeMetaClass<double>::GetStaticTypeName();
    // The low digits hold the number of characters without the terminator, 7 for oDouble and 3 for
    // oSz below. The two top bits are set in both, so the field cannot be taken as a plain length.
    EXPECT_EQ(rName.m_uLength, 0xC0000007u);
    const oSStringRef& rSz = oCTNativeMetaClass<const char*>::GetStaticTypeName();
    EXPECT_EQ(rSz.m_uLength, 0xC0000003u);
}

TEST(oCTNativeMetaClass, RunningCreationAgainAddsNothing)
{
    const std::uint32_t uCount = oGetMetaClassRegistry()->Count();
    oIMetaClass* pDouble = oTMetaClassOf<double>::Get();
    // Creation must be repeatable. A second run has to keep the existing object, because types are
    // compared by the address of their meta class, and a replacement would no longer match
    // pointers already handed out.
    oCTNativeMetaClass<double>::CreateStaticMetaClass();
    oCNullMetaClass::CreateStaticMetaClass();
    EXPECT_EQ(oGetNullMetaClass(), oTMetaClassOf<oCNullClass>::Get());
    EXPECT_EQ(oGetMetaClassRegistry()->Count(), uCount);
    EXPECT_EQ(oTMetaClassOf<double>::Get(), pDouble);
}

TEST(oCTNativeMetaClass, FixedWidth64BitTypesShareThe64BitClasses)
{
    // Depending on the platform std::int64_t is long or long long, which are distinct C++ types
    // even at equal size. Both have to lead to the same class.
    EXPECT_EQ(oTMetaClassOf<std::int64_t>::Get(), oTMetaClassOf<long long>::Get());
    EXPECT_EQ(oTMetaClassOf<std::uint64_t>::Get(), oTMetaClassOf<unsigned long long>::Get());
}

TEST(oCTNativeMetaClass, ConstructWritesTheZeroValue)
{
    unsigned char acStorage[8];
    // The non-zero fill makes sure that the zeros found later were written by Construct.
    std::memset(acStorage, 0xAB, sizeof(acStorage));
    oTMetaClassOf<long long>::Get()->Construct(acStorage);
    for (unsigned char c : acStorage)
        EXPECT_EQ(c, 0);

    std::memset(acStorage, 0xAB, sizeof(acStorage));
    // Looking at the bytes is stricter than comparing with 0.0, since -0.0 would compare equal
    // while having its sign bit set.
    oTMetaClassOf<double>::Get()->Construct(acStorage);
    for (unsigned char c : acStorage)
        EXPECT_EQ(c, 0);

    bool bValue = true;
    oTMetaClassOf<bool>::Get()->Construct(&bValue);
    EXPECT_FALSE(bValue);

    const char* szText = "x";
    oTMetaClassOf<const char*>::Get()->Construct(&szText);
    EXPECT_EQ(szText, nullptr);

    // Only the type's own bytes are written.
    std::memset(acStorage, 0xAB, sizeof(acStorage));
    oTMetaClassOf<short>::Get()->Construct(acStorage);
    // Bytes 0 and 1 belong to the short; byte 2 is the first one behind it and must keep its fill.
    EXPECT_EQ(acStorage[1], 0);
    EXPECT_EQ(acStorage[2], 0xAB);
}

TEST(oCTNativeMetaClass, ConstructWithNullStorageWritesNothing)
{
    // The storage address is handed back, so null in gives null out.
    EXPECT_EQ(oTMetaClassOf<int>::Get()->Construct(nullptr), nullptr);
    oTMetaClassOf<int>::Get()->CopyConstruct(nullptr, nullptr);
}

TEST(oCTNativeMetaClass, CopyConstructCopiesTheValue)
{
    const double dSource = -2.25;
    double dDestination = 0;
    oTMetaClassOf<double>::Get()->CopyConstruct(&dDestination, &dSource);
    EXPECT_EQ(dDestination, -2.25);
    // The code unit is 0x20AC, with both bytes in use, so copying a single byte would be noticed.
    const char16_t cSource = u'\u20AC';
    char16_t cDestination = 0;
    oTMetaClassOf<char16_t>::Get()->CopyConstruct(&cDestination, &cSource);
    EXPECT_EQ(cDestination, u'\u20AC');
}

TEST(oCTNativeMetaClass, FloatEqualityIsIeeeEquality)
{
    for (oIMetaClass* pClass : {oTMetaClassOf<float>::Get(), oTMetaClassOf<double>::Get()})
    {
        SCOPED_TRACE(pClass->GetNameText());
        const bool bFloat = pClass == oTMetaClassOf<float>::Get();
        // Equals reads as many bytes as its class has, so the values are narrowed to real floats
        // for the float class. The numbers used are exact in both types, and one set of
        // expectations serves both.
        auto oEquals = [&](double a_dA, double a_dB) {
            if (bFloat)
            {
                const float fA = static_cast<float>(a_dA), fB = static_cast<float>(a_dB);
                return pClass->Equals(&fA, &fB);
            }
            return pClass->Equals(&a_dA, &a_dB);
        };
        const double dNan = std::numeric_limits<double>::quiet_NaN();
        // Comparing bytes would get this and the next check wrong: a NaN differs from itself even
        // with identical bits, while 0.0 and -0.0 are equal despite different sign bits.
        EXPECT_FALSE(oEquals(dNan, dNan));
        EXPECT_TRUE(oEquals(0.0, -0.0));
        EXPECT_TRUE(oEquals(1.5, 1.5));
        EXPECT_FALSE(oEquals(1.5, 1.25));
    }
}

TEST(oCTNativeMetaClass, TextPointersCompareByAddress)
{
    // Separate arrays are needed here, because a compiler may give two equal string literals the
    // same address.
    const char acFirst[] = "same";
    const char acSecond[] = "same";
    const char* szA = acFirst;
    const char* szB = acSecond;
    const char* szA2 = acFirst;
    // The value being compared is the pointer, so what is passed is the address of the pointer
    // variable and not the text.
    EXPECT_FALSE(oTMetaClassOf<const char*>::Get()->Equals(&szA, &szB));
    EXPECT_TRUE(oTMetaClassOf<const char*>::Get()->Equals(&szA, &szA2));
}

TEST(oCTNativeMetaClass, IntegerAndBoolEqualityCompareStoredBytes)
{
    const long long llA = 0x100000001LL, llB = 0x100000002LL, llC = 0x100000001LL;
    EXPECT_FALSE(oTMetaClassOf<long long>::Get()->Equals(&llA, &llB));
    EXPECT_TRUE(oTMetaClassOf<long long>::Get()->Equals(&llA, &llC));
    // Both bytes would count as true, yet they differ as stored. They are kept as unsigned char
    // because a bool object may not hold 2.
    const unsigned char acTrue1 = 1, acTrue2 = 2;
    EXPECT_FALSE(oTMetaClassOf<bool>::Get()->Equals(&acTrue1, &acTrue2));
}
