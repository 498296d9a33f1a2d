#include "Game/FrontEnd/oCQ1RunDriver.h"

#include "Common/Reflection/oMetaRegistry.h"
#include "Platform/Input/oPlatformInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
std::string JoinSteps(const std::vector<oSQ1KeyStep>& a_rvSteps)
{
    std::string sText;
    for (const oSQ1KeyStep& rStep : a_rvSteps)
        sText += (sText.empty() ? "" : ",") + oFormatQ1KeyStep(rStep);
    return sText;
}

std::string ManySteps(std::uint32_t a_uCount)
{
    std::string sText = "oCGameMainMenuGs+1:A";
    for (std::uint32_t i = 1; i < a_uCount; ++i)
        sText += ",+1:A";
    return sText;
}

// The key events a driver pushed, "<frame><+ down|- up><virtual key>".
std::vector<std::string> s_vPushed;
std::uint32_t s_uPushFrame = 0;
bool RecordPush(std::uint32_t a_uVirtualKey, bool a_bDown)
{
    s_vPushed.push_back(std::to_string(s_uPushFrame) + (a_bDown ? "+" : "-") + std::to_string(a_uVirtualKey));
    return true;
}

// Frames of a script, one letter each: 'A' and 'B' the states of those
// classes, 'a' another state object of A's class, 'L' a frame drawn inside
// a blocking load (the top stays what it was), '-' no state.
struct oSScriptStates
{
    int m_iA = 0;
    int m_iA2 = 0;
    int m_iB = 0;
};

std::vector<std::string> RunScript(oCQ1RunDriver& a_rDriver, const char* a_pFrames, std::vector<std::uint32_t>* a_pvMarked)
{
    static oSScriptStates s_oStates;
    s_vPushed.clear();
    const void* pTop = nullptr;
    const char* pClass = nullptr;
    for (std::uint32_t i = 0; a_pFrames[i] != '\0'; ++i)
    {
        s_uPushFrame = i + 1;
        const char c = a_pFrames[i];
        if (c == 'A' || c == 'a')
        {
            pTop = c == 'A' ? &s_oStates.m_iA : &s_oStates.m_iA2;
            pClass = "oCGameMainMenuGs";
        }
        else if (c == 'B')
        {
            pTop = &s_oStates.m_iB;
            pClass = "oCGameOptionsMenuGs";
        }
        else if (c == '-')
        {
            pTop = nullptr;
            pClass = nullptr;
        }
        if (a_rDriver.OnFrameDrawn(pClass, pTop, pTop != nullptr ? 2 : 0, c == 'L') && a_pvMarked != nullptr)
            a_pvMarked->push_back(i + 1);
    }
    return s_vPushed;
}
} // namespace

// "-keys=" steps as they are read (shown in the form they are written back
// in), and the texts refused with their reason.
TEST(oCQ1RunDriver, KeyStepsAreReadOrRefusedWithTheirReason)
{
    struct oSCase
    {
        std::string m_sText;
        const char* m_pRead; // null: refused ("=": read as written)
        const char* m_pWhy;
    };
    const oSCase aCases[] = {
        {"oCGameMainMenuGs+10:Return", "oCGameMainMenuGs+10:Return", nullptr},
        {"oCEngagementGs#2+3:Escape*4,+5:Down,Loading+1:Space", "oCEngagementGs#2+3:Escape*4,+5:Down,Loading+1:Space",
         nullptr},
        // Names as the input module reads them: any case, with spaces; "#1"
        // and "*1" are the defaults.
        {"X#1+0001:return*1,+1:page UP", "X+1:Return,+1:Page up", nullptr},
        // The keys "*", "+" and "-": the hold is the last '*' before digits.
        {"X+1:**3,+2:+,+1:-,+1:*", "X+1:**3,+2:+,+1:-,+1:*", nullptr},
        {"_9+1000:F12*1000", "_9+1000:F12*1000", nullptr},
        {ManySteps(oQ1KeyStepMax), "=", nullptr},
        {"", nullptr, "a step is"},
        {"+5:Return", nullptr, "step 1: the first step names a state"},
        {"X+0:Return", nullptr, "step 1: a step is"},
        {"X+1001:Return", nullptr, "k and n from 1 to 1000"},
        {"X#0+1:Return", nullptr, "k and n from 1 to 1000"},
        {"X#+1:Return", nullptr, "k and n"},
        {"X+1:A,+0:B", nullptr,
         "step 2: a step is <state>[#k]+<n>:<key>[*<m>] or +<n>:<key>[*<m>] (or, as the last step, :@<k> for a loop), "
         "n from 1"},
        {"X+-1:A", nullptr, "step 1"},
        {"1X+1:Return", nullptr, "step 1"},
        {"X.Y+1:Return", nullptr, "step 1"},
        {"X+1Return", nullptr, "step 1: a step is"},
        {"X+1:", nullptr, "step 1: \"\" is not the name of a key of the keyboard"},
        {"X+1:Nope", nullptr, "\"Nope\" is not the name of a key of the keyboard"},
        {"X+1:None", nullptr, "\"None\" is not"},
        {"X+1:Mouse left button", nullptr, "\"Mouse left button\" is not the name of a key of the keyboard"},
        {"X+1:First pad button 0 QuadDown", nullptr, "is not the name of a key of the keyboard"},
        {"X+1:Return*0", nullptr, "a key is held m frames, m from 1 to 1000"},
        {"X+1:Return*1001", nullptr, "a key is held m frames"},
        {"X+1:Return,", nullptr, "step 2"},
        {",X+1:Return", nullptr, "step 1"},
        {"X+1:Return,,+1:A", nullptr, "step 2"},
        {ManySteps(oQ1KeyStepMax + 1), nullptr, "at most 64 steps"},
        {std::string(oFrameMarkNameMax, 'N') + "+1:A", "=", nullptr},
        {std::string(oFrameMarkNameMax + 1, 'N') + "+1:A", nullptr, "step 1"},
        // The loop: the last step, back to a step before it.
        {"X+1:A,+2:@1", "=", nullptr},
        {"X+1:A,+1:B,Y#2+3:@2", "=", nullptr},
        {"X+1:A,+1:@2", nullptr, "step 2: a loop goes back to a step before it"},
        {"X+1:@1", nullptr, "step 1: a loop goes back to a step before it"},
        {"X+1:A,+1:@1,+1:B", nullptr, "step 2: a loop is the last step"},
        {"X+1:A,+1:@0", nullptr, "a loop goes back to step k, k from 1 to 64"},
        {"X+1:A,+1:@65", nullptr, "a loop goes back to step k"},
        {"X+1:A,+1:@1x", nullptr, "is not the name of a key"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_sText);
        std::vector<oSQ1KeyStep> vSteps(1);
        std::string sWhy;
        const bool bRead = oParseQ1KeySteps(rCase.m_sText.data(), rCase.m_sText.size(), vSteps, sWhy);
        ASSERT_EQ(bRead, rCase.m_pRead != nullptr) << sWhy;
        if (bRead)
            EXPECT_EQ(JoinSteps(vSteps), std::string(rCase.m_pRead) == "=" ? rCase.m_sText : rCase.m_pRead);
        else
        {
            EXPECT_NE(sWhy.find(rCase.m_pWhy), std::string::npos) << sWhy;
            EXPECT_EQ(vSteps.size(), 1u);
        }
    }
}

// A state a step or the frame mark names is "Loading" or a registered
// game-state class, by its exact name; the number form of "-saveframeat="
// is the engine's and leaves the driver idle.
TEST(oCQ1RunDriver, StatesAreGameStateClassesOrLoading)
{
    ASSERT_NE(oFindMetaClassByName("oCGameMainMenuGs"), nullptr);
    ASSERT_NE(oFindMetaClassByName("oCQ1PlayerProfile"), nullptr);
    struct oSCase
    {
        const char* m_pKeys;
        const char* m_pSaveFrameAt;
        const char* m_pWhy; // null: taken
        bool m_bDriving;
    };
    const oSCase aCases[] = {
        {"oCGameMainMenuGs+1:A", nullptr, nullptr, true},
        {"Loading#3+2:A,+1:B", "oCQ1PlayGs+60", nullptr, true},
        {nullptr, "oCEngagementGs+10", nullptr, true},
        {nullptr, "60", nullptr, false},
        {nullptr, nullptr, nullptr, false},
        {"oCNoSuchGs+1:A", nullptr, "-keys= is refused: step 1: oCNoSuchGs is not a game state", false},
        {"oCGameMainMenuGs+1:A,oCQ1PlayerProfile+1:B", nullptr,
         "-keys= is refused: step 2: oCQ1PlayerProfile is not a game state", false},
        {"oCGameMainMenuGs+1:A", "ocgamemainmenugs+10", "-saveframeat= is refused: ocgamemainmenugs is not a game state",
         false},
        {"loading+1:A", nullptr, "-keys= is refused: step 1: loading is not a game state (a game-state class or Loading)",
         false},
        {"oCGameMainMenuGs+1:Nope", nullptr, "-keys= is refused: step 1: \"Nope\"", false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.m_pKeys ? rCase.m_pKeys : "-") + " " +
                     (rCase.m_pSaveFrameAt ? rCase.m_pSaveFrameAt : "-"));
        oCQ1RunDriver oDriver;
        std::string sWhy;
        EXPECT_EQ(oDriver.Configure(rCase.m_pKeys, rCase.m_pSaveFrameAt, sWhy), rCase.m_pWhy == nullptr) << sWhy;
        if (rCase.m_pWhy != nullptr)
            EXPECT_EQ(sWhy.rfind(rCase.m_pWhy, 0), 0u) << sWhy;
        EXPECT_EQ(oDriver.IsDriving(), rCase.m_bDriving);
    }
}

// The frames on which keys go down and come up (virtual keys: Return 13,
// Escape 27, Space 32, Up 38, Down 40), and the frame the mark names, for
// scripts of frames: a state's n-th frame of its k-th time on top, holds,
// steps after the previous one, and loads, whose frames count for Loading
// alone.
TEST(oCQ1RunDriver, KeysGoDownOnTheFramesTheirStepsName)
{
    struct oSCase
    {
        const char* m_pKeys;
        const char* m_pSaveFrameAt;
        const char* m_pFrames;
        std::vector<std::string> m_vPushed;
        std::vector<std::uint32_t> m_vMarked;
        std::int32_t m_iUnreached;
    };
    const oSCase aCases[] = {
        // The n-th frame on top, held one frame.
        {"oCGameMainMenuGs+3:Return", nullptr, "AAAAA", {"3+13", "4-13"}, {}, -1},
        // Frames before the state came on top do not count.
        {"oCGameMainMenuGs+2:Return", nullptr, "--BAAA", {"5+13", "6-13"}, {}, -1},
        // "#2": the second time on top, after another state was.
        {"oCGameMainMenuGs#2+2:Return", nullptr, "AAABAAA", {"6+13", "7-13"}, {}, -1},
        // Another object of the same class is a new time on top.
        {"oCGameMainMenuGs#2+1:Return", nullptr, "AAaa", {"3+13", "4-13"}, {}, -1},
        // Held three frames.
        {"oCGameMainMenuGs+1:Return*3", nullptr, "AAAAAA", {"1+13", "4-13"}, {}, -1},
        // After the previous step: counted from the frame after it.
        {"oCGameMainMenuGs+2:Up,+3:Down,+1:Return", nullptr, "AAAAAAAA", {"2+38", "3-38", "5+40", "6-40", "6+13", "7-13"},
         {}, -1},
        // A step waits for its own mark, not for the one before it in the list.
        {"oCGameOptionsMenuGs+1:Up,oCGameMainMenuGs+1:Down", nullptr, "AAB", {"1+40", "2-40", "3+38"}, {}, -1},
        // Two keys of one frame go down in the order of the list.
        {"oCGameMainMenuGs+2:Up,oCGameMainMenuGs+2:Down", nullptr, "AAA", {"2+38", "2+40", "3-38", "3-40"}, {}, -1},
        // Frames drawn inside a load are Loading's: the state on top keeps
        // its time and counts no load frame.
        {"Loading+2:Space,oCGameMainMenuGs+2:Return", nullptr, "ALLLAA", {"3+32", "4-32", "5+13", "6-13"}, {}, -1},
        {"oCGameMainMenuGs#2+1:Return", nullptr, "AALLAA", {}, {}, 0},
        // "Loading#2": the second load.
        {"Loading#2+1:Space", nullptr, "LLALLA", {"4+32", "5-32"}, {}, -1},
        // A step after a Loading step counts load frames only.
        {"Loading+1:Space,+2:Escape", nullptr, "LAALLL", {"1+32", "2-32", "5+27", "6-27"}, {}, -1},
        // A step after a state's step counts frames outside loads only.
        {"oCGameMainMenuGs+1:Space,+2:Escape", nullptr, "ALLLAA", {"1+32", "2-32", "6+27"}, {}, -1},
        // The frame mark names one frame, once.
        {nullptr, "oCGameMainMenuGs#2+2", "AABAAAA", {}, {5}, -1},
        {"oCGameMainMenuGs+1:Return", "Loading+1", "ALAL", {"1+13", "2-13"}, {2}, -1},
        // Steps never reached: the first is named.
        {"oCGameMainMenuGs+2:Up,+5:Down", nullptr, "AAAA", {"2+38", "3-38"}, {}, 1},
        {"oCGameOptionsMenuGs+1:Up", nullptr, "AAAA", {}, {}, 0},
        {"oCGameMainMenuGs+5:Up", nullptr, "AAAABA", {}, {}, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.m_pKeys ? rCase.m_pKeys : "-") + " " +
                     (rCase.m_pSaveFrameAt ? rCase.m_pSaveFrameAt : "-") + " " + rCase.m_pFrames);
        oCQ1RunDriver oDriver;
        oDriver.SetKeyPusher(&RecordPush);
        std::string sWhy;
        ASSERT_TRUE(oDriver.Configure(rCase.m_pKeys, rCase.m_pSaveFrameAt, sWhy)) << sWhy;
        std::vector<std::uint32_t> vMarked;
        EXPECT_EQ(RunScript(oDriver, rCase.m_pFrames, &vMarked), rCase.m_vPushed);
        EXPECT_EQ(vMarked, rCase.m_vMarked);
        EXPECT_EQ(oDriver.IsMarkReached(), !rCase.m_vMarked.empty());
        EXPECT_EQ(oDriver.GetFirstUnreachedStep(), rCase.m_iUnreached);
    }
}

// A frame mark whose state is not on top for 1000 frames drawn in a row is
// given up (the program's run then ends and says it was never reached); a
// frame of the state starts the count again, and a mark reached is never
// given up.
TEST(oCQ1RunDriver, AFrameMarkWhoseStateStaysAwayIsGivenUp)
{
    struct oSCase
    {
        const char* m_pName;
        std::string m_sFrames;
        bool m_bGivenUp;
        bool m_bReached;
    };
    const std::string sAway(oCQ1RunDriver::MarkAbsenceMax, 'A');
    const oSCase aCases[] = {
        {"away for the bound", sAway, false, false},
        {"away one frame more", sAway + "A", true, false},
        {"back in time", sAway + "B" + sAway, false, false},
        {"inside loads too", std::string(oCQ1RunDriver::MarkAbsenceMax + 1, 'L'), true, false},
        {"reached late", sAway + "BBB", false, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCQ1RunDriver oDriver;
        oDriver.SetKeyPusher(&RecordPush);
        std::string sWhy;
        ASSERT_TRUE(oDriver.Configure(nullptr, "oCGameOptionsMenuGs+3", sWhy)) << sWhy;
        RunScript(oDriver, rCase.m_sFrames.c_str(), nullptr);
        EXPECT_EQ(oDriver.IsMarkGivenUp(), rCase.m_bGivenUp);
        EXPECT_EQ(oDriver.IsMarkReached(), rCase.m_bReached);
    }
}

// Keys still held when the run ends come up.
TEST(oCQ1RunDriver, HeldKeysComeUpWhenReleased)
{
    oCQ1RunDriver oDriver;
    oDriver.SetKeyPusher(&RecordPush);
    std::string sWhy;
    ASSERT_TRUE(oDriver.Configure("oCGameMainMenuGs+1:Return*10,+1:Up", nullptr, sWhy)) << sWhy;
    EXPECT_EQ(RunScript(oDriver, "AA", nullptr), (std::vector<std::string>{"1+13", "2+38"}));
    s_vPushed.clear();
    oDriver.ReleaseKeys();
    EXPECT_EQ(s_vPushed, (std::vector<std::string>{"2-13", "2-38"}));
    s_vPushed.clear();
    oDriver.ReleaseKeys();
    EXPECT_TRUE(s_vPushed.empty());
}

// The driver's own pusher sends the key through the platform's key events:
// the platform sees it down from the frame it is pressed on and up again
// after its hold.
TEST(oCQ1RunDriver, TheKeyGoesDownThroughThePlatformsKeyEvents)
{
    const bool bStarted = oIsPlatformInputStarted();
    ASSERT_TRUE(oPlatformInputStart());
    oPlatformReleaseAllKeys();
    oCQ1RunDriver oDriver;
    std::string sWhy;
    ASSERT_TRUE(oDriver.Configure("oCGameMainMenuGs+2:Return*2", nullptr, sWhy)) << sWhy;
    const int iState = 0;
    std::vector<bool> vDown;
    for (int i = 0; i < 5; ++i)
    {
        oDriver.OnFrameDrawn("oCGameMainMenuGs", &iState, 1, false);
        vDown.push_back(oPlatformIsVirtualKeyDown(0x0D));
    }
    EXPECT_EQ(vDown, (std::vector<bool>{false, true, true, false, false}));
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    if (!bStarted)
        oPlatformInputStop();
}

// A loop makes the steps from the one it names wait again: a step after the
// previous one counts from the loop's frame, a state's step waits for the
// state's next time on top in the pass, and a run that ends inside a pass
// leaves no fault.
TEST(oCQ1RunDriver, ALoopPlaysItsStepsAgainUntilTheRunEnds)
{
    struct oSCase
    {
        const char* m_pKeys;
        const char* m_pFrames;
        std::vector<std::string> m_vPushed;
        std::uint32_t m_uPasses;
    };
    const oSCase aCases[] = {
        // Down two frames after Up, then after each loop (frames 4 and 7).
        {"oCGameMainMenuGs+1:Up,+2:Down,+1:@2", "AAAAAAAA", {"1+38", "2-38", "3+40", "4-40", "6+40", "7-40"}, 2},
        // The options' step waits for the options' second, then third time.
        {"oCGameMainMenuGs+1:Up,oCGameOptionsMenuGs+1:Down,+1:@2", "ABABAB",
         {"1+38", "2-38", "2+40", "3-40", "4+40", "5-40", "6+40"}, 2},
        // Back to the first step: its state's times count from the start.
        {"oCGameMainMenuGs+1:Up,+1:@1", "AAaaAA", {"1+38", "2-38", "3+38", "4-38", "5+38", "6-38"}, 3},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::string(rCase.m_pKeys) + " " + rCase.m_pFrames);
        oCQ1RunDriver oDriver;
        oDriver.SetKeyPusher(&RecordPush);
        std::string sWhy;
        ASSERT_TRUE(oDriver.Configure(rCase.m_pKeys, nullptr, sWhy)) << sWhy;
        EXPECT_EQ(RunScript(oDriver, rCase.m_pFrames, nullptr), rCase.m_vPushed);
        EXPECT_EQ(oDriver.GetLoopPasses(), rCase.m_uPasses);
    }
}
