/*
 * Builds command lines from literal argument arrays and checks what the queries answer. Most tests
 * go through MakeCommandLine, which hands count and pointers to Set, and then read the line by
 * index, by switch or by value prefix. HasArg wants the switch to end the argument or be followed
 * by an equals sign, while GetValue takes a bare prefix, so the two can disagree on one argument.
 * The last test replaces the process-wide current line and puts the saved one back.
 */
#include "Kernel/Process/oSCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Callers may pass a braced list, whose vector dies at the end of the call, so the returned line
// outlives the pointer array. The texts themselves are literals or strings that live through the
// test.
oSCommandLine MakeCommandLine(const std::vector<const char*>& a_vArgs)
{
    oSCommandLine oLine;
    oLine.Set(static_cast<int>(a_vArgs.size()), a_vArgs.data());
    return oLine;
}
} // namespace

TEST(oSCommandLine, StartsEmptyWithEverySlotReadable)
{
    oSCommandLine oLine;
    EXPECT_EQ(oLine.GetArgCount(), 0u);
    // With a count of 0 every index tried here is past the end, and GetArg answers with an empty
    // string, not null.
    for (uint32_t i = 0; i < 20; ++i)
        EXPECT_STREQ(oLine.GetArg(i), "");
    EXPECT_FALSE(oLine.HasArg(""));
    EXPECT_EQ(oLine.GetValue("-dev"), nullptr);
}

// A switch placed late on a long line is read like an early one (the line
// once kept only its first twelve arguments).
TEST(oSCommandLine, KeepsEveryArgumentOfALongLine)
{
    std::vector<std::string> vTexts;
    for (int i = 0; i < 40; ++i)
        vTexts.push_back("-a" + std::to_string(i));
    vTexts.push_back("-saveframe=late.png");
    std::vector<const char*> vArgs;
    for (const std::string& rText : vTexts)
        vArgs.push_back(rText.c_str());
    // A closing null, as in argv, is counted here: 40 switches, the saveframe argument and the
    // null make 42. Slot 41 then reads as an empty text.
    vArgs.push_back(nullptr);
    const oSCommandLine oLine = MakeCommandLine(vArgs);
    EXPECT_EQ(oLine.GetArgCount(), 42u);
    EXPECT_TRUE(oLine.HasArg("-a12"));
    EXPECT_TRUE(oLine.HasArg("-a39"));
    EXPECT_STREQ(oLine.GetValue("-saveframe="), "late.png");
    EXPECT_STREQ(oLine.GetArg(41), "");
    EXPECT_STREQ(oLine.GetArg(42), "");

    // Setting a shorter line afterwards forgets the longer one.
    oSCommandLine oReused = oLine;
    const char* apShort[] = {"game", nullptr};
    oReused.Set(2, apShort);
    EXPECT_EQ(oReused.GetArgCount(), 2u);
    EXPECT_STREQ(oReused.GetArg(1), "");
    EXPECT_STREQ(oReused.GetArg(5), "");
    EXPECT_STREQ(oReused.GetArg(40), "");
    EXPECT_FALSE(oReused.HasArg("-a0"));
    // A negative count is taken as zero, and the array is given all the same.
    oReused.Set(-3, apShort);
    EXPECT_EQ(oReused.GetArgCount(), 0u);
    // The reused line was a copy, so setting it twice leaves the source with its own 42 arguments.
    EXPECT_EQ(oLine.GetArgCount(), 42u);
}

TEST(oSCommandLine, HasArgMatchesTheSwitchAloneOrFollowedByEquals)
{
    struct oSCase
    {
        std::vector<const char*> m_vArgs;
        const char* m_pSwitch;
        bool m_bExpected;
    };
    // A switch that itself ends in an equals sign matches by prefix: "-tam=" accepts "-tam=6",
    // though the 6 is neither the end nor another equals sign.
    const oSCase aCases[] = {
        {{"game", "-dev"}, "-dev", true},
        {{"game", "-dev=x"}, "-dev", true},
        {{"game", "-dev="}, "-dev", true},
        {{"game", "-devx"}, "-dev", false},
        {{"game", "-devx", "-dev"}, "-dev", true},
        {{"game", "-Dev"}, "-dev", false},
        {{"game", "-de"}, "-dev", false},
        {{"game", "-tam=6"}, "-tam=", true},
        {{"game", "-tam="}, "-tam=", true},
        {{"game", "-tam"}, "-tam=", false},
        // The executable path is an argument like the others.
        {{"-dev"}, "-dev", true},
        {{"game"}, nullptr, false},
    };
    for (const oSCase& rCase : aCases)
    {
        const oSCommandLine oLine = MakeCommandLine(rCase.m_vArgs);
        EXPECT_EQ(oLine.HasArg(rCase.m_pSwitch), rCase.m_bExpected)
            << (rCase.m_pSwitch ? rCase.m_pSwitch : "(null)") << " in " << rCase.m_vArgs.back();
    }
}

TEST(oSCommandLine, GetValueGivesTheRestOfTheFirstArgumentThatBeginsWithTheSwitch)
{
    const oSCommandLine oLine = MakeCommandLine({"game", "-tam=6", "-tam=9", "-devx", "-ord=Data\\"});
    EXPECT_STREQ(oLine.GetValue("-tam="), "6");
    // HasArg would refuse "-devx" for "-dev"; GetValue accepts it and returns what is left, "x".
    EXPECT_STREQ(oLine.GetValue("-dev"), "x");
    EXPECT_STREQ(oLine.GetValue("-ord="), "Data\\");
    // A full match leaves an empty rest, which callers can tell from the null that means no match.
    EXPECT_STREQ(oLine.GetValue("game"), "");
    EXPECT_EQ(oLine.GetValue("-pt="), nullptr);
    EXPECT_EQ(oLine.GetValue(nullptr), nullptr);
}

TEST(oSCommandLine, GetBoolIsFalseOnlyForAValueBeginningWithN)
{
    struct oSCase
    {
        std::vector<const char*> m_vArgs;
        bool m_bExpected;
    };
    // The value's first letter decides, in either case, so "never" is false while "0" and an empty
    // value are true. A missing switch is false too.
    const oSCase aCases[] = {
        {{"game", "-sound"}, true},
        {{"game", "-sound=yes"}, true},
        {{"game", "-sound=1"}, true},
        {{"game", "-sound=0"}, true},
        {{"game", "-sound="}, true},
        {{"game", "-sound=no"}, false},
        {{"game", "-sound=N"}, false},
        {{"game", "-sound=never"}, false},
        {{"game"}, false},
        // Arguments that go on with another character are skipped; the first
        // one that decides ends the scan.
        {{"game", "-soundx", "-sound=n"}, false},
        {{"game", "-soundx"}, false},
        {{"game", "-sound=no", "-sound"}, false},
        {{"game", "-sound", "-sound=no"}, true},
    };
    for (const oSCase& rCase : aCases)
    {
        const oSCommandLine oLine = MakeCommandLine(rCase.m_vArgs);
        EXPECT_EQ(oLine.GetBool("-sound"), rCase.m_bExpected) << rCase.m_vArgs.back();
    }
}

TEST(oSCommandLine, GetValuesAppendsEveryMatchInOrder)
{
    const oSCommandLine oLine = MakeCommandLine({"game", "-override@A@B", "-dev", "-override@C@D", "-override@"});
    oCTVector<oCString> vValues;
    // An entry placed beforehand shows that GetValues adds to the vector and does not clear it.
    vValues.Add(oCString("kept"));
    oLine.GetValues("-override@", vValues);
    ASSERT_EQ(vValues.Count(), 4u);
    EXPECT_STREQ(vValues[0].GetText(), "kept");
    EXPECT_STREQ(vValues[1].GetText(), "A@B");
    EXPECT_STREQ(vValues[2].GetText(), "C@D");
    EXPECT_STREQ(vValues[3].GetText(), "");
}

TEST(oSCommandLine, CurrentCommandLineAnswersThroughTheFreeQueries)
{
    // The current line is held by pointer and oLine below is local, so leaving without the restore
    // would keep a pointer to a dead object.
    const oSCommandLine* pSaved = oGetCommandLine();
    oSetCommandLine(nullptr);
    EXPECT_FALSE(oHasCommandLineArg("-dev"));
    EXPECT_EQ(oGetCommandLineValue("-tam="), nullptr);

    const oSCommandLine oLine = MakeCommandLine({"game", "-dev", "-tam=3"});
    oSetCommandLine(&oLine);
    EXPECT_TRUE(oHasCommandLineArg("-dev"));
    EXPECT_STREQ(oGetCommandLineValue("-tam="), "3");
    oSetCommandLine(pSaved);
}
