// Growable arrays of engine strings: owned texts move with the array's block
// as raw bytes, and every owned text is freed exactly once (ASan reports leaks
// and double frees).
#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using oCStringVector = oCTVector<oCString>;

// Copies each text by pointer and length, so the result stays valid when the vector later moves or
// frees its buffers.
std::vector<std::string> Texts(const oCStringVector& a_rVector)
{
    std::vector<std::string> vTexts;
    for (const oCString& rString : a_rVector)
    {
        vTexts.emplace_back(rString.GetText(), rString.Length());
    }
    return vTexts;
}

// A string with an owned buffer holding "<prefix><index>".
oCString Owned(const char* a_pPrefix, int a_iIndex)
{
    oCString sText(a_pPrefix);
    // Appending the number forces the text out of the literal into a buffer of its own, which the
    // tests here rely on.
    sText.AppendUInt(static_cast<std::uint32_t>(a_iIndex));
    return sText;
}
} // namespace

TEST(oCTVectorString, InsertDefaultGivesEmptyUnownedStrings)
{
    oCStringVector vStrings;
    vStrings.Add("a");

    vStrings.InsertDefault(0, 2);

    // The literal moves from slot 0 to slot 2, and the gap is filled with constructed empty
    // strings that have no buffer to free.
    EXPECT_EQ(Texts(vStrings), (std::vector<std::string>{"", "", "a"}));
    EXPECT_FALSE(vStrings[0].IsOwned());
    EXPECT_FALSE(vStrings[1].IsOwned());
    EXPECT_EQ(vStrings[0].GetCapacity(), 0u);
}

TEST(oCTVectorString, OwnedTextsSurviveGrowthAndTailMoves)
{
    oCStringVector vStrings;
    std::vector<std::string> vExpected;
    for (int i = 0; i < 40; ++i)
    {
        // Inserting in the middle moves half the array each time, and the std::vector beside it
        // repeats the step at the same index as the reference.
        vStrings.Insert(vStrings.Count() / 2, Owned("item ", i));
        vExpected.insert(vExpected.begin() + vExpected.size() / 2, "item " + std::to_string(i));
    }
    // Forty inserts pass the blocks of 8, 16 and 32, so the texts are relocated by growth several
    // times.
    ASSERT_EQ(vStrings.Capacity(), 64u);

    for (int i = 0; i < 25; ++i)
    {
        vStrings.RemoveAt(3);
        vExpected.erase(vExpected.begin() + 3);
    }

    // Going from 40 to 15 one at a time, the block is cut to 32 at count 32 and to 16 at count 16;
    // 15 is more than half of 16, so it stays.
    EXPECT_EQ(vStrings.Capacity(), 16u);
    EXPECT_EQ(Texts(vStrings), vExpected);
    for (const oCString& rString : vStrings)
    {
        EXPECT_TRUE(rString.IsOwned());
    }
}

TEST(oCTVectorString, AssignFewerFreesSurplusTexts)
{
    oCStringVector vStrings;
    for (int i = 0; i < 10; ++i)
    {
        vStrings.Add(Owned("long enough to be owned ", i));
    }
    const oCString asSource[] = {oCString("x"), Owned("y", 1)};

    vStrings.Assign(asSource, 2);

    EXPECT_EQ(Texts(vStrings), (std::vector<std::string>{"x", "y1"}));
    // Ten strings sat in a block of 16. Two are at most half of it, so it shrinks, but to the
    // smallest block of 8 rather than to 2.
    EXPECT_EQ(vStrings.Capacity(), 8u);
}

TEST(oCTVectorString, CopySharesLiteralsAndCopiesOwnedTexts)
{
    oCStringVector vOriginal;
    vOriginal.Add("literal");
    vOriginal.Add(Owned("owned ", 7));

    oCStringVector vCopy(vOriginal);

    EXPECT_EQ(Texts(vCopy), Texts(vOriginal));
    // Comparing addresses tells sharing from copying, which equal texts cannot do.
    EXPECT_EQ(vCopy[0].GetText(), vOriginal[0].GetText()) << "a literal is shared, not copied";
    EXPECT_NE(vCopy[1].GetText(), vOriginal[1].GetText()) << "an owned text gets its own buffer";
}

TEST(oCTVectorString, DestroyStringsFreesTextsAndStorage)
{
    oCStringVector vStrings;
    for (int i = 0; i < 9; ++i)
    {
        vStrings.Add(Owned("text ", i));
    }

    vStrings.DestroyStrings();

    EXPECT_EQ(vStrings.Count(), 0u);
    EXPECT_EQ(vStrings.Data(), nullptr);
    // The block must be given up along with the texts, otherwise the vector's own destructor would
    // meet strings already ended.
    EXPECT_EQ(vStrings.Capacity(), 0u);
}

TEST(oCTVectorString, WideStringsRelocateToo)
{
    oCTVector<oCWString> vStrings;
    for (int i = 0; i < 20; ++i)
    {
        oCWString sText(u"wide text number ");
        sText.AppendUInt(static_cast<std::uint32_t>(i));
        vStrings.Add(sText);
    }
    // Twenty strings have already been through growth to 32; this removal then shifts the other
    // nineteen down, so number 1 becomes the first.
    vStrings.RemoveAt(0);

    ASSERT_EQ(vStrings.Count(), 19u);
    EXPECT_EQ(std::u16string(vStrings[0].GetText()), u"wide text number 1");
    EXPECT_EQ(std::u16string(vStrings.Last().GetText()), u"wide text number 19");
}

TEST(oCTVectorString, DestroyStringArrayFreesOwnedTextsOfRun)
{
    oCStringVector vStrings;
    for (int i = 0; i < 5; ++i)
    {
        vStrings.Add(Owned("run ", i));
    }

    // The caller ends the elements itself, then drops them without destroying.
    oDestroyStringArray(vStrings.Data(), vStrings.Count());
    vStrings.Truncate(0); // ASan reports a leak if a text was missed, a double free if one is freed again

    // Truncating to zero releases the block even though its elements were ended beforehand.
    EXPECT_EQ(vStrings.Data(), nullptr);
}
