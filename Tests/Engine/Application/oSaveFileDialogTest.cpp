/*
 * Drives the toolkit's save-file dialog with scripted keys and text against a real temporary
 * folder. Ask calls oAskExportFileName, and while that call runs the installed frame function is
 * called back: it records what the dialog shows, then plays one step into the UI manager. The
 * script object is both the callback's user pointer and the fixture's record, so a test fills in
 * its steps before Ask and reads the rows and statuses afterwards. The manager, a desktop, the
 * dialog function and the frame function must all be in place before Ask is expected to give a
 * name. The filter test builds the dialog directly and needs no frames.
 */
#include "oApplicationTestFolder.h"

#include "Engine/Application/oDeveloperFileTools.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Application/oSaveFileDialog.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIDropDown.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oCUITreeView.h"
#include "Engine/UiToolkit/oUIShellCalls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// One step of a scripted user: a key pressed and released, or text typed.
struct oSDialogStep
{
    // Zero means no key, so a step with zero and no text is a frame that only looks.
    uint32_t m_uKey = 0;
    std::string m_sText;
};

oSDialogStep DialogKey(uint32_t a_uKey)
{
    return {a_uKey, {}};
}

oSDialogStep DialogType(const char* a_pText)
{
    return {0, a_pText};
}

// Plays one step per frame; no step left ends the frames (the dialog is
// then cancelled, so a script that misses never hangs a test).
struct oSDialogScript
{
    // Must not change while Ask runs: Frame holds a reference into it during a step.
    std::vector<oSDialogStep> m_vSteps;
    std::size_t m_uNext = 0;
    // Counts the calls of Frame, including the last one, which finds no step and returns false.
    uint32_t m_uFrames = 0;
    // Not owned. It is looked up again on entry to Frame, so use it only inside a frame: the
    // dialog is gone once Ask returns.
    oCUISaveFileDialog* m_pSeen = nullptr;
    // One entry per frame that found the dialog on top, taken before that frame's step is played.
    // Entry n therefore shows the effect of the first n steps.
    std::vector<std::vector<std::string>> m_vvRows;
    std::vector<std::string> m_vsStatus;

    // Static, so it fits a plain function pointer; the script comes in through the user pointer.
    static bool Frame(void* a_pUser)
    {
        oSDialogScript& rScript = *static_cast<oSDialogScript*>(a_pUser);
        ++rScript.m_uFrames;
        oSUIManager* pManager = oGetUIManager();
        // The cast gives null when nothing is modal or another window is on top. Such a frame
        // records nothing but still plays its step.
        rScript.m_pSeen = dynamic_cast<oCUISaveFileDialog*>(pManager->GetTopModal());
        if (rScript.m_pSeen)
        {
            std::vector<std::string> vsRows;
            for (const oCString& rsRow : rScript.m_pSeen->GetRows())
                vsRows.emplace_back(rsRow.GetText());
            rScript.m_vvRows.push_back(vsRows);
            rScript.m_vsStatus.emplace_back(rScript.m_pSeen->GetStatus().GetText());
        }
        // Tested after the recording, so the state left by the last step is still captured if the
        // dialog is open.
        if (rScript.m_uNext >= rScript.m_vSteps.size())
            return false;
        const oSDialogStep& rStep = rScript.m_vSteps[rScript.m_uNext++];
        if (rStep.m_uKey != 0)
        {
            // Press and release go out in the same frame, because the folder list acts on the
            // release.
            pManager->RouteKey(rStep.m_uKey, true);
            pManager->RouteKey(rStep.m_uKey, false);
        }
        // The cast keeps a byte above 127 from being sign-extended into a huge character code.
        for (char c : rStep.m_sText)
            pManager->RouteCharacter(static_cast<unsigned char>(c), 0);
        return true;
    }
};

class oSaveFileDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The names mix upper and lower case on purpose: plain byte order would put "B.txt" before
        // "a.csv", while the tests expect the reverse.
        m_oFolder = oMakeApplicationTestFolder("savedialog");
        std::filesystem::create_directories(m_oFolder / "sub");
        std::filesystem::create_directories(m_oFolder / "Other");
        std::ofstream(m_oFolder / "a.csv") << "a";
        std::ofstream(m_oFolder / "B.txt") << "b";
        std::ofstream(m_oFolder / ".hidden") << "h";
        m_pManager = new oSUIManager;
        m_pDesktop = new oCUIDesktop;
        m_pDesktop->m_iWidth = 800;
        m_pDesktop->m_iHeight = 600;
        // From here the desktop belongs to the manager's list; TearDown deletes only the manager.
        m_pManager->m_vpDesktops.Add(m_pDesktop);
        oSetSaveFileDialog(&oRunToolkitSaveFileDialog);
        oSetSaveFileDialogFrame(&oSDialogScript::Frame, &m_oScript);
    }
    void TearDown() override
    {
        // Both hooks are taken out first, so nothing keeps a pointer to m_oScript or runs against
        // a deleted manager.
        oSetSaveFileDialogFrame(nullptr, nullptr);
        oSetSaveFileDialog(nullptr);
        delete m_pManager;
        // With an error code remove_all reports failure instead of throwing out of TearDown.
        std::error_code oError;
        std::filesystem::remove_all(m_oFolder, oError);
    }
    // Returns when the dialog is answered or cancelled; a cancelled dialog gives the empty string.
    std::string Ask(const std::string& a_sInitial)
    {
        oCString sOut;
        oAskExportFileName(sOut, a_sInitial.c_str());
        return sOut.GetText();
    }
    // The name may hold folders of its own, as in "sub/out.anim.csv", but must be relative: an
    // absolute one would replace the folder.
    std::string In(const char* a_pName) const { return (m_oFolder / a_pName).string(); }

    std::filesystem::path m_oFolder;
    oSUIManager* m_pManager = nullptr;
    oCUIDesktop* m_pDesktop = nullptr;
    oSDialogScript m_oScript;
};
} // namespace

TEST_F(oSaveFileDialogTest, TypedNamesOpenFoldersAndTheLastOneIsChosen)
{
    // The edit starts with the initial name selected: typing replaces it.
    m_oScript.m_vSteps = {DialogType("sub"), DialogKey(oUIKey_Return), DialogType("out.anim.csv"),
                          DialogKey(oUIKey_Return)};
    const std::string sChosen = Ask(In("Anim.anim.csv"));
    EXPECT_EQ(sChosen, In("sub/out.anim.csv"));
    // Row set 0 is the opening view, 1 follows the typing of "sub", and 2 follows Return, when the
    // empty "sub" is listed. The assertion guards the indexing below.
    ASSERT_GE(m_oScript.m_vvRows.size(), 3u);
    // Folders first with their "/", hidden names left out, files after them.
    EXPECT_EQ(m_oScript.m_vvRows[0], (std::vector<std::string>{"../", "Other/", "sub/", "a.csv", "B.txt"}));
    EXPECT_EQ(m_oScript.m_vvRows[2], (std::vector<std::string>{"../"}));
    // The dialog is off the desktop and nothing is modal any more.
    EXPECT_EQ(m_pManager->GetTopModal(), nullptr);
    EXPECT_EQ(m_pDesktop->GetChildren().Count(), 0u);
}

TEST_F(oSaveFileDialogTest, KeyScriptsAndTheirAnswers)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<oSDialogStep> m_vSteps;
        std::string m_sAnswer; // relative to the folder; "" for none
    };
    // For a folder named F this is "../F/sub/../": up to the parent, back into F, into "sub" and
    // up again. The walk ends where it began, so "x.csv" is expected directly in F.
    const std::string sUpAndBack = "../" + m_oFolder.filename().string() + "/sub/../";
    // The last case has no Return or Escape: frame one types the name, frame two finds no step and
    // returns false, which cancels.
    const oSCase aCases[] = {
        {"return keeps the initial name", {DialogKey(oUIKey_Return)}, "Anim.anim.csv"},
        {"escape cancels", {DialogType("x.csv"), DialogKey(oUIKey_Escape)}, ""},
        {"dot-dot goes up, then down again", {DialogType(sUpAndBack.c_str()), DialogKey(oUIKey_Return),
                                              DialogType("x.csv"), DialogKey(oUIKey_Return)}, "x.csv"},
        {"a missing folder keeps the dialog open", {DialogType("nothere/x.csv"), DialogKey(oUIKey_Return),
                                                    DialogKey(oUIKey_Escape)}, ""},
        {"a refused character comes back empty", {DialogType("a|b.csv"), DialogKey(oUIKey_Return)}, ""},
        {"the frames ending cancels", {DialogType("x.csv")}, ""},
    };
    for (const oSCase& rCase : aCases)
    {
        // Resets m_uNext along with the records. Assigning keeps the object at its address, so the
        // pointer handed over in SetUp stays good.
        m_oScript = oSDialogScript();
        m_oScript.m_vSteps = rCase.m_vSteps;
        const std::string sChosen = Ask(In("Anim.anim.csv"));
        // No answer is compared with an empty string, since In("") would give the folder's own
        // path.
        EXPECT_EQ(sChosen, rCase.m_sAnswer.empty() ? std::string() : In(rCase.m_sAnswer.c_str())) << rCase.m_pName;
        EXPECT_EQ(m_pManager->GetTopModal(), nullptr) << rCase.m_pName;
    }
    // The missing folder was said while the dialog stayed open.
    m_oScript = oSDialogScript();
    m_oScript.m_vSteps = {DialogType("nothere/x.csv"), DialogKey(oUIKey_Return), DialogKey(oUIKey_Escape)};
    Ask(In("Anim.anim.csv"));
    // Three steps give three records. Record 2 is taken after Return was refused and before Escape
    // closes the dialog, so it holds the message.
    ASSERT_EQ(m_oScript.m_vsStatus.size(), 3u);
    EXPECT_EQ(m_oScript.m_vsStatus[2], "The folder does not exist.");
}

TEST_F(oSaveFileDialogTest, TheFolderListIsWalkedByKeys)
{
    // The list takes the focus from the edit; Down walks it (keys act when
    // they go up), Return on a folder row opens it, a file row gives its name.
    struct oSFocusList
    {
        static void Go(oSDialogScript& a_rScript) { oCUIWindow::SetFocus(a_rScript.m_pSeen->GetFolderList()); }
    };
    m_oScript.m_vSteps = {DialogKey(0), DialogKey(oUIKey_Down), DialogKey(oUIKey_Down),
                          DialogKey(oUIKey_Down), DialogKey(oUIKey_Return), DialogKey(oUIKey_Down),
                          DialogKey(oUIKey_Down), DialogKey(oUIKey_Return)};
    // The first frame only looks; the list is focused before the keys.
    struct oSFrame
    {
        // Wraps Frame instead of replacing it. The focus is moved after Frame has run because
        // Frame is what fills m_pSeen, and the idle first step leaves the dialog untouched until
        // then.
        static bool Run(void* a_pUser)
        {
            oSDialogScript& rScript = *static_cast<oSDialogScript*>(a_pUser);
            const bool bGoOn = oSDialogScript::Frame(a_pUser);
            if (rScript.m_uFrames == 1 && rScript.m_pSeen)
                oSFocusList::Go(rScript);
            return bGoOn;
        }
    };
    oSetSaveFileDialogFrame(&oSFrame::Run, &m_oScript);
    std::ofstream(m_oFolder / "sub" / "inner.csv") << "i";
    // Rows: "../", "Other/", "sub/", ...: three Downs reach "sub/" (the first
    // selects the top row), Return opens it; in "sub", two Downs reach
    // "inner.csv" and Return chooses it.
    const std::string sChosen = Ask(In("Anim.anim.csv"));
    EXPECT_EQ(sChosen, In("sub/inner.csv"));
}

TEST_F(oSaveFileDialogTest, FiltersChooseTheFilesShown)
{
    std::ofstream(m_oFolder / "noext") << "n";
    // Kept in a variable of its own because the request stores only the pointer from c_str.
    const std::string sInitial = In("x");
    // Names and patterns alternate between slashes and a semicolon joins patterns, which makes
    // three filters here. "*.CSV" must still find "a.csv", so case does not count.
    const oSSaveFileDialogRequest oOwned = {"Export to file", "Tables/*.CSV/Texts/*.log;*.txt/All Files/*.*",
                                            sInitial.c_str()};
    // The first filter is in force as soon as the dialog is built; no frame has to run.
    oCUISaveFileDialog oDialog(oOwned);
    auto Rows = [&oDialog]()
    {
        std::vector<std::string> vs;
        for (const oCString& rs : oDialog.GetRows())
            vs.emplace_back(rs.GetText());
        return vs;
    };
    EXPECT_EQ(oDialog.GetFilterBox()->GetItemCount(), 3u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"../", "Other/", "sub/", "a.csv"}));
    oDialog.GetFilterBox()->Select(1);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"../", "Other/", "sub/", "B.txt"}));
    oDialog.GetFilterBox()->Select(2);
    // "*.*" shows "noext" too, although that name has no dot, and ".hidden" stays out.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"../", "Other/", "sub/", "a.csv", "B.txt", "noext"}));
    // The initial path is split: its folder part is listed and its last part goes into the name
    // edit.
    EXPECT_EQ(oDialog.GetFolder(), m_oFolder.string());
    EXPECT_EQ(std::string(oDialog.GetNameEdit()->GetText().GetText()), "x");
}

TEST_F(oSaveFileDialogTest, NoFramesOrNoDesktopCancelAtOnce)
{
    oSetSaveFileDialogFrame(nullptr, nullptr);
    EXPECT_EQ(Ask(In("a.csv")), "");
    oSetSaveFileDialogFrame(&oSDialogScript::Frame, &m_oScript);
    // The list is only emptied, the desktop itself lives on. It is added back at the end so that
    // the manager has it again for TearDown.
    m_pManager->m_vpDesktops.Clear();
    EXPECT_EQ(Ask(In("a.csv")), "");
    // Without a desktop the call gives up before its first frame.
    EXPECT_EQ(m_oScript.m_uFrames, 0u);
    m_pManager->m_vpDesktops.Add(m_pDesktop);
}

TEST_F(oSaveFileDialogTest, AWindowDestroyedWhileOpenIsCancelled)
{
    struct oSDestroy
    {
        // Always asks for more frames, so the cancel can come only from the dialog noticing that
        // its window is gone.
        static bool Run(void*)
        {
            if (oCUIWindow* pTop = oGetUIManager()->GetTopModal())
            {
                // Popped before the delete, so the manager's modal stack is not left with a dead
                // pointer.
                oGetUIManager()->PopModal(pTop);
                delete pTop;
            }
            return true;
        }
    };
    oSetSaveFileDialogFrame(&oSDestroy::Run, nullptr);
    EXPECT_EQ(Ask(In("a.csv")), "");
    EXPECT_EQ(m_pManager->GetTopModal(), nullptr);
}
