/*
 * Runs two script text checks on tables of short inputs: the number of the first line that is not
 * UTF-8, and whether a text holds nothing but comments and white space.
 */
#include "Engine/Script/Objects/oScriptTextChecks.h"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(oScriptTextChecks, TheFirstLineThatIsNotUtf8IsNamed)
{
    struct oSCase
    {
        std::string m_sText;
        std::uint32_t m_uLine;
    };
    // Lines count from 1, and 0 means none was found. The s suffix keeps what follows the NUL, and
    // the split literal stops "c" from being read as part of the hex escape.
    const oSCase aCases[] = {
        {"", 0},
        {"print(\"h\xc3\xa9\");\n", 0},
        {"a\nb\n\xc3\x28\n", 3},              // a lead byte without its follower
        {"a\n\xe2\x82", 2},                    // a sequence cut by the end of the file
        {"\x9e\x8d\x9a\n", 1},                 // inverted ASCII
        {"a\nb\x00" "c\n"s, 2},                // a NUL byte ends the text for the compiler
        {"// \xff in a comment\nprint(1);\n", 1},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(rCase.m_uLine, oScriptFirstLineNotUtf8(rCase.m_sText)) << rCase.m_sText;
}

TEST(oScriptTextChecks, ATextOfWhiteSpaceAndCommentsHoldsOnlyComments)
{
    struct oSCase
    {
        const char* m_pText;
        bool m_bOnlyComments;
    };
    // An unclosed block comment still counts as one; a lone slash does not.
    const oSCase aCases[] = {
        {"", true},
        {" \t\r\n", true},
        {"// a note\n// another", true},
        {"/* a block */ // and a line\n", true},
        {"/* cut inside the opening comment", true},
        {"/* a block */ x", false},
        {"// a note\nprint(1);", false},
        {"/", false},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(rCase.m_bOnlyComments, oScriptHoldsOnlyComments(rCase.m_pText)) << rCase.m_pText;
}
