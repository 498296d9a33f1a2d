/*
 * Formats native values through the access found on their meta class and compares the appended
 * text. A shared helper wraps the value in a subject, looks up the access and calls it on a string
 * that already holds a prefix, so an expectation such as "> 0.5" also proves that formatting
 * appends instead of replacing. A type without the access gives a marker text. The last two tests
 * construct the access directly to check a subject without a value and the identity the access
 * reports.
 */
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oCTStringFormatAccess.h"
#include "Common/Reflection/oTMetaTypeOf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// The text the string-format adapter of T's meta class appends for a_Value
// under a_szSpec, after a prefix that must stay.
template<class T>
std::string oFormatted(T a_Value, const char* a_szSpec)
{
    // The variant gets the address of the by-value parameter, so the subject must not outlive this
    // call.
    oCSubject oSubject(oCVariant(&a_Value, oTMetaClassOf<T>::Get()), nullptr, 0);
    oIStringFormatAccess* pAccess = oGetSubjectAccess<oIStringFormatAccess>(oSubject);
    if (!pAccess)
        return "<no access>";
    oCTString<char> sOut("> ");
    pAccess->Format(oSubject, sOut, oSStringRef(a_szSpec));
    return std::string(sOut.c_str());
}

struct oSFormatCase
{
    const char* m_szSpec;
    const char* m_szExpected;
};
} // namespace

TEST(oCTStringFormatAccess, FloatFormatsByTheFirstLetterOfTheSpecification)
{
    // 0.5 is a power of two, so its hexadecimal form is exact: 1 times 2 to the power -1.
    const oSFormatCase aCases[] = {{"", "> 0.5"}, {"f", "> 0.5"}, {"e", "> 0x1p-1"}, {"%.3f", "> 0.500"}};
    for (const oSFormatCase& rCase : aCases)
        EXPECT_EQ(oFormatted(0.5f, rCase.m_szSpec), rCase.m_szExpected) << rCase.m_szSpec;
}

TEST(oCTStringFormatAccess, BoolFormatsAsWordsDigitsOrHexBytes)
{
    // "l" and "long" must give the same word.
    const oSFormatCase aCases[] = {{"", "> true"}, {"x", "> 01"}, {"1", "> 1"}, {"l", "> true"}, {"long", "> true"}};
    for (const oSFormatCase& rCase : aCases)
        EXPECT_EQ(oFormatted(true, rCase.m_szSpec), rCase.m_szExpected) << rCase.m_szSpec;
    EXPECT_EQ(oFormatted(false, ""), "> false");
    EXPECT_EQ(oFormatted(false, "x"), "> 00");
}

TEST(oCTStringFormatAccess, IntegersFormatAsDecimalHexOrPrintf)
{
    EXPECT_EQ(oFormatted(-5, ""), "> -5");
    // In 32 bits -5 is 0x100000000 - 5, which is fffffffb.
    EXPECT_EQ(oFormatted(-5, "x"), "> fffffffb");
    EXPECT_EQ(oFormatted(42, "%04d"), "> 0042");
    // Above the signed maximum 2147483647; formatted as a signed int it would read -294967296.
    EXPECT_EQ(oFormatted(4000000000u, ""), "> 4000000000");
    EXPECT_EQ(oFormatted(255u, "x"), "> 000000ff");
}

TEST(oCTStringFormatAccess, PointerFormatsAsHexAddress)
{
    // The default form has a 0x prefix and eight digits, while a printf specification alone
    // decides the text.
    EXPECT_EQ(oFormatted(reinterpret_cast<void*>(std::uintptr_t(255)), ""), "> 0x000000ff");
    EXPECT_EQ(oFormatted(reinterpret_cast<void*>(std::uintptr_t(255)), "%x"), "> ff");
}

TEST(oCTStringFormatAccess, TextFormatsQuotedCasedOrNull)
{
    EXPECT_EQ(oFormatted(static_cast<const char*>("Box"), ""), "> Box");
    EXPECT_EQ(oFormatted(static_cast<const char*>("Box"), "f"), "> 'Box'");
    EXPECT_EQ(oFormatted(static_cast<const char*>("Box"), "U"), "> BOX");
    EXPECT_EQ(oFormatted(static_cast<const char*>(nullptr), ""), "> NULL");
    EXPECT_EQ(oFormatted(static_cast<const char*>(nullptr), "u"), "> null");
}

TEST(oCTStringFormatAccess, OnlyTheSixNativeTypesCarryTheAccess)
{
    EXPECT_EQ(oFormatted(2.0, ""), "<no access>");
    EXPECT_EQ(oFormatted(2ll, ""), "<no access>");
}

TEST(oCTStringFormatAccess, SubjectWithoutValueAppendsNothing)
{
    oCTStringFormatAccess<int> oAccess;
    oCSubject oEmpty;
    // The old text shows that a missing value neither clears nor extends the output.
    oCTString<char> sOut("kept");
    oAccess.Format(oEmpty, sOut, oSStringRef());
    EXPECT_EQ(sOut, oCTString<char>("kept"));
}

TEST(oCTStringFormatAccess, AccessReportsTheInterfaceMetaClass)
{
    oCTStringFormatAccess<float> oAccess;
    EXPECT_EQ(oAccess.GetMetaClass(), oIStringFormatAccess::GetStaticMetaClass());
    EXPECT_EQ(oAccess.GetClassId(), 56093u);
    EXPECT_EQ(oIStringFormatAccess::GetStaticMetaClass()->GetBase(), oIAccess::GetStaticMetaClass());
}
