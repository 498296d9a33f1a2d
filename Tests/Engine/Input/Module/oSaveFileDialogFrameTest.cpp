// The program's save-file dialog: an export asks through the toolkit's
// dialog, run by the engine's own frames; typed text reaches it and a quit
// cancels it.

#include "Engine/Application/oDeveloperFileTools.h"
#include "Engine/Application/oSUIManager.h"
#include "Engine/Application/oSaveFileDialog.h"
#include "Engine/Input/Module/oSaveFileDialogFrame.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIEdit.h"
#include "Engine/UiToolkit/oIUIWindowUpdater.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
class oCDialogFrameEngine : public oGlEngine
{
public:
    // The manager belongs to the rig, so the engine only borrows the pointer. The destructor
    // clears it before the base class destructor runs, which therefore finds no manager.
    void UseUIManager(oSUIManager* a_pManager) { m_pUIManager = a_pManager; }
    ~oCDialogFrameEngine() override { m_pUIManager = nullptr; }
};

// Ticked by the desktop each frame the dialog runs; its function answers
// whether it is done.
class oCDialogFrameProbe : public oIUIWindowUpdater
{
public:
    oCDialogFrameProbe() : oIUIWindowUpdater(false) {}
    std::function<bool(int)> m_fnFrame;
    int m_iFrames = 0;

protected:
    // The counter goes up before the call, so the function sees 1 on its first frame. It must be
    // set before the probe is ticked, since calling an empty std::function throws.
    bool Update(const oSTime&) override { return m_fnFrame(++m_iFrames); }
};

struct oSDialogFrameRig
{
    oSDialogFrameRig()
    {
        m_pDesktop = new oCUIDesktop;
        m_pDesktop->m_iWidth = 800;
        m_pDesktop->m_iHeight = 600;
        m_oManager.m_vpDesktops.Add(m_pDesktop);
        m_oEngine.UseUIManager(&m_oManager);
        oInstallSaveFileDialog(&m_oEngine);
    }
    // This body runs before any member is destroyed, so the probe is stopped and the dialog
    // uninstalled while the desktop and the engine still exist.
    ~oSDialogFrameRig()
    {
        m_oProbe.Stop();
        oInstallSaveFileDialog(nullptr);
    }
    // Returns once the dialog is answered; a cancelled dialog gives an empty string. Each call
    // attaches the probe, so a test that asks twice stops the probe in between.
    std::string Ask()
    {
        EXPECT_TRUE(m_oProbe.Attach(m_pDesktop));
        oCString sOut;
        oAskExportFileName(sOut, "dialog-frame");
        return sOut.GetText();
    }
    // Null when there is no modal window, and also when the top one is of another type.
    oCUISaveFileDialog* Dialog() const { return dynamic_cast<oCUISaveFileDialog*>(m_oManager.GetTopModal()); }

    // Declared before the engine that points to it, so it is destroyed after that engine.
    oSUIManager m_oManager;
    oCUIDesktop* m_pDesktop = nullptr;
    oCDialogFrameEngine m_oEngine;
    oCDialogFrameProbe m_oProbe;
};
} // namespace

TEST(oSaveFileDialogFrame, TextTypedInTheProgramReachesTheDialogAndSaveAnswersIt)
{
    oSDialogFrameRig o;
    std::string sSeen;
    o.m_oProbe.m_fnFrame = [&](int a_iFrame) {
        oCUISaveFileDialog* pDialog = o.Dialog();
        EXPECT_NE(pDialog, nullptr) << a_iFrame;
        // Ending here avoids using a null dialog on the lines below.
        if (pDialog == nullptr)
            return true;
        if (a_iFrame == 1)
        {
            EXPECT_STREQ(pDialog->GetNameEdit()->GetText().GetText(), "dialog-frame");
            // The proposed name is cleared first, so the edit ends up with the typed characters
            // alone.
            pDialog->GetNameEdit()->SetText("");
            for (char c : std::string("picked.csv"))
                oInputAddTypedChar(static_cast<unsigned char>(c));
            // Frame 1 only queues the characters. Answering false lets another frame run, and
            // frame 2 finds them in the edit.
            return false;
        }
        sSeen = pDialog->GetNameEdit()->GetText().GetText();
        pDialog->Confirm();
        return true;
    };
    const std::string sChosen = o.Ask();
    EXPECT_EQ(o.m_oProbe.m_iFrames, 2);
    EXPECT_EQ(sSeen, "picked.csv");
    // Guards the substr below: with a result shorter than 11 characters, size() - 11 would wrap
    // around. The folder in front of the name is not checked.
    ASSERT_GE(sChosen.size(), std::string("/picked.csv").size());
    EXPECT_EQ(sChosen.substr(sChosen.size() - 11), "/picked.csv") << sChosen;
    EXPECT_EQ(o.m_oManager.GetTopModal(), nullptr) << "the dialog went";
}

TEST(oSaveFileDialogFrame, AQuitCancelsTheDialogAndNoFrameRunsOnceTheEngineQuits)
{
    oSDialogFrameRig o;
    // The function never says it is done, so only the quit request can end the dialog.
    o.m_oProbe.m_fnFrame = [&](int) {
        o.m_oEngine.RequestQuit(false);
        return false;
    };
    EXPECT_EQ(o.Ask(), "");
    EXPECT_EQ(o.m_oProbe.m_iFrames, 1);
    EXPECT_EQ(o.m_oManager.GetTopModal(), nullptr);
    // Quitting already: cancelled before any frame.
    o.m_oProbe.Stop();
    // The count still holds 1 from the first dialog; from zero, any frame run by the second would
    // show.
    o.m_oProbe.m_iFrames = 0;
    EXPECT_EQ(o.Ask(), "");
    EXPECT_EQ(o.m_oProbe.m_iFrames, 0);
    EXPECT_FALSE(oRunSaveFileDialogFrame(&o.m_oEngine));
}
