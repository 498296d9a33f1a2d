/*
 * Checks the string class together with the reference type that carries text into it. A reference
 * packs a length and two mark bits into one word, and the shared mark decides what a string does
 * with the text: it points at shared text with capacity 0, and copies other text into a buffer of
 * its own. The first write to shared text makes that copy, and emptying a string usually drops the
 * buffer again. Sharing is therefore tested by comparing addresses, copying by comparing contents,
 * and many literals are cast to const char* on purpose to force a copy.
 */
#include "Kernel/Text/oCTString.h"

#include <cstring>
#include "TestHelpers.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace
{
// The two top bits of the length word; the length itself lies below them. A literal of three
// characters thus reads 0xC0000003 in a descriptor, and tests of the raw word must include the
// marks.
constexpr std::uint32_t kShared = 0x40000000u;
constexpr std::uint32_t kDescriptor = 0x80000000u;

// A comparer answers true for equal text, the reverse of the zero that strncmp returns.
bool ExactCompare(const char* a_pAt, const char* a_pPattern, std::uint32_t a_uCount)
{
    return std::strncmp(a_pAt, a_pPattern, a_uCount) == 0;
}

bool NoCaseCompare(const char* a_pAt, const char* a_pPattern, std::uint32_t a_uCount)
{
    // The casts matter: std::tolower is undefined for negative values, which a plain char above
    // 0x7F can give.
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (std::tolower(static_cast<unsigned char>(a_pAt[i])) != std::tolower(static_cast<unsigned char>(a_pPattern[i])))
            return false;
    return true;
}
} // namespace

TEST(oSStringRefTest, DescriptorsCarryTheirMarks)
{
    // Static and const: the address is stable for the comparisons below, and the array type is
    // what earns the shared mark.
    static const char s_szLiteral[] = "abc";
    const oSStringRef oLiteral(s_szLiteral);
    EXPECT_EQ(oLiteral.GetText(), s_szLiteral);
    EXPECT_EQ(oLiteral.m_uLength, 3u | kShared | kDescriptor);

    // Empty text is replaced by the common empty text, so the pointer is not that of the literal
    // passed in.
    const oSStringRef oEmptyLiteral("");
    EXPECT_EQ(oEmptyLiteral.GetText(), oEmptyText<char>);
    EXPECT_EQ(oEmptyLiteral.m_uLength, kShared | kDescriptor);

    // The same characters through a pointer lose the shared mark, because the type no longer says
    // that the text is a constant array.
    const char* pC = s_szLiteral;
    const oSStringRef oC(pC);
    EXPECT_EQ(oC.GetText(), pC);
    EXPECT_EQ(oC.m_uLength, 3u | kDescriptor);

    // The length stops at the first zero, 2 and not 16, and a writable array gets no shared mark.
    char aBuffer[17] = "xy";
    const oSStringRef oBuffer(aBuffer);
    EXPECT_EQ(oBuffer.m_uLength, 2u | kDescriptor);

    const std::string sForeign = "hello";
    const oSStringRef oForeign(sForeign);
    EXPECT_EQ(oForeign.GetText(), sForeign.data());
    EXPECT_EQ(oForeign.m_uLength, 5u | kDescriptor);

    const oSStringRef oDefault;
    EXPECT_EQ(oDefault.GetText(), oEmptyText<char>);
    EXPECT_EQ(oDefault.m_uLength, kShared | kDescriptor);
    EXPECT_EQ(oSStringRef::GetEmpty().m_uLength, kShared | kDescriptor);

    // The two flags set the shared mark and the descriptor mark, in that order. MakeView then adds
    // the descriptor mark and keeps the rest.
    const oSStringRef oMarked(pC, true, false);
    EXPECT_EQ(oMarked.m_uLength, 3u | kShared);
    const oSStringRef oView = oSStringRef::MakeView(oMarked);
    EXPECT_EQ(oView.m_uLength, 3u | kShared | kDescriptor);
    EXPECT_EQ(oView.GetText(), pC);

    const oSWStringRef oWide(u"wide");
    EXPECT_EQ(oWide.m_uLength, 4u | kShared | kDescriptor);
}

TEST(oCTStringTest, LiteralsAndTheirCopiesShareWithoutAllocating)
{
    static const char s_szLiteral[] = "literal";
    oCString oA(s_szLiteral);
    EXPECT_EQ(oA.GetText(), s_szLiteral);
    EXPECT_EQ(oA.m_uLength, 7u | kShared);
    // Shared but without the descriptor mark: the string keeps the first and drops the second.
    // Capacity 0 means that no buffer was allocated.
    EXPECT_EQ(oA.GetCapacity(), 0u);

    oCString oB(oA);
    EXPECT_EQ(oB.GetText(), s_szLiteral);
    EXPECT_EQ(oB.GetCapacity(), 0u);

    oCString oC;
    oC = oB;
    EXPECT_EQ(oC.GetText(), s_szLiteral);
    EXPECT_FALSE(oC.IsOwned());
}

TEST(oCTStringTest, WritingASharedLiteralCopiesItIntoCapacityFifteen)
{
    static const char s_szLiteral[] = "abc";
    oCString oString;
    oString = s_szLiteral;
    // The write needs room for four characters, but the smallest owned buffer holds 15. The
    // literal must stay as it was, since others may point at it.
    oString.AppendChar('d');
    EXPECT_NE(oString.GetText(), s_szLiteral);
    EXPECT_STREQ(oString.GetText(), "abcd");
    EXPECT_EQ(oString.Length(), 4u);
    EXPECT_EQ(oString.GetCapacity(), 15u);
    EXPECT_TRUE(oString.IsOwned());
    EXPECT_STREQ(s_szLiteral, "abc");
}

TEST(oCTStringTest, CopyOfOwnedEmptyStringOwnsCapacityFifteen)
{
    oCString oOwned("x");
    oCString oSource(static_cast<const char*>(oOwned.GetText()));
    oSource.RemoveLastChar(); // releases: length 0
    oCString oEmptyOwned;
    // Formatting an empty text is a way to get a string that owns a buffer yet has length 0. Its
    // copy gets a buffer too and does not fall back to the common empty text.
    oEmptyOwned.AppendFormat("%s", "");
    ASSERT_TRUE(oEmptyOwned.IsOwned());
    ASSERT_EQ(oEmptyOwned.Length(), 0u);
    oCString oCopy(oEmptyOwned);
    EXPECT_TRUE(oCopy.IsOwned());
    EXPECT_EQ(oCopy.GetCapacity(), 15u);
    EXPECT_EQ(oCopy.Length(), 0u);
    EXPECT_STREQ(oCopy.GetText(), "");
}

TEST(oCTStringTest, CStringsAreAlwaysCopied)
{
    const char* pText = "abc";
    oCString oString(pText);
    EXPECT_NE(oString.GetText(), pText);
    EXPECT_TRUE(oString.IsOwned());
    EXPECT_EQ(oString.GetCapacity(), 15u);

    // With nothing to copy no buffer is made, even for a source that would otherwise be copied.
    oCString oEmpty(static_cast<const char*>(""));
    EXPECT_FALSE(oEmpty.IsOwned());
    EXPECT_EQ(oEmpty.GetText(), oEmptyText<char>);
}

TEST(oCTStringTest, WritableArraysAreCopiedWhenConstructedAndWhenAssigned)
{
    // A writable array is a buffer, not a literal: the string keeps its
    // text after the buffer changes or goes.
    char aBuffer[16] = "abc";
    oCString oConstructed(aBuffer);
    oCString oAssigned;
    oAssigned = aBuffer;
    for (const oCString* pString : {&oConstructed, &oAssigned})
    {
        EXPECT_NE(pString->GetText(), aBuffer);
        EXPECT_TRUE(pString->IsOwned());
    }
    // Overwriting the buffer would show through in any string that had kept its address.
    std::strcpy(aBuffer, "xyz");
    EXPECT_STREQ(oConstructed.GetText(), "abc");
    EXPECT_STREQ(oAssigned.GetText(), "abc");
    oAssigned = aBuffer;
    EXPECT_STREQ(oAssigned.GetText(), "xyz");
}

TEST(oCTStringTest, AppendingALiteralToAnEmptyStringSharesIt)
{
    static const char s_szLiteral[] = "shared";
    oCString oString;
    // An empty string has nothing to keep, so it can take over the literal's address. The second
    // append has to join two texts and so needs a buffer.
    oString.Append(s_szLiteral);
    EXPECT_EQ(oString.GetText(), s_szLiteral);
    EXPECT_EQ(oString.GetCapacity(), 0u);
    oString.Append("!");
    EXPECT_STREQ(oString.GetText(), "shared!");
    EXPECT_TRUE(oString.IsOwned());
}

TEST(oCTStringTest, ReserveZeroReleasesOwnedBuffer)
{
    oCString oString(static_cast<const char*>("owned text"));
    ASSERT_TRUE(oString.IsOwned());
    // Sets the mark by hand to show that Reserve(0) resets the length and ownership but leaves
    // this bit standing.
    oString.m_uLength |= kDescriptor;
    EXPECT_EQ(oString.Reserve(0), nullptr);
    EXPECT_EQ(oString.Length(), 0u);
    EXPECT_EQ(oString.m_uLength, kShared | kDescriptor);
    EXPECT_EQ(oString.GetCapacity(), 0u);
    EXPECT_EQ(oString.GetText(), oEmptyText<char>);
}

TEST(oCTStringTest, OwnedBuffersGrowByDoublingOrToTheNeed)
{
    struct SCase
    {
        std::uint32_t m_uNeed, m_uCapacity;
    };
    // Growth takes the larger of the need and twice the old capacity: from 15, a need of 16 gives
    // 30, while 31 is already past the double and is met exactly. A need of 15 fits and changes
    // nothing.
    const SCase aCases[] = {{15, 15}, {16, 30}, {30, 30}, {31, 31}, {100, 100}};
    for (const SCase& c : aCases)
    {
        oCString oString(static_cast<const char*>("0123456789"));
        ASSERT_EQ(oString.GetCapacity(), 15u);
        oString.EnsureCapacity(c.m_uNeed);
        EXPECT_EQ(oString.GetCapacity(), c.m_uCapacity) << c.m_uNeed;
        EXPECT_STREQ(oString.GetText(), "0123456789");
    }
    oCString oShared("ab");
    // Shared text has capacity 0 to double, so the requested 40 is used as it is, and the text
    // moves into the new buffer.
    oShared.Grow(40);
    EXPECT_EQ(oShared.GetCapacity(), 40u);
    EXPECT_STREQ(oShared.GetText(), "ab");
}

TEST(oCTStringTest, AppendsGrowByDoublingAndKeepTheText)
{
    oCString oString;
    std::string sExpected;
    std::uint32_t uCapacity = 0;
    for (int i = 0; i < 200; ++i)
    {
        oString.AppendChar(char('a' + i % 26));
        sExpected += char('a' + i % 26);
        // Capacity may change in two ways: from none to 15, then to twice the last value. The
        // steps are 15, 30, 60, 120 and 240, the last of which holds all 200 characters.
        if (oString.GetCapacity() != uCapacity)
        {
            EXPECT_TRUE(uCapacity == 0 ? oString.GetCapacity() == 15 : oString.GetCapacity() == 2 * uCapacity);
            uCapacity = oString.GetCapacity();
        }
    }
    EXPECT_EQ(std::string(oString.GetText()), sExpected);
    EXPECT_EQ(oString.GetCapacity(), 240u);
}

TEST(oCTStringTest, AssignmentOfSharedAndBorrowedSources)
{
    oCString oString(static_cast<const char*>("owned"));
    // Taking the literal releases the owned buffer, which is why the capacity falls to 0. The
    // result of Assign is the new length.
    EXPECT_EQ(oString.Assign("lit"), 3u);
    EXPECT_FALSE(oString.IsOwned());
    EXPECT_EQ(oString.GetCapacity(), 0u);
    std::string sBorrowed = "borrowed";
    // A std::string may change or go, so its reference carries no shared mark and the text is
    // copied.
    EXPECT_EQ(oString.Assign(oSStringRef(sBorrowed)), 8u);
    EXPECT_TRUE(oString.IsOwned());
    EXPECT_STREQ(oString.GetText(), "borrowed");
    // A default view has a null data pointer; it must act as empty text.
    oString.Assign(oSStringRef(std::string_view()));
    EXPECT_FALSE(oString.IsOwned());
    EXPECT_EQ(oString.Length(), 0u);
}

TEST(oCTStringTest, OperationsAcceptTheirOwnText)
{
    oCString oString(static_cast<const char*>("abc"));
    // The source is the buffer being written. The first two appends, to 6 and 12 characters, fit
    // into 15; the third needs 24 and replaces the buffer while its text is still the source.
    oString.Append(oString);
    EXPECT_STREQ(oString.GetText(), "abcabc");
    oString.Append(oString);
    oString.Append(oString);
    EXPECT_EQ(oString.Length(), 24u);
    oString.AssignConcat(oString, "x");
    EXPECT_EQ(oString.Length(), 25u);
    // The text is eight times "abc" and an x, so offset 20 falls on a c and five characters give
    // "cabcx". Source and target are the same buffer, so the characters must be moved down before
    // the old text is given up.
    oString.Assign(oSStringRef(oString.GetText() + 20, 5, false, true));
    EXPECT_STREQ(oString.GetText(), "cabcx");
}

namespace
{
// Every copy size from none to past the short sizes (1, 2, 4, 8 and 16
// bytes and the sizes between them), for both character widths: appended
// runs, the tail moved down over itself by a removal, and a part of the
// string's own text assigned down over its start.
template<typename T> void CheckCopiesOfEverySize()
{
    using String = std::basic_string<T>;
    String sAll;
    // Each round of 26 starts six characters further on, at A, G and M, so a copy taken from 26
    // places off would not compare equal.
    for (int i = 0; i < 64; ++i) // longer than every range taken below
        sAll.push_back(T('A' + i % 26 + (i / 26) * 6));
    for (std::uint32_t uSize = 0; uSize <= 40; ++uSize)
    {
        SCOPED_TRACE(testing::Message() << "size " << uSize << ", width " << sizeof(T));
        oCTString<T> oBuilt;
        // Three characters go in first so that the tested copy lands at offset 3, not at the start
        // of the buffer. It reads from offset 5, and 5 + 40 stays below the 64 available.
        oBuilt.AppendRange(oSTStringRef<T>(sAll.data(), 3, false, true), 0, 3);
        oBuilt.AppendRange(oSTStringRef<T>(sAll.data(), std::uint32_t(sAll.size()), false, true), 5, uSize);
        EXPECT_EQ(oBuilt.AsStdView(), String(sAll, 0, 3) + String(sAll, 5, uSize));
        // The view compares the counted characters alone, so the terminator needs a check of its
        // own.
        EXPECT_EQ(oBuilt.GetText()[3 + uSize], T(0));

        // The tail of uSize characters moves down by 1, 3 and 9: overlapping
        // ranges for every size above the shift.
        for (std::uint32_t uShift : {1u, 3u, 9u})
        {
            SCOPED_TRACE(testing::Message() << "shift " << uShift);
            oCTString<T> oText;
            // Two characters to keep, uShift to remove and uSize to move down: at most 2 + 9 + 40
            // = 51.
            oText.AppendRange(oSTStringRef<T>(sAll.data(), std::uint32_t(sAll.size()), false, true), 0, 2 + uShift + uSize);
            oText.RemoveRange(2, uShift);
            String sExpected(sAll, 0, 2 + uShift + uSize);
            sExpected.erase(2, uShift);
            EXPECT_EQ(oText.AsStdView(), sExpected);
            EXPECT_EQ(oText.GetText()[oText.Length()], T(0));

            oCTString<T> oOwnPart;
            oOwnPart.AppendRange(oSTStringRef<T>(sAll.data(), std::uint32_t(sAll.size()), false, true), 0, uShift + uSize);
            // The string is given its own tail as source. When uSize exceeds uShift the ranges
            // overlap, and a copy in the wrong order would overwrite characters not yet read.
            oOwnPart.Assign(oSTStringRef<T>(oOwnPart.GetText() + uShift, uSize, false, true));
            EXPECT_EQ(oOwnPart.AsStdView(), String(sAll, uShift, uSize));
        }
    }
}
} // namespace

TEST(oCTStringTest, CopiesOfEverySizeKeepTheTextWhereTheRangesOverlap)
{
    CheckCopiesOfEverySize<char>();
    CheckCopiesOfEverySize<char16_t>();
}

// A format argument pointing into the string's own buffer stays readable
// while the string grows for the formatted text (the old block is released
// only afterwards), and is never overwritten while it is read.
TEST(oCTStringTest, FormatArgumentsMayPointIntoTheOwnBuffer)
{
    oCString oString(static_cast<const char*>("0123456789abcdef0123456789abcdef"));
    const std::string sStart = oString.GetText();
    // The string's 32 characters are read twice while 65 are being added to it, which makes 97 in
    // all and takes more room than it has.
    oString.AppendFormat("%s|%s", oString.GetText(), oString.GetText());
    EXPECT_EQ(std::string(oString.GetText()), sStart + sStart + "|" + sStart);

    // Long enough to need the second formatting pass.
    oCString oLong(std::string(300, 'z').c_str());
    // The added text is 302 characters, the 300 of the string and two brackets, hence the final
    // length of 602.
    oLong.AppendFormat("<%s>", oLong.GetText());
    EXPECT_EQ(std::string(oLong.GetText()), std::string(300, 'z') + "<" + std::string(300, 'z') + ">");
    EXPECT_EQ(oLong.Length(), 602u);

    oCWString oWide(u"wide text");
    oWide.AppendFormat(u"%s", oWide.GetText());
    EXPECT_EQ(Wide(oWide), u"wide textwide text");
}

TEST(oCTStringDeathTest, TextsBeyondTheLargestLengthEndTheProcess)
{
    // The source is never read: the length is refused before any copy.
    static const char s_acSmall[] = "x";
    // Claims the largest length over an array of two bytes. Two characters already in the string
    // are then enough to pass the limit.
    const oSStringRef oHuge(s_acSmall, oCString::MaxCapacity, false, true);
    EXPECT_DEATH(
        {
            oCString oString(static_cast<const char*>("ab"));
            oString.Append(oHuge);
        },
        "exceed the largest length");
    // Five pieces whose lengths pass 32 bits when summed.
    const auto JoinFive = [&oHuge]
    {
        oCString oString;
        // A total kept in 32 bits could wrap round to a small number and slip under the limit. The
        // array sits in a lambda because commas inside braces would split the arguments of the
        // EXPECT_DEATH macro.
        const oSStringRef aPieces[5] = {oHuge, oHuge, oHuge, oHuge, oHuge};
        oString.AssignJoin(aPieces, 5);
    };
    EXPECT_DEATH(JoinFive(), "exceed the largest length");
}

TEST(oCTStringTest, ConcatenationAndJoins)
{
    oCString oConcat("ab", "cd");
    EXPECT_STREQ(oConcat.GetText(), "abcd");
    // With one side empty the result is just the other literal, so it is shared and no buffer is
    // made.
    oCString oConcatEmpty("", "shared");
    EXPECT_FALSE(oConcatEmpty.IsOwned());

    oCString oSix("a", "b", "c", "d", "e", "f");
    EXPECT_STREQ(oSix.GetText(), "abcdef");
    const oSStringRef aPieces[3] = {"one", "", "two"};
    oCString oJoin;
    oJoin.AssignJoin(aPieces, 3);
    EXPECT_STREQ(oJoin.GetText(), "onetwo");
    EXPECT_EQ(oJoin.GetCapacity(), 15u);
    const oSStringRef aEmpty[2] = {"", ""};
    // The string owned a buffer from the join before; a total length of zero releases it.
    oJoin.AssignJoin(aEmpty, 2);
    EXPECT_FALSE(oJoin.IsOwned());
    EXPECT_EQ(oJoin.Length(), 0u);
}

TEST(oCTStringTest, JoinSeparated)
{
    static const char s_szOnly[] = "only";
    oCString aOne[1] = {oCString(s_szOnly)};
    oCString oJoined(static_cast<const char*>("old"));
    // A single piece needs no separator, so the result takes over its shared text and the old
    // owned text is dropped.
    oJoined.AssignJoinSeparated(',', aOne, 1);
    EXPECT_EQ(oJoined.GetText(), s_szOnly);

    oCString aThree[3] = {oCString("a"), oCString(""), oCString("ccc")};
    // The empty piece keeps its place between two separators, so the pieces can still be told
    // apart by position.
    oJoined.AssignJoinSeparated(',', aThree, 3);
    EXPECT_STREQ(oJoined.GetText(), "a,,ccc");
    oJoined.AssignJoinSeparated(',', aThree, 0);
    EXPECT_EQ(oJoined.Length(), 0u);
    EXPECT_FALSE(oJoined.IsOwned());
}

TEST(oCTStringTest, CopyToReportsTruncation)
{
    char aBuffer[4];
    // The size counts the terminator: 4 leaves room for three characters, so "abcd" is cut and
    // reported as false while "abc" fits exactly.
    EXPECT_FALSE(oCString("abcd").CopyTo(aBuffer, 4));
    EXPECT_STREQ(aBuffer, "abc");
    // Fills the buffer so that the zero left by the first call cannot stand in for one the second
    // call must write.
    std::memset(aBuffer, 'x', sizeof(aBuffer));
    EXPECT_TRUE(oCString("abc").CopyTo(aBuffer, 4));
    EXPECT_STREQ(aBuffer, "abc");
}

TEST(oCTStringTest, ReplaceAllReplacesLeftToRightWithoutOverlap)
{
    struct SCase
    {
        const char* m_pText;
        const char* m_pPattern;
        const char* m_pReplacement;
        const char* m_pResult;
        std::uint32_t m_uCount;
    };
    // The scan goes on after a match, so "aaaa" holds "aa" twice, not three times, and in "aaa"
    // the last a is left over. An empty pattern, or one longer than the text, matches nowhere.
    const SCase aCases[] = {
        {"aabab", "ab", "x", "axx", 2},
        {"aaaa", "aa", "b", "bb", 2},
        {"aaa", "aa", "", "a", 1},
        {"hello", "zz", "y", "hello", 0},
        {"ab", "abc", "y", "ab", 0},
        {"a.b.c", ".", "::", "a::b::c", 2},
        {"abc", "", "y", "abc", 0},
    };
    for (const SCase& c : aCases)
    {
        oCString oString(c.m_pText);
        EXPECT_EQ(oString.ReplaceAll(oSStringRef(c.m_pPattern), oSStringRef(c.m_pReplacement)), c.m_uCount) << c.m_pText;
        EXPECT_STREQ(oString.GetText(), c.m_pResult) << c.m_pText;
    }
}

TEST(oCTStringTest, RemoveAllUsesTheGivenComparer)
{
    oCString oString("abxAb");
    // Both "ab" and "Ab" go because the comparer ignores case; the exact one below leaves "Ab" in
    // place.
    EXPECT_EQ(oString.RemoveAll("AB", &NoCaseCompare), 2u);
    EXPECT_STREQ(oString.GetText(), "x");
    EXPECT_EQ(oString.Length(), 1u);

    oCString oExact("abxAbab");
    EXPECT_EQ(oExact.RemoveAll("ab", &ExactCompare), 2u);
    EXPECT_STREQ(oExact.GetText(), "xAb");

    static const char s_szLiteral[] = "none here";
    oCString oUntouched(s_szLiteral);
    EXPECT_EQ(oUntouched.RemoveAll("zz", &ExactCompare), 0u);
    // Without a match the string still points at the literal: searching alone must not make a
    // copy.
    EXPECT_EQ(oUntouched.GetText(), s_szLiteral);

    oCString oAll("abab");
    EXPECT_EQ(oAll.RemoveAll("ab", &ExactCompare), 2u);
    EXPECT_EQ(oAll.Length(), 0u);
}

TEST(oCTStringTest, RemoveCharAndReplaceCharCountAndLeaveLiteralsAlone)
{
    static const char s_szLiteral[] = "a-b-c-";
    oCString oString(s_szLiteral);
    EXPECT_EQ(oString.RemoveChar('x'), 0u);
    // Nothing was removed, so the text is still shared. The next call finds three dashes and has
    // to make its own copy before writing.
    EXPECT_EQ(oString.GetText(), s_szLiteral);
    EXPECT_EQ(oString.RemoveChar('-'), 3u);
    EXPECT_STREQ(oString.GetText(), "abc");
    EXPECT_STREQ(s_szLiteral, "a-b-c-");

    oCString oReplace(s_szLiteral);
    EXPECT_EQ(oReplace.ReplaceChar('-', '+'), 3u);
    EXPECT_STREQ(oReplace.GetText(), "a+b+c+");
    EXPECT_STREQ(s_szLiteral, "a-b-c-");
}

TEST(oCTStringTest, RemoveRangeAndSingleCharacters)
{
    oCString oString("0123456789");
    // The arguments are a start and a count: characters 2, 3 and 4 go, and the rest moves down.
    oString.RemoveRange(2, 3);
    EXPECT_STREQ(oString.GetText(), "0156789");
    // This range ends exactly at the end of the text, 5 + 2 = 7, so nothing is left to move but
    // the terminator.
    oString.RemoveRange(5, 2);
    EXPECT_STREQ(oString.GetText(), "01567");
    oString.RemoveRange(1, 0);
    EXPECT_STREQ(oString.GetText(), "01567");
    oString.RemoveFirstChar();
    EXPECT_STREQ(oString.GetText(), "1567");
    oString.RemoveLastChar();
    EXPECT_STREQ(oString.GetText(), "156");
    // Removing the whole text also releases the buffer, and the single-character removals below
    // then do nothing.
    oString.RemoveRange(0, 3);
    EXPECT_EQ(oString.Length(), 0u);
    EXPECT_FALSE(oString.IsOwned());
    oString.RemoveLastChar();
    oString.RemoveFirstChar();
    EXPECT_EQ(oString.Length(), 0u);
}

TEST(oCTStringTest, TruncateKeepsTheTerminator)
{
    oCString oString("abcdef");
    // A length beyond the text changes nothing; Truncate can shorten but not extend.
    oString.Truncate(10);
    EXPECT_STREQ(oString.GetText(), "abcdef");
    oString.Truncate(3);
    EXPECT_STREQ(oString.GetText(), "abc");
    EXPECT_EQ(oString.Length(), 3u);
    oString.Truncate(0);
    EXPECT_FALSE(oString.IsOwned());
}

TEST(oCTStringTest, SuffixAndEndingEdits)
{
    oCString oString("file.txt");
    EXPECT_FALSE(oString.RemoveSuffix(".doc"));
    EXPECT_TRUE(oString.ReplaceSuffix(".txt", ".ini"));
    EXPECT_STREQ(oString.GetText(), "file.ini");
    EXPECT_FALSE(oString.ReplaceSuffix("too long a suffix", "x"));
    // The ending is not compared: "abc" merely tells how many characters to drop, here the three
    // of "ini". ReplaceSuffix, in contrast, changes the text only if the suffix is there.
    oString.ReplaceEnding("abc", "XYZW");
    EXPECT_STREQ(oString.GetText(), "file.XYZW");
    EXPECT_TRUE(oString.RemoveSuffix("XYZW"));
    EXPECT_STREQ(oString.GetText(), "file.");
}

TEST(oCTStringTest, CaseMappingCopiesSharedText)
{
    static const char s_szLiteral[] = "MiXed 123 \xC9";
    oCString oString(s_szLiteral);
    oString.ToLower();
    // Only the ASCII letters change; the byte 0xC9 passes through both mappings untouched.
    EXPECT_STREQ(oString.GetText(), "mixed 123 \xC9");
    oString.ToUpper();
    EXPECT_STREQ(oString.GetText(), "MIXED 123 \xC9");
    EXPECT_STREQ(s_szLiteral, "MiXed 123 \xC9");

    oCWString oWide(u"Wide Text");
    oWide.ToUpper();
    EXPECT_EQ(Wide(oWide), u"WIDE TEXT");
}

TEST(oCTStringTest, NumbersAndHexAppend)
{
    oCString oString;
    oString.AppendUInt(4294967295u);
    oString.AppendChar(' ');
    oString.AppendFloat(0.5f);
    oString.AppendChar(' ');
    // The hex appends write a fixed number of digits with leading zeros and keep just the low
    // bits: 0x12345 gives "2345" in 16 bits and 0x1FF gives "ff" in 8.
    oString.AppendHex32(0xABCDu);
    oString.AppendChar(' ');
    oString.AppendHex16(0x12345u);
    oString.AppendChar(' ');
    oString.AppendHex8(0x1FFu);
    oString.AppendChar(' ');
    oString.AppendHex64(0x0123456789ABCDEFull);
    EXPECT_STREQ(oString.GetText(), "4294967295 0.5 0000abcd 2345 ff 0123456789abcdef");
    EXPECT_STREQ(oCString(7u).GetText(), "7");

    oCWString oWide;
    oWide.AppendUInt(12);
    oWide.AppendHex8(0xA);
    EXPECT_EQ(Wide(oWide), u"120a");
}

TEST(oCTStringTest, WidthConversions)
{
    // Narrowing keeps the low byte of each character: U+0141 becomes 0x41, the letter A.
    oCString oNarrow(u"wide\u0141");
    EXPECT_STREQ(oNarrow.GetText(), "wideA");
    oNarrow.AppendNarrowed(oSWStringRef(u"+more"));
    EXPECT_STREQ(oNarrow.GetText(), "wideA+more");

    oCWString oWide;
    oWide.AppendWidened(oSStringRef("abc"));
    // Widening takes the byte as unsigned, giving U+00E9. A sign-extended char would give U+FFE9.
    oWide.AppendWidened(oSStringRef("\xE9"));
    EXPECT_EQ(Wide(oWide), u"abc\u00E9");
}

TEST(oCTStringTest, AppendRangeCopiesThePart)
{
    oCString oString("x");
    oString.AppendRange("0123456789", 3, 4);
    EXPECT_STREQ(oString.GetText(), "x3456");
    oString.AppendRange("abc", 1, 0);
    EXPECT_STREQ(oString.GetText(), "x3456");
}

TEST(oCTStringTest, LetterPairsRoundTrip)
{
    oCString oEncoded;
    // Each byte becomes two letters from a to p, low four bits first: 0xF2 gives c for 2 and p for
    // 15. The literal is split because A is a hex digit and would be read as part of the escape
    // before it.
    oEncoded.AppendLetterPairs("\x01\xF2" "Az");
    EXPECT_STREQ(oEncoded.GetText(), "bacpbekh");
    oCString oDecoded("=");
    // The decoded bytes go after the text already there, which is why the result starts with the
    // equals sign.
    oDecoded.AppendFromLetterPairs(oEncoded);
    EXPECT_STREQ(oDecoded.GetText(), "=\x01\xF2" "Az");
    oCString oNothing;
    oNothing.AppendLetterPairs("");
    EXPECT_EQ(oNothing.Length(), 0u);
}

TEST(oCTStringTest, MoveAndSwapExchangeBuffers)
{
    oCString oA(static_cast<const char*>("first"));
    oCString oB("second");
    oA.SetFlag(true);
    oA.Swap(oB);
    EXPECT_STREQ(oA.GetText(), "second");
    EXPECT_STREQ(oB.GetText(), "first");
    // The texts changed places but the flag did not: it stays with the object.
    EXPECT_TRUE(oA.GetFlag());
    oCString oC(std::move(oB));
    EXPECT_STREQ(oC.GetText(), "first");
    // A moved-from string is read here on purpose: it must be left empty and usable.
    EXPECT_EQ(oB.Length(), 0u);
    oA = std::move(oC);
    EXPECT_STREQ(oA.GetText(), "first");
}

TEST(oCTFixedStringTest, LongTextsAreCutToTheCapacity)
{
    // The size includes the terminator, so at most seven characters fit and "exactly8" loses its
    // last one.
    oCTFixedString<char, 8> oFixed;
    EXPECT_EQ(oFixed.Length(), 0u);
    oFixed.Assign("short");
    EXPECT_STREQ(oFixed.GetText(), "short");
    EXPECT_EQ(oFixed.Length(), 5u);
    oFixed.Assign("exactly8");
    EXPECT_STREQ(oFixed.GetText(), "exactly");
    EXPECT_EQ(oFixed.Length(), 7u);
    oFixed.Assign("far longer than eight");
    EXPECT_EQ(oFixed.Length(), 7u);
    EXPECT_EQ(std::strlen(oFixed.GetText()), 7u);
}

TEST(oCTStringTest, BoundedCopyAlwaysTerminates)
{
    char aBuffer[4];
    // Here the limit counts characters without the terminator, unlike CopyTo, so a limit of 3
    // needs a buffer of 4. The result is the number of characters copied.
    EXPECT_EQ(oCopyTextBounded(aBuffer, "abcdef", 3), 3u);
    EXPECT_STREQ(aBuffer, "abc");
    EXPECT_EQ(oCopyTextBounded(aBuffer, "a", 3), 1u);
    EXPECT_STREQ(aBuffer, "a");
}

TEST(oSStringRefTest, ConstArraysCountToTheirFirstZero)
{
    static const char s_aName[16] = "abc";
    const oSStringRef oName(s_aName);
    // The array has 16 elements but the text ends after three, and the rest of it must not count.
    // It is still a constant array, so the copy shares it.
    EXPECT_EQ(oName.Length(), 3u);
    EXPECT_TRUE(oName.IsShared());
    const oCString oCopy(s_aName);
    EXPECT_EQ(oCopy.Length(), 3u);
    EXPECT_EQ(oCopy.GetText(), s_aName);
}

TEST(oSStringRefTest, CountedTextMayBeginWithAZero)
{
    static const char s_aBytes[] = {'\0', 'x', 'y', '\0'};
    // With an explicit count the text is not scanned for its end, so a leading zero is an ordinary
    // character.
    const oSStringRef oBytes(s_aBytes, 3, false, true);
    EXPECT_EQ(oBytes.GetText(), s_aBytes);
    oCString oCopy(oBytes);
    EXPECT_EQ(oCopy.Length(), 3u);
    // Four bytes: the three counted ones and the terminator. A text comparison would stop at the
    // first byte.
    EXPECT_EQ(std::memcmp(oCopy.GetText(), s_aBytes, 4), 0);
    // A null pointer overrides the count: the length becomes 0 and the text is the common empty
    // one, so nothing is read through the null.
    const oSStringRef oNull(static_cast<const char*>(nullptr), 5, false, true);
    EXPECT_EQ(oNull.Length(), 0u);
    EXPECT_EQ(oNull.GetText(), oEmptyText<char>);
}
