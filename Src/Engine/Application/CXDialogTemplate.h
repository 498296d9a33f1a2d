#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Application/oXMessageBox.h"

#include <cstdint>

// One control of a message box: a button (its identifier is the value it
// returns), the message text, the icon or the check box.
struct CXDialogItem
{
    enum class oEKind : uint32_t
    {
        Button,
        Static,
        Icon,
        CheckBox,
    };
    oEKind m_eKind = oEKind::Button;
    uint32_t m_uId = 0;
    oCString m_sText;
    bool m_bEnabled = true;
};

// A message box under construction and while it is shown: its texts,
// controls and answer state. Presenters draw it and feed it the user's
// actions; the box itself keeps the rules (which buttons exist, what
// Escape does, the countdown, the disabled time, the result and the
// remembered answer), so every presenter behaves alike. Times come from the
// caller (microseconds of oIClock), so a fake clock drives the countdown.
class CXDialogTemplate
{
public:
    static constexpr uint32_t MaxControls = 20;
    static constexpr uint32_t MaxCaptionLength = 99;

    // a_bSystemBox: the plain system box (system-modal error boxes): the
    // button set, icon and default button only.
    CXDialogTemplate(const char* a_pMessage, const char* a_pCaption, uint32_t a_uStyle,
                     const CXMessageBoxParams& a_rParams, bool a_bSystemBox);
    CXDialogTemplate(const CXDialogTemplate&) = delete;
    CXDialogTemplate& operator=(const CXDialogTemplate&) = delete;

    // Starts the timers at a_i64Now.
    void Start(int64_t a_i64Now);
    // Runs every whole second passed since the last one: the countdown and
    // the disabled time go down, and the box may end.
    void Update(int64_t a_i64Now);

    // A button (ignored while disabled or when there is none of that id).
    // Help and Report keep the box open.
    void PressButton(uint32_t a_uId);
    // Escape and the Close item: the button set's answer, or nothing when
    // they are disabled (custom buttons, sets without Cancel, disabled time).
    void Escape();
    void SetChecked(bool a_bChecked);
    // A click anywhere in the box or a command: stops the countdown and
    // restores the default button's caption.
    void UserActivity();
    // Ctrl+C: puts GetCopyText on the clipboard.
    void CopyToClipboard() const;
    // "---------------------------\r\n", caption, "\r\n", the line, message,
    // "\r\n", the line, each button's caption without '&' followed by three
    // spaces, "\r\n", the line.
    oCString GetCopyText() const;

    bool IsEnded() const { return m_bEnded; }
    // The result, -1 until the box ended with an answer.
    int32_t GetResult() const { return m_iResult; }
    // Ends the box without an answer (the presenter's loop ended).
    void Abandon() { m_bEnded = true; }

    bool IsSystemBox() const { return m_bSystemBox; }
    uint32_t GetStyle() const { return m_uStyle; }
    // 0 (none), oXMB_IconError, oXMB_IconQuestion, oXMB_IconWarning or
    // oXMB_IconInformation.
    uint32_t GetIcon() const;
    const oCString& GetTitle() const { return m_sTitle; }
    const oCString& GetCaption() const { return m_sCaption; }
    const oCString& GetMessage() const { return m_sMessage; }
    const oCTVector<CXDialogItem>& GetControls() const { return m_vControls; }
    // The buttons in their order.
    oCTVector<const CXDialogItem*> GetButtons() const;
    const CXDialogItem* FindControl(uint32_t a_uId) const;
    uint32_t GetDefaultButtonId() const { return m_uDefaultId; }
    bool IsEscapeAllowed() const { return m_bEscapeAllowed; }
    bool HasCheckBox() const { return m_uDontBit != 0; }
    bool IsChecked() const { return m_bChecked; }
    int32_t GetCountdown() const { return m_iCountdown; }
    int32_t GetDisabledSeconds() const { return m_iDisabled; }
    const CXMessageBoxParams& GetParams() const { return m_oParams; }
    // The caption of a caption-table index for this box (own captions, else
    // the built-in one; Report from the report caption when given).
    const oCString& GetTableCaption(uint32_t a_uIndex) const { return m_asCaptions[a_uIndex]; }

private:
    void AddButton(uint32_t a_uCaption, uint32_t a_uId);
    void AddControl(CXDialogItem::oEKind a_eKind, uint32_t a_uId, const oCString& a_rsText);
    CXDialogItem* FindControlWritable(uint32_t a_uId);
    void OnSecond();
    void EndWith(uint32_t a_uId, uint32_t a_uExtra);
    void SetButtonsEnabled(bool a_bEnabled);

    CXMessageBoxParams m_oParams;
    uint32_t m_uStyle;
    bool m_bSystemBox;
    oCString m_sMessage;
    oCString m_sCaption;
    oCString m_sTitle;
    oCString m_asCaptions[oXCaption_Count];
    oCString m_sDefaultCaption; // the default button's caption before the countdown wrote into it
    oCTVector<CXDialogItem> m_vControls;
    uint32_t m_uDefaultId = 0;
    uint32_t m_uDontBit = 0; // the requested "don't" kind, 0 without a check box
    bool m_bEscapeAllowed = false;
    uint32_t m_uEscapeResult = 0;
    bool m_bChecked = false;
    int32_t m_iCountdown = 0;
    int32_t m_iDisabled = 0;
    int64_t m_i64LastSecond = 0;
    bool m_bStarted = false;
    bool m_bEnded = false;
    int32_t m_iResult = -1;
};
