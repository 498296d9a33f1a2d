/*
 * Checks the id type that pairs a name with its string hash, along with the string overloads of
 * the hash and MD5 functions. The hash is derived from the name, so setting or loading a name has
 * to recompute it, and only the name is saved. The case-insensitive variant differs in the hash
 * but keeps the text as given.
 */
#include "Kernel/Hash/oCHashId.h"
#include "Kernel/Hash/oMd5.h"
#include "oCTapeSerializer.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
} // namespace

TEST(oCHashId, KeepsNameAndItsStringHash)
{
    const oCHashId oId("abc");
    EXPECT_EQ(oId.GetHash(), 0x32C40A2Du);
    EXPECT_EQ(Text(oId.GetNameString()), "abc");
    const oCHashId oEmpty("");
    // Empty text hashes to 0, so an id built from "" and a default one have the same hash.
    EXPECT_EQ(oEmpty.GetHash(), 0u);
    EXPECT_EQ(oCHashId().GetHash(), 0u);
    EXPECT_EQ(oCHashId().GetNameString().Length(), 0u);
}

TEST(oCHashId, SetNameRecomputesHashAndCopiesShareNothing)
{
    oCHashId oId("first");
    char acBuffer[] = "Abc";
    oId.SetNameString(oSStringRef(acBuffer));
    acBuffer[0] = 'X'; // the id owns its own copy of a borrowed text
    EXPECT_EQ(Text(oId.GetNameString()), "Abc");
    // Recomputed from the new name; the hash of "first" must not linger.
    EXPECT_EQ(oId.GetHash(), oStringHash("Abc", 3));
    const oCHashId oCopy = oId;
    EXPECT_EQ(oCopy.GetHash(), oId.GetHash());
    EXPECT_EQ(Text(oCopy.GetNameString()), "Abc");
    EXPECT_TRUE(oCopy == oId);
    EXPECT_FALSE(oCHashId("abc") == oId);
}

TEST(oCHashId, NoCaseVariantHashesAlikeAndKeepsItsText)
{
    const oCHashIdNoCase oUpper("ABC"), oLower("abc");
    EXPECT_EQ(oUpper.GetHash(), 0x32C40A2Du);
    EXPECT_TRUE(oUpper == oLower);
    // Folding affects the hash alone, so ids that compare equal can still show different text.
    EXPECT_EQ(Text(oUpper.GetNameString()), "ABC");
    EXPECT_EQ(oCHashIdNoCase("").GetHash(), 0u);
}

TEST(oCHashId, SavedFormIsTheNameAndLoadRecomputesHash)
{
    oCTapeSerializer oTape;
    oCHashId oId("Shader.Param");
    ASSERT_TRUE(oId.Serialize(oTape));
    ASSERT_EQ(oTape.m_vTape.size(), 1u);
    // The hash isn't on the tape; the loading side rebuilds it from the text.
    EXPECT_EQ(oTape.m_vTape[0].m_sText, "Shader.Param");
    oTape.StartReading();
    oCHashId oLoaded;
    ASSERT_TRUE(oLoaded.Serialize(oTape));
    EXPECT_EQ(oLoaded.GetHash(), oId.GetHash());
    EXPECT_EQ(Text(oLoaded.GetNameString()), "Shader.Param");

    oCTapeSerializer oFailing;
    oFailing.StartReading(); // empty tape
    EXPECT_FALSE(oLoaded.Serialize(oFailing));
    // After a failed load the hash must still belong to whatever name the id holds.
    EXPECT_EQ(oLoaded.GetHash(), oStringHash(oLoaded.GetNameString()));

    oCTapeSerializer oNoCaseTape;
    oCHashIdNoCase oNoCase("MiXed");
    ASSERT_TRUE(oNoCase.Serialize(oNoCaseTape));
    oNoCaseTape.StartReading();
    oCHashIdNoCase oNoCaseLoaded;
    ASSERT_TRUE(oNoCaseLoaded.Serialize(oNoCaseTape));
    // The loaded id must hash with folding again, or "MiXed" would no longer equal "mixed".
    EXPECT_TRUE(oNoCaseLoaded == oCHashIdNoCase("mixed"));
}

TEST(oHash, StringOverloadsHashTheText)
{
    const oCString s("abc");
    EXPECT_EQ(oStringHash(s), 0x32C40A2Du);
    EXPECT_EQ(oStringHashNoCase(oSStringRef("ABC"), oHASH_NOCASE), 0x32C40A2Du);
    // For wide text the length counts 16-bit units, so 2 here and not 4 bytes.
    EXPECT_EQ(oStringHash(oSWStringRef(u"ab")), oStringHash(u"ab", 2));
    oSHasher oHasher;
    oHasherInit(oHasher);
    // An empty string leaves the seed at its initial 0, so the next update gives the same value as
    // hashing "abc" alone.
    EXPECT_EQ(oHasherUpdateString(oHasher, oSStringRef("")), 0u);
    EXPECT_EQ(oHasherUpdateString(oHasher, s), 0x32C40A2Du);
}

TEST(oMd5, OfStringGivesLowercaseHex)
{
    EXPECT_EQ(Text(oMd5OfString(oSStringRef("abc"))), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Text(oMd5OfString(oSStringRef(""))), "d41d8cd98f00b204e9800998ecf8427e");
}
