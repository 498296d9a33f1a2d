/*
 * Tests the message box from its button layout up to the small wrappers that callers use. The
 * layout tests build a CXDialogTemplate directly; the others call XMessageBox or a wrapper, which
 * shows the box through the installed presenter. The scripted presenter plays a list of actions
 * against the box and keeps a snapshot of title, buttons and enabled states at opening and after
 * an action. The presenter, clipboard, registry path and the two switches are process-wide, so the
 * fixture sets them before a test and resets them afterwards. A result of -1 means that the script
 * ran out with the box still open.
 */
#include "Kernel/Diagnostics/oUserMessage.h"
#include "Kernel/Time/oCFakeClock.h"
#include "Engine/Application/CXDialogTemplate.h"
#include "Engine/Application/oClipboard.h"
#include "Engine/Application/oIMessageBoxPresenter.h"
#include "Engine/Application/oRegistry.h"
#include "Engine/Application/oSystemServices.h"
#include "Engine/Application/oXMessageBox.h"

#include "oApplicationTestFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using oEAction = oCScriptedMessageBoxPresenter::oEAction;

// Global because the backend below consists of plain function pointers, whose lambdas cannot
// capture anything.
std::string g_sXMessageBoxClipboard;
// In order: is there text, read it, write it. An empty string counts as no text.
const oSClipboardBackend g_oXMessageBoxClipboard = {
    [] { return !g_sXMessageBoxClipboard.empty(); },
    [](oCString& a_rsOut) {
        a_rsOut = g_sXMessageBoxClipboard.c_str();
        return true;
    },
    [](const char* a_pText) {
        g_sXMessageBoxClipboard = a_pText;
        return true;
    },
};

// A scripted presenter, a fake clock, a registry file of its own and a
// recording clipboard for every test.
class oXMessageBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oFolder = oMakeApplicationTestFolder("oXMessageBoxTest");
        oSetRegistryFilePath((m_oFolder / "Registry.txt").string().c_str());
        // The presenter found here is kept so that TearDown can put it back.
        m_pPrevious = oSetMessageBoxPresenter(&m_oPresenter);
        oSetClipboardBackend(&g_oXMessageBoxClipboard);
        g_sXMessageBoxClipboard.clear();
        // Either switch would keep boxes from reaching the presenter, so both start off whatever
        // ran before.
        oSetUnattended(false);
        oSetMessageBoxesDisabled(false);
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed, because the installed presenter is a member
        // of it.
        oSetMessageBoxPresenter(m_pPrevious);
        oSetClipboardBackend(nullptr);
        oSetRegistryFilePath("");
        oSetUnattended(false);
        oSetMessageBoxesDisabled(false);
        std::filesystem::remove_all(m_oFolder);
    }

    // Replaces the actions left from an earlier call. Playing does not use them up: the same list
    // serves every box shown until the next Script. The presenter's run count is not reset.
    void Script(std::vector<oCScriptedMessageBoxPresenter::oSAction> a_vActions)
    {
        m_oPresenter.m_vActions.Clear();
        for (const auto& rAction : a_vActions)
            m_oPresenter.m_vActions.Add(rAction);
    }
    // Snapshot 0 is the box as it opened and snapshot n the box after action n. They start over
    // with a new box, so this reads the latest one; the index must exist.
    std::vector<std::string> Buttons(uint32_t a_uSnapshot) const
    {
        std::vector<std::string> vOut;
        const auto& rSnapshot = m_oPresenter.m_vSnapshots[a_uSnapshot];
        for (uint32_t i = 0; i < rSnapshot.m_vButtons.Count(); ++i)
            vOut.emplace_back(rSnapshot.m_vButtons[i].GetText());
        return vOut;
    }

    // Waits and countdowns are measured on this clock, so a five second timeout costs the test no
    // real time.
    oCFakeClock m_oClock;
    oCScriptedMessageBoxPresenter m_oPresenter;
    oIMessageBoxPresenter* m_pPrevious = nullptr;
    std::filesystem::path m_oFolder;
};

// Joins identifier and caption, as in "6:&Yes", so that one comparison checks order, identifiers
// and captions together.
std::vector<std::string> XMessageBoxButtonTexts(const CXDialogTemplate& a_rDialog)
{
    std::vector<std::string> vOut;
    const oCTVector<const CXDialogItem*> vButtons = a_rDialog.GetButtons();
    for (uint32_t i = 0; i < vButtons.Count(); ++i)
        vOut.push_back(std::to_string(vButtons[i]->m_uId) + ":" + vButtons[i]->m_sText.GetText());
    return vOut;
}
} // namespace

TEST(oXMessageBoxLayout, ButtonSetsWithTheirIdentifiersAndEscapeAnswers)
{
    struct oSCase
    {
        uint32_t m_uStyle;
        std::vector<std::string> m_vButtons;
        int32_t m_iEscape; // -1: Escape does nothing
    };
    // Escape gives 2 where the set has a Cancel button and 1 where OK is the set's only answer.
    // Sets with neither ignore it, such as Yes/No. Style 12 names no known set: it falls back to
    // an OK button, but Escape does nothing there.
    const oSCase aCases[] = {
        {oXMB_Ok, {"1:OK"}, 1},
        {oXMB_OkCancel, {"1:OK", "2:Cancel"}, 2},
        {oXMB_AbortRetryIgnore, {"3:&Abort", "4:&Retry", "5:&Ignore"}, -1},
        {oXMB_YesNoCancel, {"6:&Yes", "7:&No", "2:Cancel"}, 2},
        {oXMB_YesNoCancel | oXMB_YesToAll | oXMB_NoToAll, {"6:&Yes", "19:Y&es to All", "7:&No", "20:N&o to All", "2:Cancel"}, 2},
        {oXMB_YesNo, {"6:&Yes", "7:&No"}, -1},
        {oXMB_YesNo | oXMB_NoToAll, {"6:&Yes", "7:&No", "20:N&o to All"}, -1},
        {oXMB_RetryCancel, {"4:&Retry", "2:Cancel"}, 2},
        {oXMB_CancelTryContinue, {"2:Cancel", "10:&Try Again", "11:&Continue"}, 2},
        {oXMB_ContinueAbort, {"11:&Continue", "3:&Abort"}, -1},
        {oXMB_SkipSkipAllCancel, {"14:&Skip", "15:S&kip All", "2:Cancel"}, 2},
        {oXMB_IgnoreIgnoreAllCancel, {"5:&Ignore", "16:I&gnore All", "2:Cancel"}, 2},
        {12, {"1:OK"}, -1},
        {oXMB_Ok | oXMB_Help, {"1:OK", "300:&Help"}, 1},
    };
    const CXMessageBoxParams oParams;
    for (const oSCase& rCase : aCases)
    {
        CXDialogTemplate oDialog("m", "c", rCase.m_uStyle, oParams, false);
        EXPECT_EQ(XMessageBoxButtonTexts(oDialog), rCase.m_vButtons) << rCase.m_uStyle;
        oDialog.Start(0);
        oDialog.Escape();
        // The result is read only from a box that has ended; -1 stands for one that is still open.
        EXPECT_EQ(oDialog.IsEnded() ? oDialog.GetResult() : -1, rCase.m_iEscape) << rCase.m_uStyle;
    }
}

TEST(oXMessageBoxLayout, DefaultButtonIconCheckBoxAndOwnCaptions)
{
    CXMessageBoxParams oParams;
    // Switches the captions on, but only entries with text count: "Yes" is left empty below and
    // keeps "&Yes".
    oParams.m_bUseOwnCaptions = 1;
    CXMessageBoxParams::SetText(oParams.m_aacOwnCaptions[oXCaption_No], "Nope");
    CXMessageBoxParams::SetText(oParams.m_aacOwnCaptions[oXCaption_DontTellAgain], "Quiet");
    CXMessageBoxParams::SetText(oParams.m_acReportCaption, "Send");
    // A report function, even one that does nothing, is what adds the Report button with
    // identifier 301.
    oParams.m_pfnReport = [](const char*, uint32_t) {};
    {
        CXDialogTemplate oDialog("m", nullptr, oXMB_YesNo | oXMB_DefaultButton3 | 0xA0 | oXMB_DontTellAgain |
                                                   oXMB_DontShowAgain, oParams, false);
        EXPECT_EQ(XMessageBoxButtonTexts(oDialog), (std::vector<std::string>{"6:&Yes", "7:Nope", "301:Send"}));
        // The default number counts the added button as well: Yes, No, Report, so number 3 is 301.
        EXPECT_EQ(oDialog.GetDefaultButtonId(), 301u);
        // The icon bits 0xA0 are not a plain icon value and come out as the warning icon.
        EXPECT_EQ(oDialog.GetIcon(), uint32_t(oXMB_IconWarning));
        // A null caption becomes "Error".
        EXPECT_STREQ(oDialog.GetCaption().GetText(), "Error");
        ASSERT_NE(oDialog.FindControl(oXID_CheckBox), nullptr);
        // With both "don't" bits set, the caption for "tell again" is the one used.
        EXPECT_STREQ(oDialog.FindControl(oXID_CheckBox)->m_sText.GetText(), "Quiet");
    }
    {
        // A default number past the buttons takes the first; no icon, no box.
        CXDialogTemplate oDialog("m", "c", oXMB_OkCancel | oXMB_DefaultButton6, CXMessageBoxParams(), false);
        EXPECT_EQ(oDialog.GetDefaultButtonId(), uint32_t(oXID_Ok));
        EXPECT_EQ(oDialog.GetIcon(), 0u);
        EXPECT_EQ(oDialog.FindControl(1000), nullptr);
        EXPECT_FALSE(oDialog.HasCheckBox());
    }
    {
        // Text ids name string resources, of which there are none here.
        CXDialogTemplate oDialog(reinterpret_cast<const char*>(uintptr_t(1234)), reinterpret_cast<const char*>(uintptr_t(7)),
                                 oXMB_Ok, CXMessageBoxParams(), false);
        // The small numbers passed as pointers must never be read as text. They give empty
        // strings, unlike a null caption, which gives "Error".
        EXPECT_STREQ(oDialog.GetMessage().GetText(), "");
        EXPECT_STREQ(oDialog.GetCaption().GetText(), "");
    }
}

TEST_F(oXMessageBoxTest, ResultsWithAndWithoutTheCheckBox)
{
    struct oSCase
    {
        uint32_t m_uStyle;
        std::vector<oCScriptedMessageBoxPresenter::oSAction> m_vActions;
        int32_t m_iResult;
    };
    // A ticked box adds its style bit to the answer, Escape included, and unticking takes it away.
    // With two "don't" bits only oXMB_DontTellAgain is returned. Ticking does nothing when the
    // style has no check box. In the last case OK is not among the buttons and Escape is ignored,
    // so the script runs out and gives -1.
    const oSCase aCases[] = {
        {oXMB_YesNo, {{oEAction::Press, oXID_Yes}}, oXID_Yes},
        {oXMB_YesNo | oXMB_DontAskAgain, {{oEAction::Check, 1}, {oEAction::Press, oXID_No}}, int32_t(oXID_No | oXMB_DontAskAgain)},
        {oXMB_YesNo | oXMB_DontAskAgain, {{oEAction::Check, 1}, {oEAction::Check, 0}, {oEAction::Press, oXID_No}}, oXID_No},
        {oXMB_OkCancel | oXMB_DontShowAgain, {{oEAction::Check, 1}, {oEAction::Escape}}, int32_t(oXID_Cancel | oXMB_DontShowAgain)},
        {oXMB_Ok | oXMB_DontTellAgain | oXMB_DontShowAgain, {{oEAction::Check, 1}, {oEAction::Press, oXID_Ok}}, int32_t(oXID_Ok | oXMB_DontTellAgain)},
        {oXMB_YesNo, {{oEAction::Check, 1}, {oEAction::Press, oXID_Yes}}, oXID_Yes},
        {oXMB_YesNo, {{oEAction::Press, oXID_Ok}, {oEAction::Escape}}, -1},
    };
    for (const oSCase& rCase : aCases)
    {
        Script(rCase.m_vActions);
        // No parameters means no module key, so a ticked case cannot answer a later one.
        EXPECT_EQ(XMessageBox("Question?", "Title", rCase.m_uStyle), rCase.m_iResult) << rCase.m_uStyle;
    }
}

TEST_F(oXMessageBoxTest, RememberedAnswersAreKeptByModuleKeyAndLine)
{
    CXMessageBoxParams oParams;
    oParams.m_pModuleKey = "Module";
    oParams.m_iLine = 12;
    // The "don't" bit is needed both for storing an answer and for looking it up.
    const uint32_t uStyle = oXMB_YesNo | oXMB_DontAskAgain;

    Script({{oEAction::Check, 1}, {oEAction::Press, oXID_Yes}});
    EXPECT_EQ(XMessageBox("Save?", "Title", uStyle, &oParams), int32_t(oXID_Yes | oXMB_DontAskAgain));
    EXPECT_EQ(m_oPresenter.m_uRuns, 1u);

    // The same key and line answer at once, without showing anything.
    Script({{oEAction::Press, oXID_No}});
    // The script would press No; getting Yes with its bit back shows that the stored answer was
    // used and the script was not.
    EXPECT_EQ(XMessageBox("Save?", "Title", uStyle, &oParams), int32_t(oXID_Yes | oXMB_DontAskAgain));
    EXPECT_EQ(m_oPresenter.m_uRuns, 1u);

    // Another line, another module key, a company name, or no don't bit in
    // the style: asked again.
    CXMessageBoxParams oOtherLine = oParams;
    oOtherLine.m_iLine = 13;
    EXPECT_EQ(XMessageBox("Save?", "Title", uStyle, &oOtherLine), oXID_No);
    CXMessageBoxParams oOtherKey = oParams;
    // Differs from "Module" only in the last letter, so near keys must not share an answer.
    oOtherKey.m_pModuleKey = "Modulf";
    EXPECT_EQ(XMessageBox("Save?", "Title", uStyle, &oOtherKey), oXID_No);
    CXMessageBoxParams oCompany = oParams;
    CXMessageBoxParams::SetText(oCompany.m_acCompanyName, "Studio");
    EXPECT_EQ(XMessageBox("Save?", "Title", uStyle, &oCompany), oXID_No);
    EXPECT_EQ(XMessageBox("Save?", "Title", oXMB_YesNo, &oParams), oXID_No);
    // One run from the first call and four from the boxes above; the remembered call added none.
    EXPECT_EQ(m_oPresenter.m_uRuns, 5u);

    // An unticked answer is not remembered; a ticked one without a module
    // key is not either.
    EXPECT_EQ(oReadXMessageBoxAnswer("", "Modulf", 12), 0);
    CXMessageBoxParams oNoKey;
    Script({{oEAction::Check, 1}, {oEAction::Press, oXID_No}});
    EXPECT_EQ(XMessageBox("Save?", "Title", uStyle, &oNoKey), int32_t(oXID_No | oXMB_DontAskAgain));
    EXPECT_EQ(XMessageBox("Save?", "Title", uStyle, &oNoKey), int32_t(oXID_No | oXMB_DontAskAgain));
    // 5 + 2: both boxes without a key were shown, although the first was ticked.
    EXPECT_EQ(m_oPresenter.m_uRuns, 7u);
}

TEST_F(oXMessageBoxTest, RememberedAnswerStoreNamesAndValues)
{
    oCString sName;
    oGetXMessageBoxValueName("AB", 7, sName);
    // 'A' (65) at 0 -> 65 % 64 = 1 -> 'B'; 'B' (66) at 1 -> 71 % 64 = 7 -> 'H'.
    EXPECT_STREQ(sName.GetText(), "BH7");
    // An empty key leaves just the line number, with its sign.
    oGetXMessageBoxValueName("", -3, sName);
    EXPECT_STREQ(sName.GetText(), "-3");
    oGetXMessageBoxValueName(std::string(600, 'k').c_str(), 1, sName);
    // The 600 letters are cut to the maximum, and the one digit of the line number comes after the
    // cut. Long keys therefore keep their line numbers apart.
    EXPECT_EQ(sName.Length(), oXMessageBoxModuleKeyMax + 1);

    oCString sKey;
    oGetXMessageBoxRegistryKey("Studio", sKey);
    // rfind at position 0 tests for a prefix without searching the rest.
    EXPECT_EQ(std::string(sKey.GetText()).rfind("Software\\Studio\\", 0), 0u);
    EXPECT_NE(std::string(sKey.GetText()).find("ApplicationTests\\XMessageBox"), std::string::npos);

    struct oSCase
    {
        const char* m_pText;
        bool m_bReads;
        int32_t m_iValue;
    };
    // Answers are stored as unsigned decimal text: 2164260870 is 0x81000006, and 4294967295 is the
    // largest value and reads as -1. One more is refused, as are a sign, a space, a hex prefix and
    // empty text. The last case has the value 6 but eleven digits, one more than the largest value
    // needs.
    const oSCase aCases[] = {
        {"6", true, 6}, {"2164260870", true, int32_t(0x81000006u)}, {"4294967295", true, -1},
        {"4294967296", false, 0}, {"", false, 0}, {"-6", false, 0}, {"6 ", false, 0}, {"0x6", false, 0},
        {"00000000006", false, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        // Set anew for each case, so a value from the one before cannot pass for a result.
        int32_t iValue = 0;
        EXPECT_EQ(oParseXMessageBoxAnswer(rCase.m_pText, iValue), rCase.m_bReads) << rCase.m_pText;
        EXPECT_EQ(iValue, rCase.m_iValue) << rCase.m_pText;
    }

    // The value has its top bit set, so it is negative as an int32_t and must survive the way
    // through text and back.
    ASSERT_TRUE(oRememberXMessageBoxAnswer("", "K", 1, int32_t(0x81000006u)));
    EXPECT_EQ(oReadXMessageBoxAnswer("", "K", 1), int32_t(0x81000006u));
    oGetXMessageBoxRegistryKey("", sKey);
    oGetXMessageBoxValueName("K", 1, sName);
    // Overwrites the answer just stored under the same key and name. Text that does not parse then
    // reads as 0, the same as no answer.
    ASSERT_TRUE(oWriteRegistryString(oERegistryRoot_CurrentUser, sKey.GetText(), sName.GetText(), "not a number"));
    EXPECT_EQ(oReadXMessageBoxAnswer("", "K", 1), 0);
}

TEST_F(oXMessageBoxTest, ACountdownPressesTheDefaultButtonOnTheEngineClock)
{
    CXMessageBoxParams oParams;
    oParams.m_iTimeoutSeconds = 5;
    // The four second wait leaves one second on the countdown. With no action left, the rest runs
    // out and presses the default button.
    Script({{oEAction::Wait, 4}});
    const int64_t i64Start = m_oClock.NowMicroseconds();
    // Button 2 of Yes/No is No; the timed-out bit tells this apart from a real press.
    EXPECT_EQ(XMessageBox("m", "c", oXMB_YesNo | oXMB_DefaultButton2, &oParams), int32_t(oXID_No | oXID_TimedOut));
    // Five seconds in microseconds: the box ends exactly on its timeout.
    EXPECT_EQ(m_oClock.NowMicroseconds() - i64Start, 5000000);
    ASSERT_EQ(m_oPresenter.m_vSnapshots.Count(), 2u);
    // The remaining seconds are added to the default button only.
    EXPECT_EQ(Buttons(0), (std::vector<std::string>{"&Yes", "&No = 5"}));
    EXPECT_EQ(Buttons(1), (std::vector<std::string>{"&Yes", "&No = 1"}));

    // 5000 seconds count from 10.
    oParams.m_iTimeoutSeconds = 5000;
    Script({});
    EXPECT_EQ(XMessageBox("m", "c", oXMB_OkCancel, &oParams), int32_t(oXID_Ok | oXID_TimedOut));
    EXPECT_EQ(Buttons(0), (std::vector<std::string>{"OK = 10", "Cancel"}));

    // A click stops it and restores the caption; the box then waits.
    oParams.m_iTimeoutSeconds = 3;
    // The first wait brings the count from 3 to 2 and the click ends it. Ten more seconds would
    // have run it out, yet Yes is still there to be pressed, without the timed-out bit.
    Script({{oEAction::Wait, 1}, {oEAction::Click}, {oEAction::Wait, 10}, {oEAction::Press, oXID_Yes}});
    EXPECT_EQ(XMessageBox("m", "c", oXMB_YesNo, &oParams), oXID_Yes);
    EXPECT_EQ(Buttons(1), (std::vector<std::string>{"&Yes = 2", "&No"}));
    EXPECT_EQ(Buttons(2), (std::vector<std::string>{"&Yes", "&No"}));

    // Ticking the check box is a click in the box too.
    oParams.m_iTimeoutSeconds = 2;
    Script({{oEAction::Check, 1}, {oEAction::Wait, 5}});
    // Five seconds pass on a two second countdown, but the tick has stopped it, so the box is
    // still open when the script ends.
    EXPECT_EQ(XMessageBox("m", "c", oXMB_YesNo | oXMB_DontAskAgain, &oParams), -1);
}

TEST_F(oXMessageBoxTest, DisabledTimeKeepsTheButtonsAndEscapeOff)
{
    CXMessageBoxParams oParams;
    oParams.m_iDisabledSeconds = 2;
    // The first press and Escape fall into the disabled time and are ignored, otherwise the result
    // would be OK. The two waits use up the two seconds, and only then does Cancel work.
    Script({{oEAction::Press, oXID_Ok}, {oEAction::Escape}, {oEAction::Wait, 1}, {oEAction::Wait, 1},
            {oEAction::Press, oXID_Cancel}});
    EXPECT_EQ(XMessageBox("m", "Wait", oXMB_OkCancel, &oParams), oXID_Cancel);
    // The opening and five actions. Snapshot 3 follows the first wait, with one second left;
    // snapshot 4 follows the second, with the title plain and the buttons on.
    ASSERT_EQ(m_oPresenter.m_vSnapshots.Count(), 6u);
    EXPECT_STREQ(m_oPresenter.m_vSnapshots[0].m_sTitle.GetText(), "Wait 2");
    EXPECT_FALSE(m_oPresenter.m_vSnapshots[0].m_vEnabled[0]);
    EXPECT_STREQ(m_oPresenter.m_vSnapshots[3].m_sTitle.GetText(), "Wait 1");
    EXPECT_STREQ(m_oPresenter.m_vSnapshots[4].m_sTitle.GetText(), "Wait");
    EXPECT_TRUE(m_oPresenter.m_vSnapshots[4].m_vEnabled[0]);
}

TEST_F(oXMessageBoxTest, CustomButtonsReplaceTheSetAndEscapeDoesNothing)
{
    CXMessageBoxParams oParams;
    // One caption per line; only the first four become buttons and "Five" is dropped.
    CXMessageBoxParams::SetText(oParams.m_acCustomButtons, "One\nTwo\nThree\nFour\nFive");
    Script({{oEAction::Escape}, {oEAction::Press, oXID_Custom1}});
    // The style's own set has Cancel, which would have answered the Escape. With custom buttons it
    // is ignored and the press that follows decides.
    EXPECT_EQ(XMessageBox("m", "c", oXMB_YesNoCancel, &oParams), oXID_Custom1);
    EXPECT_EQ(Buttons(0), (std::vector<std::string>{"One", "Two", "Three", "Four"}));
    Script({{oEAction::Escape}});
    // Escape alone leaves the box open until the script ends.
    EXPECT_EQ(XMessageBox("m", "c", oXMB_YesNoCancel, &oParams), -1);
}

TEST_F(oXMessageBoxTest, HelpAndReportKeepTheBoxOpen)
{
    // Static so that the lambda below can write to them without capturing, which it must not do to
    // become a function pointer.
    static int s_iReports = 0;
    static uint32_t s_uUserData = 0;
    static std::string s_sReported;
    CXMessageBoxParams oParams;
    oParams.m_uReportUserData = 77;
    oParams.m_pfnReport = [](const char* a_pMessage, uint32_t a_uUserData) {
        ++s_iReports;
        s_uUserData = a_uUserData;
        s_sReported = a_pMessage;
    };
    // If Report or Help closed the box, its identifier would be the result instead of OK.
    Script({{oEAction::Press, oXID_Report}, {oEAction::Press, oXID_Help}, {oEAction::Press, oXID_Ok}});
    EXPECT_EQ(XMessageBox("The text", "c", oXMB_Ok | oXMB_Help, &oParams), oXID_Ok);
    EXPECT_EQ(s_iReports, 1);
    EXPECT_EQ(s_uUserData, 77u);
    // The report function gets the message text, not the caption.
    EXPECT_EQ(s_sReported, "The text");
}

TEST_F(oXMessageBoxTest, CtrlCCopiesTheBoxAsText)
{
    // Copying leaves the box open, so a press has to end it.
    Script({{oEAction::CopyText}, {oEAction::Press, oXID_Retry}});
    EXPECT_EQ(XMessageBox("Disk not ready", "Drive", oXMB_AbortRetryIgnore), oXID_Retry);
    // The copied captions lose their "&", and three spaces follow each button, the last one too.
    // Lines end in "\r\n".
    EXPECT_EQ(g_sXMessageBoxClipboard, "---------------------------\r\n"
                                       "Drive\r\n"
                                       "---------------------------\r\n"
                                       "Disk not ready\r\n"
                                       "---------------------------\r\n"
                                       "Abort   Retry   Ignore   \r\n"
                                       "---------------------------\r\n");
}

TEST_F(oXMessageBoxTest, SystemModalErrorBoxesGoToTheSystemBox)
{
    // The countdown and the custom buttons are set to show that the system box takes neither: its
    // buttons stay "OK" and "Cancel", with no " = 3".
    CXMessageBoxParams oParams;
    oParams.m_iTimeoutSeconds = 3;
    CXMessageBoxParams::SetText(oParams.m_acCustomButtons, "A\nB");
    Script({{oEAction::Press, oXID_Ok}});
    EXPECT_EQ(XMessageBox("m", "c", oXMB_OkCancel | oXMB_IconError | oXMB_SystemModal, &oParams), oXID_Ok);
    EXPECT_TRUE(m_oPresenter.m_bLastWasSystemBox);
    EXPECT_EQ(Buttons(0), (std::vector<std::string>{"OK", "Cancel"}));
    // System modal alone is not enough: with the information icon the box stays the engine's own.
    EXPECT_EQ(XMessageBox("m", "c", oXMB_OkCancel | oXMB_IconInformation | oXMB_SystemModal), oXID_Ok);
    EXPECT_FALSE(m_oPresenter.m_bLastWasSystemBox);
}

TEST_F(oXMessageBoxTest, UnattendedRunsAnswerAtOnceAndAQuestionAsYes)
{
    oSetUnattended(true);
    // A Yes/No question is answered Yes even though its default button is No. Other sets follow
    // their default, as the next line shows with button 2, Cancel.
    EXPECT_EQ(XMessageBox("m", "c", oXMB_YesNo | oXMB_DefaultButton2), oXID_Yes);
    EXPECT_EQ(XMessageBox("m", "c", oXMB_RetryCancel | oXMB_DefaultButton2), oXID_Cancel);
    EXPECT_EQ(oMessageBox("c", "m", 2), 0);
    EXPECT_TRUE(oAskYesNo("m", "c", "Go", "Stay", 3));
    // 2 is this wrapper's number for Yes.
    EXPECT_EQ(oAskYesNoCancel("m", "c", nullptr, nullptr, nullptr, 3), 2);
    // No script was given; a box that was shown after all would be counted here.
    EXPECT_EQ(m_oPresenter.m_uRuns, 0u);
}

TEST_F(oXMessageBoxTest, BoxesThatAreOffStillReachStandardError)
{
    oSetMessageBoxesDisabled(true);
    // The capture has to begin before the first box and is collected before the text is checked,
    // so the checks' own failure messages are not swallowed.
    testing::internal::CaptureStderr();
    // oMessageBox takes the caption first and the message second, the other way round from the two
    // ask functions. The expected lines, caption before message, depend on it.
    EXPECT_EQ(oMessageBox("Message", "'shaders' archive not found", 0), 0);
    EXPECT_TRUE(oAskYesNo("Keep going?", "Question", "Go", "Stay", 3));
    EXPECT_EQ(oAskYesNoCancel("Save first?", "Quit", nullptr, nullptr, nullptr, 3), 2);
    const std::string sError = testing::internal::GetCapturedStderr();
    EXPECT_NE(sError.find("Message: 'shaders' archive not found\n"), std::string::npos) << sError;
    EXPECT_NE(sError.find("Question: Keep going?\n"), std::string::npos) << sError;
    EXPECT_NE(sError.find("Quit: Save first?\n"), std::string::npos) << sError;
    EXPECT_EQ(m_oPresenter.m_uRuns, 0u);
}

TEST_F(oXMessageBoxTest, WrappersMapTheirAnswers)
{
    Script({{oEAction::Press, oXID_Yes}});
    EXPECT_TRUE(oAskYesNo("Dump?", "expr", "Generate dump", "Skip dump", 2));
    // The given captions replace Yes and No, while the identifiers pressed stay the same.
    EXPECT_EQ(Buttons(0), (std::vector<std::string>{"Generate dump", "Skip dump"}));
    Script({{oEAction::Press, oXID_No}});
    EXPECT_FALSE(oAskYesNo("Dump?", "expr", "Generate dump", "Skip dump", 2));

    // The wrapper's numbers follow neither the identifiers nor the button order: 1 is Cancel, 2 is
    // Yes and 3 is No.
    const std::pair<uint32_t, int32_t> aYesNoCancel[] = {{oXID_Yes, 2}, {oXID_Cancel, 1}, {oXID_No, 3}};
    for (const auto& [uButton, iAnswer] : aYesNoCancel)
    {
        Script({{oEAction::Press, uButton}});
        // A null caption keeps the button's usual text; only the second button is renamed.
        EXPECT_EQ(oAskYesNoCancel("m", "c", nullptr, "Later", nullptr, 0), iAnswer);
    }
    // Reads the box of the last round of the loop.
    EXPECT_EQ(Buttons(0), (std::vector<std::string>{"&Yes", "Later", "Cancel"}));

    Script({{oEAction::Press, oXID_Ok}});
    EXPECT_EQ(oMessageBox("c", "m", 1), oXID_Ok);
}

TEST_F(oXMessageBoxTest, TheHookMakesTheBoxTheKernelsUserMessage)
{
    // Whatever the process installed before, the standard-error default.
    const oFnUserMessage pfnSaved = oSetUserMessageFunction(nullptr);
    oMessageBoxHook(true);
    Script({{oEAction::Press, oXID_No}});
    // The kernel's call arrives in the scripted box, and the pressed button comes back as its
    // answer.
    EXPECT_EQ(oShowUserMessage("Continue?", "Question", oEUserMessage_Question), oXID_No);
    EXPECT_EQ(m_oPresenter.m_uRuns, 1u);
    oMessageBoxHook(false);
    // Unhooked, the message goes to the default function again, which answers 0 and shows no box.
    EXPECT_EQ(oShowUserMessage("Continue?", "Question", oEUserMessage_Question), 0);
    EXPECT_EQ(m_oPresenter.m_uRuns, 1u);
    // Puts back what the process had before, so other tests see no change.
    oSetUserMessageFunction(pfnSaved);
}

TEST_F(oXMessageBoxTest, TheDesktopsBoxFallsBackToTheDefaultAnswerWithoutADisplay)
{
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The real presenter in place of the scripted one, so nothing is pressed here.
    oCSystemMessageBoxPresenter oSystem;
    oSetMessageBoxPresenter(&oSystem);
    // Button 3 of Yes/No/Cancel is Cancel, the default that is returned when no box can be shown.
    EXPECT_EQ(XMessageBox("m", "c", oXMB_YesNoCancel | oXMB_DefaultButton3), oXID_Cancel);
    // oSystem is a local, so it has to be uninstalled before this scope ends.
    oSetMessageBoxPresenter(&m_oPresenter);
}
