/*
 * Exercises an object that looks up a switch on the process command line when the game starts.
 * oSCommandLineScope installs a command line, GameStart reads it, and the answers are then checked
 * through the reflected script methods or by direct calls. The case table fixes the matching rule:
 * an argument matches when it begins with the switch, case counts, the first match wins, and the
 * rest of that argument is the found value. Display names and a binary save and load of the two
 * settings are covered last.
 */
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Engine/World/GameObjects/Periphery/oCCommandLineArgGo.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Makes a_ppArgs the current command line for the test's duration.
struct oSCommandLineScope
{
    oSCommandLineScope(int a_iCount, const char* const* a_ppArgs)
    {
        m_oLine.Set(a_iCount, a_ppArgs);
        // Registers the address of a member, so the scope object must stay where it was built for
        // as long as the line is in use.
        oSetCommandLine(&m_oLine);
    }
    // Goes back to no command line, not to an earlier one, so these scopes must not be nested.
    ~oSCommandLineScope() { oSetCommandLine(nullptr); }
    oSCommandLine m_oLine;
};

// Calls the reflected script method, as scripts do, and checks its name.
bool CallScriptMethod(oCCommandLineArgGo& a_rObject, std::uint32_t a_uId, const char* a_pName)
{
    oIMetaMethod* pMethod = a_rObject.GetMetaClass()->FindMethodById(a_uId, true);
    EXPECT_NE(pMethod, nullptr) << a_pName;
    // The failed expectation above does not end the function, so this return keeps the null
    // pointer from being used.
    if (!pMethod)
        return false;
    EXPECT_EQ(std::string(pMethod->GetName().c_str()), a_pName);
    oCVariant oResult;
    pMethod->Invoke(&a_rObject, nullptr, &oResult);
    return oResult.As<bool>();
}
} // namespace

TEST(oCCommandLineArgGo, LooksTheSwitchUpAtStartAndAnswersTheFourMethods)
{
    // m_pFound is what follows the switch in the matching argument, m_bIn tells whether an
    // argument matched, and m_bHasExpected whether the found value equals m_pExpected.
    struct oSCase
    {
        const char* m_pSwitch;
        const char* m_pExpected;
        const char* m_pFound;
        bool m_bIn;
        bool m_bHasExpected;
    };
    // With "-tam=" the argument "-tam=6" leaves "6". With "-loc=" the search meets "-loc=FR"
    // before "-loc=DE" and leaves "FR". The program path at index 0 is searched too, as the case
    // with the empty switch shows.
    const char* const apArgs[] = {"/opt/game/Korvel", "-dev", "-tam=6", "-loc=FR", "-loc=DE"};
    const oSCase aCases[] = {
        {"-dev", "", "", true, true},            // the switch alone carries the empty value
        {"-tam=", "6", "6", true, true},
        {"-tam=", "7", "6", true, false},
        {"-loc=", "DE", "FR", true, false},      // the first argument that begins with it
        {"-lo", "c=FR", "c=FR", true, true},     // a prefix of an argument counts
        {"-DEV", "", "<not found>", false, false}, // case counts
        {"-demo", "", "<not found>", false, false},
        {"-tam=6x", "", "<not found>", false, false},
        {"", "", "/opt/game/Korvel", true, false}, // no switch: never the expected value
    };
    oSCommandLineScope oScope(5, apArgs);
    for (const oSCase& rCase : aCases)
    {
        oCCommandLineArgGo oObject;
        oObject.m_sArgName = oCString(rCase.m_pSwitch);
        oObject.m_sArgExpectedValue = oCString(rCase.m_pExpected);
        oObject.GameStart();
        // Stopping comes before the checks, so the result of the start has to survive the stop.
        oObject.GameStop();
        EXPECT_EQ(std::string(oObject.GetFoundValue().c_str()), rCase.m_pFound) << rCase.m_pSwitch;
        EXPECT_EQ(CallScriptMethod(oObject, 140872319, "Sc_IsInCommandLine"), rCase.m_bIn) << rCase.m_pSwitch;
        // The two negative methods must be exact opposites of the positive ones, also when the
        // switch is not found.
        EXPECT_EQ(CallScriptMethod(oObject, 140872322, "Sc_IsNotInCommandLine"), !rCase.m_bIn) << rCase.m_pSwitch;
        EXPECT_EQ(CallScriptMethod(oObject, 140872320, "Sc_HasExpectedValue"), rCase.m_bHasExpected) << rCase.m_pSwitch;
        EXPECT_EQ(CallScriptMethod(oObject, 140872321, "Sc_HasNotExpectedValue"), !rCase.m_bHasExpected) << rCase.m_pSwitch;
    }
}

TEST(oCCommandLineArgGo, EveryStartLooksAgain)
{
    oCCommandLineArgGo oObject;
    oObject.m_sArgName = oCString("-dev");
    {
        const char* const apArgs[] = {"game", "-dev"};
        oSCommandLineScope oScope(2, apArgs);
        oObject.GameStart();
        oObject.GameStop();
    }
    // The scope has already removed the command line here. The answer still comes from the last
    // start, not from a fresh look.
    EXPECT_TRUE(oObject.Sc_IsInCommandLine());
    oObject.GameStart(); // no command line at all now
    oObject.GameStop();
    // The second start must replace the earlier hit; an old result may not linger.
    EXPECT_TRUE(oObject.Sc_IsNotInCommandLine());
}

TEST(oCCommandLineArgGo, DisplayNameAndStoredSettings)
{
    struct oSCase
    {
        const char* m_pSwitch;
        const char* m_pExpected;
        const char* m_pName;
        const char* m_pDisplay;
    };
    // The display text is the switch, an equals sign and the expected value, so "-tam=" and "6"
    // give "-tam==6". Without a switch the object's name is used, and without a name the fixed
    // label.
    const oSCase aCases[] = {
        {"-tam=", "6", "Mask", "-tam==6"},
        {"-dev", "", "Dev", "-dev="},
        {"", "x", "Dev", "Dev"},
        {"", "", "", "Command line argument"},
    };
    for (const oSCase& rCase : aCases)
    {
        oCCommandLineArgGo oObject;
        oObject.m_sArgName = oCString(rCase.m_pSwitch);
        oObject.m_sArgExpectedValue = oCString(rCase.m_pExpected);
        oObject.SetName(oCString(rCase.m_pName));
        // The text already present shows that GetDisplayName appends to the string and does not
        // replace it.
        oCString sDisplay("> ");
        oObject.GetDisplayName(sDisplay);
        EXPECT_EQ(std::string(sDisplay.c_str()), std::string("> ") + rCase.m_pDisplay);

        oCTVector<uint8_t> vBytes;
        ASSERT_TRUE(SaveToBinaryBuffer(&oObject, vBytes));
        // Read into a new object, so the two settings can only have come from the saved bytes.
        oCCommandLineArgGo oRead;
        ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        EXPECT_EQ(std::string(oRead.m_sArgName.c_str()), rCase.m_pSwitch);
        EXPECT_EQ(std::string(oRead.m_sArgExpectedValue.c_str()), rCase.m_pExpected);
    }
}
