#pragma once

#include "Engine/Game/oIGameState.h"
#include "Engine/Game/oSWindowDescGsSettings.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"

class oCUIWindow;

// The title screen: it shows its window description and waits for a fresh
// press of any input, or for the back input. An input already held when the
// screen appears does not count: everything must be released first. The
// screen then finishes; IsBackChosen tells which way it ended.
//
// "Any input" is any key, mouse button or pad button of the input module's
// key table (codes 1 to 262). The back action is the game layer's.
class oCEngagementGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCEngagementGs);

public:
    oGAME_STATE_VIRTUALS()

    // Called when the screen leaves.
    struct oSLeaveCallback
    {
        void* m_pUser = nullptr;
        void (*m_pfnCall)(void* a_pUser, oCEngagementGs* a_pState) = nullptr;
    };

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void PostUpdate(const oSTime& a_rTime) override;

    // Back chosen, then Finish.
    void SelectBack();
    // The screen is done and closes.
    void Finish();
    void HideConsoleWidgets();

    void SetSettings(const oSWindowDescGsSettings& a_rSettings) { m_oSettings = a_rSettings; }
    const oSWindowDescGsSettings& GetSettings() const { return m_oSettings; }
    // A done screen finishes as soon as it enters.
    void SetDone(bool a_bDone) { m_bDone = a_bDone; }
    bool IsDone() const { return m_bDone; }
    void SetShowBack(bool a_bShow) { m_bShowBack = a_bShow; }
    void SetBackInput(oSInputAction* a_pBack) { m_pBackInput = a_pBack; }
    void SetLeaveCallback(const oSLeaveCallback& a_rCallback) { m_oLeaveCallback = a_rCallback; }
    void SetStartDelay(float a_fSeconds) { m_fStartDelay = a_fSeconds; }
    bool IsArmed() const { return m_bArmed; }
    bool IsBackChosen() const { return m_bBackChosen; }
    float GetBlinkClock() const { return m_fBlinkClock; }
    oC2dWindowDescHolder& GetHolder() { return m_oHolder; }

    // Whether any key, mouse button or pad button is held now.
    static bool IsAnyInputHeld();

private:
    oSWindowDescGsSettings m_oSettings;
    oSLeaveCallback m_oLeaveCallback;
    bool m_bDone = false;
    bool m_bShowBack = false;
    oC2dWindowDescHolder m_oHolder;
    oCUIWindow* m_pEngagementFrame = nullptr;
    oCUIWindow* m_pBackFrame = nullptr;
    oCUIWindow* m_pBack = nullptr;
    oCUIWindow* m_pPcFrame = nullptr;
    oCUIWindow* m_pPressStartLabel = nullptr;
    oCUIWindow* m_apConsoleWidgets[5] = {};
    float m_fStartDelay = 0.0f;
    float m_fBlinkClock = 0.0f;
    oSInputAction* m_pBackInput = nullptr;
    bool m_bArmed = false;
    bool m_bBackChosen = false;
};
