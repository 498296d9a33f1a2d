/*
 * Checks the runtime class objects that describe the narrow and the wide string type. Lookups by
 * id and by name must lead to the same object as the typed getter, and creating the classes again
 * must leave the registry's count unchanged. Strings are then built, cloned and destroyed through
 * the class object alone, on raw storage or on memory it allocates. The clone tests separate text
 * that can be shared from text that has to be duplicated.
 */
#include "ReflectionTestEnvironment.h"

#include "Kernel/Memory/oMemoryManager.h"
#include "Common/Reflection/oCTStringMetaClass.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
struct oSStringClassRow
{
    oIMetaClass* (*m_pfnGet)();
    std::uint32_t m_uId;
    const char* m_szName;
    const char* m_szLabel;
};

// Object files store the identifiers; editors show the labels.
const oSStringClassRow s_aStringClasses[] = {
    {&oTMetaClassOf<oCTString<char>>::Get, 0x010CCA8A, "oCTString<oCharA>", "ASCII string"},
    {&oTMetaClassOf<oCTString<char16_t>>::Get, 0x010CCA8B, "oCTString<oCharW>", "Wide string"},
};

// Go by the tests for the meaning: the bit is set in m_uLength while a string points at the shared
// empty text and clear once a clone holds its own copy. A set bit therefore marks text that the
// string must not free.
constexpr std::uint32_t oOwnedTextBit = 0x40000000u;
} // namespace

TEST(oCStringMetaClass, EachWidthIsRegisteredOnceWithItsIdentity)
{
    for (const oSStringClassRow& rRow : s_aStringClasses)
    {
        // Both rows run through the same assertions, so the trace adds the class name to a failure
        // message.
        SCOPED_TRACE(rRow.m_szName);
        oIMetaClass* pClass = rRow.m_pfnGet();
        // Fatal, because the lines below call through pClass. The "not created" marker is a value
        // of its own to compare with, so a null check would not replace this one.
        ASSERT_NE(pClass, oMetaClassNotCreated());
        EXPECT_EQ(oFindMetaClassById(rRow.m_uId), pClass);
        EXPECT_EQ(oFindMetaClassByName(rRow.m_szName), pClass);
        EXPECT_STREQ(pClass->GetNameText(), rRow.m_szName);
        EXPECT_STREQ(pClass->GetLabelText(), rRow.m_szLabel);
        EXPECT_STREQ(pClass->GetDisplayNameText(), rRow.m_szLabel);
        EXPECT_FALSE(pClass->HasFlag(oEMetaItemFlag::Native));
        EXPECT_FALSE(pClass->HasFlag(oEMetaItemFlag::Abstract));
        EXPECT_EQ(pClass->GetBase(), nullptr);
        // Both rows are compared with the narrow string's size and alignment, so the two widths
        // must have the same layout.
        EXPECT_EQ(pClass->GetSizeAlign()->m_uSize, sizeof(oCTString<char>));
        EXPECT_EQ(pClass->GetSizeAlign()->m_uAlign, alignof(oCTString<char>));
        EXPECT_EQ(pClass->GetAttributes().Count() + pClass->GetProperties().Count() + pClass->GetMethods().Count(), 0u);
    }
}

TEST(oCStringMetaClass, ConstructedStringIsTheSharedEmptyTextAndDestroysWithoutFreeing)
{
    oIMetaClass* pClass = oTMetaClassOf<oCTString<char>>::Get();
    alignas(oCTString<char>) unsigned char aStorage[sizeof(oCTString<char>)];
    // Filling the storage with a non-zero pattern ensures that the zero length and the text
    // pointer seen below were written by Construct and were not there by chance.
    std::memset(aStorage, 0xCD, sizeof(aStorage));
    pClass->Construct(aStorage);
    oCTString<char>& rString = *reinterpret_cast<oCTString<char>*>(aStorage);
    EXPECT_EQ(rString.Length(), 0u);
    EXPECT_EQ(rString.m_pText, oEmptyText<char>);
    // Length() gave 0 above although this bit is set in m_uLength, so the raw field must be masked
    // before it is used as a length.
    EXPECT_NE(rString.m_uLength & oOwnedTextBit, 0u);
    pClass->Destruct(aStorage);
    // Null storage is passed through as a null result instead of being written to.
    EXPECT_EQ(pClass->Construct(nullptr), nullptr);
}

TEST(oCStringMetaClass, CopySharesALiteralAndCopiesAnOwnedText)
{
    oIMetaClass* pClass = oTMetaClassOf<oCTString<char>>::Get();
    const oCTString<char> sLiteral("literal");
    // A clone of a string built from a literal keeps the same text pointer, so no characters are
    // duplicated.
    void* pShared = pClass->Clone(&sLiteral);
    EXPECT_EQ(static_cast<oCTString<char>*>(pShared)->m_pText, sLiteral.m_pText);

    // AssignCStr makes the string hold its own text. The clone then needs a separate buffer, or
    // both destructors would release the same one.
    oCTString<char> sOwned;
    sOwned.AssignCStr("owned text");
    void* pCopy = pClass->Clone(&sOwned);
    const oCTString<char>& rCopy = *static_cast<oCTString<char>*>(pCopy);
    EXPECT_NE(rCopy.m_pText, sOwned.m_pText);
    EXPECT_STREQ(rCopy.c_str(), "owned text");
    EXPECT_EQ(rCopy.m_uLength & oOwnedTextBit, 0u);

    oDeleteMetaValue(pClass, pShared);
    oDeleteMetaValue(pClass, pCopy);
}

TEST(oCStringMetaClass, WideStringCopiesSixteenBitText)
{
    oIMetaClass* pClass = oTMetaClassOf<oCTString<char16_t>>::Get();
    oCTString<char16_t> sOwned;
    // The last character, 0x00E9, lies outside ASCII. The text has six 16-bit units, so a copy
    // that counted bytes as characters would lose half of it and fail the comparison.
    sOwned.AssignCStr(u"wide \u00e9");
    void* pCopy = pClass->Clone(&sOwned);
    EXPECT_TRUE(*static_cast<oCTString<char16_t>*>(pCopy) == sOwned);
    oDeleteMetaValue(pClass, pCopy);
}

TEST(oCStringMetaClass, CreatingAgainFindsTheRegisteredClass)
{
    // Read before any getter runs in this test, so an entry added by Get or by either create call
    // would show up as a higher count.
    const std::uint32_t uCount = oGetMetaClassRegistry()->Count();
    oIMetaClass* pNarrow = oTMetaClassOf<oCTString<char>>::Get();
    oCTStringMetaClass<oCTString<char>>::CreateStaticMetaClass();
    oCTStringMetaClass<oCTString<char16_t>>::CreateStaticMetaClass();
    EXPECT_EQ(oGetMetaClassRegistry()->Count(), uCount);
    EXPECT_EQ(oTMetaClassOf<oCTString<char>>::Get(), pNarrow);
}

TEST(oCStringMetaClassDeathTest, RenamingAStringClassTraps)
{
    // The death assertion runs its statement in a child process, so the class objects used by the
    // other tests keep their name and label.
    EXPECT_DEATH(oTMetaClassOf<oCTString<char>>::Get()->SetName("other"), "");
    EXPECT_DEATH(oTMetaClassOf<oCTString<char16_t>>::Get()->SetLabel("other"), "");
}
