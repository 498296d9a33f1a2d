#pragma once

#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/oIGameState.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"

class oCGameScene;
class oCUIGameButton;
class oCUIWindow;

// A modal system message: title, subtitle and message texts shown in the
// module's window description with an OK and a cancel button, arranged by
// its kind:
//   0  OK and cancel; validate accepts, cancel cancels
//   1  OK and cancel, the focus moved between them by the navigation inputs
//      (it starts on cancel); validate clicks the focused one, cancel cancels
//   2  OK only, centred between the two button places; validate accepts
//   3  no button: only its owner closes it
// Its creator allocates it, sets the texts, kind, close mode and result
// callback, and pushes it on the game's stack.
//
// It fades in, waits for an answer, then closes over the window's fade
// (0.1 s without a window). Close modes: 0 hides the window at Accept and
// finishes; 1 calls the result callback at the end of the closing delay and
// stays (its owner closes it); 2 does the same after Accept and finishes
// after Cancel. Modes 0 and 2 without Accept call the callback at Leave.
// The callback is called once.
class oCModalSystemMessageGs : public oIGameState
{
    oMETA_CLASS_DECLARE(oCModalSystemMessageGs);

public:
    oGAME_STATE_VIRTUALS()

    // Called with the user data, the message state and whether it was accepted.
    struct oSResultDelegate
    {
        void* m_pUser = nullptr;
        void (*m_pfnResult)(void* a_pUser, oCModalSystemMessageGs* a_pState, bool a_bAccepted) = nullptr;
    };

    // What every message shares: where its description loads, its inputs and
    // a callback told true when a message enters and false when it leaves.
    // The input actions are the game layer's (not owned).
    struct oSModuleSettings
    {
        oCGameScene* m_pOwnerScene = nullptr;
        oCResourceRef m_oDescription;
        oCUIWindow* m_pParent = nullptr;
        oCIntRect m_oRect;
        oSInputAction* m_pValidate = nullptr;
        oSInputAction* m_pCancel = nullptr;
        oSInputAction* m_pUp = nullptr;
        oSInputAction* m_pDown = nullptr;
        oSInputAction* m_pLeft = nullptr;
        oSInputAction* m_pRight = nullptr;
        void* m_pShownUser = nullptr;
        void (*m_pfnShown)(void* a_pUser, bool a_bShown) = nullptr;
        bool m_bDisabled = false;
    };
    static oSModuleSettings& GetModuleSettings();
    static void SetNavigationInputs(oSInputAction* a_pDown, oSInputAction* a_pUp, oSInputAction* a_pRight,
                                    oSInputAction* a_pLeft);
    static void SetValidateCancelInputs(oSInputAction* a_pValidate, oSInputAction* a_pCancel);
    // Owner and parent set, a non-empty rectangle, both validate and cancel
    // set, and messages not disabled.
    static bool IsConfigured();

    // The subtitle becomes empty.
    void SetTexts(oSStringRef a_Title, oSStringRef a_Message, int32_t a_iKind);
    // The first answer holds: each is ignored after either.
    // Starts closing; close mode 0 hides the window.
    void Accept();
    // Starts closing and hides the window.
    void Cancel();

    void Enter(const oSTime& a_rTime) override;
    void Leave(const oSTime& a_rTime) override;
    void Update(const oSTime& a_rTime) override;

    bool IsAccepted() const { return m_bAccepted; }
    bool IsClosing() const { return m_fClosingTimer >= 0.0f; }
    // The button that validate clicks for kind 1: 0 OK, 1 cancel.
    uint32_t GetFocusedButton() const { return m_uFocused; }
    oC2dWindowDescHolder& GetHolder() { return m_oHolder; }

    oCString m_sTitle;
    oCString m_sSubtitle;
    oCString m_sMessage;
    int32_t m_iKind = 0;
    int32_t m_iCloseMode = 0;
    oSResultDelegate m_oResult;

private:
    float GetFadeDuration() const;
    void DeliverResult();
    void OnOkClicked(oCUIGameButton* a_pButton);
    void OnCancelClicked(oCUIGameButton* a_pButton);
    void ClickFocused();
    // Kind 1: draws the answer validate would click hovered and the other
    // one as it stands. A button's state listeners may destroy the other
    // button: a destroyed one is forgotten and not touched.
    void ShowFocus();

    bool m_bAccepted = false;
    bool m_bAnswered = false;
    bool m_bResultDelivered = false;
    bool m_bClosed = false;
    float m_fFadeInTimer = -1.0f;
    float m_fClosingTimer = -1.0f;
    uint32_t m_uFocused = 0;
    oC2dWindowDescHolder m_oHolder;
    oCUIWindow* m_pTitleLabel = nullptr;
    oCUIWindow* m_pSubtitleLabel = nullptr;
    oCUIWindow* m_pMessageLabel = nullptr;
    oCUIWindow* m_pNavigationZone = nullptr;
    oCUIWindow* m_pOkFrame = nullptr;
    oCUIWindow* m_pCancelFrame = nullptr;
    oCUIGameButton* m_pOkButton = nullptr;
    oCUIGameButton* m_pCancelButton = nullptr;
};
