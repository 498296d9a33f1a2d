/*
 * Checks the typography rules as a whole and then the single text passes they are built from.
 * Input travels as std::u16string, is converted with ToWide into the engine string, edited in
 * place and converted back with Wide for comparison. The per-language test fills the table behind
 * oGetTypographyRules, which outlives the test, so it resets the slots before and after use. The
 * other tests build their own rules or call the passes directly and do not depend on that table.
 */
#include "Kernel/Text/oSTypographyRules.h"

#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oLanguage.h"

#include "TestHelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Spacing values are UTF-16 code units: U+00A0 is the no-break space, U+202F the narrow no-break
// space and U+2026 the one-character ellipsis.
constexpr char16_t NBSP = 0x00A0;
constexpr char16_t NNBSP = 0x202F;
constexpr char16_t ELL = 0x2026;

// Works on a converted copy, so the caller's text stays unchanged while the rules edit s in place.
std::u16string Apply(const oSTypographyRules& a_rRules, const std::u16string& a_sText)
{
    oCTString<char16_t> s = ToWide(a_sText);
    a_rRules.Apply(s);
    return Wide(s);
}

// Builds text from numeric code units, so that spaces which look alike on screen can be told apart
// in the expected strings.
std::u16string S(std::initializer_list<char16_t> a_Units)
{
    return std::u16string(a_Units);
}

// The rules the game writes at set-up, per language slot.
void WriteGameRules()
{
    // Start from default rules in each slot. The setters below touch only some slots and fields,
    // and a field left at its default means that its pass does nothing.
    for (uint32_t u = 0; u < kLanguageCount; ++u)
        oGetTypographyRules(u) = oSTypographyRules();
    // Slots without a name here, such as 10 and 19, receive only the trimming and collapsing set
    // by the last loop.
    const uint32_t EN = 0, FR = 1, DE = 2, ES = 3, IT = 4, PT = 5, NL = 6, NO = 7, SV = 8, FI = 9, ZHS = 20, ZHT = 21,
                   PTBR = 23;
    for (uint32_t u : {EN, NL, PTBR})
        oGetTypographyRules(u).SetQuotes(0x201C, 0x201D);
    for (uint32_t u : {FR, ES, IT, PT})
        oGetTypographyRules(u).SetQuotes(0x00AB, 0x00BB);
    // German uses the same two marks as French but the other way round: the opening one is U+00BB.
    oGetTypographyRules(DE).SetQuotes(0x00BB, 0x00AB);
    // These slots open and close with the same mark, U+201D.
    for (uint32_t u : {NO, SV, FI})
        oGetTypographyRules(u).SetQuotes(0x201D, 0x201D);
    for (uint32_t u : {FR, ES, IT})
        oGetTypographyRules(u).SetFirstExtraSpacing(NNBSP);
    for (uint32_t u : {EN, DE, PT, NL, NO, SV, FI})
        oGetTypographyRules(u).SetFirstExtraSpacing(0);
    oGetTypographyRules(EN).SetSecondExtraSpacing(0);
    oGetTypographyRules(DE).SetSecondExtraSpacing(0);
    oGetTypographyRules(FR).SetSecondExtraSpacing(NNBSP);
    for (uint32_t u : {FR, ES})
    {
        oSTypographyRules& r = oGetTypographyRules(u);
        r.SetExclamationSpacing(NNBSP);
        r.SetQuestionSpacing(NNBSP);
        r.SetColonSpacing(NNBSP);
        r.SetSemicolonSpacing(NNBSP);
    }
    // Zero is a real setting: it removes spaces before the mark. That differs from leaving the
    // field unset, which is why the Dutch case keeps the space in "Hallo !" while the English one
    // loses it.
    for (uint32_t u : {EN, DE, IT, PT})
    {
        oSTypographyRules& r = oGetTypographyRules(u);
        r.SetExclamationSpacing(0);
        r.SetQuestionSpacing(0);
        r.SetColonSpacing(0);
        r.SetSemicolonSpacing(0);
    }
    // The spacing applies to the ellipsis that the dot passes produce: "Warte..." has no space and
    // still becomes "Warte", U+00A0, U+2026.
    oGetTypographyRules(DE).SetEllipsisSpacing(NBSP);
    for (uint32_t u : {EN, FR, ES, IT, PT})
        oGetTypographyRules(u).SetEllipsisSpacing(0);
    // Slots outside this list keep their dots, so "Tak.." in slot 10 stays as typed.
    for (uint32_t u : {EN, FR, DE, ES, IT, PT, NL, NO, SV, FI, ZHS, ZHT, PTBR})
    {
        oGetTypographyRules(u).EnableTwoDotEllipsis();
        oGetTypographyRules(u).EnableThreeDotEllipsis();
    }
    for (uint32_t u = 0; u < kLanguageCount; ++u)
    {
        oGetTypographyRules(u).EnableTrimTrailingSpaces();
        oGetTypographyRules(u).SetRemoveDuplicateSpaces(true);
    }
}

struct oSLanguageCase
{
    uint32_t m_uLanguage;
    std::u16string m_sInput;
    std::u16string m_sExpected;
};

TEST(oSTypographyRules, GameRulesPerLanguage)
{
    WriteGameRules();
    // Passes combine here. "Key :  value" loses the space before the colon and then has its two
    // following spaces collapsed, giving "Key: value". In "Quoi?!" only the question mark gets a
    // space, because no space is put between two adjacent marks. "Wait...." keeps four dots, since
    // only runs of exactly two or three are converted.
    const oSLanguageCase aCases[] = {
        // French: narrow no-break space before ! ? : ;, ellipsis glued.
        {1, u"Bonjour!", u"Bonjour" + S({NNBSP}) + u"!"},
        {1, u"Quoi ?", u"Quoi" + S({NNBSP}) + u"?"},
        {1, u"Quoi?!", u"Quoi" + S({NNBSP}) + u"?!"},
        {1, u"Note : voir; fin", u"Note" + S({NNBSP}) + u": voir" + S({NNBSP}) + u"; fin"},
        {1, u"Attends ...", u"Attends" + S({ELL})},
        {1, u"Fin.  ", u"Fin."},
        // English: spaces before the marks removed.
        {0, u"Hello  !", u"Hello!"},
        {0, u"Wait..", u"Wait" + S({ELL})},
        {0, u"Wait...", u"Wait" + S({ELL})},
        {0, u"Wait....", u"Wait...."},
        {0, u"Key :  value", u"Key: value"},
        // German: no-break space before the ellipsis.
        {2, u"Warte...", u"Warte" + S({NBSP, ELL})},
        {2, u"Warte ...", u"Warte" + S({NBSP, ELL})},
        {2, u"Achtung !", u"Achtung!"},
        // Spanish: like French before the marks, ellipsis glued.
        {3, u"Hola!", u"Hola" + S({NNBSP}) + u"!"},
        {3, u"Bueno ...", u"Bueno" + S({ELL})},
        // Dutch: dots and spaces only; the marks keep their spacing.
        {6, u"Hallo !", u"Hallo !"},
        {6, u"Nou..", u"Nou" + S({ELL})},
        // Polish: trimming and collapsing only; dots stay.
        {10, u"Tak..  nie !  ", u"Tak.. nie !"},
        // Japanese slot: the same.
        {19, u"a" + S({0x3000}) + u"b...", u"a" + S({0x3000}) + u"b..."},
    };
    for (const oSLanguageCase& rCase : aCases)
    {
        EXPECT_EQ(Apply(oGetTypographyRules(rCase.m_uLanguage), rCase.m_sInput), rCase.m_sExpected)
            << "language " << rCase.m_uLanguage;
    }
    // The table is shared by the whole process, so put the defaults back; otherwise later tests
    // would see the game rules.
    for (uint32_t u = 0; u < kLanguageCount; ++u)
        oGetTypographyRules(u) = oSTypographyRules();
}

TEST(oSTypographyRules, DefaultRulesChangeNothing)
{
    const oSTypographyRules oRules;
    // -1 stands for "not set", which keeps it apart from 0, "remove the spaces".
    EXPECT_EQ(oRules.m_iOpeningQuote, -1);
    EXPECT_EQ(oRules.m_iEllipsisSpacing, -1);
    EXPECT_FALSE(oRules.m_bRemoveDuplicateSpaces);
    // The double space, the two dots and the trailing space would each be changed by some pass if
    // it were enabled.
    EXPECT_EQ(Apply(oRules, u"a  b .. ! "), u"a  b .. ! ");
    oSTypographyRules oAll;
    oAll.SetExclamationSpacing(NNBSP);
    oAll.EnableTrimTrailingSpaces();
    // Empty text must pass through the spacing and trimming steps although there is no character
    // before or at the end to look at.
    EXPECT_EQ(Apply(oAll, u""), u"");
}

// A nonzero spacing leaves exactly that one character before the mark, whether it has to be
// inserted or replaces a space already there; 0 removes the spaces.
TEST(oSTypographyRules, SpacingBeforeAMark)
{
    struct oSCase
    {
        std::u16string m_sInput;
        char16_t m_cMark;
        int32_t m_iSpacing;
        std::u16string m_sExpected;
    };
    // "a!b!" grows from 4 to 6 units, so the scan has to find the second mark after the first
    // insertion has shifted it. The last case shows that U+00A0 and U+2009 count as spaces to be
    // removed, just like the ordinary one.
    const oSCase aCases[] = {
        {u"Oui!", u'!', NNBSP, u"Oui" + S({NNBSP}) + u"!"},
        {u"Oui !", u'!', NNBSP, u"Oui" + S({NNBSP}) + u"!"},
        {u"Oui" + S({NNBSP}) + u"!", u'!', NNBSP, u"Oui" + S({NNBSP}) + u"!"},
        {u"?!", u'!', NNBSP, u"?!"},
        {u"!", u'!', NNBSP, u"!"}, // a mark at index 0 is left alone
        {u"a!b!", u'!', NNBSP, u"a" + S({NNBSP}) + u"!b" + S({NNBSP}) + u"!"},
        {u"word  :", u':', 0, u"word:"},
        {u"  :", u':', 0, u":"}, // the mark reaches index 1, then its last space goes
        {u"a : b :", u':', 0, u"a: b:"},
        {u"a" + S({NBSP, 0x2009}) + u";", u';', 0, u"a;"},
    };
    for (const oSCase& rCase : aCases)
    {
        oCTString<char16_t> s = ToWide(rCase.m_sInput);
        oApplySpacingBefore(s, rCase.m_cMark, rCase.m_iSpacing);
        EXPECT_EQ(Wide(s), rCase.m_sExpected);
    }
}

// Each pass converts only runs of its exact length. In "..x...y.." the two-dot pass changes both
// ends and leaves the middle, and the three-dot pass does the opposite.
TEST(oSTypographyRules, DotsToEllipsis)
{
    const std::tuple<std::u16string, std::u16string, std::u16string> aCases[] = {
        // input, after two-dot pass, after three-dot pass
        {u"a..", u"a" + S({ELL}), u"a.."},
        {u"a...", u"a...", u"a" + S({ELL})},
        {u"a....", u"a....", u"a...."},
        {u"..x...y..", S({ELL}) + u"x...y" + S({ELL}), u"..x" + S({ELL}) + u"y.."},
        {u".", u".", u"."},
        {u"..", S({ELL}), u".."},
    };
    for (const auto& [sInput, sTwo, sThree] : aCases)
    {
        oCTString<char16_t> s2 = ToWide(sInput);
        oReplaceTwoDotsByEllipsis(s2);
        EXPECT_EQ(Wide(s2), sTwo);
        // Start again from the input, so that the result of the first pass cannot influence the
        // second.
        oCTString<char16_t> s3 = ToWide(sInput);
        oReplaceThreeDotsByEllipsis(s3);
        EXPECT_EQ(Wide(s3), sThree);
    }
}

TEST(oSTypographyRules, TrimAndCollapse)
{
    oCTString<char16_t> s = ToWide(u"end" + S({u' ', NBSP}));
    oTrimTrailingSpaces(s);
    EXPECT_EQ(Wide(s), u"end");
    // Text made up only of spaces is trimmed down to nothing, so the backward scan must stop at
    // the start.
    oCTString<char16_t> sBlank = ToWide(S({u' ', NNBSP, u' '}));
    oTrimTrailingSpaces(sBlank);
    EXPECT_EQ(Wide(sBlank), u"");
    // The first space of a run survives and keeps its kind: space plus U+00A0 becomes a plain
    // space, while U+00A0 plus two spaces becomes U+00A0.
    oCTString<char16_t> sRun = ToWide(u"a" + S({u' ', NBSP}) + u"b" + S({NBSP, u' ', u' '}) + u"c");
    oRemoveDuplicateSpaces(sRun);
    EXPECT_EQ(Wide(sRun), u"a b" + S({NBSP}) + u"c");
}

// The last argument sets the space on the inner side of each quote: a character is put there, 0
// strips what is there, and -1 leaves the spacing alone.
TEST(oSTypographyRules, PairQuotes)
{
    oCTString<char16_t> s = ToWide(u"x \"y\" z");
    oPairQuotes(s, 0x00AB, 0x00BB, NBSP);
    EXPECT_EQ(Wide(s), u"x " + S({0x00AB, NBSP}) + u"y" + S({NBSP, 0x00BB}) + u" z");

    // The apostrophe in "l'eau" must not count as a quote, or the closing mark would be paired
    // wrongly.
    oCTString<char16_t> sApostrophe = ToWide(u"\"l'eau\"");
    oPairQuotes(sApostrophe, 0x00AB, 0x00BB, NBSP);
    EXPECT_EQ(Wide(sApostrophe), S({0x00AB, NBSP}) + u"l'eau" + S({NBSP, 0x00BB}));

    // Straight and curly quotes may be mixed in one text; the spaces inside the first pair go,
    // those outside stay.
    oCTString<char16_t> sSpaced = ToWide(u"\" a \" and \u201Cb\u201D");
    oPairQuotes(sSpaced, 0x201C, 0x201D, 0);
    EXPECT_EQ(Wide(sSpaced), u"\u201Ca\u201D and \u201Cb\u201D");

    oCTString<char16_t> sReplaceOnly = ToWide(u"\u00ABx\u00BB");
    oPairQuotes(sReplaceOnly, 0x201E, 0x201C, -1);
    EXPECT_EQ(Wide(sReplaceOnly), u"\u201Ex\u201C");

    // The first quote found opens a pair even at the end of the text after a letter. With nothing
    // following it, no inner space is added.
    oCTString<char16_t> sTrailingOpen = ToWide(u"a\"");
    oPairQuotes(sTrailingOpen, 0x00AB, 0x00BB, NBSP);
    EXPECT_EQ(Wide(sTrailingOpen), u"a\u00AB");
}

TEST(oSTypographyRules, EditsCopySharedText)
{
    // Static array whose content is compared again after the edit. An in-place edit must first
    // move to a buffer of its own, or the inserted space would be written into the literal.
    static const char16_t s_acLiteral[] = u"Oui!";
    oCTString<char16_t> s(s_acLiteral);
    oApplySpacingBefore(s, u'!', NNBSP);
    EXPECT_EQ(Wide(s), u"Oui" + S({NNBSP}) + u"!");
    EXPECT_EQ(std::u16string(s_acLiteral), u"Oui!");
}
} // namespace
