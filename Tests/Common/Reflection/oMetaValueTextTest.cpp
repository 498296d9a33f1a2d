/*
 * Checks the text that typed pointers, type keys and value holders produce, both through oFormat
 * and through oAppendTypedValueText. Expected strings are partly built at run time, since
 * addresses and the name of int are not fixed in the tests.
 */
#include "ReflectionTestEnvironment.h"

#include "Common/Reflection/oMetaValueText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
std::string oText(const oCString& a_rsText)
{
    return std::string(a_rsText.GetText(), a_rsText.Length());
}
} // namespace

TEST(oMetaValueText, TypedPointerPrintsItsAddressAndTheTypedPointerClassName)
{
    int iObject = 0;
    // The pointer has no type, and the text still ends in oCTypedPtr: what is printed there is the
    // pointer class's own name, not the type of the object pointed to. The address is printed in
    // decimal.
    const oCTypedPtr oPointer(&iObject, nullptr);
    oCString sOut;
    oFormat(sOut, "{0}", oPointer);
    const std::string sExpected =
        "(TypePtr " + std::to_string(reinterpret_cast<std::uintptr_t>(&iObject)) + " Type oCTypedPtr)";
    EXPECT_EQ(oText(sOut), sExpected);

    oCString sNull;
    oFormat(sNull, "{0:x}", oCTypedPtr());
    EXPECT_EQ(oText(sNull), "(TypePtr 0 Type oCTypedPtr)");
}

TEST(oMetaValueText, TypeKeyPrintsItsIdentifiersUpToItsCount)
{
    oSMetaTypeKey oSingle;
    oSingle.Push(17, false);
    oCString sSingle;
    oFormat(sSingle, "{0}", oSingle);
    EXPECT_EQ(oText(sSingle), "17");

    oSMetaTypeKey oTriple;
    oTriple.Push(17615500, false);
    oTriple.Push(8185867, false);
    // This component is const, but the flag leaves no trace in the text.
    oTriple.Push(255, true);
    oCString sTriple;
    oFormat(sTriple, "[{0}]", oTriple);
    EXPECT_EQ(oText(sTriple), "[17615500 8185867 255]");

    oCString sHex;
    // The format applies to each identifier separately, with zeros filling eight digits: 255
    // becomes 000000ff. The spaces between them stay.
    oFormat(sHex, "{0:x}", oTriple);
    char aExpected[64];
    std::snprintf(aExpected, sizeof(aExpected), "%08x %08x %08x", 17615500u, 8185867u, 255u);
    EXPECT_EQ(oText(sHex), aExpected);
}

TEST(oMetaValueText, HoldersPrintTheirTypesDisplayNameOrEmpty)
{
    // oCTypedPtr has a label; int has only its name.
    oIMetaClass* pTypedPtrClass = oCTypedPtr::GetStaticMetaClass();
    // The object pointed to is just a local class pointer; the text uses the type given beside it,
    // not the object's contents.
    oCTypedPtr oSelf(&pTypedPtrClass, pTypedPtrClass);
    int iValue = 3;
    oCVariant oInt;
    oInt.SetRefTo(iValue);
    // The name is asked for instead of written out, so the test holds whatever name int is
    // registered under.
    const std::string sIntName = oText(oGetValueMetaType<int>()->GetDisplayName());

    oCString sText;
    // The four calls add to one string, which checks appending as well as each text. An empty
    // variant and an empty typed pointer both give {empty}.
    oAppendTypedValueText(oSelf, sText);
    oAppendTypedValueText(oInt, sText);
    oAppendTypedValueText(oCVariant(), sText);
    oAppendTypedValueText(oCTypedPtr(), sText);
    EXPECT_EQ(oText(sText), "{Typed pointer}{" + sIntName + "}{empty}{empty}");

    // The wide string must give the same text in UTF-16.
    oCWString sWide;
    oAppendTypedValueText(oSelf, sWide);
    oAppendTypedValueText(oCVariant(), sWide);
    EXPECT_EQ(std::u16string(sWide.GetText(), sWide.Length()), u"{Typed pointer}{empty}");

    oCString sFormatted;
    oFormat(sFormatted, "a {0} b {1}", oInt, oCVariant());
    EXPECT_EQ(oText(sFormatted), "a {" + sIntName + "} b {empty}");
}
