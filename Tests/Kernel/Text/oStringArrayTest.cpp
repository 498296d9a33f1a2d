/*
 * Checks splitting and joining of strings, zero-terminated byte buffers and lists, and the short
 * string reference that stores its characters in itself. The recurring questions are who owns the
 * text and whether the terminator is counted.
 */
#include "Kernel/Text/oStringArray.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Copies by stored length, so empty pieces are kept as empty strings.
std::vector<std::string> Pieces(const oCTVector<oCString>& a_rArray)
{
    std::vector<std::string> v;
    for (const oCString& s : a_rArray)
        v.emplace_back(s.GetText(), s.Length());
    return v;
}
} // namespace

TEST(oStringArrayTest, SplitSkipsOrKeepsEmptyRuns)
{
    struct SCase
    {
        const char* m_pText;
        bool m_bKeepEmpty;
        std::vector<std::string> m_vExpected;
    };
    // Keeping empty runs gives one piece more than there are separators: "a,b,,c," has four commas
    // and yields five pieces, and empty text yields one. Skipping them yields none for empty text.
    const SCase aCases[] = {
        {"a,b,,c,", false, {"a", "b", "c"}},
        {"a,b,,c,", true, {"a", "b", "", "c", ""}},
        {",x", true, {"", "x"}},
        {",x", false, {"x"}},
        {"", false, {}},
        {"", true, {""}},
        {"single", false, {"single"}},
    };
    oCTVector<oCString> oArray;
    // The array starts filled and is reused for each case, so a split that appended without
    // clearing would fail at once.
    oArray.Add(oCString("stale"));
    for (const SCase& c : aCases)
    {
        oSplitString(oSStringRef(c.m_pText), ',', oArray, c.m_bKeepEmpty);
        EXPECT_EQ(Pieces(oArray), c.m_vExpected) << c.m_pText << " " << c.m_bKeepEmpty;
    }
}

TEST(oStringArrayTest, JoinOfOneSharedElementSharesIt)
{
    static const char s_szLiteral[] = "lone";
    oCTVector<oCString> oArray;
    oArray.Add(oCString(s_szLiteral));
    oCString oOut;
    oOut.AssignJoinSeparated('/', oArray);
    // Compares addresses, not characters: with a single element the result points at the same
    // literal and nothing is copied.
    EXPECT_EQ(oOut.GetText(), s_szLiteral);
    oArray.Add(oCString("two"));
    oJoinStrings(oOut, '/', oArray);
    EXPECT_STREQ(oOut.GetText(), "lone/two");
}

TEST(oStringArrayTest, TextBytesAndListsStayTerminated)
{
    oCTVector<char> oBuffer;
    oAppendTextBytes(oBuffer, "ab", 2);
    // The count includes the terminator. The next append overwrites it, so the total becomes 5 and
    // not 6.
    ASSERT_EQ(oBuffer.Count(), 3u);
    EXPECT_STREQ(oBuffer.Data(), "ab");
    oAppendTextBytes(oBuffer, "cd", 2);
    EXPECT_EQ(oBuffer.Count(), 5u);
    EXPECT_STREQ(oBuffer.Data(), "abcd");

    static const char s_aList[] = "x\0yz\0"; // the literal adds the second zero
    EXPECT_EQ(oTextListSize(s_aList), 6u);
    EXPECT_EQ(oTextListSize("\0"), 2u);

    oCTVector<char> oList;
    oAppendTextList(oList, s_aList);
    EXPECT_EQ(oList.Count(), 6u);
    oAppendTextList(oList, "w\0");
    // The old closing zero is replaced by the new entry: 6 - 1 + 3 = 8.
    ASSERT_EQ(oList.Count(), 8u);
    EXPECT_EQ(std::string(oList.Data(), oList.Count()), std::string("x\0yz\0w\0\0", 8));
}

TEST(oStringArrayTest, ShortStringRefHoldsItsOwnText)
{
    oSShortStringRef oShort('a', 'b');
    // The top bit is a mark kept beside the length; Length() returns the value without it.
    EXPECT_EQ(oShort.m_uLength, 2u | 0x80000000u);
    EXPECT_STREQ(oShort.GetText(), "ab");
    oShort.Set('w', 'x', 'y', 'z');
    EXPECT_STREQ(oShort.GetText(), "wxyz");
    EXPECT_EQ(oShort.Length(), 4u);
    oCString oCopy(oShort);
    // The characters live inside the short reference, so a string made from it needs its own copy
    // to survive a later Set or Clear.
    EXPECT_NE(oCopy.GetText(), oShort.GetText());
    EXPECT_STREQ(oCopy.GetText(), "wxyz");
    oShort.Clear();
    EXPECT_EQ(oShort.Length(), 0u);
    EXPECT_STREQ(oShort.GetText(), "");
}
