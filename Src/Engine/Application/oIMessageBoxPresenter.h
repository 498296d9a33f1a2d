#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class CXDialogTemplate;

// Shows a message box and feeds it the user's actions until it ends. Run
// returns when the box ended (the box holds the result) or when there is
// no one to answer (the presenter then abandons the box: result -1). Boxes
// are modal on the calling thread.
class oIMessageBoxPresenter
{
public:
    virtual ~oIMessageBoxPresenter() = default;
    virtual void Run(CXDialogTemplate& a_rDialog) = 0;
};

// The presenter XMessageBox uses; null restores the built-in one, which
// serves runs without a display: it writes the box (title, message,
// buttons) to standard error and answers with the default button. Returns
// the presenter installed before (null for the built-in one).
oIMessageBoxPresenter* oSetMessageBoxPresenter(oIMessageBoxPresenter* a_pPresenter);
oIMessageBoxPresenter& oGetMessageBoxPresenter();

// The built-in presenter. With a_bQuestionAsYes a box that has a Yes button
// is answered Yes (unattended runs); otherwise with its default button.
class oCLogMessageBoxPresenter : public oIMessageBoxPresenter
{
public:
    explicit oCLogMessageBoxPresenter(bool a_bQuestionAsYes) : m_bQuestionAsYes(a_bQuestionAsYes) {}
    void Run(CXDialogTemplate& a_rDialog) override;

private:
    bool m_bQuestionAsYes;
};

// The desktop's own message box (SDL2), for runs with a display. It shows
// the buttons (without their '&' marks) with Return on the default one and
// Escape where the box allows it; Help and Report keep the box, so it is
// shown again. It has no check box, no countdown and no disabled time: an
// answer given here is never remembered. When it cannot be shown, the box
// is answered as without a display.
class oCSystemMessageBoxPresenter : public oIMessageBoxPresenter
{
public:
    void Run(CXDialogTemplate& a_rDialog) override;
};

// A presenter that plays a list of user actions, for tests and scripted
// runs. Waiting sleeps on the engine clock (oGetClock), so a fake clock
// runs a countdown without real time passing. When the actions run out
// before the box ended, a box with a countdown waits for it; any other box
// is abandoned. Every box shown and a snapshot after each action are kept.
class oCScriptedMessageBoxPresenter : public oIMessageBoxPresenter
{
public:
    enum class oEAction : uint32_t
    {
        Press,   // the button of m_uValue
        Escape,  // Escape or Close
        Check,   // ticks the check box (m_uValue 0 clears it)
        Wait,    // m_uValue seconds
        Click,   // a click in the box
        CopyText // Ctrl+C
    };
    struct oSAction
    {
        oEAction m_eAction;
        uint32_t m_uValue = 0;
    };
    // What the box showed after an action (and once at the start).
    struct oSSnapshot
    {
        oCString m_sTitle;
        oCTVector<oCString> m_vButtons;
        oCTVector<bool> m_vEnabled;
    };

    void Run(CXDialogTemplate& a_rDialog) override;

    oCTVector<oSAction> m_vActions;
    // Filled by Run.
    uint32_t m_uRuns = 0;
    bool m_bLastWasSystemBox = false;
    oCString m_sLastMessage;
    oCString m_sLastCheckBox;
    uint32_t m_uLastDefaultId = 0;
    oCTVector<oSSnapshot> m_vSnapshots;

private:
    void TakeSnapshot(const CXDialogTemplate& a_rDialog);
};
