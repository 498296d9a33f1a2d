#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

// The engine's message box. Every modal question or notice (fatal errors,
// warnings, the crash-dump question, yes/no/cancel questions) goes through
// XMessageBox, which builds the box as a CXDialogTemplate (buttons with
// their captions, an optional "don't ask again" check box, countdown and
// disabled time) and hands it to the installed presenter (see
// oIMessageBoxPresenter.h) to show and answer.
//
// An answer given with a ticked "don't ask again" box is remembered under
// the current user's key in the registry stand-in and returned at once the
// next time the same module key and line ask. In unattended runs
// ("-cmdline") nothing is shown: the box answers at once, a question as Yes.

// The style word: the button set, the icon, the default button and options.
constexpr uint32_t oXMB_Ok = 0;
constexpr uint32_t oXMB_OkCancel = 1;
constexpr uint32_t oXMB_AbortRetryIgnore = 2;
constexpr uint32_t oXMB_YesNoCancel = 3;
constexpr uint32_t oXMB_YesNo = 4;
constexpr uint32_t oXMB_RetryCancel = 5;
constexpr uint32_t oXMB_CancelTryContinue = 6;
constexpr uint32_t oXMB_ContinueAbort = 7;
constexpr uint32_t oXMB_SkipSkipAllCancel = 8;
constexpr uint32_t oXMB_IgnoreIgnoreAllCancel = 9;
constexpr uint32_t oXMB_ButtonSetMask = 0xF;

constexpr uint32_t oXMB_IconError = 16;
constexpr uint32_t oXMB_IconQuestion = 32;
constexpr uint32_t oXMB_IconWarning = 48;
constexpr uint32_t oXMB_IconInformation = 64;
constexpr uint32_t oXMB_IconMask = 0xF0;

constexpr uint32_t oXMB_DefaultButton2 = 0x100;
constexpr uint32_t oXMB_DefaultButton3 = 0x200;
constexpr uint32_t oXMB_DefaultButton4 = 0x300;
constexpr uint32_t oXMB_DefaultButton5 = 0x400;
constexpr uint32_t oXMB_DefaultButton6 = 0x500;
constexpr uint32_t oXMB_DefaultButtonMask = 0xF00;

constexpr uint32_t oXMB_SystemModal = 0x1000;
constexpr uint32_t oXMB_Help = 0x4000;
constexpr uint32_t oXMB_SetForeground = 0x10000;
constexpr uint32_t oXMB_Topmost = 0x40000;
constexpr uint32_t oXMB_DontAskAgain = 0x1000000;
constexpr uint32_t oXMB_DontTellAgain = 0x2000000;
constexpr uint32_t oXMB_DontShowAgain = 0x4000000;
constexpr uint32_t oXMB_DontMask = 0x7000000;
constexpr uint32_t oXMB_YesToAll = 0x8000000;
constexpr uint32_t oXMB_NoToAll = 0x10000000;
constexpr uint32_t oXMB_NoResource = 0x20000000;
constexpr uint32_t oXMB_NoSound = 0x40000000;

// Results: the identifier of the button, plus the "don't" bit of a ticked
// check box, plus oXID_TimedOut when the countdown pressed the default
// button. -1 when the box ended without an answer.
constexpr uint32_t oXID_Ok = 1;
constexpr uint32_t oXID_Cancel = 2;
constexpr uint32_t oXID_Abort = 3;
constexpr uint32_t oXID_Retry = 4;
constexpr uint32_t oXID_Ignore = 5;
constexpr uint32_t oXID_Yes = 6;
constexpr uint32_t oXID_No = 7;
constexpr uint32_t oXID_TryAgain = 10;
constexpr uint32_t oXID_Continue = 11;
constexpr uint32_t oXID_Skip = 14;
constexpr uint32_t oXID_SkipAll = 15;
constexpr uint32_t oXID_IgnoreAll = 16;
constexpr uint32_t oXID_YesToAll = 19;
constexpr uint32_t oXID_NoToAll = 20;
constexpr uint32_t oXID_Custom1 = 23;
constexpr uint32_t oXID_Custom2 = 24;
constexpr uint32_t oXID_Custom3 = 25;
constexpr uint32_t oXID_Custom4 = 26;
constexpr uint32_t oXID_Help = 300;
constexpr uint32_t oXID_Report = 301;
constexpr uint32_t oXID_CheckBox = 5555;
constexpr uint32_t oXID_TimedOut = 0x80000000u;

// The 19 captions, in this order.
enum : uint32_t
{
    oXCaption_Abort,
    oXCaption_Cancel,
    oXCaption_Continue,
    oXCaption_DontAskAgain,
    oXCaption_DontTellAgain,
    oXCaption_DontShowAgain,
    oXCaption_Help,
    oXCaption_Ignore,
    oXCaption_IgnoreAll,
    oXCaption_No,
    oXCaption_NoToAll,
    oXCaption_Ok,
    oXCaption_Report,
    oXCaption_Retry,
    oXCaption_Skip,
    oXCaption_SkipAll,
    oXCaption_TryAgain,
    oXCaption_Yes,
    oXCaption_YesToAll,
    oXCaption_Count,
};
// The built-in caption of an index ("&Yes"); "" past the table.
const char* oGetXMessageBoxBuiltInCaption(uint32_t a_uIndex);

typedef void (*oFnXMessageBoxReport)(const char* a_pMessage, uint32_t a_uUserData);

// Options of one box (a copy is taken). Texts are held in 260-character
// fields: longer ones are cut.
struct CXMessageBoxParams
{
    static constexpr uint32_t TextSize = 260;

    uint32_t m_uHelpContext = 0;
    int32_t m_iTimeoutSeconds = 0;  // countdown that presses the default button; 0 none
    int32_t m_iDisabledSeconds = 0; // buttons disabled at first; 0 none
    int32_t m_iX = 0;               // screen position; both 0: centred
    int32_t m_iY = 0;
    uint32_t m_uOptions = 0; // 1 buttons right-aligned, 2 modern look, 4 narrow text
    void* m_hStringModule = nullptr; // no string resources exist here: ids read as empty
    void* m_hIconModule = nullptr;
    uint32_t m_uIconId = 0;
    char m_acIconName[TextSize] = {};
    uint32_t m_uCustomButtonsId = 0;
    char m_acCustomButtons[TextSize] = {}; // up to four captions separated by "\n"
    uint32_t m_uReportCaptionId = 0;
    char m_acReportCaption[TextSize] = {};
    char m_acCompanyName[TextSize] = {};
    const char* m_pModuleKey = nullptr; // key of remembered answers, with the line
    int32_t m_iLine = 0;
    uint32_t m_uReportUserData = 0;
    oFnXMessageBoxReport m_pfnReport = nullptr; // shows the Report button when set
    int32_t m_iTextColor = -1;       // RGB; -1 system
    int32_t m_iBackgroundColor = -1; // RGB; -1 none
    int32_t m_bUseOwnCaptions = 0;
    char m_aacOwnCaptions[oXCaption_Count][TextSize] = {}; // empty: built-in

    // Copies a text into one of the fields above, cut to TextSize - 1 bytes.
    static void SetText(char (&a_rField)[TextSize], const char* a_pText);
};

// Shows the box and returns the result. A text pointer up to 0xFFFF is a
// string resource identifier, which reads as the empty text here. A null
// caption becomes "Error". Countdown and disabled times of 1000 seconds or
// more become 10.
int32_t XMessageBox(const char* a_pMessage, const char* a_pCaption, uint32_t a_uStyle,
                    const CXMessageBoxParams* a_pParams = nullptr);

// kind 1 warning, 2 error, 3 question, else information; an OK box. 0 at
// once when message boxes are switched off.
int32_t oMessageBox(const char* a_pCaption, const char* a_pMessage, int32_t a_iKind);
// Yes and No with the given captions (null: the built-in ones) and the
// kind's icon; true when Yes was pressed (with or without a don't bit).
// True at once when message boxes are switched off.
bool oAskYesNo(const char* a_pMessage, const char* a_pCaption, const char* a_pYes, const char* a_pNo,
               int32_t a_iKind);
// 2 for Yes, 1 for Cancel, 3 for anything else; 2 at once when message
// boxes are switched off.
int32_t oAskYesNoCancel(const char* a_pMessage, const char* a_pCaption, const char* a_pYes, const char* a_pNo,
                        const char* a_pCancel, int32_t a_iKind);
// Message boxes are off in unattended runs and while the kernel's switch
// is set.
bool oAreXMessageBoxesOff();

// --- Remembered answers -------------------------------------------------------

// "Software\\" + (company + "\\" when given) + the executable's file name +
// "\\XMessageBox", under the current user.
void oGetXMessageBoxRegistryKey(const char* a_pCompany, oCString& a_rsOut);
// The module key (at most 490 bytes of it), each byte replaced by the
// character at (5 x its index + its value) modulo 64 of the answer alphabet,
// followed by the line in decimal.
void oGetXMessageBoxValueName(const char* a_pModuleKey, int32_t a_iLine, oCString& a_rsOut);
constexpr uint32_t oXMessageBoxModuleKeyMax = 490;
// The 64 characters of value names: letters, digits, '-' and '_'.
extern const char oXMessageBoxAlphabet[65];
// Stores a result (as its unsigned 32-bit decimal text); true when stored.
bool oRememberXMessageBoxAnswer(const char* a_pCompany, const char* a_pModuleKey, int32_t a_iLine, int32_t a_iResult);
// The remembered result; 0 when the key or value is missing or is not a
// stored number.
int32_t oReadXMessageBoxAnswer(const char* a_pCompany, const char* a_pModuleKey, int32_t a_iLine);
// The stored text of a result, and its strict reading: 1 to 10 decimal
// digits within 32 bits, nothing else. False, a_riOut unchanged, otherwise.
void oFormatXMessageBoxAnswer(int32_t a_iResult, oCString& a_rsOut);
bool oParseXMessageBoxAnswer(const char* a_pText, int32_t& a_riOut);

// The start-up hook (priority 9999) that makes XMessageBox the kernel's
// user-message function and, when there is a display and no presenter was
// installed, shows boxes through the desktop's (oCSystemMessageBoxPresenter);
// and that function.
constexpr uint32_t oMessageBoxHookPriority = 9999;
void oMessageBoxHook(bool a_bStart);
int32_t oXMessageBoxUserMessage(const char* a_pText, const char* a_pCaption, uint32_t a_uKind);
